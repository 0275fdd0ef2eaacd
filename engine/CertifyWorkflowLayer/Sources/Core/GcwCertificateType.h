#pragma once
// The kind of statement a certificate makes: a reverse-domain type id, the
// version of that kind, a human-readable description and the class of the
// version-2 certificate that holds it (1 generic, 2 preflight, 0 any other).
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"

class GcwCertificateType {
public:
    GcwCertificateType() = default;
    GcwCertificateType(const GBuffer& typeId, const GBuffer& typeVersion, const GString& description,
                       int32_t classKind);

    const GBuffer& GetTypeID() const { return fTypeID; }
    const GBuffer& GetTypeVersion() const { return fTypeVersion; }
    const GString& GetTypeDescription() const { return fDescription; }
    int32_t GetClassKind() const { return fClassKind; }
    void SetTypeVersion(const GBuffer& version) { fTypeVersion = version; }
    void SetTypeDescription(const GString& description) { fDescription = description; }

    // The first and second "."-separated fields of the type version read as
    // decimal numbers; 0 for a missing field.
    int32_t GetMajorVersion() const;
    int32_t GetMinorVersion() const;

private:
    GBuffer fTypeID;
    GBuffer fTypeVersion;
    GString fDescription;
    int32_t fClassKind = 0;
};
