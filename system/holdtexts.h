#pragma once

namespace orvessa {

// How the board names itself to the services that it asks to keep the machine awake, so that
// a person listing the holds (systemd-inhibit --list) sees who holds them and why.
inline constexpr const char* kHolderName = "Orvessa";
inline constexpr const char* kHoldReason = "The display board is showing its content";

}  // namespace orvessa
