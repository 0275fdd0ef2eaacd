#pragma once
// "Check text point size": reports each selected text whose point size on
// the page stands in the comparison to the point size. Flavour 1 reports
// text smaller than the size (identity 1121), 2 text larger than it
// (1122), 3 text smaller than it that paints NumOfPlates or more printing
// plates (1147). The comparison follows the flavour unless the editors set
// "CompareOperator"; a size that is not finite is not judged.
#include <cstdint>

#include "GOVCheck.h"

class GOTextBase;

class GOVCheckTextPointSize : public GOVDefaultCheck {
public:
    GOVCheckTextPointSize(double pointSize, int32_t checkFlavor, int32_t numOfPlates);
    GOVCheckTextPointSize(const GOVCheckTextPointSize& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;

    void SetUpMessages() override;
    void LogTextBase(GOTextBase* object) override;
    // The text drives the hits: a selected document is none.
    void LogDocument(GODocument*) override {}

    // Keys 0 to 2 the size, flavour and plate count; key 3 the comparison
    // when it is not the flavour's own.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    double GetPointSize() const { return fPointSize; }
    int32_t GetCheckFlavor() const { return fCheckFlavor; }
    int32_t GetNumOfPlates() const { return fNumOfPlates; }
    int32_t GetCompareOperator() const { return fCompareOperator; }

    static int32_t IdentityOf(int32_t checkFlavor);
    // The comparison of a flavour: the point size above the text's for
    // 1 and 3, below it for 2.
    static int32_t OperatorOf(int32_t checkFlavor);

private:
    void TakeSettings();
    double fPointSize;
    int32_t fCheckFlavor;
    int32_t fNumOfPlates;
    int32_t fCompareOperator;
};
