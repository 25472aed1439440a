// The master volume against a PulseAudio daemon that each test starts with null sinks.
#include "system/pulsevolume.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/boarderror.h"
#include "tests/e2e/support/pulseaudiodaemon.h"
#include "tests/support/tempfolder.h"

namespace orvessa {
namespace {

using e2e::kFullVolume;
using e2e::PulseAudioDaemon;
using testing::TempFolder;

// One step of the daemon's volume scale, used as the tolerance when a level that was set is read
// back, since setting rounds to whole steps.
constexpr double kOneStep = 1.0 / kFullVolume;

// A socket where a sound server would listen, but nothing ever answers: a stuck server.
class SilentServer {
  public:
    // Binds and listens but never accepts, so a client's connect succeeds into the backlog and
    // then waits for an answer that never comes. The path is cut to fit sun_path, and the last
    // byte stays zero from the value-initialised address so it is always terminated.
    explicit SilentServer(const std::filesystem::path& path)
        : socket_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(socket_, 8) != 0) {
            throw std::runtime_error("cannot listen at " + path.string());
        }
    }
    ~SilentServer() { close(socket_); }
    // Copying is deleted so that only one object ever closes the descriptor.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

  private:
    int socket_;
};

class PulseVolumeTest : public ::testing::Test {
  protected:
    TempFolder folder_;
};

// Sets the default sink with pactl, in raw units or percent, and expects the control to read the
// same level the daemon reports. 16384 reads as 0.25, and with channels at 16384 and 49152 the
// level is 0.75, the louder one.
TEST_F(PulseVolumeTest, ReadsTheLevelThatPactlShows) {
    PulseAudioDaemon daemon(folder_.Path());
    PulseVolumeControl volume(daemon.Server());
    const struct {
        std::vector<std::string> pactlVolume;
        double level;
    } cases[] = {
        {{"0"}, 0.0},
        {{"16384"}, 0.25},
        {{"100%"}, 1.0},
        {{"150%"}, 1.5},
        // Channels apart: the loudest one is the level.
        {{"16384", "49152"}, 0.75},
    };
    for (const auto& example : cases) {
        // Only the first pactl value names the case, so the two-channel case shows as 16384 in a
        // failure.
        SCOPED_TRACE(example.pactlVolume[0]);
        std::vector<std::string> command = {"set-sink-volume", "@DEFAULT_SINK@"};
        command.insert(command.end(), example.pactlVolume.begin(), example.pactlVolume.end());
        daemon.Pactl(command);
        // The float result is compared exactly against doubles; this holds because 0, 0.25, 0.75,
        // 1.0 and 1.5 are all exact in binary.
        const float level = volume.GetMasterVolume();
        EXPECT_DOUBLE_EQ(level, daemon.DefaultSinkLevel());
        EXPECT_DOUBLE_EQ(level, example.level);
    }
}

TEST_F(PulseVolumeTest, SetsEveryChannelToTheLevelAndReadsItBack) {
    PulseAudioDaemon daemon(folder_.Path());
    PulseVolumeControl volume(daemon.Server());
    // The channels start apart so the check below shows that every channel is set, not only the
    // loudest.
    daemon.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "16384", "49152"});
    for (const float level : {0.0f, 0.3f, 0.75f, 1.0f, 1.25f}) {
        SCOPED_TRACE(level);
        volume.SetMasterVolume(level);
        // Each channel should hold the level times the full scale rounded to the nearest step, for
        // example 0.5 giving 32768 as the next test expects.
        const auto expected = static_cast<uint32_t>(std::lround(level * kFullVolume));
        for (const uint32_t channel : daemon.DefaultSinkVolumes()) {
            EXPECT_EQ(channel, expected);
        }
        // Reading back may differ by one step because the value was rounded when set.
        EXPECT_NEAR(volume.GetMasterVolume(), level, kOneStep);
    }
}

TEST_F(PulseVolumeTest, FollowsTheDefaultOutputWhenItChanges) {
    // Two null sinks; speakers is the default at the start, as the first read of 0.25 shows.
    PulseAudioDaemon daemon(folder_.Path(), {"speakers", "headphones"});
    PulseVolumeControl volume(daemon.Server());
    daemon.Pactl({"set-sink-volume", "speakers", "25%"});
    daemon.Pactl({"set-sink-volume", "headphones", "75%"});
    EXPECT_DOUBLE_EQ(volume.GetMasterVolume(), 0.25);

    // The same control object is used after the default changes, so it has to look up the default
    // sink on each call rather than once.
    daemon.Pactl({"set-default-sink", "headphones"});
    EXPECT_DOUBLE_EQ(volume.GetMasterVolume(), 0.75);
    volume.SetMasterVolume(0.5f);
    EXPECT_EQ(daemon.DefaultSinkVolumes(), (std::vector<uint32_t>{32768, 32768}));
    daemon.Pactl({"set-default-sink", "speakers"});
    EXPECT_DOUBLE_EQ(volume.GetMasterVolume(), 0.25) << "only the default output was changed";
}

// Each case builds a machine where the control cannot work and expects both GetMasterVolume and
// SetMasterVolume to throw BoardError containing the case's text, each within one second.
TEST_F(PulseVolumeTest, FailsWithinASecondWithAClearText) {
    enum class Machine { kNoServer, kStuckServer, kServerWithoutOutput };
    const struct {
        const char* machine;
        Machine kind;
        const char* text;
    } cases[] = {
        {"no sound server", Machine::kNoServer, "Cannot reach the sound server"},
        {"a server that never answers", Machine::kStuckServer, "did not answer"},
        {"a server without any output", Machine::kServerWithoutOutput,
         "The sound server has no default audio output"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.machine);
        // A fresh folder per case gives each case a new socket path with nothing left from an
        // earlier case.
        TempFolder runtime;
        std::optional<SilentServer> stuck;
        std::optional<PulseAudioDaemon> withoutOutput;
        // For kNoServer nothing ever listens at this path.
        std::string server = "unix:" + (runtime.Path() / "native").string();
        if (example.kind == Machine::kStuckServer) {
            stuck.emplace(runtime.Path() / "native");
        } else if (example.kind == Machine::kServerWithoutOutput) {
            // An empty sink list starts the daemon with no output, so there is no default sink.
            withoutOutput.emplace(runtime.Path(), std::vector<std::string>{});
            server = withoutOutput->Server();
        }
        PulseVolumeControl volume(server);

        const std::function<void()> calls[] = {[&] { volume.GetMasterVolume(); },
                                               [&] { volume.SetMasterVolume(0.5f); }};
        for (const auto& call : calls) {
            const auto start = std::chrono::steady_clock::now();
            try {
                call();
                // Reaching this line means the call returned normally, which counts as a failure.
                ADD_FAILURE() << "no error";
            } catch (const BoardError& error) {
                EXPECT_NE(std::string(error.what()).find(example.text), std::string::npos)
                    << error.what();
            }
            // The one-second limit matters most for the stuck server: the call has to give up by
            // itself instead of waiting for the silent socket.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        }
    }
}

}  // namespace
}  // namespace orvessa
