#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/config/datetime.h"
#include "platform/config/regional.h"

// An INI file read the way the Windows profile reader reads it. Nothing is cached: every call
// reads the file again, so an edit takes effect at the next read; creating the object does
// not touch the file. A missing or unreadable file, section or key gives the default.
// Snapshot() gives an object with the same reads on the file as it is at that moment, for a
// run of many reads (a walk through a long playlist) that must not read the file each time.
//
// The file (see TextLineReader for encodings and limits):
// - "[Name]" opens a section: the name runs to the last "]" of the line, blanks trimmed. A
//   line starting with "[" without a "]" is no section heading.
// - "Key=Value" gives a key; name and value are trimmed of blanks, and the value loses one
//   pair of enclosing double or single quotes and is cut to 2047 characters.
// - A line without "=" is a key without a value: it is listed and makes its section exist,
//   but reading it gives the default. A line with nothing before "=" is ignored.
// - Lines starting with ";" (comments) and blank lines are ignored; so are keys before the
//   first section heading, which belong to no section.
// - Section and key names match without regard to case (Unicode, see casefold.h). The first
//   section of a name is the one read, even if the name comes again later; within it the
//   first key of a name wins. Key listings keep file order and repeated names.

namespace orvessa {

class TIniFile {
  public:
    using NowFunction = std::function<TDateTime()>;

    static constexpr std::size_t MaxValueCharacters = 2047;

    explicit TIniFile(std::string fileName,
                      RegionalSettings settings = RegionalSettings::FromLocale(),
                      NowFunction now = NowLocal);

    // The file as it is now, read once and indexed by section.
    TIniFile Snapshot() const;

    const std::string& FileName() const { return fileName_; }
    const RegionalSettings& Settings() const { return settings_; }

    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view defaultValue) const;
    // The value as StrToInt reads it; empty or not a number gives the default.
    std::int32_t ReadInteger(std::string_view section, std::string_view ident,
                             std::int32_t defaultValue) const;
    // An integer whose default is 1 for true and 0 for false; true when not 0.
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;
    // An empty value or one that does not convert (StrToTime, StrToDateTime) gives the
    // default; dates take the year and century from the now function.
    TDateTime ReadTime(std::string_view section, std::string_view name,
                       TDateTime defaultValue) const;
    TDateTime ReadDateTime(std::string_view section, std::string_view name,
                           TDateTime defaultValue) const;
    // Replaces strings with the section's key names in file order; an absent section gives
    // none.
    void ReadSection(std::string_view section, std::vector<std::string>& strings) const;
    // True only when the section lists at least one key.
    bool SectionExists(std::string_view section) const;

    struct Contents;

  private:
    template <typename Visit>
    void ForEachKey(std::string_view section, Visit visit) const;

    std::string fileName_;
    RegionalSettings settings_;
    NowFunction now_;
    // Set for a snapshot: the reads then use it instead of the file.
    std::shared_ptr<const Contents> contents_;
};

}  // namespace orvessa
