/*
 * Selects objects by how they lie to a region that is worked out afresh for each page.
 * SelectBeginPage turns the settings into a rectangle and hands it to the member hit test, which
 * then judges elements, texts, annotations and contours; when no usable region comes out, a fixed
 * answer replaces the test. The contours of a clipping path are judged together, and the result is
 * kept in fClipPathState until SelectClipPath collects it. The settings live in fields, are
 * mirrored as named parameters and can be stored under numbered keys, so a change to one has to
 * reach the hit test and the category as well.
 */
#include "GOVSelectInRegion.h"

#include <cmath>

#include "GAnchorPoint.h"
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GNumerics.h"
#include "GOAnnotation.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectInRegionName = 410130;
constexpr int32_t kGOVSelectInRegionDescription = 410131;
constexpr int32_t kGOVSelectInRegionInside = 471100;
constexpr int32_t kGOVSelectInRegionOutside = 471101;
constexpr int32_t kGOVSelectInRegionCovering = 5203114;

// The box codes of key 4 that stand for the uses other than a page box.
constexpr int32_t kGOVRegionCodeRect = 6;
constexpr int32_t kGOVRegionCodePrintingArea = 7;
constexpr int32_t kGOVRegionCodeArea = 8;

typedef GOVSelectInRegion::Rect Rect;

const char* const kGOVRegionKeyRect = "Rect";
const char* const kGOVRegionKeyPageBox = "PageBox";
const char* const kGOVRegionKeyHitType = "HitType";
const char* const kGOVRegionKeyHandleAnnots = "HandleAnnots";
const char* const kGOVRegionKeyUse = "Use";
const char* const kGOVRegionKeyReferenceBox = "ReferenceBox";
const char* const kGOVRegionKeyReferenceBoxAnchor = "ReferenceBoxAnchor";
const char* const kGOVRegionKeyAreaAnchor = "AreaAnchor";
const char* const kGOVRegionKeyOffset = "Offset";
const char* const kGOVRegionKeyArea = "Area";
const char* const kGOVRegionKeyUsePageRotation = "UsePageRotation";

// Builds the number from its two parts: inside and overlapping give 1 + 0 = 1, neither gives 0 + 2
// = 2. Covering, 4, cannot be expressed this way and has to be set separately.
int32_t GOVRegionHitType(bool inside, bool overlapping) { return (overlapping ? 1 : 0) + (inside ? 0 : 2); }

bool GOVRegionFinite(const Rect& r) {
    return std::isfinite(r.left) && std::isfinite(r.bottom) && std::isfinite(r.right) && std::isfinite(r.top);
}

// Stored numbers may be anything: only a finite rectangle with its sides
// in order makes a region.
bool GOVRegionUsable(const Rect& r) { return GOVRegionFinite(r) && r.left <= r.right && r.bottom <= r.top; }

// Compares within the engine's tolerance, so a tiny rounding remainder in a stored number still
// counts as zero.
bool GOVRegionIsZero(double value) {
    const GEngineTolerance tolerance = GGetEngineTolerance();
    return GIsEqualDouble(value, 0, tolerance.tolerance, tolerance.relative);
}

}  // namespace

GOVSelectInRegion::GOVSelectInRegion(const Rect& rect, bool inside, bool overlapping, bool handleAnnotations)
    : fHitType(GOVRegionHitType(inside, overlapping)),
      fHandleAnnotations(handleAnnotations),
      fRect(rect),
      fUse(kUseRect) {
    Setup();
}

GOVSelectInRegion::GOVSelectInRegion(int32_t pageBox, bool inside, bool overlapping, bool handleAnnotations)
    : fPageBox(pageBox), fHitType(GOVRegionHitType(inside, overlapping)), fHandleAnnotations(handleAnnotations) {
    Setup();
}

GOVSelectInRegion::GOVSelectInRegion(const GOVSelectInRegion& other)
    : GOVDefaultSelect(other),
      fPageBox(other.fPageBox),
      fHitType(other.fHitType),
      fHandleAnnotations(other.fHandleAnnotations),
      fRect(other.fRect),
      fUse(other.fUse),
      fArea(other.fArea),
      fReferenceBox(other.fReferenceBox),
      fReferenceBoxAnchor(other.fReferenceBoxAnchor),
      fAreaAnchor(other.fAreaAnchor),
      fOffset(other.fOffset),
      fUsePageRotation(other.fUsePageRotation),
      fHitTest(other.fHitTest),
      fClipPathState(other.fClipPathState),
      fRegionEmpty(other.fRegionEmpty) {
    PublishParameters();
}

