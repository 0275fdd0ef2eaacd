// What the colour-management settings of a profile build, as run-table
// dumps written from the settings by hand: the colour-management fix with
// its two categories and its profiles by description, the presence check,
// the ICC tagging fixes and the ICC tag checks. Fixture profiles are the
// installed ones (icc-profiles-free, ghostscript's CMYK profile).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "GADict.h"
#include "GAName.h"
#include "GAStream.h"
#include "GException.h"
#include "GOVChangeColorManagement.h"
#include "GOVChangeICCTagColor.h"
#include "GOVCheckICCTag.h"
#include "GPathName.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileData.h"

namespace {

using gmitest::Lines;
using gmitest::Settings;
using gmitest::kOr;
using gmitest::kSelectAll;

// The descriptions read from the Gray, sRGB and ITULab files match their base names, so the
// expected dumps spell them directly. The CMYK description differs from its file name and gets a
// constant, which includes the quotes that the dump prints.
const char* const kGmtCmGrayFile = "/usr/share/color/icc/Gray.icc";
const char* const kGmtCmRGBFile = "/usr/share/color/icc/sRGB.icc";
const char* const kGmtCmLabFile = "/usr/share/color/icc/ITULab.icc";
const char* const kGmtCmCMYKFile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char* const kGmtCmCMYKName = "\"Artifex CMYK SWOP Profile\"";

// These expected lines carry no run number: a dump line is the number, a space and then this text,
// and Lines adds the numbers from 1 up.
const char* const kGmtCmText = "GOVSelectType 1220 ([25]) level=1 signoff=0";
const char* const kGmtCmLineArt = "GOVSelectType 1221 ([17, 21]) level=1 signoff=0";
const char* const kGmtCmImages = "GOVSelectType 1222 ([53]) level=1 signoff=0";
const char* const kGmtCmPresent = "GOVCheckICMPresent 3166 () level=2 signoff=0";

class GmColorManagementBuilderTest : public gmitest::InterpreterTest {
protected:
    // The base set-up runs first, as File and Profile depend on the fixture. GTEST_SKIP returns
    // from the loop at the first file that cannot be opened, so the test body is not run, though
    // googletest still calls TearDown.
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        for (const char* file : {kGmtCmGrayFile, kGmtCmRGBFile, kGmtCmLabFile, kGmtCmCMYKFile})
            if (!std::ifstream(file).good()) GTEST_SKIP() << "needs the installed ICC profiles";
    }
    // This runs after each test of the fixture, including the one whose build throws, so a
    // temporary profile left on an error path fails here too.
    void TearDown() override {
        // No build leaves a temporary profile behind.
        EXPECT_TRUE(TempFiles("CrProfile_").empty());
        gmitest::InterpreterTest::TearDown();
    }
    // A version-2 profile with the settings and the profile files stored in
    // their slots.
    GmProfile& WithSlots(const Settings& settings, const std::map<int32_t, const char*>& slots) {
        // The settings go in before the files because storing a file writes the slot's own
        // setting, the description found in the profile. A test therefore names a slot in the map
        // only and does not set its text as well.
        GmProfile& profile = Profile(settings);
        for (const auto& slot : slots) StoreProfileICCFile(profile, slot.first, gmtest::PathOf(slot.second));
        return profile;
    }
    // The caller's result is overwritten by the build. Tests preset it to -1, so that an expected
    // 0 proves that the build wrote it.
    std::string Dump(const Settings& settings, const std::map<int32_t, const char*>& slots, int32_t& result) {
        return Build(&WithSlots(settings, slots), result);
    }
    // For tests that compare only the table; the result of the build is dropped.
    std::string Dump(const Settings& settings, const std::map<int32_t, const char*>& slots = {}) {
        int32_t result = -1;
        return Dump(settings, slots, result);
    }
};

// Wraps the arguments into the whole dump line, so that a test writes out only what depends on its
// settings. The level and sign-off are the same wherever this fix is expected.
std::string GmtManagement(const std::string& arguments) {
    return "GOVChangeColorManagement 2095 (" + arguments + ") level=1 signoff=0";
}

