/*
 * Checks the configuration-file reader: how section and key names match, how text, integer,
 * boolean, time and date values are read, which lines count as keys, which encodings are
 * understood, and that each read opens the file again while a snapshot keeps the content from when
 * it was taken. The fixture writes config.ini into a temporary folder and builds the reader with
 * day-first regional settings and a clock fixed at FixedNow, so dates without a year resolve
 * predictably. Files that are missing or cannot be read must give the caller's defaults rather
 * than errors.
 */
#include "platform/config/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace orvessa {
namespace {

using testing::TempFolder;

// 15 June 2024, 10:00, the clock the tests hand to the file object.
const TDateTime FixedNow = EncodeDateTime(2024, 6, 15, 10, 0, 0, 0);

class IniFileTest : public ::testing::Test {
  protected:
    // config.ini with the given content, read under day-first settings.
    TIniFile Ini(std::string_view content) {
        path_ = dir_.Write("config.ini", content);
        return TIniFile(path_, RegionalSettings::FromFormats("%d/%m/%Y", "%H:%M:%S"),
                        [] { return FixedNow; });
    }

    // Overwrites the file the last Ini call wrote; path_ stays the same, so a reader already built
    // sees the new content.
    void Rewrite(std::string_view content) const { dir_.Write("config.ini", content); }

    std::vector<std::string> Section(const TIniFile& ini, std::string_view name) const {
        // Seeded with a stale entry so the tests show that ReadSection replaces the vector's
        // content instead of appending to it.
        std::vector<std::string> keys = {"left over from before"};
        ini.ReadSection(name, keys);
        return keys;
    }

    TempFolder dir_;
    std::string path_;
};

TEST_F(IniFileTest, IntegersFollowTheReadingRules) {
    struct IntegerCase {
        std::string_view Value;
        std::int32_t Expected;
    };
    // Values that do not convert completely, such as "5000ms", "4 2", "true" or "12.5", give the
    // default 7. Both 0x and $ mark hexadecimal and "$FFFFFFFF" wraps to -1 in 32 bits, while
    // decimal 2147483648 overflows and gives the default; blanks and one pair of quotes are
    // stripped first.
    const IntegerCase cases[] = {
        {"0x1388", 5000},  {"$10", 16},
        {"5000ms", 7},     {"0", 0},
        {"$FFFFFFFF", -1}, {"0xffffffff", -1},
        {"2147483648", 7}, {"-2147483648", INT32_MIN},
        {"-12", -12},      {"", 7},
        {"  42  ", 42},    {"\"42\"", 42},
        {"'-3'", -3},      {"4 2", 7},
        {"true", 7},       {"12.5", 7},
    };
    std::string content = "[Main]\n";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        content += "Key" + std::to_string(i) + "=" + std::string(cases[i].Value) + "\n";
    }
    // All sixteen keys sit in one section written as [Main] and read as MAIN.
    const TIniFile ini = Ini(content);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ini.ReadInteger("MAIN", "Key" + std::to_string(i), 7), cases[i].Expected)
            << cases[i].Value;
    }
    EXPECT_EQ(ini.ReadInteger("MAIN", "Missing", 5000), 5000);
}

TEST_F(IniFileTest, BooleansAreIntegersThatAreNotZero) {
    struct BooleanCase {
        std::string_view Value;
        bool WithDefaultFalse;
        bool WithDefaultTrue;
    };
    // A value that is an integer gives true when nonzero, so "-1" and "0x10" are true and "$0"
    // false; any other text, including "true" and the empty value, leaves the default unchanged.
    const BooleanCase cases[] = {
        {"1", true, true},    {"-1", true, true},     {"0x10", true, true}, {"0", false, false},
        {"$0", false, false}, {"true", false, true},  {"yes", false, true}, {"on", false, true},
        {"", false, true},    {"false", false, true},
    };
    for (const BooleanCase& c : cases) {
        const TIniFile ini = Ini("[MAIN]\nStretchImage=" + std::string(c.Value) + "\n");
        EXPECT_EQ(ini.ReadBool("MAIN", "StretchImage", false), c.WithDefaultFalse) << c.Value;
        EXPECT_EQ(ini.ReadBool("MAIN", "StretchImage", true), c.WithDefaultTrue) << c.Value;
    }
    const TIniFile ini = Ini("[MAIN]\n");
    EXPECT_TRUE(ini.ReadBool("main", "KeepAspectRatio", true));
    EXPECT_FALSE(ini.ReadBool("main", "UsePlaylist", false));
}

