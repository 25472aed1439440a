#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "libs/wexutil2/childwait.h"
#include "libs/wexutil2/processstart.h"
#include "libs/wexutil2/programlookup.h"
#include "libs/wexutil2/wexutil.h"

namespace {

// pkexec's exit codes for a refused authorisation and for a program it could not run.
constexpr int kElevationRefused = 126;
constexpr int kElevationCannotRun = 127;

bool Exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

// An absolute form of path taken relative to directory (the current one when empty), so that it
// still names the same file after the child has changed into directory.
std::string PathIn(const std::string& directory, const std::string& path) {
    std::filesystem::path located(path);
    if (!directory.empty()) {
        located = std::filesystem::path(directory) / located;
    }
    std::error_code error;
    located = std::filesystem::absolute(located, error);
    return error ? std::string() : located.string();
}

// The file that a name given to the shell stands for: a path is taken from the start-in
// directory; a bare name is a program on PATH, else a file in the start-in directory.
std::string LocateFile(const std::string& file, const std::string& startInDir) {
    if (file.find('/') == std::string::npos) {
        std::string program = wexutil::FindOnPath(file);
        if (!program.empty()) {
            return program;
        }
    }
    return PathIn(startInDir, file);
}

std::vector<std::string> WithArguments(std::vector<std::string> words,
                                       const std::string& commandLine) {
    for (std::string& argument : wexutil::SplitCommandLine(commandLine)) {
        words.push_back(std::move(argument));
    }
    return words;
}

// How the shell opens a file: a program runs with the parameters; any other file is handed to
// the document opener.
std::optional<wexutil::SpawnRequest> OpenRequest(const std::string& file,
                                                 const std::string& parameters,
                                                 const std::string& startInDir,
                                                 const std::string& documentOpener) {
    if (file.empty()) {
        return std::nullopt;
    }
    const std::string located = LocateFile(file, startInDir);
    if (located.empty() || !Exists(located)) {
        return std::nullopt;
    }
    wexutil::SpawnRequest request;
    request.workingDirectory = startInDir;
    if (wexutil::IsExecutableFile(located)) {
        request.program = located;
        request.arguments = WithArguments({file}, parameters);
    } else {
        request.program = wexutil::ResolveProgram(documentOpener);
        request.arguments = {documentOpener, located};
    }
    if (request.program.empty()) {
        return std::nullopt;
    }
    return request;
}

// The absolute path of the program that filename names, or empty when it names none.
std::string LocateProgram(const std::string& filename) {
    if (filename.empty()) {
        return {};
    }
    const std::string located = filename.find('/') == std::string::npos
                                    ? wexutil::FindOnPath(filename)
                                    : PathIn({}, filename);
    return !located.empty() && wexutil::IsExecutableFile(located) ? located : std::string();
}

}  // namespace

std::string TWexUtil::ExecuteFileWait(const std::string& ExecuteFile,
                                      const std::string& ParamString, const std::string& StartInDir,
                                      [[maybe_unused]] bool Show) {
    const std::optional<wexutil::SpawnRequest> request =
        OpenRequest(ExecuteFile, ParamString, StartInDir, FDocumentOpener);
    if (!request) {
        return {};
    }
    const pid_t child = wexutil::Spawn(*request);
    if (child >= 0) {
        wexutil::WaitHandlingMessages(child, FPump);
    }
    return {};
}

bool TWexUtil::RunAsAdmin([[maybe_unused]] WindowHandle hWnd, const std::string& filename,
                          const std::string& Parameters) {
    const std::string program = LocateProgram(filename);
    if (program.empty()) {
        return false;
    }
    wexutil::SpawnRequest request;
    request.program = wexutil::ResolveProgram(FElevationProgram);
    // An empty Parameters splits into no words, so the program gets no argument at all.
    request.arguments = WithArguments({FElevationProgram, program}, Parameters);
    if (request.program.empty()) {
        return false;
    }
    const pid_t child = wexutil::Spawn(request);
    if (child < 0) {
        return false;
    }
    const wexutil::ExitCode exitCode = wexutil::WaitHandlingMessages(child, FPump);
    return exitCode != kElevationRefused && exitCode != kElevationCannotRun;
}
