/*
 * Finds objects that reach beyond a margin zone inside a page box. The selector does no hit
 * testing; it expands into a chain of steps led by a copy of itself, and that copy shares one pair
 * of regions with two hit tests. When a page begins, the copy has to run before the hit tests,
 * because it writes the box and the zone that they then take over. The settings live in fields,
 * which are mirrored to named parameters and to a keyed store.
 */
#include "GOVSelectNotInSafeTypeZone.h"

#include <utility>

#include "GBuffer.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectHitElement.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVSafeZoneCategory = 0x4020;

// A hit test whose region is one of the shared regions, taken at the start
// of each page (after the preparing copy has set it).
class GOVSafeZoneHitTest : public GOVSelectHitElement {
public:
    // The rectangle given to the base is only a placeholder, replaced when a page begins. The zone
    // flag does two jobs: it picks which shared region is read and it switches the kind of hit the
    // base tests for.
    GOVSafeZoneHitTest(std::shared_ptr<GOVSelectNotInSafeTypeZone::Regions> regions, bool zone)
        : GOVSelectHitElement(Rect(), false, zone, false), fRegions(std::move(regions)), fZone(zone) {
        // It walks with the copy that prepares its region.
        SetGroupingClass(kGroupAnywhere);
    }
    // The copy holds the same Regions pointer, so a cloned hit test still sees what the preparing
    // step writes.
    GOVisitorBase* Clone() const override { return new GOVSafeZoneHitTest(*this); }
    bool SelectBeginPage(GOPage* page) override {
        // Must come before the base call, so that the base begins the page with this page's region
        // and not with the one before.
        if (fRegions) SetRegion(fZone ? fRegions->zone : fRegions->box);
        return GOVSelectHitElement::SelectBeginPage(page);
    }

private:
    std::shared_ptr<GOVSelectNotInSafeTypeZone::Regions> fRegions;
    bool fZone;
};

}  // namespace

GOVSelectNotInSafeTypeZone::GOVSelectNotInSafeTypeZone(int32_t pageBox, double left, double right, double top,
                                                       double bottom, bool mirror, bool restrictToText)
    : fPageBox(pageBox),
      fLeft(left),
      fRight(right),
      fTop(top),
      fBottom(bottom),
      fMirror(mirror),
      fRestrictToText(restrictToText) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSafeZoneCategory);
    SetGroupingClass(kGroupAnywhere);
}

// The regions pointer is shared, not duplicated: a clone of a preparing copy writes into the
// regions its hit tests read.
GOVSelectNotInSafeTypeZone::GOVSelectNotInSafeTypeZone(const GOVSelectNotInSafeTypeZone& other)
    : GOVDefaultSelect(other),
      fPageBox(other.fPageBox),
      fLeft(other.fLeft),
      fRight(other.fRight),
      fTop(other.fTop),
      fBottom(other.fBottom),
      fMirror(other.fMirror),
      fRestrictToText(other.fRestrictToText),
      fRegions(other.fRegions) {
    PublishParameters();
}

void GOVSelectNotInSafeTypeZone::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectNotInSafeTypeZone(GOPage::kMediaBox, 0, 0, 0, 0, false, false));
}

// The steps work on a stack of entries per object. For a text half over the zone's edge, the zone
// test leaves false and NOT makes it true; the box and kind tests add true and true, and the two
// ANDs reduce the three to one true. A text wholly outside the box fails the box test and ends as
// false.
void GOVSelectNotInSafeTypeZone::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    auto* preparing = new GOVSelectNotInSafeTypeZone(*this);
    // Each expansion gets new regions, even when this object already has some, so two programs
    // built from one selector do not overwrite each other's page.
    preparing->fRegions = std::make_shared<Regions>();
    AppendStep(out, preparing);
    // The preparing copy answers false merely to do its work; its entry is dropped here so that it
    // does not stay beneath the result.
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
    AppendStep(out, new GOVSafeZoneHitTest(preparing->fRegions, true));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kNot));
    AppendStep(out, new GOVSafeZoneHitTest(preparing->fRegions, false));
    AppendStep(out, new GOVSelectType(fRestrictToText ? GOTypeSet(GOText::kKind)
                                                      : GOTypeSet(GOTypeSet::kPaintingElement)));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
}

void GOVSelectNotInSafeTypeZone::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fPageBox);
    stored.PutDouble(2, fLeft);
    stored.PutDouble(3, fRight);
    stored.PutDouble(4, fTop);
    stored.PutDouble(5, fBottom);
    stored.PutBool(6, fMirror);
    stored.PutBool(7, fRestrictToText);
}

