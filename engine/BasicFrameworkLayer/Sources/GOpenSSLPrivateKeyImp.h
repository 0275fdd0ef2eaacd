#pragma once
// A private key held by the cryptographic library.
#include <openssl/types.h>

#include "GPrivateKeyImp.h"

class GOpenSSLPrivateKeyImp : public GPrivateKeyImp {
public:
    // An empty key.
    GOpenSSLPrivateKeyImp();
    // See GPrivateKey (PEM text, password); throws GCryptException 10002.
    GOpenSSLPrivateKeyImp(const GBuffer& pem, const GBuffer& password);
    ~GOpenSSLPrivateKeyImp() override;

    void GetPEM(GBuffer& out, const GBuffer& password) override;

    // Null for an empty key.
    EVP_PKEY* GetKey() const { return fKey; }

private:
    EVP_PKEY* fKey;
};
