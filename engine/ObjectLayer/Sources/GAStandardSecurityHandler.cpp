/*
 * Turns passwords into a file key and the file key into one key per object, then runs strings and
 * streams through RC4 or AES with that key. Opening derives a trial key from a password, computes
 * the U it would give and compares this with the stored U; an owner password first unlocks the
 * user password held in O. Changing passwords follows a fixed order, settings, O, file key, U,
 * because each step feeds the next. The revision fR selects the password algorithms, while the
 * version fV selects the cipher for the data.
 */
#include "GAStandardSecurityHandler.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string.h>
#include <utility>

#include "GADocSecuritySettings.h"
#include "GAESEnDeCrypt.h"
#include "GAException.h"
#include "GMD5Context.h"
#include "GMemoryInStream.h"
#include "GRC4EnDeCrypt.h"
#include "RC4.h"

namespace {

constexpr int32_t kUnknownHandler = 1000119;
constexpr int32_t kStandardUnknownVersion = 1000121;
constexpr int32_t kUnknownRevision = 1000122;
constexpr int32_t kUnknownPassword = 1000123;
constexpr int32_t kStandardTrailerError = 1000124;
constexpr int32_t kNoRightsToChange = 1000126;

constexpr int32_t kPasswordBytes = 32;
constexpr int32_t kDigestBytes = 16;
constexpr int32_t kMinKeyLength = 5;
constexpr int32_t kMaxKeyLength = 16;
// The extra hashes and the 20 RC4 passes apply from revision 3 on; revision 2 makes do with one
// hash and one pass.
constexpr int32_t kReHashes = 50;
constexpr int32_t kRC4Passes = 20;

// What completes a password to 32 bytes.
const uint8_t kPasswordPadding[kPasswordBytes] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

// Follows the object number and generation in the key of AES objects.
const uint8_t kAESSalt[4] = {0x73, 0x41, 0x6C, 0x54};  // "sAlT"

// Ends the file key's input when metadata stays in the clear.
const uint8_t kMetadataInClear[4] = {0xFF, 0xFF, 0xFF, 0xFF};

// Only the first 16 bytes of U count from revision 3 on; these complete it.
const uint8_t kUPadding[kDigestBytes] = {};

// Permission bits are numbered from 1, so Bit(3) is 1 << 2 = 4 and Bit(12) is 2048.
constexpr uint32_t Bit(int n) { return 1u << (n - 1); }

// P of a document without owner password: everything allowed but assembling.
constexpr int32_t kAllPermissions = 2876;

// Only owned storage is overwritten, since the bytes behind a view belong to someone else. The
// whole capacity is cleared, not just the length, so that remains of longer earlier contents go
// too. explicit_bzero is used because a plain memset before release may be optimised away.
void Wipe(GBuffer& buffer) {
    if (buffer.IsOwned() && buffer.Data() && buffer.Capacity() > 0)
        explicit_bzero(buffer.Data(), static_cast<size_t>(buffer.Capacity()));
    buffer.Clear();
}

// An owned copy of a secret; the old contents are wiped first.
void SetSecret(GBuffer& target, const GBuffer& source) {
    // Wiping the target first would destroy the source if both are the same buffer.
    if (&target == &source) return;
    Wipe(target);
    target.Assign(source.Data(), source.Length());
}

// Raw bytes wiped when they go out of scope.
template <int32_t N>
struct SecretBytes {
    uint8_t data[N] = {};
    SecretBytes() = default;
    // Copying is ruled out so that a secret does not gain a second copy by accident.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    ~SecretBytes() { explicit_bzero(data, sizeof data); }
};

// A GBuffer wiped when it goes out of scope.
struct SecretBuffer {
    GBuffer bytes;
    SecretBuffer() = default;
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;
    ~SecretBuffer() { Wipe(bytes); }
};

// `out` needs room for 32 bytes. A 6-byte password is followed by the first 26 padding bytes, an
// empty one yields the padding alone, and bytes after the 32nd are ignored. Input that already has
// 32 bytes passes through unchanged, which is why the padded form recovered from O works as a user
// password.
void PadPassword(const GBuffer& password, uint8_t* out) {
    const int32_t n = std::min(password.Length(), kPasswordBytes);
    if (n > 0) std::memcpy(out, password.Data(), static_cast<size_t>(n));
    std::memcpy(out + n, kPasswordPadding, static_cast<size_t>(kPasswordBytes - n));
}

// An empty buffer adds nothing, so a document without an ID hashes as if that step were left out.
void HashBuffer(GMD5Context& md5, const GBuffer& buffer) {
    if (buffer.Length() > 0) md5.Update(buffer.Data(), static_cast<size_t>(buffer.Length()));
}

// `rounds` further MD5 hashes, each over the first n bytes of the digest before.
void ReHash(uint8_t* digest, int32_t n, int32_t rounds) {
    GMD5Context md5;
    for (int32_t i = 0; i < rounds; ++i) {
        // Each round starts a fresh hash and writes its digest over its own input. With n = 5 only
        // the first 5 bytes feed the next round, though all 16 are rewritten.
        md5.Init();
        md5.Update(digest, static_cast<size_t>(n));
        md5.Final(digest);
    }
}

// RC4 XORs the data with a key stream, so the same call encrypts and decrypts. The state is
// prepared anew on each call, so every call starts at the beginning of the key stream.
void RC4Apply(const uint8_t* key, int32_t keyLength, uint8_t* data, int32_t length) {
    SecretBytes<kRC4StateSize> state;
    RC4PrepareKey(key, keyLength, state.data);
    RC4Crypt(data, length, state.data);
}

// RC4 under the key with each byte XORed by the round number, for the given
// rounds in order.
void RC4Rounds(const uint8_t* key, int32_t keyLength, uint8_t* data, int32_t length, int32_t first, int32_t last) {
    // Holds 16 bytes, so keyLength must not be larger; PasswordKeyBytes keeps to that limit.
    SecretBytes<kDigestBytes> roundKey;
    // The order of the bounds gives the direction: 1 to 19 when O is made, 19 to 0 when it is
    // undone. The end is tested after the pass, so the last round is included and equal bounds
    // give one pass.
    const int32_t step = first <= last ? 1 : -1;
    for (int32_t round = first;; round += step) {
        // Round 0 leaves the key as it is, so it equals a plain RC4Apply.
        for (int32_t i = 0; i < keyLength; ++i) roundKey.data[i] = static_cast<uint8_t>(key[i] ^ round);
        RC4Apply(roundKey.data, keyLength, data, length);
        if (round == last) break;
    }
}

// Compares without stopping at the first difference, so that the time taken
// tells nothing about how much of a guess was right.
bool SameByteRange(const uint8_t* a, const uint8_t* b, int32_t n) {
    uint8_t difference = 0;
    for (int32_t i = 0; i < n; ++i) difference |= static_cast<uint8_t>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

// Version and revision 0 fail CheckHandler, so a handler that Open or Create has not filled in
// cannot pass for a usable one.
GAStandardSecurityHandler::GAStandardSecurityHandler()
    : fV(0),
      fKeyLength(kMinKeyLength),
      fUserAccess(false),
      fOwnerAccess(false),
      fR(0),
      fP(0),
      fEncryptMetadata(true),
      fStreamMethod(kGACryptIdentity),
      fStringMethod(kGACryptIdentity) {}

GAStandardSecurityHandler::GAStandardSecurityHandler(const GAStandardSecurityHandler& other)
    : fFilter(other.fFilter),
      fV(other.fV),
      fKeyLength(other.fKeyLength),
      fUserAccess(other.fUserAccess),
      fOwnerAccess(other.fOwnerAccess),
      fR(other.fR),
      fP(other.fP),
      fEncryptMetadata(other.fEncryptMetadata),
      fStreamMethod(other.fStreamMethod),
      fStringMethod(other.fStringMethod) {
    // Owned copies throughout, whatever the original's buffers refer to.
    SetSecret(fOwnerPassword, other.fOwnerPassword);
    SetSecret(fUserPassword, other.fUserPassword);
    SetSecret(fFileKey, other.fFileKey);
    fID.Assign(other.fID.Data(), other.fID.Length());
    fO.Assign(other.fO.Data(), other.fO.Length());
    fU.Assign(other.fU.Data(), other.fU.Length());
}

// ID, O and U are not wiped, as they are entries of the document itself.
GAStandardSecurityHandler::~GAStandardSecurityHandler() {
    Wipe(fOwnerPassword);
    Wipe(fUserPassword);
    Wipe(fFileKey);
}

// Commits the finished copy in ChangePasswords. The old values end up in that copy, whose
// destructor wipes the old secrets. A new field has to be exchanged here too, or changes to it
// would be lost.
void GAStandardSecurityHandler::Swap(GAStandardSecurityHandler& other) {
    std::swap(fFilter, other.fFilter);
    std::swap(fV, other.fV);
    std::swap(fKeyLength, other.fKeyLength);
    fOwnerPassword.Swap(other.fOwnerPassword);
    fUserPassword.Swap(other.fUserPassword);
    std::swap(fUserAccess, other.fUserAccess);
    std::swap(fOwnerAccess, other.fOwnerAccess);
    fFileKey.Swap(other.fFileKey);
    fID.Swap(other.fID);
    std::swap(fR, other.fR);
    fO.Swap(other.fO);
    fU.Swap(other.fU);
    std::swap(fP, other.fP);
    std::swap(fEncryptMetadata, other.fEncryptMetadata);
    std::swap(fStreamMethod, other.fStreamMethod);
    std::swap(fStringMethod, other.fStringMethod);
}

// ---------------------------------------------------------------------------
// Making handlers

GAStandardSecurityHandler* GAStandardSecurityHandler::Open(const GString& filter, const GBuffer& O,
                                                           const GBuffer& U, const GBuffer& id, int32_t P,
                                                           int32_t R, int32_t keyLength, int32_t V,
                                                           bool encryptMetadata, int32_t streamMethod,
                                                           int32_t stringMethod, const GBuffer& password) {
    // If a check below throws, the half-filled handler is deleted and its secrets are wiped.
    std::unique_ptr<GAStandardSecurityHandler> handler(new GAStandardSecurityHandler());
    GAStandardSecurityHandler& h = *handler;
    h.fFilter = filter;
    h.fO.Assign(O.Data(), O.Length());
    h.fU.Assign(U.Data(), U.Length());
    h.fID.Assign(id.Data(), id.Length());
    h.fP = P;
    h.fR = R;
    h.fKeyLength = keyLength;
    h.fV = V;
    h.fEncryptMetadata = encryptMetadata;
    h.fStreamMethod = streamMethod;
    h.fStringMethod = stringMethod;
    // Comes before the key length test because it sets the length to 5 for version 1: such a
    // document opens even if its dictionary gives a length of 0.
    h.CheckHandler();
    if (h.fO.Length() != kPasswordBytes || h.fU.Length() != kPasswordBytes) throw GAExLowLevel(kStandardTrailerError);
    // The keys are cut from one MD5 digest: a length outside 5 to 16 bytes
    // cannot be honoured.
    if (h.fKeyLength < kMinKeyLength || h.fKeyLength > kMaxKeyLength) throw GAExLowLevel(kStandardTrailerError);

    const GBuffer none;
    // The given password is tried as user password first and the empty one only if that fails. A
    // document with an empty user password therefore opens even when a wrong password was given.
    if (!password.IsEmpty() && h.AuthenticateUser(password)) {
        SetSecret(h.fUserPassword, password);
        h.fUserAccess = true;
    } else if (h.AuthenticateUser(none)) {
        Wipe(h.fUserPassword);
        h.fUserAccess = true;
    }

    bool givenIsOwner = false;
    // Tried even if the password already worked as user password, since owner access is settled
    // separately. Undoing O yields a candidate user password for any input; only U tells whether
    // it is the right one.
    if (!password.IsEmpty()) {
        SecretBuffer fromO;
        h.UserPasswordFromO(password, fromO.bytes);
        if (h.AuthenticateUser(fromO.bytes)) {
            // A user password that already worked stays as it was given. Otherwise the 32-byte
            // form from O stands in for it and leads to the same file key.
            if (!h.fUserAccess) SetSecret(h.fUserPassword, fromO.bytes);
            h.fUserAccess = true;
            h.fOwnerAccess = true;
            // If O was made from the user password, one password passes both tests; the comparison
            // further down then leaves the owner password empty.
            givenIsOwner = true;
        }
    }
    // An O that opens with the empty password grants owner access to anyone who can read the
    // document, as when both passwords were empty at its making.
    if (!h.fOwnerAccess && h.fUserAccess) {
        SecretBuffer fromO;
        h.UserPasswordFromO(none, fromO.bytes);
        h.fOwnerAccess = h.AuthenticateUser(fromO.bytes);
    }
    // Only a password that opened the owner's door is the owner password: a
    // wrong one given to a document whose owner password is empty must not
    // become the owner password of the next save.
    if (givenIsOwner && password != h.fUserPassword) SetSecret(h.fOwnerPassword, password);

    if (!h.fUserAccess) throw GAExLowLevel(kUnknownPassword);
    // The trial keys were dropped inside AuthenticateUser, so the key is derived once more from
    // the password that was kept.
    h.ComputeFileKey(h.fUserPassword, h.fFileKey);
    return handler.release();
}

GAStandardSecurityHandler* GAStandardSecurityHandler::Create(const GBuffer& userPassword,
                                                             const GBuffer& ownerPassword, const GString& filter,
                                                             const GBuffer& id,
                                                             const GADocSecuritySettings& settings) {
    std::unique_ptr<GAStandardSecurityHandler> handler(new GAStandardSecurityHandler());
    handler->fFilter = filter;
    handler->fID.Assign(id.Data(), id.Length());
    // Both accesses are granted up front because ChangePasswords refuses to work without owner
    // access.
    handler->fUserAccess = true;
    handler->fOwnerAccess = true;
    handler->ChangePasswords(&userPassword, &ownerPassword, &settings);
    // Settings without a level leave the version unset: fail now rather than
    // when the first object is encrypted.
    handler->CheckHandler();
    return handler.release();
}

// ---------------------------------------------------------------------------
// Changing passwords and settings

void GAStandardSecurityHandler::ChangePasswords(const GBuffer* userPassword, const GBuffer* ownerPassword,
                                                const GADocSecuritySettings* settings) {
    if (!fOwnerAccess) throw GAExLowLevel(kNoRightsToChange);
    // Worked out on a copy, so that a failure changes nothing.
    GAStandardSecurityHandler changed(*this);
    // As the copy is the one being changed, the arguments may point to this handler's own
    // passwords.
    if (ownerPassword) SetSecret(changed.fOwnerPassword, *ownerPassword);
    if (userPassword) {
        SetSecret(changed.fUserPassword, *userPassword);
        changed.fUserAccess = true;
    }
    // Has to precede ApplySettings, which drops restrictions when the owner password is empty, and
    // ComputeO, which then falls back on the user password.
    if (changed.fOwnerPassword == changed.fUserPassword) Wipe(changed.fOwnerPassword);
    // Revision, key length, permissions and the metadata flag all enter the computations below, so
    // the settings come first.
    if (settings) changed.ApplySettings(*settings);
    changed.ComputeO(changed.fO);
    // U is made with the file key, and the key depends on the new O.
    changed.ComputeFileKey(changed.fUserPassword, changed.fFileKey);
    changed.ComputeU(changed.fFileKey, changed.fU);
    Swap(changed);
}

void GAStandardSecurityHandler::CheckHandler() {
    if (fFilter.Bytes() != GBuffer("Standard")) throw GAExLowLevel(kUnknownHandler);
    if (fV != 1 && fV != 2 && fV != 4) throw GAExLowLevel(kStandardUnknownVersion);
    if (fR != 2 && fR != 3 && fR != 4) throw GAExLowLevel(kUnknownRevision);
    // Version 1 has a fixed 40-bit key, so another length is overridden rather than rejected.
    if (fV == 1) fKeyLength = kMinKeyLength;
}

void GAStandardSecurityHandler::ApplySettings(const GADocSecuritySettings& settings) {
    // Empty settings leave everything as it stands, the permissions included, even when the
    // passwords change.
    if (settings.IsEmpty()) return;
    const int32_t level = settings.GetLevel();
    const int32_t metadata = settings.GetMetadata();
    // Metadata 1 asks for encryption, 0 keeps the present flag and other values leave metadata in
    // the clear. Level 1 clears the flag regardless, without effect on the key, since
    // ComputeFileKey looks at it only from revision 4 on. The flag must be settled here because
    // level 2 depends on it.
    if (level == 1) {
        fEncryptMetadata = false;
    } else if (metadata == 1) {
        fEncryptMetadata = true;
    } else if (metadata != 0) {
        fEncryptMetadata = false;
    }

    switch (level) {
        case 1:
            fKeyLength = 5;
            fV = 1;
            fR = 2;
            break;
        case 2:
            fKeyLength = 16;
            // Leaving metadata in the clear needs the crypt filters of version 4, so that choice
            // lifts level 2 from version 2 to 4, still with RC4.
            fV = fEncryptMetadata ? 2 : 4;
            fR = fEncryptMetadata ? 3 : 4;
            break;
        case 3:
            fKeyLength = 16;
            fV = 4;
            fR = 4;
            break;
        // Other levels keep the present version, revision and key length. In a handler being
        // created the version is still 0, so CheckHandler below raises kStandardUnknownVersion.
        default:
            break;
    }

    // kAllPermissions is 4 + 8 + 16 + 32 + 256 + 512 + 2048 = 2876, that is bits 3 to 6, 9, 10 and
    // 12, without bit 11.
    if (fOwnerPassword.IsEmpty()) {
        // Without an owner password anyone may change the security, so
        // restrictions would protect nothing.
        fP = kAllPermissions;
    } else {
        // Each group below clears its own bits and then sets those of the choice made; a choice of
        // 0 keeps the bits as they are. Bits outside the groups survive from the old P.
        uint32_t p = static_cast<uint32_t>(fP);
        const int32_t printing = settings.GetPrinting();
        if (printing != 0) {
            // Bit 3 allows printing and bit 12 printing in full quality. Choice 2 sets 4, choice 3
            // sets 4 + 2048 = 2052, or just 4 at revision 2; other non-zero choices forbid
            // printing.
            p &= ~(Bit(3) | Bit(12));
            if (printing == 2) p |= Bit(3);
            if (printing == 3) p |= Bit(3) | (fR >= 3 ? Bit(12) : 0);
        }
        const int32_t changes = settings.GetChanges();
        if (changes != 0) {
            // In the PDF standard these bits allow changing contents (4), annotating (6), filling
            // in forms (9) and assembling pages (11). Choice 6 sets 8 + 32 + 256 = 296, or 40 at
            // revision 2. A choice the level does not offer, such as 2 at level 1, leaves all four
            // cleared.
            p &= ~(Bit(4) | Bit(6) | Bit(9) | Bit(11));
            if (changes == 2 && level != 1) p |= Bit(11);
            if (changes == 3 && level != 1) p |= Bit(9);
            if (changes == 4 && level == 1) p |= Bit(4);
            if (changes == 5) p |= Bit(6) | (fR > 2 ? Bit(9) : 0);
            if (changes == 6) p |= Bit(4) | Bit(6) | (fR > 2 ? Bit(9) : 0);
        }
        const int32_t copying = settings.GetCopying();
        if (copying != 0) {
            // Bit 5 allows copying and bit 10 extraction for accessibility. Choice 2 sets 16 + 512
            // = 528, or 16 at revision 2; choice 3 sets 512 alone, and nothing at level 1.
            p &= ~(Bit(5) | Bit(10));
            if (copying == 2) p |= Bit(5) | (fR > 2 ? Bit(10) : 0);
            if (copying == 3 && level != 1) p |= Bit(10);
        }
        fP = static_cast<int32_t>(p);
    }

    CheckHandler();

    // Versions 1 and 2 need no methods, as MethodFor answers RC4 for them. Level 2 gets here only
    // with metadata in the clear.
    if (fV == 4) {
        if (level == 2) fStreamMethod = fStringMethod = kGACryptRC4;
        if (level == 3) fStreamMethod = fStringMethod = kGACryptAES;
    }
}

// With owner access but no separate owner password the result is an empty buffer, not null. It
// points into the handler, so it must not outlive it, and its contents change with
// ChangePasswords.
const GBuffer* GAStandardSecurityHandler::GetOwnerPassword() const {
    return fOwnerAccess ? &fOwnerPassword : nullptr;
}

const GBuffer* GAStandardSecurityHandler::GetUserPassword() const { return fUserAccess ? &fUserPassword : nullptr; }

// ---------------------------------------------------------------------------
// Passwords, O, U and the file key

int32_t GAStandardSecurityHandler::PasswordKeyBytes() const {
    // Revision 2 uses 5 bytes even if the key length says 16. The clamp to 1 to 16 keeps the count
    // within one MD5 digest.
    return fR == 2 ? kMinKeyLength : std::min(std::max(fKeyLength, 1), kMaxKeyLength);
}

void GAStandardSecurityHandler::ComputeFileKey(const GBuffer& userPassword, GBuffer& key) const {
    SecretBytes<kPasswordBytes> padded;
    // The PDF standard fixes the order of the input: password, O, P, ID, then the metadata marker.
    // Any change to one of them gives another file key, and data encrypted under the old one no
    // longer decrypts.
    PadPassword(userPassword, padded.data);
    GMD5Context md5;
    md5.Update(padded.data, kPasswordBytes);
    HashBuffer(md5, fO);
    const uint32_t p = static_cast<uint32_t>(fP);
    // P is hashed lowest byte first whatever the machine's byte order: 2876 (0x0B3C) gives 3C 0B
    // 00 00.
    const uint8_t pBytes[4] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16),
                               static_cast<uint8_t>(p >> 24)};
    md5.Update(pBytes, sizeof pBytes);
    HashBuffer(md5, fID);
    if (fR >= 4 && !fEncryptMetadata) md5.Update(kMetadataInClear, sizeof kMetadataInClear);
    SecretBytes<kDigestBytes> digest;
    md5.Final(digest.data);
    const int32_t n = PasswordKeyBytes();
    // Only the n bytes that become the key are hashed again, unlike in ComputeO, which feeds on
    // all 16.
    if (fR >= 3) ReHash(digest.data, n, kReHashes);
    Wipe(key);
    key.Assign(digest.data, n);
}

