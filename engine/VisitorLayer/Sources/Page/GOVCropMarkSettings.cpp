/*
 * Holds one set of crop-mark settings and moves it between the stored dictionary (Save, Load), the
 * named parameters of a visitor (Publish, Apply) and the `support` object that does the detection.
 * Save asks NeededVersion which keys to write, and Load fills in the values an older version
 * implies. Compare calls Recognise, which gathers the page's paths into `support` and takes the
 * mark sets from it, and then measures their boxes against the trim and bleed box of the page.
 */
#include "GOVCropMarkSettings.h"

#include <cmath>

#include "GBuffer.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOTintValue.h"
#include "GOVDocumentSupport.h"
#include "GOVPDFXOutputIntentSettings.h"
#include "GOValueDict.h"
#include "GOVisitorBase.h"
#include "GTable.h"
#include "GValue.h"

// Tests from the highest version down, so the newest setting in use decides: with trim off and
// tolerance 0 the answer is 3, and Save then writes the version 2 keys as well. The values tested
// here must stay the ones Load falls back to, or a setting would change between saving and
// loading.
int32_t GOVCropMarkSettings::NeededVersion() const {
    if (!trim || !bleed) return 3;
    if (support.GetTolerance() != 0 || support.GetDetect100PercentBlack()) return 2;
    return 1;
}

// The first call puts in the empty colour with detection on and the second leaves detection off;
// in the other order detection would end up on.
void GOVCropMarkSettings::ClearColor() {
    support.SetCustomColor(true, GOColorSpec());
    support.SetCustomColor(false, GOColorSpec());
}

// Adds half a unit of the fifth decimal and cuts off the rest, which rounds values of zero or more
// to the nearest: 0.123456 becomes 0.123461, then 12346.1, then 12346 and so 0.12346.
double GOVCropMarkSettings::RoundDeviation(double value) {
    return std::trunc((value + 0.000005) * 100000) / 100000;
}

void GOVCropMarkSettings::SaveExtraColor(GOValueDict& stored, GOContainerFile* container, const GBuffer& name,
                                         const GOMarkColors& colors) {
    // Detection that is on without a usable colour is stored as off, so key 3 is on only together
    // with a colour that has a colour space.
    const bool extra = colors.GetDetectExtraColor() && colors.GetExtraColor().HasColorSpace();
    stored.PutBool(3, extra);
    int32_t key = kKeyColor;
    if (extra) {
        GOVisitorBase::SaveColor(stored, container, key, name, colors.GetExtraColor());
    } else {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        const GOColorSpec gray(factory ? factory->GetDeviceGraySpace() : nullptr, new GOTintValue(0));
        GOVisitorBase::SaveColor(stored, container, key, name, gray);
    }
}

bool GOVCropMarkSettings::LoadExtraColor(const GOValueDict& stored, GOContainerFile* container, GOColorSpec& out) {
    bool extra = false;
    GOVDocumentSupport::LoadBool(stored, 3, extra);
    bool present = false;
    if (extra) {
        int32_t key = kKeyColor;
        GOVisitorBase::LoadColor(stored, container, key, out, present);
    }
    return extra && present && out.HasColorSpace();
}

void GOVCropMarkSettings::Save(GOValueDict& stored, GOContainerFile* container) const {
    stored.PutBool(1, support.GetDetectCMYK400());
    stored.PutBool(2, support.GetDetectSeparationAll());
    SaveExtraColor(stored, container, GBuffer("CropMarks"), support);
    const int32_t version = NeededVersion();
    if (version >= 2) {
        stored.PutDouble(4, support.GetTolerance());
        stored.PutBool(5, support.GetDetect100PercentBlack());
    }
    if (version >= 3) {
        stored.PutBool(6, trim);
        stored.PutBool(7, bleed);
    }
    GOVDocumentSupport::StoreVersion(stored, version);
}

void GOVCropMarkSettings::Load(const GOValueDict& stored, GOContainerFile* container, int32_t version) {
    bool flag = false;
    GOVDocumentSupport::LoadBool(stored, 1, flag);
    support.SetDetectCMYK400(flag);
    GOVDocumentSupport::LoadBool(stored, 2, flag);
    support.SetDetectSeparationAll(flag);
    GOColorSpec color;
    if (LoadExtraColor(stored, container, color))
        support.SetCustomColor(true, color);
    else
        ClearColor();
    // Put back first, because the object may hold earlier settings and version 1 has no keys 4 and
    // 5 to overwrite them.
    support.SetTolerance(0);
    support.SetDetect100PercentBlack(false);
    if (version > 1) {
        double deviation = 0;
        if (stored.GetDouble(4, deviation)) support.SetTolerance(RoundDeviation(deviation));
        GOVDocumentSupport::LoadBool(stored, 5, flag);
        support.SetDetect100PercentBlack(flag);
    }
    // Both sets are on unless key 6 or 7 says otherwise. The result of GetBool is checked because
    // `flag` may still hold the value of an earlier key.
    trim = bleed = true;
    if (version > 2) {
        if (stored.GetBool(6, flag)) trim = flag;
        if (stored.GetBool(7, flag)) bleed = flag;
    }
}

