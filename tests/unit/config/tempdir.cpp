/*
 * Gives each test a private directory, named from the process id and a per-process counter, and
 * writes whole files into it.
 */
#include "tests/unit/config/tempdir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

namespace orvessa::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("orvessa-config-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears any leftover directory of the same name, which an earlier process with the same id
    // may have left.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code form keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file.string();
}

}  // namespace orvessa::testing
