#pragma once
// Selects the paths, texts, images and shadings whose own colours ink a
// number of plates ("None" and "All" not counted, tints of 0 not either)
// that meets the comparison with the reference number: operators 1 to 6 as
// the comparator numbers them; any other operator selects nothing.
#include <cstdint>
#include <string>

#include "GComparator.h"
#include "GOVDefaultSelect.h"

class GOVSelectNumOfColorPlates : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 1226;

    GOVSelectNumOfColorPlates(int32_t comparison = GComparatorBase::kLess, int32_t refNum = 2);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    // The operator under key 1, the reference number under key 2.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    int32_t GetComparison() const { return fComparison; }
    int32_t GetRefNum() const { return fRefNum; }
    // The separations a text paints with its fill and stroke, "None" and
    // "All" not counted: what this selection compares.
    static long CountTextPlates(GOText* object);
    // The arguments as a builder passes them: "(5, 2)".
    std::string DescribeArguments() const;

private:
    bool Counts(const GTable<GBuffer>& plates) const;

    int32_t fComparison;
    int32_t fRefNum;
};
