#pragma once

// The parts of the host helpers that read system answers, apart from the calls that get them.

#include <ifaddrs.h>
#include <netdb.h>

#include <string>

namespace wexutil {

// The local host name; the empty text when the system gives none.
std::string LocalHostName();

// The first IPv4 address in a resolver's answer as "%d.%d.%d.%d" of its bytes in network
// order; the empty text when the answer holds none (or is null).
std::string FirstIPv4AddressText(const addrinfo* answer);

// The address of the first interface in the list that is not a loopback and has a six-byte
// hardware address other than all zeros, as six upper-case hexadecimal pairs joined by "-";
// the empty text when there is none.
std::string FirstHardwareAddressText(const ifaddrs* interfaces);

// The domain of an account: the realm after the last "@" of a network account's name, else
// the host name; the empty text for an empty user name.
std::string AccountDomain(const std::string& userName, const std::string& hostName);

}  // namespace wexutil
