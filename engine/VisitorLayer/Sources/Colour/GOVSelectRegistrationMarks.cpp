/*
 * Gathers a page's paths into fPaths, runs the recognisers over them and leaves rectangles in
 * fMarkRects, against which the later path and sub-path calls test their bounding boxes.
 * SelectBeginPage must therefore run before the objects of its page are judged. The detection
 * settings live in the recognisers themselves: the Set functions write to all three, while saving
 * and publishing read fCenter alone. A change made to one recogniser directly would break that
 * agreement.
 */
#include "GOVSelectRegistrationMarks.h"

#include "GBuffer.h"
#include "GOColorSpec.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOVCropMarkSettings.h"
#include "GOVDocumentSupport.h"
#include "GOVPDFXOutputIntentSettings.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectRegistrationMarksName = 473425;

// The corner style picks the Illustrator search and adds corner rectangles in Recognise. The side
// style leaves the choice between centre and tombo search to which recogniser is passed.
enum GOVRegistrationStyle { kGOVRegistrationSide, kGOVRegistrationCorner };

}  // namespace

GOVSelectRegistrationMarks::GOVSelectRegistrationMarks() {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    // Read from fCenter, so the category follows the recogniser's own instead of a number kept
    // here.
    SetCertifyCategory(fCenter.GetCertifyCategory());
}

GOVSelectRegistrationMarks::GOVSelectRegistrationMarks(const GOVSelectRegistrationMarks& other)
    : GOVDefaultSelect(other),
      fCenter(other.fCenter),
      fCorner(other.fCorner),
      fTombo(other.fTombo),
      fMarkRects(other.fMarkRects) {
    // The recognisers' bars point into the page they came from.
    fCenter.Reset();
    fCorner.Reset();
    fTombo.Reset();
    UpdateParameters();
}

void GOVSelectRegistrationMarks::Register() { GOVRegistry::RegisterPrototype(new GOVSelectRegistrationMarks()); }

void GOVSelectRegistrationMarks::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelectRegistrationMarksName, out);
}

void GOVSelectRegistrationMarks::GetDescription(GString& out) const { GetName(out); }

void GOVSelectRegistrationMarks::SetDetectCMYK400(bool on) {
    fCenter.SetDetectCMYK400(on);
    fCorner.SetDetectCMYK400(on);
    fTombo.SetDetectCMYK400(on);
}

void GOVSelectRegistrationMarks::SetDetectSeparationAll(bool on) {
    fCenter.SetDetectSeparationAll(on);
    fCorner.SetDetectSeparationAll(on);
    fTombo.SetDetectSeparationAll(on);
}

void GOVSelectRegistrationMarks::SetDetect100PercentBlack(bool on) {
    fCenter.SetDetect100PercentBlack(on);
    fCorner.SetDetect100PercentBlack(on);
    fTombo.SetDetect100PercentBlack(on);
}

void GOVSelectRegistrationMarks::SetExtraColor(bool enabled, const GOColorSpec& color) {
    fCenter.SetCustomColor(enabled, color);
    fCorner.SetCustomColor(enabled, color);
    fTombo.SetCustomColor(enabled, color);
}

// Reading fCenter is enough because the setters keep the three recognisers equal. The extra colour
// also needs the value container, so it goes through GOVCropMarkSettings, as it does on loading.
void GOVSelectRegistrationMarks::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fCenter.GetDetectCMYK400());
    stored.PutBool(2, fCenter.GetDetectSeparationAll());
    GOVCropMarkSettings::SaveExtraColor(stored, GetValueContainer(), GBuffer("RegistrationMarks"), fCenter);
    stored.PutBool(4, fCenter.GetDetect100PercentBlack());
}

void GOVSelectRegistrationMarks::LoadParameters(const GOValueDict& stored) {
    bool flag = false;
    GOVDocumentSupport::LoadBool(stored, 1, flag);
    SetDetectCMYK400(flag);
    GOVDocumentSupport::LoadBool(stored, 2, flag);
    SetDetectSeparationAll(flag);
    GOColorSpec color;
    const bool extra = GOVCropMarkSettings::LoadExtraColor(stored, GetValueContainer(), color);
    SetExtraColor(extra, color);
    GOVDocumentSupport::LoadBool(stored, 4, flag);
    SetDetect100PercentBlack(flag);
    // Comes after the setters, since Publish takes its values from fCenter and would otherwise
    // show the settings from before the load.
    UpdateParameters();
}

// One list of names serves both first publishing and later replacing, so a new setting is added
// here once and also needs its read in ApplyParameters.
void GOVSelectRegistrationMarks::Publish(bool replace) {
    auto put = [&](const char* name, const GValue& value) {
        if (replace)
            ReplaceParameter(GBuffer(name), value);
        else
            SetParameter(GBuffer(name), value);
    };
    put("DetectCMYK400", GValue(fCenter.GetDetectCMYK400()));
    put("DetectSeparationAll", GValue(fCenter.GetDetectSeparationAll()));
    put("Detect100PercentBlack", GValue(fCenter.GetDetect100PercentBlack()));
    put("DetectExtraColor", GValue(fCenter.GetDetectExtraColor()));
    put("ExtraColor", GValue(fCenter.GetExtraColor()));
}

void GOVSelectRegistrationMarks::PublishParameters() { Publish(false); }

void GOVSelectRegistrationMarks::UpdateParameters() { Publish(true); }

