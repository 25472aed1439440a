/*
 * Finds slash options of the form /NAME or /NAME:value among program arguments. OwnArguments reads
 * this process's own argument list, and TWexUtil::ReadCommandLine hands it to
 * ReadCommandLineOption. SplitParameters is separate: it cuts one command-line text into
 * parameters, where control characters and spaces separate and quotes group. Option names match in
 * any ASCII case, while values keep the case they were given in.
 */
#include <string>
#include <string_view>
#include <vector>

#include "libs/wexutil2/asciicase.h"
#include "libs/wexutil2/procfs.h"
#include "libs/wexutil2/wexutil.h"

namespace {

bool IsSeparator(char c) {
    // Bytes of multi-byte characters are above 127 and never separate.
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// This process's arguments as the system handed them over, without the program word: the
// NUL-ended texts of /proc/self/cmdline after the first.
std::vector<std::string> OwnArguments() {
    // An unreadable file yields no arguments at all.
    const std::string commandLine = wexutil::ReadWholeFile("/proc/self/cmdline").value_or("");
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < commandLine.size()) {
        std::size_t end = commandLine.find('\0', start);
        if (end == std::string::npos) {
            end = commandLine.size();
        }
        words.push_back(commandLine.substr(start, end - start));
        // A final NUL ends the loop without an extra word, but two NULs in a row yield an empty
        // argument.
        start = end + 1;
    }
    if (!words.empty()) {
        words.erase(words.begin());
    }
    return words;
}

}  // namespace

namespace wexutil {

std::vector<std::string> SplitParameters(const std::string& commandLine) {
    // Only the text before the first NUL is split.
    const std::string_view text = std::string_view(commandLine).substr(0, commandLine.find('\0'));
    std::vector<std::string> parameters;
    std::size_t position = 0;
    for (;;) {
        for (;;) {
            while (position < text.size() && IsSeparator(text[position])) {
                ++position;
            }
            // Empty quote pairs at the start of a parameter are skipped together with the
            // separators.
            if (text.substr(position, 2) != "\"\"") {
                break;
            }
            position += 2;
        }
        if (position == text.size()) {
            return parameters;
        }
        std::string parameter;
        while (position < text.size() && !IsSeparator(text[position])) {
            if (text[position] != '"') {
                parameter += text[position++];
                continue;
            }
            // A quoted stretch is copied without its quotes, separators included. An unclosed
            // quote runs to the end, so /x:"a b"c gives /x:a bc.
            const std::size_t closing = text.find('"', position + 1);
            const std::size_t end = closing == std::string_view::npos ? text.size() : closing;
            parameter += text.substr(position + 1, end - position - 1);
            position = closing == std::string_view::npos ? text.size() : closing + 1;
        }
        // Parameters that come out empty, such as a lone "", are dropped.
        if (!parameter.empty()) {
            parameters.push_back(std::move(parameter));
        }
    }
}

bool ReadCommandLineOption(const std::vector<std::string>& arguments, const std::string& parmname,
                           std::string& value) {
    std::string flag(1, '/');
    flag += AsciiUpperCase<char>(parmname);
    const std::string withValue = flag + ":";
    bool found = false;
    // Every argument is looked at, so that of several values the last one wins.
    for (const std::string& argument : arguments) {
        const std::string upper = AsciiUpperCase<char>(argument);
        // Given "ini", the argument /Ini:Board.ini sets value to Board.ini, cut from the original
        // so that its case is kept.
        if (upper.starts_with(withValue)) {
            value = argument.substr(withValue.size());
            found = true;
        } else if (upper.starts_with(flag)) {
            // A bare flag counts as found, but it leaves value as it was.
            found = true;
        }
    }
    return found;
}

}  // namespace wexutil

bool TWexUtil::ReadCommandLine(const std::string& parmname, std::string& value) const {
    return wexutil::ReadCommandLineOption(OwnArguments(), parmname, value);
}
