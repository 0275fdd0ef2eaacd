#include "GOpenSSLPrivateKeyImp.h"

#include <cstring>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "GBuffer.h"
#include "GOpenSSLInitializer.h"
#include "GOpenSSLUtilities.h"

namespace {

GOpenSSLInitializer gPrivateKeyInitializer;

// The bytes of a buffer up to its first zero byte.
int32_t TextLength(const GBuffer& text) {
    const int32_t zero = text.FindByte(0);
    return zero >= 0 ? zero : text.Length();
}

struct Passphrase {
    const uint8_t* data;
    int32_t length;
};

// Hands the library the caller's password straight from its buffer, so no
// further copy of it is made; never asks on the terminal.
int GivePassphrase(char* out, int size, int, void* context) {
    const Passphrase* passphrase = static_cast<const Passphrase*>(context);
    if (!passphrase || size <= 0) return 0;
    const int n = passphrase->length < size ? passphrase->length : size;
    if (n > 0) std::memcpy(out, passphrase->data, static_cast<size_t>(n));
    return n;
}

}  // namespace

GOpenSSLPrivateKeyImp::GOpenSSLPrivateKeyImp() : fKey(nullptr) {}

GOpenSSLPrivateKeyImp::GOpenSSLPrivateKeyImp(const GBuffer& pem, const GBuffer& password) : fKey(nullptr) {
    GOpenSSLUtilities::ClearErrors();
    const int32_t length = TextLength(pem);
    BIO* bio = length > 0 ? BIO_new_mem_buf(pem.Data(), length) : nullptr;
    if (!bio) GOpenSSLUtilities::ThrowCryptException(10002);
    Passphrase passphrase{password.Data(), TextLength(password)};
    fKey = PEM_read_bio_PrivateKey(bio, nullptr, GivePassphrase, &passphrase);
    BIO_free(bio);
    if (!fKey) GOpenSSLUtilities::ThrowCryptException(10002);
    GOpenSSLUtilities::ClearErrors();
}

GOpenSSLPrivateKeyImp::~GOpenSSLPrivateKeyImp() { EVP_PKEY_free(fKey); }

void GOpenSSLPrivateKeyImp::GetPEM(GBuffer& out, const GBuffer&) {
    out.Clear();
    if (!fKey) return;
    GOpenSSLUtilities::ClearErrors();
    // A secure memory channel wipes its storage when it grows and when it
    // is freed, so no stray copy of the clear key is left behind.
    GOpenSSLUtilities::BIOPtr bio(BIO_new(BIO_s_secmem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), fKey, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        GOpenSSLUtilities::ThrowCryptException(10002);
    GOpenSSLUtilities::CopyChannelText(bio.get(), out);
}
