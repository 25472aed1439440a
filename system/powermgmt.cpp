/*
 * SetIsCritical records the new state before telling the machine, and a value equal to the current
 * one never reaches the ExecutionState.
 */
#include "system/powermgmt.h"

namespace orvessa {

void TSystemCritical::SetIsCritical(bool value) {
    if (value == FIsCritical) {
        return;
    }
    FIsCritical = value;
    ApplyExecutionState(value);
}

void TSystemCritical::ApplyExecutionState(bool Value) {
    system_.Apply(Value);
}

}  // namespace orvessa
