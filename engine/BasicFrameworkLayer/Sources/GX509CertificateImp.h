#pragma once
// The abstract X.509 certificate behind a GX509Certificate handle.
#include "GAllocator.h"
#include "GNonCopyable.h"

class GBuffer;
struct GX509Subject;

class GX509CertificateImp : public GFastAllocatable, private GNonCopyable {
public:
    virtual ~GX509CertificateImp();

    // The certificate as PEM text; empty for an empty certificate.
    virtual void GetPEM(GBuffer& out) = 0;
    // Read on first use and kept; every field empty for an empty certificate.
    virtual const GX509Subject& GetSubject() = 0;

protected:
    GX509CertificateImp() = default;
};
