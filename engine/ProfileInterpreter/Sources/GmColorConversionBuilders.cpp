/*
 * Translates the colour switches of a profile into remap and conversion fixes and into
 * colour-type, ink-coverage and ICC reports. The two fix builders return at once when fixes are
 * not allowed, and otherwise append their groups in a fixed order. A fix needs the switch of its
 * check and its own switch, while the checks do not ask for the fix switch. BuildColorTypes
 * gathers its checks in a local list first and copies them behind a single select-all. An unknown
 * ink-coverage method adds no check and clears the fully recognised flag.
 */
#include <vector>

#include "GADoc.h"
#include "GOCMYKValue.h"
#include "GOColorSpec.h"
#include "GOObjectFactory.h"
#include "GOTintValue.h"
#include "GOVChangeConvertColor.h"
#include "GOVCheckCMYKInkCoverage.h"
#include "GOVCheckColorType.h"
#include "GOVCheckInkCoverage.h"
#include "GOVCheckLogSelection.h"
#include "GOVColorRemapData.h"
#include "GOVSelectByICCTagSubType.h"
#include "GOVSelectInRegion.h"
#include "GOVSelectOperator.h"
#include "GOVSetReportContext.h"
#include "GString.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmRemapRules.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
using GmConvRule = GOVColorRemapData;

constexpr int32_t kGmConvDeviceCMYKClass = 514;
constexpr int32_t kGmConvICCRGBContext = 11022025;
const char* const kGmConvICCRGBText = "ICC based RGB is used";
// The message parameter of the ICC-based RGB report holds the text once per
// place the report can fill.
constexpr int32_t kGmConvICCRGBTextCount = 20;

bool GmConvOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

// Guards a fix by two switches, for example 11000 for the check and 11200 for the fix. The fix key
// is not read when the check is off.
bool GmConvBoth(const GmProfile& profile, int32_t check, int32_t fix) {
    return GmConvOn(profile, check) && GmConvOn(profile, fix);
}

// A colour of one of the factory's shared device spaces.
GOColorSpec GmConvCMYK(double c, double m, double y, double k) {
    // Without a factory the colour gets a null space but still carries its value.
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return GOColorSpec(factory ? factory->GetDeviceCMYKSpace() : nullptr, new GOCMYKValue(c, m, y, k));
}

GOColorSpec GmConvGray(double gray) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return GOColorSpec(factory ? factory->GetDeviceGraySpace() : nullptr, new GOTintValue(gray));
}

// The carrier of impure grays on their way to CMYK: a separation whose
// full tint is pure black.
GOColorSpec GmConvTempSpace() {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return GOColorSpec();
    return GOColorSpec(factory->CreateCMYKSeparationSpace(GADoc::GetScratchDoc(), GString("Temp Space"), 0, 0, 0, 1),
                       new GOTintValue(1));
}

// Adds two fixes with different keep rules. The first exempts DeviceRGB and DeviceGray and maps
// the black range to CMYK 0, 0, 0, 1; the second exempts DeviceCMYK and DeviceGray and maps the
// black range to gray 0.
void GmConvRichBlack(GmVisitorList& fixes, bool log) {
    GmRemapRules rules;
    rules.AddKeep(GmConvRule::kDeviceRGB);
    rules.AddKeep(GmConvRule::kDeviceGray);
    rules.AddSpecialToColor(GmConvRule::kRangeBlack, GmConvCMYK(0, 0, 0, 1));
    GmCategoryBuilders::AddRemapFix(rules, fixes, log);
    rules.AddKeep(GmConvRule::kDeviceCMYK);
    rules.AddKeep(GmConvRule::kDeviceGray);
    rules.AddSpecialToColor(GmConvRule::kRangeBlack, GmConvGray(0));
    GmCategoryBuilders::AddRemapFix(rules, fixes, log);
}

void GmConvNeutralGray(GmVisitorList& fixes, bool log) {
    GmRemapRules rules;
    // The document's own spot colours stop at the Separation keep rule;
    // impure grays pass through "Temp Space" to the closing rule.
    rules.AddKeep(GmConvRule::kDeviceRGB);
    rules.AddKeep(GmConvRule::kSeparation);
    rules.AddSpecialToSpace(GmConvRule::kRangeGray, GmConvRule::kSeparation).SetTargetColor(GmConvTempSpace());
    rules.AddConvert(GmConvRule::kSeparation, GmConvRule::kDeviceCMYK);
    GmCategoryBuilders::AddRemapFix(rules, fixes, log);
    // The second fix exempts DeviceCMYK, so what the first fix has just brought there stays as it
    // is, and the gray range of the spaces not kept goes to DeviceGray.
    rules.AddKeep(GmConvRule::kDeviceCMYK);
    rules.AddKeep(GmConvRule::kDeviceGray);
    rules.AddSpecialToSpace(GmConvRule::kRangeGray, GmConvRule::kDeviceGray);
    GmCategoryBuilders::AddRemapFix(rules, fixes, log);
}

