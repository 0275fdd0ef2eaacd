/*
 * Signs the bytes of an engine stream, parses an existing signature, and checks a signature
 * against the stream. Signing and checking both read the data through a StreamChannel, which hands
 * the library's read calls to the stream; after the library returns, RethrowFailure must run
 * before the result is used. Parsing does not touch the stream, but Verify reads it later, so the
 * caller has to keep it alive. The parsing constructor also fills the signer and the certificate
 * table, and GetEncoded returns the parsed bytes or encodes a new signature once and keeps it.
 */
#include "GOpenSSLPKCS7Imp.h"

#include <cstring>
#include <exception>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include "GCryptException.h"
#include "GInStream.h"
#include "GOpenSSLInitializer.h"
#include "GOpenSSLPrivateKeyImp.h"
#include "GOpenSSLUtilities.h"
#include "GOpenSSLX509CertificateImp.h"
#include "GPrivateKey.h"

// Used by Verify when the caller passes no roots of its own. The library looks certificates up
// there by file names made from the subject's hash, as they are needed.
const char* const GOpenSSLPKCS7Imp::kSystemTrustStore = "/etc/ssl/certs";

namespace {

// Not used by name: constructing it is what makes the library ready.
GOpenSSLInitializer gPKCS7Initializer;

// What the library's reads of an engine stream need: the stream, a scratch
// buffer and the engine exception a read raised. Exceptions must not pass
// through the library's C frames, so a failing read is reported to the
// library as an error and the exception is raised again once it returns.
struct StreamGlue {
    // Not owned.
    GInStream* stream;
    // Kept between reads, so one buffer serves the whole run through the stream.
    GBuffer chunk;
    // Null until a read throws; once set it stays set, and GlueRead then refuses further reads.
    std::exception_ptr failure;
};

// Read callback of the channel: gives the number of bytes put in `out`, 0 at the end of the data
// and -1 after a failure.
int GlueRead(BIO* bio, char* out, int size) {
    StreamGlue* glue = static_cast<StreamGlue*>(BIO_get_data(bio));
    if (!glue || !out || size <= 0) return 0;
    // The library may call again after an error; the stream that threw is not touched a second
    // time.
    if (glue->failure) return -1;
    try {
        const int32_t n = glue->stream->Read(glue->chunk, size);
        if (n <= 0) return 0;
        // The result of Read just tells data from end; what is copied is the chunk's length, cut
        // to `size` so that `out` cannot overflow. With size 4096 and a chunk of 100 bytes, 100
        // are copied and returned.
        int32_t count = glue->chunk.Length();
        if (count > size) count = size;
        if (count > 0) std::memcpy(out, glue->chunk.Data(), static_cast<size_t>(count));
        return count;
    } catch (...) {
        // Keeps the exception object alive after this handler ends, for RethrowFailure.
        glue->failure = std::current_exception();
        return -1;
    }
}

// Nothing is held back for writing, so a flush succeeds at once; other commands get 0.
long GlueControl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

// The library refuses to read from a channel that is not marked as initialised. The glue itself is
// attached later, by StreamChannel.
int GlueCreate(BIO* bio) {
    BIO_set_init(bio, 1);
    return 1;
}

// Frees nothing, since the glue is a member of the StreamChannel that owns the channel.
int GlueDestroy(BIO*) { return 1; }

// Builds the callback table on the first call and shares it afterwards. If the library cannot
// allocate it, this call and later ones give null, which StreamChannel turns into exception 10000.
const BIO_METHOD* GlueMethod() {
    static const struct Holder {
        BIO_METHOD* method;
        Holder() : method(BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "GInStream glue")) {
            if (method) {
                BIO_meth_set_read(method, GlueRead);
                BIO_meth_set_ctrl(method, GlueControl);
                BIO_meth_set_create(method, GlueCreate);
                BIO_meth_set_destroy(method, GlueDestroy);
            }
        }
        ~Holder() { BIO_meth_free(method); }
    } holder;
    return holder.method;
}

// A library input channel that reads an engine stream from its start.
class StreamChannel {
public:
    // Rewinds first, so each signing or check covers the stream from its first byte wherever an
    // earlier reader left it. If this constructor throws, no channel exists yet and nothing needs
    // freeing.
    explicit StreamChannel(GInStream* stream) : fBio(nullptr) {
        fGlue.stream = stream;
        stream->Rewind();
        const BIO_METHOD* method = GlueMethod();
        fBio = method ? BIO_new(method) : nullptr;
        if (!fBio) GOpenSSLUtilities::ThrowCryptException(10000);
        BIO_set_data(fBio, &fGlue);
    }
    ~StreamChannel() { BIO_free(fBio); }
    // The channel holds the address of fGlue, so a copy would leave it pointing into another
    // object.
    StreamChannel(const StreamChannel&) = delete;
    StreamChannel& operator=(const StreamChannel&) = delete;

