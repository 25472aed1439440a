#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvessa::testing {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as a text ending with "/", as the board writes folder texts.
    std::string Text() const { return path_.string() + "/"; }
    std::filesystem::path Write(std::string_view name, std::string_view content = "") const;

  private:
    std::filesystem::path path_;
};

}  // namespace orvessa::testing
