#pragma once
// The abstract PKCS#7 signed data behind a GPKCS7 handle.
#include "GAllocator.h"
#include "GNonCopyable.h"
#include "GTable.h"
#include "GX509Certificate.h"

class GBuffer;

class GPKCS7Imp : public GFastAllocatable, private GNonCopyable {
public:
    virtual ~GPKCS7Imp();

    // The DER encoding: the bytes the object was made from, or computed on
    // first request and kept.
    virtual const GBuffer& GetEncoded() = 0;
    // True when every signature matches the signed data. This proves the
    // integrity of the data only: it says nothing about who signed.
    virtual bool Verify() = 0;
    // The signer's certificate; an empty handle when there is none.
    virtual const GX509Certificate& GetSigner() = 0;
    // The further certificates the signature carries.
    virtual const GTable<GX509Certificate>& GetCertificates() = 0;
    // As Verify; `chainTrusted` is set to whether, besides, the certificate
    // of every signer chains to a trusted root: one of `trustedRoots`, or,
    // when that is null, one of the system's store. It is false whenever
    // the integrity check fails.
    virtual bool Verify(bool& chainTrusted, const GTable<GX509Certificate>* trustedRoots) = 0;

protected:
    GPKCS7Imp() = default;
};
