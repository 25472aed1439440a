#pragma once

#include <stdexcept>
#include <string>

namespace orvessa {

// Every failure the board reports or logs is a BoardError; its text is what the log and the
// error box show, so it is written for the person who maintains the board.
class BoardError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A failure the operating system reported: the text is the system's own message for errnum,
// after a short note of what was being done.
class OSError : public BoardError {
  public:
    OSError(const std::string& what, int errnum);
};

}  // namespace orvessa
