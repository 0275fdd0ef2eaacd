#include "LoadPKCS12File.h"

#include <memory>
#include <string>
#include <vector>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GException.h"
#include "GLocalizedMessage.h"
#include "GOpenSSLInitializer.h"
#include "GOpenSSLUtilities.h"
#include "GPathName.h"
#include "GString.h"
#include "PWin32FileImp.h"

namespace {

GOpenSSLInitializer gPKCS12Initializer;

constexpr int32_t kPKCS12GeneralExceptionID = 2450;

GLocalizedMessage PathMessage(int32_t id, const GString& path) {
    GLocalizedMessage message(id);
    message.AddString(path);
    return message;
}

// A failure of the library while loading: the loader's message followed by
// the library's text of the oldest error on the calling thread's queue.
class OpenSSLException : public GCustomException {
public:
    explicit OpenSSLException(const GLocalizedMessage& message)
        : GCustomException(kPKCS12GeneralExceptionID, BuildText(message)) {}

private:
    static GString BuildText(const GLocalizedMessage& message) {
        GBuffer error;
        GOpenSSLUtilities::TakeError(error);
        GLocalizedMessage text(10050);
        text.AddMessage(message);
        text.AddString(GString(error, GASCIIEncoding::Instance()));
        return text.GetText();
    }
};

[[noreturn]] void ThrowPathError(int32_t id, const GString& path) {
    GOpenSSLUtilities::ClearErrors();
    throw GCustomException(kPKCS12GeneralExceptionID, PathMessage(id, path).GetText());
}

// The password as the zero-terminated text the library wants, wiped when done.
class SecretText {
public:
    explicit SecretText(const GBuffer& bytes) : fText(static_cast<size_t>(bytes.Length()) + 1, '\0') {
        for (int32_t i = 0; i < bytes.Length() && bytes[i] != 0; ++i) fText[static_cast<size_t>(i)] = static_cast<char>(bytes[i]);
    }
    ~SecretText() { OPENSSL_cleanse(fText.data(), fText.size()); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    const char* Get() const { return fText.data(); }
    int Length() const { return static_cast<int>(std::char_traits<char>::length(fText.data())); }

private:
    std::vector<char> fText;
};

using GOpenSSLUtilities::BIOPtr;

struct PKCS12Deleter {
    void operator()(PKCS12* p12) const { PKCS12_free(p12); }
};

// The key and certificate of a parsed file as PEM text, or the message of
// what was missing or failed.
struct Contents {
    int32_t failure = 0;     // message id; 0 when both texts are there
    bool libraryError = false;  // the failure was the library's (a queued error explains it)
    BIOPtr keyPEM;
    BIOPtr certificatePEM;
};

// Writes both out as PEM text. The key goes into a secure memory channel,
// which wipes its storage when it grows and when it is freed.
void WriteContents(EVP_PKEY* key, X509* certificate, Contents& out) {
    if (!key) {
        out.failure = 10055;
        return;
    }
    out.keyPEM.reset(BIO_new(BIO_s_secmem()));
    if (!out.keyPEM || PEM_write_bio_PrivateKey(out.keyPEM.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        out.failure = 10054;
        out.libraryError = true;
        return;
    }
    if (!certificate) {
        out.failure = 10057;
        return;
    }
    out.certificatePEM.reset(BIO_new(BIO_s_mem()));
    if (!out.certificatePEM || PEM_write_bio_X509(out.certificatePEM.get(), certificate) != 1) {
        out.failure = 10056;
        out.libraryError = true;
    }
}

// Parses with the password and writes what it finds; false when parsing fails.
bool Parse(PKCS12* p12, const SecretText& password, Contents& out) {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    if (PKCS12_parse(p12, password.Get(), &key, &certificate, nullptr) != 1) return false;
    WriteContents(key, certificate, out);
    EVP_PKEY_free(key);
    X509_free(certificate);
    return true;
}

// Files written by older programs encrypt with ciphers (RC2, 3DES) that only
// the legacy provider offers. That provider is loaded into a library context
// of its own, made the calling thread's default for this one parse; the keys
// found are turned into text before the context goes.
bool ParseWithLegacyCiphers(PKCS12* p12, const SecretText& password, Contents& out) {
    OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
    if (!context) return false;
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(context, "legacy");
    OSSL_PROVIDER* standard = legacy ? OSSL_PROVIDER_load(context, "default") : nullptr;
    bool parsed = false;
    if (legacy && standard) {
        OSSL_LIB_CTX* previous = OSSL_LIB_CTX_set0_default(context);
        if (previous) {
            parsed = Parse(p12, password, out);
            OSSL_LIB_CTX_set0_default(previous);
        }
    }
    if (standard) OSSL_PROVIDER_unload(standard);
    if (legacy) OSSL_PROVIDER_unload(legacy);
    OSSL_LIB_CTX_free(context);
    return parsed;
}

// The text of a memory channel, referenced without a copy.
GBuffer ChannelText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    GBuffer text;
    if (data && length > 0) text.Attach(data, static_cast<int32_t>(length), static_cast<int32_t>(length));
    return text;
}

}  // namespace

GPair<GX509Certificate, GPrivateKey> LoadPKCS12File(const GPathName& path, const GBuffer& password) {
    GPair<GX509Certificate, GPrivateKey> result;
    const GString pathText = path.GetPlatformString();
    const std::string native = PWin32FileImp::PlatformText(path);

    GOpenSSLUtilities::ClearErrors();
    std::unique_ptr<PKCS12, PKCS12Deleter> p12;
    {
        BIOPtr file(native.empty() ? nullptr : BIO_new_file(native.c_str(), "rb"));
        if (!file) ThrowPathError(10051, pathText);
        p12.reset(d2i_PKCS12_bio(file.get(), nullptr));
    }
    if (!p12) ThrowPathError(10052, pathText);

    Contents contents;
    {
        const SecretText secret(password);
        bool parsed = Parse(p12.get(), secret, contents);
        // A file whose MAC accepts the password but which still does not
        // parse needs the legacy ciphers; a wrong password never gets there.
        // The first attempt's errors stay first on the queue.
        if (!parsed && (!PKCS12_mac_present(p12.get()) ||
                        PKCS12_verify_mac(p12.get(), secret.Get(), secret.Length()) == 1)) {
            contents = Contents();
            parsed = ParseWithLegacyCiphers(p12.get(), secret, contents);
        }
        p12.reset();
        if (!parsed) throw OpenSSLException(PathMessage(10053, pathText));
    }
    if (contents.failure != 0) {
        if (contents.libraryError) throw OpenSSLException(PathMessage(contents.failure, pathText));
        ThrowPathError(contents.failure, pathText);
    }
    GOpenSSLUtilities::ClearErrors();

    result.second = GPrivateKey(ChannelText(contents.keyPEM.get()), GBuffer());
    contents.keyPEM.reset();
    result.first = GX509Certificate(ChannelText(contents.certificatePEM.get()));
    return result;
}
