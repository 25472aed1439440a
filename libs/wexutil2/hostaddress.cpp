/*
 * Finds the local host name and the first IPv4 address the resolver gives for it. AddressAnswer
 * owns one lookup's answer. GetHostInfo reads the name first and asks the resolver only when a
 * name was found. CurrentHostName reuses GetHostInfo and drops the address.
 */
#include <arpa/inet.h>
#include <limits.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "libs/wexutil2/hostdetails.h"
#include "libs/wexutil2/wexutil.h"

namespace {

// The resolver's answer, freed when it goes.
class AddressAnswer {
  public:
    explicit AddressAnswer(const std::string& hostName) {
        addrinfo hints{};
        // Only IPv4 answers are asked for, though each entry's family is checked again when the
        // answer is read.
        hints.ai_family = AF_INET;
        if (getaddrinfo(hostName.c_str(), nullptr, &hints, &FAnswer) != 0) {
            // A failed lookup leaves nothing to free. A null answer makes FirstIPv4AddressText
            // return the empty text.
            FAnswer = nullptr;
        }
    }
    ~AddressAnswer() {
        if (FAnswer != nullptr) {
            freeaddrinfo(FAnswer);
        }
    }
    AddressAnswer(const AddressAnswer&) = delete;
    AddressAnswer& operator=(const AddressAnswer&) = delete;

    const addrinfo* Get() const { return FAnswer; }

  private:
    addrinfo* FAnswer = nullptr;
};

}  // namespace

namespace wexutil {

std::string LocalHostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name) != 0) {
        return {};
    }
    // A name that filled the buffer may lack its terminating zero.
    name[HOST_NAME_MAX] = '\0';
    return name;
}

std::string FirstIPv4AddressText(const addrinfo* answer) {
    for (const addrinfo* entry = answer; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&address->sin_addr.s_addr);
        char text[INET_ADDRSTRLEN] = {};
        std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
        return text;
    }
    return {};
}

}  // namespace wexutil

void TWexUtil::GetHostInfo(std::string& Name, std::string& Address) const {
    Name = wexutil::LocalHostName();
    Address =
        Name.empty() ? std::string() : wexutil::FirstIPv4AddressText(AddressAnswer(Name).Get());
}

std::string TWexUtil::CurrentHostName() const {
    std::string name;
    std::string address;
    // The resolver is still asked for an address, and that result is then dropped.
    GetHostInfo(name, address);
    return name;
}
