#pragma once

#include <string>

namespace orvessa {

// The path as the part of a URL after "file:///": every byte from 33 to 127 is kept except
// * < > # % " { } | \ ^ [ ] ` +, and every other byte (space, control characters, each byte of
// a character beyond ASCII) becomes %XX with upper-case hexadecimal digits.
std::string EncodeUrlPath(const std::string& path);

}  // namespace orvessa
