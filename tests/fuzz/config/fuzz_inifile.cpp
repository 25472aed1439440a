// Feeds arbitrary bytes to the INI reader as a file and reads it through every call.
// Checks that values come back as valid UTF-8 of at most 2047 characters, and that a snapshot
// of the file reads exactly like the file itself.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/config/inifile.h"
#include "platform/config/unicode.h"

namespace {

using orvessa::TIniFile;

// The input lives in an anonymous memory file, reached by its /proc path, so that nothing is
// left behind however the fuzzer ends.
int InputFile() {
    static const int fd = ::memfd_create("orvessa-fuzz-inifile", MFD_CLOEXEC);
    return fd;
}

std::string InputPath() {
    return "/proc/self/fd/" + std::to_string(InputFile());
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(InputFile(), 0) != 0 ||
        ::pwrite(InputFile(), data, size, 0) != static_cast<ssize_t>(size)) {
        __builtin_trap();
    }
}

// Number of characters in text, or -1 when it is not valid UTF-8.
long Utf8Characters(std::string_view text) {
    long characters = 0;
    while (!text.empty()) {
        const orvessa::Utf8Step step = orvessa::DecodeUtf8Sequence(text);
        if (step.Result != orvessa::Utf8Step::Status::Valid) {
            return -1;
        }
        text.remove_prefix(step.Length);
        ++characters;
    }
    return characters;
}

void CheckValue(const std::string& value) {
    const long characters = Utf8Characters(value);
    if (characters < 0 || characters > static_cast<long>(TIniFile::MaxValueCharacters)) {
        __builtin_trap();
    }
}

void ReadSectionThoroughly(const TIniFile& ini, const std::string& section) {
    constexpr std::size_t MaxKeysRead = 32;
    const orvessa::TDateTime fallback(0.5);
    std::vector<std::string> keys;
    ini.ReadSection(section, keys);
    if (ini.SectionExists(section) != !keys.empty()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < keys.size() && i < MaxKeysRead; ++i) {
        CheckValue(keys[i]);
        CheckValue(ini.ReadString(section, keys[i], ""));
        ini.ReadInteger(section, keys[i], 7);
        ini.ReadBool(section, keys[i], true);
        if (!ini.ReadTime(section, keys[i], fallback).IsValid() ||
            !ini.ReadDateTime(section, keys[i], fallback).IsValid()) {
            __builtin_trap();
        }
    }
}

void CompareWithSnapshot(const TIniFile& ini, const TIniFile& snapshot,
                         const std::string& section) {
    std::vector<std::string> keys;
    std::vector<std::string> snapshotKeys;
    ini.ReadSection(section, keys);
    snapshot.ReadSection(section, snapshotKeys);
    if (keys != snapshotKeys || ini.SectionExists(section) != snapshot.SectionExists(section)) {
        __builtin_trap();
    }
    for (const std::string& key : keys) {
        if (ini.ReadString(section, key, "default") !=
            snapshot.ReadString(section, key, "default")) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(data, size);
    const TIniFile ini(InputPath(), orvessa::RegionalSettings::FromFormats("%d/%m/%Y"),
                       [] { return orvessa::EncodeDate(2024, 6, 15); });
    const TIniFile snapshot = ini.Snapshot();
    for (const char* section : {"Main", "Item1", "Schedule", "HOLIDAYS", ""}) {
        ReadSectionThoroughly(ini, section);
        CompareWithSnapshot(ini, snapshot, section);
    }
    return 0;
}
