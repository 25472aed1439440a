#pragma once

// Finding the file that a program name in a command line stands for.

#include <string>

namespace wexutil {

// True for a regular file that this process may execute.
bool IsExecutableFile(const std::string& path);

// The absolute path of the first executable file called name in the directories of PATH (the
// system's default search path when PATH is not set), or the empty text.
std::string FindOnPath(const std::string& name);

// The file to execute for the program word of a command line: a word holding "/" is a path
// and is returned as it is; any other word is looked up on PATH. Empty when not found.
std::string ResolveProgram(const std::string& word);

}  // namespace wexutil
