#include <array>
#include <cstddef>
#include <string>

#include "libs/wexutil2/wexutil.h"

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kBlank = u' ';
constexpr char16_t kPercent = u'%';

// The five fields of a split line. Text for a sixth or later field has no place and is dropped.
class FieldSet {
  public:
    void Append(char16_t c) {
        if (FCurrent < FFields.size()) {
            FFields[FCurrent] += c;
        }
    }
    void Append(std::u16string_view text) {
        if (FCurrent < FFields.size()) {
            FFields[FCurrent] += text;
        }
    }
    void NextField() { ++FCurrent; }

    std::u16string& operator[](std::size_t index) { return FFields[index]; }

  private:
    std::array<std::u16string, 5> FFields;
    std::size_t FCurrent = 0;
};

}  // namespace

void TWexUtil::ParseData(const std::u16string& linein, std::u16string& cmd, std::u16string& a,
                         std::u16string& b, std::u16string& c, std::u16string& d) const {
    FieldSet fields;
    bool quoting = false;
    const std::u16string_view line(linein);
    for (std::size_t position = 0; position < line.size(); ++position) {
        const char16_t character = line[position];
        if (character == kQuote) {
            quoting = !quoting;
        } else if (character == kBlank && !quoting) {
            fields.NextField();
        } else if (character == kPercent) {
            // A literal piece without its closing sign runs to the end of the line.
            const std::size_t closing = line.find(kPercent, position + 1);
            const std::size_t end = closing == std::u16string_view::npos ? line.size() : closing;
            fields.Append(line.substr(position + 1, end - position - 1));
            position = end;
        } else {
            fields.Append(character);
        }
    }
    cmd = fields[0];
    a = fields[1];
    b = fields[2];
    c = fields[3];
    d = fields[4];
}

void TWexUtil::SeparateData(const std::u16string& linein, const std::u16string& delimiter,
                            std::u16string& a, std::u16string& b, std::u16string& c,
                            std::u16string& d, std::u16string& e) const {
    // Each character is compared as a one-character text, which only a one-character delimiter
    // can equal; the quote is taken as a quote before it is compared.
    const bool separates = delimiter.size() == 1 && delimiter.front() != kQuote;
    FieldSet fields;
    bool quoting = false;
    for (const char16_t character : linein) {
        if (character == kQuote) {
            quoting = !quoting;
        } else if (separates && character == delimiter.front() && !quoting) {
            fields.NextField();
        } else {
            fields.Append(character);
        }
    }
    a = fields[0];
    b = fields[1];
    c = fields[2];
    d = fields[3];
    e = fields[4];
}
