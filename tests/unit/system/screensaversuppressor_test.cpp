// Asking the desktop's screen saver to stay off, on a session bus of the test's own with a
// desktop stand-in. No display here: the X server's saver is left out as on a machine without X.
#include "system/desktopscreensaversuppressor.h"

#include <gtest/gtest.h>

#include "system/holdtexts.h"
#include "tests/support/tempfolder.h"
#include "tests/unit/system/fakedesktopscreensaver.h"
#include "tests/unit/system/privatebus.h"
#include "tests/unit/system/scopedenvironment.h"

namespace orvessa {
namespace {

using testing::FakeDesktopScreenSaver;
using testing::PrivateBus;
using testing::ScopedEnvironment;
using testing::TempFolder;

class ScreenSaverSuppressorTest : public ::testing::Test {
  protected:
    TempFolder folder_;
    PrivateBus sessionBus_{folder_.Path()};
    ScopedEnvironment environment_{
        {{"DBUS_SESSION_BUS_ADDRESS", sessionBus_.Address()}, {"DISPLAY", std::nullopt}}};
};

TEST_F(ScreenSaverSuppressorTest, AsksTheDesktopOnceAndHoldsTheRequestUntilTheEnd) {
    FakeDesktopScreenSaver desktop(sessionBus_.Address());
    const std::string inhibit = std::string("Inhibit ") + kHolderName + ": " + kHoldReason;
    {
        DesktopScreenSaverSuppressor suppressor;
        suppressor.Activate();
        suppressor.Activate();
        EXPECT_EQ(desktop.Requests(), std::vector<std::string>{inhibit});
        // Desktops forget a request whose connection has closed.
        EXPECT_TRUE(testing::ConnectedToBus(sessionBus_.Address(), desktop.InhibitingClient()));
    }
    const std::string unInhibit =
        "UnInhibit " + std::to_string(FakeDesktopScreenSaver::kFirstCookie);
    EXPECT_EQ(desktop.Requests(), (std::vector<std::string>{inhibit, unInhibit}));
}

TEST_F(ScreenSaverSuppressorTest, WithoutADesktopScreenSaverTheBoardGoesOnQuietly) {
    const struct {
        const char* machine;
        std::string sessionBus;
    } machines[] = {
        {"a session bus without a screen saver", sessionBus_.Address()},
        {"no session bus", "unix:path=" + (folder_.Path() / "no-bus-here").string()},
    };
    for (const auto& machine : machines) {
        SCOPED_TRACE(machine.machine);
        ScopedEnvironment bus({{"DBUS_SESSION_BUS_ADDRESS", machine.sessionBus}});
        DesktopScreenSaverSuppressor suppressor;
        EXPECT_NO_THROW(suppressor.Activate());
    }
}

}  // namespace
}  // namespace orvessa
