/*
 * Builds, broadcasts and parses messages that each travel in one UDP datagram.
 * GNSendNetworkMessage takes its bytes from GNNetworkMessageWireForm, and GNParseNetworkMessage
 * reads the same layout back, so those two must change together. No socket is kept between sends.
 */
#include "GNNetworkBroadcast.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "GNNetworkModule.h"

namespace {

const char kPrefix[] = "RRRRiiiiinnnggg";
// sizeof counts the closing NUL, hence the minus 1: the length is 15.
constexpr int32_t kPrefixLength = sizeof(kPrefix) - 1;

// A decimal number as far as its digits go (an optional sign first);
// saturates instead of overflowing.
int32_t ReadDecimal(const char* p, const char* end) {
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Capping after each digit keeps the next multiplication far inside 64 bits. The cap is
        // one above INT32_MAX so that -2147483648 can still be reached; a positive number is
        // brought down to 2147483647 below. Text without digits gives 0.
        if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace

std::string GNNetworkMessageWireForm(const GNetworkMessage& message) {
    // The longest head is 15 prefix characters, 3 commas and two numbers of 11 characters, 40 in
    // all plus the NUL.
    char head[64];
    std::snprintf(head, sizeof head, "%s,%i,%i,", kPrefix, static_cast<int>(message.GetId()),
                  static_cast<int>(message.GetSubId()));
    std::string wire(head);
    // Appended by length, so a body may contain NUL bytes.
    wire.append(message.BodyBytes(), static_cast<size_t>(message.BodyLength()));
    return wire;
}

void GNSendNetworkMessage(const GNetworkMessage& message) {
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return;
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    // Without SO_BROADCAST the system refuses to send to the broadcast address. The local port 0
    // lets it pick a free one.
    if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 &&
        bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) {
        const std::string wire = GNNetworkMessageWireForm(message);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        to.sin_port = htons(GNNetworkModule::GetPort());
        sendto(s, wire.data(), wire.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    // Reached on failure of the option or the bind as well, so the socket is not leaked.
    close(s);
}

bool GNParseNetworkMessage(const char* bytes, int32_t length, const char* sender, GNetworkMessage& message) {
    // The length must exceed the prefix, so that the separator skipped below lies within the
    // bytes.
    if (bytes == nullptr || length <= kPrefixLength || std::memcmp(bytes, kPrefix, kPrefixLength) != 0) return false;
    const char* end = bytes + length;
    // The character after the prefix is a separator whatever it is.
    const char* idStart = bytes + kPrefixLength + 1;
    if (idStart > end) return false;
    const char* firstComma = static_cast<const char*>(std::memchr(idStart, ',', static_cast<size_t>(end - idStart)));
    if (firstComma == nullptr) return false;
    const char* subIdStart = firstComma + 1;
    const char* secondComma =
        static_cast<const char*>(std::memchr(subIdStart, ',', static_cast<size_t>(end - subIdStart)));
    if (secondComma == nullptr) return false;
    // The message is changed only once both commas are found. After the prefix, ",7,2,a,b" gives
    // id 7, sub-id 2 and the body "a,b", since commas beyond the second are not searched for.
    message.SetIds(ReadDecimal(idStart, firstComma), ReadDecimal(subIdStart, secondComma));
    message.SetBodyBytes(secondComma + 1, static_cast<int32_t>(end - (secondComma + 1)));
    message.SetSender(sender);
    return true;
}

void GNOpenFirewallPort(uint16_t port) {
    std::cerr << "Network messages: no firewall is configured on this platform; UDP port " << port
              << " is left as it is\n";
}
