/*
 * Exercises the functions that merge several spot or DeviceN colorants into one colour space, and
 * the ones that move channel values from one such space onto another. The shared fixture installs
 * ICC profiles so that colours can pass through CIE XYZ, builds small colour spaces with
 * PostScript calculator programs, and evaluates functions on literal inputs. Expected colours
 * mostly come from an independent path, multiplying the inks' XYZ values and converting the
 * product back to DeviceCMYK. Tests that compare through XYZ skip themselves when the profiles are
 * missing, while the rest run on plain arithmetic. Colour management state is process-wide, so
 * set-up and tear-down both reset it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChannelMap.h"
#include "ChannelValuesConvertorFunction.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GCombinedTintFunction.h"
#include "GICCProfileReader.h"
#include "GPathName.h"
#include "GName.h"
#include "GOCMMOffConversions.h"
#include "GOColorConversion.h"
#include "GOCMYKValue.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOFunctionType4.h"
#include "GOObjectFactory.h"
#include "GOSpecialColorSpace.h"
#include "GOTintCreatorFunction.h"
#include "GOTintSpaces.h"
#include "GString.h"

using gocolortest::ColorTest;

namespace {

// Absolute system paths. When either file is missing, the fixture installs no profiles and the
// tests that depend on them are skipped, not failed.
const char kTintRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kTintCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// Copies the table into a standard vector, so that gtest can compare it as a whole and print both
// sides on a mismatch.
std::vector<double> TintVector(const GTable<double>& t) { return std::vector<double>(t.Data(), t.Data() + t.Count()); }

GTable<double> TintTable(std::initializer_list<double> values) {
    GTable<double> out;
    for (double v : values) out.Append(v);
    return out;
}

class GOTintFunctionsTest : public ColorTest {
protected:
    // The base class goes first because it prepares the document the tests build in. Levels are
    // reset before one is pushed, so each test starts from the same depth whatever ran earlier,
    // and the profiles are set only after that.
    void SetUp() override {
        ColorTest::SetUp();
        fFactory = GOObjectFactory::GetInstance();
        GOFunctionType4::InitOperatorTable();
        GCColorManagement::Start();
        GCColorManipulation::Instance().ResetLevels();
        GCColorManipulation::Instance().PushLevel();
        GCConverterFactory::Install(1);
        // The combined transforms go through CIE XYZ, which needs profiles
        // for the device spaces.
        fHaveProfiles = std::filesystem::exists(kTintRGB) && std::filesystem::exists(kTintCMYK);
        // CMM mode and profiles are set together or not at all. Without the files a test still
        // runs, but on whatever conversion applies with no profile set here.
        if (fHaveProfiles) {
            GCColorManipulation::Instance().SetCMMMode(1, GCColorManipulation::kObjects);
            for (int32_t side = 0; side < 2; ++side) {
                UseProfile(3, side, kTintRGB);
                UseProfile(4, side, kTintCMYK);
            }
        }
    }
    // Family 3 receives the RGB profile and family 4 the CMYK one. SetUp calls this for sides 0
    // and 1, so both sides of a conversion use the same profile and a colour taken to XYZ can be
    // brought back consistently.
    static void UseProfile(int32_t family, int32_t side, const char* path) {
        GCColorManipulation& context = GCColorManipulation::Instance();
        context.SetProfile(family, side, new GICCProfileReader(GPathName(path)), GCColorManipulation::kObjects);
        context.SetProfileMode(family, side, 1, GCColorManipulation::kObjects);
    }
    // Undoes SetUp in roughly the opposite order: the levels go while colour management is still
    // running, and the base class is torn down last.
    void TearDown() override {
        GCColorManipulation::Instance().ResetLevels();
        GCConverterFactory::Install(1);
        GCColorManagement::Stop();
        ColorTest::TearDown();
    }

    // [/DeviceN [names] /DeviceCMYK {program}] with `outputs` = 4.
    GOColorSpaceResource* DeviceN(std::initializer_list<const char*> names, const char* program) {
        // The number of names sets the number of inputs the program finds on its stack, first
        // colorant deepest. The program must leave exactly four values, the C, M, Y and K of the
        // alternate space.
        GAArray colorants(fDoc, kGADirect);
        for (const char* n : names) colorants.Append(Name(n));
        GOFunction* f = fFactory->CreateCalculatorFunction(fDoc, static_cast<int32_t>(names.size()), 4,
                                                           GString(program));
        return fFactory->CreateColorSpace(Arr({Name("DeviceN"), colorants, Name("DeviceCMYK"), f->GetObject()},
                                              kGAIndirect),
                                          false);
    }
    GOColorSpaceResource* Spot(const char* name, double c, double m, double y, double k) {
        return fFactory->CreateCMYKSeparationSpace(fDoc, GString(name), c, m, y, k);
    }
    // Builds an entry by hand, with no check that the name or the component fits the space. Tests
    // use that to pass a name that differs from the space's own, or -1 in place of a component
    // index.
    static ColorantRef Ref(GOColorSpaceResource* space, int32_t component, const char* name) {
        ColorantRef r;
        r.space = space;
        r.component = component;
        r.name = GBuffer(name);
        return r;
    }
    static std::vector<double> Run(const GFunction& f, std::initializer_list<double> in) {
        GTable<double> out;
        f.Evaluate(TintTable(in), out);
        return TintVector(out);
    }
    // The colour's XYZ times the other's, back in DeviceCMYK: what the
    // combined transform must give.
    static std::vector<double> Overprinted(std::initializer_list<GOColorSpec*> colors) {
        double product[3] = {1, 1, 1};
        for (GOColorSpec* c : colors) {
            double xyz[3];
            EXPECT_TRUE(ConvertToXYZ(*c, xyz));
            for (int i = 0; i < 3; ++i) product[i] *= xyz[i];
            delete c;
        }
        GOConversionResult r = ConvertFromXYZ(product, GOObjectFactory::GetInstance()->GetDeviceCMYKSpace());
        GTable<double> values;
        r.color->GetValue()->AppendComponents(values);
        return TintVector(values);
    }
    static GOColorSpec* CMYK(double c, double m, double y, double k) {
        return new GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), new GOCMYKValue(c, m, y, k));
    }
    // Reads a numeric array entry from a function object. A sampled function is a stream and keeps
    // its entries in the stream's dictionary, so that case is unwrapped first; other objects are
    // read as plain dictionaries.
    static std::vector<double> Numbers(const GAObject& object, const char* key) {
        GADict dict;
        if (object.GetType() == kGAStream)
            GAStream(object).GetDict(dict);
        else
            dict = GADict(object);
        GAArray array;
        dict.GetArray(array, GName(key));
        std::vector<double> out;
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GANumber n;
            array.GetNumber(n, i);
            out.push_back(n.GetValue());
        }
        return out;
    }
    // The size check comes first because the loop indexes both vectors. If it fails, only this
    // helper returns and the calling test goes on. Callers use about 1e-6 for XYZ round trips and
    // one 8-bit step, 1/255, for sampled functions.
    static void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tolerance) << i;
    }

    GOObjectFactory* fFactory = nullptr;
    bool fHaveProfiles = false;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave the test body running. It belongs at the top of a test, before anything is
// converted.
#define TINT_NEEDS_PROFILES() \
    if (!fHaveProfiles) GTEST_SKIP() << "the Debian ICC profiles are not installed"

TEST_F(GOTintFunctionsTest, ScreeningDarkensAnOccupiedChannelAndPadsBeyondTheEnd) {
    GTable<double> out;
    // Screening combines tints as 1 - (1 - a)(1 - b). The first call fills the empty channel 0
    // with 0.5, and the second gives 1 - 0.5 * 0.5 = 0.75, not the sum 1.0.
    ScreenTint(out, 0.5, 0);
    ScreenTint(out, 0.5, 0);
    EXPECT_EQ(TintVector(out), (std::vector<double>{0.75}));
    // Channel 3 lies beyond the single entry, so channels 1 and 2 are padded with 0 before 0.3 is
    // stored.
    ScreenTint(out, 0.3, 3);
    EXPECT_EQ(TintVector(out), (std::vector<double>{0.75, 0, 0, 0.3}));
    ScreenTint(out, 0.4, 1);
    EXPECT_EQ(TintVector(out), (std::vector<double>{0.75, 0.4, 0, 0.3}));
    // A negative channel is ignored: even a full tint neither adds an entry nor changes the count.
    ScreenTint(out, 1.0, -1);
    EXPECT_EQ(out.Count(), 4);
}

TEST_F(GOTintFunctionsTest, TintCreatorsTurnGrayOrLightnessIntoATint) {
    // Kind 0 takes one gray value and returns its complement, 1 - 0.3 = 0.7.
    const GOTintCreatorFunction gray(0);
    EXPECT_EQ(gray.GetInputCount(), 1);
    EXPECT_EQ(gray.GetOutputCount(), 1);
    EXPECT_NEAR(Run(gray, {0.3})[0], 0.7, 1e-12);
    // Kind 1 takes three Lab components, of which lightness decides the tint. The second argument
    // is the lightness that counts as full tint. At 100 there is no range left to divide by, and
    // the tint is 0 even for a dark colour.
    const GOTintCreatorFunction white(1, 100.0);
    EXPECT_EQ(white.GetInputCount(), 3);
    EXPECT_EQ(white.GetDomain()[1], 100.0);
    EXPECT_EQ(Run(white, {20, 5, 5})[0], 0.0);
    const GOTintCreatorFunction lab(1, 50.0);
    struct Case {
        double lightness;
        double tint;
    };
    // The tint is (100 - L) / (100 - 50), so 75 gives 0.5. Lightness below 50 is held at full
    // tint, as 10 shows, but the other end is not clamped: 110 gives -10 / 50 = -0.2.
    for (const Case& c : {Case{75, 0.5}, Case{100, 0}, Case{50, 1}, Case{10, 1}, Case{110, -0.2}})
        EXPECT_NEAR(Run(lab, {c.lightness, 0, 0})[0], c.tint, 1e-12) << c.lightness;
}

TEST_F(GOTintFunctionsTest, CombinedColorantsMultiplyInXYZ) {
    TINT_NEEDS_PROFILES();
    GOColorSpaceResource* orange = Spot("Orange", 0, 0.6, 0.9, 0);
    GOColorSpaceResource* blue = Spot("Blue", 0.9, 0.5, 0, 0.1);
    ColorantCombination combination;
    combination.Append(Ref(orange, 0, "Orange"));
    combination.Append(Ref(blue, 0, "Blue"));
    const GCombinedTintFunction f(combination, fFactory->GetDeviceCMYKSpace());
    EXPECT_EQ(f.GetInputCount(), 2);
    EXPECT_EQ(f.GetOutputCount(), 4);
    // Each separation brings its own tint transform, so two colorants need two functions. The
    // domain is a flat list of minimum and maximum pairs, one pair per input in the order the
    // colorants were appended.
    EXPECT_EQ(f.GetTintFunctionCount(), 2);
    EXPECT_EQ(TintVector(f.GetDomain()), (std::vector<double>{0, 1, 0, 1}));

    ExpectNear(Run(f, {1, 0}), Overprinted({CMYK(0, 0.6, 0.9, 0)}), 1e-6);
    // Blue at half strength is its solid recipe scaled by 0.5: 0.9, 0.5, 0, 0.1 becomes 0.45,
    // 0.25, 0, 0.05.
    ExpectNear(Run(f, {1, 0.5}), Overprinted({CMYK(0, 0.6, 0.9, 0), CMYK(0.45, 0.25, 0, 0.05)}), 1e-6);
    // Nothing inked: the product stays (1, 1, 1).
    ExpectNear(Run(f, {0, 0}), Overprinted({}), 1e-9);
    // Inputs beyond the colorants are ignored.
    ExpectNear(Run(f, {1, 0, 7}), Run(f, {1, 0}), 1e-12);
}

// With colour management off no colour reaches XYZ: the inks combine in the
// target's components, never as the target's initial colour (black).
TEST_F(GOTintFunctionsTest, WithoutColourManagementInksCombineInTheTarget) {
    // Must stay a named local declared ahead of the functions, so that colour management is off
    // for the whole test, during both construction and evaluation.
    GOCMMOffLevel off;
    GOColorSpaceResource* orange = Spot("Orange", 0, 0.6, 0.9, 0);
    GOColorSpaceResource* blue = Spot("Blue", 0.9, 0.5, 0, 0.1);
    ColorantCombination combination;
    combination.Append(Ref(orange, 0, "Orange"));
    combination.Append(Ref(blue, 0, "Blue"));
    const GCombinedTintFunction cmyk(combination, fFactory->GetDeviceCMYKSpace());
    ExpectNear(Run(cmyk, {1, 0}), {0, 0.6, 0.9, 0}, 1e-9);
    ExpectNear(Run(cmyk, {0.5, 0}), {0, 0.3, 0.45, 0}, 1e-9);
    // The inks are screened per component, not added. Magenta is 1 - (1 - 0.6)(1 - 0.25) = 0.7,
    // where a sum would give 0.85. Cyan and black come from blue alone and yellow from orange
    // alone.
    ExpectNear(Run(cmyk, {1, 0.5}), {0.45, 0.7, 0.9, 0.05}, 1e-9);
    ExpectNear(Run(cmyk, {0, 0}), {0, 0, 0, 0}, 1e-12);
    // Into RGB each ink goes through the device formula, and light is
    // multiplied.
    const GCombinedTintFunction rgb(combination, fFactory->GetDeviceRGBSpace());
    // The expected RGB comes from the ordinary colour conversion of solid orange. The uninked blue
    // contributes a factor of 1, so the combined result has to match it; with no ink at all every
    // component stays 1, which is white.
    std::unique_ptr<GOColorSpec> solidOrange(CMYK(0, 0.6, 0.9, 0));
    GTable<double> expected;
    ConvertColor(*solidOrange, fFactory->GetDeviceRGBSpace(), 1, 0, false, 0).color->GetValue()->AppendComponents(expected);
    ExpectNear(Run(rgb, {1, 0}), TintVector(expected), 1e-9);
    ExpectNear(Run(rgb, {0, 0}), {1, 1, 1}, 1e-12);
}

TEST_F(GOTintFunctionsTest, ColorantsOfOneDeviceNShareItsTintTransform) {
    TINT_NEEDS_PROFILES();
    // C = a, M = b.
    GOColorSpaceResource* duo = DeviceN({"A", "B"}, "{ 0 0 }");
    ColorantCombination combination;
    // The entries are appended in the reverse of the space's own order. The function therefore has
    // to route each input by its component index and not by its position in the combination.
    combination.Append(Ref(duo, 1, "B"));
    combination.Append(Ref(duo, 0, "A"));
    const GCombinedTintFunction f(combination, fFactory->GetDeviceCMYKSpace());
    // Two entries, one function: colorants of the same space are grouped. Their transform has to
    // see both values at once, since in general it cannot be split into one part per colorant.
    EXPECT_EQ(f.GetTintFunctionCount(), 1);
    // Input 0 is B (magenta), input 1 is A (cyan): one evaluation of the
    // transform at (A, B) = (0.2, 0.6).
    ExpectNear(Run(f, {0.6, 0.2}), Overprinted({CMYK(0.2, 0.6, 0, 0)}), 1e-6);
}

TEST_F(GOTintFunctionsTest, CombinationsOfSpacesWithoutTintTransformsAreRefused) {
    ColorantCombination combination;
    // DeviceRGB has no tint transform to evaluate, so the constructor throws instead of building a
    // function that could not give a colour.
    combination.Append(Ref(fFactory->GetDeviceRGBSpace(), 0, "Red"));
    EXPECT_EQ(gocolortest::ThrownId([&] { GCombinedTintFunction f(combination, fFactory->GetDeviceCMYKSpace()); }),
              1112023);
}

TEST_F(GOTintFunctionsTest, TheCombinedTransformKeepsItsSourceSpacesAlive) {
    TINT_NEEDS_PROFILES();
    // Declared outside the block so that it outlives the shared handle and the combination. Both
    // are gone at the closing brace, and the document's entries are dropped before the function is
    // evaluated, so that only its own references can keep the space usable.
    std::unique_ptr<GCombinedTintFunction> f;
    {
        GSharedObject<GOColorSpaceResource> spot(Spot("Held", 0.1, 0.2, 0.3, 0.4));
        ColorantCombination combination;
        combination.Append(Ref(spot.Get(), 0, "Held"));
        f.reset(new GCombinedTintFunction(combination, fFactory->GetDeviceCMYKSpace()));
    }
    // The factory may let go of its cache; the function holds what it uses.
    fFactory->ForgetDocument(fDoc);
    ExpectNear(Run(*f, {1}), Overprinted({CMYK(0.1, 0.2, 0.3, 0.4)}), 1e-6);
}

TEST_F(GOTintFunctionsTest, OneColorantGivesASeparationOfTwoHundredFiftySixSamples) {
    TINT_NEEDS_PROFILES();
    GOColorSpaceResource* spot = Spot("Gold", 0, 0.2, 0.8, 0.1);
    ColorantCombination combination;
    combination.Append(Ref(spot, 0, "Stale name"));
    // The last argument is false here, which lets a single colorant become a Separation. The same
    // call with true, further down, gives a DeviceN with one name.
    GSharedObject<GOColorSpaceResource> space =
        MakeCombinedTintSpace(fDoc, combination, fFactory->GetDeviceCMYKSpace(), false);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->GetColorSpaceType(), GOColorSpaceResource::kSeparation);
    GTable<GBuffer> names;
    GetColorantNamesOf(space.Get(), names);
    ASSERT_EQ(names.Count(), 1);
    // The name comes from the space, not from the entry.
    EXPECT_EQ(names[0], GBuffer("Gold"));
    GOFunction* tint = static_cast<GOSpecialColorSpace*>(space.Get())->GetTintTransform();
    ASSERT_TRUE(tint);
    // The combined function is written out as a sampled one. With one input it has 256 grid
    // points, so full tint falls exactly on the last of them.
    EXPECT_EQ(Numbers(tint->GetObject(), "Size"), (std::vector<double>{256}));
    EXPECT_TRUE(space->GetObject().IsIndirect());
    // The sampled copy keeps the combined transform's values (8 bits).
    ExpectNear(Run(*tint, {1}), Overprinted({CMYK(0, 0.2, 0.8, 0.1)}), 1.0 / 255 + 1e-9);

    GSharedObject<GOColorSpaceResource> forced =
        MakeCombinedTintSpace(fDoc, combination, fFactory->GetDeviceCMYKSpace(), true);
    EXPECT_EQ(forced->GetColorSpaceType(), GOColorSpaceResource::kDeviceN);
    // The list still holds the name from the earlier call. A count of 1 shows that it is replaced,
    // not appended to.
    GetColorantNamesOf(forced.Get(), names);
    EXPECT_EQ(names.Count(), 1);
}

TEST_F(GOTintFunctionsTest, SamplesPerInputShrinkWithTheInputs) {
    TINT_NEEDS_PROFILES();
    // Grid points multiply across inputs, so the samples per input must drop to keep the table
    // small: 64^2, 16^3, 8^4 and 4^6 are all 4096, and 5^5 is 3125. Two is the lowest value here,
    // since a grid needs both ends of each input.
    const int32_t expected[] = {256, 64, 16, 8, 5, 4, 2, 2, 2};
    for (int32_t m = 1; m <= 9; ++m) EXPECT_EQ(CombinedTintSamplesPerInput(m), expected[m - 1]) << m;

    const char* names[] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7"};
    ColorantCombination combination;
    // Seven distinct names are needed for seven inputs. Each comes from its own separation, so the
    // combination also mixes seven tint transforms.
    for (const char* n : names) combination.Append(Ref(Spot(n, 0.1, 0.1, 0.1, 0.1), 0, n));
    GSharedObject<GOColorSpaceResource> space =
        MakeCombinedTintSpace(fDoc, combination, fFactory->GetDeviceCMYKSpace(), false);
    EXPECT_EQ(space->GetColorSpaceType(), GOColorSpaceResource::kDeviceN);
    GOFunction* tint = static_cast<GOSpecialColorSpace*>(space.Get())->GetTintTransform();
    // Parentheses matter here: this is seven entries of 2, whereas braces would make the two
    // entries 7 and 2. The whole grid has 2^7 = 128 points.
    EXPECT_EQ(Numbers(tint->GetObject(), "Size"), std::vector<double>(7, 2));
}

TEST_F(GOTintFunctionsTest, GridsAboveTheBoundAreRefused) {
    // The arguments are the number of inputs and of outputs, and an id of 0 stands for no
    // exception. At two samples per input, 18 inputs with 4 outputs need 2^18 * 4 = 1,048,576
    // values and pass; one more input doubles that to 2,097,152 and is refused.
    EXPECT_EQ(gocolortest::ThrownId([] { CheckCombinedTintGrid(6, 4); }), 0);
    EXPECT_EQ(gocolortest::ThrownId([] { CheckCombinedTintGrid(18, 4); }), 0);
    EXPECT_EQ(gocolortest::ThrownId([] { CheckCombinedTintGrid(19, 4); }), 1121016);
    // A DeviceN of 32 colorants would ask for 2^32 points.
    GAArray colorants(fDoc, kGADirect);
    // Builds a program with 28 pops, one for each colorant from the fifth on. They discard C31
    // down to C4 and leave C0 to C3 as the four outputs that the alternate space requires.
    std::string program = "{";
    for (int i = 0; i < 32; ++i) {
        colorants.Append(Name(("C" + std::to_string(i)).c_str()));
        if (i >= 4) program += " pop";
    }
    program += " }";
    GOFunction* f = fFactory->CreateCalculatorFunction(fDoc, 32, 4, GString(program.c_str()));
    GOColorSpaceResource* wide = fFactory->CreateColorSpace(
        Arr({Name("DeviceN"), colorants, Name("DeviceCMYK"), f->GetObject()}, kGAIndirect), false);
    ColorantCombination combination;
    // Component -1 adds every colorant of the space. The names must differ for the count to reach
    // 32, because a name already held is not added again.
    AddColorants(combination, wide, -1, false);
    ASSERT_EQ(combination.Count(), 32);
    // The space itself can be built and its colorants collected; the refusal comes only when the
    // combined grid would have to be sampled.
    EXPECT_EQ(gocolortest::ThrownId([&] {
                  MakeCombinedTintSpace(fDoc, combination, fFactory->GetDeviceCMYKSpace(), false);
              }),
              1121016);
}

TEST_F(GOTintFunctionsTest, AddingColorantsKeepsNamesUnique) {
    GOColorSpaceResource* duo = DeviceN({"A", "B"}, "{ 0 0 }");
    // This separation reuses the name B from the DeviceN, so adding it collides by name although
    // the spaces differ.
    GOColorSpaceResource* b = Spot("B", 0, 1, 0, 0);
    ColorantCombination combination;
    AddColorants(combination, duo, -1, false);
    ASSERT_EQ(combination.Count(), 2);
    EXPECT_EQ(combination[1].component, 1);
    // A held name stays where it is ...
    AddColorants(combination, b, 0, false);
    ASSERT_EQ(combination.Count(), 2);
    EXPECT_EQ(combination[1].space.Get(), duo);
    // ... or moves, unchanged, to the end.
    AddColorants(combination, b, -1, true);
    ASSERT_EQ(combination.Count(), 2);
    // Component 0 of the DeviceN is A, which is held at the front. Moving it to the end turns A, B
    // into B, A, while its entry keeps pointing at the DeviceN.
    AddColorants(combination, duo, 0, true);
    EXPECT_EQ(combination[0].name, GBuffer("B"));
    EXPECT_EQ(combination[1].name, GBuffer("A"));
    EXPECT_EQ(combination[1].space.Get(), duo);
}

TEST_F(GOTintFunctionsTest, ARemappedDeviceNTakesTheTablesColorants) {
    TINT_NEEDS_PROFILES();
    GOColorSpaceResource* source = DeviceN({"A", "B"}, "{ 0 0 }");
    GOColorSpaceResource* gold = Spot("Gold", 0, 0.2, 0.8, 0.1);
    ColorantRemapTable remap;
    // The key is a colorant name in the source, and the value is what takes its place. B has no
    // entry and is carried over from the source, in its original position.
    remap.Set(GBuffer("A"), Ref(gold, 0, "Gold"));
    GSharedObject<GOColorSpaceResource> space = MakeRemappedDeviceNSpace(fDoc, source, remap, false);
    GTable<GBuffer> names;
    GetColorantNamesOf(space.Get(), names);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names[0], GBuffer("Gold"));
    EXPECT_EQ(names[1], GBuffer("B"));
    GOFunction* tint = static_cast<GOSpecialColorSpace*>(space.Get())->GetTintTransform();
    EXPECT_EQ(Numbers(tint->GetObject(), "Size"), (std::vector<double>{64, 64}));
    // Gold at full strength over nothing of B.
    ExpectNear(Run(*tint, {1, 0}), Overprinted({CMYK(0, 0.2, 0.8, 0.1)}), 1.0 / 255 + 1e-9);
}

TEST_F(GOTintFunctionsTest, ChannelsMoveOntoTheTargetsChannels) {
    GOColorSpaceResource* source = DeviceN({"Cyan", "Spot"}, "{ 0 0 }");
    // The target lists its channels in another order and has one more than the source. Its program
    // drops all three inputs and returns no ink, so the expected values can come only from
    // matching names, not from a colour conversion.
    GOColorSpaceResource* target = DeviceN({"Black", "Spot2", "Cyan"}, "{ pop pop pop 0 0 0 0 }");
    ColorantRemapTable remap;
    GOColorSpaceResource* spot2 = Spot("Spot2", 0, 1, 0, 0);
    remap.Set(GBuffer("Spot"), Ref(spot2, 0, "Spot2"));
    const ChannelMap map(source, remap, target, 1);
    // Cyan has no remap entry and is found in the target under its own name, at index 2. Spot is
    // first renamed to Spot2 by the table and then found at index 1.
    EXPECT_EQ(map.GetTargetIndex(0), 2);
    EXPECT_EQ(map.GetTargetIndex(1), 1);
    // Cyan 0.5 goes to index 2 and Spot 0.25 to index 1. Black, which no source channel feeds, is
    // filled with 0.
    std::unique_ptr<GOColorNValue> moved = map.Apply(GOColorNValue(TintTable({0.5, 0.25})));
    EXPECT_EQ(TintVector(moved->GetComponents()), (std::vector<double>{0, 0.25, 0.5}));

    // As a function: one output per target channel.
    const ChannelValuesConvertorFunction f(source, remap, target);
    EXPECT_EQ(f.GetInputCount(), 2);
    EXPECT_EQ(f.GetOutputCount(), 3);
    EXPECT_EQ(Run(f, {0, 0.25}), (std::vector<double>{0, 0.25, 0}));

    GOConversionResult single = ConvertChannelValues(source, remap, GOColorNValue(TintTable({0.5, 0.25})), target, 1);
    ASSERT_TRUE(single.color);
    EXPECT_EQ(single.color->GetColorSpace(), target);
}

TEST_F(GOTintFunctionsTest, AWholeColourChannelIsConvertedAloneAndScreenedIntoTheProcessChannels) {
    // C = cyan + spot / 2, M = spot / 4.
    GOColorSpaceResource* source = DeviceN({"Cyan", "Spot"}, "{ exch 1 index 2 div add exch 4 div 0 0 }");
    GOColorSpaceResource* target = DeviceN({"Cyan", "Magenta", "Yellow", "Black"}, "{ }");
    GOColorSpaceResource* process = fFactory->CreateProcessDeviceNSpace(fDoc);
    ColorantRemapTable remap;
    // A component of -1 refers to the whole process space and not to one of its channels. The map
    // then marks the spot as a whole colour and gives it no target index.
    remap.Set(GBuffer("Spot"), Ref(process, -1, ""));
    const ChannelMap map(source, remap, target, 1);
    EXPECT_TRUE(map.IsWholeColour(1));
    EXPECT_EQ(map.GetTargetIndex(1), -1);
    std::unique_ptr<GOColorNValue> moved = map.Apply(GOColorNValue(TintTable({0.5, 1.0})));
    // Cyan 0.5 from its own channel; the spot converted alone (the cyan
    // channel set to 0) is screened over it.
    GOConversionResult alone =
        ConvertColor(GOColorSpec(source, new GOColorNValue(TintTable({0, 1.0}))), fFactory->GetDeviceCMYKSpace(),
                     1, 1, false, 0);
    ASSERT_TRUE(alone.color);
    GTable<double> cmyk;
    alone.color->GetValue()->AppendComponents(cmyk);
    ASSERT_EQ(moved->GetComponentCount(), 4);
    // The two cyan contributions are screened: were the converted spot exactly 0.5, the result
    // would be 1 - 0.5 * 0.5 = 0.75. The remaining channels have no direct source, so they equal
    // the converted spot unchanged.
    EXPECT_NEAR(moved->GetComponents()[0], ScreenedTint(0.5, cmyk[0]), 1e-9);
    for (int32_t j = 1; j < 4; ++j) EXPECT_NEAR(moved->GetComponents()[j], cmyk[j], 1e-9) << j;
    // Guards the test itself. If the spot brought no cyan, screening would leave 0.5 as it is and
    // the check on channel 0 would prove nothing.
    EXPECT_GT(cmyk[0], 0.3);
}

}  // namespace
