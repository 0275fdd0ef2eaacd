#pragma once
// A counted handle to a private key: copies share one key.
#include "GSmartPtr.h"
#include "GPrivateKeyImp.h"

class GBuffer;

class GPrivateKey {
public:
    // An empty key.
    GPrivateKey();
    // Reads the key from PEM text (up to its first zero byte), decrypting an
    // encrypted key with `password` (up to its first zero byte). A text that
    // gives no key throws GCryptException 10002.
    GPrivateKey(const GBuffer& pem, const GBuffer& password);
    // Takes ownership of `imp`, which must not be null.
    explicit GPrivateKey(GPrivateKeyImp* imp);

    // See GPrivateKeyImp::GetPEM.
    void GetPEM(GBuffer& out, const GBuffer& password) const;
    // True when the handle holds no key.
    bool IsEmpty() const;

    GPrivateKeyImp* GetImp() const { return fImp.Get(); }

private:
    GSmartPtr<GPrivateKeyImp> fImp;
};
