/*
 * Derives the settings for reading dates and times from strftime formats, given directly or taken
 * from the process locale through nl_langinfo. ParseFormat breaks a format into conversions and
 * literal text, expanding conversions that stand for others; FindFields keeps the first occurrence
 * of each field kind with the literals around it. ApplyDateFormat and ApplyTimeFormat read the
 * field order and separators from those, and a format lacking the needed fields leaves the
 * matching RegionalSettings members as they were.
 */
#include "platform/config/regional.h"

#include <langinfo.h>

#include <algorithm>

namespace orvessa {

namespace {

constexpr std::string_view Blanks = " \t";

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// One piece of a strftime format: a conversion letter, or literal text (Conversion 0).
struct FormatPiece {
    char Conversion = 0;
    std::string Literal;
};

// Conversions that stand for a fixed run of others; empty for the rest, which ParseFormat keeps as
// single conversions.
std::string_view ExpansionOf(char conversion) {
    switch (conversion) {
        case 'D':
            return "%m/%d/%y";
        case 'F':
            return "%Y-%m-%d";
        case 'T':
            return "%H:%M:%S";
        case 'R':
            return "%H:%M";
        case 'r':
            return "%I:%M:%S %p";
        default:
            return {};
    }
}

// Text next to an earlier literal joins that piece, so literals from an expansion merge with the
// surrounding format text.
void AppendLiteral(std::vector<FormatPiece>& pieces, std::string_view text) {
    if (pieces.empty() || pieces.back().Conversion != 0) {
        pieces.push_back({});
    }
    pieces.back().Literal.append(text);
}

// Splits a strftime format into conversions and literal text; conversions that stand for
// others ("%D", "%T", ...) are replaced by what they stand for, and flags, widths and the E
// and O modifiers are passed over.
std::vector<FormatPiece> ParseFormat(std::string_view format) {
    std::vector<FormatPiece> pieces;
    std::size_t position = 0;
    while (position < format.size()) {
        const std::size_t percent = format.find('%', position);
        // With no further "%", substr clamps npos - position to the rest of the format.
        AppendLiteral(pieces, format.substr(position, percent - position));
        if (percent == std::string_view::npos) {
            break;
        }
        // Skips flags, widths and E or O, so "%-d" and "%Ey" read as d and y.
        position = format.find_first_not_of("_-0^#123456789EO", percent + 1);
        if (position == std::string_view::npos) {
            // A "%" with only such characters after it up to the end stays as literal text.
            AppendLiteral(pieces, format.substr(percent));
            break;
        }
        const char conversion = format[position++];
        if (conversion == '%') {
            AppendLiteral(pieces, "%");
        } else if (conversion == 'n' || conversion == 't') {
            // %n and %t become a plain space, which TrimBlanks later removes from separators.
            AppendLiteral(pieces, " ");
        } else if (const std::string_view expansion = ExpansionOf(conversion); !expansion.empty()) {
            for (FormatPiece& piece : ParseFormat(expansion)) {
                if (piece.Conversion != 0) {
                    pieces.push_back(std::move(piece));
                } else {
                    AppendLiteral(pieces, piece.Literal);
                }
            }
        } else {
            pieces.push_back({conversion, {}});
        }
    }
    return pieces;
}

// The fields that a format holds, each first occurrence in order, with the literal texts
// around them: Literals[i] stands before field i, the last entry after the last field.
struct FormatFields {
    std::vector<char> Kinds;
    std::vector<std::string> Literals{std::string()};
};

// fieldKind maps a conversion to the kind of field it writes, 0 for conversions that do not
// matter here.
template <typename KindOf>
FormatFields FindFields(std::string_view format, KindOf fieldKind) {
    // Literals begins with the text before the first field. A conversion that is no field adds
    // only its empty literal, so its printed text is lost: "%A, %d.%m.%Y" gives kinds d, m, y and
    // literals ", ", ".", ".", "". A repeated kind counts like a literal piece.
    FormatFields fields;
    for (const FormatPiece& piece : ParseFormat(format)) {
        const char kind = piece.Conversion == 0 ? 0 : fieldKind(piece.Conversion);
        if (kind == 0 ||
            std::find(fields.Kinds.begin(), fields.Kinds.end(), kind) != fields.Kinds.end()) {
            fields.Literals.back().append(piece.Literal);
            continue;
        }
        fields.Kinds.push_back(kind);
        fields.Literals.emplace_back();
    }
    return fields;
}

char DateFieldKind(char conversion) {
    switch (conversion) {
        case 'd':
        case 'e':
            return 'd';
        case 'm':
        case 'b':
        case 'B':
        case 'h':
            return 'm';
        case 'y':
        case 'Y':
        case 'G':
        case 'g':
            return 'y';
        default:
            return 0;
    }
}

char TimeFieldKind(char conversion) {
    switch (conversion) {
        case 'H':
        case 'I':
        case 'k':
        case 'l':
            return 'H';
        case 'M':
            return 'M';
        default:
            return 0;
    }
}

// Needs at least one kind. A leading year means year-month-day; otherwise day before month means
// day-month-year, so "%m/%d/%y" is month-day-year.
DateOrder OrderOf(const std::vector<char>& kinds) {
    if (kinds.front() == 'y') {
        return DateOrder::YearMonthDay;
    }
    const auto day = std::find(kinds.begin(), kinds.end(), 'd');
    const auto month = std::find(kinds.begin(), kinds.end(), 'm');
    return day < month ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
}

void ApplyDateFormat(RegionalSettings& settings, std::string_view shortDateFormat) {
    const FormatFields fields = FindFields(shortDateFormat, DateFieldKind);
    // Anything but three distinct kinds leaves every date setting unchanged, ShortDateFormat
    // included.
    if (fields.Kinds.size() != 3) {
        return;
    }
    settings.ShortDateFormat = std::string(shortDateFormat);
    settings.Order = OrderOf(fields.Kinds);
    // Literals[1] lies between the first and second field, [2] between the second and third, [3]
    // after the last; [0] is unused. "%d.%m.%Y." gives separator ".", no second separator as it
    // equals the first, and terminator "."; "%Y%m%d" gives "/".
    const std::string_view separator = TrimBlanks(fields.Literals[1]);
    const std::string_view secondSeparator = TrimBlanks(fields.Literals[2]);
    settings.DateSeparator = separator.empty() ? "/" : std::string(separator);
    settings.SecondDateSeparator =
        secondSeparator == settings.DateSeparator ? std::string() : std::string(secondSeparator);
    settings.DateTerminator = std::string(TrimBlanks(fields.Literals[3]));
}

void ApplyTimeFormat(RegionalSettings& settings, std::string_view timeFormat) {
    const FormatFields fields = FindFields(timeFormat, TimeFieldKind);
    // Needs an hour first, which makes the second kind a minute; "%H:%M:%S" and "%I:%M:%S %p" both
    // give ":", as seconds are no kind. An empty separator leaves TimeSeparator as it was.
    if (fields.Kinds.size() < 2 || fields.Kinds[0] != 'H') {
        return;
    }
    const std::string_view separator = TrimBlanks(fields.Literals[1]);
    if (!separator.empty()) {
        settings.TimeSeparator = std::string(separator);
    }
}

}  // namespace

RegionalSettings RegionalSettings::FromFormats(std::string_view shortDateFormat,
                                               std::string_view timeFormat) {
    RegionalSettings settings;
    ApplyDateFormat(settings, shortDateFormat);
    ApplyTimeFormat(settings, timeFormat);
    return settings;
}

RegionalSettings RegionalSettings::FromLocale() {
    // nl_langinfo answers for the current locale; the am and pm words are copied as they are, even
    // empty, while an empty radix leaves DecimalSeparator as it was.
    RegionalSettings settings = FromFormats(nl_langinfo(D_FMT), nl_langinfo(T_FMT));
    settings.AmWord = nl_langinfo(AM_STR);
    settings.PmWord = nl_langinfo(PM_STR);
    if (const std::string_view radix = nl_langinfo(RADIXCHAR); !radix.empty()) {
        settings.DecimalSeparator = std::string(radix);
    }
    return settings;
}

}  // namespace orvessa
