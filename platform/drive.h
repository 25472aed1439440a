#pragma once

#include <string>

namespace orvessa {

// The "drive" of a folder text: the mount point that holds the folder, the server and share
// for a share path ("//server/share"), and the empty text for a relative folder.
std::string DriveOfFolder(const std::string& folder);

// The same, against a given mount table (the text of /proc/self/mountinfo).
std::string DriveOfFolder(const std::string& folder, const std::string& mountInfo);

}  // namespace orvessa