TEST_F(IniFileTest, SectionAndKeyNamesMatchWithoutRegardToCase) {
    const TIniFile ini = Ini("[Main]\nNextImageTimer=100\n[ÜBERSICHT]\nGRÖßE=3\n");
    // Section names are trimmed before matching, so " mAiN " finds [Main].
    for (const std::string_view section : {"MAIN", "main", "Main", " mAiN "}) {
        EXPECT_EQ(ini.ReadInteger(section, "NextImageTimer", 5000), 100) << section;
        EXPECT_EQ(ini.ReadInteger(section, "nextimagetimer", 5000), 100) << section;
    }
    // Case folding covers non-ASCII letters, so ÜBERSICHT and GRÖßE match their lower-case
    // spellings.
    EXPECT_EQ(ini.ReadInteger("übersicht", "größe", 0), 3);
    EXPECT_EQ(ini.ReadInteger("Schedule", "NextImageTimer", 5000), 5000);
}

TEST_F(IniFileTest, TextValuesAreTrimmedAndLoseOnePairOfQuotes) {
    struct TextCase {
        std::string_view Line;
        std::string_view Expected;
    };
    // Surrounding blanks go first, then one matching pair of quotes; unmatched quotes and a lone
    // quote stay, and blanks inside the quotes stay. The value runs from the first '=', so later
    // '=' signs belong to it, and ';' or '[' inside a value starts no comment or section.
    const TextCase cases[] = {
        {"Text=\"abc\"", "abc"},
        {"Text='abc'", "abc"},
        {"Text=\"\"abc\"\"", "\"abc\""},
        {"Text=\"abc'", "\"abc'"},
        {"Text=\"", "\""},
        {"Text=''", ""},
        {"Text=   spaced value \t ", "spaced value"},
        {"Text=\" keep blanks \"", " keep blanks "},
        {"  Text  =  a=b=c  ", "a=b=c"},
        {"Text=", ""},
        {"Text=D:\\pics", "D:\\pics"},
        {"Text=;not a comment", ";not a comment"},
        {"Text=[not a section]", "[not a section]"},
    };
    for (const TextCase& c : cases) {
        const TIniFile ini = Ini("[MAIN]\n" + std::string(c.Line) + "\n");
        EXPECT_EQ(ini.ReadString("MAIN", "Text", "default"), c.Expected) << c.Line;
    }
}

TEST_F(IniFileTest, LongValuesAreCutAt2047Characters) {
    const std::string ascii(3000, 'a');
    std::string umlauts;
    for (int i = 0; i < 3000; ++i) {
        umlauts += "ä";
    }
    // Each umlaut is two bytes, so the limit counts characters: 2047 umlauts are 4094 bytes.
    const TIniFile ini = Ini("[MAIN]\nAscii=" + ascii + "\nUmlauts=" + umlauts + "\nQuoted=\"" +
                             ascii + "\"\nAfter=1\n");
    EXPECT_EQ(ini.ReadString("MAIN", "Ascii", ""), std::string(2047, 'a'));
    EXPECT_EQ(ini.ReadString("MAIN", "Umlauts", ""), umlauts.substr(0, 2 * 2047));
    // The quoted value still gives 2047 letters, so its quotes do not count toward the limit.
    EXPECT_EQ(ini.ReadString("MAIN", "Quoted", ""), std::string(2047, 'a'));
    // The key after the long lines still reads, so cutting a value does not swallow the next line.
    EXPECT_EQ(ini.ReadInteger("MAIN", "After", 0), 1);
}

TEST_F(IniFileTest, FirstSectionAndFirstKeyOfANameWin) {
    const TIniFile ini =
        Ini("[Main]\nA=1\nA=2\nNoValue\nNoValue=5\n"
            "[Other]\nA=3\n"
            "[MAIN]\nA=4\nB=5\n");
    // Only the first [Main] counts, so B from the later [MAIN] is never found and A gives 1 from
    // its first line.
    EXPECT_EQ(ini.ReadInteger("main", "A", 0), 1);
    EXPECT_EQ(ini.ReadInteger("main", "B", 0), 0);
    // The bare NoValue line comes first and takes the name, so the later NoValue=5 is hidden and
    // the read gives the default.
    EXPECT_EQ(ini.ReadInteger("main", "NoValue", 9), 9);
    EXPECT_EQ(ini.ReadInteger("other", "A", 0), 3);
}

