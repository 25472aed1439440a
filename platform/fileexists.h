#pragma once

#include <string>

namespace orvessa {

// The class library's file test: something that is not a folder exists at path.
bool FileExists(const std::string& path);

// A plain file exists at path (not a folder, a device or a pipe).
bool IsRegularFile(const std::string& path);

}  // namespace orvessa
