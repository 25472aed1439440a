#pragma once

#include <cstdio>

#include "platform/picture/picture.h"

namespace orvessa {

// Whether a BMP or GIF file's own structure shows that it ends before the pixel data of its
// (first) picture does, as a file still being copied does. Qt's readers accept such files and
// fill the rest with whatever they have, so this is checked before they run. A file whose
// structure is not recognised is not judged here: its decoder reports it. Leaves the file's
// position anywhere.
bool EndsBeforeItsPictureData(std::FILE* file, PictureFormat format);

}  // namespace orvessa