void GmConvToCMYK(const GmProfile& profile, GmVisitorList& fixes, bool log) {
    // One table collects the conversions whose switch pairs are on, so they form a single fix. The
    // pair 11001 and 11201 covers both CalRGB and CalGray. With all pairs off, the table is passed
    // on without rules.
    GmRemapRules rules;
    if (GmConvBoth(profile, 11000, 11200)) rules.AddConvert(GmConvRule::kDeviceRGB, GmConvRule::kDeviceCMYK);
    if (GmConvBoth(profile, 11001, 11201)) {
        rules.AddConvert(GmConvRule::kCalRGB, GmConvRule::kDeviceCMYK);
        rules.AddConvert(GmConvRule::kCalGray, GmConvRule::kDeviceCMYK);
    }
    if (GmConvBoth(profile, 11002, 11202)) rules.AddConvert(GmConvRule::kLab, GmConvRule::kDeviceCMYK);
    if (GmConvBoth(profile, 11003, 11203)) rules.AddConvert(GmConvRule::kICCBased, GmConvRule::kDeviceCMYK);
    GmCategoryBuilders::AddRemapFix(rules, fixes, log);
}

// The conversion of ICC-based RGB objects, one selection at a time.
void GmConvICCRGBFix(GmVisitorList& fixes, bool log) {
    // Both conversions are made before anything is appended, so a failure while making the second
    // leaves the list untouched. The first has no owner at that point and is deleted by hand.
    auto* first = new GOVChangeConvertColor(kGmConvDeviceCMYKClass, 1);
    first->EnableLogging(log);
    GOVChangeConvertColor* second = nullptr;
    try {
        second = new GOVChangeConvertColor(kGmConvDeviceCMYKClass, 2);
    } catch (...) {
        delete first;
        throw;
    }
    second->EnableLogging(log);
    // Order matters here: each selection stands directly before the conversion meant for it, (1,
    // 4, 1) before variant 1 and (4, 1, 4) before variant 2.
    fixes.Append(new GOVSelectByICCTagSubType(1, 4, 1));
    fixes.Append(first);
    fixes.Append(new GOVSelectByICCTagSubType(4, 1, 4));
    fixes.Append(second);
}

// A select-all, the fix that turns spot colours into CMYK, and the fix of
// the table that `fill` completes after the gray and black rules.
void GmConvRemapTo(GmVisitorList& fixes, bool log, void (*fill)(GmRemapRules&)) {
    fixes.Append(build::NewSelectAll());
    GmRemapRules rules;
    rules.AddConvert(GmConvRule::kSeparation, GmConvRule::kDeviceCMYK);
    GmCategoryBuilders::AddRemapFixAsIs(rules, fixes, log);
    rules.AddSpecialToSpace(GmConvRule::kRangeGray, GmConvRule::kDeviceGray);
    rules.AddSpecialToColor(GmConvRule::kRangeBlack, GmConvGray(0));
    // Called last because both fill functions close with a rule for all other colours, and the
    // gray and black rules have to stand ahead of it.
    fill(rules);
    GmCategoryBuilders::AddRemapFixAsIs(rules, fixes, log);
}

void GmConvScreenRules(GmRemapRules& rules) {
    rules.AddKeep(GmConvRule::kDeviceRGB);
    rules.AddKeep(GmConvRule::kDeviceGray);
    rules.AddOthersToSpace(GmConvRule::kDeviceRGB);
}

void GmConvCalibratedRules(GmRemapRules& rules) {
    // DeviceGray has its own rule ahead of the closing one, so it becomes CalGray instead of
    // falling to CalRGB with the rest.
    rules.AddConvert(GmConvRule::kDeviceGray, GmConvRule::kCalGray);
    rules.AddKeep(GmConvRule::kCalRGB);
    rules.AddKeep(GmConvRule::kCalGray);
    rules.AddOthersToSpace(GmConvRule::kCalRGB);
}

// One colour-type check of every object, at the level of its key.
struct GmConvTypeRow {
    // Serves twice: as the switch that turns the check on and as the key AddCheck gets for it.
    int32_t key;
    int32_t colorType;
};

