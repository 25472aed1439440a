#pragma once

// Reading the kernel's process files under /proc.

#include <optional>
#include <string>

namespace wexutil {

// The target of a symbolic link, or the empty text when it cannot be read.
std::string ReadLinkTarget(const std::string& link);

// The whole content of a file; empty when it cannot be opened. Files under /proc report no
// size, so they are read to their end.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace wexutil