// With both switches off, stored profiles alone give an empty table: neither the fix nor the
// presence check is added.
TEST_F(GmColorManagementBuilderTest, NothingWithoutColourManagement) {
    EXPECT_EQ(Dump({{9298, "0"}, {9398, "0"}}, {{9300, kGmtCmGrayFile}, {9402, kGmtCmRGBFile}}), "");
    // Shared settings leave the image switch unread.
    EXPECT_EQ(Dump({{9295, "1"}, {9298, "0"}, {9398, "1"}}, {{9402, kGmtCmRGBFile}}), "");
}

// The presence check follows from the switch alone, while the fix also needs at least one profile
// that its settings let it read. An enabled category with empty slots is no error, hence result 0.
TEST_F(GmColorManagementBuilderTest, EnabledWithoutProfilesOnlyChecksPresence) {
    int32_t result = -1;
    EXPECT_EQ(Dump({{9295, "1"}, {9298, "1"}}, {}, result), Lines({kSelectAll, kGmtCmPresent}));
    EXPECT_EQ(result, 0);
}

// Objects switched off beside enabled images are passed as state=2 with intent=-2 and no profiles.
// The image intent setting "2" reaches the fix as 4 through the intent mapping, and 9412 set to
// "1" gives sourceOverride=1, where an unset key gives 2.
TEST_F(GmColorManagementBuilderTest, ImagesAloneCarryTheirSourceProfile) {
    EXPECT_EQ(Dump({{9295, "0"}, {9298, "0"}, {9398, "1"}, {9410, "2"}, {9412, "1"}}, {{9402, kGmtCmRGBFile}}),
              Lines({kSelectAll,
                     GmtManagement("engine=1, bpc=0, allObjectsSame=0; objects: state=2 intent=-2 sourceOverride=0 "
                                   "targetOverride=0 sameAsSource=0 []; images: state=1 intent=4 sourceOverride=1 "
                                   "targetOverride=2 sameAsSource=0 [RGB source \"sRGB\"]"),
                     kSelectAll, kGmtCmPresent}));
}

// The slots map to the lists by offset: 9305 is 9300 + 2*2 + 1, the CMYK target of the objects,
// and 9404 is 9400 + 2*2, the CMYK source of the images. Intent "4" becomes 1, and "7", outside
// the known range, becomes 0. The engine is given once for both categories, the intents
// separately.
TEST_F(GmColorManagementBuilderTest, BothCategoriesWithTheirProfiles) {
    const std::string dump =
        Dump({{9298, "1"}, {9310, "4"}, {9313, "1"}, {9311, "3"}, {9414, "1"}, {9398, "1"}, {9399, "0"}, {9410, "7"}},
             {{9300, kGmtCmGrayFile}, {9305, kGmtCmCMYKFile}, {9307, kGmtCmLabFile}, {9407, kGmtCmLabFile},
              {9404, kGmtCmCMYKFile}});
    EXPECT_EQ(dump, Lines({kSelectAll,
                           GmtManagement("engine=3, bpc=1, allObjectsSame=0; objects: state=1 intent=1 sourceOverride=2 "
                                         "targetOverride=1 sameAsSource=0 [Gray source \"Gray\", CMYK target " +
                                         std::string(kGmtCmCMYKName) +
                                         ", Lab target \"ITULab\"]; images: state=1 intent=0 sourceOverride=2 "
                                         "targetOverride=2 sameAsSource=0 [CMYK source " +
                                         kGmtCmCMYKName + ", Lab target \"ITULab\"]"),
                           kSelectAll, kGmtCmPresent}));
}

