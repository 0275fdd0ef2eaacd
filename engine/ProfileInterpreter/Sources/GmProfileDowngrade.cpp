/*
 * Finds the least revision that can hold what a profile uses, and rewrites the profile in place
 * for a target revision. DowngradeProfileRevision runs the helpers from the oldest revisions to
 * the newest; each copies newer settings back into older keys where they fit and raises one shared
 * GmDowngradeNeed where they do not. The result becomes the profile's minor version, and
 * PurgeKeysOutsideRevision then keeps just the key ranges of the target. The purge has to come
 * last, since the earlier steps still read the newer keys.
 */
#include "GmProfileDowngrade.h"

#include <initializer_list>

#include "GCColorManipulation.h"
#include "GPathName.h"
#include "GRangeSet.h"
#include "GString.h"
#include "GmProfile.h"
#include "GmProfileData.h"
#include "GmProfileRevision.h"
#include "GmProfileVisitorBuilder.h"

namespace {

namespace build = GmProfileBuild;

// This program's revision: the newest that the version gate accepts.
constexpr int32_t kGmDowngradeCurrent = build::kCurrentMinor;

bool GmDowngradeOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

// Stops at the first switch that is off. An empty list would answer true.
bool GmDowngradeAllOn(const GmProfile& profile, std::initializer_list<int32_t> keys) {
    for (int32_t key : keys)
        if (!GmDowngradeOn(profile, key)) return false;
    return true;
}

// Used where the older key has no value for the newer setting, so that it does not go on showing
// an outdated one.
void GmDowngradeEmpty(GmProfile& profile, int32_t key) { profile.SetSettingText(key, GString()); }

// The least revision that holds what the profile uses.
class GmDowngradeNeed {
public:
    // Moves upwards only, so the order of the calls does not matter: a need of 6 followed by a
    // need of 4 stays at 6.
    void Need(int32_t revision, bool when = true) {
        if (when && fLeast < revision) fLeast = revision;
    }
    // Overwrites whatever was gathered before, even with a lower number, so a later call can undo
    // earlier needs.
    void Set(int32_t revision) { fLeast = revision; }
    int32_t Least() const { return fLeast; }

private:
    int32_t fLeast = 0;
};

// The version check of the document format, or the data-format or producer
// check, whose stored code `value` came with a later revision.
bool GmDowngradeFormatCode(const GmProfile& profile, int32_t value) {
    // A stored code counts only while its own switch is on; a matching code behind a switch that
    // is off asks for nothing.
    return (GmDowngradeOn(profile, 3000) && build::ReadInt(profile, 3003) == value) ||
           (GmDowngradeOn(profile, 3004) && build::ReadInt(profile, 3006) == value) ||
           (GmDowngradeOn(profile, 31208) && build::ReadInt(profile, 31209) == value);
}

// The index of an expected characterization, -1 unless it is one of the
// standard CMYK printing conditions.
int32_t GmDowngradeCondition(const GmProfile& profile, int32_t identifierKey) {
    // The three texts sit side by side: with 35004 as the identifier, 35005 holds the registry
    // name and 35006 must read CMYK. All three have to match, since the index alone can stand for
    // the condition in the older keys.
    const int32_t index = FindOutputConditionIndex(build::ReadText(profile, identifierKey));
    if (index < 0) return -1;
    if (!(build::ReadText(profile, identifierKey + 2) == GString("CMYK")) ||
        !(build::ReadText(profile, identifierKey + 1) == GString(GCColorManipulation::GetICCRegistryName())))
        return -1;
    return index;
}

// Rebuilds the keys of revision 0 from those of revision 1, and asks for revision 1 where the
// older keys cannot say the same.
void GmDowngradeRevision1(GmProfile& profile, GmDowngradeNeed& need) {
    const bool pdfx = GmDowngradeOn(profile, 1028), intent = GmDowngradeOn(profile, 1029);
    // Revision 0 has one category switch, 1027, in place of 1028 and 1029, so it is on when either
    // of them is.
    SetBooleanIfDifferent(profile, 1027, pdfx || intent);
    // False only when 1029 is on and 1028 is off. The four mirrored switches 30000 to 30003 are
    // then all turned off, whatever 31000 to 31003 hold.
    const bool mirror = !(!pdfx && intent);
    for (int32_t i = 0; i < 4; ++i)
        SetBooleanIfDifferent(profile, 30000 + i, mirror && GmDowngradeOn(profile, 31000 + i));
    if (pdfx) {
        need.Need(1, GmDowngradeAllOn(profile, {31002, 31004}));
        need.Need(1, GmDowngradeOn(profile, 31013) || GmDowngradeOn(profile, 31014) || GmDowngradeOn(profile, 31018));
    }
    if (GmDowngradeOn(profile, 31001) && intent) {
        // The older keys describe a single choice. Both fixes at once, or one of the extra
        // switches 31005, 31006 and 31008, do not fit, so the old slot is emptied instead of being
        // half filled.
        if ((build::FixesAllowed(profile) && GmDowngradeAllOn(profile, {31200, 31202})) ||
            GmDowngradeOn(profile, 31005) || GmDowngradeOn(profile, 31006) || GmDowngradeOn(profile, 31008)) {
            need.Need(1);
            GmDowngradeEmpty(profile, 30001);
            GmDowngradeEmpty(profile, 30201);
            GmDowngradeEmpty(profile, 30202);
            // An empty path makes this clear the text of 30203 and remove its attached data under
            // 30223.
            StoreProfileICCFile(profile, 30203, GPathName());
        } else if (GmDowngradeOn(profile, 31200)) {
            SetBooleanIfDifferent(profile, 30201, true);
            SetIntegerIfDifferent(profile, 30202, 0);
            CopyProfileValueWithData(profile, 31201, 30203);
        } else if (GmDowngradeOn(profile, 31202)) {
            SetBooleanIfDifferent(profile, 30201, true);
            SetIntegerIfDifferent(profile, 30202, 1);
        } else {
            SetBooleanIfDifferent(profile, 30201, false);
            SetIntegerIfDifferent(profile, 30202, 1);
        }
    }
    need.Need(1, GmDowngradeAllOn(profile, {31011, 1029}));
    need.Need(1, GmDowngradeOn(profile, 1026) && (GmDowngradeOn(profile, 31012) || GmDowngradeOn(profile, 31017)));
    need.Need(1, GmDowngradeAllOn(profile, {31208, 1000}));
    const int32_t suffix = build::ReadInt(profile, 31015);
    // Key 12006 takes the suffix codes below 5. A 4 is copied, while a 5 empties 12006 and asks
    // for revision 1.
    if (suffix < 5) {
        SetIntegerIfDifferent(profile, 12006, suffix);
    } else {
        GmDowngradeEmpty(profile, 12006);
        need.Need(1);
    }
    need.Need(1, GmDowngradeAllOn(profile, {1022, 25008, 31016}));
}

// Each block is skipped when the target is older than the revision it tests. For targets from 0
// up, the need found here and in the later helpers therefore does not exceed the target.
void GmDowngradeRevisions2To5(GmProfile& profile, int32_t target, GmDowngradeNeed& need) {
    if (target >= 2) need.Need(2, GmDowngradeAllOn(profile, {1018, 32000}));
    if (target >= 3) {
        need.Need(3, GmDowngradeAllOn(profile, {1022, 33000}) || GmDowngradeAllOn(profile, {1031, 33003}) ||
                         GmDowngradeAllOn(profile, {1030, 33002}));
        need.Need(3, GmDowngradeOn(profile, 1000) && GmDowngradeFormatCode(profile, 3));
        need.Need(3, GmDowngradeAllOn(profile, {1023, 26000, 33001}));
    }
    if (target >= 4) {
        need.Need(4, GmDowngradeOn(profile, 1000) && GmDowngradeFormatCode(profile, 4));
        need.Need(4, GmDowngradeOn(profile, 1002) && (GmDowngradeOn(profile, 34000) || GmDowngradeOn(profile, 34001)));
        need.Need(4, GmDowngradeAllOn(profile, {1033, 34003}) || GmDowngradeAllOn(profile, {1032, 34002}));
        if (GmDowngradeOn(profile, 1015)) {
            // The one combination that fits an older revision is 34004 on with 34005 off; the
            // other three need 4. The next test treats 34006 and 34007 the same way.
            need.Need(4, GmDowngradeOn(profile, 18000) &&
                             (GmDowngradeOn(profile, 34005) || !GmDowngradeOn(profile, 34004)));
            need.Need(4, GmDowngradeOn(profile, 18001) &&
                             (GmDowngradeOn(profile, 34007) || !GmDowngradeOn(profile, 34006)));
            need.Need(4, GmDowngradeOn(profile, 18004) && build::ReadInt(profile, 34008) != 2);
        }
        need.Need(4, GmDowngradeAllOn(profile, {1018, 34009}));
        if (GmDowngradeOn(profile, 1025)) {
            // What the older revisions imply depends on 28012: at 1 both switches must be on to
            // avoid the need, and otherwise both must be off.
            if (build::ReadInt(profile, 28012) == 1)
                need.Need(4, !GmDowngradeAllOn(profile, {34010, 34011}));
            else
                need.Need(4, GmDowngradeOn(profile, 34010) || GmDowngradeOn(profile, 34011));
        }
    }
    if (target >= 5) {
        need.Need(5, GmDowngradeAllOn(profile, {1000, 3007, 35000}) || GmDowngradeAllOn(profile, {1010, 35001}));
        const int32_t first = GmDowngradeCondition(profile, 35004);
        const int32_t second = GmDowngradeCondition(profile, 35007);
        // Strict and non-strict use decide which of the two conditions below can raise the need,
        // so at most one of them does.
        const bool strict = GmDowngradeAllOn(profile, {1029, 31001, 31008}) && !GmDowngradeOn(profile, 31009);
        // Written whether or not the category is on. An unlisted condition is stored as 0, which
        // is also a valid index, so the need raised on the next line is what tells the two apart
        // when the check is strict.
        profile.SetSettingText(31010, GString(first < 0 ? 0 : first));
        need.Need(5, first < 0 && strict);
        profile.SetSettingText(30204, GString(second < 0 ? 0 : second));
        need.Need(5, second < 0 && !strict && GmDowngradeAllOn(profile, {1029, 31001, 31202}) &&
                         build::FixesAllowed(profile));
    }
}

void GmDowngradeRevisions6To10(GmProfile& profile, int32_t target, GmDowngradeNeed& need) {
    if (target >= 6) {
        const bool lists = GmDowngradeOn(profile, 1034);
        // The three selector values count even if their checks are off. With 1034 on the two lists
        // decide, and with it off the switches 38000 and 38001 do.
        need.Need(6, GmDowngradeAllOn(profile, {1008, 11004, 36000}) || GmDowngradeAllOn(profile, {1028, 37000}) ||
                         build::ReadInt(profile, 31004) > 1 || build::ReadInt(profile, 30004) > 1 ||
                         build::ReadInt(profile, 31005) > 1 ||
                         (!lists && (GmDowngradeOn(profile, 38000) || GmDowngradeOn(profile, 38001))) ||
                         (lists && (profile.GetSettingArrayCount(build::kKeyListsAfter) > 0 ||
                                    profile.GetSettingArrayCount(build::kKeyListsBefore) > 0)));
        const bool allInformation = GmDowngradeAllOn(profile, {2002, 2003, 2004, 2005});
        const bool pageBoxes = GmDowngradeOn(profile, 38010), intents = GmDowngradeOn(profile, 38011);
        // The two newer switches are compared with what 2002 to 2005 suggest. If those four are
        // all on, both newer ones must be on to avoid the need; otherwise both must be off.
        need.Need(6, allInformation ? !pageBoxes || !intents : pageBoxes || intents);
        // The need is avoided only with 9295 on and at least one of 9298 and 9299 off.
        need.Need(6, !(GmDowngradeOn(profile, 9295) && (!GmDowngradeOn(profile, 9298) || !GmDowngradeOn(profile, 9299))));
        need.Need(6, profile.IsLocked());
    }
    if (target >= 7) {
        need.Need(7, GmDowngradeAllOn(profile, {9298, 9310}));
        if (!GmDowngradeOn(profile, 9295)) {
            need.Need(7, GmDowngradeAllOn(profile, {9398, 9410}));
            // Revision 7 is needed when exactly one of the two is on. With 9295 on, neither test
            // in this block is made.
            need.Need(7, GmDowngradeOn(profile, 9298) != GmDowngradeOn(profile, 9398));
        }
    }
    if (target >= 8) need.Need(8, GmDowngradeOn(profile, 1000) && GmDowngradeFormatCode(profile, 5));
    if (target >= 9) {
        // A later need of 9 comes from any value of 9311 but 1, from 9312, or from 9313 while 9299
        // is off. The block below repeats this for the keys 100 higher.
        if (GmDowngradeOn(profile, 9298))
            need.Need(9, build::ReadInt(profile, 9311) != 1 || GmDowngradeOn(profile, 9312) ||
                             (!GmDowngradeOn(profile, 9299) && GmDowngradeOn(profile, 9313)));
        if (!GmDowngradeOn(profile, 9295) && GmDowngradeOn(profile, 9398))
            need.Need(9, build::ReadInt(profile, 9411) != 1 || GmDowngradeOn(profile, 9412) ||
                             (!GmDowngradeOn(profile, 9399) && GmDowngradeOn(profile, 9413)));
        need.Need(9, GmDowngradeAllOn(profile, {1003, 38050}));
        if (GmDowngradeOn(profile, 1028)) {
            // The call does two things: it writes the old key and returns the revision to ask for.
            // It must therefore stay inside the test of its switches, or the old key would be
            // overwritten for a check that is off.
            if (GmDowngradeOn(profile, 37000)) need.Need(CopyToOldSelector(profile, 39000, 37001));
            if (GmDowngradeOn(profile, 31002) && GmDowngradeOn(profile, 39001))
                need.Need(CopyToOldSelector(profile, 39001, 31004));
            if (GmDowngradeOn(profile, 31003) && GmDowngradeOn(profile, 39002))
                need.Need(CopyToOldSelector(profile, 39002, 30004));
        }
        if (GmDowngradeAllOn(profile, {1029, 31001, 39003})) need.Need(CopyToOldSelector(profile, 39003, 31005));
    }
    if (target >= 10) need.Need(10, GmDowngradeAllOn(profile, {1009, 12007}) && !GmDowngradeOn(profile, 38015));
}

// The checks whose sign-off came with revision 11, by category.
struct GmDowngradeSignOffRow {
    int32_t category;
    // An initializer_list does not own its elements. The static table below keeps the arrays
    // behind its rows alive; a row built from temporaries would be left dangling.
    std::initializer_list<int32_t> checks;
};

// Answers at the first sign-off found. A check left out of these rows is never asked about, so its
// sign-off would not raise the need to 11; a new check with a sign-off has to be entered under its
// category.
bool GmDowngradeSignOffInUse(const GmProfile& profile) {
    static const GmDowngradeSignOffRow kRows[] = {
        {1000, {3000, 3007, 3008, 3010, 3011, 3012, 3014, 3018}},
        {1001, {4000, 4003, 4006, 4009, 4012, 4015, 4018}},
        {1002, {5000, 5005, 5007, 5009, 5011, 5013, 5015, 5017, 5019}},
        {1003, {6000, 38050}},
        {1004, {7001, 7002, 7003, 7006, 7009}},
        {1005, {8000, 8003, 8009, 8011, 38020}},
        {1006, {9000}},
        {1007, {10000, 10001}},
        {1008, {11000, 11001, 11002, 11003, 11004, 11008, 11009, 11010, 11011}},
        {1009, {12000, 12003, 12005, 12007, 12016, 12017}},
        {1010, {13000, 13002, 13004, 13005, 35001}},
        {1011, {14000}},
        {1012, {15000, 15002, 15004, 15006}},
        {1013, {16000, 16002, 16004, 16006, 16008, 16011, 16014, 16015}},
        {1014, {17000, 17001, 17002, 17003}},
        {1015, {18000, 18001, 18002, 18003, 18004, 18005, 18008}},
        {1016, {19000, 19002, 19004, 19006, 19008, 19010, 19012, 19014}},
        {1017, {20000, 20001, 20002}},
        {1018, {21000, 21001, 21006, 32000, 34009}},
        {1019, {22000, 22002, 22005, 22008, 22009}},
        {1020, {23000, 23002, 23005, 23007, 23009, 23011}},
        {1021, {24000, 24003, 24004, 24005}},
        {1022, {25000, 25004, 25002, 25006, 25008, 33000}},
        {1023, {26000, 26006, 26013}},
        {1024, {27000, 27001, 27003}},
        {1025, {28000, 28007, 28013, 28015}},
        {1026, {29000, 29001, 29002, 29003, 29004, 29005, 31012, 31017}},
        {1028, {30000, 30001, 30002, 30003, 31013, 31014, 31018, 37000}},
        {1029, {31011}},
        {1030, {33002}},
        {1031, {33003}},
        {1032, {34002}},
        {1033, {34003}},
    };
    for (const GmDowngradeSignOffRow& row : kRows)
        for (int32_t check : row.checks)
            if (IsSignOffInUse(profile, row.category, check)) return true;
    return false;
}

void GmDowngradeRevisions11To15(GmProfile& profile, int32_t target, GmDowngradeNeed& need, bool& stampOnly) {
    if (target >= 11) {
        need.Need(11, GmDowngradeAllOn(profile, {1033, 38020}));
        if (GmDowngradeOn(profile, 1022))
            need.Need(11, GmDowngradeAllOn(profile, {25000, 38070}) || GmDowngradeAllOn(profile, {25002, 38072}) ||
                              GmDowngradeAllOn(profile, {25004, 38075}) || GmDowngradeAllOn(profile, {25006, 38077}) ||
                              GmDowngradeAllOn(profile, {25002, 25200, 38074}) ||
                              GmDowngradeAllOn(profile, {25006, 25203, 38079}));
        if (GmDowngradeOn(profile, 38101) || GmDowngradeOn(profile, build::kKeyDisableSignOff))
            need.Need(11);
        else if (need.Least() <= 10)
            need.Need(11, GmDowngradeSignOffInUse(profile));
    }
    if (target >= 12 && build::FixesAllowed(profile)) {
        // Resolution fixes: the old key cannot hold the methods 3 and 4.
        const int32_t rows[2][4] = {{25006, 25203, 40000, 25205}, {25002, 25200, 40001, 25202}};
        for (const auto& row : rows) {
            if (!GmDowngradeAllOn(profile, {1022, row[0], row[1]})) continue;
            const int32_t method = build::ReadInt(profile, row[2]);
            // Method 2 in 40000, for example, is copied to 25205, while method 3 empties 25205 and
            // asks for revision 12.
            if (method == 3 || method == 4) {
                GmDowngradeEmpty(profile, row[3]);
                need.Need(12);
            } else {
                SetIntegerIfDifferent(profile, row[3], method);
            }
        }
    }
    if (target >= 13) {
        if (GmDowngradeAllOn(profile, {1009, 12005})) {
            const int32_t suffix = build::ReadInt(profile, 40100);
            // Code 8 has no counterpart in 31015, so that key is emptied; any other code is copied
            // there.
            if (suffix == 8) {
                GmDowngradeEmpty(profile, 31015);
                need.Need(13);
            } else {
                SetIntegerIfDifferent(profile, 31015, suffix);
            }
        }
        need.Need(13, GmDowngradeAllOn(profile, {9298, 9414}) || GmDowngradeAllOn(profile, {1008, 11004, 40101}) ||
                          GmDowngradeAllOn(profile, {1008, 11000, 40103}));
    }
    if (target >= 14) need.Need(14, GmDowngradeAllOn(profile, {1035, 40200}));
    // All three switches are needed. The flag passed back tells the caller to leave switch 1006 as
    // it is.
    if (target >= 15 && GmDowngradeAllOn(profile, {1035, 40203, 40218})) {
        need.Set(15);
        stampOnly = true;
    }
}

}  // namespace

