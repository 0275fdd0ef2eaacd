/*
 * Carries the settings of a version-2 profile through a series of numbered steps, which copy old
 * keys to newer ones or seed keys with starting values. The steps run in ascending order because
 * later ones read what earlier ones wrote: step 1 fills 31015 and step 13 copies it to 40100.
 * UpgradeProfileRevision is the full path: it checks the version, resets selectors while the old
 * stamp still stands, runs ApplyRevisionUpgrades, which raises the stamp, and then puts back the
 * dates and the changed flag.
 */
#include "GmProfileRevision.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "GCColorManipulation.h"
#include "GDate.h"
#include "GException.h"
#include "GPathName.h"
#include "GString.h"
#include "GmProfile.h"
#include "GmProfileData.h"
#include "GmProfileVisitorBuilder.h"
#include "GmTempFile.h"

// Profiles store a position in this table, not the text, so the order is part of the format:
// moving an entry would change the meaning of indexes already saved.
const char* const OutputConditionIdentifiers[kGmOutputConditionCount] = {
    "CGATS TR 001",     "OF-COM-PO-P1-F60", "OF-COM-PO-P2-F60", "OF-COM-PO-P3-F60", "OF-COM-PO-P4-F60",
    "OF-COM-NE-P1-F60", "OF-COM-NE-P2-F60", "OF-COM-NE-P3-F60", "OF-COM-NE-P4-F60",
};

