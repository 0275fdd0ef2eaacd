// ICC tagging and untagging: which spaces each fix exchanges, for which
// colours ("State"), the Lab space an untagged Lab profile gives, what the
// painted objects report, and the stored settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GICCProfileReader.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOICCSpace.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVChangeICCTagColor.h"
#include "GOVChangeRemoveICCTagColor.h"
#include "GOVColorSelectTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVICCProfile.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GOContext.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "OvTestSupport.h"

using govcolortest::FileBytes;
using govcolortest::ProfileStream;
using govfixture::Stream;

namespace {

// The profiles are read from these system paths, both for the streams of the fixture and for the
// descriptions the tests expect, so the files have to be installed where the tests run.
constexpr const char* kOtherRGB = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
constexpr const char* kLabProfile = "/usr/share/color/icc/ghostscript/lab.icc";
constexpr const char* kGrayProfile = "/usr/share/color/icc/Gray.icc";

// Paths in page order: 0 DeviceRGB fill, 1 CalRGB fill, 2 DeviceGray fill,
// 3 ICC RGB of another profile, 4 ICC with a Lab alternate, 5 filled and
// stroked in DeviceRGB, 6 stroked only in DeviceRGB, 7 an ICC Lab profile,
// 8 a two-component ICC space (no family: untagging leaves it).
const char* const kTagContent =
    "1 0 0 rg 0 0 10 10 re f /Cal cs 0.5 0.5 0.5 sc 10 0 10 10 re f 0.5 g 20 0 10 10 re f "
    "/IOther cs 0 1 0 sc 30 0 10 10 re f /ILabAlt cs 50 0 0 sc 40 0 10 10 re f "
    "1 0 0 RG 0 0 1 rg 50 0 10 10 re B 0 1 0 RG 60 0 10 10 re S "
    "/ILab cs 50 0 0 sc 70 0 10 10 re f /ITwo cs 0 0 sc 80 0 10 10 re f";

// Objects are numbered by their place, so the four profile streams are 5 to 8, in the order
// /IOther, /ILabAlt, /ILab and /ITwo. Objects 6 and 7 hold the same profile and differ just in the
// /Alternate entry, which separates the effect of the alternate from that of the profile itself.
std::vector<std::string> TagObjects() {
    return {"<< /Type /Catalog /Pages 2 0 R >>",
            govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ColorSpace << "
            "/Cal [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] /IOther [/ICCBased 5 0 R] "
            "/ILabAlt [/ICCBased 6 0 R] /ILab [/ICCBased 7 0 R] /ITwo [/ICCBased 8 0 R] >> >> /Contents 4 0 R >>",
            Stream("", kTagContent),
            ProfileStream(kOtherRGB, 3),
            ProfileStream(kLabProfile, 3, "/Alternate /Lab /Range [0 100 -128 127 -128 127]"),
            ProfileStream(kLabProfile, 3, "/Range [0 100 -128 127 -128 127]"),
            Stream("/N 2", "xx")};
}

// "Family" of a space, "ICC:description" for an ICC-based one.
std::string SpaceText(GOColorSpaceResource* space) {
    // A null space gets a text of its own, so that it shows up in a failed comparison.
    if (!space) return "none";
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceGray: return "Gray";
        case GOColorSpaceResource::kDeviceRGB: return "RGB";
        case GOColorSpaceResource::kDeviceCMYK: return "CMYK";
        case GOColorSpaceResource::kCalRGB: return "CalRGB";
        case GOColorSpaceResource::kLab: return "Lab";
        // The description brings its own quotation marks, as in ICC:"sRGB". The two-byte stream of
        // the two-component space yields an empty one, so that space reads ICC:"".
        case GOColorSpaceResource::kICCBased: return "ICC:" + GOVICCProfile::Describe(space);
        default: return "other";
    }
}