    BIO* Get() const { return fBio; }
    // Raises the exception that a read of the stream raised, if any.
    void RethrowFailure() {
        // To be called once the library has returned. The error the library queued because of the
        // -1 is dropped, as the stream's own exception tells the real cause.
        if (fGlue.failure) {
            GOpenSSLUtilities::ClearErrors();
            std::rethrow_exception(fGlue.failure);
        }
    }

private:
    StreamGlue fGlue;
    BIO* fBio;
};

// Matches the names exactly: "SHA-256" is found, "SHA256" gives null, which the signing
// constructor reports as 10003.
const EVP_MD* DigestNamed(const GBuffer& name) {
    if (name == GBuffer("SHA-1")) return EVP_sha1();
    if (name == GBuffer("SHA-256")) return EVP_sha256();
    if (name == GBuffer("SHA-384")) return EVP_sha384();
    if (name == GBuffer("SHA-512")) return EVP_sha512();
    if (name == GBuffer("RIPEMD-160")) return EVP_ripemd160();
    return nullptr;
}

// ERR_new opens the entry that the next two calls fill in, so it has to come first. `line` comes
// from the caller because __LINE__ here would name this function. An error the library queued
// earlier stays ahead of this one, and ThrowCryptException reports the oldest.
void RecordSigningError(int reason, int line) {
    ERR_new();
    ERR_set_debug("BasicFrameworkLayer/Sources/GOpenSSLPKCS7Imp", line, "PKCS7_sign");
    ERR_set_error(ERR_LIB_PKCS7, reason, nullptr);
}

// A detached signature of `data` by `signer` with `digest`: the signer's
// certificate first, then the further ones; each failure is put on the
// library's error queue and gives null.
PKCS7* SignDetached(X509* signer, EVP_PKEY* key, STACK_OF(X509)* certificates, BIO* data, const EVP_MD* digest,
                    int flags) {
    // A key of another certificate would give a signature that never verifies, so the pair is
    // checked before anything is allocated.
    if (!X509_check_private_key(signer, key)) {
        RecordSigningError(PKCS7_R_PRIVATE_KEY_DOES_NOT_MATCH_CERTIFICATE, __LINE__);
        return nullptr;
    }
    PKCS7* p7 = PKCS7_new();
    if (!p7) {
        RecordSigningError(ERR_R_MALLOC_FAILURE, __LINE__);
        return nullptr;
    }
    // The type has to be set first: it decides where the new content is stored.
    if (!PKCS7_set_type(p7, NID_pkcs7_signed) || !PKCS7_content_new(p7, NID_pkcs7_data)) {
        RecordSigningError(ERR_R_MALLOC_FAILURE, __LINE__);
        PKCS7_free(p7);
        return nullptr;
    }
    // Also puts the signer's certificate in the set, unless PKCS7_NOCERTS is given, which is why
    // it precedes the loop below.
    if (!PKCS7_sign_add_signer(p7, signer, key, digest, flags)) {
        RecordSigningError(PKCS7_R_PKCS7_ADD_SIGNATURE_ERROR, __LINE__);
        PKCS7_free(p7);
        return nullptr;
    }
    if (!(flags & PKCS7_NOCERTS)) {
        for (int i = 0; i < sk_X509_num(certificates); ++i) {
            // Takes a reference of its own, so the caller may free its stack afterwards. A null
            // stack counts as -1 and skips the loop.
            if (!PKCS7_add_certificate(p7, sk_X509_value(certificates, i))) {
                RecordSigningError(ERR_R_MALLOC_FAILURE, __LINE__);
                PKCS7_free(p7);
                return nullptr;
            }
        }
    }
    // Set before the data is run through, so that the result does not carry a copy of the stream's
    // bytes.
    if (flags & PKCS7_DETACHED) PKCS7_set_detached(p7, 1);
    // Here `data` is read to its end, digested and signed.
    if (!PKCS7_final(p7, data, flags)) {
        RecordSigningError(PKCS7_R_PKCS7_DATASIGN, __LINE__);
        PKCS7_free(p7);
        return nullptr;
    }
    return p7;
}

// The pointer is borrowed: it must not be freed and lasts as long as the certificate's
// implementation. Null when the certificate is empty or held by another kind of implementation.
X509* CertificateOf(const GX509Certificate& certificate) {
    const GOpenSSLX509CertificateImp* imp = dynamic_cast<const GOpenSSLX509CertificateImp*>(certificate.GetImp());
    return imp ? imp->GetX509() : nullptr;
}