TEST_F(IniFileTest, CommentsBlankLinesAndStrayLines) {
    const TIniFile ini =
        Ini("Orphan=1\n"
            "; a comment\r\n"
            "\r\n"
            "  [ Main ]  ; the main section\r\n"
            "   \r\n"
            ";Commented=2\r\n"
            "Real=3\r\n"
            "Bare line\r\n"
            "=no name\r\n"
            "[Broken\r\n"
            "After=4\r");
    // Orphan stands before any section header, so it belongs to no section.
    EXPECT_EQ(ini.ReadInteger("Main", "Orphan", 0), 0);
    EXPECT_EQ(ini.ReadInteger("Main", ";Commented", 0), 0);
    EXPECT_EQ(ini.ReadInteger("Main", "Commented", 0), 0);
    EXPECT_EQ(ini.ReadInteger("Main", "Real", 0), 3);
    // "Bare line" is listed as a key, but having no value it reads as the default.
    EXPECT_EQ(ini.ReadString("Main", "Bare line", "default"), "default");
    EXPECT_EQ(ini.ReadInteger("Main", "After", 0), 4);
    // The listing shows that lines without '=' such as "Bare line" and the unclosed "[Broken" are
    // keys, that "=no name" and comment lines are not, that a header with blanks and a trailing
    // comment still opens Main, and that a last line ending in a lone carriage return still reads.
    EXPECT_EQ(Section(ini, "Main"),
              (std::vector<std::string>{"Real", "Bare line", "[Broken", "After"}));
    // Orphan does not form a section with an empty name.
    EXPECT_TRUE(Section(ini, "").empty());
}

TEST_F(IniFileTest, SectionListingKeepsFileOrderWithoutLimit) {
    std::string content = "[Holidays]\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 10'000; ++i) {
        // 7919 shares no factor with 10000, so the 10000 names are all different and unsorted, and
        // the listing must keep file order.
        const std::string key = "Day" + std::to_string((i * 7919) % 10'000);
        content += key + "=1/1\n";
        expected.push_back(key);
    }
    // The repeated Day0 appears a second time in the listing, though reads would see only the
    // first.
    content += "Day0=again\n[Next]\nX=1\n";
    expected.push_back("Day0");
    const TIniFile ini = Ini(content);
    EXPECT_EQ(Section(ini, "HOLIDAYS"), expected);
    EXPECT_TRUE(Section(ini, "Absent").empty());
}

TEST_F(IniFileTest, ASectionExistsOnlyWithAKey) {
    const TIniFile ini =
        Ini("[Item1]\nFileName=a.jpg\n"
            "[Item2]\n"
            "[Item3]\n; only a comment\n\n"
            "[Item4]\nJustAName\n");
    EXPECT_TRUE(ini.SectionExists("item1"));
    // Item2 has no line at all and Item3 only a comment and a blank line; Item4's bare name counts
    // as a key.
    EXPECT_FALSE(ini.SectionExists("Item2"));
    EXPECT_FALSE(ini.SectionExists("Item3"));
    EXPECT_TRUE(ini.SectionExists("Item4"));
    EXPECT_FALSE(ini.SectionExists("Item5"));
}

