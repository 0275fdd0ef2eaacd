#pragma once
// A file-backed string: its bytes and two flags. Hex: written in
// hexadecimal form. Unicode: the bytes are UTF-16 in little-endian order
// without a byte-order mark, written big-endian behind the mark FE FF.
#include "GAObjectNativeImp.h"
#include "GAStringImp.h"
#include "GBuffer.h"

class GAStringNativeImp : public GAStringImp, public GAObjectNativeImp {
public:
    // The parser's form: `hex` as the file wrote the string.
    GAStringNativeImp(const GBuffer& bytes, bool hex);
    // The factory's form; both flags clear.
    GAStringNativeImp(const GAObjectId& id, const GBuffer& bytes);

    void GetText(GString& out) const override;
    void GetBytes(GBuffer& out) const override { out = fBytes; }
    // Marks the string changed.
    void SetHex(bool hex) override;
    bool IsHex() const override { return fHex != 0; }
    GAObjectImp* GetObjectImp() override { return this; }
    // No change mark.
    void SetUnicode(bool unicode) { fUnicode = unicode ? 1 : 0; }
    bool IsUnicode() const { return fUnicode != 0; }

    int32_t GetType() const override { return kGAString; }
    GAStringImp* AsString() const override { return const_cast<GAStringNativeImp*>(this); }
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

    // Decrypts the bytes in place with the key of the string's number and
    // generation (its owner's for a direct string).
    void Decrypt(GAStandardSecurityHandler* securityHandler) override;
    // Encrypted with the saved number and generation when a handler is
    // given and the string belongs to an indirect object.
    int64_t WriteBody(GOutStream& out, const GARenumbering* renumbering,
                      GAStandardSecurityHandler* securityHandler) const override;

private:
    // The bytes as the file holds them: with the Unicode flag, big-endian
    // behind the byte-order mark.
    void GetStoredBytes(GBuffer& out) const;

    GBuffer fBytes;
    uint8_t fHex;
    uint8_t fUnicode;
};
