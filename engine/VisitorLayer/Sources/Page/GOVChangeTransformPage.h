#pragma once
// The fix that moves, scales, flips or turns everything on each selected
// page by one matrix worked out from a reference box of the page and the
// box of the content (the bounding box of the page's objects, or a
// rectangle that stands for it). The boxes and /Rotate stay as they are;
// the matrix change carries the matrix into the content and annotations.
//
// Operations ("OperationType"): 1 centre, 2 to 5 move to the upper left,
// upper right, lower left, lower right corner, 6 shrink to fit, 7 move by
// a distance, 8 scale to fit, 9 scale by factors, 10 and 11 flip
// horizontally and vertically, 12 rotate by an angle; other values do
// nothing. With "UsePageRotation" corners, margins, directions and
// distances are taken as the page is displayed.
//
// A page is left alone, and not reported, when the matrix is the identity
// or cannot be applied: a content of no width or height to fit, a factor
// of 0, an unbounded box; no matrix that is not finite or is singular ever
// reaches the content.
#include <cstdint>

#include "GMatrixBase.h"
#include "GOPage.h"
#include "GOVChange.h"
#include "GPointBase.h"
#include "GRectBase.h"

class GrRecordConfiguration;

class GOVChangeTransformPage : public GOVDefaultChange {
public:
    typedef GRectBase<double> Rect;
    typedef GMatrixBase<double> Matrix;

    enum Operation : int32_t {
        kCenter = 1,
        kUpperLeft = 2,
        kUpperRight = 3,
        kLowerLeft = 4,
        kLowerRight = 5,
        kShrinkToFit = 6,
        kMove = 7,
        kScaleToFit = 8,
        kScale = 9,
        kFlipHorizontally = 10,
        kFlipVertically = 11,
        kRotate = 12,
    };

    // Types 1 to 6, 8, 10 and 11.
    GOVChangeTransformPage(int32_t operationType, int32_t referenceCorner, const Rect& referenceRect,
                           GOPage::PageBoxType pageBoxType, bool usePageRotation);
    // Type 9.
    GOVChangeTransformPage(double scaleX, double scaleY, int32_t referenceCorner, GOPage::PageBoxType pageBoxType,
                           bool usePageRotation, bool scaleAboutAnchorPoint);
    // Type 7.
    GOVChangeTransformPage(const GPointBase<double>& distance, bool usePageRotation);
    // Type 12.
    GOVChangeTransformPage(double angle, int32_t referenceCorner, GOPage::PageBoxType pageBoxType,
                           bool usePageRotation);
    GOVChangeTransformPage(const GOVChangeTransformPage& other);

    // One prototype of each identity.
    static void Register();
    static int32_t IdentityOf(int32_t operationType);

    GOVisitorBase* Clone() const override { return new GOVChangeTransformPage(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 7; }
    // Ready when it moves horizontally or vertically.
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeBeginPage(GOPage* page) override;

    // The matrix for the page, given its content box; false when the page
    // is to be left alone.
    bool ComputeMatrix(GOPage* page, const Rect& content, Matrix& out) const;
    // The box the operation refers to: the page box cut to the media box
    // and narrowed by the margins on their displayed sides.
    Rect ReferenceBox(GOPage* page) const;
    // The content box of the page: the reference rectangle unless it is all
    // zero, else the bounding box of the page's (visible) objects.
    Rect ContentBox(GOPage* page) const;

    int32_t GetOperationType() const { return fOperationType; }
    const Rect& GetReferenceRect() const { return fReferenceRect; }
    int32_t GetReferenceCorner() const { return fReferenceCorner; }
    GOPage::PageBoxType GetPageBoxType() const { return fPageBoxType; }
    double GetTransformX() const { return fTransformX; }
    double GetTransformY() const { return fTransformY; }
    bool GetScaleXYUseAnchorPoint() const { return fScaleXYUseAnchorPoint; }
    double GetLeftMargin() const { return fLeftMargin; }
    double GetRightMargin() const { return fRightMargin; }
    double GetTopMargin() const { return fTopMargin; }
    double GetBottomMargin() const { return fBottomMargin; }
    bool GetUsePageRotation() const { return fUsePageRotation; }
    bool GetUseVisibleObjects() const { return fUseVisibleObjects; }
    bool GetTransformHorizontally() const { return fTransformHorizontally; }
    bool GetTransformVertically() const { return fTransformVertically; }

    void SetMargins(double left, double right, double top, double bottom);
    void SetUseVisibleObjects(bool visible) { fUseVisibleObjects = visible; }
    void SetDirections(bool horizontally, bool vertically);

    // The version a save stores: the lowest that holds the settings.
    int32_t StoredVersion() const;

private:
    void Construct();
    // The page's rotation brought to 0 to 359, 0 without UsePageRotation.
    int32_t Rotation(GOPage* page) const;

    int32_t fOperationType;
    Rect fReferenceRect;
    int32_t fReferenceCorner;
    GOPage::PageBoxType fPageBoxType;
    double fTransformX = 0;
    double fTransformY = 0;
    bool fScaleXYUseAnchorPoint = false;
    double fLeftMargin = 0;
    double fRightMargin = 0;
    double fTopMargin = 0;
    double fBottomMargin = 0;
    bool fUsePageRotation;
    bool fUseVisibleObjects = false;
    bool fTransformHorizontally = true;
    bool fTransformVertically = true;
};
