#pragma once
// The fix that scales the page boxes themselves about a reference point of
// one of them, leaving the content where it is. Only the boxes the page has
// change.
#include <cstdint>

#include "GMatrixBase.h"
#include "GOPage.h"
#include "GOVChange.h"

class GOVChangeTransformPageBox : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4702;

    GOVChangeTransformPageBox(double scaleX, double scaleY, int32_t referenceCorner, GOPage::PageBoxType pageBoxType,
                              bool usePageRotation);
    GOVChangeTransformPageBox(const GOVChangeTransformPageBox& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeTransformPageBox(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeBeginPage(GOPage* page) override;
    // The matrix the boxes are mapped through; false when nothing is to be
    // done (factors 1 by 1, or a matrix that would collapse or lose them).
    bool ComputeMatrix(GOPage* page, GMatrixBase<double>& out) const;

    double GetScaleX() const { return fScaleX; }
    double GetScaleY() const { return fScaleY; }
    int32_t GetReferenceCorner() const { return fReferenceCorner; }
    GOPage::PageBoxType GetPageBoxType() const { return fPageBoxType; }
    bool GetUsePageRotation() const { return fUsePageRotation; }

private:
    double fScaleX;
    double fScaleY;
    int32_t fReferenceCorner;
    GOPage::PageBoxType fPageBoxType;
    bool fUsePageRotation;
};
