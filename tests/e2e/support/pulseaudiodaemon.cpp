/*
 * Runs a private PulseAudio daemon for a test and queries it with pactl. The constructor writes a
 * startup script into runtimeDir/pulse and starts pulseaudio as a ChildProcess that logs to
 * daemon.log. It returns only once pactl info succeeds against the daemon, and otherwise throws
 * with the log. Every pactl call uses ClientEnvironment, which points PULSE_SERVER at the socket.
 * DefaultSinkVolumes parses get-sink-volume output, and DefaultSinkLevel turns it into a fraction
 * of kFullVolume. The daemon stops when daemon_ is destroyed.
 */
#include "tests/e2e/support/pulseaudiodaemon.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/waituntil.h"

namespace orvessa::e2e {

namespace {

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

PulseAudioDaemon::PulseAudioDaemon(const std::filesystem::path& runtimeDir,
                                   const std::vector<std::string>& sinks)
    : runtimeDir_(runtimeDir), socket_(runtimeDir / "pulse" / "native") {
    const std::filesystem::path pulseDir = runtimeDir_ / "pulse";
    std::filesystem::create_directories(pulseDir);
    // Sets the mode to owner read, write and search only, replacing any other bits.
    std::filesystem::permissions(pulseDir, std::filesystem::perms::owner_all);

    // Only what the test needs: no hardware, no session bus, no saved state.
    const std::filesystem::path script = pulseDir / "test-server.pa";
    std::ofstream lines(script);
    // With auth-anonymous=1, pactl and the board can connect without a cookie.
    lines << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket_.string()
          << "\n";
    for (const std::string& sink : sinks) {
        lines << "load-module module-null-sink sink_name=" << sink << "\n";
    }
    // With no sinks, no default sink is set.
    if (!sinks.empty()) {
        lines << "set-default-sink " << sinks.front() << "\n";
    }
    // Closing flushes the script to disk before pulseaudio is started to read it.
    lines.close();

    std::vector<std::string> environment = {"HOME=" + runtimeDir_.string(),
                                            "XDG_RUNTIME_DIR=" + runtimeDir_.string(),
                                            "PULSE_RUNTIME_PATH=" + pulseDir.string()};
    for (const std::string& inherited : Inherited({"PATH"})) {
        environment.push_back(inherited);
    }
    const std::filesystem::path log = pulseDir / "daemon.log";
    // -n skips the default startup script, so only test-server.pa, given with -F, is loaded.
    // --exit-idle-time=-1 keeps the daemon up with no clients, and its log goes to stderr, which
    // ChildProcess sends to daemon.log.
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"pulseaudio", "-n", "-F", script.string(), "--daemonize=no",
                                 "--system=no", "--exit-idle-time=-1", "--disable-shm=yes",
                                 "--use-pid-file=no", "--log-target=stderr"},
        environment, log);
    // Polls for up to ten seconds. The && short-circuits, so no pactl is run once the daemon has
    // ended, and the wait then runs out.
    const bool answers = testing::WaitUntil(
        [this] {
            return daemon_->Running() &&
                   RunProgram({"pactl", "info"}, ClientEnvironment()).exitCode == 0;
        },
        std::chrono::seconds(10));
    if (!answers) {
        throw std::runtime_error("the test's PulseAudio daemon did not start:\n" + ReadFile(log));
    }
}

// The socket path with the "unix:" prefix that PULSE_SERVER accepts.
std::string PulseAudioDaemon::Server() const {
    return "unix:" + socket_.string();
}

std::string PulseAudioDaemon::Pactl(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {"pactl"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ProgramResult result = RunProgram(command, ClientEnvironment());
    // A pactl ended by a signal also counts as failed, since RunProgram gives -1.
    if (result.exitCode != 0) {
        throw std::runtime_error("pactl failed: " + result.output);
    }
    return result.output;
}

std::vector<uint32_t> PulseAudioDaemon::DefaultSinkVolumes() const {
    // "Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: ..."
    const std::string shown = Pactl({"get-sink-volume", "@DEFAULT_SINK@"});
    std::istringstream words(shown);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) {
        tokens.push_back(word);
    }
    // Each channel is its name with a colon, then its raw volume.
    std::vector<uint32_t> volumes;
    // A channel is a token ending in ':' followed by an all-digit token. In the sample above,
    // "Volume:" is followed by "front-left:" and is passed over, "front-left:" yields 32768, and
    // "50%" or "/" never match. A mono sink gives one value.
    for (size_t i = 1; i + 1 < tokens.size(); ++i) {
        const std::string& next = tokens[i + 1];
        if (tokens[i].back() == ':' && !next.empty() &&
            next.find_first_not_of("0123456789") == std::string::npos) {
            volumes.push_back(static_cast<uint32_t>(std::stoul(next)));
        }
    }
    if (volumes.empty()) {
        throw std::runtime_error("pactl showed no volume: " + shown);
    }
    return volumes;
}

double PulseAudioDaemon::DefaultSinkLevel() const {
    const std::vector<uint32_t> volumes = DefaultSinkVolumes();
    // For example, channels 32768 and 65536 give 1.0, and 32768 alone gives 0.5; a volume above
    // 100% gives more than 1.
    return static_cast<double>(*std::max_element(volumes.begin(), volumes.end())) / kFullVolume;
}

// LC_ALL=C keeps pactl's output in the untranslated form that DefaultSinkVolumes parses. HOME and
// XDG_RUNTIME_DIR match the daemon's.
std::vector<std::string> PulseAudioDaemon::ClientEnvironment() const {
    std::vector<std::string> environment = {"PULSE_SERVER=" + Server(), "LC_ALL=C",
                                            "HOME=" + runtimeDir_.string(),
                                            "XDG_RUNTIME_DIR=" + runtimeDir_.string()};
    for (const std::string& inherited : Inherited({"PATH"})) {
        environment.push_back(inherited);
    }
    return environment;
}

}  // namespace orvessa::e2e
