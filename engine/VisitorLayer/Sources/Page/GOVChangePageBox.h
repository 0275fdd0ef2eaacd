#pragma once
// The fix that rewrites one page box of every selected page. Its operation
// is fixed when it is made:
//   change (identities 1044 to 1048 for the media to the bleed box), by
//     "Type": 1 a given rectangle, 2 the box moved outwards by four
//     margins, 3 a copy of another box, 4 the bounding box of the selected
//     content of the page (the pages holding selected content are changed
//     too);
//   largest (3115) and smallest (3116): every page gets the widest or
//     narrowest width and the tallest or lowest height found in the
//     document;
//   remove (3129 to 3132 for the crop to the bleed box).
// A computed box within "Precision" of the current one is not written,
// unless the page lacks the box and "AddMissingBox" is set. After a change
// the content can be placed into the new box by a page transformation
// ("TransformType": 1 centre, 2 to 5 the corners, 6 shrink to fit).
//
// Unless "IgnoreUserUnit" is set, sizes given or found in points (the
// rectangle of type 1, the largest and smallest size) are divided by the
// page's /UserUnit before they are written; a box that would then leave
// ±32767 units, or that is not finite, is not written and the page is
// recorded as failed.
#include <cstdint>
#include <string>

#include "GOPage.h"
#include "GOVChange.h"
#include "GRectBase.h"

class GrRecordConfiguration;

class GOVChangePageBox : public GOVDefaultChange {
public:
    typedef GRectBase<double> Rect;

    enum Operation : int32_t { kChange = 0, kLargest = 1, kSmallest = 2, kRemove = 3 };
    enum Type : int32_t { kRectangle = 1, kResize = 2, kOtherBox = 3, kSelection = 4 };

    static constexpr int32_t kLargestIdentity = 3115;
    static constexpr int32_t kSmallestIdentity = 3116;

    // The change with Type 1: identity 1043 plus the box kind.
    GOVChangePageBox(int32_t box, double x0, double y0, double x1, double y1, int32_t transformType,
                     int32_t mirrorMargins, double precision, int32_t addMissingBox, int32_t adjustBoxes);
    // Largest (1), smallest (2) or remove (3, no transformation).
    GOVChangePageBox(int32_t operation, int32_t box, int32_t transformType, double precision, int32_t addMissingBox,
                     int32_t ignoreUserUnit, int32_t adjustBoxes);
    GOVChangePageBox(const GOVChangePageBox& other);
    ~GOVChangePageBox() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangePageBox(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 6; }
    // A given rectangle without width or height is refused: it would give
    // every page an empty box.
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

    // The document scan, before the pages.
    void VisitDocument(GODocument* document) override;
    int32_t ChangeBeginPage(GOPage* page) override;
    void LogPage(GOPage* page) override;
    // "Changed ... to (w, h) pt", "Removed ... box" and, for the largest
    // and smallest size, the pages that could not be changed.
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // The lowest stored version that holds the settings.
    int32_t StoredVersion() const;
    // The arguments as the builders pass them, then the options set.
    std::string DescribeArguments() const;

    int32_t GetOperation() const { return fOperation; }
    int32_t GetPageBoxType() const { return fPageBoxType; }
    int32_t GetPageBoxToType() const { return fPageBoxToType; }
    int32_t GetType() const { return fType; }
    int32_t GetTransformType() const { return fTransformType; }
    const Rect& GetNewPageBoxRect() const { return fNewPageBoxRect; }
    const Rect& GetLastNewBox() const { return fLastNewBox; }
    double GetPrecision() const { return fPrecision; }
    bool GetAddMissingBox() const { return fAddMissingBox; }
    bool GetMirrorMargins() const { return fMirrorMargins; }
    bool GetJustClipTheBox() const { return fJustClipTheBox; }
    bool GetIgnoreUserUnit() const { return fIgnoreUserUnit; }
    bool GetAdjustBoxes() const { return fAdjustBoxes; }
    bool GetOnlyIfPagesDiffer() const { return fOnlyIfPagesDiffer; }
    bool GetPagesDiffer() const { return fPagesDiffer; }
    // Where pages that could not be changed are recorded.
    GrRecordConfiguration* GetFailureConfiguration() const { return fFailure; }

    void SetOnlyIfPagesDiffer(bool on);
    void SetType(int32_t type, int32_t otherBox);
    void SetResize(double left, double right, double top, double bottom);
    void SetAround(double left, double right, double top, double bottom);
    void SetJustClipTheBox(bool on);

private:
    void Construct();
    // The scans of largest, smallest and of a change only when pages differ.
    void ScanDocument(GODocument* document);
    // The box for the page; false when nothing is to be written.
    bool ComputeBox(GOPage* page, const Rect& current, Rect& out);
    bool OutOfRange(const Rect& box) const;
    bool SymmetricResize() const;

    Rect fNewPageBoxRect;
    Rect fLastNewBox;
    bool fAddMissingBox;
    double fPrecision;
    bool fMirrorMargins;
    bool fJustClipTheBox = false;
    double fLeftAround = 0;
    double fRightAround = 0;
    double fTopAround = 0;
    double fBottomAround = 0;
    double fLeftResize = 0;
    double fRightResize = 0;
    double fTopResize = 0;
    double fBottomResize = 0;
    int32_t fOperation;
    int32_t fPageBoxType;
    int32_t fPageBoxToType = GOPage::kMediaBox;
    int32_t fType = kRectangle;
    int32_t fTransformType;
    bool fIgnoreUserUnit;
    bool fAdjustBoxes;
    bool fOnlyIfPagesDiffer = false;
    bool fPagesDiffer = true;
    // The outcome of the last page hook, for its report.
    bool fPageFailed = false;
    GrRecordConfiguration* fFailure = nullptr;
};
