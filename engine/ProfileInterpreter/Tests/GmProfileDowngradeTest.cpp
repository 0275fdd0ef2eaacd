// The downgrade before saving, on real profile files: made, saved and
// opened, downgraded, saved and opened again; and the revision upgrade that
// the editor runs after every save.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "GmInterpreterTestSupport.h"
#include "GmProfileDowngrade.h"
#include "GmProfileRevision.h"

namespace {

using gmitest::Settings;
namespace build = GmProfileBuild;

// Switches that keep a profile at revision 0: colour management as revision
// 0 kept it, and every information kind reported.
const Settings kGmDowngradeRevision0{{9295, "1"}, {9298, "0"}};

// Runs a profile through real files in three stages: written at version 2.15, reopened and
// altered, then reopened once more for the checks. Each stage uses its own GmProfileFile, so a
// value that lived only in memory would not reach the expectations. The tests compare the minor
// version, which the downgrade lowers, with the stamp under key 2100, which moves separately. The
// last test feeds the downgraded result to the upgrade and compares it with the starting settings.
class GmProfileDowngradeTest : public gmitest::InterpreterTest {
protected:
    static Settings Stored(const GmProfile& profile) { return gmitest::StoredSettings(profile); }

    // Saved, opened, changed by `change`, saved and opened again.
    template <typename Change>
    GmProfile& Changed(const Settings& settings, Change change, bool locked = false) {
        // The number of files held so far makes the name unique, because every call ends by adding
        // one entry to fFiles.
        const std::string path = File("downgrade" + std::to_string(fFiles.size()) + ".qvp");
        {
            // The inner block ends the life of this object before the path is opened again, so the
            // next stage reads what was written and shares no state with it.
            GmProfileFile file(gmtest::PathOf(path), true);
            GmProfile& profile = *file.GetProfile();
            for (const auto& setting : settings) profile.SetSettingText(setting.first, GString(setting.second.c_str()));
            // Starts at the highest revision the tests use, so that a lower number read later can
            // only come from the change.
            profile.SetVersion(2, 15);
            if (locked) {
                // Locking comes after the settings are in place and before the write, so the
                // reopened profile is already locked when `change` runs on it.
                profile.SetPassword(GBuffer("secret"));
                profile.SetLockMode(1);
            }
            EXPECT_TRUE(file.WriteToFile());
        }
        {
            GmProfileFile file(gmtest::PathOf(path), false);
            EXPECT_TRUE(file.IsValid());
            change(*file.GetProfile());
            EXPECT_TRUE(file.WriteToFile());
        }
        // The returned reference points into this file object, so fFiles has to own it for the
        // rest of the test. The elements are pointers, so a later call that makes fFiles grow does
        // not move the profile.
        fFiles.emplace_back(new GmProfileFile(gmtest::PathOf(path), false));
        EXPECT_TRUE(fFiles.back()->IsValid());
        return *fFiles.back()->GetProfile();
    }

    // The preparation runs on the reopened profile, between the two writes, as it would for a
    // profile a user opens and saves.
    GmProfile& Saved(const Settings& settings, bool locked = false) {
        return Changed(settings, [](GmProfile& profile) { PrepareProfileForSaving(profile); }, locked);
    }

    // Both numbers start at -1, so a version that was not filled in fails the check instead of
    // passing for revision 0.
    static int32_t Revision(const GmProfile& profile) {
        int32_t major = -1, minor = -1;
        profile.GetVersion(major, minor);
        EXPECT_EQ(major, 2);
        return minor;
    }

