/*
 * When no sound-server control is built in, this VolumeControl throws BoardError with one fixed
 * message from both calls.
 */
#include "system/volumectrl.h"

#include "platform/boarderror.h"

namespace orvessa {

namespace {
constexpr const char* kNotAvailable = "master volume control is not available in this build";
}

float VolumeControlNotAvailable::GetMasterVolume() { throw BoardError(kNotAvailable); }

void VolumeControlNotAvailable::SetMasterVolume(float) { throw BoardError(kNotAvailable); }

}  // namespace orvessa
