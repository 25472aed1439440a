/*
 * Drives simulated timers with a virtual clock that moves only when Advance is called. Timers due
 * at the same moment fire in the order they were made. Handlers may process pending work
 * themselves, which runs other due timers and posted messages nested inside them, but never the
 * same timer again. StopLoop lets the current moment finish and then freezes time.
 */
#include "platform/sim/virtualclock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvessa::sim {
namespace {

class VirtualClockTest : public ::testing::Test {
  protected:
    // Each handler records "name@elapsed milliseconds". The timers live behind unique_ptr so that
    // the returned reference stays valid when the vector grows.
    SimTimer& MakeTimer(const std::string& name, int32_t interval, bool enabled) {
        timers_.push_back(std::make_unique<SimTimer>(clock_, interval, enabled));
        SimTimer& timer = *timers_.back();
        timer.SetOnTimer(
            [this, name] { fired_.push_back(name + "@" + std::to_string(clock_.ElapsedMs())); });
        return timer;
    }

    // Countdowns are measured in elapsed milliseconds, separately from this calendar start, as the
    // date-setting test relies on.
    VirtualClock clock_{EncodeDateTime(2026, 12, 15, 9, 0, 0, 0)};
    std::vector<std::unique_ptr<SimTimer>> timers_;
    std::vector<std::string> fired_;
};

// At 3000 both timers are due, and "slow", made first, fires before "fast".
TEST_F(VirtualClockTest, TimersFireInTimeOrderAndRepeat) {
    MakeTimer("slow", 3000, true);
    MakeTimer("fast", 1000, true);
    clock_.Advance(3000);
    EXPECT_EQ(fired_,
              (std::vector<std::string>{"fast@1000", "fast@2000", "slow@3000", "fast@3000"}));
}

// Enabling a timer that is already enabled does not restart it, so it still fires at 5000.
TEST_F(VirtualClockTest, SwitchingOnARunningTimerKeepsItsCountdown) {
    SimTimer& timer = MakeTimer("t", 5000, true);
    clock_.Advance(3000);
    timer.SetEnabled(true);
    clock_.Advance(2000);
    EXPECT_EQ(fired_, (std::vector<std::string>{"t@5000"}));
}

// Switching off and on at 3000 restarts the 5000 ms countdown, so the next turn comes at 8000 and
// not at 5000.
TEST_F(VirtualClockTest, SwitchingOffAndOnRestartsTheCountdown) {
    SimTimer& timer = MakeTimer("t", 5000, true);
    clock_.Advance(3000);
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    clock_.Advance(4999);
    EXPECT_TRUE(fired_.empty());
    clock_.Advance(1);
    EXPECT_EQ(fired_, (std::vector<std::string>{"t@8000"}));
}

// Setting the same 5000 keeps the turn at 5000. At 6000 a new interval of 2000 restarts the
// countdown, so the next turn is at 8000.
TEST_F(VirtualClockTest, ANewIntervalRestartsARunningTimerTheSameOneDoesNot) {
    SimTimer& timer = MakeTimer("t", 5000, true);
    clock_.Advance(3000);
    timer.SetInterval(5000);
    clock_.Advance(2000);
    ASSERT_EQ(fired_, (std::vector<std::string>{"t@5000"}));
    clock_.Advance(1000);
    timer.SetInterval(2000);
    clock_.Advance(2000);
    EXPECT_EQ(fired_, (std::vector<std::string>{"t@5000", "t@8000"}));
}

// An interval of zero or less keeps a timer from firing. Once a positive interval is set, it
// counts from that moment, here 100000 + 10.
TEST_F(VirtualClockTest, IntervalZeroOrNegativeNeverFires) {
    SimTimer& zero = MakeTimer("zero", 0, true);
    MakeTimer("negative", -5, true);
    clock_.Advance(100000);
    EXPECT_TRUE(fired_.empty());
    zero.SetInterval(10);
    clock_.Advance(10);
    EXPECT_EQ(fired_, (std::vector<std::string>{"zero@100010"}));
}

// The posted message runs before the timers due at 1000. Outer's ProcessPending runs inner's
// handler nested between outer's two steps.
TEST_F(VirtualClockTest, HandlersRunInsideAHandlerThatProcessesMessages) {
    SimTimer& outer = MakeTimer("outer", 1000, true);
    MakeTimer("inner", 1000, true);
    std::vector<std::string> order;
    outer.SetOnTimer([&] {
        order.push_back("outer begins");
        clock_.ProcessPending();
        order.push_back("outer ends");
    });
    clock_.Post([&] { order.push_back("posted"); });
    // timers_[1] is the "inner" timer. Its handler is replaced so that it records into the shared
    // order list instead of fired_.
    timers_[1]->SetOnTimer([&] { order.push_back("inner"); });
    clock_.Advance(1000);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "outer begins", "inner", "outer ends"}));
}

