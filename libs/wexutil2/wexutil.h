#pragma once

// The utility component: the executable's own directory and the starting of other programs;
// process inspection and termination; text and date helpers; host, network and database helpers.
//
// Texts: the text and date helpers (ParseData, SeparateData, FillZeros, ChartoCode, CodetoChar,
// RemoveNonLettersNumbers, DoProperCase, WeekDayof, NameofMonth, BuildSessionID, TextEnCrypt,
// textdecrypt) work on UTF-16 code units and take and give std::u16string; a character there
// is one code unit, a surrogate half included. Every other text is UTF-8 in a std::string, like
// the names of files, programs, users and hosts on this system. Dates are the board's
// orvessa::TDateTime, the class library's day count.
//
// Command lines follow the Windows rules, so that texts written for those rules (a program path
// in double quotes, parameters with quoted blanks) keep their meaning. A command line is split
// into words by SplitCommandLine and the words go to the new process as its arguments; it is
// never handed to a shell, so characters such as ; | & $ ` > have no special meaning.

#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/config/datetime.h"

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

// One line of a process list: the file name of the process's executable and the process's id.
struct ProcessLine {
    std::string Text;
    pid_t ProcessId = 0;
    friend bool operator==(const ProcessLine&, const ProcessLine&) = default;
};

// The class library's error for a call that broke one of its rules; the text names the check.
class EAssertionFailed : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Splits a command-line text by the class library's parameter rules, which differ from those of
// SplitCommandLine:
// - blanks and control characters (codes 1 to 32) separate parameters;
// - double quotes group: between them blanks are ordinary characters; the quotes themselves are
//   dropped, so a"b c"d is the one parameter ab cd, and a quote left open runs to the end;
// - an empty pair of double quotes where a parameter would start is skipped, and so is a
//   parameter that comes out empty: no parameter is ever the empty text;
// - backslashes are ordinary characters, and a NUL ends the text.
// The first parameter is the program; it follows the same rules.
std::vector<std::string> SplitParameters(const std::string& commandLine);