// A signed-data object that has at least one signature to check.
bool HasSignatures(PKCS7* p7) {
    // `d` is a union, so the type is tested before `d.sign` is read; a parsed object can name the
    // signed type and still have no content.
    if (!p7 || !PKCS7_type_is_signed(p7) || !p7->d.sign) return false;
    STACK_OF(PKCS7_SIGNER_INFO)* infos = PKCS7_get_signer_info(p7);
    return infos && sk_PKCS7_SIGNER_INFO_num(infos) > 0;
}

}  // namespace

// Checks its arguments before it allocates: 10003 for an unknown digest, 10006 when the stream,
// the key or the signer's certificate is missing. The signer and certificate members stay empty
// here.
GOpenSSLPKCS7Imp::GOpenSSLPKCS7Imp(GInStream* data, const GBuffer& digestName, const GPrivateKey& key,
                                   const GX509Certificate& signer, const GTable<GX509Certificate>& certificates)
    : fData(data), fPKCS7(nullptr) {
    const EVP_MD* digest = DigestNamed(digestName);
    if (!digest) throw GCryptException(10003);
    const GOpenSSLPrivateKeyImp* keyImp = dynamic_cast<const GOpenSSLPrivateKeyImp*>(key.GetImp());
    EVP_PKEY* pkey = keyImp ? keyImp->GetKey() : nullptr;
    X509* signerCertificate = CertificateOf(signer);
    if (!fData || !pkey || !signerCertificate) throw GCryptException(10006);

    GOpenSSLUtilities::ClearErrors();
    STACK_OF(X509)* others = sk_X509_new_null();
    if (!others) GOpenSSLUtilities::ThrowCryptException(10000);
    for (int32_t i = 0; i < certificates.Count(); ++i) {
        X509* certificate = CertificateOf(certificates[i]);
        // Empty certificates are left out. The stack borrows its entries, so it is released with
        // sk_X509_free, which leaves the certificates alone.
        if (certificate && !sk_X509_push(others, certificate)) {
            sk_X509_free(others);
            GOpenSSLUtilities::ThrowCryptException(10000);
        }
    }
    try {
        StreamChannel channel(fData);
        // Detached leaves the content out, binary signs the bytes without converting line ends,
        // and no attributes means the signature covers the data's digest directly, with no signing
        // time.
        const int flags = PKCS7_DETACHED | PKCS7_BINARY | PKCS7_NOATTR | PKCS7_NOSMIMECAP;
        // A null result is examined after the try block, so that a stream's exception takes
        // precedence over the library error it caused.
        fPKCS7 = SignDetached(signerCertificate, pkey, others, channel.Get(), digest, flags);
        // A read that failed ended the data early: that signature is discarded.
        channel.RethrowFailure();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the signature is
        // freed here.
        PKCS7_free(fPKCS7);
        fPKCS7 = nullptr;
        sk_X509_free(others);
        throw;
    }
    sk_X509_free(others);
    // The caller would otherwise write an empty signature and report success.
    if (!fPKCS7) GOpenSSLUtilities::ThrowCryptException(10000);
    GOpenSSLUtilities::ClearErrors();
}

// Throws 10004 when the bytes are empty or do not parse. An object that parses but is not signed
// data is accepted; it has no signer and Verify gives false.
GOpenSSLPKCS7Imp::GOpenSSLPKCS7Imp(GInStream* data, const GBuffer& encoding) : fData(data), fPKCS7(nullptr) {
    // Kept so that GetEncoded returns the bytes as received, not a new encoding that might differ.
    fEncoding.Assign(encoding.Data(), encoding.Length());
    GOpenSSLUtilities::ClearErrors();
    if (!fEncoding.IsEmpty()) {
        // d2i_PKCS7 moves the pointer it is given, hence a local one.
        const unsigned char* p = fEncoding.Data();
        fPKCS7 = d2i_PKCS7(nullptr, &p, fEncoding.Length());
    }
    if (!fPKCS7) GOpenSSLUtilities::ThrowCryptException(10004);
    GOpenSSLUtilities::ClearErrors();
    try {
        ReadCertificates();
    } catch (...) {
        PKCS7_free(fPKCS7);
        fPKCS7 = nullptr;
        throw;
    }
}

GOpenSSLPKCS7Imp::~GOpenSSLPKCS7Imp() { PKCS7_free(fPKCS7); }

