/*
 * Builds the spot colour part of a profile: reads numbered settings and appends visitors to the
 * check list or the fix list, with a selection ahead of the checks or fixes it applies to. A fix
 * is built when fixes are allowed and both the switch of its check and a switch of its own are on.
 * The check and fix builders therefore read the same 12000 and 15000 keys and must agree on them.
 */
#include <memory>
#include <string>
#include <vector>

#include "GOVChangeConvertAltToCMYK.h"
#include "GOVChangeRemapSpot.h"
#include "GOVChangeSpotSuffix.h"
#include "GOVCheckColorType.h"
#include "GOVCheckNumSeparations.h"
#include "GOVCheckSpotAltSpace.h"
#include "GOVCheckSpotAmbiguity.h"
#include "GOVCheckSpotByName.h"
#include "GOVCheckSpotSuffix.h"
#include "GOVColorRemapData.h"
#include "GOVSelectInRegion.h"
#include "GOVSetReportContext.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmRemapRules.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

// The separation that paints on every plate.
const char* const kGmSpotAllName = "All";
// The name list of the separation count goes on from 12013 in these keys;
// the keys from 12100 on are check keys.
constexpr int32_t kGmSpotNamesFirstMore = 12018;
constexpr int32_t kGmSpotNamesLastMore = 12099;

bool GmSpotOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

int32_t GmSpotBox(const GmProfile& profile, int32_t key) {
    int32_t box = 1;
    build::MapPageBox(build::ReadInt(profile, key), box);
    return box;
}

// Objects inside the box of `boxKey` when `limitKey` is on, else all.
void GmSpotSelect(const GmProfile& profile, GmVisitorList& list, int32_t limitKey, int32_t boxKey) {
    if (GmSpotOn(profile, limitKey))
        list.Append(new GOVSelectInRegion(GmSpotBox(profile, boxKey), 1, 1, 0));
    else
        list.Append(build::NewSelectAll());
}

// Report context that goes with the box of the selection. The numbers do not follow the box order
// (3 gives 4309744, 4 gives 4309742), so they cannot be computed from it; box 1 and unlisted
// values take the default.
int32_t GmSpotAllContext(int32_t box) {
    switch (box) {
        case 2:
            return 4309741;
        case 3:
            return 4309744;
        case 4:
            return 4309742;
        case 5:
            return 4309743;
        default:
            return 4309740;
    }
}

// The relation the separation count must satisfy: the opposite of the
// condition the profile reports.
int32_t GmSpotComparison(int32_t condition) {
    // Subtracting from 5 swaps 0 with 5, 1 with 4 and 2 with 3. A value outside the range marks
    // the profile as not fully recognised and gives 2, the same result as condition 3.
    if (condition >= 0 && condition <= 5) return 5 - condition;
    build::ClearFullyRecognised();
    return 2;
}

std::string GmSpotTrim(const std::string& text) {
    const char* const blanks = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    // A non-blank character exists here, so find_last_not_of cannot fail. For "  a b " first is 2
    // and the last one is 4, and substr(2, 3) gives "a b"; inner blanks stay.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The names not to count: comma-separated, in 12013 and on in the keys
// after it until one is empty.
std::vector<GString> GmSpotNames(const GmProfile& profile) {
    std::vector<GString> names;
    const GEncoding* utf8 = GUTF8Encoding::Instance();
    std::string text = GmSpotTrim(build::ReadText(profile, 12013).ToStdString(utf8));
    // 12014 to 12017 hold other settings of this category, so the list jumps from 12013 to 12018.
    int32_t next = kGmSpotNamesFirstMore;
    while (!text.empty()) {
        size_t start = 0;
        for (;;) {
            const size_t comma = text.find(',', start);
            // Without a further comma the rest of the text is taken. "Cut, Fold" gives "Cut" up to
            // the comma at 3; then start is 4 and " Fold" is trimmed to "Fold". Two commas in a
            // row add an empty name.
            names.emplace_back(GmSpotTrim(text.substr(start, comma == std::string::npos ? comma : comma - start)),
                               utf8);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (next > kGmSpotNamesLastMore) break;
        text = GmSpotTrim(build::ReadText(profile, next++).ToStdString(utf8));
    }
    return names;
}

}  // namespace

void GmCategoryBuilders::BuildSpotColorChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&) {
    if (GmSpotOn(profile, 12003)) {
        // The region and the report context must name the same box, so it is read once for both.
        // The reset after the check keeps later checks out of this context.
        const int32_t box = GmSpotBox(profile, 12004);
        checks.Append(new GOVSelectInRegion(box, 1, 1, 0));
        checks.Append(new GOVSetReportContext(GmSpotAllContext(box)));
        build::AddCheck(checks, profile, 12003, new GOVCheckSpotByName(GString(kGmSpotAllName)));
        checks.Append(new GOVResetReportContext());
    }
    if (GmSpotOn(profile, 12000)) {
        GmSpotSelect(profile, checks, 12001, 12002);
        build::AddCheck(checks, profile, 12000, new GOVCheckColorType(2, 12, 1, 1));
    }
    // One selection for the checks that follow.
    checks.Append(build::NewSelectAll());
    if (GmSpotOn(profile, 12005))
        build::AddCheck(checks, profile, 12005, new GOVCheckSpotSuffix(build::ReadInt(profile, 40100)));
    if (GmSpotOn(profile, 12016)) build::AddCheck(checks, profile, 12016, new GOVCheckSpotAmbiguity(0));
    if (GmSpotOn(profile, 12017)) build::AddCheck(checks, profile, 12017, new GOVCheckSpotAltSpace());
    if (GmSpotOn(profile, 12007)) {
        if (GmSpotOn(profile, 12014)) checks.Append(new GOVSelectInRegion(GmSpotBox(profile, 12015), 1, 1, 0));
        const int32_t comparison = GmSpotComparison(build::ReadInt(profile, 12008));
        auto flag = [&](int32_t key) { return GmSpotOn(profile, key) ? 1 : 0; };
        build::AddCheck(checks, profile, 12007,
                        new GOVCheckNumSeparations(comparison, build::ReadInt(profile, 12009), flag(12010), flag(38015),
                                                   flag(12011), flag(12012), GmSpotNames(profile)));
    }
}

