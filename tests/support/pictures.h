#pragma once

#include <cstdint>
#include <filesystem>

namespace orvessa::testing {

// Writes a picture of one colour (0xRRGGBB) in the format the extension names, so that the
// colour on screen tells which file is shown.
void WriteSolidPicture(const std::filesystem::path& path, int width, int height, uint32_t rgb);

}  // namespace orvessa::testing
