/*
 * Tests how wexutil finds this host's name and IPv4 address, its first network card's hardware
 * address, and the current user's name and domain. The pure functions FirstIPv4AddressText,
 * FirstHardwareAddressText and AccountDomain are fed linked lists built by hand with Answer and
 * Interfaces. The whole-machine calls on TWexUtil are compared with separate sources:
 * /proc/sys/kernel/hostname, the /sys/class/net device folders, and the output of `id -un`. Each
 * builder owns all the storage its list points into, so a list stays usable only while its builder
 * lives; the tests keep each builder as a temporary that lasts until the end of the full
 * expression holding the call.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "libs/wexutil2/hostdetails.h"
#include "libs/wexutil2/wexutil.h"
#include "tests/unit/wexutil/testsupport.h"

namespace {

using namespace wexutil_test;

// Removes only trailing newlines and blanks, so "eth0\n" becomes "eth0"; leading and inner
// whitespace stays.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// The kernel's own record of the host name, apart from the C library's call.
std::string KernelHostName() {
    return Trimmed(ReadFile("/proc/sys/kernel/hostname"));
}

// --- Resolver answers ---

// A resolver answer built by hand: IPv4 and IPv6 entries in the given order.
class Answer {
  public:
    // Any family other than AF_INET is stored as IPv6. Each socket address goes into FV4 or FV6,
    // so ai_addr points into memory this Answer owns. Returning *this lets calls be chained.
    Answer& Add(int family, const char* address) {
        addrinfo& entry = FEntries.emplace_back();
        entry.ai_family = family;
        if (family == AF_INET) {
            sockaddr_in& socket = FV4.emplace_back();
            socket.sin_family = AF_INET;
            inet_pton(AF_INET, address, &socket.sin_addr);
            entry.ai_addr = reinterpret_cast<sockaddr*>(&socket);
        } else {
            sockaddr_in6& socket = FV6.emplace_back();
            socket.sin6_family = AF_INET6;
            inet_pton(AF_INET6, address, &socket.sin6_addr);
            entry.ai_addr = reinterpret_cast<sockaddr*>(&socket);
        }
        return *this;
    }
    // Links the entries from the back, so each ai_next points to the entry added after it and the
    // last one points to nullptr. Returns the first entry, or nullptr if nothing was added.
    // Calling it again links the entries in the same way.
    const addrinfo* Get() {
        addrinfo* next = nullptr;
        for (auto entry = FEntries.rbegin(); entry != FEntries.rend(); ++entry) {
            entry->ai_next = next;
            next = &*entry;
        }
        return next;
    }

  private:
    // Lists, so that the entries stay where they are while more are added.
    std::list<addrinfo> FEntries;
    std::list<sockaddr_in> FV4;
    std::list<sockaddr_in6> FV6;
};

// A null answer and an IPv6-only answer both give "". An IPv6 entry ahead of an IPv4 one is
// skipped. Of two IPv4 entries the first in the chain wins, even when the second is a loopback
// address.
TEST(HostAddressTest, TakesTheFirstIPv4AddressOfTheAnswer) {
    EXPECT_EQ(wexutil::FirstIPv4AddressText(nullptr), "");
    EXPECT_EQ(wexutil::FirstIPv4AddressText(Answer().Add(AF_INET6, "::1").Get()), "");
    EXPECT_EQ(wexutil::FirstIPv4AddressText(
                  Answer().Add(AF_INET6, "fe80::1").Add(AF_INET, "10.1.2.3").Get()),
              "10.1.2.3");
    EXPECT_EQ(wexutil::FirstIPv4AddressText(
                  Answer().Add(AF_INET, "192.168.255.1").Add(AF_INET, "127.0.0.1").Get()),
              "192.168.255.1");
}

// Both outputs start as "before", so the test also shows they were overwritten. The address may be
// empty when no IPv4 address is found; otherwise inet_pton must accept it as a dotted IPv4
// address.
TEST(HostAddressTest, GetHostInfoGivesThisHostsNameAndAnAddressOrNothing) {
    std::string name = "before";
    std::string address = "before";

    TWexUtil().GetHostInfo(name, address);

    EXPECT_EQ(name, KernelHostName());
    EXPECT_EQ(TWexUtil().CurrentHostName(), name);
    in_addr parsed{};
    EXPECT_TRUE(address.empty() || inet_pton(AF_INET, address.c_str(), &parsed) == 1) << address;
}

// --- Network interfaces ---

struct InterfaceDescription {
    const char* name;
    // IFF_* flag bits, copied into ifa_flags.
    unsigned flags;
    // Written to sll_family; 0 means the entry gets no address at all (ifa_addr is null).
    int family;
    std::vector<unsigned char> address;  // AF_PACKET only
};

// An interface list built by hand, in the given order.
class Interfaces {
  public:
    // Both vectors are sized once, before any pointer into them is taken, and are never resized
    // later, so the ifa_addr and ifa_next pointers stay valid. resize value-initializes the
    // entries, so fields that are not set stay zero or null. ifa_name points at the caller's
    // string and is not copied.
    explicit Interfaces(const std::vector<InterfaceDescription>& descriptions) {
        FEntries.resize(descriptions.size());
        FAddresses.resize(descriptions.size());
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            ifaddrs& entry = FEntries[i];
            sockaddr_ll& link = FAddresses[i];
            entry.ifa_name = const_cast<char*>(descriptions[i].name);
            entry.ifa_flags = descriptions[i].flags;
            link.sll_family = static_cast<unsigned short>(descriptions[i].family);
            // The link address length: 6 for the cards, 0 for "tun0", 8 for "ib0".
            link.sll_halen = static_cast<unsigned char>(descriptions[i].address.size());
            std::copy(descriptions[i].address.begin(), descriptions[i].address.end(),
                      link.sll_addr);
            entry.ifa_addr =
                descriptions[i].family == 0 ? nullptr : reinterpret_cast<sockaddr*>(&link);
            // Each entry links to the next one in vector order, and the last links to nullptr.
            entry.ifa_next = i + 1 < descriptions.size() ? &FEntries[i + 1] : nullptr;
        }
    }
    // An empty list gives nullptr, like a machine with no interfaces.
    const ifaddrs* Get() const { return FEntries.empty() ? nullptr : FEntries.data(); }

  private:
    std::vector<ifaddrs> FEntries;
    std::vector<sockaddr_ll> FAddresses;
};

struct HardwareCase {
    const char* label;
    std::vector<InterfaceDescription> interfaces;
    // Expected text, "" when no interface qualifies.
    const char* text;
};

void PrintTo(const HardwareCase& hardwareCase, std::ostream* out) {
    *out << hardwareCase.label;
}

// Expected text for a card is its six bytes as upper-case hex pairs joined by hyphens; kCard gives
// "02-FC-00-0A-B7-FF".
const InterfaceDescription kLoopback{"lo", IFF_LOOPBACK | IFF_UP, AF_PACKET, {0, 0, 0, 0, 0, 0}};
const InterfaceDescription kCard{"eth0", IFF_UP, AF_PACKET, {0x02, 0xfc, 0x00, 0x0a, 0xb7, 0xff}};
const InterfaceDescription kSecondCard{
    "eth1", IFF_UP, AF_PACKET, {0x3e, 0x07, 0xc3, 0x00, 0x1d, 0x8f}};

class HardwareAddressTest : public testing::TestWithParam<HardwareCase> {};

TEST_P(HardwareAddressTest, TakesTheFirstCardAddress) {
    EXPECT_EQ(wexutil::FirstHardwareAddressText(Interfaces(GetParam().interfaces).Get()),
              GetParam().text);
}

// The rows show the rules. An entry with IFF_LOOPBACK is skipped whatever its address, even
// without IFF_UP. A card that is down still counts. All-zero addresses, addresses whose length is
// not six, and entries that are not AF_PACKET or have no address are all skipped. The first entry
// that qualifies, in list order, wins, which is why eth1 beats eth0 in "FirstOfTwoCards".
INSTANTIATE_TEST_SUITE_P(
    Lists, HardwareAddressTest,
    testing::Values(
        HardwareCase{"NoInterfaces", {}, ""}, HardwareCase{"OnlyLoopback", {kLoopback}, ""},
        HardwareCase{"CardAfterLoopback", {kLoopback, kCard}, "02-FC-00-0A-B7-FF"},
        HardwareCase{"FirstOfTwoCards", {kSecondCard, kCard}, "3E-07-C3-00-1D-8F"},
        HardwareCase{
            "CardDownCounts", {{"eth0", 0, AF_PACKET, kCard.address}}, "02-FC-00-0A-B7-FF"},
        HardwareCase{"LoopbackWithAnAddress",
                     {{"lo", IFF_LOOPBACK, AF_PACKET, kCard.address}, kSecondCard},
                     "3E-07-C3-00-1D-8F"},
        HardwareCase{"AllZerosSkipped",
                     {{"dummy0", IFF_UP, AF_PACKET, {0, 0, 0, 0, 0, 0}}, kCard},
                     "02-FC-00-0A-B7-FF"},
        HardwareCase{
            "NoLinkAddressSkipped", {{"tun0", IFF_UP, AF_PACKET, {}}, kCard}, "02-FC-00-0A-B7-FF"},
        HardwareCase{"LongLinkAddressSkipped",
                     {{"ib0", IFF_UP, AF_PACKET, {1, 2, 3, 4, 5, 6, 7, 8}}, kCard},
                     "02-FC-00-0A-B7-FF"},
        HardwareCase{"OtherFamiliesSkipped",
                     {{"eth9", IFF_UP, AF_INET, {}}, {"eth8", IFF_UP, 0, {}}, kSecondCard},
                     "3E-07-C3-00-1D-8F"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// The first card by interface index, as the kernel's device folder shows it.
std::string FirstCardFromDeviceFolder() {
    // Applies the same rules to the real machine: it skips loopback flags, addr_len other than 6
    // and the all-zero address, and it does not look at whether a card is up. It turns "02:fc:..."
    // into "02-FC-...".
    std::vector<std::pair<int, std::string>> cards;
    for (const auto& device : std::filesystem::directory_iterator("/sys/class/net")) {
        // Beside the devices the folder may hold control files, such as bonding_masters.
        if (!device.is_directory()) {
            continue;
        }
        const std::string folder = device.path().string();
        // The flags file holds hex text such as "0x1003"; std::stoul with base 16 accepts the 0x
        // prefix.
        const unsigned long flags = std::stoul(Trimmed(ReadFile(folder + "/flags")), nullptr, 16);
        std::string address = Trimmed(ReadFile(folder + "/address"));
        if ((flags & IFF_LOOPBACK) != 0 || Trimmed(ReadFile(folder + "/addr_len")) != "6" ||
            address == "00:00:00:00:00:00") {
            continue;
        }
        std::transform(address.begin(), address.end(), address.begin(), [](char c) {
            return c == ':' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        });
        cards.emplace_back(std::stoi(Trimmed(ReadFile(folder + "/ifindex"))), address);
    }
    // Pairs compare by interface index first, so min_element picks the card with the lowest index.
    // With no card the result is "".
    return cards.empty() ? std::string() : std::min_element(cards.begin(), cards.end())->second;
}

TEST(HardwareAddressTest, GivesThisMachinesFirstCard) {
    EXPECT_EQ(TWexUtil().Get_MacAddress(), FirstCardFromDeviceFolder());
}

// --- Accounts ---

TEST(AccountTest, TheDomainIsTheRealmOfANetworkAccountElseTheHost) {
    struct Case {
        const char* user;
        const char* domain;
    };
    const Case cases[] = {
        {"anna@EXAMPLE.ORG", "EXAMPLE.ORG"},
        {"anna", "board-7"},
        {"a@b@REALM.TEST", "REALM.TEST"},
        {"anna@", "board-7"},
        {"", ""},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(wexutil::AccountDomain(testCase.user, "board-7"), testCase.domain)
            << testCase.user;
    }
}

// What the system's own tool says about the effective user.
std::string UserNameFromIdTool() {
    // popen runs the command through the shell, and pclose closes the pipe when pipe goes out of
    // scope. If popen fails, pipe is null, the loop never runs, and the result is "".
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("id -un", "r"), pclose);
    std::string output;
    char buffer[256];
    // fgets reads at most 255 characters per call, and the chunks are joined, so longer output is
    // not cut off.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        output += buffer;
    }
    return Trimmed(output);
}

// The user name must match `id -un`, and GetDomainName must equal what AccountDomain gives for
// that user and the kernel's host name.
TEST(AccountTest, NamesTheUserAndTheDomainOfThisProcess) {
    const TWexUtil util;
    const std::string user = util.CurrentUserName();

    EXPECT_EQ(user, UserNameFromIdTool());
    EXPECT_EQ(util.GetDomainName(), wexutil::AccountDomain(user, KernelHostName()));
}

}  // namespace
