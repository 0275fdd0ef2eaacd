#include "GcwMachineInfo.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "GBuffer.h"
#include "GTable.h"
#include "PWin32System.h"

namespace {
std::unique_ptr<GcwMachineInfo> gcwMachineInfo;

// Dial-up adapters report this prefix; they name no workstation.
const uint8_t kGcwDialUpPrefix[5] = {'D', 'E', 'S', 'T', 0};
}  // namespace

GcwMachineInfo GcwMachineInfo::Gather() {
    GcwMachineInfo info;
    if (!PWin32GetUserName(info.userName)) info.userName.Clear();
    if (!PWin32GetComputerName(info.hostName)) info.hostName.Clear();
    GTable<GBuffer> addresses;
    if (PWin32GetEthernetAddresses(addresses)) {
        for (int32_t i = 0; i < addresses.Count(); ++i) {
            if (addresses[i].Length() != 6) continue;
            const uint8_t* b = addresses[i].Data();
            if (std::memcmp(b, kGcwDialUpPrefix, sizeof(kGcwDialUpPrefix)) == 0) continue;
            char text[18];
            std::snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
            info.address = GString(text);
            break;
        }
    }
    return info;
}

const GcwMachineInfo& GcwMachineInfo::Get() {
    if (!gcwMachineInfo) gcwMachineInfo.reset(new GcwMachineInfo(Gather()));
    return *gcwMachineInfo;
}

void GcwMachineInfo::Forget() { gcwMachineInfo.reset(); }
