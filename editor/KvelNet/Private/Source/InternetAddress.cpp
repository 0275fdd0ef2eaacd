#include "InternetAddress.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetException.h"
#include "TCPSocket.h"
#include "platform/PlatformSockets.h"

namespace KvelNet {

namespace {

const int32_t kHostNotFound = 11001;

// The whole text as four decimal numbers from 0 to 255 joined by ".".
bool ParseDotted(const std::string& text, uint32_t& number) {
    uint32_t result = 0;
    size_t i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= text.size() || text[i] != '.') return false;
            ++i;
        }
        uint32_t value = 0;
        size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + static_cast<uint32_t>(text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || value > 255) return false;
        result = (result << 8) | value;
    }
    if (i != text.size()) return false;
    number = result;
    return true;
}

// A text of digits and dots only is meant as a number, never as a name.
bool LooksNumeric(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
    return true;
}

}  // namespace

InternetAddress::InternetAddress(const std::string& text, uint16_t port) : fHostText(text), fPort(port) {
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        const std::string rest = text.substr(colon + 1);
        // Leading digits only; a value past the last port is no port rather
        // than the one its low 16 bits name.
        unsigned long value = 0;
        for (size_t i = 0; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && value <= 65535; ++i)
            value = value * 10 + static_cast<unsigned long>(rest[i] - '0');
        fPort = value <= 65535 ? static_cast<uint16_t>(value) : 0;
        fHostText = text.substr(0, colon);
    }
}

InternetAddress InternetAddress::ThisHost(uint16_t port) {
    char name[256];
    if (::gethostname(name, sizeof(name)) != 0) return Loopback(port);
    name[sizeof(name) - 1] = '\0';
    return InternetAddress(std::string(name), port);
}

uint32_t InternetAddress::GetIP() {
    if (fNumber == 0) Resolve();
    return fNumber;
}

uint32_t InternetAddress::Resolve() {
    if (fHostText.empty()) return 0;
    uint32_t number = 0;
    if (!ParseDotted(fHostText, number)) {
        if (LooksNumeric(fHostText) || ovplatform_HostNameIsReserved(fHostText.c_str()))
            throw AddressException("Lookup failed", kHostNotFound);
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* answer = nullptr;
        errno = 0;
        const int result = ::getaddrinfo(fHostText.c_str(), nullptr, &hints, &answer);
        if (result != 0 || answer == nullptr) {
            const int err = errno;
            if (answer) ::freeaddrinfo(answer);
            const int code = ovplatform_LookupErrorCode(result != 0 ? result : EAI_NONAME, err);
            throw AddressException("Lookup failed", code);
        }
        std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(answer, ::freeaddrinfo);
        number = ntohl(reinterpret_cast<const sockaddr_in*>(answer->ai_addr)->sin_addr.s_addr);
    }
    fNumber = number;
    return fNumber;
}

std::string InternetAddress::Dotted(uint32_t number) {
    return std::to_string(number >> 24) + "." + std::to_string((number >> 16) & 0xFF) + "." +
           std::to_string((number >> 8) & 0xFF) + "." + std::to_string(number & 0xFF);
}

std::string InternetAddress::WithPort(std::string text, bool withPort) const {
    if (withPort && fPort != 0) text += ":" + std::to_string(fPort);
    return text;
}

std::string InternetAddress::GetDottedText(bool withPort) {
    if (fNumber == 0) Resolve();
    return WithPort(Dotted(fNumber), withPort);
}

std::string InternetAddress::GetText(bool withPort) const {
    return WithPort(fHostText.empty() ? Dotted(fNumber) : fHostText, withPort);
}

std::string InternetAddress::GetHostText(bool withPort, bool reverseLookUp) {
    if (fHostText.empty() && reverseLookUp) LookUpHostName();
    if (fHostText.empty()) return std::string();
    return WithPort(fHostText, withPort);
}

void InternetAddress::LookUpHostName() {
    if (fNumber == 0) return;
    try {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(fNumber);
        char name[NI_MAXHOST];
        errno = 0;
        const int result = ::getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof(address), name,
                                         sizeof(name), nullptr, 0, NI_NAMEREQD);
        if (result != 0) throw AddressException("Reverse lookup failed", ovplatform_LookupErrorCode(result, errno));
        fHostText = name;
    } catch (...) {
        fHostText = Dotted(fNumber);
    }
}

bool InternetAddress::operator==(const InternetAddress& other) const {
    if (!fHostText.empty() && fHostText == other.fHostText) return fPort == other.fPort;
    InternetAddress self(*this);
    InternetAddress that(other);
    return self.GetIP() == that.GetIP() && fPort == other.fPort;
}

bool InternetAddress::IsReachable(const InternetAddress& address, uint32_t timeout) {
    try {
        std::unique_ptr<TCPSocket> socket(TCPSocket::Create());
        socket->Connect(address, timeout);
        const bool connected = socket->IsConnected();
        socket->Close(false);
        return connected;
    } catch (...) {
        return false;
    }
}

}  // namespace KvelNet