// SetNow changes only the reported date. The countdown still ends at 10000 elapsed, and Now moves
// on by the 6 s advanced, as a fraction of a day.
TEST_F(VirtualClockTest, SettingTheDateDoesNotMoveCountdowns) {
    MakeTimer("t", 10000, true);
    clock_.Advance(4000);
    const TDateTime evening = EncodeDateTime(2026, 12, 24, 18, 0, 0, 0);
    clock_.SetNow(evening);
    EXPECT_DOUBLE_EQ(clock_.Now().Value, evening.Value);
    clock_.Advance(6000);
    EXPECT_EQ(fired_, (std::vector<std::string>{"t@10000"}));
    EXPECT_NEAR(clock_.Now().Value, evening.Value + 6.0 / 86400.0, 1e-9);
}

// StopLoop before Advance means neither the posted message nor the timer runs, even though 5000 ms
// pass.
TEST_F(VirtualClockTest, ALoopToldToEndBeforeItRunsNeverStarts) {
    MakeTimer("t", 1000, true);
    clock_.Post([&] { fired_.push_back("posted"); });
    clock_.StopLoop();
    clock_.Advance(5000);
    EXPECT_TRUE(fired_.empty());
}

// The first slow handler advances from 1000 to 2500 while still running. "other" fires at 1000 and
// 2000 inside it, and slow's own 2000 turn is dropped, which depth shows never nests. At 3000 both
// fire again.
TEST_F(VirtualClockTest, ATimerNeverFiresInsideItsOwnHandler) {
    SimTimer& slow = MakeTimer("slow", 1000, true);
    MakeTimer("other", 1000, true);
    int depth = 0;
    int deepest = 0;
    slow.SetOnTimer([&] {
        deepest = std::max(deepest, ++depth);
        fired_.push_back("slow@" + std::to_string(clock_.ElapsedMs()));
        // The first run handles messages for a second and a half.
        if (clock_.ElapsedMs() == 1000) {
            clock_.Advance(1500);
        }
        --depth;
    });
    clock_.Advance(1000);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(fired_, (std::vector<std::string>{"slow@1000", "other@1000", "other@2000"}))
        << "the turn due at 2000 fell inside its own handler and is lost";
    clock_.Advance(500);
    EXPECT_EQ(fired_, (std::vector<std::string>{"slow@1000", "other@1000", "other@2000",
                                                "slow@3000", "other@3000"}));
}

// After StopLoop, the message posted in the handler and the other timer due at the same moment
// still run. The timer due at 1001 never does, and elapsed time stays at 1000.
TEST_F(VirtualClockTest, EndingTheLoopFinishesTheMomentThenStopsTime) {
    SimTimer& ending = MakeTimer("ending", 1000, true);
    MakeTimer("same moment", 1000, true);
    MakeTimer("later", 1001, true);
    ending.SetOnTimer([&] {
        fired_.push_back("ending");
        clock_.StopLoop();
        clock_.Post([&] { fired_.push_back("posted"); });
    });
    clock_.Advance(5000);
    EXPECT_EQ(fired_, (std::vector<std::string>{"ending", "posted", "same moment@1000"}));
    EXPECT_EQ(clock_.ElapsedMs(), 1000);
}

// A handler that calls ProcessPending after StopLoop still has the other timer due at that moment
// run inside it, before the handler returns.
TEST_F(VirtualClockTest, AHandlerThatHandlesMessagesAfterTheEndWasAskedStillRunsOthers) {
    SimTimer& ending = MakeTimer("ending", 1000, true);
    MakeTimer("inner", 1000, true);
    ending.SetOnTimer([&] {
        clock_.StopLoop();
        clock_.ProcessPending();
        fired_.push_back("ending returns");
    });
    clock_.Advance(1000);
    EXPECT_EQ(fired_, (std::vector<std::string>{"inner@1000", "ending returns"}));
}

}  // namespace
}  // namespace orvessa::sim
