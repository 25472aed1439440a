#pragma once

// Real files and real processes for the launching tests: a temporary folder, small shell
// scripts that record what they were given, and views of this process's children and open files.

#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

namespace wexutil_test {

// A fresh folder whose name holds blanks, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, without a trailing "/".
    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& name) const { return FPath + "/" + name; }

  private:
    std::string FPath;
};

// The text in single quotes, safe to paste into a shell script.
std::string ShellQuote(const std::string& text);

// Writes an executable "#!/bin/sh" script with the given body.
void WriteScript(const std::string& path, const std::string& body);

// Script lines that write each argument, ended by a NUL, to recordFile.
std::string RecordArgumentsTo(const std::string& recordFile);

// The NUL-ended texts of a file written by RecordArgumentsTo.
std::vector<std::string> ReadRecord(const std::string& path);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);

// Creates a named pipe: a script reading from it blocks until the test writes a line.
void MakeFifo(const std::string& path);
// Opens the pipe (waiting for its reader) and writes one line.
void ReleaseFifo(const std::string& path);

// The state letter of a process ('R', 'S', 'Z', ...), or '\0' when it no longer exists.
char ProcessState(pid_t pid);

// The ids of the processes whose parent is this process.
std::set<pid_t> ChildrenOfThisProcess();

// The numbers of this process's open file descriptors.
std::set<std::string> OpenDescriptors();

// Polls (bounded) until the file exists. Only for observing what another process does.
bool WaitForFile(const std::string& path);

// Polls (bounded) until the process has vanished, that is: ended and collected by its parent.
// Only for observing another process.
bool WaitUntilCollected(pid_t pid);

// The process id a script wrote into a file.
pid_t ReadPid(const std::string& path);

}  // namespace wexutil_test
