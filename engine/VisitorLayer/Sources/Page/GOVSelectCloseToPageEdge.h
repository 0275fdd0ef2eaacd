#pragma once
// Selects the objects of a page that paint inside a margin strip along an
// edge of the trim box but stop short of the bleed limit: they will leave a
// thin unprinted sliver after cutting (identity 4503).
//
// Three zones per page, in default user space: the trim rectangle; the
// inner rectangle, the trim box moved inwards by the four close-to-trim
// margins (an object inside it is safe); and the outer rectangle, the trim
// box moved outwards by the four extend-beyond-trim margins, or, with
// another extend choice than the trim box, the bleed box moved inwards by
// them (an object that reaches it bleeds enough). Margins refer to the page
// as displayed after its /Rotate; the mirror flags exchange left and right
// on even-numbered pages (odd zero-based index). The page-edge check and
// fix build this selection with their own values and reuse its zones and
// its tests.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GOVPageEdgeTuple.h"
#include "GRectBase.h"

class GOContentObject;
class GOElement;
class GOForm;
class GOPage;
class GOPath;
class GOSubPath;
class GQuad;

class GOVSelectCloseToPageEdge : public GOVDefaultSelect {
public:
    typedef GRectBase<double> Rect;

    static constexpr int32_t kIdentity = 4503;

    GOVSelectCloseToPageEdge();
    GOVSelectCloseToPageEdge(double closeLeft, double closeRight, double closeTop, double closeBottom,
                             bool closeMirror, int32_t extendChoice, double extendLeft, double extendRight,
                             double extendTop, double extendBottom, bool extendMirror, bool dubiousCheck);
    explicit GOVSelectCloseToPageEdge(const GOVPageEdgeTuple& values);
    GOVSelectCloseToPageEdge(const GOVSelectCloseToPageEdge& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectCloseToPageEdge(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Keys 1 to 12, class version 1, no version key.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    // Prepares the page's zones; pages themselves are never selected.
    bool SelectBeginPage(GOPage* page) override;
    bool SelectPath(GOPath* path) override;
    bool SelectBeginForm(GOForm* form) override;
    bool SelectElement(GOElement* element) override;

    // Prepares the page and copies its inner and outer rectangles out;
    // answers what the page hook answers (false).
    bool GetEdgeZones(GOPage* page, Rect& inner, Rect& outer);
    // The edge test of one sub-path as a path of its own.
    bool TestSubPath(GOSubPath* subPath);

    // A box in page space that may be close to an edge: not inside the inner
    // rectangle, touching the outer and the trim rectangle (each shrunk by
    // 0.001).
    bool IsEdgeCandidate(const Rect& box) const;
    bool IsCloseToLeftEdge(GOElement* element) const;
    bool IsCloseToRightEdge(GOElement* element) const;
    bool IsCloseToTopEdge(GOElement* element) const;
    bool IsCloseToBottomEdge(GOElement* element) const;
    bool IsCloseToAnyEdge(GOElement* element) const;
    // Whether the element paints within the rectangle grown by 1.0.
    static bool HitsStrip(GOElement* element, const Rect& rect);
    // Whether a clip of a form that draws the object (at any depth) hides
    // the quadrilateral (the object's box corners in page space).
    static bool IsHiddenByFormClip(const GOContentObject* object, const GQuad& pageQuad);
    // A zero height or width widened by 0.5 on both sides (unless infinite),
    // then mapped to page space with its sides in order.
    static Rect NormaliseBox(const Rect& box);

    GOVPageEdgeTuple GetTuple() const;
    // The twelve named values of `selection` put on `visitor`, replacing
    // those it has with `replace`; for the check and fix that show them.
    static void ShowValues(GOVSelectCloseToPageEdge& selection, GOVisitorBase& visitor, bool replace);
    // The values named on `visitor`, each taken when it has its type, the
    // others kept from `values`.
    static GOVPageEdgeTuple ReadValues(GOVisitorBase& visitor, const GOVPageEdgeTuple& values);
    const Rect& GetInnerRect() const { return fInner; }
    const Rect& GetOuterRect() const { return fOuter; }
    const Rect& GetTrimRect() const { return fTrim; }

private:
    void Setup();
    bool SelectPathOnPage(GOPath* path);

    double fCloseLeft = 0, fCloseRight = 0, fCloseTop = 0, fCloseBottom = 0;
    bool fCloseMirror = false;
    int32_t fExtendChoice = 4;
    double fExtendLeft = 0, fExtendRight = 0, fExtendTop = 0, fExtendBottom = 0;
    bool fExtendMirror = false;
    Rect fInner;
    Rect fOuter;
    Rect fTrim;
    bool fDubiousCheck = false;
};
