/*
 * Checks conversions by comparing them with an outside source: managed ones with the output of the
 * transicc tool, device ones with values worked out from their formulas. In both cases a
 * description names the spaces and profiles, the installed factory makes a converter from it, and
 * the converter turns one colour into another. Further tests cover the choice of factory by engine
 * number, the error ids for missing or unusable profiles, the reuse of transforms, and device
 * links. The installed engine and callback are shared by the whole process, so the fixture sets
 * and restores them around each test.
 */
#include "GCConverter.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GCColorSpace.h"
#include "GCSettingsContext.h"
#include "GException.h"
#include "GFunction.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

const char kGCCTSRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kGCCTGray[] = "/usr/share/color/icc/ghostscript/default_gray.icc";
const char kGCCTCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kGCCTPSCMYK[] = "/usr/share/color/icc/ghostscript/ps_cmyk.icc";
// This is the name transicc gives to its built-in Lab profile, so the same text serves as a tool
// argument and as the mark that makes a side use the Lab space without a file.
const char kGCCTLab[] = "*Lab";

bool GCCTHaveProfiles() {
    for (const char* path : {kGCCTSRGB, kGCCTGray, kGCCTCMYK, kGCCTPSCMYK})
        if (!std::filesystem::exists(path)) return false;
    return true;
}

// A function of one input, for transfer, black-generation and
// undercolour-removal functions.
class GCCTCurve : public GFunction {
public:
    // Domain and range are both 0 to 1, stored as one pair of bounds for the single input and the
    // single output.
    explicit GCCTCurve(double (*f)(double)) : fF(f) {
        fDomain.Append(0);
        fDomain.Append(1);
        fRange = fDomain;
    }
    // Replaces whatever the output table held. The input is passed on as it is, without limiting
    // it to the domain.
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override {
        out.RemoveAll();
        out.Append(fF(in[0]));
    }
    int32_t GetInputCount() const override { return 1; }
    int32_t GetOutputCount() const override { return 1; }
    int32_t GetDomainLength() const override { return 2; }
    int32_t GetRangeLength() const override { return 2; }
    const GTable<double>& GetDomain() const override { return fDomain; }
    const GTable<double>& GetRange() const override { return fRange; }

private:
    double (*fF)(double);
    GTable<double> fDomain;
    GTable<double> fRange;
};

// The engine space and profile standing for a profile path (or the built-in
// Lab) on one side of a conversion.
struct GCCTSide {
    std::unique_ptr<GCColorSpace> space;
    std::unique_ptr<GICCProfileReader> profile;
    int32_t family = 0;

    // Leaves the space null when the file has another colour space or holds no valid profile, so a
    // user of this type must check it first. For Lab it is the profile that stays null, as the
    // space needs none.
    explicit GCCTSide(const char* path) {
        if (std::string(path) == kGCCTLab) {
            space.reset(GCLab::MakeD50());
            family = 8;
            return;
        }
        profile.reset(new GICCProfileReader(GPathName(path)));
        family = profile->GetColorSpaceKind();
        if (family == 2) space.reset(new GCDeviceGray());
        if (family == 3) space.reset(new GCDeviceRGB());
        if (family == 4) space.reset(new GCDeviceCMYK());
    }
};

// The factor from component values to transicc's numbers.
double GCCTToolScale(int32_t family, int32_t) {
    // The tool counts gray and RGB from 0 to 255 and inks in percent, while Lab values are the
    // same on both sides. Input is multiplied by this factor and output divided by it: a cyan of
    // 0.6 is written as 60.
    switch (family) {
        case 2:
        case 3: return 255.0;
        case 4: return 100.0;
        default: return 1.0;
    }
}

// 0.1 % of the component's range.
double GCCTTolerance(int32_t family, int32_t component) {
    // L* spans 100, which gives 0.1, and a* and b* span 255, which gives 0.255. The other
    // components run from 0 to 1.
    if (family == 8) return component == 0 ? 0.1 : 0.255;
    return 0.001;
}

class GCConverterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GCColorManagement::Start();
        // Engine 3 is the starting point for every test here; those that need another one install
        // it themselves.
        GCConverterFactory::Install(3);
    }
    void TearDown() override {
        // A test may leave any engine or a callback installed. Both are put back before colour
        // management stops.
        GCConverterFactory::Install(1);
        GCCallbackConverter::Install(nullptr);
        GCColorManagement::Stop();
    }
};

TEST_F(GCConverterTest, ManagedConversionsMatchTransicc) {
    if (!GCCTHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    std::string version;
    // A trial run that does nothing but show whether the tool can be started; a negative result
    // means it cannot.
    if (ovtest::RunToolCapture({"transicc", "-v0", "-n", "-i*sRGB", "-o*sRGB"}, version) < 0)
        GTEST_SKIP() << "transicc is not installed";
    struct Pair {
        const char* from;
        const char* to;
    };
    const Pair pairs[] = {{kGCCTSRGB, kGCCTCMYK}, {kGCCTCMYK, kGCCTSRGB}, {kGCCTSRGB, kGCCTLab},
                          {kGCCTLab, kGCCTPSCMYK}, {kGCCTGray, kGCCTSRGB}, {kGCCTPSCMYK, kGCCTGray},
                          {kGCCTCMYK, kGCCTPSCMYK}, {kGCCTLab, kGCCTGray}};
    // Colours by source family, in component values.
    const std::vector<std::vector<double>> grays = {{0}, {0.25}, {0.5}, {1}};
    const std::vector<std::vector<double>> rgbs = {{1, 0, 0}, {0, 0.5, 1}, {0.2, 0.7, 0.3}, {1, 1, 1}, {0, 0, 0}};
    const std::vector<std::vector<double>> cmyks = {
        {1, 0, 0, 0}, {0, 0.6, 0.9, 0.1}, {0.3, 0.3, 0.3, 0.8}, {0, 0, 0, 0}, {1, 1, 1, 1}};
    const std::vector<std::vector<double>> labs = {{50, 20, -30}, {90, -10, 60}, {20, 40, 10}, {100, 0, 0}};
    ovtest::ScratchDir scratch;
    for (const Pair& pair : pairs) {
        GCCTSide source(pair.from);
        GCCTSide target(pair.to);
        // A null space would otherwise be used through the description below.
        ASSERT_TRUE(source.space && target.space) << pair.from << " > " << pair.to;
        const auto& colours = source.family == 2 ? grays : source.family == 3 ? rgbs : source.family == 4 ? cmyks : labs;
        std::ofstream input(scratch.File("in.txt"));
        for (const auto& colour : colours) {
            for (size_t i = 0; i < colour.size(); ++i)
                input << colour[i] * GCCTToolScale(source.family, static_cast<int32_t>(i)) << " ";
            input << "\n";
        }
        // Closing writes out the buffered text. The tool reads the file as a separate process and
        // would find it incomplete if it were still open here.
        input.close();
        for (int32_t intent = 1; intent <= 4; ++intent) {
            for (bool bpc : {false, true}) {
                // The intent numbers differ: the tool follows the ICC order, 0 perceptual, 1
                // relative, 2 saturation, 3 absolute, while this engine has saturation at 2 and
                // relative at 3, counting from 1. Intent 3 is thus passed as 1. Entry 0 is only a
                // filler, as the loop starts at 1.
                static const int kToolIntent[5] = {0, 0, 2, 1, 3};
                std::vector<std::string> args = {"transicc", "-v0", "-n", "-t" + std::to_string(kToolIntent[intent]),
                                                 std::string("-i") + pair.from, std::string("-o") + pair.to};
                if (bpc) args.push_back("-b");
                ovtest::ToolStreams streams;
                streams.input = scratch.File("in.txt");
                streams.output = scratch.File("out.txt");
                ASSERT_EQ(ovtest::RunTool(args, streams), 0);
                // The tool's numbers come as one run of text, colour after colour in the order of
                // the input file. The loops below must therefore take exactly one number for each
                // component.
                std::istringstream expected(ovtest::ReadFileBytes(scratch.File("out.txt")));

                GCConversionDescription d;
                d.source.space = source.space.get();
                d.source.profile = source.profile.get();
                d.target = target.space.get();
                d.targetProfile = target.profile.get();
                d.renderingIntent = intent;
                d.source.renderingIntent = intent;
                d.blackPointCompensation = bpc;
                std::shared_ptr<GCConverter> converter = GCConverterFactory::Installed()->MakeManagedConverter(d);
                for (const auto& colour : colours) {
                    GTable<double> in;
                    in.AppendRange(colour.data(), static_cast<int32_t>(colour.size()));
                    GTable<double> out;
                    ASSERT_TRUE(converter->Convert(in, GTable<const GFunction*>(), nullptr, nullptr, out));
                    // A wrong count has to stop the test here, because every later number would be
                    // compared with the wrong component.
                    ASSERT_EQ(out.Count(), target.space->GetComponentCount());
                    for (int32_t i = 0; i < out.Count(); ++i) {
                        double tool = 0;
                        ASSERT_TRUE(expected >> tool);
                        EXPECT_NEAR(out[i], tool / GCCTToolScale(target.family, i), GCCTTolerance(target.family, i))
                            << pair.from << " > " << pair.to << " intent " << intent << " bpc " << bpc << " component "
                            << i;
                    }
                }
            }
        }
    }
}

double GCCTHalf(double x) { return x / 2; }
double GCCTNone(double) { return 0; }
double GCCTInvert(double x) { return 1 - x; }

TEST_F(GCConverterTest, DeviceConversionsFollowTheFormulas) {
    GCCTCurve half(GCCTHalf);
    GCCTCurve none(GCCTNone);
    GCCTCurve invert(GCCTInvert);
    struct Case {
        int32_t from;
        int32_t to;
        std::vector<double> in;
        const GFunction* ucr;
        const GFunction* bg;
        const GFunction* transfer;
        std::vector<double> out;
    };
    // With no functions all common ink becomes black: RGB 0.2, 0.4, 0.8 gives inks 0.8, 0.6, 0.2,
    // the smallest is 0.2, and taking it from each leaves 0.6, 0.4, 0 and black 0.2. CMYK to gray
    // weighs the inks by 0.3, 0.59 and 0.11 and adds black: 0.06 + 0.236 + 0.011 + 0.3 is 0.607,
    // so the gray is 0.393. Four full inks sum to 2, which has to end at 0 and not at -1.
    const Case cases[] = {
        {2, 4, {0.25}, nullptr, nullptr, nullptr, {0, 0, 0, 0.75}},
        {2, 3, {0.4}, nullptr, nullptr, nullptr, {0.4, 0.4, 0.4}},
        {3, 2, {1, 0.5, 0}, nullptr, nullptr, nullptr, {0.3 + 0.295}},
        {3, 4, {0.2, 0.4, 0.8}, nullptr, nullptr, nullptr, {0.6, 0.4, 0, 0.2}},
        // Half the black generated, half removed.
        {3, 4, {0.2, 0.4, 0.8}, &half, &half, nullptr, {0.7, 0.5, 0.1, 0.1}},
        // No black at all.
        {3, 4, {0.2, 0.4, 0.8}, &none, &none, nullptr, {0.8, 0.6, 0.2, 0}},
        {4, 3, {0.2, 0.4, 0.1, 0.3}, nullptr, nullptr, nullptr, {0.5, 0.3, 0.6}},
        {4, 2, {0.2, 0.4, 0.1, 0.3}, nullptr, nullptr, nullptr, {1 - (0.06 + 0.236 + 0.011 + 0.3)}},
        {4, 2, {1, 1, 1, 1}, nullptr, nullptr, nullptr, {0}},
        // The transfer function acts on the result.
        {2, 3, {0.4}, nullptr, nullptr, &invert, {0.6, 0.6, 0.6}},
        // On CMYK it works on the complement of the ink: halving gives
        // 1 - (1 - c) / 2.
        {4, 4, {0.2, 0.4, 0.1, 0.3}, nullptr, nullptr, &half, {0.6, 0.7, 0.55, 0.65}},
        {2, 4, {0.25}, nullptr, nullptr, &half, {0.5, 0.5, 0.5, 0.875}},
        {3, 2, {1, 0.5, 0}, nullptr, nullptr, &half, {(0.3 + 0.295) / 2}},
        {4, 4, {0.1, 0.2, 0.3, 0.4}, nullptr, nullptr, nullptr, {0.1, 0.2, 0.3, 0.4}},
    };
    // Engine 0 has device conversions only, so nothing in this test can reach a profile.
    GCConverterFactory::Install(0);
    for (const Case& c : cases) {
        std::unique_ptr<GCColorSpace> from(c.from == 2 ? static_cast<GCColorSpace*>(new GCDeviceGray())
                                           : c.from == 3 ? static_cast<GCColorSpace*>(new GCDeviceRGB())
                                                         : static_cast<GCColorSpace*>(new GCDeviceCMYK()));
        std::unique_ptr<GCColorSpace> to(c.to == 2 ? static_cast<GCColorSpace*>(new GCDeviceGray())
                                         : c.to == 3 ? static_cast<GCColorSpace*>(new GCDeviceRGB())
                                                     : static_cast<GCColorSpace*>(new GCDeviceCMYK()));
        GCConversionDescription d;
        d.source.space = from.get();
        d.target = to.get();
        std::shared_ptr<GCConverter> converter = GCConverterFactory::Installed()->MakeDeviceConverter(d);
        GTable<const GFunction*> transfer;
        if (c.transfer) transfer.Append(c.transfer);
        GTable<double> in;
        in.AppendRange(c.in.data(), static_cast<int32_t>(c.in.size()));
        GTable<double> out;
        // A leftover value in the output shows that a conversion replaces the table: if it
        // appended, the count below would be one too high.
        out.Append(42);
        ASSERT_TRUE(converter->Convert(in, transfer, c.ucr, c.bg, out));
        ASSERT_EQ(out.Count(), static_cast<int32_t>(c.out.size())) << c.from << ">" << c.to;
        for (int32_t i = 0; i < out.Count(); ++i) EXPECT_NEAR(out[i], c.out[i], 1e-9) << c.from << ">" << c.to;
        // Only the last case, CMYK to CMYK without a transfer function, may report that it leaves
        // values alone. Equal spaces with a transfer function still change them.
        EXPECT_EQ(converter->ChangesValues(transfer), c.from != c.to || c.transfer != nullptr);
    }
}

// A set of four: red or cyan, green or magenta, blue or yellow, gray or
// black; gray takes the fourth.
TEST_F(GCConverterTest, ASetOfFourGivesEachComponentItsFunction) {
    GCCTCurve half(GCCTHalf);
    GCCTCurve none(GCCTNone);
    GCCTCurve invert(GCCTInvert);
    GTable<const GFunction*> transfer;
    // The third entry is null and means that the component passes unchanged, so a table of
    // functions may have gaps.
    for (const GFunction* f : {static_cast<const GFunction*>(&half), static_cast<const GFunction*>(&none),
                               static_cast<const GFunction*>(nullptr), static_cast<const GFunction*>(&invert)})
        transfer.Append(f);
    GCConverterFactory::Install(0);
    const struct {
        int32_t model;
        std::vector<double> in;
        std::vector<double> out;
    } cases[] = {
        {2, {0.4}, {0.6}},
        {3, {0.4, 0.4, 0.4}, {0.2, 0, 0.4}},
        {4, {0.2, 0.4, 0.1, 0.3}, {0.6, 1, 0.1, 0.7}},
    };
    // Source and target are the same space, so the functions alone act. Gray 0.4 takes the fourth,
    // which inverts it to 0.6. For CMYK each works on the complement: magenta 0.4 gives 0 and
    // becomes full ink, 1, while black 0.3 has complement 0.7, inverted to 0.3, and ends as 0.7.
    for (const auto& c : cases) {
        std::unique_ptr<GCColorSpace> space(c.model == 2 ? static_cast<GCColorSpace*>(new GCDeviceGray())
                                            : c.model == 3 ? static_cast<GCColorSpace*>(new GCDeviceRGB())
                                                           : static_cast<GCColorSpace*>(new GCDeviceCMYK()));
        GCConversionDescription d;
        d.source.space = space.get();
        d.target = space.get();
        std::shared_ptr<GCConverter> converter = GCConverterFactory::Installed()->MakeDeviceConverter(d);
        GTable<double> in;
        in.AppendRange(c.in.data(), static_cast<int32_t>(c.in.size()));
        GTable<double> out;
        ASSERT_TRUE(converter->Convert(in, transfer, nullptr, nullptr, out));
        ASSERT_EQ(out.Count(), static_cast<int32_t>(c.out.size())) << c.model;
        for (int32_t i = 0; i < out.Count(); ++i) EXPECT_NEAR(out[i], c.out[i], 1e-9) << c.model << " " << i;
    }
}

// The engine's error id of what `run` raises, 0 when it raises nothing.
template <typename Run>
int32_t GCCTRaised(Run run) {
    // Only GException is turned into a number; anything else passes through and fails the test. As
    // 0 stands for success, the callers can use it as the expected value where no error is due.
    try {
        run();
    } catch (const GException& e) {
        return e.GetID();
    }
    return 0;
}

TEST_F(GCConverterTest, EnginesAndTheirFactories) {
    GCDeviceRGB rgb;
    GCDeviceCMYK cmyk;
    GCConversionDescription d;
    d.source.space = &rgb;
    d.target = &cmyk;
    struct Case {
        int32_t engine;
        int32_t kind;
        bool managed;
    };
    // Engines 2 and 4 both end up as kind 5, which has no managed conversions: engine 4 works
    // through a callback, and none is installed yet. The number -1 is accepted and gives kind 5 as
    // well, whereas -2 and 7 are refused below.
    const Case cases[] = {{0, 0, false}, {1, 1, true}, {2, 5, false}, {3, 3, true}, {4, 5, false}, {-1, 5, false}};
    for (const Case& c : cases) {
        GCConverterFactory::Install(c.engine);
        std::shared_ptr<const GCConverterFactory> factory = GCConverterFactory::Installed();
        EXPECT_EQ(factory->GetKind(), c.kind) << c.engine;
        EXPECT_TRUE(factory->MakeDeviceConverter(d)) << c.engine;
        // Without profiles a managed conversion misses the source's RGB
        // profile, where the factory has managed conversions at all.
        EXPECT_EQ(GCCTRaised([&] { factory->MakeManagedConverter(d); }),
                  c.managed ? kGCErrNoRGBProfile : kGCErrNoColorManagement)
            << c.engine;
    }
    EXPECT_EQ(GCCTRaised([] { GCConverterFactory::Install(7); }), kGCErrUnknownEngine);
    EXPECT_EQ(GCCTRaised([] { GCConverterFactory::Install(-2); }), kGCErrUnknownEngine);

    GCCallbackConverter::Install([](const GCConversionDescription& description, const GTable<double>& in,
                                    GTable<double>& out) {
        // Gives every target component the first source value, so the result below shows both that
        // the callback ran and that it saw the target space: four values from an RGB colour, the
        // last one 0.25.
        for (int32_t i = 0; i < description.target->GetComponentCount(); ++i) out.Append(in[0]);
        return true;
    });
    // The same engine number gave kind 5 in the loop above; with a callback in place it gives kind
    // 4. The conversion after it runs without any profile, as the callback does all the work.
    GCConverterFactory::Install(4);
    EXPECT_EQ(GCConverterFactory::Installed()->GetKind(), 4);
    GTable<double> in;
    in.Append(0.25);
    in.Append(0.5);
    in.Append(0.75);
    GTable<double> out;
    ASSERT_TRUE(GCConverterFactory::Installed()->MakeManagedConverter(d)->Convert(in, {}, nullptr, nullptr, out));
    ASSERT_EQ(out.Count(), 4);
    EXPECT_EQ(out[3], 0.25);
}

TEST_F(GCConverterTest, MissingProfilesNameTheirFamily) {
    if (!GCCTHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    // The braces matter: with parentheses this line would declare a function with a parameter
    // named kGCCTSRGB instead of a reader.
    GICCProfileReader srgb{GPathName(kGCCTSRGB)};
    struct Case {
        GCColorSpace* target;
        int32_t message;
    };
    GCDeviceGray gray;
    GCDeviceCMYK cmyk;
    GCDeviceRGB rgb;
    std::unique_ptr<GCLab> lab(GCLab::MakeD50());
    GCXYZ xyz;
    // The source has its profile in each case, so the error can only come from the target. RGB to
    // RGB still fails, since the source's profile does not stand in for the target's. Lab and XYZ
    // are defined without a device and need none, hence 0.
    const Case cases[] = {{&gray, kGCErrNoGrayProfile}, {&cmyk, kGCErrNoCMYKProfile}, {&rgb, kGCErrNoRGBProfile},
                          {lab.get(), 0}, {&xyz, 0}};
    for (const Case& c : cases) {
        GCConversionDescription d;
        d.source.space = &rgb;
        d.source.profile = &srgb;
        d.target = c.target;
        EXPECT_EQ(GCCTRaised([&] { GCConverterFactory::Installed()->MakeManagedConverter(d); }), c.message)
            << c.target->GetModel();
    }
    EXPECT_EQ(GCMissingProfileMessage(15), kGCErrWrongColorSpace);
}

// A device link from sRGB to the PostScript interpreter's CMYK, made by the
// colour engine.
GICCProfileReader* GCCTMakeLink() {
    cmsHPROFILE from = cmsOpenProfileFromFile(kGCCTSRGB, "r");
    // The target is the same file as the CMYK profile in the caching test, which lets that test
    // compare the link's results with those of the two profiles.
    cmsHPROFILE to = cmsOpenProfileFromFile(kGCCTCMYK, "r");
    cmsHTRANSFORM transform = cmsCreateTransform(from, TYPE_RGB_16, to, TYPE_CMYK_16, INTENT_PERCEPTUAL, 0);
    cmsHPROFILE link = cmsTransform2DeviceLink(transform, 4.3, 0);
    cmsUInt32Number size = 0;
    // Asked with a null buffer, Little CMS only reports the size needed; the second call fills the
    // buffer once it has that length.
    cmsSaveProfileToMem(link, nullptr, &size);
    GBuffer* bytes = new GBuffer();
    bytes->SetLength(static_cast<int32_t>(size));
    cmsSaveProfileToMem(link, bytes->Data(), &size);
    cmsCloseProfile(link);
    cmsDeleteTransform(transform);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
    // The reader is told to own the stream and deletes it with itself, so the caller has just the
    // reader to look after.
    return new GICCProfileReader(new GMemoryInStream(bytes), true);
}

TEST_F(GCConverterTest, TransformsAreCachedAndDeviceLinksNeedNoProfiles) {
    if (!GCCTHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    GICCProfileReader srgb{GPathName(kGCCTSRGB)};
    GICCProfileReader cmykProfile{GPathName(kGCCTCMYK)};
    GCDeviceRGB rgb;
    GCDeviceCMYK cmyk;
    GCConversionDescription d;
    d.source.space = &rgb;
    d.source.profile = &srgb;
    d.target = &cmyk;
    d.targetProfile = &cmykProfile;
    d.renderingIntent = 1;
    GTable<double> in;
    in.Append(0.2);
    in.Append(0.6);
    in.Append(0.9);
    GTable<double> viaProfiles;
    // The counter keeps running across tests, so the checks use the difference from this value.
    const int64_t before = GCConverterFactory::GetTransformBuildCount();
    ASSERT_TRUE(GCConverterFactory::Installed()->MakeManagedConverter(d)->Convert(in, {}, nullptr, nullptr, viaProfiles));
    // A second converter from an equal description must find the transform made for the first: two
    // conversions, one build.
    ASSERT_TRUE(GCConverterFactory::Installed()->MakeManagedConverter(d)->Convert(in, {}, nullptr, nullptr, viaProfiles));
    EXPECT_EQ(GCConverterFactory::GetTransformBuildCount(), before + 1);
    d.renderingIntent = 3;
    // Another intent needs another transform. It is built when the converter is made, as the count
    // rises without a conversion.
    GCConverterFactory::Installed()->MakeManagedConverter(d);
    EXPECT_EQ(GCConverterFactory::GetTransformBuildCount(), before + 2);

    // The same profile on both sides changes nothing.
    GCConversionDescription same = d;
    // The intent and the source are copied from above; only the target side is replaced, by the
    // very space and reader of the source.
    same.target = &rgb;
    same.targetProfile = &srgb;
    EXPECT_FALSE(GCConverterFactory::Installed()->MakeManagedConverter(same)->ChangesValues({}));

    std::unique_ptr<GICCProfileReader> link(GCCTMakeLink());
    GCConversionDescription linked;
    linked.source.space = &rgb;
    linked.target = &cmyk;
    linked.deviceLink = link.get();
    // The link was made with the perceptual intent and the values it is compared with were
    // converted at intent 1, so this has to be 1 too. No profile is named on either side, because
    // a link holds the whole path from RGB to CMYK.
    linked.renderingIntent = 1;
    GTable<double> viaLink;
    ASSERT_TRUE(GCConverterFactory::Installed()->MakeManagedConverter(linked)->Convert(in, {}, nullptr, nullptr, viaLink));
    ASSERT_EQ(viaLink.Count(), 4);
    // A link stores the path as a table of samples and interpolates between them, so it is
    // compared with a wider tolerance than a direct conversion.
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(viaLink[i], viaProfiles[i], 0.01) << i;
}

TEST_F(GCConverterTest, DeviceLinkMappingsCopyTheirProfiles) {
    if (!GCCTHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    GCDeviceLinkMapping mapping;
    // The mapping takes over the reader. Its copy has to hold a reader of its own, or both would
    // delete the same one.
    mapping.Add(3, 4, GCCTMakeLink());
    GCDeviceLinkMapping copy(mapping);
    ASSERT_NE(copy.Find(3, 4), nullptr);
    EXPECT_NE(copy.Find(3, 4), mapping.Find(3, 4));
    EXPECT_TRUE(copy.Find(3, 4)->IsSameProfile(*mapping.Find(3, 4)));
    // The direction counts: a link from RGB to CMYK is not found for the way back.
    EXPECT_EQ(copy.Find(4, 3), nullptr);
    int entries = 0;
    copy.ForEach([&](int32_t from, int32_t to, GICCProfileReader* profile) {
        ++entries;
        EXPECT_EQ(from, 3);
        EXPECT_EQ(to, 4);
        EXPECT_EQ(profile->GetDeviceClass(), GICCProfileReader::Signature("link"));
    });
    EXPECT_EQ(entries, 1);
    // Adding null for a pair removes its entry instead of storing an empty one, so the mapping is
    // empty afterwards.
    mapping.Add(3, 4, nullptr);
    EXPECT_TRUE(mapping.IsEmpty());
}

TEST_F(GCConverterTest, TheColourEnginesRefusalIsAnEngineError) {
    // A named-colour profile links to nothing.
    const char named[] = "/usr/share/color/icc/colord/x11-colors.icc";
    if (!GCCTHaveProfiles() || !std::filesystem::exists(named)) GTEST_SKIP() << "needs the colord profiles";
    GICCProfileReader srgb{GPathName(kGCCTSRGB)};
    GICCProfileReader colours{GPathName(named)};
    // The profile must be readable, so that the failure below comes from linking the two profiles
    // and not from reading one of them.
    ASSERT_TRUE(colours.IsValid());
    GCDeviceRGB rgb;
    std::unique_ptr<GCLab> lab(GCLab::MakeD50());
    GCConversionDescription d;
    d.source.space = &rgb;
    d.source.profile = &srgb;
    d.target = lab.get();
    d.targetProfile = &colours;
    EXPECT_EQ(GCCTRaised([&] { GCConverterFactory::Installed()->MakeManagedConverter(d); }), kGCErrEngineFailure);
    // A profile the engine cannot read at all is an invalid profile.
    const GBuffer junk("not a profile, but long enough to be taken for one by nobody");
    GICCProfileReader broken(new GMemoryInStream(junk), true);
    // Lab does without a profile, so with this cleared the unreadable source is the only thing
    // left that can raise an error, and its id differs from the one for a failed link.
    d.targetProfile = nullptr;
    d.source.profile = &broken;
    EXPECT_EQ(GCCTRaised([&] { GCConverterFactory::Installed()->MakeManagedConverter(d); }), kGCErrInvalidProfile);
}

}  // namespace