// Targets that are the sources are neither read nor overridden.
TEST_F(GmColorManagementBuilderTest, TargetsAsSourcesAreNotRead) {
    // 9301 is the Gray target slot. With 9299 on it is not read, so no profile is left and the fix
    // is not built, although 9313 asks for a target override.
    EXPECT_EQ(Dump({{9295, "1"}, {9298, "1"}, {9299, "1"}, {9313, "1"}}, {{9301, kGmtCmGrayFile}}),
              Lines({kSelectAll, kGmtCmPresent}));
    // The RGB source in 9302 is now enough to build the fix. The Gray target stays out of its list
    // and targetOverride is 0. Shared settings leave the images at state=0 with intent=-2, unlike
    // the state=2 of a category that is switched off by itself.
    EXPECT_EQ(Dump({{9295, "1"}, {9298, "1"}, {9299, "1"}}, {{9301, kGmtCmGrayFile}, {9302, kGmtCmRGBFile}}),
              Lines({kSelectAll,
                     GmtManagement("engine=1, bpc=0, allObjectsSame=1; objects: state=1 intent=0 sourceOverride=2 "
                                   "targetOverride=0 sameAsSource=1 [RGB source \"sRGB\"]; images: state=0 intent=-2 "
                                   "sourceOverride=0 targetOverride=0 sameAsSource=0 []"),
                     kSelectAll, kGmtCmPresent}));
}

TEST_F(GmColorManagementBuilderTest, IntentsAndEnginesAsPassed) {
    // The first two columns are the settings as text, the last two the numbers expected in the
    // dump. The last row takes both values out of range: intent "9" falls to 0 and engine "-1" to
    // 1.
    const struct {
        const char *intent, *engine;
        int32_t code, passed;
    } rows[] = {{"0", "0", 0, 1}, {"1", "1", 3, 1}, {"2", "2", 4, 2}, {"3", "3", 2, 3}, {"4", "5", 1, 1}, {"9", "-1", 0, 1}};
    for (const auto& row : rows) {
        // The RGB source is there only because the fix is not built without a profile.
        const std::string dump = Dump({{9295, "1"}, {9298, "1"}, {9310, row.intent}, {9311, row.engine}},
                                      {{9302, kGmtCmRGBFile}});
        // The space after the intent code makes the number match as a whole, so that 1 would not
        // be found in a longer number.
        EXPECT_NE(dump.find("(engine=" + std::to_string(row.passed) + ", bpc=0, allObjectsSame=1; objects: state=1 intent=" +
                            std::to_string(row.code) + " "),
                  std::string::npos)
            << row.intent << " " << row.engine << "\n"
            << dump;
    }
}

// The fix is built whatever the general switches say, and comes first.
TEST_F(GmColorManagementBuilderTest, FixesOffKeepTheColourManagementFixFirst) {
    const std::string dump =
        Dump({{9295, "1"}, {9298, "1"}, {2000, "1"}, {1033, "1"}, {34003, "1"}, {34201, "1"}}, {{9302, kGmtCmRGBFile}});
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "1 " + std::string(kSelectAll));
    EXPECT_NE(dump.find("2 GOVChangeColorManagement 2095"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("GOVRemoveScalingFactor"), std::string::npos);
}