void GOVSelectNotInSafeTypeZone::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fPageBox);
    // The order must follow keys 2 to 5 as SaveParameters writes them: i = 2 reads key 4 into
    // fTop. A margin that cannot be read keeps its present value.
    double* margins[] = {&fLeft, &fRight, &fTop, &fBottom};
    for (int32_t i = 0; i < 4; ++i) {
        double value = 0;
        if (stored.GetDouble(2 + i, value)) *margins[i] = value;
    }
    GOVDocumentSupport::TakeBool(stored, 6, fMirror);
    GOVDocumentSupport::TakeBool(stored, 7, fRestrictToText);
    UpdateParameters();
}

void GOVSelectNotInSafeTypeZone::PublishParameters() {
    SetParameter(GBuffer("PageBox"), GValue(fPageBox));
    SetParameter(GBuffer("LeftMargin"), GValue(fLeft));
    SetParameter(GBuffer("RightMargin"), GValue(fRight));
    SetParameter(GBuffer("TopMargin"), GValue(fTop));
    SetParameter(GBuffer("BottomMargin"), GValue(fBottom));
    SetParameter(GBuffer("MirrorHorizontalMargins"), GValue(fMirror));
    SetParameter(GBuffer("RestrictToText"), GValue(fRestrictToText));
}

void GOVSelectNotInSafeTypeZone::UpdateParameters() {
    ReplaceParameter(GBuffer("PageBox"), GValue(fPageBox));
    ReplaceParameter(GBuffer("LeftMargin"), GValue(fLeft));
    ReplaceParameter(GBuffer("RightMargin"), GValue(fRight));
    ReplaceParameter(GBuffer("TopMargin"), GValue(fTop));
    ReplaceParameter(GBuffer("BottomMargin"), GValue(fBottom));
    ReplaceParameter(GBuffer("MirrorHorizontalMargins"), GValue(fMirror));
    ReplaceParameter(GBuffer("RestrictToText"), GValue(fRestrictToText));
}

void GOVSelectNotInSafeTypeZone::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PageBox", fPageBox);
    GOVDocumentSupport::ReadParameter(*this, "LeftMargin", fLeft);
    GOVDocumentSupport::ReadParameter(*this, "RightMargin", fRight);
    GOVDocumentSupport::ReadParameter(*this, "TopMargin", fTop);
    GOVDocumentSupport::ReadParameter(*this, "BottomMargin", fBottom);
    GOVDocumentSupport::ReadParameter(*this, "MirrorHorizontalMargins", fMirror);
    GOVDocumentSupport::ReadParameter(*this, "RestrictToText", fRestrictToText);
}

bool GOVSelectNotInSafeTypeZone::SelectBeginPage(GOPage* page) {
    // Only a copy made by AppendExpansion, or a copy of that one, holds regions; in other
    // instances this does nothing.
    if (fRegions && page) PageRegions(*page, fRegions->box, fRegions->zone);
    return false;
}

void GOVSelectNotInSafeTypeZone::PageRegions(const GOPage& page, Rect& box, Rect& zone) const {
    box = page.GetBox(fPageBox, true);
    double left = fLeft, right = fRight;
    // The index counts from 0, so index 1, the second page, swaps: margins of 30 left and 10 right
    // become 10 and 30. Top and bottom are not affected.
    if (fMirror && page.GetIndex() % 2 == 1) std::swap(left, right);
    int32_t r = page.GetRotate() % 360;
    // The remainder keeps the sign of the rotation in C++: -90 stays -90 and becomes 270 here,
    // while 450 has already become 90.
    if (r < 0) r += 360;
    zone = box;
    switch (r) {
        case 0:
            zone.left += left, zone.right -= right, zone.top -= fTop, zone.bottom += fBottom;
            break;
        case 90:
            // At 90 the stored bottom edge is shown on the left. For a box of 600 by 800 at the
            // origin, a left margin of 30 and a top margin of 20 move the zone's bottom to 30 and
            // its left to 20.
            zone.bottom += left, zone.top -= right, zone.left += fTop, zone.right -= fBottom;
            break;
        case 180:
            zone.right -= left, zone.left += right, zone.bottom += fTop, zone.top -= fBottom;
            break;
        case 270:
            // The reverse of 90: the stored top edge is shown on the left, so the left margin
            // lowers the top.
            zone.top -= left, zone.bottom += right, zone.right -= fTop, zone.left += fBottom;
            break;
        default:
            break;
    }
}

void GOVSelectNotInSafeTypeZone::GetName(GString& out) const { GStringTable::GetString(472762, out); }