// Uses the newest revision as the target, so the older keys are still refreshed and the minor
// version may come out lower than that revision.
void PrepareProfileForSaving(GmProfile& profile) { DowngradeProfileRevision(profile, kGmDowngradeCurrent); }

void DowngradeProfileRevision(GmProfile& profile, int32_t target) {
    // Records the requested target, not the least revision found. For target 0 the stamp is
    // written too, but the purge does not list it among the keys to keep.
    profile.SetSettingText(kGmRevisionStampKey, GString(target));
    GmDowngradeNeed need;
    if (target >= 1) GmDowngradeRevision1(profile, need);
    GmDowngradeRevisions2To5(profile, target, need);
    GmDowngradeRevisions6To10(profile, target, need);
    bool revision15 = false;
    GmDowngradeRevisions11To15(profile, target, need, revision15);
    // Profiles that fit a revision below 7 carry this choice in category switch 1006, so it is
    // brought in line with 9298.
    if (!revision15 && need.Least() < 7) SetBooleanIfDifferent(profile, 1006, GmDowngradeOn(profile, 9298));
    // With target 15 and nothing newer than revision 4 in use, the version becomes 2.4. The purge
    // still goes by 15, so newer keys that are stored but not in use survive.
    profile.SetVersion(2, need.Least());
    PurgeKeysOutsideRevision(profile, target);
}

