/*
 * Forwards a certificate handle's calls to the implementation object it holds; the default and PEM
 * constructors both make the OpenSSL kind.
 */
#include "GX509Certificate.h"

#include "GBuffer.h"
#include "GOpenSSLX509CertificateImp.h"
#include "GX509Subject.h"

GX509Certificate::GX509Certificate() : fImp(new GOpenSSLX509CertificateImp()) {}

GX509Certificate::GX509Certificate(const GBuffer& pem) : fImp(new GOpenSSLX509CertificateImp(pem)) {}

GX509Certificate::GX509Certificate(GX509CertificateImp* imp) : fImp(imp) {}

void GX509Certificate::GetPEM(GBuffer& out) const { fImp->GetPEM(out); }

const GX509Subject& GX509Certificate::GetSubject() const { return fImp->GetSubject(); }

bool GX509Certificate::IsEmpty() const {
    // An implementation of another class also counts as empty, because the cast then gives null.
    const GOpenSSLX509CertificateImp* imp = dynamic_cast<const GOpenSSLX509CertificateImp*>(fImp.Get());
    return !imp || !imp->GetX509();
}