void GAStandardSecurityHandler::ComputeO(GBuffer& O) const {
    // Without an owner password the user password locks the owner's entry.
    const GBuffer& ownerPassword = fOwnerPassword.IsEmpty() ? fUserPassword : fOwnerPassword;
    SecretBytes<kPasswordBytes> padded;
    PadPassword(ownerPassword, padded.data);
    SecretBytes<kDigestBytes> digest;
    GMD5Context md5;
    md5.Update(padded.data, kPasswordBytes);
    md5.Final(digest.data);
    if (fR >= 3) ReHash(digest.data, kDigestBytes, kReHashes);
    const int32_t n = PasswordKeyBytes();

    // The user password is the data and the owner's digest the key, so that the owner password
    // alone can bring the user password back.
    SecretBytes<kPasswordBytes> entry;
    PadPassword(fUserPassword, entry.data);
    RC4Apply(digest.data, n, entry.data, kPasswordBytes);
    // The pass above counts as round 0; with rounds 1 to 19 that makes 20.
    if (fR >= 3) RC4Rounds(digest.data, n, entry.data, kPasswordBytes, 1, kRC4Passes - 1);
    O.Assign(entry.data, kPasswordBytes);
}

void GAStandardSecurityHandler::ComputeU(const GBuffer& key, GBuffer& U) const {
    uint8_t entry[kPasswordBytes];
    // Revision 2 encrypts the bare padding, so U depends on the ID only through the key. Later
    // revisions hash the ID in and encrypt just the 16-byte digest; the filler brings the entry to
    // the 32 bytes that Open demands.
    if (fR == 2) {
        std::memcpy(entry, kPasswordPadding, kPasswordBytes);
        RC4Apply(key.Data(), key.Length(), entry, kPasswordBytes);
    } else {
        GMD5Context md5;
        md5.Update(kPasswordPadding, kPasswordBytes);
        HashBuffer(md5, fID);
        md5.Final(entry);
        RC4Rounds(key.Data(), key.Length(), entry, kDigestBytes, 0, kRC4Passes - 1);
        std::memcpy(entry + kDigestBytes, kUPadding, kDigestBytes);
    }
    U.Assign(entry, kPasswordBytes);
}

