// The error log beside the program, and what the slide tick does after an error.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/boarderror.h"
#include "platform/config/regional.h"
#include "platform/fileexists.h"

namespace orvessa {

namespace {

// Every line of the log ends with a carriage return and a line feed, also the lines a
// multi-line message continues on.
std::string WithLogLineEnds(const std::string& text) {
    std::string result;
    result.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        if (text[i] == '\n' || text[i] == '\r') {
            result += "\r\n";
        } else {
            result += text[i];
        }
    }
    return result + "\r\n";
}

// The error's own message, then each wrapped error's message in turn.
std::string FullMessage(const std::exception& error) {
    std::string message = error.what();
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        message += "\r\n" + FullMessage(inner);
    } catch (...) {
    }
    return message;
}

}  // namespace

void TMainFrm::WriteLog(const std::string& text) {
    const std::string path = services_.startDir() + texts::kErrorLogFileName;
    const std::string line = DateToStr(services_.clock.Now(), RegionalSettings::FromLocale()) +
                             "," + WithLogLineEnds(text);

    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw OSError("Cannot open " + path, errno);
    }
    // One write of the whole line; a line that did not fit is taken back, so the log never
    // holds half a line.
    const off_t sizeBefore = lseek(fd, 0, SEEK_END);
    const ssize_t written = write(fd, line.data(), line.size());
    const int writeError = written < 0 ? errno : ENOSPC;
    if (written != static_cast<ssize_t>(line.size())) {
        if (written > 0 && sizeBefore >= 0) {
            (void)ftruncate(fd, sizeBefore);
        }
        close(fd);
        throw OSError("Cannot write " + path, writeError);
    }
    if (close(fd) != 0) {
        throw OSError("Cannot write " + path, errno);
    }
}

void TMainFrm::HandleTickError(const std::exception& error) {
    // A tick cut short because the board closed or ended inside it (its window is gone) has
    // not failed its item.
    if (application_.Terminated()) {
        return;
    }
    std::exception_ptr logFailure;
    try {
        WriteLog(FullMessage(error));
        WriteLog("On Item: " + filepath->Text() + FileListBox.Item(FileIndex));
    } catch (const std::exception&) {
        logFailure = std::current_exception();
    }

    // The decision is taken whether or not the log could be written.
    if (ConfigIni->ReadBool(keys::kMain, keys::kRestartOnError, true)) {
        const std::string startDir = services_.startDir();
        if (IsRegularFile(startDir + texts::kProgramFileName)) {
            WexUtil.ExecNewProcess(wexutil::RelaunchCommandLine(startDir), false, true);
        }
        application_.Terminate();
    } else {
        NextImageTimer->SetEnabled(true);
        Schedule->SetEnabled(true);
    }

    if (logFailure) {
        ReportLogFailure(logFailure);
    }
}

void TMainFrm::ReportLogFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
}

}  // namespace orvessa