namespace {

namespace build = GmProfileBuild;

// The newest revision, which the stamp records once a profile is upgraded.
constexpr int32_t kGmRevisionCurrent = 15;
constexpr int32_t kGmRevisionNotVersion2 = 2450;

int32_t GmRevisionInt(const GmProfile& profile, int32_t key) { return build::ReadInt(profile, key); }

void GmRevisionSet(GmProfile& profile, int32_t key, int32_t value) {
    // Room for the longest value, -2147483648: 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    profile.SetSettingText(key, GString(text));
}

void GmRevisionSetText(GmProfile& profile, int32_t key, const GString& text) { profile.SetSettingText(key, text); }

// Copies the text unparsed, so a value that is not an integer arrives unchanged.
void GmRevisionCopyText(GmProfile& profile, int32_t from, int32_t to) {
    profile.SetSettingText(to, profile.GetSetting(from));
}

void GmRevisionSetAll(GmProfile& profile, std::initializer_list<std::pair<int32_t, int32_t>> values) {
    for (const auto& value : values) GmRevisionSet(profile, value.first, value.second);
}

// The first of the engine's characterised printing conditions: identifier,
// registry name and condition text.
struct GmRevisionCondition {
    GString identifier, registry, text;
};

GmRevisionCondition GmRevisionFirstCondition() {
    const GCColorManipulation& colour = GCColorManipulation::Instance();
    return {colour.GetOutputConditionIdentifier(0), colour.GetOutputConditionRegistryName(0),
            colour.GetOutputConditionText(0)};
}

// Fills an empty characterization (identifier key and its two companions)
// from the identifier index stored under the index key; an index outside
// the table leaves it empty.
void GmRevisionFillCharacterization(GmProfile& profile, int32_t identifierKey, int32_t indexKey) {
    // An identifier already present wins, so it does no harm that this runs on every upgrade,
    // whatever the stamp.
    if (!profile.GetSetting(identifierKey).IsEmpty()) return;
    const int32_t index = GmRevisionInt(profile, indexKey);
    if (index < 0 || index >= kGmOutputConditionCount) return;
    GmRevisionSetText(profile, identifierKey, GString(OutputConditionIdentifiers[index]));
    // The three keys lie in a row: for identifier 35004 the registry goes to 35005 and this text
    // to 35006, and the next group starts at 35007.
    GmRevisionSetText(profile, identifierKey + 2, GString("CMYK"));
    GmRevisionSetText(profile, identifierKey + 1, GmRevisionFirstCondition().registry);
}

void GmRevisionStep1(GmProfile& profile) {
    GmRevisionCopyText(profile, 1027, 1029);
    GmRevisionCopyText(profile, 1027, 1028);
    for (int32_t i = 0; i < 4; ++i) GmRevisionCopyText(profile, 30000 + i, 31000 + i);
    // The old pair 30201 and 30202 becomes two switches of which one is on: 30202 at 0 turns on
    // 31200 and brings 30203 along, another value turns on 31202. With 30201 off neither is
    // written.
    if (GmRevisionInt(profile, 30201) != 0) {
        if (GmRevisionInt(profile, 30202) == 0) {
            GmRevisionSetAll(profile, {{31200, 1}, {31202, 0}});
            CopyProfileValueWithData(profile, 30203, 31201);
        } else {
            GmRevisionSetAll(profile, {{31202, 1}, {31200, 0}});
        }
    }
    GmRevisionCopyText(profile, 12006, 31015);
}

void GmRevisionStep4(GmProfile& profile) {
    GmRevisionSetAll(profile, {{34004, 1}, {34006, 1}, {34008, 2}});
    if (GmRevisionInt(profile, 28012) == 1) GmRevisionSetAll(profile, {{34011, 1}, {34010, 1}});
}

// A colour-set fix aimed at an entry when no entry names a spot colour
// aims at DeviceGray.
void GmRevisionColorSetTarget(GmProfile& profile) {
    // A target already chosen stays, including the -1 stored below, so a repeated run changes
    // nothing.
    if (GmRevisionInt(profile, 14038) != 0) return;
    // Entries lie 7 keys apart: the third has 14016 and 14021. An entry counts when both of its
    // keys are nonzero, and one such entry is enough to leave 14038 at 0.
    for (int32_t i = 0; i < 5; ++i)
        if (GmRevisionInt(profile, 14002 + 7 * i) != 0 && GmRevisionInt(profile, 14007 + 7 * i) != 0) return;
    GmRevisionSet(profile, 14038, -1);
}

void GmRevisionStep6(GmProfile& profile) {
    // A single 0 among the four keys gives 0 in both 38010 and 38011.
    const bool pages = GmRevisionInt(profile, 2002) != 0 && GmRevisionInt(profile, 2003) != 0 &&
                       GmRevisionInt(profile, 2004) != 0 && GmRevisionInt(profile, 2005) != 0;
    GmRevisionSetAll(profile, {{38010, pages ? 1 : 0}, {38011, pages ? 1 : 0}});
    // The 0 in 37001 also reaches 39000, since a profile due for step 6 is due for step 9 too,
    // which copies it.
    GmRevisionSetAll(profile, {{9295, 1}, {9299, 0}, {9399, 0}, {37001, 0}, {37213, 1}, {37214, 1}, {37215, 0},
                               {37216, 1}, {37217, 0}, {37218, 1}, {37219, 1}, {37220, 1}});
    GmRevisionSetText(profile, 37221, GString("Unknown"));
    GmRevisionSetAll(profile, {{37231, 1}, {37232, 0}, {37201, 1}});
    const GmRevisionCondition condition = GmRevisionFirstCondition();
    GmRevisionSetText(profile, 37204, condition.identifier);
    GmRevisionSetText(profile, 37205, condition.registry);
    GmRevisionSetText(profile, 37206, condition.text);
    GmRevisionSet(profile, 37241, 1);
    for (int32_t key = 37242; key <= 37245; ++key) GmRevisionSetText(profile, key, build::NumberAsText(0.0));
    GmRevisionSetAll(profile, {{37240, 1}, {37238, 1}, {37233, 1}, {37223, 1}, {37224, 1}, {37225, 1}, {37226, 1},
                               {37227, 0}, {37228, 0}, {37229, 0}, {37230, 0}, {37207, 1}, {37208, 1}, {37209, 1}});
}

void GmRevisionStep7(GmProfile& profile) {
    const int32_t on = GmRevisionInt(profile, 1006) != 0 ? 1 : 0;
    GmRevisionSetAll(profile, {{9298, on}, {9398, on}, {9310, 0}, {9410, 0}});
}

// The colour-management slots 9311 and 9411 that are 0 become 1.
void GmRevisionIntentFallback(GmProfile& profile) {
    for (int32_t key : {9311, 9411})
        if (GmRevisionInt(profile, key) == 0) GmRevisionSet(profile, key, 1);
}

void GmRevisionStep9(GmProfile& profile) {
    GmRevisionCopyText(profile, 37001, 39000);
    GmRevisionCopyText(profile, 31004, 39001);
    GmRevisionCopyText(profile, 30004, 39002);
    GmRevisionCopyText(profile, 31005, 39003);
    GmRevisionSetAll(profile, {{39202, 1}, {9311, 1}, {9411, 1}});
}

void GmRevisionStep11(GmProfile& profile) {
    const struct {
        int32_t key, from, offset, floor;
    } rows[] = {{38071, 25001, 50, 1}, {38076, 25005, 50, 1}, {38073, 25003, -50, 0}, {38078, 25007, -50, 0}};
    // A key already above 0 is kept. Otherwise the old value is shifted and held at the floor:
    // 25001 at 300 gives 38071 = 350, while 25003 at 30 gives -20 and so 38073 = 0.
    for (const auto& row : rows)
        if (GmRevisionInt(profile, row.key) <= 0)
            GmRevisionSet(profile, row.key, std::max(row.floor, GmRevisionInt(profile, row.from) + row.offset));
}

void GmRevisionStep14(GmProfile& profile) {
    GmRevisionSetAll(profile, {{40202, 1}, {40204, 1}});
    const GmRevisionCondition condition = GmRevisionFirstCondition();
    GmRevisionSetText(profile, 40207, condition.identifier);
    GmRevisionSetText(profile, 40208, condition.registry);
    GmRevisionSetText(profile, 40209, condition.text);
    GmRevisionSetAll(profile, {{40213, 1}, {40214, 1}, {40215, 0}, {40216, 1}, {40217, 0}, {40250, 1}, {40251, 0},
                               {40253, 1}});
}

// A PDF/A output intent that is to carry a profile gets the engine's CMYK
// profile when it holds none that can be extracted.
void GmRevisionStep15(GmProfile& profile) {
    GmRevisionSet(profile, 40218, 0);
    if (GmRevisionInt(profile, 40203) == 0) return;
    const GmTempFile extracted("pdfaProfile_XXX.icm");
    // Extraction is itself the test: when it succeeds, the data held under 40205 stays as it is.
    if (ExtractProfileData(profile, 40205, extracted.GetPath())) return;
    GPathName fallback;
    GCColorManipulation::Instance().GetDefaultProfilePath(4, fallback);
    // With no engine profile to offer, 40205 and 40206 are left alone.
    if (fallback.GetString().IsEmpty()) return;
    StoreProfileICCFile(profile, 40205, fallback);
    GmRevisionSet(profile, 40206, 1);
}

// What an upgrade alone must not change: the changed flag and the dates of
// a profile that was not changed before.
class GmRevisionDatesKeeper {
public:
    // Takes its snapshot on construction, so it must be created before the first write to the
    // profile. Nothing is restored on destruction: Restore has to be called after the last write.
    explicit GmRevisionDatesKeeper(GmProfile& profile) : fProfile(profile), fChangedBefore(profile.IsModified()) {
        profile.GetLastChanged(fLastChanged);
    }
    void Restore() {
        // A profile with unsaved changes keeps its changed flag, or those changes would look
        // saved.
        if (fChangedBefore) return;
        // The flag is cleared last, so it ends clear whatever setting the date does to it.
        fProfile.Touch(fLastChanged);
        fProfile.ClearModified();
    }

private:
    GmProfile& fProfile;
    bool fChangedBefore;
    GDate fLastChanged;
};

void GmRevisionCheckVersion2(const GmProfile& profile, int32_t& revision) {
    // Starting from -1, a version that is left unset is refused too.
    int32_t major = -1;
    profile.GetVersion(major, revision);
    if (major != 2) throw GException(kGmRevisionNotVersion2);
}

}  // namespace