// Relies on the stored O, P, ID, revision and key length, so Open fills these in before the first
// call. The handler is not changed, and the trial key is wiped on return.
bool GAStandardSecurityHandler::AuthenticateUser(const GBuffer& password) const {
    SecretBuffer key;
    ComputeFileKey(password, key.bytes);
    GBuffer U;
    ComputeU(key.bytes, U);
    // From revision 3 on only the first half of U is defined.
    const int32_t compared = fR == 2 ? kPasswordBytes : kDigestBytes;
    return fU.Length() >= compared && SameByteRange(U.Data(), fU.Data(), compared);
}

// Repeats the key derivation of ComputeO and has to stay in step with it. A wrong owner password
// raises no error but gives 32 meaningless bytes, so the result counts only once AuthenticateUser
// accepts it.
void GAStandardSecurityHandler::UserPasswordFromO(const GBuffer& ownerPassword, GBuffer& userPassword) const {
    SecretBytes<kPasswordBytes> padded;
    PadPassword(ownerPassword, padded.data);
    SecretBytes<kDigestBytes> digest;
    GMD5Context md5;
    md5.Update(padded.data, kPasswordBytes);
    md5.Final(digest.data);
    if (fR >= 3) ReHash(digest.data, kDigestBytes, kReHashes);
    const int32_t n = PasswordKeyBytes();

    SecretBytes<kPasswordBytes> entry;
    // Reads 32 bytes unchecked; Open has tested the length of O before.
    std::memcpy(entry.data, fO.Data(), kPasswordBytes);
    if (fR == 2) {
        RC4Apply(digest.data, n, entry.data, kPasswordBytes);
    } else {
        RC4Rounds(digest.data, n, entry.data, kPasswordBytes, kRC4Passes - 1, 0);
    }
    Wipe(userPassword);
    userPassword.Assign(entry.data, kPasswordBytes);
}

