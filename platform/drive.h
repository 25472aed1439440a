#pragma once

#include <string>

namespace orvessa {

// The "drive" of a folder text: the mount point that holds the folder, the server and share
// for a share path ("//server/share"), and the empty text for a relative folder. Symbolic links
// in the folder are followed first (see ResolvedFolder), so that a folder reached through one
// names the mount point that really holds it.
std::string DriveOfFolder(const std::string& folder);

// The same for a folder whose links are already resolved, by its text alone, against a given
// mount table (the text of /proc/self/mountinfo).
std::string DriveOfFolder(const std::string& folder, const std::string& mountInfo);

// An absolute folder with the symbolic links, "." and ".." of the part of it that exists
// resolved and the rest kept as written, a closing "/" included; the text unchanged when it is a
// share path, relative, or cannot be resolved.
std::string ResolvedFolder(const std::string& folder);

}  // namespace orvessa
