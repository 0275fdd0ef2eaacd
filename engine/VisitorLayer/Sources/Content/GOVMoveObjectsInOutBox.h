#pragma once
// The fix that moves each selected object of a page by a pure translation
// so that it lies inside a page box (identity 3176) or outside it (3177),
// 0.25 points from the box edge. The box is "PageBox" (1 MediaBox to 5
// BleedBox) or, with "UsePrintingArea", the page's own BleedBox when its
// dictionary holds one and its TrimBox otherwise; either clipped to the
// MediaBox. Annotations move only with "HandleAnnots". The moves are made
// by one matrix change per page, so forms, patterns and clips follow as
// they do for every displacing fix; what lies in a form moved as a whole is
// not moved again.
//
// Stored form: keys 1 "PageBox", 2 "HandleAnnots" and, in version 2 only,
// 3 "UsePrintingArea".
#include <cstdint>
#include <memory>

#include "GOPage.h"
#include "GOVChange.h"
#include "GOVPageBoxSupport.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GSharedObject.h"

class GOContentObject;
class GOVChangeMatrix;
class GString;
class XAReportRecordCursor;

class GOVMoveObjectsInOutBox : public GOVDefaultChange {
public:
    typedef GRectBase<double> Rect;

    static constexpr int32_t kIntoIdentity = 3176;
    static constexpr int32_t kOutOfIdentity = 3177;
    // The distance kept to the box edge.
    static constexpr double kMargin = 0.25;

    GOVMoveObjectsInOutBox(int32_t pageBox, bool into, bool handleAnnots);
    // The settings; nothing of a run.
    GOVMoveObjectsInOutBox(const GOVMoveObjectsInOutBox& other);
    ~GOVMoveObjectsInOutBox() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVMoveObjectsInOutBox(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogContentObject(GOContentObject* object) override;
    void LogClippingObject(GOClippingObject* object) override;
    void LogAnnotation(GOAnnotation* object) override;

    void PrepareRun() override;
    void FinishRun() override;
    void EndPage(GOPage* page) override;
    void BeginForm(GOForm* form) override;
    void EndForm(GOForm* form) override;
    int32_t ChangeAnnotation(GOAnnotation* object) override;
    int32_t ChangeElement(GOElement* object) override;
    int32_t ChangeClipText(GOClipText* object) override;
    int32_t ChangeClipPath(GOClipPath* object) override;

    // Only the member changes: the published parameters keep their value
    // until they are published or refreshed again.
    void SetUsePrintingArea(bool on = true);

    int32_t GetPageBox() const { return fPageBox; }
    bool GetInto() const { return GetIdentityCode() == kIntoIdentity; }
    bool GetHandleAnnots() const { return fHandleAnnots; }
    bool GetUsePrintingArea() const { return fUsePrintingArea; }
    // How many matrix changes the run made (one per page with moves).
    int32_t GetMatrixChangesMade() const { return fMatrixChangesMade; }

    // The translation that brings `object` inside (or outside) `box`; (0, 0)
    // when it stays.
    static GPointBase<double> Shift(const Rect& object, const Rect& box, bool into);

private:
    // The box of the current page, taken anew when the page changed.
    const Rect& PageBox();
    // Moves the object whose page-space box is `box`; 3 when it moved.
    int32_t Move(GOObject* object, const Rect& box);
    int32_t MoveContent(GOContentObject* object, bool clip);
    void DropPage();

    int32_t fPageBox;
    bool fHandleAnnots;
    bool fUsePrintingArea = false;

    GSharedObject<GOPage> fPage;
    Rect fBox;
    std::unique_ptr<GOVChangeMatrix> fMove;
    GOVPageBoxSupport::MovedForms fMovedForms;
    int32_t fMatrixChangesMade = 0;
    int32_t fMoves = 0;
};