// ---------------------------------------------------------------------------
// Encrypting and decrypting

int32_t GAStandardSecurityHandler::MethodFor(bool stream) const {
    // These versions know no other cipher, so the method fields are not consulted.
    if (fV == 1 || fV == 2) return kGACryptRC4;
    if (fV == 4) return stream ? fStreamMethod : fStringMethod;
    throw GAExLowLevel(kStandardUnknownVersion);
}

void GAStandardSecurityHandler::ObjectKey(uint32_t number, uint32_t generation, bool aes, GBuffer& key) const {
    // Three bytes of the number and two of the generation, lowest first: object 300, generation 0
    // gives 2C 01 00 00 00. Data decrypts only under the number and generation it was encrypted
    // with.
    const uint8_t id[5] = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                           static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(generation),
                           static_cast<uint8_t>(generation >> 8)};
    GMD5Context md5;
    HashBuffer(md5, fFileKey);
    md5.Update(id, sizeof id);
    if (aes) md5.Update(kAESSalt, sizeof kAESSalt);
    SecretBytes<kDigestBytes> digest;
    md5.Final(digest.data);
    // The file key's own length, which is 5 bytes at revision 2 whatever
    // the dictionary's Length says.
    Wipe(key);
    // A 5-byte file key gives a 10-byte object key; a 16-byte one would give 21, which is cut to
    // the 16 of the digest.
    key.Assign(digest.data, std::min(fFileKey.Length() + 5, kDigestBytes));
}

