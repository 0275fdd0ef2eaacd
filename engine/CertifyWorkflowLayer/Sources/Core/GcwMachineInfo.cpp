#include "GcwMachineInfo.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GTable.h"
#include "PWin32System.h"
#include "platform/PlatformSystem.h"

namespace {
std::unique_ptr<GcwMachineInfo> gcwMachineInfo;
}  // namespace

GcwMachineInfo GcwMachineInfo::Gather() {
    GcwMachineInfo info;
    if (!PWin32GetUserName(info.userName)) info.userName.Clear();
    if (!PWin32GetComputerName(info.hostName)) info.hostName.Clear();
    GTable<GBuffer> addresses;
    if (PWin32GetEthernetAddresses(addresses)) {
        std::vector<std::array<uint8_t, 6>> list;
        for (int32_t i = 0; i < addresses.Count(); ++i) {
            if (addresses[i].Length() != 6) continue;
            std::array<uint8_t, 6> address;
            std::memcpy(address.data(), addresses[i].Data(), 6);
            list.push_back(address);
        }
        // A dial-up adapter names no workstation: without a network card
        // the record carries no address.
        std::string text;
        if (ovplatform::MachineEthernetAddress(list, false, text)) info.address = GString(text.c_str());
    }
    return info;
}

const GcwMachineInfo& GcwMachineInfo::Get() {
    if (!gcwMachineInfo) gcwMachineInfo.reset(new GcwMachineInfo(Gather()));
    return *gcwMachineInfo;
}

void GcwMachineInfo::Forget() { gcwMachineInfo.reset(); }
