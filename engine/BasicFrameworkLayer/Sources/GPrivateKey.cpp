#include "GPrivateKey.h"

#include "GBuffer.h"
#include "GOpenSSLPrivateKeyImp.h"

GPrivateKey::GPrivateKey() : fImp(new GOpenSSLPrivateKeyImp()) {}

GPrivateKey::GPrivateKey(const GBuffer& pem, const GBuffer& password)
    : fImp(new GOpenSSLPrivateKeyImp(pem, password)) {}

GPrivateKey::GPrivateKey(GPrivateKeyImp* imp) : fImp(imp) {}

void GPrivateKey::GetPEM(GBuffer& out, const GBuffer& password) const { fImp->GetPEM(out, password); }

bool GPrivateKey::IsEmpty() const {
    const GOpenSSLPrivateKeyImp* imp = dynamic_cast<const GOpenSSLPrivateKeyImp*>(fImp.Get());
    return !imp || !imp->GetKey();
}
