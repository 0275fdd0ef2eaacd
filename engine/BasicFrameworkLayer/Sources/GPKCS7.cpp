/*
 * Makes a signature by signing a stream or by decoding bytes, and passes each later call to that
 * one OpenSSL-backed object through the abstract interface.
 */
#include "GPKCS7.h"

#include "GBuffer.h"
#include "GOpenSSLPKCS7Imp.h"
#include "GPrivateKey.h"

GPKCS7::GPKCS7(GInStream* data, const GBuffer& digestName, const GPrivateKey& key, const GX509Certificate& signer,
               const GTable<GX509Certificate>& certificates)
    : fImp(new GOpenSSLPKCS7Imp(data, digestName, key, signer, certificates)) {}

GPKCS7::GPKCS7(GInStream* data, const GBuffer& encoding) : fImp(new GOpenSSLPKCS7Imp(data, encoding)) {}

// Const covers the handle only: the implementation's methods are not const, and this one may
// compute the bytes on first request.
const GBuffer& GPKCS7::GetEncoded() const { return fImp->GetEncoded(); }

bool GPKCS7::Verify() const { return fImp->Verify(); }

bool GPKCS7::Verify(bool& chainTrusted, const GTable<GX509Certificate>* trustedRoots) const {
    return fImp->Verify(chainTrusted, trustedRoots);
}

const GX509Certificate& GPKCS7::GetSigner() const { return fImp->GetSigner(); }

const GTable<GX509Certificate>& GPKCS7::GetCertificates() const { return fImp->GetCertificates(); }