void GAStandardSecurityHandler::CryptString(GBuffer& bytes, uint32_t number, uint32_t generation,
                                            bool encrypt) const {
    const int32_t method = MethodFor(false);
    if (method == kGACryptIdentity || method == kGACryptNone) return;
    if (method != kGACryptRC4 && method != kGACryptAES) throw GAExLowLevel(kStandardTrailerError);
    SecretBuffer key;
    ObjectKey(number, generation, method == kGACryptAES, key.bytes);
    if (method == kGACryptRC4) {
        // This shortcut is for RC4 alone: under AES even an empty string grows, as it gets an
        // initialisation vector and padding.
        if (bytes.IsEmpty()) return;
        // The bytes may be a view of someone else's storage, which must not
        // be written.
        if (!bytes.IsOwned()) bytes.Assign(bytes.Data(), bytes.Length());
        RC4Apply(key.bytes.Data(), key.bytes.Length(), bytes.Data(), bytes.Length());
        return;
    }
    // AES changes the length, so the output is collected apart: 20 bytes become 16 for the vector
    // plus 32 padded, 48 in all.
    GBuffer result;
    {
        GAESEnDeCrypt aes(new GMemoryInStream(bytes), key.bytes, encrypt ? 0 : 1, 1, GBuffer());
        GBuffer piece;
        while (aes.Read(piece, 4096) > 0) result.Append(piece);
    }
    // Done after the block has ended the filter and the memory stream it took over. If reading
    // throws, `bytes` keeps its old contents.
    bytes.Swap(result);
}

