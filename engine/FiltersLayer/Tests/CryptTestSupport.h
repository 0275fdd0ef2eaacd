#pragma once
// Helpers for the cipher and digest tests: hexadecimal texts, a scripted
// source stream and an independent implementation (libcrypto) to compare with.
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "FilterTestSupport.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "OvTestSupport.h"

namespace crypttest {

inline std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

inline std::string ToHex(const std::string& bytes) { return ovtest::HexText(bytes); }

// Everything the stream yields, read with the given max, checking the Read
// contract on the way.
inline std::string ReadCipherOutput(GInStream& stream, int32_t max) {
    return filtertest::ReadToEnd<std::string>(stream, max, filtertest::ReadCheck::kContract);
}

// What a test wants to know about a source after the filter is gone.
struct SourceLog {
    int reads = 0;
    int destroyed = 0;
};

// A source over fixed bytes that delivers at most `piece` bytes per Read
// (short reads in the middle of the data), can refuse to be cloned, can throw
// at a given Read, and can hand out views of its own bytes instead of copies.
class ScriptedSource : public GInStream {
public:
    ScriptedSource(std::string bytes, int32_t piece, SourceLog* log = nullptr)
        : fBytes(std::move(bytes)), fPiece(piece), fLog(log) {}
    ~ScriptedSource() override {
        if (fLog) ++fLog->destroyed;
    }

    ScriptedSource* Clonable(bool on) {
        fClonable = on;
        return this;
    }
    ScriptedSource* ThrowAtRead(int read, int32_t id) {
        fThrowAt = read;
        fThrowId = id;
        return this;
    }
    ScriptedSource* HandOutViews(bool on) {
        fViews = on;
        return this;
    }
    const std::string& Bytes() const { return fBytes; }

    GInStream* Clone() override {
        if (!fClonable) return nullptr;
        auto* clone = new ScriptedSource(fBytes, fPiece, nullptr);
        clone->fPosition = fPosition;
        clone->fViews = fViews;
        return clone;
    }
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        ++fReadCount;
        if (fLog) ++fLog->reads;
        if (fThrowAt == fReadCount) throw GSimpleException(fThrowId);
        if (max <= 0) return -1;
        const size_t n = std::min<size_t>(static_cast<size_t>(std::min(max, fPiece)), fBytes.size() - fPosition);
        if (n == 0) return -1;
        if (fViews) {
            out.Attach(fBytes.data() + fPosition, static_cast<int32_t>(n));
        } else {
            out.Assign(fBytes.data() + fPosition, static_cast<int32_t>(n));
        }
        fPosition += n;
        return static_cast<int32_t>(n);
    }
    void Rewind() override { fPosition = 0; }

private:
    std::string fBytes;
    int32_t fPiece;
    SourceLog* fLog;
    size_t fPosition = 0;
    bool fClonable = true;
    bool fViews = false;
    int fReadCount = 0;
    int fThrowAt = 0;
    int32_t fThrowId = 0;
};

// One pass of a libcrypto cipher ("AES-128-CBC", "RC4" ...) over `in`.
inline std::string Evp(const char* name, const std::string& key, const std::string& iv, const std::string& in,
                       bool encrypt, bool padding) {
    // RC4 lives in the legacy provider; loading it once keeps the default one
    // in use as well.
    static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* fallback = OSSL_PROVIDER_load(nullptr, "default");
    (void)legacy;
    (void)fallback;
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
    if (!cipher) throw std::runtime_error(std::string("no cipher ") + name);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    std::string out(in.size() + 32, '\0');
    int written = 0;
    int last = 0;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    const auto* ivBytes = iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
    bool ok = EVP_CipherInit_ex2(context, cipher, nullptr, nullptr, encrypt ? 1 : 0, nullptr) == 1 &&
              EVP_CIPHER_CTX_set_key_length(context, static_cast<int>(key.size())) == 1 &&
              EVP_CipherInit_ex2(context, nullptr, keyBytes, ivBytes, encrypt ? 1 : 0, nullptr) == 1 &&
              EVP_CIPHER_CTX_set_padding(context, padding ? 1 : 0) == 1 &&
              EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(&out[0]), &written,
                               reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) == 1 &&
              EVP_CipherFinal_ex(context, reinterpret_cast<unsigned char*>(&out[0]) + written, &last) == 1;
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(cipher);
    if (!ok) throw std::runtime_error(std::string("cipher failed: ") + name);
    out.resize(static_cast<size_t>(written + last));
    return out;
}

inline const char* AesCbcName(size_t keyLength) {
    return keyLength == 16 ? "AES-128-CBC" : keyLength == 24 ? "AES-192-CBC" : "AES-256-CBC";
}

inline const char* AesEcbName(size_t keyLength) {
    return keyLength == 16 ? "AES-128-ECB" : keyLength == 24 ? "AES-192-ECB" : "AES-256-ECB";
}

// The MD5 digest of data, computed by libcrypto.
inline std::string ReferenceMD5(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// The test suite of RFC 1321, appendix A.5.
struct Rfc1321Case {
    const char* message;
    const char* digest;
};

inline constexpr Rfc1321Case kRfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

}  // namespace crypttest
