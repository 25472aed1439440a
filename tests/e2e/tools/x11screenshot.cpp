// x11-screenshot FILE.png: saves what the display in DISPLAY shows.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "tests/e2e/support/x11screen.h"

// Exit codes are 2 for a wrong argument count or an unset DISPLAY, 1 for a failed capture or
// write, and 0 on success.
int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (argc != 2 || display == nullptr) {
        std::fprintf(stderr, "usage: DISPLAY=:N x11-screenshot FILE.png\n");
        return 2;
    }
    // Exceptions are caught so they print as one line and give exit code 1.
    try {
        if (!orvessa::e2e::ScreenImage::Capture(display).SavePng(argv[1])) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