// Not to be applied twice to the same bytes: under RC4 the second call undoes the first, under AES
// it wraps the data again.
void GAStandardSecurityHandler::EncryptString(GBuffer& bytes, uint32_t number, uint32_t generation) const {
    CryptString(bytes, number, generation, true);
}

void GAStandardSecurityHandler::DecryptString(GBuffer& bytes, uint32_t number, uint32_t generation) const {
    CryptString(bytes, number, generation, false);
}

GInStream* GAStandardSecurityHandler::MakeCryptStream(GInStream* source, uint32_t number, uint32_t generation,
                                                      bool encrypt) const {
    // Takes ownership at once, so that the source is deleted if the method turns out to be
    // unusable.
    std::unique_ptr<GInStream> owned(source);
    const int32_t method = MethodFor(true);
    if (method == kGACryptIdentity || method == kGACryptNone) return owned.release();
    if (method != kGACryptRC4 && method != kGACryptAES) throw GAExLowLevel(kStandardTrailerError);
    SecretBuffer key;
    ObjectKey(number, generation, method == kGACryptAES, key.bytes);
    // The filters take the source over as soon as they are constructed, also
    // when their construction fails.
    if (method == kGACryptRC4) return new GRC4EnDeCrypt(owned.release(), key.bytes);
    return new GAESEnDeCrypt(owned.release(), key.bytes, encrypt ? 0 : 1, 1, GBuffer());
}

// Under RC4 this builds the same filter as MakeDecryptStream; the direction matters to AES only.
GInStream* GAStandardSecurityHandler::MakeEncryptStream(GInStream* source, uint32_t number,
                                                        uint32_t generation) const {
    return MakeCryptStream(source, number, generation, true);
}

GInStream* GAStandardSecurityHandler::MakeDecryptStream(GInStream* source, uint32_t number,
                                                        uint32_t generation) const {
    return MakeCryptStream(source, number, generation, false);
}
