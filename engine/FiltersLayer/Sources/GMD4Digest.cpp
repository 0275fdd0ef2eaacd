#include "GMD4Digest.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include "GBuffer.h"
#include "GCryptException.h"
#include "GException.h"
#include "GInStream.h"

namespace {

// Large streams are hashed in few reads into one work buffer.
constexpr int32_t kMD4StreamPiece = 1048576;

// OpenSSL 3 keeps MD4 in its legacy provider. It is loaded into a library
// context of the engine's own, so that the process's default context (and
// what other users of the library see in it) stays as it was. Made on first
// use and kept for the life of the process; a function-local static made
// after the library's own start is torn down before the library's exit.
class MD4Algorithm {
public:
    MD4Algorithm() {
        fContext = OSSL_LIB_CTX_new();
        if (fContext) fLegacy = OSSL_PROVIDER_load(fContext, "legacy");
        if (fLegacy) fDigest = EVP_MD_fetch(fContext, "MD4", nullptr);
    }
    ~MD4Algorithm() {
        EVP_MD_free(fDigest);
        if (fLegacy) OSSL_PROVIDER_unload(fLegacy);
        OSSL_LIB_CTX_free(fContext);
    }
    MD4Algorithm(const MD4Algorithm&) = delete;
    MD4Algorithm& operator=(const MD4Algorithm&) = delete;

    const EVP_MD* Get() const { return fDigest; }

private:
    OSSL_LIB_CTX* fContext = nullptr;
    OSSL_PROVIDER* fLegacy = nullptr;
    EVP_MD* fDigest = nullptr;
};

const EVP_MD* LegacyMD4() {
    static const MD4Algorithm algorithm;
    // An installation without the legacy provider cannot compute the
    // digest at all: that is an error, not a digest of some other kind.
    if (!algorithm.Get()) throw GCryptException(10003);
    return algorithm.Get();
}

EVP_MD_CTX* NewMD4Context() {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context) throw GMemoryException();
    return context;
}

}  // namespace

struct GMD4Digest::State {
    EVP_MD_CTX* context;
};

GMD4Digest::GMD4Digest() : fState(new State{NewMD4Context()}) {
    if (EVP_DigestInit_ex(fState->context, LegacyMD4(), nullptr) != 1) {
        EVP_MD_CTX_free(fState->context);
        delete fState;
        throw GCryptException(10003);
    }
}

GMD4Digest::GMD4Digest(const GMD4Digest& other) : fState(new State{NewMD4Context()}) {
    if (EVP_MD_CTX_copy_ex(fState->context, other.fState->context) != 1) {
        EVP_MD_CTX_free(fState->context);
        delete fState;
        throw GMemoryException();
    }
}

GMD4Digest& GMD4Digest::operator=(const GMD4Digest& other) {
    if (this != &other && EVP_MD_CTX_copy_ex(fState->context, other.fState->context) != 1) throw GMemoryException();
    return *this;
}

GMD4Digest::~GMD4Digest() {
    EVP_MD_CTX_free(fState->context);
    delete fState;
}

void GMD4Digest::Update(const void* data, size_t length) {
    if (length == 0) return;
    EVP_DigestUpdate(fState->context, data, length);
}

void GMD4Digest::Update(const GBuffer& buffer) { Update(buffer.Data(), static_cast<size_t>(buffer.Length())); }

void GMD4Digest::Update(GInStream& stream) {
    GBuffer work;
    work.Reserve(kMD4StreamPiece);
    for (;;) {
        const int32_t n = stream.Read(work, kMD4StreamPiece);
        if (n <= 0) break;
        // What the stream put into the buffer, whatever count it answered.
        Update(work);
    }
}

void GMD4Digest::Final(uint8_t digest[16]) const {
    // Finishing ends an OpenSSL digest; a copy is finished instead, so that
    // this one can go on.
    GMD4Digest copy(*this);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(copy.fState->context, digest, &length) != 1 || length != 16) throw GCryptException(10003);
}
