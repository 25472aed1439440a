#pragma once

#include <cstddef>
#include <string>

// Reads a text file line by line as UTF-8, whatever the file's encoding: UTF-16 little or big
// endian with a byte order mark, UTF-8 with or without one. Bytes that are not valid UTF-8
// are taken as Windows-1252, the ANSI code page that files without a mark usually come from;
// unpaired UTF-16 surrogates become U+FFFD. Lines end at CR LF, LF or a lone CR.
//
// Nothing in the file can exhaust memory or hang the reader: a line keeps at most
// MaxLineBytes bytes (whole characters) and the rest of it is skipped; only regular files are
// read. A file that cannot be opened reads as empty, and a read error ends the file there.

namespace orvessa {

class TextLineReader {
  public:
    static constexpr std::size_t MaxLineBytes = std::size_t{1} << 20;

    explicit TextLineReader(const std::string& path);
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // The next line without its line end; false when the file holds no further line.
    bool Next(std::string& line);

  private:
    enum class Encoding { Undetected, Utf8, Utf16LittleEndian, Utf16BigEndian };

    bool ReadMoreText();
    void DecodeRaw(bool atEnd);
    void DetectEncoding(bool atEnd);
    void DecodeUtf8Raw(bool atEnd);
    void DecodeUtf16Raw(bool atEnd);
    void AppendBounded(std::string& line, std::string_view segment) const;
    void Close();

    int fd_ = -1;
    Encoding encoding_ = Encoding::Undetected;
    std::string raw_;   // bytes read but not yet decoded (an unfinished sequence)
    std::string text_;  // decoded text not yet handed out
    std::size_t textPosition_ = 0;
    char16_t pendingHighSurrogate_ = 0;
    bool skipLineFeed_ = false;  // the last line ended with CR: a following LF belongs to it
};

}  // namespace orvessa
