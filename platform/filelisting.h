#pragma once

#include <string>
#include <vector>

namespace orvessa {

// The folder listing the slide cycle shows: bare names of the regular, non-hidden files
// directly in one folder that match a mask, sorted without regard to case.
class FileListing {
  public:
    // Parts separated by ";" only, each used exactly as written, blanks included.
    void SetMask(const std::string& mask);
    // Resolves the folder (relative to the current directory) and makes it the current
    // directory. Throws BoardError when it does not exist or cannot be entered.
    void SetDirectory(const std::string& folder);
    // Reads the folder again. On failure it throws and keeps the entries of the last good
    // reading.
    void Update();

    // The listing is read the first time one of these needs it.
    int Count();
    // Throws BoardError for an index outside the listing.
    std::string Item(int index);
    // The index of the first entry equal to name without regard to case, or -1.
    int IndexOfIgnoreCase(const std::string& name);

    const std::string& Directory() const { return directory_; }

  private:
    void ReadWhenNeeded();

    std::vector<std::string> maskParts_;
    std::string directory_;
    std::vector<std::string> entries_;
    bool read_ = false;
};

// Wildcard match of the whole name: "*" any run, "?" one character, case ignored.
bool MatchesWildcard(const std::string& name, const std::string& pattern);

}  // namespace orvessa
