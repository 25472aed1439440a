/*
 * Turns a file's bytes into UTF-8 lines in three stages. ReadMoreText reads 64 KiB chunks into
 * raw_, DecodeRaw detects the encoding once and converts what it can into text_, and Next cuts
 * lines out of text_. Bytes of a sequence split across chunks wait in raw_ until the next read or
 * the end of file. A CR ends a line at once and sets skipLineFeed_, so an LF that arrives only in
 * the next chunk is still taken as part of CR LF.
 */
#include "platform/config/textlines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "platform/config/unicode.h"

namespace orvessa {

namespace {

constexpr std::size_t ReadChunkBytes = 64 * 1024;
constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// A failed open leaves fd_ negative, and ReadMoreText then ends the file at once.
TextLineReader::TextLineReader(const std::string& path) {
    // Non-blocking open so that a FIFO in the file's place cannot stall the board.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        return;
    }
    struct stat status {};
    // Anything but a regular file is closed here, so the reader yields no lines.
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        Close();
    }
}

TextLineReader::~TextLineReader() {
    Close();
}

void TextLineReader::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool TextLineReader::Next(std::string& line) {
    line.clear();
    bool lineStarted = false;
    for (;;) {
        // The LF can only be checked once text is at hand; while text_ is exhausted the flag
        // survives the refill below.
        if (skipLineFeed_ && textPosition_ < text_.size()) {
            if (text_[textPosition_] == '\n') {
                ++textPosition_;
            }
            skipLineFeed_ = false;
        }
        const std::string_view pending = std::string_view(text_).substr(textPosition_);
        const std::size_t lineEnd = pending.find_first_of("\r\n");
        if (lineEnd != std::string_view::npos) {
            AppendBounded(line, pending.substr(0, lineEnd));
            skipLineFeed_ = pending[lineEnd] == '\r';
            textPosition_ += lineEnd + 1;
            return true;
        }
        AppendBounded(line, pending);
        // Remembers whether any text was seen, so a last line without a line end is still returned
        // while an empty tail gives false.
        lineStarted = lineStarted || !pending.empty();
        text_.clear();
        textPosition_ = 0;
        if (!ReadMoreText()) {
            return lineStarted;
        }
    }
}

void TextLineReader::AppendBounded(std::string& line, std::string_view segment) const {
    // Once the line is full, later segments are dropped but still consumed by Next, which is how
    // the rest of a long line is skipped.
    if (line.size() >= MaxLineBytes) {
        return;
    }
    std::size_t take = segment.size();
    if (line.size() + take > MaxLineBytes) {
        take = MaxLineBytes - line.size();
        // Never cut inside a character.
        while (take > 0 && (static_cast<std::uint8_t>(segment[take]) & 0xC0) == 0x80) {
            --take;
        }
    }
    line.append(segment.substr(0, take));
}

bool TextLineReader::ReadMoreText() {
    std::array<char, ReadChunkBytes> chunk;  // filled by read()
    // Loops because a chunk can decode to nothing, for example two bytes before the encoding is
    // known or half a UTF-16 unit.
    while (fd_ >= 0 && text_.empty()) {
        const ssize_t count = ::read(fd_, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            Close();
            DecodeRaw(true);
            break;
        }
        raw_.append(chunk.data(), static_cast<std::size_t>(count));
        DecodeRaw(false);
    }
    return !text_.empty();
}

void TextLineReader::DecodeRaw(bool atEnd) {
    if (encoding_ == Encoding::Undetected) {
        DetectEncoding(atEnd);
    }
    switch (encoding_) {
        case Encoding::Undetected:
            break;
        case Encoding::Utf8:
            DecodeUtf8Raw(atEnd);
            break;
        case Encoding::Utf16LittleEndian:
        case Encoding::Utf16BigEndian:
            DecodeUtf16Raw(atEnd);
            break;
    }
}

void TextLineReader::DetectEncoding(bool atEnd) {
    constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
    constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
    constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";
    // Waits for three bytes before deciding, unless the file ends first; a shorter file is judged
    // by what it has.
    if (raw_.size() < Utf8Mark.size() && !atEnd) {
        return;
    }
    const std::string_view start = raw_;
    if (start.starts_with(Utf8Mark)) {
        encoding_ = Encoding::Utf8;
        raw_.erase(0, Utf8Mark.size());
    } else if (start.starts_with(Utf16LittleEndianMark)) {
        encoding_ = Encoding::Utf16LittleEndian;
        raw_.erase(0, Utf16LittleEndianMark.size());
    } else if (start.starts_with(Utf16BigEndianMark)) {
        encoding_ = Encoding::Utf16BigEndian;
        raw_.erase(0, Utf16BigEndianMark.size());
    } else {
        encoding_ = Encoding::Utf8;
    }
}

void TextLineReader::DecodeUtf8Raw(bool atEnd) {
    const std::string_view bytes = raw_;
    std::size_t position = 0;
    while (position < bytes.size()) {
        const Utf8Step step = DecodeUtf8Sequence(bytes.substr(position));
        // A sequence cut off by the chunk end waits in raw_; at the end of file it goes byte by
        // byte through the fallback below.
        if (step.Result == Utf8Step::Status::Incomplete && !atEnd) {
            break;
        }
        if (step.Result == Utf8Step::Status::Valid) {
            text_.append(bytes.substr(position, step.Length));
            position += step.Length;
        } else {
            AppendUtf8(text_, Windows1252ToUnicode(static_cast<std::uint8_t>(bytes[position])));
            ++position;
        }
    }
    raw_.erase(0, position);
}

void TextLineReader::DecodeUtf16Raw(bool atEnd) {
    const bool littleEndian = encoding_ == Encoding::Utf16LittleEndian;
    std::size_t position = 0;
    // Only whole two-byte units are decoded; an odd last byte stays in raw_.
    for (; position + 1 < raw_.size(); position += 2) {
        const auto first = static_cast<std::uint8_t>(raw_[position]);
        const auto second = static_cast<std::uint8_t>(raw_[position + 1]);
        const auto unit =
            static_cast<char16_t>(littleEndian ? (second << 8) | first : (first << 8) | second);
        // A high surrogate from the previous unit, perhaps from the previous chunk, joins a
        // following low one; otherwise it becomes U+FFFD and the current unit is handled on its
        // own.
        if (pendingHighSurrogate_ != 0) {
            const char16_t high = pendingHighSurrogate_;
            pendingHighSurrogate_ = 0;
            if (IsLowSurrogate(unit)) {
                // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                AppendUtf8(text_,
                           0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{unit} - 0xDC00));
                continue;
            }
            AppendUtf8(text_, ReplacementCharacter);
        }
        if (IsHighSurrogate(unit)) {
            pendingHighSurrogate_ = unit;
        } else {
            AppendUtf8(text_, IsLowSurrogate(unit) ? ReplacementCharacter : char32_t{unit});
        }
    }
    raw_.erase(0, position);
    // A high surrogate left at the end of file has no partner and becomes U+FFFD.
    if (atEnd && pendingHighSurrogate_ != 0) {
        AppendUtf8(text_, ReplacementCharacter);
        pendingHighSurrogate_ = 0;
    }
}

}  // namespace orvessa
