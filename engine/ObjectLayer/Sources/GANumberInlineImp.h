#pragma once
// An in-memory number, kept as a double.
#include "GANumberImp.h"
#include "GAObjectInlineImp.h"

class GANumberInlineImp : public GANumberImp, public GAObjectInlineImp {
public:
    GANumberInlineImp(const GADoc& doc, double value);

    double GetValue() const override { return fValue; }
    int32_t GetLong() const override;
    int64_t GetInt64() const override;
    // Whether the value equals its 32-bit truncation exactly.
    bool IsInteger() const override;
    GAObjectImp* GetObjectImp() override { return this; }

    int32_t GetType() const override { return kGANumber; }
    GANumberImp* AsNumber() const override { return const_cast<GANumberInlineImp*>(this); }
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

private:
    double fValue;
};
