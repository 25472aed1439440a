#pragma once

#include <string>

namespace orvessa {

// The page address of an Internet shortcut file: the key "URL" of its section
// "InternetShortcut", read by the INI rules, unchanged; `missing` when the file, the section
// or the key is not there.
std::string InternetShortcutAddress(const std::string& path, const std::string& missing);

}  // namespace orvessa