// Retag only when the check asks for the target profile; each fix has the
// target profile of its space (Gray falls back on its source).
TEST_F(GmColorManagementBuilderTest, TaggingFixesTakeTheTargetProfiles) {
    // 9303 and 9305 are target slots, but 9306 is 9300 + 2*3, the Lab source, so Lab falls back on
    // its source just as Gray does.
    const std::map<int32_t, const char*> slots{{9300, kGmtCmGrayFile}, {9303, kGmtCmRGBFile}, {9305, kGmtCmCMYKFile},
                                               {9306, kGmtCmLabFile}};
    for (const char* option : {"0", "1", "2", "3"}) {
        // Only option "1" sets the first argument of the fix to 1; "0", "2" and "3" build the same
        // four fixes with 0.
        const std::string retag = std::string(option) == "1" ? "1" : "0";
        const std::string dump = Dump({{1010, "1"}, {9295, "1"}, {9298, "1"}, {13000, "1"}, {13200, "1"}, {2001, "1"},
                                       {13001, option}},
                                      slots);
        const std::string fix = "GOVChangeICCTagColor 2066 (" + retag + ", 1) ";
        const std::string program =
            Lines({kGmtCmText, kGmtCmLineArt, kOr, fix + "Gray \"Gray\" level=2 signoff=0",
                   fix + "RGB \"sRGB\" level=2 signoff=0", fix + "CMYK " + kGmtCmCMYKName + " level=2 signoff=0",
                   fix + "Lab \"ITULab\" level=2 signoff=0"});
        // After the colour-management fix (two lines), renumbered.
        std::string numbered;
        // Lines counts from 1, but two lines of the colour-management fix come before these, so
        // the count restarts at 3. The old number is cut at the first space, whatever its width,
        // and the text is kept with its newline: "1 GOVSelectType 1220 ..." becomes "3
        // GOVSelectType 1220 ...".
        for (size_t at = 0, line = 3; at < program.size(); ++line) {
            const size_t end = program.find('\n', at);
            numbered += std::to_string(line) + program.substr(program.find(' ', at), end + 1 - program.find(' ', at));
            at = end + 1;
        }
        // The leading newline ties the match to the start of a line, so the 3 cannot match the end
        // of a 13. The dump goes on after these lines with the checks, so the program is searched
        // for and not compared whole.
        EXPECT_NE(dump.find("\n" + numbered), std::string::npos) << option << "\n" << dump;
    }
}

TEST_F(GmColorManagementBuilderTest, TaggingNeedsColourManagementForItsObjects) {
    // Result 2 stands for tagging that was asked for while colour management is off for its
    // objects. Nothing built with result 0 means that it was not asked for (13000 is "0") or that
    // 2000 turned the fixes off. In rows three to five the images follow 9298 when 9295 shares the
    // settings, and their own 9398 otherwise.
    const struct {
        Settings settings;
        bool built;
        int32_t result;
    } rows[] = {
        {{{13000, "1"}, {13200, "1"}, {9298, "0"}}, false, 2},
        {{{13000, "0"}, {13200, "1"}, {9298, "1"}}, false, 0},
        {{{13002, "1"}, {13201, "1"}, {9295, "1"}, {9298, "1"}, {9398, "0"}}, true, 0},
        {{{13002, "1"}, {13201, "1"}, {9295, "0"}, {9298, "1"}, {9398, "0"}}, false, 2},
        {{{13002, "1"}, {13201, "1"}, {9295, "0"}, {9298, "0"}, {9398, "1"}}, true, 0},
        {{{13000, "1"}, {13200, "1"}, {9298, "1"}, {2000, "1"}}, false, 0},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        Settings settings = row.settings;
        // 1010 is the same for each row, so it is added here to keep the table to the settings
        // that differ.
        settings[1010] = "1";
        int32_t result = -1;
        // No slot is filled, so the rows with a fix also show that tagging is built without any
        // profile.
        const std::string dump = Dump(settings, {}, result);
        EXPECT_EQ(dump.find("GOVChangeICCTagColor") != std::string::npos, row.built) << n << dump;
        EXPECT_EQ(result, row.result) << n;
        ++n;
    }
}

// Shared settings: the image fixes take the targets of all objects, or
// their sources when the targets are the sources.
TEST_F(GmColorManagementBuilderTest, ImageTaggingFallsBackOnTheSlotsOfAllObjects) {
    // The image Gray target 9401 falls back to 9301 because the settings are shared, and from
    // there to 9300 because targets are sources. The profiles in 9301 and 9400 are of other spaces
    // and serve as traps: reading either slot would lose the expected "Gray".
    const std::string dump =
        Dump({{1010, "1"}, {9295, "1"}, {9298, "1"}, {9299, "1"}, {13002, "1"}, {13201, "1"}, {13003, "1"}},
             {{9300, kGmtCmGrayFile}, {9301, kGmtCmLabFile}, {9400, kGmtCmCMYKFile}});
    EXPECT_NE(dump.find(std::string(kGmtCmImages) + "\n"), std::string::npos);
    EXPECT_NE(dump.find("GOVChangeICCTagColor 2066 (1, 1) Gray \"Gray\""), std::string::npos) << dump;
    // The RGB key ends at 9302 in the same way, which is empty, so the fix stays in the table
    // without a profile.
    EXPECT_NE(dump.find("GOVChangeICCTagColor 2066 (1, 1) RGB none"), std::string::npos) << dump;
}

