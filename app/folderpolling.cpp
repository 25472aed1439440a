// Re-reading the images folder, and the control files a maintainer drops beside the program.
#include <unistd.h>

#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/fileexists.h"

namespace orvessa {

namespace {

// Only a file counts, never a directory of that name; a file that cannot be deleted still
// acts (and so acts again at the next run).
bool TakeControlFile(const std::string& path) {
    if (!FileExists(path)) {
        return false;
    }
    (void)unlink(path.c_str());
    return true;
}

}  // namespace

void TMainFrm::NewFilesTimerTimer() {
    // A folder that cannot be read ends the run here: the control files wait for the next one.
    FileListBox.Update();
    const std::string startDir = services_.startDir();
    if (TakeControlFile(startDir + texts::kCloseControlFile)) {
        MainFrm.Close();
    }
    if (TakeControlFile(startDir + texts::kRebootControlFile)) {
        WexUtil.ExecNewProcess(wexutil::RelaunchCommandLine(startDir), false, true);
        MainFrm.Close();
    }
}

}  // namespace orvessa
