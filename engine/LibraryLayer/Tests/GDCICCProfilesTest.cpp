/*
 * Exercises how colour settings reach the process-wide settings context and how the profile files
 * they name are checked. Applying reports a bad profile by throwing a numbered exception, while
 * checking answers with a bool and records the files it looked at in a stamp set. Both work on
 * four profile places for a source and a destination side, addressed by family number. The fixture
 * resets the context around a test, because the context is a singleton that would carry one test's
 * slots into the next.
 */
#include "GDCICCProfiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GCSettingsContext.h"
#include "GDCException.h"
#include "LibraryTestSupport.h"
#include "OvTestSupport.h"

namespace {

const char kRGB[] = "/usr/share/color/icc/colord/sRGB.icc";
const char kGray[] = "/usr/share/color/icc/Gray.icc";
const char kLab[] = "/usr/share/color/icc/ITULab.icc";

bool HaveProfiles() { return access(kRGB, R_OK) == 0 && access(kGray, R_OK) == 0 && access(kLab, R_OK) == 0; }

// Turns the outcome of applying a slot into a number for table tests: the exception's code, or 0
// when nothing was thrown. Other exception types are not caught and fail the test.
int32_t ErrorOf(const GDCColourSettings& settings, int32_t slot) {
    try {
        GDCColour::ApplyColourSlot(&settings, slot);
    } catch (const GDCException& e) {
        return e.GetCode();
    }
    return 0;
}

class GDCICCProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves fScratch null and the test body does not run. TearDown still does,
        // and resetting the null pointer there does nothing.
        if (!HaveProfiles()) GTEST_SKIP() << "ICC profiles not installed";
        GCSettingsContext::Instance().Reset();
        fScratch = std::make_unique<ovtest::ScratchDir>();
        fFolder = fScratch->Path();
    }
    void TearDown() override {
        GCSettingsContext::Instance().Reset();
        fScratch.reset();
    }
    // An XYZ profile written by the colour engine itself.
    std::string MakeXYZProfile() {
        // The handle must be closed after saving, as the caller gets nothing but the path.
        const std::string path = fFolder + "/xyz.icc";
        cmsHPROFILE xyz = cmsCreateXYZProfile();
        EXPECT_TRUE(cmsSaveProfileToFile(xyz, path.c_str()));
        cmsCloseProfile(xyz);
        return path;
    }
    std::unique_ptr<ovtest::ScratchDir> fScratch;
    std::string fFolder;
    // GoogleTest builds a new fixture object per test, so the stamps start empty but are shared by
    // the check calls within one test.
    GDCICCStamps fStamps;
};

TEST_F(GDCICCProfilesTest, FamiliesOfInstalledAndMadeProfiles) {
    // The family numbers used throughout: 3 for RGB, 2 for grey, 8 for Lab, 15 for XYZ. A file
    // that does not exist gives 0 instead of an exception.
    EXPECT_EQ(GDCColour::FamilyOfFile(GPathName(kRGB)), 3);
    EXPECT_EQ(GDCColour::FamilyOfFile(GPathName(kGray)), 2);
    EXPECT_EQ(GDCColour::FamilyOfFile(GPathName(kLab)), 8);
    EXPECT_EQ(GDCColour::FamilyOfFile(GPathName(MakeXYZProfile().c_str())), 15);
    EXPECT_EQ(GDCColour::FamilyOfFile(GPathName((fFolder + "/none.icc").c_str())), 0);
}

TEST_F(GDCICCProfilesTest, AppliedSlotReachesTheColourEngine) {
    GDCColourSettings settings;
    settings.enabled = true;
    // Three different numbers, so that a mix-up of conversion, source and destination values
    // shows.
    settings.conversion = 7;
    settings.sourceValue = 3;
    settings.destinationValue = 9;
    settings.source.rgb = GPathName(kRGB);
    settings.destination.gray = GPathName(kGray);
    GDCColour::ApplyColourSlot(&settings, 1);
    GDCColour::ApplyColourOptions(5, true);
    GCSettingsContext& context = GCSettingsContext::Instance();
    EXPECT_EQ(context.GetMode(1), GCSettingsContext::kModeOn);
    EXPECT_EQ(context.GetMode(0), GCSettingsContext::kModeOff);
    EXPECT_EQ(context.GetConversion(1), 7);
    EXPECT_EQ(context.GetSourceValue(1), 3);
    EXPECT_EQ(context.GetDestinationValue(1), 9);
    // The arguments are family, direction (0 source, 1 destination) and slot. The assertion stops
    // the test before the next line would dereference null.
    ASSERT_NE(context.GetProfile(3, 0, 1), nullptr);
    EXPECT_EQ(context.GetProfile(3, 0, 1)->GetColorSpaceKind(), 3);
    EXPECT_NE(context.GetProfile(2, 1, 1), nullptr);
    // No RGB profile was named for the destination, so the profile is null. The loop below still
    // expects all eight places to count as set: applying a slot also sets the places it leaves
    // empty.
    EXPECT_EQ(context.GetProfile(3, 1, 1), nullptr);
    for (int32_t family : {2, 3, 4, 8})
        for (int32_t direction : {0, 1}) EXPECT_TRUE(context.IsProfileSet(family, direction, 1));
    EXPECT_EQ(context.GetGlobalOption(), 5);
    EXPECT_EQ(context.GetLayerOption(), 5);
    EXPECT_TRUE(context.GetLayerFlag());

    // A disabled slot, or none, is switched off.
    settings.enabled = false;
    GDCColour::ApplyColourSlot(&settings, 1);
    EXPECT_EQ(context.GetMode(1), GCSettingsContext::kModeOff);
    // With -1 the layer option changes, but the global option keeps the 5 from the earlier call.
    GDCColour::ApplyColourOptions(-1, false);
    EXPECT_EQ(context.GetGlobalOption(), 5);
    EXPECT_EQ(context.GetLayerOption(), -1);
}