TEST_F(IniFileTest, ReadsEveryEncodingOfTheSameFile) {
    const std::string utf8 = "[Schedule]\r\nOffScheduleText=Geschlossen – bis 8 Uhr\r\n";
    std::string utf16le = "\xFF\xFE";
    std::string utf16be = "\xFE\xFF";
    const std::u16string wide = u"[Schedule]\r\nOffScheduleText=Geschlossen – bis 8 Uhr\r\n";
    // Each UTF-16 unit is split into its low and high byte, in both orders, after the byte-order
    // mark each variant starts with.
    for (const char16_t unit : wide) {
        utf16le += static_cast<char>(unit & 0xFF);
        utf16le += static_cast<char>(unit >> 8);
        utf16be += static_cast<char>(unit >> 8);
        utf16be += static_cast<char>(unit & 0xFF);
    }
    // Plain UTF-8, UTF-8 with a byte-order mark, UTF-16LE and UTF-16BE must all give the same
    // UTF-8 text, dash included.
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, utf16le, utf16be}) {
        const TIniFile ini = Ini(bytes);
        EXPECT_EQ(ini.ReadString("SCHEDULE", "OffScheduleText", ""), "Geschlossen – bis 8 Uhr");
    }
    // A byte that is not valid UTF-8 is still read and converted to the UTF-8 text the expectation
    // shows.
    const TIniFile ansi = Ini("[Schedule]\nOffScheduleText=Ferm\xE9\n");
    EXPECT_EQ(ansi.ReadString("Schedule", "OffScheduleText", ""), "Fermé");
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow) {
    const TIniFile ini = Ini("[MAIN]\nNextImageTimer=1000\n");
    EXPECT_EQ(ini.ReadInteger("MAIN", "NextImageTimer", 5000), 1000);
    Rewrite("[MAIN]\nNextImageTimer=2000\n");
    EXPECT_EQ(ini.ReadInteger("MAIN", "NextImageTimer", 5000), 2000);
    // With the file removed, reads fall back to defaults and the section is absent; writing it
    // again brings the values back, so nothing is cached.
    std::filesystem::remove(path_);
    EXPECT_EQ(ini.ReadInteger("MAIN", "NextImageTimer", 5000), 5000);
    EXPECT_FALSE(ini.SectionExists("MAIN"));
    Rewrite("[MAIN]\nNextImageTimer=3000\n");
    EXPECT_EQ(ini.ReadInteger("MAIN", "NextImageTimer", 5000), 3000);
}

TEST_F(IniFileTest, CreatingTheObjectDoesNotTouchTheFile) {
    const std::string path = (dir_.Path() / "never.ini").string();
    // Built with the path alone; neither building nor reading creates the file.
    const TIniFile ini(path);
    EXPECT_EQ(ini.FileName(), path);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ini.ReadString("MAIN", "ImagesFolder", "/start/"), "/start/");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniFileTest, WhatCannotBeReadGivesTheDefaults) {
    const std::filesystem::path directory = dir_.Path() / "config.ini.d";
    std::filesystem::create_directory(directory);
    const std::filesystem::path fifo = dir_.Path() / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A link to itself cannot be opened, not even by root.
    const std::filesystem::path loop = dir_.Path() / "loop.ini";
    std::filesystem::create_symlink(loop, loop);
    // A directory, a FIFO, a link to itself and a missing file each give the defaults without
    // throwing.
    for (const std::filesystem::path& path : {directory, fifo, loop, dir_.Path() / "missing.ini"}) {
        const TIniFile ini(path.string());
        EXPECT_EQ(ini.ReadInteger("MAIN", "NewFilesTimer", 30000), 30000) << path;
        EXPECT_EQ(ini.ReadString("MAIN", "ImagesFolder", "/start/"), "/start/") << path;
        EXPECT_FALSE(ini.SectionExists("MAIN")) << path;
    }
}

TEST_F(IniFileTest, AFileWithoutReadPermissionGivesTheDefaults) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const TIniFile ini = Ini("[MAIN]\nNewFilesTimer=10\n");
    // With no permissions left, a non-root user cannot open the file, so the read gives the
    // default.
    std::filesystem::permissions(path_, std::filesystem::perms::none);
    EXPECT_EQ(ini.ReadInteger("MAIN", "NewFilesTimer", 30000), 30000);
}

TEST_F(IniFileTest, TimesOfDayConvertOrGiveTheDefault) {
    const TDateTime defaultOn = EncodeTime(0, 0, 0, 0);
    const TDateTime defaultOff = EncodeTime(23, 59, 0, 0);
    const TIniFile ini =
        Ini("[Schedule]\nMonOn=08:00\nMonOff=17:30\nTueOn=8:00 PM\nTueOff=pm 11:59\n"
            "WedOn=\nWedOff=5 o'clock\nThuOn=12:00am\nThuOff=\"11:59pm\"\n");
    struct TimeCase {
        std::string_view Key;
        TDateTime Default;
        TDateTime Expected;
    };
    // A marker in front, a quoted value and a 12 am value all convert; empty text, text that is no
    // time and a missing key give the default. ThuOn and ThuOff swap defaults so a converted value
    // cannot pass by equalling the default.
    const TimeCase cases[] = {
        {"MonOn", defaultOn, EncodeTime(8, 0, 0, 0)},
        {"MonOff", defaultOff, EncodeTime(17, 30, 0, 0)},
        {"TueOn", defaultOn, EncodeTime(20, 0, 0, 0)},
        {"TueOff", defaultOff, EncodeTime(23, 59, 0, 0)},
        {"WedOn", defaultOn, defaultOn},
        {"WedOff", defaultOff, defaultOff},
        {"ThuOn", defaultOff, EncodeTime(0, 0, 0, 0)},
        {"ThuOff", defaultOn, EncodeTime(23, 59, 0, 0)},
        {"FriOn", defaultOn, defaultOn},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(ini.ReadTime("SCHEDULE", c.Key, c.Default), c.Expected) << c.Key;
    }
}

