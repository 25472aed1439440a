#pragma once

namespace orvessa::qt {

// The program entry: runs the board until its message loop ends; returns the exit code.
int RunBoard(char* programName);

}  // namespace orvessa::qt
