/*
 * Checks GOColorConvertorFunction, a GFunction built from a source space, a target space and a
 * strict flag, together with the helpers that pick profiles and colour models for it. A test first
 * writes profiles, modes and engine settings into the GCColorManipulation singleton, then
 * constructs the function, and reads values back through Evaluate. Bad combinations surface as
 * exceptions from the constructor, so refusals are checked by error id around construction alone.
 * Since the settings are process-wide, the fixture resets them before and after a test, and the
 * order of the set calls inside a test decides which error or profile comes next.
 */
#include "GOColorConvertorFunction.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <filesystem>
#include <memory>

#include "GADict.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOVOutputIntentCache.h"
#include "OvTestSupport.h"
#include "GCColorManipulation.h"
#include "GCColorSpace.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GOColorTestSupport.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GString.h"

using gocolortest::ColorTest;

namespace {

// Absolute paths of installed profiles. The tests that open them skip when either is absent, while
// the device-formula tests run without them.
const char kGOCCFRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kGOCCFCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

bool GOCCFHaveProfiles() { return std::filesystem::exists(kGOCCFRGB) && std::filesystem::exists(kGOCCFCMYK); }

// Brings up colour management around a test and offers two helpers: Args fills the constructor's
// argument block, Run evaluates a function on a list of numbers.
class GOColorConvertorFunctionTest : public ColorTest {
protected:
    void SetUp() override {
        ColorTest::SetUp();
        fFactory = GOObjectFactory::GetInstance();
        GCColorManagement::Start();
        // Levels left by an earlier test are dropped first, then a new one is pushed to take the
        // settings this test writes.
        GCColorManipulation::Instance().ResetLevels();
        GCColorManipulation::Instance().PushLevel();
        GCConverterFactory::Install(1);
    }
    void TearDown() override {
        // Reset again on the way out, so that profiles, modes and overrides set here do not reach
        // the next test. Colour management stops after the levels are gone, the reverse of SetUp.
        GCColorManipulation::Instance().ResetLevels();
        GCConverterFactory::Install(1);
        GCColorManagement::Stop();
        ColorTest::TearDown();
    }

    GOColorConvertorFunction::Arguments Args(GOColorSpaceResource* from, GOColorSpaceResource* to, bool strict) {
        GOColorConvertorFunction::Arguments a;
        a.source = from;
        a.target = to;
        a.strict = strict;
        // The tests write their settings under kObjects and convert with category 1. The managed
        // conversion below finds its profiles this way, so both must address the same group of
        // settings.
        a.category = 1;
        return a;
    }

    static std::vector<double> Run(const GFunction& f, std::initializer_list<double> in) {
        GTable<double> input;
        for (double v : in) input.Append(v);
        GTable<double> out;
        // Two junk values go in ahead of the call. If Evaluate appended instead of replacing, a
        // three-component result would have five entries and start with 99, which the size and
        // value checks would catch.
        out.Append(99);
        out.Append(99);
        f.Evaluate(input, out);
        // Copies from the address of the first element, so the function has to deliver at least
        // one value.
        return std::vector<double>(&out[0], &out[0] + out.Count());
    }

