/*
 * Makes a uniquely named directory under the system temporary directory with mkdtemp, and removes
 * it recursively when destroyed. Write places files in it.
 */
#include "tests/support/tempfolder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace orvessa::testing {

TempFolder::TempFolder() {
    // mkdtemp replaces the six X's in place, in the string's own buffer, which then holds the real
    // name.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvessa-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Owner rights are restored first, so a test that locked the folder does not block remove_all;
    // errors go to ignored instead of being thrown.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::Write(std::string_view name, std::string_view content) const {
    const std::filesystem::path file = path_ / name;
    // Replaces any existing file. Binary mode keeps "\r\n" as given. A failed write is not
    // reported.
    std::ofstream(file, std::ios::binary)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
}

}  // namespace orvessa::testing
