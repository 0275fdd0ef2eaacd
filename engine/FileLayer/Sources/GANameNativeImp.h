/*
 * Joins the name interface and the file-backed object base in one class around a byte buffer that
 * the constructors fill and the methods only read.
 */
#pragma once
// A file-backed name: its bytes without the slash and without escapes.
#include "GANameImp.h"
#include "GAObjectNativeImp.h"
#include "GBuffer.h"

class GANameNativeImp : public GANameImp, public GAObjectNativeImp {
public:
    // The parser's form.
    explicit GANameNativeImp(const GBuffer& bytes);
    // The factory's form.
    GANameNativeImp(const GAObjectId& id, const GBuffer& bytes);

    void GetString(GBuffer& out) const override { out = fBytes; }
    bool Equals(const GBuffer& bytes) const override { return fBytes == bytes; }
    // Leads from the name interface back to the object that carries it, as AsName leads the other
    // way.
    GAObjectImp* GetObjectImp() override { return this; }

    int32_t GetType() const override { return kGAName; }
    // Callers get a mutable interface from a const query, hence the cast; it points into this same
    // object.
    GANameImp* AsName() const override { return const_cast<GANameNativeImp*>(this); }
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

    // " /" and the escaped bytes.
    int64_t WriteBody(GOutStream& out, const GARenumbering* renumbering,
                      GAStandardSecurityHandler* securityHandler) const override;

private:
    // Kept unescaped, so Equals and Hash can work on plain bytes; escapes are added only in
    // WriteBody.
    GBuffer fBytes;
};
