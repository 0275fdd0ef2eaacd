#include "GcwCertificateType.h"

namespace {

// The decimal number at the start of field `index` of the version; 0 when
// the version has no such field. Saturates rather than overflowing.
int32_t GcwVersionField(const GBuffer& version, int32_t index) {
    const uint8_t* bytes = version.Data();
    const int32_t length = version.Length();
    int32_t at = 0;
    for (int32_t field = 0; field < index; ++field) {
        while (at < length && bytes[at] != '.') ++at;
        if (at >= length) return 0;
        ++at;
    }
    int64_t value = 0;
    while (at < length && bytes[at] >= '0' && bytes[at] <= '9') {
        value = value * 10 + (bytes[at] - '0');
        if (value > INT32_MAX) return INT32_MAX;
        ++at;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

GcwCertificateType::GcwCertificateType(const GBuffer& typeId, const GBuffer& typeVersion, const GString& description,
                                       int32_t classKind)
    : fTypeID(typeId), fTypeVersion(typeVersion), fDescription(description), fClassKind(classKind) {}

int32_t GcwCertificateType::GetMajorVersion() const { return GcwVersionField(fTypeVersion, 0); }

int32_t GcwCertificateType::GetMinorVersion() const { return GcwVersionField(fTypeVersion, 1); }
