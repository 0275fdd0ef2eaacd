#pragma once
// A counted handle to an X.509 certificate: copies share one certificate.
#include "GSmartPtr.h"
#include "GX509CertificateImp.h"

class GBuffer;
struct GX509Subject;

class GX509Certificate {
public:
    // An empty certificate.
    GX509Certificate();
    // The first certificate of the PEM text; empty when the text holds none.
    explicit GX509Certificate(const GBuffer& pem);
    // Takes ownership of `imp`, which must not be null.
    explicit GX509Certificate(GX509CertificateImp* imp);

    void GetPEM(GBuffer& out) const;
    const GX509Subject& GetSubject() const;
    // True when the handle holds no certificate.
    bool IsEmpty() const;

    GX509CertificateImp* GetImp() const { return fImp.Get(); }

private:
    GSmartPtr<GX509CertificateImp> fImp;
};