// Writes the names that Apply reads, so a name changed in one must change in the other.
void GOVCropMarkSettings::Publish(GOVisitorBase& visitor, bool replace) const {
    auto put = [&](const char* name, const GValue& value) {
        if (replace)
            visitor.ReplaceParameter(GBuffer(name), value);
        else
            visitor.SetParameter(GBuffer(name), value);
    };
    put(trimKey, GValue(trim));
    put(bleedKey, GValue(bleed));
    put("DetectCMYK400", GValue(support.GetDetectCMYK400()));
    put("DetectSeparationAll", GValue(support.GetDetectSeparationAll()));
    put("Detect100PercentBlack", GValue(support.GetDetect100PercentBlack()));
    put("DetectExtraColor", GValue(support.GetDetectExtraColor()));
    put("ExtraColor", GValue(support.GetExtraColor()));
    put("Deviation", GValue(support.GetTolerance()));
}

void GOVCropMarkSettings::Apply(GOVisitorBase& visitor, bool keepColorWhenOff) {
    GOVDocumentSupport::ReadParameter(visitor, trimKey, trim);
    GOVDocumentSupport::ReadParameter(visitor, bleedKey, bleed);
    // The current value goes in as the start value, so a parameter that ReadParameter does not
    // fill leaves the setting as it was.
    bool flag = support.GetDetectCMYK400();
    GOVDocumentSupport::ReadParameter(visitor, "DetectCMYK400", flag);
    support.SetDetectCMYK400(flag);
    flag = support.GetDetectSeparationAll();
    GOVDocumentSupport::ReadParameter(visitor, "DetectSeparationAll", flag);
    support.SetDetectSeparationAll(flag);
    flag = support.GetDetect100PercentBlack();
    GOVDocumentSupport::ReadParameter(visitor, "Detect100PercentBlack", flag);
    support.SetDetect100PercentBlack(flag);
    bool extra = support.GetDetectExtraColor();
    GOVDocumentSupport::ReadParameter(visitor, "DetectExtraColor", extra);
    GOColorSpec color;
    bool isColor = false;
    if (extra) {
        const GValue* value = visitor.FindParameter(GBuffer("ExtraColor"));
        // The type is tested before the value is read; a parameter of another type leaves `color`
        // empty and counts like a missing one.
        isColor = value && value->GetType() == GValueTypeOf<GOColorSpec>::kType;
        if (isColor) value->GetValue(color);
    }
    if (extra && (keepColorWhenOff || (isColor && color.HasColorSpace()))) {
        support.SetCustomColor(true, color);
    } else if (!extra && keepColorWhenOff) {
        support.SetCustomColor(false, color);
    } else {
        ClearColor();
    }
    double deviation = support.GetTolerance();
    GOVDocumentSupport::ReadParameter(visitor, "Deviation", deviation);
    support.SetTolerance(deviation);
}

namespace {

// Boxes within this of each other on every side are the same box.
constexpr double kGOVCropBoxSlack = 0.02;

}  // namespace

// The steps build on each other: search rectangle and paths first, then marks, candidates and the
// result. The result must be in `inner` and `outer` before the closing Reset. A null page returns
// 0 with `support` and `paths` already emptied.
int32_t GOVCropMarkSettings::Recognise(GOPage* page, GTable<GOVPathRecord>& paths,
                                      GOCropMarksSupport::Candidate& inner, GOCropMarksSupport::Candidate& outer) {
    support.Reset();
    paths.RemoveAll();
    if (!page) return 0;
    support.SetSearchRect(page->GetBox(GOPage::kMediaBox, false));
    GOVCollectPaths collect(&paths);
    page->Accept(collect);
    support.CollectMarks(paths);
    support.FindCandidates();
    const int32_t found = support.SelectResult(inner, outer);
    // Nothing of the page is kept past it.
    paths.RemoveAll();
    support.Reset();
    return found;
}

GOVCropMarkSettings::Mismatch GOVCropMarkSettings::Compare(GOPage* page, GTable<GOVPathRecord>& paths) {
    Mismatch out;
    GOCropMarksSupport::Candidate inner, outer;
    const int32_t found = Recognise(page, paths, inner, outer);
    // Also the way out for a null page, so `page` is not used below without a value.
    if (found == 0) return out;
    out.trimBox = GOCropMarksSupport::GetCandidateBox(inner);
    out.bleedBox = GOCropMarksSupport::GetCandidateBox(outer);
    const GRectBase<double> trimBox = page->GetBox(GOPage::kTrimBox, false);
    const GRectBase<double> bleedBox = page->GetBox(GOPage::kBleedBox, false);
    // A single set is reported only as a trim mismatch, and only when it fits neither box. With an
    // edge at 10.00, a box edge at 10.01 still fits, one at 10.05 does not.
    if (found == 1) {
        out.trim = trim && !RectanglesEqual(out.trimBox, bleedBox, kGOVCropBoxSlack) &&
                   !RectanglesEqual(out.trimBox, trimBox, kGOVCropBoxSlack);
        return out;
    }
    out.trim = trim && !RectanglesEqual(out.trimBox, trimBox, kGOVCropBoxSlack);
    out.bleed = bleed && !RectanglesEqual(out.bleedBox, bleedBox, kGOVCropBoxSlack);
    return out;
}
