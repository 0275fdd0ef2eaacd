#pragma once
// A file-backed number: one double, whatever the file wrote. It counts as an
// integer when it lies within the engine's comparison tolerance of its
// truncation, and is then written without a fraction.
#include "GANumberImp.h"
#include "GAObjectNativeImp.h"

class GANumberNativeImp : public GANumberImp, public GAObjectNativeImp {
public:
    // The parser's form.
    explicit GANumberNativeImp(double value);
    // The factory's form.
    GANumberNativeImp(const GAObjectId& id, double value);

    double GetValue() const override { return fValue; }
    // Truncation toward zero, limited to the target's range (NaN gives 0).
    int32_t GetLong() const override;
    int64_t GetInt64() const override;
    bool IsInteger() const override;
    GAObjectImp* GetObjectImp() override { return this; }

    int32_t GetType() const override { return kGANumber; }
    GANumberImp* AsNumber() const override { return const_cast<GANumberNativeImp*>(this); }
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

    int64_t WriteBody(GOutStream& out, const GARenumbering* renumbering,
                      GAStandardSecurityHandler* securityHandler) const override;

private:
    double fValue;
};
