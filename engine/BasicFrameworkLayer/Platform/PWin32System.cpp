#include "PWin32System.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "PWinPlatformEncoding.h"
#include "platform/PlatformSystem.h"

namespace {

constexpr int32_t kJapaneseCodePage = 932;
constexpr int32_t kMaxNameUnits = 255;

// The Ethernet addresses, kept from the first successful read. Plain bytes,
// so that nothing of the engine's allocator is left to destroy at exit.
struct EthernetCache {
    std::mutex lock;
    bool filled = false;
    std::vector<std::array<uint8_t, 6>> addresses;
};

EthernetCache& TheEthernetCache() {
    static EthernetCache* cache = new EthernetCache();
    return *cache;
}

// A name as UTF-16 text of at most kMaxNameUnits units.
bool SetName(int error, const std::string& name, GString& out) {
    out.Clear();
    if (error != 0 || name.empty()) return false;
    GString text(name, GUTF8Encoding::Instance());
    text.ConvertToUnicode();
    if (text.UnitLength() > kMaxNameUnits) return false;
    out = text;
    return true;
}

}  // namespace

int32_t PWin32GetOSVersionCode() { return kPWin32VersionNotNT; }

bool PWin32IsServer() { return false; }

bool PWin32IsVersion4OrLater() {
    // A version that cannot be read is no evidence of an old system.
    ovplatform::OSVersion version;
    if (ovplatform::ReadOSVersion(version) != 0 || version.major < 0) return true;
    return version.major > 3;
}

bool PWin32IsJapaneseCodePage() {
    const auto* encoding = dynamic_cast<const PWinPlatformEncoding*>(GPlatformEncoding::Default());
    return encoding && encoding->CodePage() == kJapaneseCodePage;
}

bool PWin32IsWow64() { return ovplatform::IsCompatibilityProcess(); }

bool PWin32GetComputerName(GString& out) {
    std::string name;
    const int error = ovplatform::HostName(name);
    return SetName(error, name, out);
}

bool PWin32GetUserName(GString& out) {
    std::string name;
    const int error = ovplatform::UserName(name);
    return SetName(error, name, out);
}

void PWin32Sleep(uint32_t milliseconds) { ovplatform::SleepMilliseconds(milliseconds); }

GBuffer PWin32GetModuleFileName(const void* module) {
    std::string path;
    if (ovplatform::ModuleFile(module, path) != 0) return GBuffer();
    return GString(path, GUTF8Encoding::Instance()).Converted(GUnicodeEncoding::Instance());
}

GBuffer PWin32GetExecutablePath() { return PWin32GetModuleFileName(nullptr); }

GBuffer PWin32GetEngineModulePath() { return PWin32GetModuleFileName(nullptr); }

bool PWin32GetEthernetAddresses(GTable<GBuffer>& out) {
    out.RemoveAll();
    std::vector<std::array<uint8_t, 6>> addresses;
    {
        EthernetCache& cache = TheEthernetCache();
        std::lock_guard<std::mutex> guard(cache.lock);
        if (!cache.filled) {
            std::vector<std::array<uint8_t, 6>> read;
            if (ovplatform::EthernetAddresses(read) != 0) return false;
            cache.addresses.swap(read);
            cache.filled = true;
        }
        addresses = cache.addresses;
    }
    for (const auto& address : addresses) out.Append(GBuffer(address.data(), 6));
    return true;
}

bool PWin32GetEthernetAddressTexts(GTable<GString>& out) {
    out.RemoveAll();
    GTable<GBuffer> addresses;
    const bool result = PWin32GetEthernetAddresses(addresses);
    for (int32_t i = 0; i < addresses.Count(); ++i) {
        const uint8_t* b = addresses[i].Data();
        const bool dialUp = ovplatform::IsDialUpEthernetAddress(b);
        char text[32];
        std::snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x%c", b[0], b[1], b[2], b[3], b[4], b[5],
                      dialUp ? 'M' : 'N');
        out.Append(GString(text));
    }
    return result;
}
