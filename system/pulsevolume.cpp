/*
 * Every call opens a fresh connection with a 500 ms budget and reads the default sink, so no state
 * is kept between calls. Getting returns the sink's loudest channel as a level. Setting converts
 * the level first, then gives that volume to every channel of the sink.
 */
#include "system/pulsevolume.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/boarderror.h"
#include "system/pulseconnection.h"

namespace orvessa {

namespace {

// A whole call, connection included, stays well within a second even when the server is stuck.
constexpr std::chrono::milliseconds kAnswerTime{500};

// With PA_VOLUME_NORM at 65536, channels at 65536 and 32768 read as 1.0.
float LevelOf(const pa_cvolume& volume) {
    return static_cast<float>(static_cast<double>(pa_cvolume_max(&volume)) / PA_VOLUME_NORM);
}

pa_volume_t VolumeOf(float level) {
    // NaN and infinity are rejected, because clamp cannot order NaN.
    if (!std::isfinite(level)) {
        throw BoardError("A master volume level must be a number, not " + std::to_string(level));
    }
    const double loudest = static_cast<double>(PA_VOLUME_MAX) / PA_VOLUME_NORM;
    // The level is clamped to the range from silence to the loudest volume the server allows. For
    // example, 0.5 becomes 32768 and -0.2 becomes 0.
    const double ratio = std::clamp(static_cast<double>(level), 0.0, loudest);
    return static_cast<pa_volume_t>(std::lround(ratio * PA_VOLUME_NORM));
}

}  // namespace

PulseVolumeControl::PulseVolumeControl(std::string server) : server_(std::move(server)) {}

float PulseVolumeControl::GetMasterVolume() {
    PulseConnection connection(server_, kAnswerTime);
    return LevelOf(connection.DefaultSink().volume);
}

void PulseVolumeControl::SetMasterVolume(float level) {
    // The level is converted before connecting, so a bad level throws without contacting the
    // server.
    const pa_volume_t volume = VolumeOf(level);
    PulseConnection connection(server_, kAnswerTime);
    const PulseSink sink = connection.DefaultSink();
    pa_cvolume everyChannel;
    // Using the sink's own channel count keeps the new volume matching its channel map.
    pa_cvolume_set(&everyChannel, sink.volume.channels, volume);
    connection.SetSinkVolume(sink.name, everyChannel);
}

}  // namespace orvessa
