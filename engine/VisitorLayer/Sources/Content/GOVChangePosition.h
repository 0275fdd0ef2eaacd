#pragma once
// The fix that moves the selected objects of each page: to an absolute
// position measured from the displayed lower-left corner of a page box,
// each object by its own bounding box or all of a page's selected objects
// together by their common box; or by a relative distance. Positions and
// distances are taken along the displayed axes with "UsePageRotation". The
// moves are made by the matrix change, so forms, patterns and clips follow
// as they do for every displacing fix; the content of a form moved as a
// whole is not moved again.
//
// Stored form: keys 10 to 16; an older form with a mode under key 1 (0 to
// 4 absolute to the upper left, upper right, centre, lower left and lower
// right corner, 5 relative) and the target under keys 2 and 3.
#include <cstdint>
#include <memory>

#include "GMatrixBase.h"
#include "GOPage.h"
#include "GOVChange.h"
#include "GOVPageBoxSupport.h"
#include "GPointBase.h"
#include "GRectBase.h"

class GOElement;
class GOVChangeMatrix;

class GOVChangePosition : public GOVDefaultChange {
public:
    typedef GMatrixBase<double> Matrix;
    typedef GRectBase<double> Rect;

    static constexpr int32_t kIdentity = 2003;

    // An absolute move of the object's (or the group's) corner to (x, y).
    GOVChangePosition(int32_t corner, double x, double y, bool individual, GOPage::PageBoxType pageBox);
    // A relative move by (x, y) of each object.
    GOVChangePosition(double x, double y, GOPage::PageBoxType pageBox);
    // The settings; nothing of a run.
    GOVChangePosition(const GOVChangePosition& other);
    ~GOVChangePosition() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangePosition(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogContentObject(GOContentObject* object) override;
    void LogClippingObject(GOClippingObject* object) override;

    void BeginPage(GOPage* page) override;
    void EndPage(GOPage* page) override;
    void BeginForm(GOForm* form) override;
    void EndForm(GOForm* form) override;
    int32_t ChangeElement(GOElement* object) override;
    int32_t ChangeClipPath(GOClipPath* object) override;
    int32_t ChangeClipText(GOClipText* object) override;

    bool GetMoveAbsolute() const { return fMoveAbsolute; }
    int32_t GetCorner() const { return fCorner; }
    bool GetIndividual() const { return fIndividual; }
    const GPointBase<double>& GetAbsoluteTo() const { return fAbsoluteTo; }
    const GPointBase<double>& GetRelativeTo() const { return fRelativeTo; }
    GOPage::PageBoxType GetPageBox() const { return fPageBox; }
    bool GetUsePageRotation() const { return fUsePageRotation; }
    void SetUsePageRotation(bool on);

    // The translation that brings the corner of `objectBox` to the target,
    // on the page.
    GPointBase<double> AbsoluteTranslation(GOPage* page, const Rect& objectBox) const;

    // Moves one element that stands on no page by the offset in its own
    // space, selecting it (and what it holds) for the time of the move.
    static void MoveElement(GOElement& element, const GPointBase<double>& offset);

private:
    void Construct();
    // Moves one selected object; 1 when it was moved.
    int32_t Move(GOContentObject* object);

    bool fMoveAbsolute;
    int32_t fCorner;
    bool fIndividual;
    GPointBase<double> fAbsoluteTo;
    GPointBase<double> fRelativeTo;
    GOPage::PageBoxType fPageBox;
    bool fUsePageRotation = true;

    // The run: the page being walked, the move of its objects (relative or
    // group moves) and, per open form, whether it was moved as a whole.
    GOPage* fPage = nullptr;
    std::unique_ptr<GOVChangeMatrix> fInner;
    GOVPageBoxSupport::MovedForms fMovedForms;
    int32_t fMoves = 0;
};
