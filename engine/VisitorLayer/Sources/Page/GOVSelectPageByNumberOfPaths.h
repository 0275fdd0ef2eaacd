#pragma once
// Selects a page whose number of sub-paths (those of clipping paths
// included) passes a comparison with a value, decided at the end of the
// page. Comparison ("CompareOperator"): 1 less than, 2 at most, 3 equal, 4
// not equal, 5 at least, 6 more than; any other never holds.
#include <cstdint>

#include "GComparator.h"
#include "GOVDefaultSelect.h"

class GOVSelectPageByNumberOfPaths : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4742;

    GOVSelectPageByNumberOfPaths(int32_t op, int32_t compareValue);
    GOVSelectPageByNumberOfPaths(const GOVSelectPageByNumberOfPaths& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectPageByNumberOfPaths(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectSubPath(GOSubPath* object) override;
    bool SelectEndPage(GOPage* page) override;

    int32_t GetOperator() const { return fComparator.GetOperator(); }
    int32_t GetCompareValue() const { return fCompareValue; }
    int32_t GetCount() const { return fCount; }

private:
    GComparator<long> fComparator;
    int32_t fCompareValue;
    int32_t fCount = 0;
};
