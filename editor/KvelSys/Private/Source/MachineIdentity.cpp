#include "MachineIdentity.h"

#include <array>
#include <cstdint>
#include <vector>

#include "Uni16Conversions.h"
#include "platform/PlatformSystem.h"

namespace KvelSys {

bool GetUserName16(Core::uni16string& name) {
    std::string text;
    if (ovplatform::UserName(text) != 0) return false;
    name = ::AnsiStringToUni16(text);
    return true;
}

bool GetComputerName16(Core::uni16string& name) {
    std::string text;
    if (ovplatform::HostName(text) != 0) return false;
    name = ::AnsiStringToUni16(text);
    return true;
}

bool GetAdapterAddress(std::string& address) {
    std::vector<std::array<uint8_t, 6>> addresses;
    if (ovplatform::EthernetAddresses(addresses) != 0) return false;
    ovplatform::MachineEthernetAddress(addresses, true, address);
    return true;
}

}  // namespace KvelSys
