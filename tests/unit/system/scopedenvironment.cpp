/*
 * Changes environment variables for the object's lifetime: the constructor saves each variable's
 * prior value, or its absence, before applying the setting, and the destructor reapplies the saved
 * entries in reverse order.
 */
#include "tests/unit/system/scopedenvironment.h"

#include <cstdlib>

namespace orvessa::testing {

namespace {

void Apply(const ScopedEnvironment::Setting& setting) {
    // A value sets the variable, overwriting any existing one; no value removes it.
    if (setting.second) {
        setenv(setting.first.c_str(), setting.second->c_str(), 1);
    } else {
        unsetenv(setting.first.c_str());
    }
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(const std::vector<Setting>& settings) {
    for (const Setting& setting : settings) {
        const char* value = std::getenv(setting.first.c_str());
        before_.emplace_back(setting.first,
                             value ? std::optional<std::string>(value) : std::nullopt);
        Apply(setting);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    // Reverse order means a name listed twice ends with its first saved value, the one from before
    // any change.
    for (auto setting = before_.rbegin(); setting != before_.rend(); ++setting) {
        Apply(*setting);
    }
}

}  // namespace orvessa::testing
