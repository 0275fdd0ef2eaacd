/*
 * Draws one filled rectangle per visited page, sized from a page box or from the joined bounds of
 * the selected objects. The expansion builds a working selection that also takes in pages holding
 * a selected object, runs a clone of the visitor on it, and pops it so the earlier selection
 * returns. AddBeginPage settles the rectangle and its place in the content first, and creates the
 * path only when there is something to cover. Box size and colour go to the dictionary only when
 * they differ from the defaults, and loading starts from those defaults.
 */
#include "GOVAddBackground.h"

#include <memory>

#include "GBuffer.h"
#include "GNumerics.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOColorSpecValue.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"
#include "GOVGetBackgroundInfo.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectContentsFromForm.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPageIfObjSel.h"
#include "GOVSetLastAdded.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVAddBackgroundName = 410661;
constexpr uint32_t kGOVAddBackgroundCertify = 0x5000;
constexpr int32_t kGOVAddBackgroundMessage = 4309545;
const char* const kGOVAddBackgroundSampleName = "AddBackground";

// The page model's box of a box size; 0 for the selected objects and for
// sizes that name nothing.
int32_t GOVAddBackgroundPageBox(int32_t size) {
    // AddBeginPage takes 0 as nothing to draw, so 0 can serve as the answer for none only while no
    // page box listed here has that value.
    switch (size) {
        case GOVAddBackground::kMediaBox: return GOPage::kMediaBox;
        case GOVAddBackground::kCropBox: return GOPage::kCropBox;
        case GOVAddBackground::kTrimBox: return GOPage::kTrimBox;
        case GOVAddBackground::kBleedBox: return GOPage::kBleedBox;
        case GOVAddBackground::kArtBox: return GOPage::kArtBox;
        default: return 0;
    }
}

// Tests the four edges, not the area. An empty rectangle away from the origin, such as 10, 10, 10,
// 10, does not count as zero.
bool GOVAddBackgroundIsZero(const GRectBase<double>& r) {
    for (double v : {r.left, r.bottom, r.right, r.top})
        if (!GIsEqualDouble(v, 0, 1.6e-05, false)) return false;
    return true;
}
}  // namespace

GOColorSpec GOVAddBackground::DefaultColor() {
    return GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), new GOColorNValue(1));
}

GOVAddBackground::GOVAddBackground() : fColor(DefaultColor()) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAddBackgroundCertify);
    PublishParameters();
}

GOVAddBackground::GOVAddBackground(const GOVAddBackground& other)
    : GOVDefaultAdd(other), fBoxSize(other.fBoxSize), fColor(other.fColor) {
    PublishParameters();
}

GOVAddBackground::~GOVAddBackground() = default;

void GOVAddBackground::Register() { GOVRegistry::RegisterPrototype(new GOVAddBackground()); }

void GOVAddBackground::GetName(GString& out) const { GStringTable::GetString(kGOVAddBackgroundName, out); }

void GOVAddBackground::GetDescription(GString& out) const { GetName(out); }

void GOVAddBackground::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    AppendStep(out, new GOVSetLastAdded(false));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
    // Works on a duplicate so that the user's selection stays underneath. The duplicate is
    // narrowed to contents outside forms, then joined by kOr with the pages that hold a selected
    // object, so those pages are visited while the chosen objects stay selected for measuring. The
    // final pop drops the working selection.
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kDuplicate));
    AppendStep(out, new GOVSelectContentsFromForm(1));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    AppendStep(out, new GOVSelectPageIfObjSel(true));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kOr));
    AppendStep(out, Clone());
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

void GOVAddBackground::SaveParameters(GOValueDict& stored) {
    GTable<int32_t> versions;
    // Default settings are saved as version 1 with no values at all, and both keys are removed so
    // that nothing from an earlier save stays behind. Any other choice is version 2 and writes
    // both, even if only one differs.
    const bool defaults = fBoxSize == kSelectedObjects && fColor == DefaultColor();
    versions.Append(defaults ? 1 : 2);
    stored.PutLongTable(kKeyVersions, versions);
    if (defaults) {
        stored.Remove(1);
        stored.Remove(kObjectsKey);
        return;
    }
    stored.PutLong(1, fBoxSize);
    int32_t key = kObjectsKey;
    SaveColor(stored, GetValueContainer(), key, GBuffer(kGOVAddBackgroundSampleName), fColor);
}

