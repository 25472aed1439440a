/*
 * Reads typed values from an INI file, either walking the file line by line on every call or using
 * an indexed copy built once by Snapshot. ClassifyLine turns each text line into a section
 * heading, a key or an ignored line. ForEachKey is the single path every read takes: it calls a
 * visitor for each key of the first section with the wanted name until the visitor returns false,
 * taking keys from the file when contents_ is unset and from the snapshot's folded-name index
 * otherwise. ReadString stops at the first matching key, and the typed reads convert its text,
 * falling back to the default.
 */
#include "platform/config/inifile.h"

#include <map>
#include <optional>
#include <utility>

#include "platform/config/casefold.h"
#include "platform/config/strtoint.h"
#include "platform/config/textlines.h"
#include "platform/config/unicode.h"

namespace orvessa {

namespace {

constexpr std::string_view Blanks = " \t\v\f";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

struct ProfileLine {
    enum class Kind { Ignored, Section, Key };
    Kind LineKind = Kind::Ignored;
    std::string_view Name;
    std::optional<std::string_view> Value;  // absent for a key line without "="
};

// The returned name and value view the given line and are valid only while it lives;
// ForEachKeyInFile reuses one string for every line, so visitors copy what they keep.
ProfileLine ClassifyLine(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == ';') {
        return {};
    }
    if (line.front() == '[') {
        // The last "]" ends the name, so "[a]b]" names "a]b"; text after it is dropped and "[]"
        // gives an empty name.
        if (const std::size_t close = line.rfind(']'); close != std::string_view::npos) {
            return {ProfileLine::Kind::Section, Trim(line.substr(1, close - 1)), std::nullopt};
        }
    }
    // The first "=" splits, so "a=b=c" has the value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {ProfileLine::Kind::Key, line, std::nullopt};
    }
    const std::string_view name = Trim(line.substr(0, equals));
    if (name.empty()) {
        return {};
    }
    return {ProfileLine::Kind::Key, name, Trim(line.substr(equals + 1))};
}

// Calls visit with each key line of the first section named section, in file order, until
// visit returns false.
template <typename Visit>
void ForEachKeyInFile(const std::string& fileName, std::string_view section, Visit visit) {
    // Trimmed as headings are. inSection starts false, so keys before any heading are skipped, and
    // the heading after the matching section ends the walk, so later sections of that name are
    // never read.
    section = Trim(section);
    TextLineReader reader(fileName);
    std::string line;
    bool inSection = false;
    while (reader.Next(line)) {
        const ProfileLine parsed = ClassifyLine(line);
        if (parsed.LineKind == ProfileLine::Kind::Section) {
            if (inSection) {
                return;
            }
            inSection = EqualIgnoringCase(parsed.Name, section);
        } else if (inSection && parsed.LineKind == ProfileLine::Kind::Key && !visit(parsed)) {
            return;
        }
    }
}

std::string CleanValue(std::string_view value) {
    // Quotes go only when both ends hold the same one: 'abc' gives abc, while "abc' and a lone
    // quote stay.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, Utf8PrefixLength(value, TIniFile::MaxValueCharacters)));
}

}  // namespace

