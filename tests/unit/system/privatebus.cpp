/*
 * Starts a dbus-daemon of the test's own inside the given folder. The constructor writes a
 * session-type bus configuration that listens on a Unix socket in that folder and applies the open
 * policy. It then launches the daemon through e2e::ChildProcess, with only PATH passed on and the
 * output going to bus.log, and blocks until that log shows the printed address. The daemon_ member
 * holds the process for as long as the object lives.
 */
#include "tests/unit/system/privatebus.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/waituntil.h"

namespace orvessa::testing {

namespace {

// Anyone may own any name and call anything: the bus only carries the test's messages.
constexpr const char* kOpenPolicy = R"(<policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>)";

}  // namespace

PrivateBus::PrivateBus(const std::filesystem::path& folder) {
    const std::filesystem::path socket = folder / "bus";
    address_ = "unix:path=" + socket.string();
    const std::filesystem::path configuration = folder / "bus.conf";
    // The ofstream is a temporary, so the file is flushed and closed at the end of this statement,
    // before dbus-daemon is started and reads it.
    std::ofstream(configuration) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                                    "Configuration 1.0//EN\"\n"
                                    " \"http://www.freedesktop.org/standards/dbus/1.0/"
                                    "busconfig.dtd\">\n"
                                 << "<busconfig>\n  <type>session</type>\n  <listen>" << address_
                                 << "</listen>\n  <auth>EXTERNAL</auth>\n  " << kOpenPolicy
                                 << "\n</busconfig>\n";
    // --print-address=1 writes the address to standard output, and the wait below looks for it in
    // bus.log.
    daemon_ = std::make_unique<e2e::ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--nofork", "--nopidfile", "--print-address=1",
                                 "--config-file=" + configuration.string()},
        e2e::Inherited({"PATH"}), folder / "bus.log");
    // The bus prints its address once it accepts connections.
    const auto printedAddress = [&] {
        std::ifstream log(folder / "bus.log");
        const std::string text((std::istreambuf_iterator<char>(log)), {});
        // A printed D-Bus address carries a guid= part, so finding it means the daemon has written
        // its address.
        return text.find("guid=") != std::string::npos;
    };
    // Ten seconds bounds a daemon that never comes up; the exception then ends the test rather
    // than letting clients connect to nothing.
    if (!testing::WaitUntil(printedAddress, std::chrono::seconds(10))) {
        throw std::runtime_error("the test's message bus did not start");
    }
}

}  // namespace orvessa::testing