void GOVAddBackground::LoadParameters(const GOValueDict& stored) {
    // Defaults are set first, so version 1, a missing size and a missing colour all end in the
    // same state as a new visitor.
    fBoxSize = kSelectedObjects;
    fColor = DefaultColor();
    if (GetStoredVersion(stored) >= 2) {
        int32_t size = kSelectedObjects;
        if (stored.GetLong(1, size)) fBoxSize = size;
        // Must start from the same key as SaveParameters, or the colour sample would not be found.
        int32_t key = kObjectsKey;
        GOColorSpec color;
        bool present = false;
        LoadColor(stored, GetValueContainer(), key, color, present);
        // A colour without a colour space cannot be painted with, so the default stays in place.
        if (present && color.HasColorSpace()) fColor = color;
    }
    UpdateParameters();
}

void GOVAddBackground::PublishParameters() {
    SetParameter(GBuffer("BoxSize"), GValue(fBoxSize));
    SetParameter(GBuffer("BackgroundColor"), GValue(fColor));
}

void GOVAddBackground::UpdateParameters() {
    ReplaceParameter(GBuffer("BoxSize"), GValue(fBoxSize));
    ReplaceParameter(GBuffer("BackgroundColor"), GValue(fColor));
}

void GOVAddBackground::ApplyParameters() {
    if (const GValue* value = FindParameter(GBuffer("BoxSize")))
        if (value->GetType() == GValueTypeOf<int32_t>::kType) value->GetValue(fBoxSize);
    if (const GValue* value = FindParameter(GBuffer("BackgroundColor")))
        if (value->GetType() == GValueTypeOf<GOColorSpec>::kType) value->GetValue(fColor);
}

void GOVAddBackground::SetUpMessages() { SetMessage(kGOVAddBackgroundMessage); }

int32_t GOVAddBackground::AddBeginPage(GOPage* page, GOVAddedObjects& added) {
    if (!page) return 0;
    GODocument* document = page->GetDocument();
    GOContent* content = page->GetContent();
    if (!document || !content) return 0;
    GRectBase<double> rect;
    int32_t at = 0;
    if (fBoxSize == kSelectedObjects) {
        GOVGetBackgroundInfo info;
        GOVisitorBase* const steps[] = {&info};
        GOVPageBoxSupport::RunSteps(page, steps, 1);
        // No selected object was met on this page, so there are no bounds to cover.
        if (!info.MetElement()) return 0;
        rect = info.GetUnion();
        // Looks for the place of the first object in the page's own list. If it is at index 3, the
        // rectangle goes in at 3 and the object moves to 4, so the three objects before it stay
        // beneath the rectangle. If it is not found, the place stays 0, behind everything.
        if (GOContentObject* first = info.GetFirstObject()) {
            for (int32_t i = 0; i < content->GetCount(); ++i)
                if (content->GetAt(i) == first) {
                    at = i;
                    break;
                }
        }
    } else {
        const int32_t box = GOVAddBackgroundPageBox(fBoxSize);
        // A size that names no page box, which loading does not filter out, ends here without
        // drawing.
        if (box == 0) return 0;
        rect = page->GetBox(box, true);
    }
    if (GOVAddBackgroundIsZero(rect)) return 0;
    // The smart pointer frees the path should anything throw while it is being set up. It is
    // released just before the content receives it, as from then on the page holds the object.
    std::unique_ptr<GOPath> path(new GOPath());
    GOSubPath* sub = new GOSubPath();
    sub->SetRectangle(rect);
    path->AppendSubPath(sub);
    // The colour is rebuilt through a merge strategy for this page's document, since the sample
    // may have come from elsewhere. A colour set without a colour space is replaced by the default
    // before that.
    GOCloneStrategyMergeRes merge(document->GetGADoc());
    path->SetFillColor(GOColorSpec(fColor.HasColorSpace() ? fColor : DefaultColor(), merge));
    path->SetFillRule(2);
    path->SetStroked(false);
    GOPath* made = path.release();
    content->InsertAt(at, made);
    added.Append(made);
    LogInstance();
    return 1;
}
