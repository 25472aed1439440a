#pragma once

#include <cstdint>
#include <filesystem>

namespace orvessa::testing {

enum class ClipTracks { VideoAndAudio, VideoOnly, AudioOnly };

// Writes a clip of one colour (0xRRGGBB, 25 frames a second) with a steady tone, so that the
// colour on screen tells which clip is shown. The extension picks the codecs: .mp4 H.264 and
// AAC, .avi MPEG-4 Part 2 and MP3, .mpg MPEG-1 and MP2, .mpeg MPEG-2 and AC-3. Width and height
// are even. Throws std::runtime_error with ffmpeg's output when ffmpeg fails.
void WriteSolidClip(const std::filesystem::path& path, int width, int height, uint32_t rgb,
                    double seconds, ClipTracks tracks = ClipTracks::VideoAndAudio);

// Writes a moving test pattern with a tone, coded as WriteSolidClip codes its clips: every
// frame differs, as in real footage.
void WritePatternClip(const std::filesystem::path& path, int width, int height, int framesPerSecond,
                      double seconds);

}  // namespace orvessa::testing
