#include "GNBroadcastListenerThread.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "GNNetworkBroadcast.h"

namespace {

constexpr size_t kMaxDatagram = 4096;

// The IPv4 addresses (network order) a datagram of this machine comes from:
// those of the host's name and those of its interfaces, which are what a
// broadcast carries as its source here. Taken once, when the listener starts.
std::vector<uint32_t> OwnAddresses(const char* hostName) {
    std::vector<uint32_t> own;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName, nullptr, &hints, &found) == 0) {
        for (addrinfo* a = found; a != nullptr; a = a->ai_next)
            own.push_back(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
        freeaddrinfo(found);
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) == 0) {
        for (ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next)
            if (i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET)
                own.push_back(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        freeifaddrs(interfaces);
    }
    return own;
}

bool Contains(const std::vector<uint32_t>& addresses, uint32_t address) {
    for (uint32_t a : addresses)
        if (a == address) return true;
    return false;
}

}  // namespace

bool GNBroadcastListenerThread::Start(uint16_t port, Sink sink) {
    if (fThread.joinable()) return false;
    if (pipe2(fWake, O_CLOEXEC | O_NONBLOCK) != 0) {
        fWake[0] = fWake[1] = -1;
        return false;
    }
    fSink = std::move(sink);
    fRunning.store(true);
    fFinished.store(false);
    try {
        fThread = std::thread(&GNBroadcastListenerThread::Run, this, port);
    } catch (...) {
        fRunning.store(false);
        close(fWake[0]);
        close(fWake[1]);
        fWake[0] = fWake[1] = -1;
        return false;
    }
    return true;
}

void GNBroadcastListenerThread::Stop() {
    if (!fThread.joinable()) return;
    fRunning.store(false);
    const char wake = 1;
    ssize_t ignored = write(fWake[1], &wake, 1);
    (void)ignored;
    fThread.join();
    close(fWake[0]);
    close(fWake[1]);
    fWake[0] = fWake[1] = -1;
    fListening.store(false);
}

void GNBroadcastListenerThread::Run(uint16_t port) {
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return;
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    char hostName[257] = {};
    if (setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        gethostname(hostName, sizeof hostName - 1) != 0) {
        close(s);
        return;
    }
    const std::vector<uint32_t> own = OwnAddresses(hostName);
    fListening.store(true);

    std::vector<char> buffer(kMaxDatagram);
    while (fRunning.load()) {
        pollfd waits[2] = {{s, POLLIN, 0}, {fWake[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (waits[1].revents != 0) break;
        if ((waits[0].revents & POLLIN) == 0) continue;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = recvfrom(s, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
                                   &fromLength);
        if (n < 0 || fromLength < sizeof from || from.sin_family != AF_INET) continue;
        // Without any own address to compare with, nothing can be told apart.
        if (own.empty() || Contains(own, from.sin_addr.s_addr)) continue;
        const uint32_t a = ntohl(from.sin_addr.s_addr);
        char sender[16];
        std::snprintf(sender, sizeof sender, "%d.%d.%d.%d", static_cast<int>(a >> 24), static_cast<int>((a >> 16) & 255),
                      static_cast<int>((a >> 8) & 255), static_cast<int>(a & 255));
        try {
            GNetworkMessage message(-1, 0);
            if (!GNParseNetworkMessage(buffer.data(), static_cast<int32_t>(n), sender, message)) continue;
            if (message.GetId() == 0) continue;
            fSink(message);
        } catch (...) {
            // A message that cannot be kept (memory ran out) is dropped.
        }
    }
    close(s);
    fFinished.store(true);
}
