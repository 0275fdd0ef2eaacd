#pragma once
// One IPv4 endpoint: a host by name or dotted number with a port, resolved
// lazily.
#include <cstdint>
#include <string>

namespace KvelNet {

class InternetAddress {
public:
    InternetAddress() = default;
    InternetAddress(uint32_t number, uint16_t port) : fNumber(number), fPort(port) {}
    // A ":" in the text gives the port (its leading digits, 0 without any)
    // and ends the host text.
    InternetAddress(const std::string& text, uint16_t port);
    virtual ~InternetAddress() = default;
    InternetAddress(const InternetAddress&) = default;
    InternetAddress& operator=(const InternetAddress&) = default;

    static InternetAddress Any(uint16_t port) { return InternetAddress(0u, port); }
    static InternetAddress Loopback(uint16_t port) { return InternetAddress(0x7F000001u, port); }
    static InternetAddress ThisHost(uint16_t port);

    // The number in host order, resolved first when it is 0.
    uint32_t GetIP();
    // The number of the host text (throws AddressException "Lookup failed");
    // 0, changing nothing, without a host text.
    uint32_t Resolve();
    std::string GetDottedText(bool withPort);
    std::string GetText(bool withPort) const;
    std::string GetHostText(bool withPort, bool reverseLookUp);
    // The name of the number, or its dotted form when none is known.
    void LookUpHostName();
    bool operator==(const InternetAddress& other) const;
    bool operator!=(const InternetAddress& other) const { return !(*this == other); }

    uint16_t GetPort() const { return fPort; }
    uint32_t GetNumber() const { return fNumber; }

    // Whether a TCP connection to the address can be made within the
    // time-out; never throws.
    static bool IsReachable(const InternetAddress& address, uint32_t timeout);

private:
    static std::string Dotted(uint32_t number);
    std::string WithPort(std::string text, bool withPort) const;

    uint32_t fNumber = 0;
    std::string fHostText;
    uint16_t fPort = 0;
};

}  // namespace KvelNet
