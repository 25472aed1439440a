/*
 * Reads the system's interface list and formats the first usable hardware address as text.
 * InterfaceList owns the list for one call of Get_MacAddress. FirstHardwareAddressText walks the
 * linked entries in the system's order and formats the first one that CardAddress accepts.
 */
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "libs/wexutil2/hostdetails.h"
#include "libs/wexutil2/wexutil.h"

namespace {

constexpr int kHardwareAddressLength = 6;

// The system's list of interfaces, freed when it goes.
class InterfaceList {
  public:
    InterfaceList() {
        // After a failed call the pointer is null. Get then hands the formatter an empty list, and
        // the destructor frees nothing.
        if (getifaddrs(&FInterfaces) != 0) {
            FInterfaces = nullptr;
        }
    }
    ~InterfaceList() {
        if (FInterfaces != nullptr) {
            freeifaddrs(FInterfaces);
        }
    }
    InterfaceList(const InterfaceList&) = delete;
    InterfaceList& operator=(const InterfaceList&) = delete;

    const ifaddrs* Get() const { return FInterfaces; }

  private:
    ifaddrs* FInterfaces = nullptr;
};

// The link-layer address of an entry, when it is a six-byte one other than all zeros (which
// loopbacks and some virtual links report).
const unsigned char* CardAddress(const ifaddrs& entry) {
    // Only AF_PACKET entries carry a link-layer address, so an interface's IPv4 and IPv6 entries
    // are skipped.
    if (entry.ifa_addr == nullptr || entry.ifa_addr->sa_family != AF_PACKET ||
        (entry.ifa_flags & IFF_LOOPBACK) != 0) {
        return nullptr;
    }
    // An AF_PACKET address is laid out as a sockaddr_ll, whose sll_halen tells how many bytes of
    // sll_addr are used.
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
    if (link->sll_halen != kHardwareAddressLength) {
        return nullptr;
    }
    const unsigned char* bytes = link->sll_addr;
    const bool allZeros =
        std::all_of(bytes, bytes + kHardwareAddressLength, [](unsigned char b) { return b == 0; });
    return allZeros ? nullptr : bytes;
}

}  // namespace

namespace wexutil {

std::string FirstHardwareAddressText(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if (const unsigned char* bytes = CardAddress(*entry)) {
            // Six pairs of digits and five dashes take 17 characters; with the terminating zero
            // that makes 18, which is 3 times 6.
            char text[3 * kHardwareAddressLength] = {};
            std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1],
                          bytes[2], bytes[3], bytes[4], bytes[5]);
            return text;
        }
    }
    return {};
}

}  // namespace wexutil

std::string TWexUtil::Get_MacAddress() const {
    // The temporary list lives to the end of the full expression, so the text is built before the
    // list is freed.
    return wexutil::FirstHardwareAddressText(InterfaceList().Get());
}