// Takes the signer from the first signature and puts the other certificates in the table in their
// order: a set A, S, B signed by S gives signer S and table A, B. When the signer's certificate is
// not in the set, the signer stays empty and the table gets the whole set.
void GOpenSSLPKCS7Imp::ReadCertificates() {
    if (!PKCS7_type_is_signed(fPKCS7) || !fPKCS7->d.sign) return;
    X509* signer = nullptr;
    STACK_OF(PKCS7_SIGNER_INFO)* infos = PKCS7_get_signer_info(fPKCS7);
    if (infos && sk_PKCS7_SIGNER_INFO_num(infos) > 0) {
        PKCS7_SIGNER_INFO* info = sk_PKCS7_SIGNER_INFO_value(infos, 0);
        // Looks the certificate up in the set by issuer and serial number, so both must be
        // present. The result is borrowed; the wrapper below takes its own reference.
        if (info && info->issuer_and_serial) signer = PKCS7_cert_from_signer_info(fPKCS7, info);
    }
    if (signer) fSigner = GX509Certificate(new GOpenSSLX509CertificateImp(signer));
    STACK_OF(X509)* set = fPKCS7->d.sign->cert;
    for (int i = 0; i < sk_X509_num(set); ++i) {
        X509* certificate = sk_X509_value(set, i);
        if (!certificate || (signer && X509_cmp(certificate, signer) == 0)) continue;
        fCertificates.Append(GX509Certificate(new GOpenSSLX509CertificateImp(certificate)));
    }
}

const GBuffer& GOpenSSLPKCS7Imp::GetEncoded() {
    if (!fEncoding.IsEmpty() || !fPKCS7) return fEncoding;
    GOpenSSLUtilities::ClearErrors();
    // With a null target the call just measures; the second call writes and moves `p`.
    const int length = i2d_PKCS7(fPKCS7, nullptr);
    if (length <= 0) GOpenSSLUtilities::ThrowCryptException(10007);
    GBuffer encoding;
    encoding.SetLength(length);
    unsigned char* p = encoding.Data();
    if (i2d_PKCS7(fPKCS7, &p) != length) GOpenSSLUtilities::ThrowCryptException(10007);
    // The member changes only after success, so a failed call leaves it empty and the next one
    // tries again.
    fEncoding.Swap(encoding);
    return fEncoding;
}

// Checks the signatures against the stream and says nothing about trust. False covers a missing
// stream, no signature, a mismatch and a library failure; an exception from the stream is passed
// on.
bool GOpenSSLPKCS7Imp::Verify() {
    if (!fData || !HasSignatures(fPKCS7)) return false;
    GOpenSSLUtilities::ClearErrors();
    StreamChannel channel(fData);
    // PKCS7_NOVERIFY leaves out the chain check. With no extra certificates given, the signers are
    // looked up in the signature's own set.
    const int result = PKCS7_verify(fPKCS7, nullptr, nullptr, channel.Get(), nullptr, PKCS7_NOVERIFY);
    channel.RethrowFailure();
    GOpenSSLUtilities::ClearErrors();
    return result == 1;
}

// Gives two answers: the result says whether the signatures match, `chainTrusted` whether every
// signer leads to a trusted root. With two signers of which one has no such chain, it returns true
// with chainTrusted false.
bool GOpenSSLPKCS7Imp::Verify(bool& chainTrusted, const GTable<GX509Certificate>* trustedRoots) {
    chainTrusted = false;
    if (!Verify()) return false;

    X509_STORE* store = X509_STORE_new();
    if (!store) {
        GOpenSSLUtilities::ClearErrors();
        // The signatures did match; without a store, trust just stays unproven.
        return true;
    }
    // A table replaces the system folder and does not add to it, so an empty table trusts nobody.
    if (trustedRoots) {
        for (int32_t i = 0; i < trustedRoots->Count(); ++i) {
            X509* root = CertificateOf((*trustedRoots)[i]);
            if (root) X509_STORE_add_cert(store, root);
        }
    } else {
        X509_STORE_load_path(store, kSystemTrustStore);
    }
    // The stack is new but its certificates are borrowed, so just the stack is freed below.
    STACK_OF(X509)* signers = PKCS7_get0_signers(fPKCS7, nullptr, 0);
    bool trusted = signers && sk_X509_num(signers) > 0;
    // Stops at the first signer without a trusted chain. Each signer gets a fresh context, and
    // `d.sign` is known to be set because Verify succeeded.
    for (int i = 0; trusted && i < sk_X509_num(signers); ++i) {
        X509_STORE_CTX* context = X509_STORE_CTX_new();
        // The signature's own certificates may supply intermediate
        // authorities, never the root: only the store is trusted.
        trusted = context && X509_STORE_CTX_init(context, store, sk_X509_value(signers, i), fPKCS7->d.sign->cert) == 1 &&
                  X509_verify_cert(context) == 1;
        X509_STORE_CTX_free(context);
    }
    sk_X509_free(signers);
    X509_STORE_free(store);
    GOpenSSLUtilities::ClearErrors();
    chainTrusted = trusted;
    return true;
}
