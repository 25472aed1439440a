#pragma once

#include <string>

namespace orvessa::e2e {

// Asks the shown top-level window of that title to close, as a window manager's close button
// does (WM_DELETE_WINDOW); false when no such window is shown.
bool CloseWindowTitled(const std::string& display, const std::string& title);

}  // namespace orvessa::e2e