// Every key line of the file, kept as text, with the first section of each name found by its
// folded name.
struct TIniFile::Contents {
    struct Key {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<std::vector<Key>> sections;
    // Folded section name to its index in sections, so lookups ignore case.
    std::map<std::u32string, std::size_t> sectionByName;
};

template <typename Visit>
void TIniFile::ForEachKey(std::string_view section, Visit visit) const {
    if (!contents_) {
        ForEachKeyInFile(fileName_, section, visit);
        return;
    }
    // Trimmed and folded like the headings Snapshot indexed, which ClassifyLine already trimmed.
    const auto found = contents_->sectionByName.find(FoldedText(Trim(section)));
    if (found == contents_->sectionByName.end()) {
        return;
    }
    for (const Contents::Key& key : contents_->sections[found->second]) {
        // These views point into the snapshot's strings, which live as long as contents_.
        const ProfileLine line{
            ProfileLine::Kind::Key, key.name,
            key.value ? std::optional<std::string_view>(*key.value) : std::nullopt};
        if (!visit(line)) {
            return;
        }
    }
}

TIniFile TIniFile::Snapshot() const {
    auto contents = std::make_shared<Contents>();
    TextLineReader reader(fileName_);
    std::string line;
    // Keys of a later section with a name already seen are never read: they go nowhere.
    std::vector<Contents::Key>* current = nullptr;
    std::vector<Contents::Key> ignored;
    while (reader.Next(line)) {
        const ProfileLine parsed = ClassifyLine(line);
        if (parsed.LineKind == ProfileLine::Kind::Section) {
            // The index is the size before emplace_back, which is the new section's position.
            const auto [entry, added] = contents->sectionByName.try_emplace(
                FoldedText(parsed.Name), contents->sections.size());
            if (added) {
                contents->sections.emplace_back();
                current = &contents->sections.back();
            } else {
                ignored.clear();
                current = &ignored;
            }
        } else if (parsed.LineKind == ProfileLine::Kind::Key && current != nullptr) {
            current->push_back(
                {std::string(parsed.Name),
                 parsed.Value ? std::optional<std::string>(*parsed.Value) : std::nullopt});
        }
    }
    // The copy shares settings and the now function; copies of the snapshot share contents_, while
    // this object still reads the file.
    TIniFile snapshot(fileName_, settings_, now_);
    snapshot.contents_ = std::move(contents);
    return snapshot;
}

TIniFile::TIniFile(std::string fileName, RegionalSettings settings, NowFunction now)
    : fileName_(std::move(fileName)), settings_(std::move(settings)), now_(std::move(now)) {}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const {
    ident = Trim(ident);
    std::optional<std::string> value;
    // The first key of the name ends the walk even without "=": "Volume" followed by "Volume=5"
    // gives the default.
    ForEachKey(section, [&](const ProfileLine& line) {
        if (!EqualIgnoringCase(line.Name, ident)) {
            return true;
        }
        if (line.Value) {
            value = CleanValue(*line.Value);
        }
        return false;
    });
    return value ? std::move(*value) : std::string(defaultValue);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view ident,
                                   std::int32_t defaultValue) const {
    // A missing key arrives as "" and goes the same way as an empty value.
    return StrToInt(ReadString(section, ident, "")).value_or(defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    // A missing or unreadable value returns the default's 1 or 0; any other integer, such as -1 or
    // 2, reads as true.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

TDateTime TIniFile::ReadTime(std::string_view section, std::string_view name,
                             TDateTime defaultValue) const {
    const std::string text = ReadString(section, name, "");
    if (text.empty()) {
        return defaultValue;
    }
    return StrToTime(text, settings_).value_or(defaultValue);
}

TDateTime TIniFile::ReadDateTime(std::string_view section, std::string_view name,
                                 TDateTime defaultValue) const {
    const std::string text = ReadString(section, name, "");
    if (text.empty()) {
        return defaultValue;
    }
    // now_ is called only for non-empty text, once per read, supplying the year for dates that
    // lack one or give two digits.
    return StrToDateTime(text, settings_, now_()).value_or(defaultValue);
}

void TIniFile::ReadSection(std::string_view section, std::vector<std::string>& strings) const {
    // Cleared even when the section is absent; keys without a value and repeated names are listed
    // too.
    strings.clear();
    ForEachKey(section, [&](const ProfileLine& line) {
        strings.emplace_back(line.Name);
        return true;
    });
}

bool TIniFile::SectionExists(std::string_view section) const {
    bool found = false;
    // A heading with no keys gives false; only the first section of a name counts in both modes,
    // so an empty first section hides a later one that has keys.
    ForEachKey(section, [&](const ProfileLine&) {
        found = true;
        return false;
    });
    return found;
}

}  // namespace orvessa