    // Entries of `more` replace those already there, which insert() would not do. The first
    // argument is a copy, so the shared revision-0 constant stays as it is.
    static Settings With(Settings settings, const Settings& more) {
        for (const auto& setting : more) settings[setting.first] = setting.second;
        return settings;
    }
};

TEST_F(GmProfileDowngradeTest, AProfileOfRevision0KeepsItsOlderKeys) {
    GmProfile& profile = Saved(With(kGmDowngradeRevision0, {{1028, "1"}, {31000, "1"}, {31003, "1"}, {31015, "3"}}));
    EXPECT_EQ(Revision(profile), 0);
    const Settings stored = Stored(profile);
    // The stamp stays at 15 although the version says revision 0. The two are read separately, and
    // the upgrade relies on the stamp to know which steps are done.
    EXPECT_EQ(stored.at(2100), "15");
    EXPECT_EQ(stored.at(1027), "1");
    EXPECT_EQ(stored.at(30000), "1");
    EXPECT_EQ(stored.count(30001), 0u);
    EXPECT_EQ(stored.count(30002), 0u);
    EXPECT_EQ(stored.at(30003), "1");
    // The value 3 still fits the older key 12006. With 5 in 31015 the edge-case test below expects
    // revision 1 and no 12006.
    EXPECT_EQ(stored.at(12006), "3");
    // The current keys stay beside their older forms.
    EXPECT_EQ(stored.at(31000), "1");
    EXPECT_EQ(stored.at(1028), "1");
    // 9298 is 0 here and an absent 1006 already reads as 0, so there is nothing to write.
    EXPECT_EQ(stored.count(1006), 0u);
}

// Calls the downgrade directly instead of PrepareProfileForSaving, so the stamp ends at the
// target, 1, and not at 15. In these rows revision 1 goes with 30201 and 30202 left absent, and
// revision 0 with at least one of them written.
TEST_F(GmProfileDowngradeTest, TheStampAndTheOutputIntentFix) {
    // Through a downgrade to revision 1, which keeps the stamp.
    auto toRevision1 = [](GmProfile& profile) { DowngradeProfileRevision(profile, 1); };
    const Settings intent = With(kGmDowngradeRevision0, {{1029, "1"}, {31001, "1"}});
    const struct {
        Settings settings;
        Settings expected;  // of 30201 and 30202; "-" absent
        int32_t revision;
    } rows[] = {
        {With(intent, {{31200, "1"}, {31202, "1"}}), {{30201, "-"}, {30202, "-"}}, 1},
        // Written only where the stored value differs (absent reads 0).
        {With(intent, {{31200, "1"}, {31202, "1"}, {2000, "1"}}), {{30201, "1"}, {30202, "-"}}, 0},
        {With(intent, {{31200, "1"}, {30202, "1"}}), {{30201, "1"}, {30202, "0"}}, 0},
        {With(intent, {{31202, "1"}}), {{30201, "1"}, {30202, "1"}}, 0},
        {With(intent, {{30201, "1"}}), {{30201, "0"}, {30202, "1"}}, 0},
        {With(intent, {{31008, "1"}}), {{30201, "-"}, {30202, "-"}}, 1},
    };
    // The third row starts with 30202 at 1 and ends with 0, because the stored value differed. In
    // the second row the key was absent, which already reads as 0, so it stays absent.
    for (const auto& row : rows) {
        GmProfile& profile = Changed(row.settings, toRevision1);
        const Settings stored = Stored(profile);
        EXPECT_EQ(stored.at(2100), "1");
        EXPECT_EQ(Revision(profile), row.revision);
        for (const auto& key : row.expected) {
            const auto found = stored.find(key.first);
            // The conditional binds more loosely than ||, so found->second is read only after the
            // end() test has failed. An empty value counts as absent.
            EXPECT_EQ(found == stored.end() || found->second.empty() ? "-" : found->second, key.second) << key.first;
        }
    }
}

// Each row gives the lowest revision that can still express its settings. Neighbouring rows often
// differ in one value: 39000 at 2 fits the old key 37001 and needs only revision 6, while 4 does
// not fit, needs revision 9 and leaves 37001 at its former 1.
TEST_F(GmProfileDowngradeTest, LeastRevisionsOfTheEdgeCases) {
    const struct {
        Settings settings;
        int32_t least;
        Settings expected;  // "-" absent or empty
        const char* why;
    } rows[] = {
        {{{31015, "5"}}, 1, {{12006, "-"}}, "a suffix the revision-0 key cannot hold"},
        {{{1028, "1"}, {37000, "1"}, {39000, "4"}, {37001, "1"}}, 9, {{37001, "1"}}, "a selector only 39000 holds"},
        {{{1028, "1"}, {37000, "1"}, {39000, "2"}}, 6, {{37001, "2"}}, "a selector the old key holds"},
        {{{1022, "1"}, {25006, "1"}, {25203, "1"}, {40000, "3"}, {25205, "2"}}, 12, {{25205, "-"}},
         "a resolution method of revision 12"},
        {{{1022, "1"}, {25006, "1"}, {25203, "1"}, {40000, "3"}, {25205, "2"}, {2000, "1"}}, 0, {{25205, "2"}},
         "fixes off: the method is left alone"},
        {{{1022, "1"}, {25002, "1"}, {25200, "1"}, {40001, "1"}}, 0, {{25202, "1"}}, "the old key holds the method"},
        {{{1009, "1"}, {12005, "1"}, {40100, "8"}, {31015, "2"}}, 13, {{31015, "-"}}, "a suffix of revision 13"},
        {{{1000, "1"}, {3000, "1"}, {3003, "5"}}, 8, {}, "a version code of revision 8"},
        {{{1035, "1"}, {40200, "1"}}, 14, {}, "revision 14"},
        {{{1035, "1"}, {40203, "1"}, {40218, "1"}, {9298, "1"}, {1006, "0"}}, 15, {{1006, "0"}},
         "revision 15 leaves 1006"},
        {{{9298, "1"}, {9299, "0"}, {9311, "1"}, {1006, "0"}}, 0, {{1006, "1"}}, "1006 follows 9298 below revision 7"},
        {{{1000, "1"}, {3000, "1"}, {3100, "1"}, {100000, "1"}}, 11, {}, "sign-off in use"},
        {{{1000, "1"}, {3000, "1"}, {3100, "0"}, {100000, "1"}}, 0, {}, "sign-off of a warning is not"},
        {{{38100, "1"}}, 11, {}, "sign-off disabled"},
        {{{2002, "1"}, {2003, "1"}, {2004, "1"}, {2005, "1"}, {38010, "1"}, {38011, "1"}}, 0, {},
         "every kind of information"},
        {{{2002, "1"}, {38010, "1"}}, 6, {}, "page boxes without every kind"},
    };
    for (const auto& row : rows) {
        // The row is laid over the revision-0 switches and wins where both name a key. Rows that
        // set 9298 to 1 therefore replace the 0 that would otherwise hold the profile at revision
        // 0.
        GmProfile& profile = Saved(With(kGmDowngradeRevision0, row.settings));
        EXPECT_EQ(Revision(profile), row.least) << row.why;
        const Settings stored = Stored(profile);
        EXPECT_EQ(stored.at(2100), "15") << row.why;
        for (const auto& key : row.expected) {
            const auto found = stored.find(key.first);
            EXPECT_EQ(found == stored.end() || found->second.empty() ? "-" : found->second, key.second)
                << row.why << " " << key.first;
        }
    }
    // Without the colour-management switches of revision 0, revision 6.
    EXPECT_EQ(Revision(Saved({})), 6);
}

// The lock alone raises the result. Unlocked, the edge-case row with 1000, 3000 and a sign-off
// that is not in use reaches revision 0.
TEST_F(GmProfileDowngradeTest, ALockedProfileIsStoredWithRevision6OrMore) {
    GmProfile& profile = Saved(With(kGmDowngradeRevision0, {{3000, "1"}, {1000, "1"}}), true);
    EXPECT_TRUE(profile.IsLocked());
    EXPECT_EQ(Revision(profile), 6);
    EXPECT_EQ(Stored(profile).at(3000), "1");
}

// The keys sit on both sides of the range ends, for example 1035 and 1036, or 101000 and 101001.
// They all hold the same value, so only the key number can decide what stays.
TEST_F(GmProfileDowngradeTest, KeyRangesOfTheTargetRevision) {
    Settings settings;
    for (int32_t key : {5, 999, 1000, 1035, 1036, 1999, 2000, 2005, 2006, 2099, 2100, 2101, 2999, 3000, 36100, 38099,
                        38100, 38999, 39000, 39999, 40000, 40001, 40002, 40100, 40103, 40104, 40200, 40217, 40218,
                        40219, 40250, 40254, 40255, 99999, 100000, 100154, 100155, 101000, 101001, 200000})
        settings[key] = "7";
    const struct {
        int32_t target;
        std::vector<int32_t> kept;
    } rows[] = {
        {15, {1000, 1035, 2000, 2005, 2100, 3000, 36100, 38099, 38100, 38999, 39000, 39999, 40000, 40001, 40002,
              40100, 40103, 40104, 40200, 40217, 40218, 40219, 40250, 40254, 40255, 99999, 100000, 100154, 100155,
              101000}},
        {10, {1000, 2000, 2005, 2100, 3000, 36100, 38099, 39000, 39999}},
        {0, {1000, 2000, 2005, 3000}},
    };
    for (const auto& row : rows) {
        // The lambda may capture `row` by reference because Changed runs it before returning.
        GmProfile& profile = Changed(
            settings, [&](GmProfile& p) { PurgeKeysOutsideRevision(p, row.target); });
        std::vector<int32_t> kept;
        for (const auto& setting : Stored(profile)) kept.push_back(setting.first);
        // Whole vectors are compared, so a key kept by mistake fails as surely as a missing one.
        // New entries in the rows must stay in ascending order. The stamp key 2100 survives target
        // 10 but not target 0.
        EXPECT_EQ(kept, row.kept) << row.target;
    }
}

TEST_F(GmProfileDowngradeTest, SelectorsAndTheSmallSetters) {
    GmProfile& profile = Profile({{39000, "2"}, {39001, "6"}, {10, "1"}, {11, "5"}});
    // The return value is the least revision the selector needs: 6 when the code fits the old key
    // and is copied, 9 when it does not and the old key is left unset.
    EXPECT_EQ(CopyToOldSelector(profile, 39000, 37001), 6);
    EXPECT_EQ(profile.GetSetting(37001), GString("2"));
    EXPECT_EQ(CopyToOldSelector(profile, 39001, 31004), 9);
    EXPECT_FALSE(profile.HasSetting(31004));
    SetBooleanIfDifferent(profile, 10, true);
    EXPECT_EQ(profile.GetSetting(10), GString("1"));
    SetBooleanIfDifferent(profile, 11, true);
    // Any non-zero number already reads as true, so 5 is not rewritten to 1. Only the switch to
    // false changes the text.
    EXPECT_EQ(profile.GetSetting(11), GString("5"));
    SetBooleanIfDifferent(profile, 11, false);
    EXPECT_EQ(profile.GetSetting(11), GString("0"));
    SetIntegerIfDifferent(profile, 12, 0);
    // An absent key reads as 0, so asking for 0 must not create it.
    EXPECT_FALSE(profile.HasSetting(12));
    SetIntegerIfDifferent(profile, 12, 4);
    EXPECT_EQ(profile.GetSetting(12), GString("4"));
}

// What the profile holds in the current revision, less the older forms the
// downgrade writes on purpose. Not in use either: the registry and condition
// of a characterization without identifier (the upgrade fills all three),
// and selector codes that name no standard (0 to 5 for the PDF/X selectors,
// 0 to 7 for the output intent).
Settings GmDowngradeInUse(const Settings& settings) {
    const auto text = [&](int32_t key) {
        const auto found = settings.find(key);
        return found == settings.end() ? std::string() : found->second;
    };
    Settings out;
    for (const auto& setting : settings) {
        const int32_t key = setting.first;
        // The random profiles below may hold these keys with values that contradict the current
        // ones. The downgrade overwrites them, so they cannot be expected back.
        const bool older = key == 1006 || key == 1027 || (key >= 30000 && key <= 30004) ||
                           (key >= 30201 && key <= 30204) || key == 30223 || key == 12006 || key == 31004 ||
                           key == 31005 || key == 31010 || key == 31015 || key == 37001 || key == 25202 ||
                           key == 25205 || key == 2100;
        const bool companion = ((key == 35005 || key == 35006) && text(35004).empty()) ||
                               ((key == 35008 || key == 35009) && text(35007).empty());
        const int32_t code = GString(setting.second.c_str()).ToInt();
        // The limits differ by key: code 6 in 39001 names no standard and is left out, while 6 in
        // 39003 is kept and has to survive.
        const bool noStandard = (key >= 39000 && key <= 39002 && code > 5) || (key == 39003 && code > 7);
        if (!older && !companion && !noStandard && !setting.second.empty()) out.insert(setting);
    }
    return out;
}

// Downgrade, save, open, upgrade: every setting in use comes back with its
// value, locked profiles included.
TEST_F(GmProfileDowngradeTest, TheUpgradeAfterSavingGivesBackEverySettingInUse) {
    std::vector<std::pair<Settings, bool>> profiles = {
        {With(kGmDowngradeRevision0, {{1028, "1"}, {31000, "1"}}), false},
        {{{1028, "1"}, {37000, "1"}, {39000, "4"}, {1029, "1"}, {31001, "1"}, {31200, "1"}, {31201, "x.icc"},
          {31202, "1"}, {35004, "OF-COM-PO-P3-F60"}, {35005, "http://www.color.org"}, {35006, "CMYK"}},
         true},
        // The output intent serves PDF/A-1; a custom characterization for
        // the fix beside no expected one.
        {{{1029, "1"}, {31001, "1"}, {39003, "6"}, {31202, "1"}, {35007, "My press"}, {35008, "http://example.org"},
          {35009, "CMYK"}},
         false},
        {{{1022, "1"}, {25006, "1"}, {25203, "1"}, {40000, "4"}, {1009, "1"}, {12005, "1"}, {40100, "8"},
          {1035, "1"}, {40203, "1"}, {40218, "1"}, {100000, "1"}, {38100, "1"}},
         false},
    };
    // The seed is fixed and the generator's output is used directly through remainders, so the
    // rounds repeat from run to run and a failure can be reproduced.
    std::mt19937 random(961218);
    // Besides plain codes there are an 8, which is above the selector limits, an empty text and a
    // text that is not a number.
    const char* const values[] = {"0", "1", "2", "3", "4", "5", "8", "", "x"};
    const int32_t ranges[][2] = {{1000, 1035}, {2000, 2005}, {3000, 3020}, {12000, 12020}, {25000, 25210},
                                 {28000, 28015}, {30000, 31220}, {34000, 34012}, {35000, 35010}, {37000, 37005},
                                 {38000, 38120}, {39000, 39003}, {40000, 40220}, {9290, 9420}, {100000, 100155}};
    for (int32_t round = 0; round < 12; ++round) {
        Settings settings;
        for (int32_t i = 0; i < 60; ++i) {
            const auto& range = ranges[random() % (sizeof(ranges) / sizeof(ranges[0]))];
            // The + 1 makes the upper end reachable: {1000, 1035} spans 36 keys, with remainders 0
            // to 35. A key drawn twice keeps its last value, so a round may hold fewer than 60
            // settings.
            settings[range[0] + static_cast<int32_t>(random() % (range[1] - range[0] + 1))] =
                values[random() % (sizeof(values) / sizeof(values[0]))];
        }
        // Rounds 0, 3, 6 and 9 are locked, so both kinds of profile meet random settings.
        profiles.emplace_back(settings, round % 3 == 0);
    }
    for (const auto& entry : profiles) {
        GmProfile& profile = Saved(entry.first, entry.second);
        EXPECT_EQ(profile.IsLocked(), entry.second);
        // The profile now has a possibly low revision but the stamp 15. The upgrade must restore
        // the settings from that state without running the numbered steps again, as some of them
        // would reset current values.
        UpgradeProfileRevision(profile);
        const Settings after = Stored(profile);
        for (const auto& setting : GmDowngradeInUse(entry.first)) {
            const auto found = after.find(setting.first);
            // Stops the test at a missing key, since the next line would otherwise dereference
            // end(). Settings that the upgrade adds on its own are not compared.
            ASSERT_NE(found, after.end()) << setting.first;
            EXPECT_EQ(found->second, setting.second) << setting.first;
        }
    }
}

}  // namespace
