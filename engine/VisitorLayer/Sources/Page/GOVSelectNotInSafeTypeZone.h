#pragma once
// Selects the objects (only the texts with RestrictToText) that touch a
// page box but do not lie entirely inside the safe type zone: the box,
// clipped to the media box, moved inwards by four margins on the sides the
// page shows them (after its /Rotate of 0, 90, 180 or 270; any other
// rotation leaves the zone equal to the box). With MirrorHorizontalMargins
// the left and right margins change places on even-numbered pages (odd
// page index).
//
// It tests nothing itself: in a selection program it expands into a copy
// of itself that sets the two regions at the start of each page, then the
// hit tests and operators that leave on each object one entry: (not inside
// the zone) AND (touching the box) AND (of the selected kinds). The regions
// are held by counted reference between the copy and its hit tests, so
// copies and programs can be destroyed in any order.
#include <cstdint>
#include <memory>

#include "GOVDefaultSelect.h"
#include "GRectBase.h"

class GOPage;

class GOVSelectNotInSafeTypeZone : public GOVDefaultSelect {
public:
    typedef GRectBase<double> Rect;
    static constexpr int32_t kIdentity = 4230;

    // The two regions of the current page, shared with the hit tests.
    struct Regions {
        Rect zone;
        Rect box;
    };

    GOVSelectNotInSafeTypeZone(int32_t pageBox, double left, double right, double top, double bottom, bool mirror,
                               bool restrictToText);
    GOVSelectNotInSafeTypeZone(const GOVSelectNotInSafeTypeZone& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectNotInSafeTypeZone(*this); }
    void GetName(GString& out) const override;
    // A copy that prepares each page, the removal of its entry, the zone
    // test, NOT, the box test, the kind test and two ANDs.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    // Keys 1 the box, 2 to 5 the margins, 6 and 7 the flags.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    // Sets the regions of the page when they are shared with hit tests.
    bool SelectBeginPage(GOPage* page) override;

    // The page box (clipped to the media box) and the zone inside it.
    void PageRegions(const GOPage& page, Rect& box, Rect& zone) const;

    int32_t GetPageBox() const { return fPageBox; }
    double GetLeft() const { return fLeft; }
    double GetRight() const { return fRight; }
    double GetTop() const { return fTop; }
    double GetBottom() const { return fBottom; }
    bool GetMirror() const { return fMirror; }
    bool GetRestrictToText() const { return fRestrictToText; }
    bool HasRegions() const { return fRegions != nullptr; }

private:
    int32_t fPageBox;
    double fLeft;
    double fRight;
    double fTop;
    double fBottom;
    bool fMirror;
    bool fRestrictToText;
    std::shared_ptr<Regions> fRegions;
};
