#pragma once
// PKCS#7 signed data held by the cryptographic library: a detached
// signature over the bytes of an engine input stream.
#include <openssl/types.h>

// Declared as the library declares it, so that users of this header need
// not see the library's PKCS#7 interface.
typedef struct pkcs7_st PKCS7;

#include "GBuffer.h"
#include "GPKCS7Imp.h"
#include "GTable.h"
#include "GX509Certificate.h"

class GInStream;
class GPrivateKey;

class GOpenSSLPKCS7Imp : public GPKCS7Imp {
public:
    // See GPKCS7.
    GOpenSSLPKCS7Imp(GInStream* data, const GBuffer& digestName, const GPrivateKey& key,
                     const GX509Certificate& signer, const GTable<GX509Certificate>& certificates);
    GOpenSSLPKCS7Imp(GInStream* data, const GBuffer& encoding);
    ~GOpenSSLPKCS7Imp() override;

    const GBuffer& GetEncoded() override;
    bool Verify() override;
    const GX509Certificate& GetSigner() override { return fSigner; }
    const GTable<GX509Certificate>& GetCertificates() override { return fCertificates; }
    bool Verify(bool& chainTrusted, const GTable<GX509Certificate>* trustedRoots) override;

    // The folder of the system's trusted root certificates.
    static const char* const kSystemTrustStore;

private:
    void ReadCertificates();

    GInStream* fData;  // not owned
    GX509Certificate fSigner;
    GTable<GX509Certificate> fCertificates;
    GBuffer fEncoding;
    PKCS7* fPKCS7;
};