class GOVChangeICCTagColorTest : public govfixture::FixtureTest {
protected:
    // Runs the fixes as the actor does, then describes each path: its fill
    // space, and "/" and its stroke space when it is stroked.
    std::vector<std::string> RunOverFixture(const std::vector<GOVisitorBase*>& fixes,
                                            std::unique_ptr<GODocument>& document) {
        // The document goes back to the caller through the reference, so that a test can look
        // further into the changed page after the run.
        document = Open("tag.pdf", TagObjects());
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        // The chain gets clones, so the caller's fix can live on the stack. It also means that the
        // expectations hold just when Clone carries the profile and the settings over.
        for (GOVisitorBase* fix : fixes) chain.Append(fix->Clone());
        GOVDefaultActor actor;
        actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
        std::vector<std::string> out;
        GSharedObject<GOPage> page = document->GetPage(0);
        for (int32_t i = 0; i < page->GetContent()->GetCount(); ++i) {
            auto* path = dynamic_cast<GOPath*>(page->GetContent()->GetAt(i));
            // Anything but a path is skipped. The fixture's page paints nothing but paths, so a
            // position in the result is also the index of the object on the page.
            if (!path) continue;
            // An unfilled path gets "-" in place of the fill space, so the path that is only
            // stroked reads "-/RGB" before tagging.
            std::string text = path->IsFilled() ? SpaceText(path->GetFillColor().GetColorSpace()) : "-";
            if (path->IsStroked()) text += "/" + SpaceText(path->GetStrokeColor().GetColorSpace());
            out.push_back(text);
        }
        return out;
    }
};

const std::string kSRGBText = "ICC:\"sRGB\"";

}  // namespace

TEST_F(GOVChangeICCTagColorTest, TaggingReplacesTheFamilysSpacesForTheChosenColours) {
    // The texts of the other two profiles are computed from the installed files, so the test does
    // not depend on how a particular copy words its description.
    const std::string other = "ICC:" + GOVICCProfile::Describe(GOVICCProfile::ReadFile(GPathName(kOtherRGB)));
    const std::string lab = "ICC:" + GOVICCProfile::Describe(GOVICCProfile::ReadFile(GPathName(kLabProfile)));
    const struct {
        const char* name;
        bool retag;
        // Chooses the colours: 1 takes fill and stroke, 2 fill alone, 3 stroke alone and 0
        // neither, as the path that is both filled and stroked shows.
        int32_t state;
        // One text per path, in page order, as RunOverFixture returns them.
        std::vector<std::string> after;
    } cases[] = {
        {"RGB family: DeviceRGB and CalRGB, not gray",
         false,
         1,
         {kSRGBText, kSRGBText, "Gray", other, lab, kSRGBText + "/" + kSRGBText, "-/" + kSRGBText, lab, "ICC:\"\""}},
        {"retag: another RGB profile, not a Lab alternate",
         true,
         1,
         {kSRGBText, kSRGBText, "Gray", kSRGBText, lab, kSRGBText + "/" + kSRGBText, "-/" + kSRGBText, lab, "ICC:\"\""}},
        {"fill only", false, 2, {kSRGBText, kSRGBText, "Gray", other, lab, kSRGBText + "/RGB", "-/RGB", lab, "ICC:\"\""}},
        {"stroke only", false, 3, {"RGB", "CalRGB", "Gray", other, lab, "RGB/" + kSRGBText, "-/" + kSRGBText, lab, "ICC:\"\""}},
        {"neither", false, 0, {"RGB", "CalRGB", "Gray", other, lab, "RGB/RGB", "-/RGB", lab, "ICC:\"\""}},
    };
    for (const auto& c : cases) {
        GOVChangeICCTagColor fix(c.retag, c.state);
        // The selector names the family whose spaces are exchanged. With RGB, the DeviceGray path
        // stays "Gray" in each case.
        fix.SetProfileFile(GPathName(govcolortest::kSRGB), GOVChangeICCTagColor::kRGBSelector);
        // Without a space the fix has nothing to put in place of the old ones, and the comparisons
        // below would fail for a reason that has nothing to do with the case.
        ASSERT_TRUE(fix.GetICCSpace()) << c.name;
        std::unique_ptr<GODocument> document;
        // Each case opens the fixture afresh, so no case sees the spaces another one exchanged.
        // With retagging, path 3 moves from the other RGB profile to sRGB, while paths 4 and 7
        // stay Lab although they also have three components.
        EXPECT_EQ(RunOverFixture({&fix}, document), c.after) << c.name;
    }
}

