#pragma once
// Selects text by its point size on the page: the comparison (an operator
// of GComparatorBase) puts the point size against the text's size, so 2
// (point size >= text size) selects text not larger than the point size.
// Text whose size is not finite is not selected.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectTextPointSize : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 1233;
    GOVSelectTextPointSize(int32_t comparison, double pointSize);
    GOVSelectTextPointSize(const GOVSelectTextPointSize& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;

    bool SelectTextBase(GOTextBase* object) override;

    // The comparison under key 0 and as "Operator", the size under key 1
    // and as "PointSize".
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t GetComparison() const { return fComparison; }
    double GetPointSize() const { return fPointSize; }

    // Whether the point size stands in the comparison to a text size; false
    // for a size that is not finite and for an unknown comparison.
    static bool Compares(int32_t comparison, double pointSize, double textSize);

private:
    int32_t fComparison;
    double fPointSize;
};
