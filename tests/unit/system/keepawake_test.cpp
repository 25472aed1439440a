// Keeping the machine awake through logind, on a message bus of the test's own with a logind
// stand-in. No display here: the X11 means are left out as on a machine without X.
#include "system/keepawake.h"

#include <gtest/gtest.h>

#include "system/holdtexts.h"
#include "tests/support/tempfolder.h"
#include "tests/unit/system/fakelogind.h"
#include "tests/unit/system/privatebus.h"
#include "tests/unit/system/scopedenvironment.h"

namespace orvessa {
namespace {

using testing::FakeLogind;
using testing::PrivateBus;
using testing::ScopedEnvironment;
using testing::TempFolder;

// Members are built in order: the folder, a private bus in it, then an environment that points the
// system bus at that bus and unsets DISPLAY. They are torn down in reverse.
class KeepAwakeTest : public ::testing::Test {
  protected:
    TempFolder folder_;
    PrivateBus systemBus_{folder_.Path()};
    ScopedEnvironment environment_{
        {{"DBUS_SYSTEM_BUS_ADDRESS", systemBus_.Address()}, {"DISPLAY", std::nullopt}}};
};

// Critical state takes one "sleep:idle" inhibitor in block mode. Leaving it closes the descriptor,
// and entering it again asks logind a second time, so that request is index 1.
TEST_F(KeepAwakeTest, HoldsASleepAndIdleInhibitorWhileCritical) {
    FakeLogind logind(systemBus_.Address());
    KeepAwakeExecutionState state;

    state.Apply(true);
    ASSERT_EQ(logind.Requests().size(), 1u);
    const testing::InhibitRequest request = logind.Requests()[0];
    EXPECT_EQ(request.what, "sleep:idle");
    EXPECT_EQ(request.mode, "block");
    EXPECT_EQ(request.who, kHolderName);
    EXPECT_EQ(request.why, kHoldReason);
    // HeldHere waits for the answer itself, so no sleep is needed between Apply and the check.
    EXPECT_TRUE(logind.HeldHere(0)) << "logind keeps the inhibitor while its descriptor is open";

    state.Apply(false);
    EXPECT_TRUE(logind.WaitUntilReleased(0));

    state.Apply(true);
    ASSERT_EQ(logind.Requests().size(), 2u) << "critical again takes a new inhibitor";
    EXPECT_TRUE(logind.HeldHere(1));
}

// Destroying the state while it is still critical must close the held descriptor as well.
TEST_F(KeepAwakeTest, EndingWhileCriticalReleasesTheInhibitor) {
    FakeLogind logind(systemBus_.Address());
    {
        KeepAwakeExecutionState state;
        state.Apply(true);
        ASSERT_TRUE(logind.HeldHere(0));
    }
    EXPECT_TRUE(logind.WaitUntilReleased(0));
}

// One bus without a logind service and one address with no bus behind it. In both, Apply must
// throw nothing in either direction.
TEST_F(KeepAwakeTest, WithoutLogindTheBoardGoesOnQuietly) {
    const struct {
        const char* machine;
        std::string systemBus;
    } machines[] = {
        {"a system bus without logind", systemBus_.Address()},
        {"no system bus", "unix:path=" + (folder_.Path() / "no-bus-here").string()},
    };
    for (const auto& machine : machines) {
        SCOPED_TRACE(machine.machine);
        // Overrides the fixture's address for this turn of the loop only.
        ScopedEnvironment bus({{"DBUS_SYSTEM_BUS_ADDRESS", machine.systemBus}});
        KeepAwakeExecutionState state;
        EXPECT_NO_THROW(state.Apply(true));
        EXPECT_NO_THROW(state.Apply(false));
    }
}

}  // namespace
}  // namespace orvessa