void GOVSelectRegistrationMarks::ApplyParameters() {
    bool flag = fCenter.GetDetectCMYK400();
    GOVDocumentSupport::ReadParameter(*this, "DetectCMYK400", flag);
    SetDetectCMYK400(flag);
    // The flag is refilled from the recogniser before the read, so the value of the setting above
    // cannot pass into this one.
    flag = fCenter.GetDetectSeparationAll();
    GOVDocumentSupport::ReadParameter(*this, "DetectSeparationAll", flag);
    SetDetectSeparationAll(flag);
    flag = fCenter.GetDetect100PercentBlack();
    GOVDocumentSupport::ReadParameter(*this, "Detect100PercentBlack", flag);
    SetDetect100PercentBlack(flag);
    const GValue* extra = FindParameter(GBuffer("DetectExtraColor"));
    // Without a boolean under this name the extra colour stays as it is, both its switch and its
    // value.
    if (!extra || extra->GetType() != GValueTypeOf<bool>::kType) return;
    bool on = false;
    extra->GetValue(on);
    GOColorSpec color;
    const GValue* value = FindParameter(GBuffer("ExtraColor"));
    if (on && value && value->GetType() == GValueTypeOf<GOColorSpec>::kType) value->GetValue(color);
    // Switched on without a colour that has a colour space, the extra colour is turned off: there
    // would be nothing to compare with.
    SetExtraColor(on && color.HasColorSpace(), color);
}

// Expects fPaths to be filled already. Rectangles are appended to fMarkRects, not replaced, so the
// passes made for one page add up; a bar found by two passes simply gives two rectangles.
void GOVSelectRegistrationMarks::Recognise(GORegistrationMarksSupport& support, int32_t style,
                                           const GRectBase<double>& trim, const GRectBase<double>& media) {
    support.Reset();
    support.SetSearchRegions(trim, media);
    support.CollectBars(fPaths);
    std::vector<GORegistrationMarksSupport::Match> found;
    if (style == kGOVRegistrationCorner)
        support.FindIllustratorMarks(found);
    else if (&support == &fCenter)
        support.FindCenterMarks(found);
    else
        support.FindTomboMarks(found);
    for (const GORegistrationMarksSupport::Match& match : found) {
        // Each cross of the match gives its own rectangle, taken as the recogniser reports it,
        // without a margin.
        for (int32_t part = 0; part < match.crossCount; ++part) fMarkRects.push_back(match.PartBox(part));
        if (style != kGOVRegistrationCorner) continue;
        // The corners between two crosses, from the horizontal extent of
        // one and the vertical extent of the other.
        static const int32_t kCorners[4][2] = {{2, 3}, {1, 7}, {5, 4}, {6, 0}};
        // Each pair names the part that gives left and right, then the part that gives bottom and
        // top.
        for (const auto& corner : kCorners) {
            const GRectBase<double> h = match.PartBox(corner[0]), v = match.PartBox(corner[1]);
            // The box is widened by 2 on each side. If part 2 spans 10 to 30 across and part 3
            // spans 50 to 70 upwards, the pair {2, 3} gives left 8, bottom 48, right 32, top 72.
            fMarkRects.emplace_back(h.left - 2, v.bottom - 2, h.right + 2, v.top + 2);
        }
    }
    // Nothing of the page is kept past it.
    support.Reset();
}

bool GOVSelectRegistrationMarks::SelectBeginPage(GOPage* page) {
    // Cleared before the null test, so that a null page leaves no rectangles of the previous page
    // behind and nothing is selected by them.
    fPaths.RemoveAll();
    fMarkRects.clear();
    if (!page) return false;
    GOVCollectPaths collect(&fPaths);
    page->Accept(collect);
    const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, false);
    const GRectBase<double> trim = page->GetBox(GOPage::kTrimBox, true);
    Recognise(fCenter, kGOVRegistrationSide, trim, media);
    Recognise(fCorner, kGOVRegistrationCorner, trim, media);
    // The flag has to be set before each tombo pass. It is still true from the last page's second
    // pass when a new page begins, hence the explicit false.
    fTombo.SetStrokedParts(false);
    Recognise(fTombo, kGOVRegistrationSide, trim, media);
    fTombo.SetStrokedParts(true);
    Recognise(fTombo, kGOVRegistrationSide, trim, media);
    // The path records are needed only while the recognisers run; the rectangles stay for the
    // SelectPath and SelectSubPath calls that follow.
    fPaths.RemoveAll();
    return false;
}

// The box must lie wholly within one rectangle, edges included; two rectangles that cover it
// together do not count. For a rectangle from 8 to 32 across, a box from 8 to 32 passes and one
// from 8 to 33 fails.
bool GOVSelectRegistrationMarks::InsideMark(const GRectBase<double>& box) const {
    for (const GRectBase<double>& r : fMarkRects)
        if (box.left >= r.left && box.right <= r.right && box.bottom >= r.bottom && box.top <= r.top) return true;
    return false;
}

// Judges the path by its whole bounding box. A path that joins a mark with artwork elsewhere fails
// here, while its sub-paths inside the mark can still be selected one by one.
bool GOVSelectRegistrationMarks::SelectPath(GOPath* path) {
    if (!path || fMarkRects.empty()) return false;
    GRectBase<double> box;
    path->GetBoundingBox(box);
    return InsideMark(box);
}

bool GOVSelectRegistrationMarks::SelectSubPath(GOSubPath* subPath) {
    if (!subPath || fMarkRects.empty()) return false;
    GRectBase<double> box;
    subPath->GetBoundingBox(box);
    return InsideMark(box);
}
