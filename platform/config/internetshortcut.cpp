/*
 * Reads the URL key of the InternetShortcut section through a TIniFile made for this single read.
 */
#include "platform/config/internetshortcut.h"

#include "platform/config/inifile.h"

namespace orvessa {

std::string InternetShortcutAddress(const std::string& path, const std::string& missing) {
    const TIniFile shortcut(path);
    return shortcut.ReadString("InternetShortcut", "URL", missing);
}

}  // namespace orvessa