void GmCategoryBuilders::BuildSpotColorFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile)) return;
    if (GmSpotOn(profile, 12003) && GmSpotOn(profile, 12201)) {
        fixes.Append(new GOVSelectInRegion(GmSpotBox(profile, 12004), 1, 1, 0));
        // "All" to gray; kind 0 does not use the four values.
        build::AddFix(fixes, profile, new GOVChangeRemapSpot(GString(kGmSpotAllName), 0, 0, 0, 0, 1, GString()));
    }
    if (GmSpotOn(profile, 12000) && GmSpotOn(profile, 12200)) {
        GmSpotSelect(profile, fixes, 12001, 12002);
        GmRemapRules rules;
        // The rules start empty, so the rule added here is entry 0 of the table and can be
        // narrowed below before the fix is built.
        rules.AddConvert(GOVColorRemapData::kSeparation, GOVColorRemapData::kDeviceCMYK);
        // None, All and the process colours are not spot colours to convert.
        GOVColorRemapData& rule = *rules.Table()[0];
        rule.SetIncludeNone(false);
        rule.SetIncludeAll(false);
        rule.SetIncludeProcess(false);
        AddRemapFixAsIs(rules, fixes, build::LogFixes(profile));
    }
    if (GmSpotOn(profile, 12005) && GmSpotOn(profile, 12202)) {
        fixes.Append(build::NewSelectAll());
        build::AddFix(fixes, profile, new GOVChangeSpotSuffix(build::ReadInt(profile, 40100)));
    }
    if (GmSpotOn(profile, 12017) && GmSpotOn(profile, 12203)) {
        fixes.Append(build::NewSelectAll());
        build::AddFix(fixes, profile, new GOVChangeConvertAltToCMYK(1));
    }
}

void GmCategoryBuilders::BuildSpotNameChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&) {
    GmVisitorList local;
    for (int32_t i = 0; i < 4; ++i) {
        // The switch is at 15000 + 2i and the name on the next key, so i = 3 uses 15006 and 15007.
        const int32_t key = 15000 + 2 * i;
        if (GmSpotOn(profile, key))
            build::AddCheck(local, profile, key, new GOVCheckSpotByName(build::ReadText(profile, key + 1)));
    }
    if (local.IsEmpty()) return;
    checks.Append(build::NewSelectAll());
    checks.AppendCopies(local);
}

void GmCategoryBuilders::BuildSpotRemapFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile)) return;
    // Owns the fixes until they are handed over, so that the selection can go in ahead of them and
    // is left out when there are none.
    std::vector<std::unique_ptr<GOVisitorBase>> held;
    for (int32_t i = 0; i < 4; ++i) {
        // Eight keys in a row belong to one fix. For i = 2 the switch is 15216, the four values
        // are 15218 to 15221 and the closing text is 15223; the spot name still comes from the key
        // of the check, 15005.
        const int32_t fixKey = 15200 + 8 * i;
        if (!GmSpotOn(profile, 15000 + 2 * i) || !GmSpotOn(profile, fixKey)) continue;
        // The kind stays 1 unless the key after the switch holds 1; then fixKey + 6 chooses 3 when
        // on and 2 when off.
        int32_t kind = 1;
        if (build::ReadInt(profile, fixKey + 1) == 1) kind = GmSpotOn(profile, fixKey + 6) ? 3 : 2;
        held.emplace_back(new GOVChangeRemapSpot(
            build::ReadText(profile, 15001 + 2 * i), kind, build::ReadNumber(profile, fixKey + 2),
            build::ReadNumber(profile, fixKey + 3), build::ReadNumber(profile, fixKey + 4),
            build::ReadNumber(profile, fixKey + 5), build::ReadText(profile, fixKey + 7)));
        build::SetFixLogging(*held.back(), profile);
    }
    if (held.empty()) return;
    fixes.Append(build::NewSelectAll());
    for (auto& fix : held) fixes.Append(fix.release());
}