// A profile of another colour space is not taken by a tagging fix.
TEST_F(GmColorManagementBuilderTest, TaggingTakesOnlyProfilesOfItsSpace) {
    // 9301, the Gray target slot, holds a CMYK profile. The Gray fix is still built, only with
    // none, and the RGB fix beside it keeps its own target.
    const std::string dump = Dump({{1010, "1"}, {9295, "1"}, {9298, "1"}, {13000, "1"}, {13200, "1"}},
                                  {{9301, kGmtCmCMYKFile}, {9303, kGmtCmRGBFile}});
    EXPECT_NE(dump.find("GOVChangeICCTagColor 2066 (0, 1) Gray none"), std::string::npos) << dump;
    EXPECT_NE(dump.find("GOVChangeICCTagColor 2066 (0, 1) RGB \"sRGB\""), std::string::npos) << dump;
}

// No colour-management switch is set, so removals, default spaces and tagged checks do not depend
// on one. The fixes come before the checks, and text with line art before images. Two selects need
// the joining operator, the single image select does not. 13102 raises the text check to level 3,
// while the image check, whose level is not set, has 2.
TEST_F(GmColorManagementBuilderTest, RemovalsAndDefaultSpacesInTheirOrder) {
    int32_t result = -1;
    EXPECT_EQ(Dump({{1010, "1"}, {13004, "1"}, {13202, "1"}, {13005, "1"}, {13203, "1"}, {35001, "1"}, {35003, "1"},
                    {13102, "1"}},
                   {}, result),
              Lines({kGmtCmText, kGmtCmLineArt, kOr, "GOVChangeRemoveICCTagColor 2074 (1) level=1 signoff=0", kGmtCmImages,
                     "GOVChangeRemoveICCTagColor 2074 (1) level=1 signoff=0", kSelectAll,
                     "GOVChangeDefaultColors 3200 (none, none, none) level=1 signoff=0", kGmtCmText, kGmtCmLineArt, kOr,
                     "GOVCheckICCTag 3171 (2, none) level=3 signoff=0", kGmtCmImages,
                     "GOVCheckICCTag 3171 (2, none) level=2 signoff=0", "GOVSelectByColorSpace 2104 (6, 6, 6) level=1 signoff=0",
                     "GOVCheckDefaultColors 3202 () level=2 signoff=0"}));
    EXPECT_EQ(result, 0);
    // 35003 adds the default-colour fix only together with 35001; with that one off neither fix
    // nor check is built.
    EXPECT_EQ(Dump({{1010, "1"}, {35001, "0"}, {35003, "1"}}), "");
}