// The option walk of TWexUtil::ReadCommandLine over the given arguments (the program word not
// among them).
bool ReadCommandLineOption(const std::vector<std::string>& arguments, const std::string& parmname,
                           std::string& value);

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

    // --- Processes ---
    //
    // A process's name is the file name of its executable, else the file name of the first word
    // of its command line, else the kernel's short name for it (a kernel thread). A process that
    // has ended but has not yet been collected by its parent no longer runs and is not listed.

    // Throws EAssertionFailed ("Assertion failure (C:\libs\wexutil2\wexutil, line 747)", the
    // text callers of the component know) when List is null, touching nothing. Otherwise empties
    // List and fills it with one line per running process, in the order in which the system lists
    // them. False, with the list left empty, when the processes cannot be read.
    bool RunningProcessesList(std::vector<wexutil::ProcessLine>* List) const;

    // True when a running process's name equals exeFileName, with only the ASCII letters a to z
    // taken as equal to A to Z. A path in exeFileName therefore matches no process, since names
    // are file names.
    bool processExists(const std::string& exeFileName) const;

    // Kills (SIGKILL) the first running process whose name equals exename without regard to
    // case, every letter folded by the Unicode case tables. True when such a process was found
    // and this program may signal it; false when none runs or the first one may not be
    // signalled (another user's process, for one). The process is held by a process file
    // descriptor and checked by its start time to be the one that was listed before the signal
    // goes out, so an id that passed to another program meanwhile is never signalled; a listed
    // process that ended before it could be signalled is passed over for the next of that name.
    bool KillProcess(const std::string& exename) const;

    // Calls KillProcess(exename) until it returns false, without pausing: a process being ended
    // is found and signalled again until it is no longer listed. On return no process of that
    // name runs, unless one could not be signalled, or one was still listed 2 seconds after it
    // was first signalled (a kernel thread, which ignores the signal): then the calls stop.
    void KillAllProcessesof(const std::string& exename) const;

    // --- Texts and dates (UTF-16 code units; codes wrap modulo 65536) ---

    // Splits a command-like line into five fields at blanks: a double quote switches quoting on
    // and off and is dropped; a blank while not quoting moves to the next field (two blanks
    // leave an empty field between them); a percent sign starts a literal piece that runs up to
    // the next percent sign, both dropped, or to the end of the line when there is none. Text
    // beyond the fifth field is dropped. Fields 1 to 5 go to cmd, a, b, c, d.
    void ParseData(const std::u16string& linein, std::u16string& cmd, std::u16string& a,
                   std::u16string& b, std::u16string& c, std::u16string& d) const;

    // As ParseData with delimiter as the field separator and no literal pieces. Only a delimiter
    // of exactly one character other than the double quote separates; any other leaves the whole
    // line, less its quotes, in a. Text beyond the fifth field is dropped.
    void SeparateData(const std::u16string& linein, const std::u16string& delimiter,
                      std::u16string& a, std::u16string& b, std::u16string& c, std::u16string& d,
                      std::u16string& e) const;

    // intext with "0" characters added before it (leading) or after it up to maxlength
    // characters; never shortened.
    std::u16string FillZeros(const std::u16string& intext, int maxlength, bool leading) const;

    // Each character's code in decimal, padded to three digits (codes from 1000 take more).
    std::u16string ChartoCode(const std::u16string& input) const;

    // The characters coded by the groups of three characters of input (the last group may be
    // shorter), each read as a class library integer (leading blanks, a sign, "$", "x" or "0x"
    // for hexadecimal) and taken modulo 65536. The empty text when any group is no integer.
    std::u16string CodetoChar(const std::u16string& input) const;

    // Only the ASCII letters and digits of intext.
    std::u16string RemoveNonLettersNumbers(const std::u16string& intext) const;

    // sIn in lower case (ASCII letters only), with every ASCII letter that starts the text or
    // follows a blank in upper case.
    std::u16string DoProperCase(const std::u16string& sIn) const;

    // The English name of the day's weekday or month ("Saturday", "December" for day 0); the
    // empty text for a value that names no valid day.
    std::u16string WeekDayof(orvessa::TDateTime day) const;
    std::u16string NameofMonth(orvessa::TDateTime day) const;

    // 50 characters drawn evenly from the digits and the letters A to Z, from a generator
    // seeded afresh from the high-resolution clock.
    std::u16string BuildSessionID() const;

    // A random offset from 0 to 127 (freshly seeded as for BuildSessionID) as the first
    // character, then every character of normal shifted up by the offset. A reversible shift,
    // not a cipher: anyone can undo it.
    std::u16string TextEnCrypt(const std::u16string& normal) const;

    // Undoes TextEnCrypt: every character after the first shifted down by the low 8 bits of the
    // first one's code. The empty text for an empty or one-character input.
    std::u16string textdecrypt(const std::u16string& crypted) const;

    // --- User, host and network ---

    // The name of the user whose rights the calling thread has (the effective user); the empty
    // text when the account cannot be looked up.
    std::string CurrentUserName() const;

    // Name receives the host name and Address the first IPv4 address that the resolver gives for
    // it, as four decimal numbers joined by dots. Sockets need no starting here, so that step
    // cannot fail. When the host name cannot be read both are empty; when the name cannot be
    // resolved or has no IPv4 address, Name is set and Address is empty.
    void GetHostInfo(std::string& Name, std::string& Address) const;

    // The Name of GetHostInfo.
    std::string CurrentHostName() const;

    // The hardware address of the first network interface that is not a loopback and has a
    // six-byte address other than all zeros, as six pairs of upper-case hexadecimal digits
    // joined by "-"; the empty text when there is none.
    std::string Get_MacAddress() const;

    // The realm of a network account (the text after the last "@" of a name such as
    // anna@EXAMPLE.ORG), for a local account the host name; the empty text when the user's
    // account cannot be looked up.
    std::string GetDomainName() const;

    // Writes AComputerName as the static host name into the host-name file, where it takes
    // effect at the next start of the computer. The name must be a single DNS label of 1 to 15
    // characters: ASCII letters, digits and hyphens, neither starting nor ending with a hyphen;
    // anything else (blanks, dots, slashes, control characters, other letters, a longer name)
    // is refused with false and the file is left alone. The file is replaced as a whole, keeping
    // its permissions, so it never holds a half-written name. False as well when the file cannot
    // be written, for example without the right to change it.
    bool SetComputerName(const std::string& AComputerName) const;

    // The static host-name file that SetComputerName writes.
    const std::string& HostNameFile() const { return FHostNameFile; }
    void SetHostNameFile(const std::string& path) { FHostNameFile = path; }

    // --- Command line ---

    // Looks through this process's arguments, as the system handed them over (already split by
    // whoever started it; SplitParameters gives the same list from a command-line text), for
    // the option parmname, names compared with only a to z upper-cased. Every argument that
    // begins with "/", the name and ":" sets value to the rest of it and counts; one that only
    // begins with "/" and the name counts without a value (so /MODEX counts for MODE, and so
    // does an absolute path such as /mode/file). True when any argument counted; value holds
    // the last value found and is left as it was when there was none.
    bool ReadCommandLine(const std::string& parmname, std::string& value) const;

    // --- Database ---

    // Compacts the SQLite or SQLCipher database file DB, opened with the password pwd (empty:
    // a database without password; a password given for such a database is a wrong one), into
    // the temporary file DB followed by "x", without password, and puts that copy in DB's
    // place in one step, keeping DB's permissions, its user version and its application id.
    // False, with DB left as it was and no temporary file left behind, when the temporary file
    // already exists (it is not touched either), when DB cannot be opened with that password,
    // when the copy fails, when another connection still holds unsaved changes of DB in its
    // write-ahead log, or when the copy cannot take DB's place. The database must not be in use
    // by another program: changes made through a connection that stays open are lost.
    bool CompactAndRepair(const std::string& DB, const std::string& pwd) const;

  private:
    MessagePump* FPump;
    std::string FElevationProgram = "pkexec";
    std::string FDocumentOpener = "xdg-open";
    std::string FHostNameFile = "/etc/hostname";
};
