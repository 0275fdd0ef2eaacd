/*
 * Enciphers a file's content into four entries of a root dictionary and turns them back into a
 * file. Writing seals the bytes and computes a check value over lock mode, password digest and
 * sealed bytes before it touches the root; reading verifies that value and the cipher's own tag
 * before it creates the file. Both derive the content key from KeyMaterial and the salt at the
 * front of the sealed bytes, so the setting must be the same at both times. The user's password
 * has no part in that key: its digest only serves to test a password.
 */
#include "GmLock.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GName.h"
#include "GPathName.h"
#include "GPrefModule.h"
#include "GStreamUtilities.h"
#include "GTable.h"
#include "GString.h"
#include "GUTF8Encoding.h"

const char* const GmLock::kKeyGroup = "ActionListLock";
const char* const GmLock::kKeyName = "Key";

namespace {

// These lengths are the layout of stored content and digests, and the round counts below are not
// stored with them. Changing any of them, or the default key text, makes data written earlier fail
// its checks.
constexpr int32_t kGmLockSalt = 16;
constexpr int32_t kGmLockIV = 12;
constexpr int32_t kGmLockTag = 16;
constexpr int32_t kGmLockKey = 32;
constexpr int kGmLockContentRounds = 10000;
constexpr int kGmLockPasswordRounds = 100000;
const char kGmLockDefaultKey[] = "Ostrix Vudurudiz stored action lists and profiles";

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
// until the buffer is full.
bool GmLockRandom(uint8_t* out, size_t n) {
    while (n > 0) {
        const ssize_t got = getrandom(out, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// Reads 16 bytes at `salt` and writes 32 at `key`, whatever the caller's buffers hold.
bool GmLockDerive(const GBuffer& secret, const uint8_t* salt, int rounds, uint8_t* key) {
    return PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(secret.Data()), secret.Length(), salt, kGmLockSalt, rounds,
                             EVP_sha256(), kGmLockKey, key) == 1;
}

bool GmLockContentKey(const GBuffer& sealed, uint8_t* key) {
    // The shortest valid content is 16 + 12 + 16 = 44 bytes, an empty text. Open relies on this
    // test to keep its text length from going negative.
    if (sealed.Length() < kGmLockSalt + kGmLockIV + kGmLockTag) return false;
    return GmLockDerive(GmLock::KeyMaterial(), sealed.Data(), kGmLockContentRounds, key);
}

const char* const kGmLockKeys[] = {"Elm", "Epw", "Kxl", "Emd5"};

bool GmLockIsType(const GADict& root, const char* key, int32_t type) {
    GAObject object;
    root.Get(object, GName(key));
    return object.IsValid() && object.GetType() == type;
}

// Does not check the type, so HasLockKeys has to succeed first.
void GmLockStreamBytes(const GADict& root, const char* key, GBuffer& out) {
    GAObject object;
    root.Get(object, GName(key));
    GAStream(object).GetData(out);
}

// The stream is made indirect because PDF allows streams only as indirect objects.
GAStream GmLockStream(const GADoc& doc, const GBuffer& data) {
    return GAStream(doc, GADict(doc, kGADirect), data, GTable<GAFilter>(), kGAIndirect);
}

}  // namespace

bool GmLock::HasLockKeys(const GADict& root) {
    return GmLockIsType(root, "Elm", kGANumber) && GmLockIsType(root, "Epw", kGAStream) &&
           GmLockIsType(root, "Kxl", kGAStream) && GmLockIsType(root, "Emd5", kGAStream);
}

void GmLock::RemoveLockKeys(const GADict& root) {
    for (const char* key : kGmLockKeys) root.Remove(GName(key));
}

bool GmLock::WriteLockKeys(const GADict& root, int32_t lockMode, const GBuffer& passwordDigest,
                           const GPathName& plainFile) {
    GBuffer plain;
    {
        GFileInStream in(plainFile);
        GStreamReadAll(in, plain);
    }
    GBuffer sealed;
    const bool sealedOk = Seal(plain, sealed);
    // Wiped before the result is looked at, so a failed sealing leaves no plain bytes in this
    // buffer either.
    OPENSSL_cleanse(plain.Data(), static_cast<size_t>(plain.Length()));
    if (!sealedOk) return false;
    GBuffer check;
    if (!CheckValue(lockMode, passwordDigest, sealed, check)) return false;
    const GADoc doc = root.GetDoc();
    root.Put(GName("Elm"), GANumber(doc, lockMode, kGADirect));
    root.Put(GName("Epw"), GmLockStream(doc, passwordDigest));
    root.Put(GName("Kxl"), GmLockStream(doc, sealed));
    root.Put(GName("Emd5"), GmLockStream(doc, check));
    return true;
}

// The lock mode checked is the caller's; Elm is only tested for being a number. A mode other than
// the one used in writing makes the check value differ.
bool GmLock::ReadLockKeys(const GADict& root, int32_t lockMode, GBuffer& passwordDigest, const GPathName& plainFile) {
    if (!HasLockKeys(root)) return false;
    GBuffer digest, sealed, stored;
    GmLockStreamBytes(root, "Epw", digest);
    GmLockStreamBytes(root, "Kxl", sealed);
    GmLockStreamBytes(root, "Emd5", stored);
    GBuffer check;
    // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
    // both sides; its time does not depend on where they differ.
    if (!CheckValue(lockMode, digest, sealed, check) || check.Length() != stored.Length() ||
        CRYPTO_memcmp(check.Data(), stored.Data(), static_cast<size_t>(check.Length())) != 0) {
        return false;
    }
    GBuffer plain;
    if (!Open(sealed, plain)) return false;
    {
        GFileOutStream out(plainFile, true);
        out.Write(plain);
        out.Flush();
    }
    OPENSSL_cleanse(plain.Data(), static_cast<size_t>(plain.Length()));
    // Set only at the end, so a false result leaves the caller's digest as it was.
    passwordDigest = digest;
    return true;
}

GBuffer GmLock::KeyMaterial() {
    const GString setting = GPrefModule::GetString(GBuffer(kKeyGroup), GBuffer(kKeyName));
    if (setting.IsEmpty()) return GBuffer(kGmLockDefaultKey);
    return setting.Converted(GUTF8Encoding::Instance());
}

bool GmLock::Seal(const GBuffer& plain, GBuffer& out) {
    uint8_t head[kGmLockSalt + kGmLockIV];
    // Salt and IV are new for each call, so sealing the same bytes twice gives different results.
    // GCM must not use an IV twice under one key.
    if (!GmLockRandom(head, sizeof head)) return false;
    uint8_t key[kGmLockKey];
    if (!GmLockDerive(KeyMaterial(), head, kGmLockContentRounds, key)) return false;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (!context) return false;
    GBuffer result(head, static_cast<int32_t>(sizeof head));
    // GCM text is as long as its input: 100 plain bytes give 28 + 100 + 16 = 144.
    result.SetLength(static_cast<int32_t>(sizeof head) + plain.Length() + kGmLockTag);
    int written = 0;
    int final = 0;
    // The tag can be fetched only after the final step. The chain stops at the first failure, and
    // the clean-up below runs either way.
    const bool ok = EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, key, head + kGmLockSalt) == 1 &&
                    EVP_EncryptUpdate(context, result.Data() + sizeof head, &written, plain.Data(), plain.Length()) ==
                        1 &&
                    EVP_EncryptFinal_ex(context, result.Data() + sizeof head + written, &final) == 1 &&
                    EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, kGmLockTag,
                                        result.Data() + sizeof head + written + final) == 1;
    EVP_CIPHER_CTX_free(context);
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) return false;
    out = result;
    return true;
}