TEST_F(GmColorManagementBuilderTest, NotTaggedChecks) {
    // Options "0" and "3" give one check in mode 0, which needs neither a profile nor colour
    // management. Option "1" gives one check in mode 1 for each of the four spaces: Gray and CMYK
    // fall back on their source slots 9300 and 9304, RGB has its target 9303, and Lab has no slot
    // and shows none. With 9298 off, option "1" builds nothing and returns 2.
    const struct {
        Settings settings;
        std::string checks;  // without the select program
        int32_t result;
    } rows[] = {
        {{{13000, "1"}, {13001, "0"}}, "GOVCheckICCTag 3171 (0, none) level=2 signoff=0\n", 0},
        {{{13000, "1"}, {13001, "3"}}, "GOVCheckICCTag 3171 (0, none) level=2 signoff=0\n", 0},
        {{{13000, "1"}, {13001, "1"}, {9298, "1"}, {13100, "1"}, {100052, "1"}},
         "GOVCheckICCTag 3171 (1, \"Gray\") level=3 signoff=1\nGOVCheckICCTag 3171 (1, \"sRGB\") level=3 signoff=1\n"
         "GOVCheckICCTag 3171 (1, " + std::string(kGmtCmCMYKName) + ") level=3 signoff=1\nGOVCheckICCTag 3171 (1, none) level=3 signoff=1\n",
         0},
        {{{13000, "1"}, {13001, "1"}, {9298, "0"}}, "", 2},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        Settings settings = row.settings;
        settings[1010] = "1";
        int32_t result = -1;
        const std::string dump = Dump(settings, {{9300, kGmtCmGrayFile}, {9303, kGmtCmRGBFile}, {9304, kGmtCmCMYKFile}}, result);
        std::string plain;
        // Strips the run numbers, since the checks start at a different line depending on what
        // colour management adds before them. In "3 ab\n" the space is at 1 and the newline at 4,
        // so three characters are taken from index 2: "ab" and its newline.
        for (size_t start = 0; start < dump.size();) {
            const size_t end = dump.find('\n', start);
            plain += dump.substr(dump.find(' ', start) + 1, end - dump.find(' ', start));
            start = end + 1;
        }
        const std::string program = row.checks.empty() ? "" : std::string(kGmtCmText) + "\n" + kGmtCmLineArt + "\n" + kOr + "\n";
        // What the colour-management fix and presence check add comes first.
        const size_t checks = plain.find("GOVSelectType");
        // Without a GOVSelectType line the dump counts as empty, which is right only for a row
        // that expects no checks. Otherwise the comparison runs to the end of the table, so a
        // surplus check fails.
        EXPECT_EQ(checks == std::string::npos ? "" : plain.substr(checks), program + row.checks) << n;
        EXPECT_EQ(result, row.result) << n;
        ++n;
    }
}

TEST_F(GmColorManagementBuilderTest, ImageChecksAndTheirFallBack) {
    int32_t result = -1;
    EXPECT_EQ(Dump({{1010, "1"}, {13005, "1"}}, {}, result),
              Lines({kGmtCmImages, "GOVCheckICCTag 3171 (2, none) level=2 signoff=0"}));
    // Images without colour management: no target check, the tagged check
    // still.
    EXPECT_EQ(Dump({{1010, "1"}, {13002, "1"}, {13003, "1"}, {9295, "0"}, {9398, "0"}, {9298, "1"}, {13005, "1"}}, {}, result),
              Lines({kSelectAll, kGmtCmPresent, kGmtCmImages, "GOVCheckICCTag 3171 (2, none) level=2 signoff=0"}));
    // The unbuilt target check sets the result to 2 although the rest of the table was built, so a
    // result other than 0 does not mean an empty table.
    EXPECT_EQ(result, 2);
    // Shared settings: the image checks use the slots of all objects.
    const std::string dump =
        Dump({{1010, "1"}, {13002, "1"}, {13003, "1"}, {9295, "1"}, {9298, "1"}, {9299, "1"}},
             {{9300, kGmtCmGrayFile}, {9301, kGmtCmLabFile}, {9401, kGmtCmCMYKFile}});
    EXPECT_NE(dump.find(std::string(kGmtCmImages) + "\n6 GOVCheckICCTag 3171 (1, \"Gray\")"), std::string::npos) << dump;
}

