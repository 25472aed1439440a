// Reports what ReadCommandLine finds among the arguments this program was started with: the
// option name comes from ORVESSA_PROBE_OPTION, the value held before the call from
// ORVESSA_PROBE_VALUE, so that no argument of the probe's own is among those looked at.
// Prints "1" or "0" on the first line and the value after the call on the second.

#include <cstdlib>
#include <iostream>
#include <string>

#include "libs/wexutil2/wexutil.h"

int main() {
    const char* option = std::getenv("ORVESSA_PROBE_OPTION");
    const char* initial = std::getenv("ORVESSA_PROBE_VALUE");
    std::string value = initial != nullptr ? initial : "";
    const bool found = TWexUtil().ReadCommandLine(option != nullptr ? option : "", value);
    std::cout << (found ? "1" : "0") << "\n" << value << "\n";
    return 0;
}
