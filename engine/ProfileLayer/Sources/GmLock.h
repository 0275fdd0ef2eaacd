#pragma once
// The cipher, key, password digest and check value of locked action lists
// and profiles.
//
// A locked list is opened when it is loaded, without asking for a password,
// so the key that enciphers it is the program's own: it is the setting
// "Key" of the preferences group "ActionListLock", with a built-in default.
// Sites that exchange locked lists keep the same key; a different key makes
// the lists of another site unreadable (invalid), never readable wrongly.
//
// Enciphered content: salt (16 bytes), IV (12), AES-256-GCM text, tag (16);
// the key is PBKDF2-HMAC-SHA256 of the key setting with that salt.
// Password digest: salt (16 bytes) and PBKDF2-HMAC-SHA256 of the password.
// Check value: HMAC-SHA256, under the content's key, of the lock mode's
// decimal text, the password digest and the enciphered content.
#include <cstdint>

#include "GBuffer.h"

class GADict;
class GPathName;

class GmLock {
public:
    // Elm (number), Epw, Kxl and Emd5 (streams) of a locked root.
    static bool HasLockKeys(const GADict& root);
    static void RemoveLockKeys(const GADict& root);
    // Enciphers the file's bytes into the lock keys of `root`; false, with
    // the root unchanged, when the cipher fails.
    static bool WriteLockKeys(const GADict& root, int32_t lockMode, const GBuffer& passwordDigest,
                              const GPathName& plainFile);
    // Checks and deciphers the lock keys of `root` into a file; false for
    // missing, damaged or foreign keys.
    static bool ReadLockKeys(const GADict& root, int32_t lockMode, GBuffer& passwordDigest,
                             const GPathName& plainFile);

    static const char* const kKeyGroup;
    static const char* const kKeyName;

    // The key setting, or the built-in default when none is set.
    static GBuffer KeyMaterial();

    // Enciphers `plain`; false when the cipher fails.
    static bool Seal(const GBuffer& plain, GBuffer& out);
    // Deciphers what Seal made; false (with `out` emptied) for damaged or
    // foreign content.
    static bool Open(const GBuffer& sealed, GBuffer& out);
    static bool CheckValue(int32_t lockMode, const GBuffer& passwordDigest, const GBuffer& sealed, GBuffer& out);

    static void PasswordDigest(const GBuffer& password, GBuffer& out);
    static bool PasswordMatches(const GBuffer& password, const GBuffer& digest);
};