TEST_F(GDCICCProfilesTest, WrongPlacesFailApplyAndCheck) {
    const std::string xyz = MakeXYZProfile();
    const std::string missing = fFolder + "/gone.icc";
    const std::string junk = fFolder + "/junk.icc";
    // Creates 300 zero bytes: a file that exists but is no profile. That separates code 2014 from
    // the 2018 of a missing path.
    ASSERT_EQ(std::system(("head -c 300 /dev/zero > '" + junk + "'").c_str()), 0);
    // A readable profile in a place of another family gives 2015, such as an RGB file (3) in place
    // 4. XYZ is family 15 and fits none of the four places.
    struct Case {
        int32_t family;
        std::string path;
        int32_t applyError;
    } cases[] = {
        {4, kRGB, 2015}, {2, xyz, 2015}, {3, xyz, 2015}, {4, xyz, 2015}, {8, xyz, 2015},
        {3, missing, 2018}, {3, junk, 2014},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " as " + std::to_string(c.family));
        GDCColourSettings settings;
        settings.enabled = true;
        settings.source.SetPath(c.family, GPathName(c.path.c_str()));
        EXPECT_EQ(ErrorOf(settings, 0), c.applyError);
        // The stamps are shared by the cases, and the XYZ file comes up in four of them. The call
        // with 0 must refuse it each time, while the call with 1 straight after accepts the same
        // settings.
        EXPECT_FALSE(GDCColour::CheckColourSettings(0, settings, fStamps));
        EXPECT_TRUE(GDCColour::CheckColourSettings(1, settings, fStamps));
    }
}

TEST_F(GDCICCProfilesTest, DestinationEqualToSourceIsCheckedOnce) {
    GDCColourSettings settings;
    settings.enabled = true;
    settings.destinationIsSource = true;
    settings.source.rgb = GPathName(kRGB);
    // What the destination holds is not looked at: it is the source.
    settings.destination.cmyk = GPathName(kRGB);
    EXPECT_TRUE(GDCColour::CheckColourSettings(0, settings, fStamps));
    // One stamp, not two: the RGB file stands for both sides, and the destination's own path
    // leaves no trace.
    EXPECT_EQ(fStamps.Count(), 1);
    EXPECT_TRUE(GDCColour::CheckColourSettings(1, settings, fStamps));
    EXPECT_EQ(fStamps.Count(), 1);
    EXPECT_TRUE(fStamps.Contains(GPathName(kRGB)));

    settings.sourceValue = 4;
    settings.destinationValue = 8;
    GDCColour::ApplyColourSlot(&settings, 0);
    GCSettingsContext& context = GCSettingsContext::Instance();
    // The destination takes the source's 4, not its own 8, and likewise the source's RGB profile
    // rather than the path in its CMYK place.
    EXPECT_EQ(context.GetDestinationValue(0), 4);
    ASSERT_NE(context.GetProfile(3, 1, 0), nullptr);
    EXPECT_EQ(context.GetProfile(4, 1, 0), nullptr);
}

TEST_F(GDCICCProfilesTest, FourEmptyPathsPass) {
    GDCColourSettings settings;
    settings.enabled = true;
    EXPECT_TRUE(GDCColour::CheckColourSettings(0, settings, fStamps));
    EXPECT_TRUE(GDCColour::CheckColourSettings(1, settings, fStamps));
    // An empty path passes without being stamped.
    EXPECT_EQ(fStamps.Count(), 0);
    GDCColour::ApplyColourSlot(&settings, 0);
    GCSettingsContext& context = GCSettingsContext::Instance();
    for (int32_t family : {2, 3, 4, 8})
        for (int32_t direction : {0, 1}) {
            EXPECT_EQ(context.GetProfile(family, direction, 0), nullptr);
            EXPECT_TRUE(context.IsProfileSet(family, direction, 0));
        }
}

TEST_F(GDCICCProfilesTest, CloneCopiesBothSides) {
    GDCColourSettings settings;
    settings.source.lab = GPathName(kLab);
    settings.destination.gray = GPathName(kGray);
    std::unique_ptr<GDCColourSettings> copy(settings.Clone());
    EXPECT_TRUE(copy->source.lab == GPathName(kLab));
    EXPECT_TRUE(copy->destination.gray == GPathName(kGray));
    std::unique_ptr<GDCICCProfiles> profiles(settings.source.Clone());
    EXPECT_TRUE(profiles->GetPath(8) == GPathName(kLab));
    // Family 15 has no place in the settings, so asking for it yields an empty path.
    EXPECT_TRUE(profiles->GetPath(15).GetString().IsEmpty());
}

}  // namespace
