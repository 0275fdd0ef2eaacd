/*
 * Turns preference text into authenticated hexadecimal text and back with a per-user key file.
 * Both directions fetch the key through UserKey, but only enciphering may create it. The binary
 * form is nonce, cipher text and tag in one buffer, so the two functions must agree on the
 * offsets. Output is assigned only after every step has succeeded.
 */
#include "PreferenceCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ApplicationFolders.h"
#include "FileIO.h"
#include "FileReplacement.h"
#include "platform/PlatformRandom.h"

namespace KvelSys {
namespace Core {

namespace {

constexpr size_t kUserKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

typedef std::vector<unsigned char> CipherBytes;

// Wipes the key when it goes out of use.
struct KeyBytes : CipherBytes {
    // OPENSSL_cleanse is not optimised away as a plain memset before a release could be. Helpers
    // take the base type, so the wiping depends on the caller declaring its key as KeyBytes.
    ~KeyBytes() { OPENSSL_cleanse(data(), size()); }
};

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
typedef std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> CipherContext;

bool ReadUserKey(const std::string& path, CipherBytes& key) {
    FileIO file(SpecOfFilePath(path));
    // A file of any other length is refused, so a truncated key is not used.
    if (!file.Open(1) || file.GetSize() != kUserKeySize) return false;
    key.assign(kUserKeySize, 0);
    return file.Read(key.data(), kUserKeySize) == kUserKeySize;
}

// A new key is written beside its place and moved there only when whole; a
// key that another process placed first wins.
bool MakeUserKey(const std::string& path, CipherBytes& key) {
    key.assign(kUserKeySize, 0);
    if (ovplatform::RandomBytes(key.data(), kUserKeySize) != 0) return false;
    std::string bytes(key.begin(), key.end());
    const bool placed = WriteFileWhole(path, bytes, false);
    // The string is a second copy of the key outside KeyBytes and has to be wiped separately.
    OPENSSL_cleanse(&bytes[0], bytes.size());
    if (placed) return true;
    // Reading back what is now in place makes both processes use the same key instead of each
    // keeping its own.
    return ReadUserKey(path, key);
}

bool UserKey(bool create, CipherBytes& key) {
    FileSpec folder;
    if (!FindFolder(folder, FourCharCode("pref"), create) || !folder.IsSet()) return false;
    std::string path;
    folder.GetPath(path);
    if (path.empty()) return false;
    if (path.back() != '/') path += '/';
    path += "Preferences Key";
    if (ReadUserKey(path, key)) return true;
    // Deciphering passes false: a newly made key could not open any existing text.
    return create && MakeUserKey(path, key);
}

std::string HexOfBytes(const CipherBytes& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        // High half first: the byte 0x4F becomes "4F".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts either letter case. On failure the output may hold the bytes read before the bad digit,
// so callers must not use it.
bool BytesOfHex(const std::string& hex, CipherBytes& bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]), low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<unsigned char>(high << 4 | low));
    }
    return true;
}

}  // namespace

bool EncipherPreferenceText(const std::string& plain, std::string& hex) {
    hex.clear();
    KeyBytes key;
    if (!UserKey(true, key)) return false;
    // Five bytes of text need 12 + 5 + 16 = 33 bytes, which become 66 digits.
    CipherBytes out(kNonceSize + plain.size() + kTagSize);
    // Reusing a nonce with the same key breaks GCM, so each call draws a new one; equal texts
    // therefore give different results. It is stored at the front because deciphering needs it.
    if (ovplatform::RandomBytes(out.data(), kNonceSize) != 0) return false;
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) != 1)
        return false;
    // Empty text skips this step, leaving length at 0; the tag is still computed and the result is
    // 28 bytes.
    if (!plain.empty() &&
        EVP_EncryptUpdate(context.get(), out.data() + kNonceSize, &length,
                          reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1)
        return false;
    int tail = 0;
    // GCM pads nothing and this call adds no cipher text, which is why the tag can go directly at
    // plain.size() past the nonce.
    if (EVP_EncryptFinal_ex(context.get(), out.data() + kNonceSize + length, &tail) != 1) return false;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + kNonceSize + plain.size()) != 1)
        return false;
    hex = HexOfBytes(out);
    return true;
}

bool DecipherPreferenceText(const std::string& hex, std::string& plain) {
    plain.clear();
    CipherBytes in;
    // The shortest valid input is nonce plus tag, 28 bytes or 56 digits; the check also keeps the
    // subtraction below from wrapping.
    if (!BytesOfHex(hex, in) || in.size() < kNonceSize + kTagSize) return false;
    KeyBytes key;
    if (!UserKey(false, key)) return false;
    const size_t size = in.size() - kNonceSize - kTagSize;
    // The extra byte keeps the buffer non-empty when the enciphered text was empty.
    CipherBytes out(size + 1);
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), in.data()) != 1)
        return false;
    if (size > 0 && EVP_DecryptUpdate(context.get(), out.data(), &length, in.data() + kNonceSize,
                                      static_cast<int>(size)) != 1)
        return false;
    // The expected tag must be set before the final call, which does the comparison.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, in.data() + kNonceSize + size) != 1)
        return false;
    int tail = 0;
    // Until this succeeds the deciphered bytes are unverified; a wrong key or altered text ends
    // here with plain still empty.
    if (EVP_DecryptFinal_ex(context.get(), out.data() + length, &tail) != 1) return false;
    plain.assign(reinterpret_cast<const char*>(out.data()), size);
    return true;
}

}  // namespace Core
}  // namespace KvelSys