// Only painted objects whose space was exchanged are reported: with fill
// only, the stroked path is not.
TEST_F(GOVChangeICCTagColorTest, OnlyObjectsWhoseSpaceWasExchangedAreReported) {
    std::unique_ptr<GODocument> document = Open("tag.pdf", TagObjects());
    GOVChangeICCTagColor fix(false, 2);
    fix.SetProfileFile(GPathName(govcolortest::kSRGB), GOVChangeICCTagColor::kRGBSelector);
    {
        // This test drives the visitor itself instead of going through the actor, so it has to
        // prepare the run, with the document as the current context.
        GOContextScope scope(document.get());
        fix.PrepareRun();
    }
    govdoctest::RunVisitorOverPages(fix, *document);
    int32_t hits = 0;
    int32_t named = 0;
    const std::vector<std::string> logged = govdoctest::Logged(fix);
    for (const std::string& value : logged) {
        // Each comparison adds 0 or 1, so these are plain counts over the logged values.
        hits += value == "Instances=0";
        named += value == "ICCName=sRGB.icc";
    }
    // Two spaces (DeviceRGB and CalRGB, each with the profile's name) and
    // the three paths filled with them.
    EXPECT_EQ(hits, 5) << ::testing::PrintToString(logged);
    // The three paths are 0, 1 and 5; path 6 has no fill. Since the name is found twice among five
    // entries, the entries of the paths do not carry it.
    EXPECT_EQ(named, 2) << ::testing::PrintToString(logged);
    EXPECT_EQ(fix.GetConfiguration()->GetContext()->GetStringID(), 4308114);
}

TEST_F(GOVChangeICCTagColorTest, UntaggingGivesTheDeviceSpacesAndALabSpaceWithTheProfilesPoints) {
    GOVChangeRemoveICCTagColor fix;
    std::unique_ptr<GODocument> document;
    const std::vector<std::string> after = RunOverFixture({&fix}, document);
    // CalRGB and the plain device spaces are not ICC-based and stay. The RGB profile gives way to
    // DeviceRGB, and both Lab cases give Lab, whether Lab is named by the alternate or just by the
    // profile.
    EXPECT_EQ(after, (std::vector<std::string>{"RGB", "CalRGB", "Gray", "RGB", "Lab", "RGB/RGB", "-/RGB", "Lab",
                                               "ICC:\"\""}));
    GSharedObject<GOPage> page = document->GetPage(0);
    // Path 7 is the one whose ICC stream has no /Alternate, so its Lab space can owe nothing to
    // that entry.
    auto* path = dynamic_cast<GOPath*>(page->GetContent()->GetAt(7));
    ASSERT_TRUE(path);
    // A Lab space is an array of the name /Lab and a dictionary, which is why the dictionary is
    // taken from index 1.
    const GAArray array(path->GetFillColor().GetColorSpace()->GetObject());
    GAObject entry;
    array.Get(entry, 1);
    const GADict dict(entry);
    // Reads the array of numbers under a key of the Lab dictionary, in order.
    const auto numbers = [&](const char* key) {
        GAObject value;
        dict.Get(value, GName(key));
        const GAArray list(value);
        std::vector<double> out;
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            GAObject number;
            list.Get(number, i);
            out.push_back(GANumber(number).GetValue());
        }
        return out;
    };
    // The profile stream gives three pairs, 0 100 for L and then one pair each for a and b. The
    // /Range of a Lab space holds just the a and b pairs, so the first pair must be gone.
    EXPECT_EQ(numbers("Range"), (std::vector<double>{-128, 127, -128, 127}));
    const std::vector<double> white = numbers("WhitePoint");
    ASSERT_EQ(white.size(), 3u);
    // The Y of a white point is 1 in PDF; the tolerance leaves room for the rounding of the
    // numbers in a profile.
    EXPECT_NEAR(white[1], 1.0, 0.01);
    EXPECT_EQ(numbers("BlackPoint").size(), 3u);
}

TEST_F(GOVChangeICCTagColorTest, StoredSettingsUseTheLowestVersionThatHoldsThem) {
    const struct {
        bool retag;
        int32_t state;
        // Version 1 holds the family and the profile name, version 2 adds the retag flag under key
        // 3, and version 3 adds the state under key 4. A state other than 1 therefore needs
        // version 3, and key 3 is then written even when the flag is false.
        int32_t version;
        bool hasKey3, hasKey4;
    } cases[] = {
        {false, 1, 1, false, false},
        {true, 1, 2, true, false},
        {false, 2, 3, true, true},
        {true, 0, 3, true, true},
    };
    for (const auto& c : cases) {
        govtest::GOVTStoredAction stored;
        GOVChangeICCTagColor fix(c.retag, c.state);
        fix.SetProfileFile(GPathName(govcolortest::kSRGB), GOVChangeICCTagColor::kRGBSelector);
        fix.SaveIdentity(stored.values);
        // The comparison is with a list of one, so storing a second version beside the right one
        // would fail as well.
        EXPECT_EQ(govdoctest::StoredVersions(stored.values), std::vector<int32_t>{c.version}) << c.state;
        EXPECT_EQ(stored.values.Has(3), c.hasKey3) << c.state;
        EXPECT_EQ(stored.values.Has(4), c.hasKey4) << c.state;
        // Starts at a value no case expects, so a read that leaves it untouched cannot pass for
        // family 1.
        int32_t family = -1;
        EXPECT_TRUE(stored.values.GetLong(1, family));
        EXPECT_EQ(family, 1);
        GString name;
        EXPECT_TRUE(stored.values.GetString(2, name));
        // What is stored is the file name without its directory.
        EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "sRGB.icc");
    }
    // Untagging: state 1 is version 1 without keys, any other state version 2.
    for (int32_t state : {1, 2, 0}) {
        govtest::GOVTStoredAction stored;
        GOVChangeRemoveICCTagColor fix(state);
        fix.SaveIdentity(stored.values);
        EXPECT_EQ(govdoctest::StoredVersions(stored.values), std::vector<int32_t>{state == 1 ? 1 : 2});
        EXPECT_EQ(stored.values.Has(1), state != 1);
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVChangeRemoveICCTagColor::kIdentity));
        ASSERT_TRUE(loaded);
        // In state 1 nothing is stored under key 1, so the loaded object has to arrive at 1
        // without a key; states 2 and 0 have to come out of the stored value.
        loaded->LoadIdentity(stored.values);
        EXPECT_EQ(static_cast<GOVChangeRemoveICCTagColor&>(*loaded).GetState(), state);
    }
}

