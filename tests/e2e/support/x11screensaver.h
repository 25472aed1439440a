#pragma once

#include <chrono>
#include <string>

namespace orvessa::e2e {

// The X server's own screen saver as the screen-saver extension reports it.
struct ScreenSaverStatus {
    bool active = false;
    // Time since the last user input, by the server's count.
    std::chrono::milliseconds idle{0};
};

ScreenSaverStatus QueryScreenSaver(const std::string& display);

// Sets the time without input after which the server starts its screen saver.
void SetScreenSaverTimeout(const std::string& display, std::chrono::seconds timeout);

// Stops a running screen saver and starts the idle count afresh, as user input does.
void ResetScreenSaver(const std::string& display);

}  // namespace orvessa::e2e