TEST_F(IniFileTest, DateTimesUseTheSettingsAndTheGivenClock) {
    int clockReads = 0;
    path_ = dir_.Write("playlist.ini",
                       "[Item1]\nStartDateTime=24/12/2019 18:00\nEndDateTime=25/12\n"
                       "[Item2]\nStartDateTime=12/24/2019\nEndDateTime=\n");
    // The counter records how often the reader asks the given clock for the current moment.
    const TIniFile ini(path_, RegionalSettings::FromFormats("%d/%m/%Y", "%H:%M:%S"), [&] {
        ++clockReads;
        return FixedNow;
    });
    const TDateTime fallback = FixedNow.AddDays(-1);
    EXPECT_EQ(ini.ReadDateTime("Item1", "StartDateTime", fallback),
              EncodeDateTime(2019, 12, 24, 18, 0, 0, 0));
    // 25/12 has no year, so the year comes from the clock: 2024.
    EXPECT_EQ(ini.ReadDateTime("Item1", "EndDateTime", fallback), EncodeDate(2024, 12, 25));
    // Under day-first settings 12/24/2019 names month 24, so the value falls back.
    EXPECT_EQ(ini.ReadDateTime("Item2", "StartDateTime", fallback), fallback);
    EXPECT_EQ(ini.ReadDateTime("Item2", "EndDateTime", fallback), fallback);
    EXPECT_EQ(ini.ReadDateTime("Item3", "EndDateTime", fallback), fallback);
    EXPECT_EQ(clockReads, 3);
}

}  // namespace
}  // namespace orvessa

namespace orvessa {
namespace {

using testing::TempFolder;

TEST(IniSnapshotTest, ReadsLikeTheFileAsItWasWhenTaken) {
    TempFolder dir;
    // Blanks around '=' and the quotes around a.jpg go, 0x3A98 is 15000, [ITEM2] holds no keys,
    // and the second [item1] is a duplicate whose FileName is ignored.
    const std::string path = dir.Write("playlist.ini",
                                       "[Item1]\nFileName = \"a.jpg\"\nduration=0x3A98\nbare\n"
                                       "[ITEM2]\n[item1]\nFileName=ignored.jpg\n[Item3]\nx=1\n")
                                 .string();
    const TIniFile file(path);
    // The snapshot keeps the content as read now; later edits to the file do not reach it.
    const TIniFile snapshot = file.Snapshot();
    for (const TIniFile* ini : {&file, &snapshot}) {
        EXPECT_EQ(ini->ReadString("item1", "filename", "none"), "a.jpg");
        EXPECT_EQ(ini->ReadInteger("Item1", "duration", 0), 15000);
        EXPECT_EQ(ini->ReadString("Item1", "bare", "default"), "default");
        EXPECT_TRUE(ini->SectionExists(" Item1 "));
        EXPECT_FALSE(ini->SectionExists("Item2")) << "a section without keys does not exist";
        EXPECT_TRUE(ini->SectionExists("item3"));
        std::vector<std::string> keys;
        ini->ReadSection("ITEM1", keys);
        EXPECT_EQ(keys, (std::vector<std::string>{"FileName", "duration", "bare"}));
    }

    dir.Write("playlist.ini", "[Item1]\nFileName=b.jpg\n");
    EXPECT_EQ(file.ReadString("Item1", "FileName", ""), "b.jpg");
    EXPECT_EQ(snapshot.ReadString("Item1", "FileName", ""), "a.jpg") << "taken before the edit";
    // A snapshot taken after the edit sees b.jpg.
    EXPECT_EQ(file.Snapshot().ReadString("Item1", "FileName", ""), "b.jpg");
    // A snapshot of a missing file holds no sections.
    EXPECT_FALSE(TIniFile(path + ".missing").Snapshot().SectionExists("Item1"));
}

}  // namespace
}  // namespace orvessa
