/*
 * Builds an OSError's text as the note, a colon, then strerror's message.
 */
#include "platform/boarderror.h"

#include <cstring>

namespace orvessa {

OSError::OSError(const std::string& what, int errnum)
    : BoardError(what + ": " + std::strerror(errnum)) {}

}  // namespace orvessa
