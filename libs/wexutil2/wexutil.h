#pragma once

// The utility component: the executable's own directory and the starting of other programs.
//
// Command lines follow the Windows rules, so that texts written for those rules (a program path
// in double quotes, parameters with quoted blanks) keep their meaning. A command line is split
// into words by SplitCommandLine and the words go to the new process as its arguments; it is
// never handed to a shell, so characters such as ; | & $ ` > have no special meaning.

#include <string>
#include <vector>

namespace wexutil {

// Splits a command line into words by the C run-time's rules:
// - blanks and tabs separate words; a run of them counts once, and leading or trailing ones
//   give no word;
// - double quotes group: between them blanks and tabs are ordinary characters; the quotes
//   themselves are dropped, so "" alone is an empty word and a"b c"d is the one word ab cd;
// - inside quotes, two double quotes in a row give one literal double quote;
// - backslashes are ordinary characters unless a double quote follows them: then every pair of
//   backslashes gives one backslash, and an odd one left over makes the quote literal;
// - a quote left open runs to the end of the text.
// The first word (the program) follows the same rules as every other word, so that any path,
// even one holding a double quote, can be written in a command line.
// Texts are UTF-8; every character with a special meaning is ASCII, so multi-byte characters
// pass through unchanged.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Encloses one argument in double quotes, escaping what is inside, so that SplitCommandLine
// gives back exactly that argument as one word (an empty argument included).
std::string QuoteArgument(const std::string& argument);

// The command line that starts a fresh copy of the board: the program file "orvessa" in
// startDir, as one quoted word. The file name is fixed, whatever the running copy is called.
// With an empty startDir the file in the current directory is meant, never a namesake on the
// search path.
std::string RelaunchCommandLine(const std::string& startDir);

}  // namespace wexutil

class TWexUtil {
  public:
    // An X11 window id (XID). Kept for the shape of the calls that take an owner window; no
    // launching here can make use of it (see RunAsAdmin).
    using WindowHandle = unsigned long;

    // The application's event loop, as far as a wait for a started process needs it. The waits
    // of ExecuteFileWait and RunAsAdmin handle window messages while the child runs, so timers
    // keep firing and windows keep painting; handlers may run inside the wait, and may even
    // start another wait, which then ends first.
    class MessagePump {
      public:
        virtual ~MessagePump() = default;
        // Handles every window message that is waiting.
        virtual void ProcessMessages() = 0;
        // True once the application has been told to terminate.
        virtual bool Terminated() const = 0;
        // Blocks until a window message waits or fd becomes readable. Returning early is
        // harmless: the wait checks again and calls it anew.
        virtual void WaitForMessageOr(int fd) = 0;
    };

    // Without a pump (a command-line program using this library) the waits simply block until
    // the child has ended. The pump must outlive this object.
    explicit TWexUtil(MessagePump* pump = nullptr) : FPump(pump) {}

    // The directory of the running executable, up to and including its last "/". Computed
    // afresh at every read; the empty text when the system cannot name the executable.
    std::string StartDir() const;

    // Starts the command line ProgramName: its first word is the program (looked up on PATH
    // when it holds no "/"), all words are the arguments. The child gets a process group of its
    // own, the caller's environment and current directory, none of the caller's open files
    // beyond standard input, output and error, and default signal handling.
    // With Wait true the call blocks until the child has ended, handling no window messages;
    // with Wait false it returns at once and the child is collected in the background when it
    // ends, so it never lingers as a zombie.
    // aShow cannot be honoured: X11 has no generic way to start another program's first window
    // hidden, so every child shows its windows as it chooses.
    // Returns true when the process was started; false for an empty command line or a program
    // that is missing or cannot be run, in which case nothing is left open or running.
    bool ExecNewProcess(const std::string& ProgramName, bool Wait, bool aShow);

    // Opens ExecuteFile as a desktop shell would, then waits until the started process has
    // ended and returns the empty text.
    // - A program (a path, or a name found on PATH) runs with ParamString split into arguments
    //   by the rules of SplitCommandLine.
    // - Any other existing file or folder is handed as one argument to the document opener
    //   (xdg-open); ParamString is then not used.
    // The child runs in StartInDir (empty: the current directory); a relative ExecuteFile is
    // taken from there too, and a bare name not found on PATH is looked for there.
    // The wait handles window messages through the pump and sleeps in between, waking only for
    // a message or the child's end, so it does not keep a processor busy. It also ends when the
    // application has been told to terminate; a child still running then is collected in the
    // background when it ends.
    // A file that cannot be found or started returns at once. Show cannot be honoured, for the
    // same reason as aShow above.
    std::string ExecuteFileWait(const std::string& ExecuteFile, const std::string& ParamString,
                                const std::string& StartInDir, bool Show);

    // Runs the program filename with elevated rights through the elevation program (pkexec),
    // with Parameters split like a command line; an empty Parameters passes no argument at all.
    // Waits like ExecuteFileWait. Returns false when filename is not a program that can be
    // found, when the elevation program cannot be started, or when it reports that the
    // elevation was refused or the program could not be run (its exit codes 126 and 127);
    // true otherwise. Shows no error message of its own. Documents are not opened elevated.
    // hWnd is not used: the polkit agent that asks for the password takes no owner window.
    bool RunAsAdmin(WindowHandle hWnd, const std::string& filename, const std::string& Parameters);

    // Starts a fresh copy of the board from the start directory, without waiting; whether the
    // start succeeded is not looked at, since the caller ends its own run next anyway.
    void Relaunch();

    // The program that grants elevated rights to RunAsAdmin; a name is looked up on PATH.
    const std::string& ElevationProgram() const { return FElevationProgram; }
    void SetElevationProgram(const std::string& program) { FElevationProgram = program; }

    // The program that opens documents for ExecuteFileWait; a name is looked up on PATH.
    const std::string& DocumentOpener() const { return FDocumentOpener; }
    void SetDocumentOpener(const std::string& program) { FDocumentOpener = program; }

  private:
    MessagePump* FPump;
    std::string FElevationProgram = "pkexec";
    std::string FDocumentOpener = "xdg-open";
};