// The run table keeps clones: they share the profile their original read.
TEST_F(GmColorManagementBuilderTest, ClonesShareTheirProfiles) {
    const GPathName cmyk = gmtest::PathOf(kGmtCmCMYKFile);
    GOVCheckICCTag check(1, cmyk);
    ASSERT_TRUE(check.GetICCSpace());
    std::unique_ptr<GOVisitorBase> checkCopy(check.Clone());
    // Compares the pointers, not the contents: a clone that read the file again would have an
    // equal profile at another address and fail.
    EXPECT_EQ(static_cast<GOVCheckICCTag&>(*checkCopy).GetICCSpace(), check.GetICCSpace());
    // The rule takes its colour space from the profile in the file; the constructor is given only
    // the mode and the path.
    EXPECT_EQ(check.GetRule().fColorSpaceType, 4);

    GOVChangeICCTagColor fix(false, 1);
    fix.SetProfileFile(cmyk, GOVChangeICCTagColor::kCMYKSelector);
    ASSERT_TRUE(fix.GetICCSpace());
    std::unique_ptr<GOVisitorBase> fixCopy(fix.Clone());
    EXPECT_EQ(static_cast<GOVChangeICCTagColor&>(*fixCopy).GetICCSpace(), fix.GetICCSpace());

    GOVChangeColorManagement management;
    management.SetCMYKTargetProfile(cmyk, 1);
    std::unique_ptr<GOVisitorBase> managementCopy(management.Clone());
    // Index 5 is 2*2 + 1, the CMYK target, in the same order as the slot keys. The 1 is the
    // category that the setter was given.
    const auto& copied = static_cast<GOVChangeColorManagement&>(*managementCopy).GetProfileChoice(1, 5).GetProfile();
    EXPECT_EQ(copied.get(), management.GetProfileChoice(1, 5).GetProfile().get());
    // Two empty pointers would also compare equal, so the profile must be shown to exist.
    EXPECT_TRUE(copied);
    // The same slot of category 0 was never set and reports the placeholder name.
    EXPECT_EQ(management.GetProfileName(0, 2, 1).ToStdString(GUTF8Encoding::Instance()), "(Default)");

    // A mode-1 check whose file holds no profile has none.
    EXPECT_FALSE(GOVCheckICCTag(1, gmtest::PathOf(File("missing.icc"))).GetICCSpace());
    // In mode 0 the check holds no profile even when the path leads to a good one.
    EXPECT_FALSE(GOVCheckICCTag(0, cmyk).GetICCSpace());
}

// A slot whose stream cannot be decoded ends the build with an engine
// exception, and leaves no temporary file (checked on tear-down).
TEST_F(GmColorManagementBuilderTest, AFailingBuildLeavesNoTemporaryFile) {
    const std::string path = File("broken.qvp");
    {
        // The block ends the life of the writing file object before the same path is opened again.
        GmProfileFile file(gmtest::PathOf(path), true);
        GmProfile& profile = *file.GetProfile();
        // 13000 with 13001 set to "1" asks for the target checks, so the build has to read the
        // profile slots.
        for (const auto& setting : Settings{{1010, "1"}, {9295, "1"}, {9298, "1"}, {13000, "1"}, {13001, "1"}})
            profile.SetSettingText(setting.first, GString(setting.second.c_str()));
        // A good Gray profile precedes the broken slot, so the build has a readable profile to
        // work on as well as the one that fails.
        StoreProfileICCFile(profile, 9300, gmtest::PathOf(kGmtCmGrayFile));
        // The description is what makes a slot count as filled. Without it the broken stream would
        // be passed over and nothing would throw.
        profile.SetSettingText(9303, GString("Broken"));
        const GADoc doc = profile.GetRoot().GetDoc();
        GADict dict(doc, kGADirect);
        // The dictionary promises Flate data, but the bytes are a run of 0x07, which is no zlib
        // header: its low four bits would have to be 8. The stream belongs to slot 9303, as data
        // is kept at the slot key plus 20.
        dict.Put(GName("Filter"), GAName(doc, GBuffer("FlateDecode", 11), kGADirect));
        const std::string junk(4000, '\x07');
        profile.PutSettingObject(9323, GAStream(doc, dict, GBuffer(junk.data(), junk.size()), GTable<GAFilter>(), kGAIndirect));
        profile.SetVersion(2, 0);
        ASSERT_TRUE(file.WriteToFile());
    }
    GmProfileFile reopened(gmtest::PathOf(path), false);
    // Opening succeeds in spite of the bad stream, so the exception below comes from the build and
    // not from reading the file.
    ASSERT_TRUE(reopened.IsValid());
    GOVTable table;
    EXPECT_THROW(GmProfileVisitorBuilder(table, reopened.GetProfile()), GException);
}

}  // namespace
