/*
 * Serves one stored value through two interfaces, GABoolImp for typed access and GAObjectInlineImp
 * for general object work. The value is set by the constructor and not changed afterwards.
 */
#pragma once
// An in-memory boolean.
#include "GABoolImp.h"
#include "GAObjectInlineImp.h"

class GABoolInlineImp : public GABoolImp, public GAObjectInlineImp {
public:
    GABoolInlineImp(const GADoc& doc, bool value);

    bool GetValue() const override { return fValue != 0; }
    GAObjectImp* GetObjectImp() override { return this; }

    int32_t GetType() const override { return kGABool; }
    // The cast lets const methods such as Hash build a GABool handle, which takes a non-const
    // pointer.
    GABoolImp* AsBool() const override { return const_cast<GABoolInlineImp*>(this); }
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

private:
    uint8_t fValue;
};
