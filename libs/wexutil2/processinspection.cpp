#include <optional>
#include <string>
#include <vector>

#include "libs/wexutil2/asciicase.h"
#include "libs/wexutil2/processsnapshot.h"
#include "libs/wexutil2/wexutil.h"

namespace {

// The class library's text for this check, kept as callers of the component know it.
constexpr const char* kMissingListAssertion =
    "Assertion failure (C:\\libs\\wexutil2\\wexutil, line 747)";

}  // namespace

bool TWexUtil::RunningProcessesList(std::vector<wexutil::ProcessLine>* List) const {
    if (List == nullptr) {
        throw wexutil::EAssertionFailed(kMissingListAssertion);
    }
    List->clear();
    const std::optional<std::vector<wexutil::RunningProcess>> snapshot =
        wexutil::TakeProcessSnapshot();
    if (!snapshot) {
        return false;
    }
    for (const wexutil::RunningProcess& process : *snapshot) {
        List->push_back({process.Name, process.Id});
    }
    return true;
}

bool TWexUtil::processExists(const std::string& exeFileName) const {
    const std::optional<std::vector<wexutil::RunningProcess>> snapshot =
        wexutil::TakeProcessSnapshot();
    if (!snapshot) {
        return false;
    }
    // Names are file names already, each its own file-name part.
    const std::string wanted = wexutil::AsciiUpperCase<char>(exeFileName);
    for (const wexutil::RunningProcess& process : *snapshot) {
        if (wexutil::AsciiUpperCase<char>(process.Name) == wanted) {
            return true;
        }
    }
    return false;
}
