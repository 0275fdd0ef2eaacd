/*
 * Turns the recognition result for a page into a list of lines, then answers for each path or
 * sub-path by comparing its bounding box with that list. SelectBeginPage has to run before the
 * path hooks of a page, because they read nothing of the page but fLines, and an empty list makes
 * them select nothing. The options live in fSettings, and the parameter methods carry them between
 * the stored dictionary, the published values and the settings.
 */
#include "GOVSelectCropMarks.h"

#include <cmath>

#include "GNumerics.h"
#include "GOColorSpec.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVSelectCropMarksName = 494480;
constexpr int32_t kGOVSelectCropMarksBoth = 494558;
constexpr int32_t kGOVSelectCropMarksBleed = 494559;
constexpr int32_t kGOVSelectCropMarksInvalid = 494557;
constexpr uint32_t kGOVSelectCropMarksCategory = 0x5000;
// How far the ends of a drawn line may lie from the recognised line.
constexpr double kGOVCropLineEnds = 1.0;

}  // namespace

GOVSelectCropMarks::GOVSelectCropMarks(bool detectCMYK400, bool detectSeparationAll, bool detect100PercentBlack,
                                       bool detectExtra, const GOColorSpec* extraColor, double deviation,
                                       bool selectTrim, bool selectBleed)
    : fSettings("SelectTrimMarks", "SelectBleedMarks") {
    GOCropMarksSupport& support = fSettings.support;
    support.SetDetectCMYK400(detectCMYK400);
    support.SetDetectSeparationAll(detectSeparationAll);
    support.SetDetect100PercentBlack(detect100PercentBlack);
    support.SetCustomColor(detectExtra, detectExtra && extraColor ? *extraColor : GOColorSpec());
    support.SetTolerance(deviation);
    fSettings.trim = selectTrim;
    fSettings.bleed = selectBleed;
    SetIdentityNumber(kIdentity);
    // Runs after the settings are filled, so the published values show the arguments and not the
    // defaults.
    PublishParameters();
    SetCertifyCategory(kGOVSelectCropMarksCategory);
}

// The page's paths and lines are not copied: they belong to the page being
// walked, which a copy may outlive.
GOVSelectCropMarks::GOVSelectCropMarks(const GOVSelectCropMarks& other)
    : GOVDefaultSelect(other), fSettings(other.fSettings) {
    UpdateParameters();
}

void GOVSelectCropMarks::Register() { GOVRegistry::RegisterPrototype(new GOVSelectCropMarks()); }

void GOVSelectCropMarks::GetName(GString& out) const { GStringTable::GetString(kGOVSelectCropMarksName, out); }

// With only trim marks chosen, or neither kind, the name doubles as the description.
void GOVSelectCropMarks::GetDescription(GString& out) const {
    if (fSettings.trim && fSettings.bleed)
        GStringTable::GetString(kGOVSelectCropMarksBoth, out);
    else if (fSettings.bleed)
        GStringTable::GetString(kGOVSelectCropMarksBleed, out);
    else
        GetName(out);
}

bool GOVSelectCropMarks::IsReady(GString& message) {
    if (fSettings.IsValid()) return true;
    GStringTable::GetString(kGOVSelectCropMarksInvalid, message);
    return false;
}

void GOVSelectCropMarks::SaveParameters(GOValueDict& stored) { fSettings.Save(stored, GetValueContainer()); }

// The stored version goes along so that the settings can read the dictionary by it; the published
// values are then replaced to agree with what was loaded.
void GOVSelectCropMarks::LoadParameters(const GOValueDict& stored) {
    fSettings.Load(stored, GetValueContainer(), GetStoredVersion(stored));
    UpdateParameters();
}

void GOVSelectCropMarks::PublishParameters() { fSettings.Publish(*this, false); }

void GOVSelectCropMarks::UpdateParameters() { fSettings.Publish(*this, true); }

void GOVSelectCropMarks::ApplyParameters() { fSettings.Apply(*this, true); }

bool GOVSelectCropMarks::SelectBeginPage(GOPage* page) {
    // Cleared before recognition, or lines of the previous page would still match here.
    fLines.clear();
    GOCropMarksSupport::Candidate inner, outer;
    const int32_t found = fSettings.Recognise(page, fPaths, inner, outer);
    // A result of 1 gives only the inner set, taken as trim marks; from 2 on the outer set counts
    // as bleed marks. With a result of 1 and only bleed chosen, the list stays empty.
    if (found >= 1 && fSettings.trim) fLines.insert(fLines.end(), inner.bars, inner.bars + 8);
    if (found >= 2 && fSettings.bleed) fLines.insert(fLines.end(), outer.bars, outer.bars + 8);
    return false;
}

bool GOVSelectCropMarks::Matches(const GRectBase<double>& b, const GOPath* path, bool subPath) const {
    const GEngineTolerance engine = GGetEngineTolerance();
    // Whole paths must agree exactly across the line, while sub-path boxes get the engine
    // tolerance.
    auto same = [&](double p, double q) {
        return subPath ? GIsEqualDouble(p, q, engine.tolerance, engine.relative) : p == q;
    };
    for (const GOCropMarksSupport::Bar& line : fLines) {
        // A path recorded with a line matches whatever its box; sub-paths come with a null path
        // and must pass the box tests.
        if (!subPath && line.path == path) return true;
        if (same(b.bottom, line.y0) && same(b.top, line.y1)) {
            // Both ends must be off by the same amount, at most about 1.0. For a line from 10 to
            // 30, a box from 9.5 to 30.5 matches (0.5 and 0.5), but one from 9.5 to 30 does not
            // (0.5 and 0).
            if (std::fabs(line.x0 - b.left) == std::fabs(line.x1 - b.right) &&
                GIsEqualDouble2(line.x0, line.x1, b.left, b.right, kGOVCropLineEnds, engine.relative))
                return true;
        } else if (same(b.left, line.x0) && same(b.right, line.x1)) {
            if (std::fabs(line.y0 - b.bottom) == std::fabs(line.y1 - b.top) &&
                GIsEqualDouble2(line.y0, line.y1, b.bottom, b.top, kGOVCropLineEnds, engine.relative))
                return true;
        }
    }
    return false;
}

bool GOVSelectCropMarks::SelectPath(GOPath* path) {
    if (!path || fLines.empty()) return false;
    GRectBase<double> box;
    path->GetBoundingBox(box);
    return Matches(box, path, false);
}

bool GOVSelectCropMarks::SelectSubPath(GOSubPath* subPath) {
    if (!subPath || fLines.empty()) return false;
    GRectBase<double> box;
    subPath->GetBoundingBox(box);
    return Matches(box, nullptr, true);
}
