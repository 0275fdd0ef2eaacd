#include "PWinFileTypeImp.h"

#include "GString.h"
#include "PRegistryKey.h"

namespace {

// Room for a class name or a description, its terminator included.
constexpr int32_t kValueBufferSize = 100;
constexpr uint32_t kStringValue = 1;

// The default value of the key, when it is a string.
bool ReadDefaultString(const GString& keyPath, GString& out) {
    PRegistryKey key(ovplatform::kRegistryClassesRoot, keyPath, ovplatform::kRegistryKeyRead);
    if (!key.IsOpen()) return false;
    uint32_t type = 0;
    return key.GetStringValue(GString(), out, kValueBufferSize, type) && type == kStringValue;
}

}  // namespace

bool PWinFileTypeImp::GetDescription(const GString& extension, GString& out) {
    out.Clear();
    GString className;
    if (!ReadDefaultString(GString(".") + extension, className)) return false;
    if (!ReadDefaultString(className, out)) {
        out.Clear();
        return false;
    }
    return true;
}