bool GmLock::Open(const GBuffer& sealed, GBuffer& out) {
    out = GBuffer();
    uint8_t key[kGmLockKey];
    if (!GmLockContentKey(sealed, key)) return false;
    const int32_t textLength = sealed.Length() - kGmLockSalt - kGmLockIV - kGmLockTag;
    const uint8_t* text = sealed.Data() + kGmLockSalt + kGmLockIV;
    GBuffer result;
    result.SetLength(textLength);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (!context) return false;
    int written = 0;
    int final = 0;
    uint8_t tag[kGmLockTag];
    std::memcpy(tag, text + textLength, kGmLockTag);
    // The expected tag is set before the final step, which verifies it. Until then the deciphered
    // bytes are unproven, so they stay in the local result.
    const bool ok =
        EVP_DecryptInit_ex(context, EVP_aes_256_gcm(), nullptr, key, sealed.Data() + kGmLockSalt) == 1 &&
        EVP_DecryptUpdate(context, result.Data(), &written, text, textLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, kGmLockTag, tag) == 1 &&
        EVP_DecryptFinal_ex(context, result.Data() + written, &final) == 1;
    EVP_CIPHER_CTX_free(context);
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) return false;
    out = result;
    return true;
}

bool GmLock::CheckValue(int32_t lockMode, const GBuffer& passwordDigest, const GBuffer& sealed, GBuffer& out) {
    uint8_t key[kGmLockKey];
    if (!GmLockContentKey(sealed, key)) return false;
    GBuffer message(lockMode);
    // The zero byte ends the mode's decimal text, so mode 1 before a digest starting with the
    // character 2 differs from mode 12.
    message.AppendByte(0);
    message.Append(passwordDigest);
    message.AppendByte(0);
    message.Append(sealed);
    uint8_t mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    const bool ok = HMAC(EVP_sha256(), key, kGmLockKey, message.Data(), static_cast<size_t>(message.Length()), mac,
                         &macLength) != nullptr;
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) return false;
    out = GBuffer(mac, static_cast<int32_t>(macLength));
    return true;
}

// Gives 48 bytes, the salt and then the derived key, or an empty buffer on failure. The salt is
// random, so two digests of one password differ and must be tested with PasswordMatches, not
// compared.
void GmLock::PasswordDigest(const GBuffer& password, GBuffer& out) {
    uint8_t digest[kGmLockSalt + kGmLockKey];
    if (!GmLockRandom(digest, kGmLockSalt) ||
        !GmLockDerive(password, digest, kGmLockPasswordRounds, digest + kGmLockSalt)) {
        out = GBuffer();
        return;
    }
    out = GBuffer(digest, static_cast<int32_t>(sizeof digest));
}

bool GmLock::PasswordMatches(const GBuffer& password, const GBuffer& digest) {
    // An empty digest, as left by a failed PasswordDigest, matches no password.
    if (digest.Length() != kGmLockSalt + kGmLockKey) return false;
    uint8_t derived[kGmLockKey];
    if (!GmLockDerive(password, digest.Data(), kGmLockPasswordRounds, derived)) return false;
    const bool same = CRYPTO_memcmp(derived, digest.Data() + kGmLockSalt, kGmLockKey) == 0;
    OPENSSL_cleanse(derived, sizeof derived);
    return same;
}
