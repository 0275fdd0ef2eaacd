#include "PNWin32NetworkConfigImp.h"

#include "GNInternetKit.h"

namespace {

enum : int32_t { kInfoAddress = 27, kInfoHost = 29, kInfoLocalHost = 30, kInfoOtherAddresses = 32, kInfoPending = 34 };
constexpr int32_t kInfoDoEvents = 5;

// The primary address text and the further ones of the own host name.
struct OwnAddresses {
    std::string primary;
    std::string others;
    OwnAddresses() {
        IPInfo info;
        const char* host = info.GetText(kInfoLocalHost);
        info.SetText(kInfoHost, std::string(host != nullptr ? host : ""));
        while (info.GetInt(kInfoPending) > 0) info.Do(kInfoDoEvents);
        const char* first = info.GetText(kInfoAddress);
        const char* rest = info.GetText(kInfoOtherAddresses);
        primary = first != nullptr ? first : "";
        others = rest != nullptr ? rest : "";
    }
};

}  // namespace

bool PNWin32NetworkConfigImp::ReadDottedAddress(const std::string& text, uint32_t& address) {
    uint32_t value = 0;
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.') return false;
            ++at;
        }
        size_t digits = 0;
        uint32_t number = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3) {
            number = number * 10 + static_cast<uint32_t>(text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || number > 255) return false;
        value = value << 8 | number;
    }
    if (at != text.size()) return false;
    address = value;
    return true;
}

bool PNWin32NetworkConfigImp::GetPrimaryAddress(uint32_t& address) {
    const OwnAddresses own;
    if (own.primary.empty()) return false;
    return ReadDottedAddress(own.primary, address);
}

bool PNWin32NetworkConfigImp::GetAddresses(GTable<uint32_t>& addresses) {
    const OwnAddresses own;
    uint32_t address = 0;
    if (!own.primary.empty() && ReadDottedAddress(own.primary, address)) addresses.Append(address);
    size_t at = 0;
    while (at < own.others.size()) {
        size_t end = own.others.find(' ', at);
        if (end == std::string::npos) end = own.others.size();
        if (end > at && ReadDottedAddress(own.others.substr(at, end - at), address)) addresses.Append(address);
        at = end + 1;
    }
    return !addresses.IsEmpty();
}

bool PNWin32NetworkConfigImp::HasAddress(uint32_t address) {
    GTable<uint32_t> addresses;
    if (!GetAddresses(addresses)) return false;
    for (int32_t i = 0; i < addresses.Count(); ++i)
        if (addresses[i] == address) return true;
    return false;
}