// The value of 40101 picks the method: 1 builds one check that takes the page box itself, 0 builds
// a CMYK check with an optional region selection before it. Both share the limit from 11005 and
// report under 11004.
void GmConvInkCoverage(const GmProfile& profile, GmVisitorList& local) {
    const int32_t limit = build::ReadInt(profile, 11005);
    switch (build::ReadInt(profile, 40101)) {
        case 1: {
            // Box 1 stands when switch 11006 is off; otherwise 11007 is mapped to a box.
            int32_t box = 1;
            if (GmConvOn(profile, 11006)) build::MapPageBox(build::ReadInt(profile, 11007), box);
            auto* check = new GOVCheckInkCoverage(limit, 6, build::ReadNumber(profile, 40102), box);
            local.Append(check);
            check->SetFailureLevel(build::ReadReportLevel(profile, 11004));
            build::SetCheckLogging(*check, profile, 11004);
            break;
        }
        case 0: {
            // In this method the box becomes a selector ahead of the check. With 11006 off no
            // region is selected at all, so the preceding select-all stays in force.
            if (GmConvOn(profile, 11006)) {
                int32_t box = 1;
                build::MapPageBox(build::ReadInt(profile, 11007), box);
                local.Append(new GOVSelectInRegion(box, 1, 1, 0));
            }
            // Switch 36000 brings in the number from 36001; when it is off, 36001 is not read and
            // 0 and 0.0 are passed.
            GOVisitorBase* check = GmConvOn(profile, 36000)
                                       ? new GOVCheckCMYKInkCoverage(limit, 2, 1, build::ReadNumber(profile, 36001))
                                       : new GOVCheckCMYKInkCoverage(limit, 2, 0, 0.0);
            build::AddCheck(local, profile, 11004, check);
            break;
        }
        default:
            build::ClearFullyRecognised();
            break;
    }
}

void GmConvICCRGBReport(const GmProfile& profile, GmVisitorList& checks) {
    // The operator follows its two operands: both tag selections are appended first, then kOr
    // joins them into one.
    checks.Append(new GOVSelectByICCTagSubType(1, 4, 1));
    checks.Append(new GOVSelectByICCTagSubType(4, 1, 4));
    checks.Append(build::NewSelectOperator(GOVSelectOperator::kOr));
    // The context set here must be paired with the reset at the end of the function, or reports
    // appended later would run under it too.
    checks.Append(new GOVSetReportContext(kGmConvICCRGBContext));
    auto* report = new GOVCheckLogSelection();
    build::AddCheck(checks, profile, 11000, report);
    report->SetMessageTexts(std::vector<GString>(kGmConvICCRGBTextCount, GString(kGmConvICCRGBText)));
    checks.Append(new GOVResetReportContext());
}

}  // namespace

void GmCategoryBuilders::BuildColorConversionFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile)) return;
    const bool log = build::LogFixes(profile);
    // The black and gray fixes come before the conversion of whole spaces, which would otherwise
    // take those colours before their special rules see them.
    if (GmConvBoth(profile, 11011, 11205)) GmConvRichBlack(fixes, log);
    if (GmConvBoth(profile, 11010, 11204)) GmConvNeutralGray(fixes, log);
    GmConvToCMYK(profile, fixes, log);
    if (GmConvBoth(profile, 11000, 11200) && GmConvOn(profile, 40103)) GmConvICCRGBFix(fixes, log);
}

void GmCategoryBuilders::BuildColorRemappingFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile)) return;
    const bool log = build::LogFixes(profile);
    // The two remappings are independent. With both pairs on, the screen group comes first and the
    // calibrated group follows, each starting with its own select-all.
    if (GmConvBoth(profile, 10000, 10200)) GmConvRemapTo(fixes, log, GmConvScreenRules);
    if (GmConvBoth(profile, 10001, 10201)) GmConvRemapTo(fixes, log, GmConvCalibratedRules);
}

void GmCategoryBuilders::BuildColorTypes(GmProfile& profile, GmVisitorList& checks, GmVisitorList&) {
    // A key may own several rows: 11001 yields two checks, types 7 and 8, both at the same level.
    static const GmConvTypeRow kRows[] = {{11000, 0},  {11001, 7}, {11001, 8},  {11002, 9}, {11003, 10},
                                          {11008, 11}, {11009, 2}, {11010, 13}, {11011, 14}};
    GmVisitorList local;
    for (const GmConvTypeRow& row : kRows) {
        if (!GmConvOn(profile, row.key)) continue;
        auto* check = new GOVCheckColorType(2, row.colorType, 1, 1);
        build::AddCheck(local, profile, row.key, check);
        if (row.colorType == 13 || row.colorType == 14) check->SetIncludeICCBased(true);
    }
    if (GmConvOn(profile, 11004)) GmConvInkCoverage(profile, local);
    // The select-all is added only when there is something to run on it. If 11004 is the only
    // switch on and 40101 holds an unknown method, the local list stays empty and nothing is
    // appended.
    if (!local.IsEmpty()) {
        checks.Append(build::NewSelectAll());
        checks.AppendCopies(local);
    }
    // Kept out of the local list because it brings its own selections, which replace the
    // select-all.
    if (GmConvOn(profile, 11000) && GmConvOn(profile, 40103)) GmConvICCRGBReport(profile, checks);
}