    GOObjectFactory* fFactory = nullptr;
};

TEST_F(GOColorConvertorFunctionTest, ASeparationConvertsFromItsAlternate) {
    GOColorSpaceResource* spot = fFactory->CreateCMYKSeparationSpace(fDoc, GString("Spot"), 0.2, 0.4, 0.1, 0.3);
    auto a = Args(spot, fFactory->GetDeviceRGBSpace(), false);
    GOColorConvertorFunction f(a);
    EXPECT_EQ(f.GetInputCount(), 1);
    EXPECT_EQ(f.GetOutputCount(), 3);
    // Domain and range hold a minimum and a maximum per component: one tint gives 2 numbers, three
    // RGB outputs give 6.
    EXPECT_EQ(f.GetDomainLength(), 2);
    EXPECT_EQ(f.GetRangeLength(), 6);
    EXPECT_EQ(f.GetDomain()[0], 0);
    EXPECT_EQ(f.GetDomain()[1], 1);
    EXPECT_TRUE(f.HasConverter());
    // The device formulas: red = 1 - min(1, c + k) and so on; the output
    // table is emptied before the values go in.
    const std::vector<double> solid = Run(f, {1});
    // Full tint stands for the inks 0.2, 0.4, 0.1, 0.3. Red is 1 - (0.2 + 0.3) = 0.5, green 1 -
    // (0.4 + 0.3) = 0.3, blue 1 - (0.1 + 0.3) = 0.6.
    ASSERT_EQ(solid.size(), 3u);
    EXPECT_NEAR(solid[0], 0.5, 1e-6);
    EXPECT_NEAR(solid[1], 0.3, 1e-6);
    EXPECT_NEAR(solid[2], 0.6, 1e-6);
    const std::vector<double> none = Run(f, {0});
    // Tint 0 scales the inks down to nothing, so red is at its full 1.
    EXPECT_NEAR(none[0], 1, 1e-6);

    // One input and one output.
    auto g = Args(spot, fFactory->GetDeviceGraySpace(), false);
    GOColorConvertorFunction gray(g);
    EXPECT_EQ(gray.GetDomainLength(), 2);
    EXPECT_EQ(gray.GetRangeLength(), 2);
}

// Source and target are the same space, so no converter is made. The comparison is exact, without
// a tolerance: a round trip through 8 or 16 bit samples would already fail it.
TEST_F(GOColorConvertorFunctionTest, AnUnchangingConversionCopiesTheValues) {
    auto a = Args(fFactory->GetDeviceCMYKSpace(), fFactory->GetDeviceCMYKSpace(), false);
    GOColorConvertorFunction f(a);
    EXPECT_FALSE(f.HasConverter());
    EXPECT_EQ(Run(f, {0.1, 0.2, 0.3, 0.4}), (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
}

// Adds settings step by step to one context and constructs the same RGB to CMYK function after
// each step. The steps build on one another: moving one changes which error or which profile the
// later checks see.
TEST_F(GOColorConvertorFunctionTest, StrictConversionsNeedProfilesOrADeviceLink) {
    if (!GOCCFHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.SetCMMMode(1, GCColorManipulation::kObjects);
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    GOColorSpaceResource* cmyk = fFactory->GetDeviceCMYKSpace();
    {
        auto a = Args(rgb, cmyk, true);
        // Neither side has a profile yet. The source is reported first, with the id that
        // RaiseMissingProfile gives for model 3.
        EXPECT_EQ(gocolortest::ThrownId([&] { GOColorConvertorFunction f(a); }), 1121012);
    }
    // The first argument is the colour model (3 RGB, 4 CMYK), the second the side: 0 for the
    // source, 1 for the target. A profile set for one side does not serve the other.
    context.SetProfile(3, 0, new GICCProfileReader(GPathName(kGOCCFRGB)), GCColorManipulation::kObjects);
    context.SetProfileMode(3, 0, 1, GCColorManipulation::kObjects);
    {
        auto a = Args(rgb, cmyk, true);
        // The source is now satisfied, so the check moves on to the target and reports the id for
        // model 4.
        EXPECT_EQ(gocolortest::ThrownId([&] { GOColorConvertorFunction f(a); }), 1121013);
    }
    context.SetProfile(4, 1, new GICCProfileReader(GPathName(kGOCCFCMYK)), GCColorManipulation::kObjects);
    context.SetProfileMode(4, 1, 1, GCColorManipulation::kObjects);
    auto a = Args(rgb, cmyk, true);
    GOColorConvertorFunction managed(a);
    EXPECT_NE(managed.GetSourceProfile(), nullptr);
    EXPECT_NE(managed.GetTargetProfile(), nullptr);
    const std::vector<double> red = Run(managed, {1, 0, 0});
    ASSERT_EQ(red.size(), 4u);
    // Pure red should come out with hardly any cyan and strong magenta. The bounds are loose
    // because the exact inks depend on the installed CMYK profile.
    EXPECT_LT(red[0], 0.1);
    EXPECT_GT(red[1], 0.8);

    // The default engine has no managed conversion.
    context.SetEngineType(0);
    auto d = Args(rgb, cmyk, true);
    EXPECT_EQ(gocolortest::ThrownId([&] { GOColorConvertorFunction f(d); }), kGCErrNoColorManagement);
    // Put back before going on, since the device link conversion below needs the managed engine
    // again.
    context.SetEngineType(1);

    // A device link for the pair lets the conversion go without profiles.
    context.PushLevel();
    // With mode 2 on both sides the profiles set above no longer count: the strict conversion
    // fails with 1121012 once more. This shows that the success further down is owed to the link.
    context.SetProfileMode(3, 0, 2, GCColorManipulation::kObjects);
    context.SetProfileMode(4, 1, 2, GCColorManipulation::kObjects);
    {
        auto b = Args(rgb, cmyk, true);
        EXPECT_EQ(gocolortest::ThrownId([&] { GOColorConvertorFunction f(b); }), 1121012);
    }
    // The link is built from the same two files as the managed conversion, which is what makes the
    // two results comparable.
    cmsHPROFILE from = cmsOpenProfileFromFile(kGOCCFRGB, "r");
    cmsHPROFILE to = cmsOpenProfileFromFile(kGOCCFCMYK, "r");
    cmsHTRANSFORM transform = cmsCreateTransform(from, TYPE_RGB_16, to, TYPE_CMYK_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHPROFILE link = cmsTransform2DeviceLink(transform, 4.3, 0);
    cmsUInt32Number size = 0;
    // Little CMS is called twice: with a null buffer it reports the size needed, then it writes
    // into a buffer of that length.
    cmsSaveProfileToMem(link, nullptr, &size);
    auto* bytes = new GBuffer();
    bytes->SetLength(static_cast<int32_t>(size));
    cmsSaveProfileToMem(link, bytes->Data(), &size);
    // The profile now exists as serialised bytes, so the Little CMS handles can be released before
    // the link is used.
    cmsCloseProfile(link);
    cmsDeleteTransform(transform);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
    ColorTypePair pair;
    // The link is filed under its pair of models, RGB (3) to CMYK (4); a conversion between other
    // models would not match it.
    pair.source = 3;
    pair.target = 4;
    context.SetMappedProfile(pair, new GICCProfileReader(new GMemoryInStream(bytes), true),
                             GCColorManipulation::kObjects);
    auto b = Args(rgb, cmyk, true);
    GOColorConvertorFunction linked(b);
    EXPECT_NE(linked.GetDeviceLink(), nullptr);
    // With a link found, the source profile stays null: the link alone describes the whole
    // conversion.
    EXPECT_EQ(linked.GetSourceProfile(), nullptr);
    const std::vector<double> viaLink = Run(linked, {1, 0, 0});
    ASSERT_EQ(viaLink.size(), 4u);
    // The link holds a sampled table of the transform, so its inks are close to those computed
    // from the two profiles but need not be equal.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(viaLink[i], red[i], 0.02) << i;
    context.PopLevel();
}

TEST_F(GOColorConvertorFunctionTest, SpacesWithoutEngineSpaceAreRefused) {
    GOColorSpaceResource* spot = fFactory->CreateCMYKSeparationSpace(fDoc, GString("Spot"), 0, 1, 1, 0);
    auto a = Args(fFactory->GetDeviceRGBSpace(), spot, false);
    // A Separation works as a source, through its alternate space, but not as a target. The
    // refusal comes although strict is off.
    EXPECT_EQ(gocolortest::ThrownId([&] { GOColorConvertorFunction f(a); }), 1112023);
    auto b = Args(nullptr, fFactory->GetDeviceRGBSpace(), false);
    // A null source ends in the same error id and is not dereferenced.
    EXPECT_EQ(gocolortest::ThrownId([&] { GOColorConvertorFunction f(b); }), 1112023);
}

// SelectProfile reports through two channels: the returned profile, and the model written into the
// half of the pair that belongs to the side asked for. The model is recorded even when no profile
// is found.
TEST_F(GOColorConvertorFunctionTest, SelectProfileRecordsTheColourTypes) {
    GCDeviceRGB rgb;
    std::unique_ptr<GCLab> lab(GCLab::MakeD50());
    ColorTypePair pair;
    EXPECT_EQ(SelectProfile(&rgb, 1, true, &pair), nullptr);
    // The same pair is passed again, now for the target side, so this call must leave the source
    // half written before it untouched. Lab is recorded as 0.
    EXPECT_EQ(SelectProfile(lab.get(), 1, false, &pair), nullptr);
    EXPECT_EQ(pair.source, 3);
    EXPECT_EQ(pair.target, 0);
    // No document, no output intent.
    EXPECT_EQ(OutputIntentProfileFor(3), nullptr);
    EXPECT_EQ(EngineColorModel(fFactory->GetDeviceCMYKSpace()), 4);
    // An Indexed space answers with the model of its base, here DeviceRGB and so 3.
    EXPECT_EQ(EngineColorModel(fFactory->CreateIndexedSpace(fDoc, fFactory->GetDeviceRGBSpace(), 0, GBuffer("abc"))),
              3);
    EXPECT_EQ(EngineColorModel(nullptr), 0);
    // The kinds 10, 11 and 12 are the models of ICC gray, RGB and CMYK spaces. A device space
    // matches the kind with the same colorants, and a null space matches none.
    EXPECT_TRUE(MatchesICCKind(fFactory->GetDeviceGraySpace(), 10));
    EXPECT_FALSE(MatchesICCKind(fFactory->GetDeviceGraySpace(), 11));
    EXPECT_FALSE(MatchesICCKind(nullptr, 12));
}

TEST_F(GOColorConvertorFunctionTest, AnOutputIntentOfAnotherModelIsNeverUsed) {
    if (!GOCCFHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    GOVOutputIntentCache* before = GOVOutputIntentCache::GetInstance();
    // The test ends by setting the instance to null, which restores the earlier state only if
    // there was none to begin with.
    ASSERT_EQ(before, nullptr);
    GOVOutputIntentCache::SetInstance(new GOVOutputIntentCache());
    {
        GODocument document(fDoc, false);
        GOOutputIntent* intent = document.AddOutputIntent();
        ASSERT_NE(intent, nullptr);
        const std::string bytes = ovtest::ReadFileBytes(kGOCCFRGB);
        // The empty filter table stores the profile bytes unencoded in the stream.
        const GTable<GAFilter> none;
        intent->SetDestOutputProfile(
            GAStream(fDoc, GADict(fDoc, kGADirect), GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), none, 1));
        // Makes the document current, which is how OutputIntentProfileFor finds its intent.
        // Declared after the document, the scope ends before the document is destroyed.
        GOContextScope scope(&document);
        GCColorManipulation& context = GCColorManipulation::Instance();
        context.SetCMMMode(1, GCColorManipulation::kObjects);
        context.SetOverrideSourceProfiles(1, GCColorManipulation::kObjects);
        // The level gets a CMYK source profile but none for RGB, so the two sides can be told
        // apart by where their profile comes from.
        context.SetProfile(4, 0, new GICCProfileReader(GPathName(kGOCCFCMYK)), GCColorManipulation::kObjects);
        context.SetProfileMode(4, 0, 1, GCColorManipulation::kObjects);
        ASSERT_NE(OutputIntentProfileFor(3), nullptr);
        // The intent holds an RGB profile: asked for CMYK (4) or gray (2) it yields null instead
        // of a profile with the wrong number of components.
        EXPECT_EQ(OutputIntentProfileFor(4), nullptr);
        EXPECT_EQ(OutputIntentProfileFor(2), nullptr);
        GCDeviceRGB rgb;
        GCDeviceCMYK cmyk;
        // The RGB source side takes the output intent's profile; the CMYK
        // one keeps the level's, whatever the override says.
        EXPECT_EQ(SelectProfile(&rgb, 1, true, nullptr), OutputIntentProfileFor(3));
        EXPECT_EQ(SelectProfile(&cmyk, 1, true, nullptr), context.GetProfile(4, 0, 1));
        // Without colour management the override is not read.
        context.SetCMMMode(2, GCColorManipulation::kObjects);
        // The level has no RGB profile of its own, so null shows that the intent's profile was not
        // taken.
        EXPECT_EQ(SelectProfile(&rgb, 1, true, nullptr), nullptr);
    }
    GOVOutputIntentCache::SetInstance(nullptr);
}

TEST_F(GOColorConvertorFunctionTest, AColourWithoutProcessColourGivesTheTargetsMinimums) {
    // A tint transform that is no function.
    GOColorSpaceResource* broken = fFactory->CreateColorSpace(
        Arr({Name("Separation"), Name("Broken"), Name("DeviceCMYK"), Num(7)}, kGAIndirect), false);
    // The space is created in spite of the number 7 where the tint transform belongs; the defect
    // shows only in the evaluated values.
    ASSERT_NE(broken, nullptr);
    auto a = Args(broken, fFactory->GetDeviceRGBSpace(), false);
    GOColorConvertorFunction f(a);
    // The result is the lower end of each RGB range, which is black, and no exception is raised.
    EXPECT_EQ(Run(f, {0.5}), (std::vector<double>{0, 0, 0}));
}

}  // namespace