// A value equal to the limit stays: with limit 5 and replacement 0, 5 remains and 6 becomes 0.
void ResetIfAbove(GmProfile& profile, int32_t key, int32_t limit, int32_t replacement) {
    if (GmRevisionInt(profile, key) > limit) GmRevisionSet(profile, key, replacement);
}

int32_t FindOutputConditionIndex(const GString& text) {
    for (int32_t i = 0; i < kGmOutputConditionCount; ++i)
        if (text == GString(OutputConditionIdentifiers[i])) return i;
    return -1;
}

void ResetNewerPdfxSelectors(GmProfile& profile) {
    // A profile this program prepared for saving holds only codes it knows:
    // the output intent may serve PDF/A (6 and 7), and the editor upgrades
    // every profile again after saving it.
    const int32_t stamp = GmRevisionInt(profile, kGmRevisionStampKey);
    if (stamp < 10 || stamp >= kGmRevisionCurrent) return;
    for (int32_t key = 39000; key <= 39003; ++key) ResetIfAbove(profile, key, 5, 0);
}

void ApplyRevisionUpgrades(GmProfile& profile) {
    int32_t revision = -1;
    GmRevisionCheckVersion2(profile, revision);
    const int32_t stamp = GmRevisionInt(profile, kGmRevisionStampKey);
    GmRevisionDatesKeeper dates(profile);
    // Either number can rule a step out: with revision 5 and stamp 8, step 7 is skipped because of
    // the stamp, while step 9 runs.
    auto due = [&](int32_t step) { return revision < step && stamp < step; };

    if (due(1)) GmRevisionStep1(profile);
    if (due(4)) GmRevisionStep4(profile);
    // This call and the two after it do not depend on the revision; their own tests leave settings
    // that are already filled.
    GmRevisionColorSetTarget(profile);
    GmRevisionFillCharacterization(profile, 35004, 31010);
    GmRevisionFillCharacterization(profile, 35007, 30204);
    if (due(6)) GmRevisionStep6(profile);
    if (due(7)) GmRevisionStep7(profile);
    if (due(9))
        GmRevisionStep9(profile);
    else
        GmRevisionIntentFallback(profile);
    if (due(10) && GmRevisionInt(profile, 38015) <= 0) GmRevisionSet(profile, 38015, 1);
    if (due(11))
        GmRevisionStep11(profile);
    else
        GmRevisionIntentFallback(profile);
    if (due(12)) {
        GmRevisionCopyText(profile, 25205, 40000);
        GmRevisionCopyText(profile, 25202, 40001);
    }
    if (due(13)) {
        GmRevisionCopyText(profile, 31015, 40100);
        GmRevisionSetAll(profile, {{9414, 0}, {40101, 0}, {40103, 0}});
    }
    if (due(14)) GmRevisionStep14(profile);
    if (due(15)) GmRevisionStep15(profile);
    if (due(16) && GmRevisionInt(profile, 8008) < 2) GmRevisionSet(profile, 8008, 2);
    // The stamp is only raised, so one from a newer program survives.
    if (stamp < kGmRevisionCurrent) GmRevisionSet(profile, kGmRevisionStampKey, kGmRevisionCurrent);
    dates.Restore();
}

void UpgradeProfileRevision(GmProfile& profile) {
    // The version is checked before the selectors are touched: the keys of
    // another layout mean other things.
    int32_t revision = -1;
    GmRevisionCheckVersion2(profile, revision);
    // Needed besides the keeper inside ApplyRevisionUpgrades: that one is created after the resets
    // and would take a flag they set for an earlier change of the user's.
    GmRevisionDatesKeeper dates(profile);
    // Must come before the upgrades, which raise the stamp to 15; with that stamp the reset
    // returns at once.
    ResetNewerPdfxSelectors(profile);
    ApplyRevisionUpgrades(profile);
    dates.Restore();
}
