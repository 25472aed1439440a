#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/childprocess.h"

namespace orvessa::e2e {

// What pactl shows as 100%.
inline constexpr uint32_t kFullVolume = 65536;

// A PulseAudio daemon of our own whose outputs are null sinks, stopped with the object. Its
// socket is runtimeDir/pulse/native, where a client whose XDG_RUNTIME_DIR is runtimeDir finds
// it, as the board finds its session's sound server.
class PulseAudioDaemon {
  public:
    // sinks: the null sinks to create, the first one the default; none gives a server
    // without any output.
    explicit PulseAudioDaemon(const std::filesystem::path& runtimeDir,
                              const std::vector<std::string>& sinks = {"board_output"});

    // The server string that a client connects to.
    std::string Server() const;
    // Runs pactl against this daemon and returns what it printed; throws when pactl fails.
    std::string Pactl(const std::vector<std::string>& arguments) const;
    // The volume of each channel of the default sink, as pactl shows it.
    std::vector<uint32_t> DefaultSinkVolumes() const;
    // The loudest channel of the default sink over 100%.
    double DefaultSinkLevel() const;

  private:
    std::vector<std::string> ClientEnvironment() const;

    std::filesystem::path runtimeDir_;
    std::filesystem::path socket_;
    std::unique_ptr<ChildProcess> daemon_;
};

}  // namespace orvessa::e2e
