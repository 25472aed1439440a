/*
 * Writes short test media files by running ffmpeg on lavfi-generated inputs. WriteSolidClip and
 * WritePatternClip build the input arguments: a colour or moving-pattern video source and a sine
 * tone. They pass these to RunFfmpeg, which lays out the command in a fixed order: quiet options,
 * then the inputs, then codec options chosen by the path's extension, then the output path. A
 * nonzero exit becomes a runtime_error carrying what ffmpeg printed. An unknown extension throws
 * before any program starts.
 */
#include "tests/support/clips.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/support/childprocess.h"

namespace orvessa::testing {

namespace {

// Codec options by extension; each codec is one Debian's ffmpeg has built in.
std::vector<std::string> CodecArguments(const std::filesystem::path& path) {
    // The extension is compared with its dot and case-sensitively, so "clip.MP4" or a name without
    // an extension ends at the throw.
    const std::string extension = path.extension().string();
    if (extension == ".mp4") {
        return {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac"};
    }
    if (extension == ".avi") {
        return {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "libmp3lame"};
    }
    if (extension == ".mpg") {
        // Here "-f" names the container outright instead of leaving it to ffmpeg's guess from the
        // extension; .mpeg is written with the vob muxer.
        return {"-c:v", "mpeg1video", "-q:v", "5", "-c:a", "mp2", "-f", "mpeg"};
    }
    if (extension == ".mpeg") {
        return {"-c:v", "mpeg2video", "-q:v", "5", "-c:a", "ac3", "-f", "vob"};
    }
    throw std::runtime_error("no codecs known for a clip named " + path.string());
}

// Fixed three decimals: 2.5 becomes "2.500", and 0.04 becomes "0.040".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Only the low 24 bits are kept, padded to six hex digits: 0x1FF0000 gives "0xFF0000" and 0xFF
// gives "0x0000FF".
std::string ColourText(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", rgb & 0xFFFFFFu);
    return text;
}

// A 440 Hz sine at 48000 samples a second, given the same duration as the video input so both
// tracks end together.
std::vector<std::string> ToneInput(double seconds) {
    return {"-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=48000:duration=" + Seconds(seconds)};
}

// source: a lavfi video source and its own options ("color=color=red"), which the size, rate
// and duration follow.
std::vector<std::string> VideoInput(const std::string& source, int width, int height,
                                    int framesPerSecond, double seconds) {
    // Options follow a bare source name with "=", and one that already has options with ":". So
    // "testsrc2" gives "testsrc2=size=…", while "color=color=0xFF0000" gives
    // "color=color=0xFF0000:size=…".
    const char* separator = source.find('=') == std::string::npos ? "=" : ":";
    return {"-f", "lavfi", "-i",
            source + separator + "size=" + std::to_string(width) + "x" + std::to_string(height) +
                ":rate=" + std::to_string(framesPerSecond) + ":duration=" + Seconds(seconds)};
}

// Runs ffmpeg with these inputs and writes path; what ffmpeg printed is the failure's text.
void RunFfmpeg(const std::vector<std::string>& inputs, const std::filesystem::path& path) {
    // -nostdin keeps ffmpeg off the terminal, and -y overwrites an existing output. "-loglevel
    // error" limits the captured output to the errors that go into the exception text.
    std::vector<std::string> arguments = {"ffmpeg",    "-nostdin", "-hide_banner",
                                          "-loglevel", "error",    "-y"};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    // Codec options come after every input and just before the path, because ffmpeg applies output
    // options to the file that follows them.
    const std::vector<std::string> codecs = CodecArguments(path);
    arguments.insert(arguments.end(), codecs.begin(), codecs.end());
    arguments.push_back(path.string());
    const e2e::ProgramResult result = e2e::RunProgram(arguments, e2e::Inherited({"PATH"}));
    if (result.exitCode != 0) {
        throw std::runtime_error("ffmpeg could not write " + path.string() + ":\n" + result.output);
    }
}

}  // namespace

void WriteSolidClip(const std::filesystem::path& path, int width, int height, uint32_t rgb,
                    double seconds, ClipTracks tracks) {
    constexpr int kFramesPerSecond = 25;
    std::vector<std::string> inputs;
    // With VideoAndAudio the colour source is input 0 and the tone input 1. With AudioOnly the
    // list is still empty when the tone is appended.
    if (tracks != ClipTracks::AudioOnly) {
        inputs =
            VideoInput("color=color=" + ColourText(rgb), width, height, kFramesPerSecond, seconds);
    }
    if (tracks != ClipTracks::VideoOnly) {
        const std::vector<std::string> tone = ToneInput(seconds);
        inputs.insert(inputs.end(), tone.begin(), tone.end());
    }
    RunFfmpeg(inputs, path);
}

// Always writes both tracks, using the caller's frame rate rather than the fixed 25 of solid
// clips.
void WritePatternClip(const std::filesystem::path& path, int width, int height, int framesPerSecond,
                      double seconds) {
    std::vector<std::string> inputs =
        VideoInput("testsrc2", width, height, framesPerSecond, seconds);
    const std::vector<std::string> tone = ToneInput(seconds);
    inputs.insert(inputs.end(), tone.begin(), tone.end());
    RunFfmpeg(inputs, path);
}

}  // namespace orvessa::testing
