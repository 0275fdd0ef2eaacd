#pragma once
// A counted handle to a PKCS#7 detached signature over a byte stream:
// copies share one signature.
#include "GSmartPtr.h"
#include "GPKCS7Imp.h"
#include "GTable.h"
#include "GX509Certificate.h"

class GBuffer;
class GInStream;
class GPrivateKey;

class GPKCS7 {
public:
    // Signs the bytes of `data` (read from its start) with `key`, naming
    // `signer` and carrying `certificates` as well. `digestName` is one of
    // "SHA-1", "SHA-256", "SHA-384", "SHA-512", "RIPEMD-160"; any other
    // throws GCryptException 10003. A key without certificate, or one that
    // does not match it, throws GCryptException. `data` is not owned and
    // must outlive the signature.
    GPKCS7(GInStream* data, const GBuffer& digestName, const GPrivateKey& key, const GX509Certificate& signer,
           const GTable<GX509Certificate>& certificates);
    // A signature read from its DER bytes (trailing bytes, such as the
    // padding of a signature field, are ignored), to be verified against
    // `data`. Undecodable bytes throw GCryptException 10004.
    GPKCS7(GInStream* data, const GBuffer& encoding);

    const GBuffer& GetEncoded() const;
    // Integrity only: see GPKCS7Imp::Verify.
    bool Verify() const;
    // Integrity and trust: see GPKCS7Imp::Verify.
    bool Verify(bool& chainTrusted, const GTable<GX509Certificate>* trustedRoots = nullptr) const;
    const GX509Certificate& GetSigner() const;
    const GTable<GX509Certificate>& GetCertificates() const;

    GPKCS7Imp* GetImp() const { return fImp.Get(); }

private:
    GSmartPtr<GPKCS7Imp> fImp;
};