void GOVSelectInRegion::Setup() {
    // The hit test keeps its own copies of the hit type and the annotation flag, so it is filled
    // from the fields here. The category follows from PublishParameters, which ends in
    // UpdateCategory.
    ConfigureHitTest();
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

void GOVSelectInRegion::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectInRegion(int32_t(GOPage::kTrimBox), true, true, false));
}

void GOVSelectInRegion::GetName(GString& out) const { GStringTable::GetString(kGOVSelectInRegionName, out); }

void GOVSelectInRegion::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVSelectInRegionDescription, out);
    GString where;
    // Both inside types share one text and covering has its own; what remains, types 2 and 3, gets
    // the outside text. The chosen text replaces %1 in the description.
    const int32_t id = fHitType == GOVSelectHitElement::kInside || fHitType == GOVSelectHitElement::kInsideOrOverlap
                           ? kGOVSelectInRegionInside
                           : fHitType == GOVSelectHitElement::kCovering ? kGOVSelectInRegionCovering
                                                                        : kGOVSelectInRegionOutside;
    GStringTable::GetString(id, where);
    out.ReplaceAll(0, GString("%1"), where);
}

void GOVSelectInRegion::ConfigureHitTest() {
    fHitTest.SetHandleAnnotations(fHandleAnnotations);
    // Every object needs its own answer. With stopping switched on, the test would refuse
    // everything after the first hit.
    fHitTest.SetStopAfterFirstHit(false);
    fHitTest.SetUseClipping(true);
    fHitTest.SetHitType(fHitType);
    fHitTest.SetSubPathFlag(true);
}

// The category depends on the use, the page rotation and the annotation flag, so it must be worked
// out again whenever one of them changes. A page box with annotations gives 0x4400 | 0x20 =
// 0x4420; a fixed rectangle without annotations and without page rotation gives plain 0x4000.
void GOVSelectInRegion::UpdateCategory() {
    uint32_t category = fHandleAnnotations ? 0x4400u : 0x4000u;
    const bool placed = fUse == kUseRect || fUse == kUseArea;
    if (placed && fUsePageRotation) category |= 0xc01ffe0u;
    if (!placed) category |= 0x20u;
    SetCertifyCategory(category);
}

void GOVSelectInRegion::SetUse(int32_t use) {
    fUse = use;
    // Also refreshes the category, which depends on the use.
    UpdateParameters();
}

// The member pointer decides whether the values are set or replaced, so publishing and updating
// share one list of keys. A new setting has to be added here and in ApplyParameters, or it will
// travel in one direction only.
void GOVSelectInRegion::PutParameters(void (GOVisitorBase::*put)(const GBuffer&, const GValue&)) {
    (this->*put)(GBuffer(kGOVRegionKeyRect), GValue(fRect));
    (this->*put)(GBuffer(kGOVRegionKeyPageBox), GValue(fPageBox));
    (this->*put)(GBuffer(kGOVRegionKeyHitType), GValue(static_cast<GOVSelectHitElement::HitType>(fHitType)));
    (this->*put)(GBuffer(kGOVRegionKeyHandleAnnots), GValue(fHandleAnnotations));
    (this->*put)(GBuffer(kGOVRegionKeyUse), GValue(fUse));
    (this->*put)(GBuffer(kGOVRegionKeyReferenceBox), GValue(fReferenceBox));
    (this->*put)(GBuffer(kGOVRegionKeyReferenceBoxAnchor), GValue(fReferenceBoxAnchor));
    (this->*put)(GBuffer(kGOVRegionKeyAreaAnchor), GValue(fAreaAnchor));
    (this->*put)(GBuffer(kGOVRegionKeyOffset), GValue(fOffset));
    (this->*put)(GBuffer(kGOVRegionKeyArea), GValue(fArea));
    (this->*put)(GBuffer(kGOVRegionKeyUsePageRotation), GValue(fUsePageRotation));
    UpdateCategory();
}

void GOVSelectInRegion::PublishParameters() { PutParameters(&GOVisitorBase::SetParameter); }

void GOVSelectInRegion::UpdateParameters() { PutParameters(&GOVisitorBase::ReplaceParameter); }

