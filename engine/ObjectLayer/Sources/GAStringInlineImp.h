#pragma once
// An in-memory string: its bytes and whether it is written in hexadecimal
// form.
#include "GAObjectInlineImp.h"
#include "GAStringImp.h"
#include "GBuffer.h"

class GAStringInlineImp : public GAStringImp, public GAObjectInlineImp {
public:
    GAStringInlineImp(const GADoc& doc, const GBuffer& bytes);

    void GetText(GString& out) const override;
    void GetBytes(GBuffer& out) const override { out = fBytes; }
    void SetHex(bool hex) override { fHex = hex ? 1 : 0; }
    bool IsHex() const override { return fHex != 0; }
    GAObjectImp* GetObjectImp() override { return this; }

    int32_t GetType() const override { return kGAString; }
    GAStringImp* AsString() const override { return const_cast<GAStringInlineImp*>(this); }
    // The copy is a literal string.
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    // The clone keeps the hexadecimal form.
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

private:
    GBuffer fBytes;
    uint8_t fHex;
};
