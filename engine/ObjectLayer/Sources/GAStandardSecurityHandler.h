#pragma once
// The password-based standard security handler of PDF files: RC4 keys of 40
// to 128 bits (versions 1 and 2, revisions 2 and 3) and the crypt filter
// "StdCF" with RC4 ("V2") or AES-128 ("AESV2") (version 4, revision 4). It
// checks a password against the O and U entries of an encryption
// dictionary, derives the file key and the key of every object, encrypts and
// decrypts strings and streams, and computes new O, U and P entries when the
// passwords or the security settings change. All hashing is MD5.
//
// The handler keeps passwords and keys in memory only, and wipes them when
// it lets go of them.
//
// Failures raise GAExLowLevel: 1000119 for a Filter other than "Standard",
// 1000121 for an unknown version, 1000122 for an unknown revision, 1000123
// when no password grants access, 1000124 for unusable entries and 1000126
// for a change of passwords without owner access.
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"

class GADocSecuritySettings;
class GInStream;

class GAStandardSecurityHandler {
public:
    // How strings or streams are encrypted under version 4.
    enum {
        kGACryptIdentity = 1,  // "Identity": data unchanged
        kGACryptNone = 2,      // a crypt filter without method, or "None": data unchanged
        kGACryptRC4 = 4,       // "V2"
        kGACryptAES = 8        // "AESV2", AES-128 in CBC mode
    };

    // The handler of an encrypted document being opened: the entries of its
    // encryption dictionary (as GAReadEncryptDict reads them), the first
    // element of the trailer's ID and the password to try (empty for none).
    // The password may be the user or the owner password; the empty password
    // is tried as well. The caller owns the result.
    static GAStandardSecurityHandler* Open(const GString& filter, const GBuffer& O, const GBuffer& U,
                                           const GBuffer& id, int32_t P, int32_t R, int32_t keyLength, int32_t V,
                                           bool encryptMetadata, int32_t streamMethod, int32_t stringMethod,
                                           const GBuffer& password);
    // The handler that newly encrypts a document, with both accesses. The
    // settings decide version, revision, key length and whether metadata is
    // encrypted, so their level must not be 0 (and, for levels 2 and 3,
    // neither their metadata value); settings that leave the version open
    // raise 1000121. The caller owns the result.
    static GAStandardSecurityHandler* Create(const GBuffer& userPassword, const GBuffer& ownerPassword,
                                             const GString& filter, const GBuffer& id,
                                             const GADocSecuritySettings& settings);

    // A deep copy: a save that changes the security works on a copy, so that
    // the document's handler stays as it is until the save is complete.
    GAStandardSecurityHandler(const GAStandardSecurityHandler& other);
    GAStandardSecurityHandler& operator=(const GAStandardSecurityHandler&) = delete;
    ~GAStandardSecurityHandler();

    // New passwords and settings (each null for no change), then new O, U
    // and file key. Needs owner access (1000126 otherwise). A new user
    // password grants user access. When the user and owner passwords end up
    // equal, the owner password is emptied: O is then made from the user
    // password. On failure the handler is left as it was.
    void ChangePasswords(const GBuffer* userPassword, const GBuffer* ownerPassword,
                         const GADocSecuritySettings* settings);

    // The passwords a save needs to encrypt the document again: each only
    // when its access was granted, else null. The user password may be the
    // 32-byte padded form recovered from O.
    const GBuffer* GetOwnerPassword() const;
    const GBuffer* GetUserPassword() const;

    // In place, under the key of the indirect object with that number and
    // generation. AES output carries a fresh initialisation vector before
    // the padded data; AES input must be such data (GSimpleException 2452 or
    // 2453 otherwise).
    void EncryptString(GBuffer& bytes, uint32_t number, uint32_t generation) const;
    void DecryptString(GBuffer& bytes, uint32_t number, uint32_t generation) const;
    // A new stream over `source` that takes it over (and deletes it with
    // itself, also when making it fails), or `source` itself when the data
    // stays unchanged.
    GInStream* MakeEncryptStream(GInStream* source, uint32_t number, uint32_t generation) const;
    GInStream* MakeDecryptStream(GInStream* source, uint32_t number, uint32_t generation) const;

    // The entries of the encryption dictionary as they stand.
    const GString& GetFilter() const { return fFilter; }
    int32_t GetV() const { return fV; }
    int32_t GetR() const { return fR; }
    // In bytes, 5 to 16.
    int32_t GetKeyLength() const { return fKeyLength; }
    // Permission flags; bit 1 of the PDF standard is the lowest bit.
    int32_t GetP() const { return fP; }
    const GBuffer& GetO() const { return fO; }
    const GBuffer& GetU() const { return fU; }
    bool GetEncryptMetadata() const { return fEncryptMetadata; }
    // One of the kGACrypt codes; they matter only under version 4.
    int32_t GetStreamMethod() const { return fStreamMethod; }
    int32_t GetStringMethod() const { return fStringMethod; }
    // The first element of the trailer's ID.
    const GBuffer& GetID() const { return fID; }

    // Whether the document may be read, and whether its security may be changed.
    bool HasUserAccess() const { return fUserAccess; }
    bool HasOwnerAccess() const { return fOwnerAccess; }
    // The file key derived from the user password.
    const GBuffer& GetFileKey() const { return fFileKey; }

private:
    GAStandardSecurityHandler();

    void CheckHandler();
    void ApplySettings(const GADocSecuritySettings& settings);
    void Swap(GAStandardSecurityHandler& other);

    // Bytes of the RC4 keys made from passwords: 5 at revision 2, else the key length.
    int32_t PasswordKeyBytes() const;
    void ComputeFileKey(const GBuffer& userPassword, GBuffer& key) const;
    void ComputeO(GBuffer& O) const;
    void ComputeU(const GBuffer& key, GBuffer& U) const;
    bool AuthenticateUser(const GBuffer& password) const;
    void UserPasswordFromO(const GBuffer& ownerPassword, GBuffer& userPassword) const;

    // The method for strings or streams; 1000121 for an unknown version.
    int32_t MethodFor(bool stream) const;
    void ObjectKey(uint32_t number, uint32_t generation, bool aes, GBuffer& key) const;
    void CryptString(GBuffer& bytes, uint32_t number, uint32_t generation, bool encrypt) const;
    GInStream* MakeCryptStream(GInStream* source, uint32_t number, uint32_t generation, bool encrypt) const;

    GString fFilter;
    int32_t fV;
    int32_t fKeyLength;
    GBuffer fOwnerPassword;
    GBuffer fUserPassword;
    bool fUserAccess;
    bool fOwnerAccess;
    GBuffer fFileKey;
    GBuffer fID;
    int32_t fR;
    GBuffer fO;
    GBuffer fU;
    int32_t fP;
    bool fEncryptMetadata;
    int32_t fStreamMethod;
    int32_t fStringMethod;
};
