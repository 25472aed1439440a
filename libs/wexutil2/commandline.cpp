/*
 * Splits a command line into words, and quotes a single argument for such a line. SplitCommandLine
 * walks the text once and keeps a quoted flag. Blanks outside quotes end a word, a quote toggles
 * the flag, and a run of backslashes matters only when a quote follows it. QuoteArgument wraps the
 * argument in quotes and doubles exactly those backslashes that the splitter halves.
 */
#include <cstddef>
#include <string>
#include <vector>

#include "libs/wexutil2/wexutil.h"

namespace wexutil {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    const std::size_t length = commandLine.size();
    std::size_t pos = 0;
    for (;;) {
        while (pos < length && IsBlank(commandLine[pos])) {
            ++pos;
        }
        // Trailing blanks and an empty line end the split without adding an empty word.
        if (pos == length) {
            return words;
        }
        // A word that holds only quotes, such as "", is still pushed as an empty word.
        std::string word;
        bool quoted = false;
        while (pos < length && (quoted || !IsBlank(commandLine[pos]))) {
            const char c = commandLine[pos];
            if (c == '\\') {
                std::size_t backslashes = 0;
                while (pos + backslashes < length && commandLine[pos + backslashes] == '\\') {
                    ++backslashes;
                }
                pos += backslashes;
                // A run of backslashes not followed by a quote is kept literally, at its full
                // length.
                const bool beforeQuote = pos < length && commandLine[pos] == '"';
                if (!beforeQuote) {
                    word.append(backslashes, '\\');
                    continue;
                }
                // Three backslashes before a quote give one backslash and a literal quote. Two
                // give one backslash, and the quote, left at pos, then opens or closes quoting.
                word.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    word += '"';
                    ++pos;
                }
            } else if (c == '"') {
                // Inside quotes, a doubled quote stands for one literal quote, and quoting stays
                // on.
                const bool doubledInsideQuotes =
                    quoted && pos + 1 < length && commandLine[pos + 1] == '"';
                if (doubledInsideQuotes) {
                    word += '"';
                    pos += 2;
                } else {
                    quoted = !quoted;
                    ++pos;
                }
            } else {
                word += c;
                ++pos;
            }
        }
        words.push_back(std::move(word));
    }
}

std::string QuoteArgument(const std::string& argument) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Backslashes before a quote must be doubled, and one more makes the quote literal.
            quoted.append(2 * backslashes + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        quoted += c;
        backslashes = 0;
    }
    // Trailing backslashes stand before the closing quote, so they are doubled too.
    quoted.append(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}

}  // namespace wexutil
