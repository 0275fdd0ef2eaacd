#pragma once
// An X.509 certificate held by the cryptographic library.
#include <openssl/types.h>

#include "GBuffer.h"
#include "GX509CertificateImp.h"
#include "GX509Subject.h"

class GOpenSSLX509CertificateImp : public GX509CertificateImp {
public:
    // An empty certificate.
    GOpenSSLX509CertificateImp();
    // Keeps the text and reads the first certificate from it; without one
    // the certificate stays empty.
    explicit GOpenSSLX509CertificateImp(const GBuffer& pem);
    // Wraps a certificate that belongs to another library object (a
    // signature's certificate set). It takes a reference of its own, so the
    // wrapper stays valid after that object is gone.
    explicit GOpenSSLX509CertificateImp(X509* certificate);
    ~GOpenSSLX509CertificateImp() override;

    void GetPEM(GBuffer& out) override;
    const GX509Subject& GetSubject() override;

    // Null for an empty certificate.
    X509* GetX509() const { return fCertificate; }

private:
    GBuffer fPEM;
    bool fSubjectKnown;
    GX509Subject fSubject;
    X509* fCertificate;
};
