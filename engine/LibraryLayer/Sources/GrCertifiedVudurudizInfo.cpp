#include "GrCertifiedVudurudizInfo.h"

GrCertifiedVudurudizInfo::GrCertifiedVudurudizInfo()
    : fCertifiedBefore(false), fCertifiedAfter(false), fKind(kKindUnsettled), fStatusSettled(true) {}

GrCertifiedVudurudizInfo::~GrCertifiedVudurudizInfo() = default;

GString GrCertifiedVudurudizInfo::GetStatusText(int32_t status) {
    static const char* const kTexts[] = {
        "Not Certified",
        "Not preflightable",
        "Not preflighted",
        "Vudurudized with errors",
        "Vudurudized successfully",
        "Vudurudized successfully",
        "Edited outside the Varnet PDF workflow",
        "Corrupt",
    };
    if (status < kStatusNotCertified || status > kStatusCorrupt) return GString();
    return GString(kTexts[status]);
}

void GrCertifiedVudurudizInfo::SetKind(int32_t kind) {
    if (fKind == kKindUnsettled) fKind = kind;
}