void GOVSelectInRegion::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyRect, fRect);
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyPageBox, fPageBox);
    // Read into a local of the enum type, starting from the current value, so that a number
    // outside 0 to 4 can be dropped before it reaches fHitType.
    GOVSelectHitElement::HitType hitType = static_cast<GOVSelectHitElement::HitType>(fHitType);
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyHitType, hitType);
    if (hitType >= GOVSelectHitElement::kInside && hitType <= GOVSelectHitElement::kCovering) fHitType = hitType;
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyHandleAnnots, fHandleAnnotations);
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyUse, fUse);
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyReferenceBox, fReferenceBox);
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyReferenceBoxAnchor, fReferenceBoxAnchor);
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyAreaAnchor, fAreaAnchor);
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyOffset, fOffset);
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyArea, fArea);
    GOVDocumentSupport::ReadParameter(*this, kGOVRegionKeyUsePageRotation, fUsePageRotation);
    // The fields have changed, but the hit test still holds the old values until this call. The
    // category is refreshed directly because nothing is published here.
    ConfigureHitTest();
    UpdateCategory();
}

// Picks the format by what the settings need, starting with the most demanding one. Covering needs
// key 12 and so version 6; ignoring the page rotation needs key 11 and so version 5. Reordering
// these checks would lose settings: covering without page rotation must give 6, not 5.
int32_t GOVSelectInRegion::GetNeededVersion() const {
    if (fHitType == GOVSelectHitElement::kCovering) return 6;
    if (!fUsePageRotation) return 5;
    // True when the placement settings equal the defaults LoadParameters starts from, so keys 6 to
    // 10 can be left out without losing anything.
    const bool plain = fUse != kUseArea && fReferenceBox == 1 && fReferenceBoxAnchor == 0 && fAreaAnchor == 0 &&
                       GOVRegionIsZero(fArea.left) && GOVRegionIsZero(fArea.bottom) &&
                       GOVRegionIsZero(fArea.right) && GOVRegionIsZero(fArea.top) && GOVRegionIsZero(fOffset.x) &&
                       GOVRegionIsZero(fOffset.y);
    if (!plain) return 4;
    return fHandleAnnotations ? 3 : 1;
}

void GOVSelectInRegion::SaveParameters(GOValueDict& stored) {
    const int32_t version = GetNeededVersion();
    // One key carries both the use and the box: a page box is stored under its own number, while
    // 6, 7 and 8 stand for the other uses. A rectangle with default placement, page rotation on
    // and no annotations is written as version 1, with keys 1 to 4 and code 6.
    int32_t code = fPageBox;
    if (fUse == kUsePrintingArea) code = kGOVRegionCodePrintingArea;
    if (fUse == kUseRect) code = kGOVRegionCodeRect;
    if (fUse == kUseArea) code = kGOVRegionCodeArea;
    stored.PutRect(1, fRect);
    // Both flags are written for covering too, as false and false; the true type is then in key
    // 12.
    stored.PutBool(2, fHitType == GOVSelectHitElement::kInside || fHitType == GOVSelectHitElement::kInsideOrOverlap);
    stored.PutBool(3, fHitType == GOVSelectHitElement::kInsideOrOverlap ||
                          fHitType == GOVSelectHitElement::kOutsideOrOverlap);
    stored.PutLong(4, code);
    if (version >= 3) stored.PutBool(5, fHandleAnnotations);
    if (version >= 4) {
        stored.PutLong(6, fReferenceBox);
        stored.PutLong(7, fReferenceBoxAnchor);
        stored.PutLong(8, fAreaAnchor);
        stored.PutPoint(9, fOffset);
        stored.PutRect(10, fArea);
    }
    if (version >= 5) stored.PutBool(11, fUsePageRotation);
    if (version >= 6) stored.PutLong(12, fHitType);
    GOVDocumentSupport::StoreVersion(stored, version);
}

