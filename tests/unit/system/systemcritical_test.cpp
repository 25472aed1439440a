// The keep-awake object tells the machine only when its state really changes.
#include <gtest/gtest.h>

#include <vector>

#include "system/powermgmt.h"

namespace orvessa {
namespace {

// Records each state handed to the machine, in order, instead of changing anything.
class RecordingExecutionState : public ExecutionState {
  public:
    void Apply(bool critical) override { applied.push_back(critical); }
    std::vector<bool> applied;
};

// Two SetIsCritical(true) calls must give a single true, and leaving the scope then gives false,
// so the record is exactly true, false.
TEST(SystemCriticalTest, TellsTheMachineOnceAndSetsItBackAtTheEnd) {
    RecordingExecutionState machine;
    {
        TSystemCritical critical(machine);
        EXPECT_TRUE(machine.applied.empty()) << "creating it tells the machine nothing";
        critical.SetIsCritical(true);
        critical.SetIsCritical(true);
        EXPECT_TRUE(critical.IsCritical());
    }
    EXPECT_EQ(machine.applied, (std::vector<bool>{true, false}));
}

// An object destroyed without ever becoming critical sends nothing, not even a false, because its
// state never changed.
TEST(SystemCriticalTest, ANeverCriticalObjectEndsWithoutTellingTheMachine) {
    RecordingExecutionState machine;
    { TSystemCritical critical(machine); }
    EXPECT_TRUE(machine.applied.empty());
}

}  // namespace
}  // namespace orvessa