TEST_F(GOVChangeICCTagColorTest, ThePrototypesTheirTextsAndTheProfileChoice) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeICCTagColor::kIdentity));
    auto* fix = dynamic_cast<GOVChangeICCTagColor*>(made.get());
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(fix->GetVersion(), 3);
    EXPECT_EQ(fix->GetState(), 1);
    EXPECT_FALSE(fix->GetReplaceAlreadyTagged());
    GString text;
    GString message;
    // A prototype has no profile yet, so it must not count as ready; once a profile of the right
    // family is set below, the same call returns true.
    EXPECT_FALSE(fix->IsReady(message));
    fix->GetName(text);
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "Tag object with an ICC profile");
    fix->GetDescription(text);
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "Tag with ICC profile (None)");
    // A missing file changes nothing; a profile of another family gives no
    // space but sets the family and the name.
    fix->SetProfileFile(GPathName("/nonexistent/profile.icc"), GOVChangeICCTagColor::kRGBSelector);
    // 0 stands for no family here; the failed read must leave it so.
    EXPECT_EQ(fix->GetColorSpace(), 0);
    EXPECT_TRUE(fix->GetICCName().IsEmpty());
    fix->SetProfileFile(GPathName(kGrayProfile), GOVChangeICCTagColor::kRGBSelector);
    // A gray profile cannot serve the RGB selector, so there is no space, yet the family is
    // already 1.
    EXPECT_FALSE(fix->GetICCSpace());
    EXPECT_EQ(fix->GetColorSpace(), 1);
    fix->SetProfileFile(GPathName(govcolortest::kSRGB), GOVChangeICCTagColor::kRGBSelector);
    ASSERT_TRUE(fix->GetICCSpace());
    EXPECT_TRUE(fix->IsReady(message));
    fix->GetDescription(text);
    // The description shows the profile as sRGB, without the extension of the stored file name and
    // without the quotation marks that Describe adds.
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "Tag with ICC profile sRGB");
    // Named parameters are taken back only with their types.
    fix->SetParameter(GBuffer("State"), GValue(2.5));
    fix->ApplyParameters();
    EXPECT_EQ(fix->GetState(), 1);
    fix->SetParameter(GBuffer("State"), GValue(int32_t(3)));
    fix->SetParameter(GBuffer("ReplaceAlreadyTagged"), GValue(true));
    fix->ApplyParameters();
    EXPECT_EQ(fix->GetState(), 3);
    EXPECT_TRUE(fix->GetReplaceAlreadyTagged());
    std::unique_ptr<GOVisitorBase> clone(fix->Clone());
    // The clone has to hold the same space as its source. The actor runs above depend on this,
    // since they work with clones.
    EXPECT_EQ(static_cast<GOVChangeICCTagColor&>(*clone).GetICCSpace(), fix->GetICCSpace());
    EXPECT_EQ(static_cast<GOVChangeICCTagColor&>(*clone).GetState(), 3);

    std::unique_ptr<GOVisitorBase> untag(GOVRegistry::Create(GOVChangeRemoveICCTagColor::kIdentity));
    ASSERT_TRUE(untag);
    untag->GetName(text);
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "Remove ICC tag");
    EXPECT_EQ(untag->GetCertifyCategory(), 0x1000u);
}