void GOVSelectInRegion::LoadParameters(const GOValueDict& stored) {
    // Defaults come first because older versions lack the later keys. A version 1 dictionary, for
    // example, has no key 11, so the page rotation has to end up switched on.
    fUse = kUseRect;
    fReferenceBox = 1;
    fReferenceBoxAnchor = 0;
    fAreaAnchor = 0;
    fOffset = Point();
    fArea = Rect();
    fUsePageRotation = true;
    fHandleAnnotations = false;
    const int32_t version = GetStoredVersion(stored);
    // With a version outside this range no key is read, and the defaults set above are what gets
    // published.
    if (version >= 0 && version <= 6) {
        bool hitTypeRead = false;
        int32_t number = 0;
        bool flag = false;
        Rect rect;
        Point point;
        if (version == 6 && stored.GetLong(12, number)) {
            if (number >= GOVSelectHitElement::kInside && number <= GOVSelectHitElement::kCovering) fHitType = number;
            // Set even when the number was out of range: the previous hit type then stays, and the
            // two older flags are not consulted.
            hitTypeRead = true;
        }
        if (version >= 5 && stored.GetBool(11, flag)) fUsePageRotation = flag;
        if (version >= 4) {
            if (stored.GetLong(6, number)) fReferenceBox = number;
            if (stored.GetLong(7, number)) fReferenceBoxAnchor = number;
            if (stored.GetLong(8, number)) fAreaAnchor = number;
            if (stored.GetPoint(9, point)) fOffset = point;
            if (stored.GetRect(10, rect)) fArea = rect;
        }
        if (version >= 3 && stored.GetBool(5, flag)) fHandleAnnotations = flag;
        if (stored.GetRect(1, rect)) fRect = rect;
        // Without key 12 the type is rebuilt from keys 2 and 3. If both are missing, inside
        // without overlapping gives 0.
        if (!hitTypeRead) {
            bool inside = true, overlapping = false;
            if (!stored.GetBool(2, inside)) inside = true;
            if (!stored.GetBool(3, overlapping)) overlapping = false;
            fHitType = GOVRegionHitType(inside, overlapping);
        }
        if (stored.GetLong(4, number)) {
            switch (number) {
                case kGOVRegionCodeRect: fUse = kUseRect; break;
                case kGOVRegionCodePrintingArea: fUse = kUsePrintingArea; break;
                case kGOVRegionCodeArea: fUse = kUseArea; break;
                default: fUse = kUsePageBox; break;
            }
            // The code is a box number only when it names a page box; for the other uses the field
            // gets the fixed value 1. The range of a stored box number is checked later, in
            // ComputeRegion.
            fPageBox = fUse == kUsePageBox ? number : 1;
        }
        ConfigureHitTest();
    }
    UpdateParameters();
}

// Works out the region for one page and reports through `empty` that the settings give no usable
// one. The flag is needed because the returned default rectangle would otherwise be tested like a
// real region.
Rect GOVSelectInRegion::ComputeRegion(GOPage* page, bool& empty) const {
    empty = false;
    if (!page) return Rect();
    const int32_t rotation = fUsePageRotation ? page->GetRotate() : 0;
    Rect region;
    switch (fUse) {
        case kUsePageBox:
            if (fPageBox >= GOPage::kMediaBox && fPageBox <= GOPage::kBleedBox) region = page->GetBox(fPageBox, false);
            break;
        case kUsePrintingArea:
            // The first box the page has wins, in the order bleed, art, trim. A page with art and
            // trim boxes but no bleed box uses the art box.
            region = page->HasBox(GOPage::kBleedBox) ? page->GetBox(GOPage::kBleedBox, false)
                     : page->HasBox(GOPage::kArtBox) ? page->GetBox(GOPage::kArtBox, false)
                                                     : page->GetBox(GOPage::kTrimBox, false);
            break;
        case kUseArtOrTrim:
            region = page->HasBox(GOPage::kArtBox) ? page->GetBox(GOPage::kArtBox, false)
                                                   : page->GetBox(GOPage::kTrimBox, false);
            break;
        case kUseRect:
            if (!GOVRegionUsable(fRect)) {
                empty = true;
                return Rect();
            }
            // The rectangle is converted with the media box and the rotation; with page rotation
            // switched off, the rotation passed is 0.
            region = GDisplayToUserRect(fRect, page->GetBox(GOPage::kMediaBox, false), rotation);
            break;
        case kUseArea: {
            // The offset is checked as well, since a single infinite or NaN number would spoil the
            // whole placement.
            if (!GOVRegionUsable(fArea) || !std::isfinite(fOffset.x) || !std::isfinite(fOffset.y)) {
                empty = true;
                return Rect();
            }
            const GMatrixBase<double> placement =
                GAnchoredPlacement(fArea, fAreaAnchor, 0, fOffset.x, fOffset.y,
                                   page->GetBox(fReferenceBox, false), fReferenceBoxAnchor, rotation);
            region = fArea;
            // The area keeps its own coordinates until here; the placement moves it to its anchor
            // on the reference box, with offset and rotation included.
            region.Transform(placement);
            break;
        }
        default: break;
    }
    // Catches what the earlier checks cannot see, such as finite settings that overflow during the
    // placement or a page box that is not finite itself.
    if (!GOVRegionFinite(region)) {
        empty = true;
        return Rect();
    }
    return region;
}

