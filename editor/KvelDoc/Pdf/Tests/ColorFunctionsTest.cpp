/*
 * Checks how PDF functions become the editor's colour functions, both singly through
 * ConvertFunction and as the Function entry of a shading through ConvertShadingFunction. The
 * fixture's builders write the PDF dictionaries and streams into a new document, and Function has
 * the engine turn one into the object that ConvertFunction takes. The results are judged by type,
 * output count and domain, and by tints that Sample reads at single points.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ColorFunctions.h"
#include "ContentParseException.h"
#include "DocumentFilesTestSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOFunction.h"
#include "GOObjectFactory.h"
#include "GTable.h"
#include "KvelColorTestResources.h"

namespace {

using namespace KvelDoc;

class ColorFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fDocument.reset(new GODocument(true));
        fDoc = fDocument->GetGADoc();
    }
    void TearDown() override { fDocument.reset(); }

    GAObject Num(double v) const { return GANumber(fDoc, v, kGADirect); }
    GAArray Numbers(std::initializer_list<double> values) const {
        GAArray array(fDoc, kGADirect);
        for (double v : values) array.Append(Num(v));
        return array;
    }
    // An exponential function gives C0 + t^N * (C1 - C0), with one output per entry of C0. The
    // default N of 1 makes it linear: from 0.25 to 1 it gives 0.625 at t = 0.5.
    GADict Exponential(std::initializer_list<double> c0, std::initializer_list<double> c1, double n = 1) const {
        GADict f(fDoc, kGADirect);
        f.Put(GName("FunctionType"), Num(2));
        f.Put(GName("Domain"), Numbers({0, 1}));
        f.Put(GName("C0"), Numbers(c0));
        f.Put(GName("C1"), Numbers(c1));
        f.Put(GName("N"), Num(n));
        return f;
    }
    // A calculator function is a stream holding PostScript-like text, braces included. PDF demands
    // a Range for this type, and its pairs fix the number of outputs: four outputs need eight
    // numbers.
    GAObject Calculator(const std::string& text, int outputs) const {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName("FunctionType"), Num(4));
        dict.Put(GName("Domain"), Numbers({0, 1}));
        GAArray range(fDoc, kGADirect);
        for (int i = 0; i < outputs; ++i) range.Append(Num(0)), range.Append(Num(1));
        dict.Put(GName("Range"), range);
        return GAStream(fDoc, dict, GBuffer(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size())),
                        GTable<GAFilter>(), kGAIndirect);
    }
    // The holder is empty when the factory returns no function, so a test that feeds it doubtful
    // input has to check before use.
    GSharedObject<GOFunction> Function(const GAObject& object) const {
        return GSharedObject<GOFunction>(GOObjectFactory::GetInstance()->CreateFunction(object));
    }
    // Reads the tints at one point by asking for a single sample over the range from t to t. The
    // buffer has room for more than one sample and at least four floats, and is then cut to the
    // real output count.
    static std::vector<float> Sample(const KvelPaint::ColorFunction& f, double t) {
        std::vector<float> out(static_cast<size_t>(std::max(f.GetOutputCount(), 1)) * 4);
        f.Sample(t, t, 1, out.data());
        out.resize(static_cast<size_t>(f.GetOutputCount()));
        return out;
    }

    document_files_test::EngineFiles fEngine;
    std::unique_ptr<GODocument> fDocument;
    GADoc fDoc;
};

TEST_F(ColorFunctionsTest, FunctionsByKindAndFamily) {
    struct Case {
        const char* what;
        GAObject function;
        int32_t family;
        KvelPaint::ColorFunction::Type type;
        int32_t outputs;
    };
    // The family decides the output count: three RGB components become four process tints, while
    // gray stays a single black. A calculator function has no editor type of its own here and
    // reports Default.
    const Case cases[] = {
        {"exponential CMYK", Exponential({0, 0, 0, 0}, {1, 0.5, 0, 0}), GOColorSpaceResource::kDeviceCMYK,
         KvelPaint::ColorFunction::Exponential, 4},
        {"exponential RGB becomes CMYK", Exponential({1, 1, 1}, {0, 0, 0}), GOColorSpaceResource::kDeviceRGB,
         KvelPaint::ColorFunction::Exponential, 4},
        {"exponential gray", Exponential({0}, {1}), GOColorSpaceResource::kDeviceGray,
         KvelPaint::ColorFunction::Exponential, 1},
        {"calculator", Calculator("{ dup dup dup }", 4), GOColorSpaceResource::kDeviceCMYK,
         KvelPaint::ColorFunction::Default, 4},
    };
    for (const Case& c : cases) {
        const GSharedObject<GOFunction> engine = Function(c.function);
        ASSERT_TRUE(engine) << c.what;
        const std::shared_ptr<KvelPaint::ColorFunction> f = ConvertFunction(*engine, c.family);
        ASSERT_TRUE(f) << c.what;
        EXPECT_EQ(f->GetType(), c.type) << c.what;
        EXPECT_EQ(f->GetOutputCount(), c.outputs) << c.what;
        EXPECT_EQ(f->GetDomain(), std::make_pair(0.0, 1.0)) << c.what;
    }
    // Gray g becomes black 1 - g.
    const auto gray = ConvertFunction(*Function(Exponential({0.25}, {1})), GOColorSpaceResource::kDeviceGray);
    EXPECT_FLOAT_EQ(Sample(*gray, 0)[0], 0.75f);
    EXPECT_FLOAT_EQ(Sample(*gray, 1)[0], 0.0f);
}

TEST_F(ColorFunctionsTest, StitchingAndItsMissingParts) {
    GADict stitching(fDoc, kGADirect);
    stitching.Put(GName("FunctionType"), Num(3));
    stitching.Put(GName("Domain"), Numbers({0, 1}));
    GAArray parts(fDoc, kGADirect);
    // The first part raises cyan to 1 up to the bound at 0.4; the second holds cyan there and
    // raises magenta over the rest.
    parts.Append(Exponential({0, 0, 0, 0}, {1, 0, 0, 0}));
    parts.Append(Exponential({1, 0, 0, 0}, {1, 1, 0, 0}));
    stitching.Put(GName("Functions"), parts);
    stitching.Put(GName("Bounds"), Numbers({0.4}));
    stitching.Put(GName("Encode"), Numbers({0, 1, 0, 1}));
    const GSharedObject<GOFunction> engine = Function(stitching);
    ASSERT_TRUE(engine);
    const auto f = ConvertFunction(*engine, GOColorSpaceResource::kDeviceCMYK);
    ASSERT_EQ(f->GetType(), KvelPaint::ColorFunction::Stitching);
    const auto& made = static_cast<const KvelPaint::StitchingColorFunction&>(*f);
    EXPECT_EQ(made.GetSegmentCount(), 2u);
    // The editor keeps the domain's ends among the bounds.
    EXPECT_EQ(made.GetBounds(), (std::vector<double>{0, 0.4, 1}));
    // Four numbers in the PDF make two encode pairs, one per segment.
    ASSERT_EQ(made.GetEncode().size(), 2u);
    // 0.7 lies in the second segment, at (0.7 - 0.4) / 0.6 = 0.5 of its length, so magenta is half
    // way.
    EXPECT_NEAR(Sample(*f, 0.7)[1], 0.5, 1e-5);

    GADict broken(fDoc, kGADirect);
    broken.Put(GName("FunctionType"), Num(3));
    broken.Put(GName("Domain"), Numbers({0, 1}));
    GAArray withHole(fDoc, kGADirect);
    withHole.Append(Exponential({0}, {1}));
    // A plain number stands where the second function should be.
    withHole.Append(Num(7));
    broken.Put(GName("Functions"), withHole);
    broken.Put(GName("Bounds"), Numbers({0.5}));
    broken.Put(GName("Encode"), Numbers({0, 1, 0, 1}));
    const GSharedObject<GOFunction> holed = Function(broken);
    // The engine may refuse such a function itself, and then there is nothing to convert. If it
    // makes one, the conversion must throw.
    if (holed) {
        try {
            ConvertFunction(*holed, GOColorSpaceResource::kDeviceGray);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "a stitching function without a part converted";
        } catch (const ContentParseException& error) {
            EXPECT_EQ(error.GetKind(), ContentParseException::kInvalidColorFunction);
        }
    }
}

TEST_F(ColorFunctionsTest, ShadingFunctions) {
    GADict shading(fDoc, kGADirect);
    // A shading without a Function entry gives an empty result, not an exception.
    EXPECT_FALSE(ConvertShadingFunction(shading, GOColorSpaceResource::kDeviceCMYK, *fDocument));
    shading.Put(GName("Function"), Exponential({0, 0, 0, 0}, {0, 0, 1, 0}));
    const auto single = ConvertShadingFunction(shading, GOColorSpaceResource::kDeviceCMYK, *fDocument);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->GetOutputCount(), 4);
    // Yellow is the third output and reaches its C1 value of 1 at the end of the domain.
    EXPECT_FLOAT_EQ(Sample(*single, 1)[2], 1.0f);

    // One function per output, sampled together.
    GAArray perOutput(fDoc, kGADirect);
    perOutput.Append(Exponential({0}, {1}));
    perOutput.Append(Exponential({1}, {0}));
    shading.Put(GName("Function"), perOutput);
    // DeviceN output is not turned into process tints, so two functions give two outputs.
    const auto sampled = ConvertShadingFunction(shading, GOColorSpaceResource::kDeviceN, *fDocument);
    ASSERT_TRUE(sampled);
    EXPECT_EQ(sampled->GetOutputCount(), 2);
    const std::vector<float> quarter = Sample(*sampled, 0.25);
    // One tint rises while the other falls, so swapped outputs would show: at 0.25 they are 0.25
    // and 0.75. The tolerance is wider than for the functions above, as these values come from
    // samples.
    EXPECT_NEAR(quarter[0], 0.25, 0.01);
    EXPECT_NEAR(quarter[1], 0.75, 0.01);
}

}  // namespace