// Values up to 3 are copied and answer 6. A larger one, such as 5, leaves the old key untouched
// and answers 9.
int32_t CopyToOldSelector(GmProfile& profile, int32_t newKey, int32_t oldKey) {
    const int32_t value = build::ReadInt(profile, newKey);
    if (value > 3) return 9;
    profile.SetSettingText(oldKey, GString(value));
    return 6;
}

// Collects the ranges first and applies them in a single call, so a key that a revision introduces
// must be covered here or it is lost on saving. Both ends of a range belong to it.
void PurgeKeysOutsideRevision(GmProfile& profile, int32_t target) {
    GRangeSet keep;
    keep.AddRange(2000, 2005);
    if (target != 0) keep.AddValue(kGmRevisionStampKey);
    // The sign-off keys up to that of check 38020, and the range that the
    // report-level key of 38020 spans with 101000.
    const int32_t signOff38020 = build::SignOffKeyOf(38020);
    const int32_t level38020 = build::ReportLevelKeyOf(38020);
    switch (target) {
        // From target 0 to 5 the upper end grows by one block of a thousand per revision, from
        // 30999 to 35999.
        case 0: keep.AddRange(1000, 1027); keep.AddRange(3000, 30999); break;
        case 1: keep.AddRange(1000, 1029); keep.AddRange(3000, 31999); break;
        case 2: keep.AddRange(1000, 1029); keep.AddRange(3000, 32999); break;
        case 3: keep.AddRange(1000, 1031); keep.AddRange(3000, 33999); break;
        case 4: keep.AddRange(1000, 1033); keep.AddRange(3000, 34999); break;
        case 5: keep.AddRange(1000, 1033); keep.AddRange(3000, 35999); break;
        case 6:
        case 7:
        case 8: keep.AddRange(1000, 1034); keep.AddRange(3000, 38099); break;
        // Adds the 39000 block, which holds the newer selectors read by CopyToOldSelector. Keys
        // from 38100 to 38999 stay out until revision 11.
        case 9:
        case 10:
            keep.AddRange(1000, 1034);
            keep.AddRange(3000, 38099);
            keep.AddRange(39000, 39999);
            break;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            keep.AddRange(1000, target >= 14 ? 1035 : 1034);
            keep.AddRange(3000, 38999);
            keep.AddRange(39000, 39999);
            keep.AddRange(build::kSignOffKeyBase, signOff38020);
            keep.AddRange(101000, level38020);
            if (target >= 12) keep.AddRange(40000, 40001);
            if (target >= 13) keep.AddRange(40100, 40103);
            if (target >= 14) {
                // 40218 is one of the three switches that make a profile need revision 15, so
                // target 14 stops one key short of it.
                keep.AddRange(40200, target >= 15 ? 40218 : 40217);
                keep.AddRange(40250, 40254);
            }
            break;
        // Taken for any target outside 0 to 15. The last two ranges hold n keys each: with n at 3,
        // the second runs from 101000 to 101002.
        default: {
            const int32_t n = build::CheckKeyCount();
            keep.AddRange(1000, 1034);
            keep.AddRange(3000, 38999);
            keep.AddRange(39000, 39999);
            keep.AddRange(build::kSignOffKeyBase, build::kSignOffKeyBase - 1 + n);
            keep.AddRange(101000, 100999 + n);
            break;
        }
    }
    profile.KeepSettings(keep);
}

void SetBooleanIfDifferent(GmProfile& profile, int32_t key, bool on) {
    // A key that already reads as wanted keeps its stored text. The comparison goes through
    // ReadSwitch, so it is the meaning that counts and not the exact text.
    if (build::ReadSwitch(profile, key) != on) profile.SetSettingText(key, GString(on ? 1 : 0));
}

void SetIntegerIfDifferent(GmProfile& profile, int32_t key, int32_t value) {
    if (build::ReadInt(profile, key) != value) profile.SetSettingText(key, GString(value));
}

// All four must hold: the category and the check are on, the check's report level is 1, and its
// sign-off switch is on. A sign-off stored for an inactive check does not count.
bool IsSignOffInUse(const GmProfile& profile, int32_t categoryKey, int32_t checkKey) {
    return GmDowngradeOn(profile, categoryKey) && GmDowngradeOn(profile, checkKey) &&
           build::ReadInt(profile, build::ReportLevelKeyOf(checkKey)) == 1 &&
           GmDowngradeOn(profile, build::SignOffKeyOf(checkKey));
}