bool GOVSelectInRegion::SelectBeginPage(GOPage* page) {
    // Computed once and used until the next page begins, so this call must come before any object
    // of the page. It sets fRegionEmpty too.
    fHitTest.SetRegion(ComputeRegion(page, fRegionEmpty));
    fClipPathState = 1;
    return false;
}

bool GOVSelectInRegion::EmptyRegionAnswer() const {
    // Nothing can lie inside, overlap or cover a region that does not exist, while everything lies
    // outside it. Types 2 and 3 therefore answer true, and the others false.
    return fHitType == GOVSelectHitElement::kOutside || fHitType == GOVSelectHitElement::kOutsideOrOverlap;
}

bool GOVSelectInRegion::SelectElement(GOElement* element) {
    if (!element) return false;
    return fRegionEmpty ? EmptyRegionAnswer() : fHitTest.SelectElement(element);
}

bool GOVSelectInRegion::SelectClipText(GOClipText* text) {
    if (!text) return false;
    return fRegionEmpty ? EmptyRegionAnswer() : fHitTest.SelectClipText(text);
}

bool GOVSelectInRegion::SelectAnnotation(GOAnnotation* annotation) {
    // The annotation flag is checked before the empty region; otherwise an outside type would
    // select annotations although they are switched off.
    if (!fHandleAnnotations || !annotation) return false;
    return fRegionEmpty ? EmptyRegionAnswer() : fHitTest.SelectAnnotation(annotation);
}

// A contour of an ordinary path is judged alone. For a clipping path, the first contour visited
// triggers the test of all of them, and the others reuse the result. In fClipPathState, 1 means
// not judged yet, 2 that all contours passed and 0 that one failed.
bool GOVSelectInRegion::SelectSubPath(GOSubPath* subPath) {
    if (!subPath) return false;
    GOClipPath* clip = dynamic_cast<GOClipPath*>(subPath->GetOwner());
    const auto test = [this](GOSubPath* one) {
        return fRegionEmpty ? EmptyRegionAnswer() : fHitTest.SelectSubPath(one);
    };
    if (!clip) return test(subPath);
    if (fClipPathState == 1) {
        // Success is assumed until a contour fails. With three contours of which the second fails,
        // the state becomes 0, the third is not tested, and each of the three calls returns false.
        fClipPathState = 2;
        for (int32_t i = 0; i < clip->GetSubPathCount(); ++i) {
            if (!test(clip->GetSubPath(i))) {
                fClipPathState = 0;
                break;
            }
        }
    }
    return fClipPathState == 2;
}

bool GOVSelectInRegion::SelectClipPath(GOClipPath*) {
    const bool answer = fClipPathState != 0;
    // Makes the next clipping path start unjudged; without it that path would inherit this one's
    // result. The path must be visited after its contours, because a state still at 1 also answers
    // true.
    fClipPathState = 1;
    return answer;
}

std::string GOVSelectInRegion::DescribeArguments() const {
    const bool inside = fHitType == GOVSelectHitElement::kInside || fHitType == GOVSelectHitElement::kInsideOrOverlap;
    const bool overlapping =
        fHitType == GOVSelectHitElement::kInsideOrOverlap || fHitType == GOVSelectHitElement::kOutsideOrOverlap;
    // Gives page box, inside, overlapping and annotations in that order: box 1 with hit type 1 and
    // no annotations reads (1, 1, 1, 0). Covering shows 0 for both middle values, the same as
    // plain outside.
    std::string out = "(" + std::to_string(fPageBox) + ", " + (inside ? "1" : "0") + ", " +
                      (overlapping ? "1" : "0") + ", " + (fHandleAnnotations ? "1" : "0") + ")";
    if (fUse == kUsePrintingArea) out += " usePrintableArea";
    else if (fUse != kUsePageBox) out += " use=" + std::to_string(fUse);
    return out;
}
