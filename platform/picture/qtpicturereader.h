#pragma once

#include <string>

#include "platform/picture/picture.h"

namespace orvessa {

// Decodes a BMP, PNG or GIF file with Qt's image readers, the format forced and content
// sniffing off; a GIF gives its first frame. Only a picture that decoded completely is
// returned; throws BoardError otherwise. Needs no application object.
Picture ReadPictureWithQt(const std::string& path, PictureFormat format);

}  // namespace orvessa
