/*
 * Converts axial, radial, function-based and mesh shadings into another colour space and checks
 * the PDF objects that come out. A case builds a shading from dictionary entries, with mesh data
 * packed bit by bit, wraps it as a resource and hands it to the conversion with a convertor
 * function. The result is then opened again through the object factory or a mesh reader, and its
 * functions, vertices or colours are compared with the convertor applied directly. An output that
 * is still the same object as the input means that nothing was converted. The colour engine, its
 * settings levels and the converter factory are process-wide, so the fixture sets them before each
 * test and puts them back after it.
 */
#include "GOShadingConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GICCProfileReader.h"
#include "GName.h"
#include "GOColorConversion.h"
#include "GOColorSpec.h"
#include "GOTintValue.h"
#include "GPathName.h"
#include "GOColorConvertorFunction.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOContextScope.h"
#include "GOFunction.h"
#include "GOFunctionType4.h"
#include "GOObjectFactory.h"
#include "GOShading.h"
#include "GOShadingConversionSupport.h"
#include "GOShadingResource.h"
#include "GOSpecialColorSpace.h"
#include "GString.h"
#include "ShadingMeshReader.h"

using gocolortest::ColorTest;

namespace {

// Values packed most significant bit first; Align pads to a byte.
class ShConvPacker {
public:
    // Writes the low `bits` bits of the value and drops anything above them, so 66 put into 6 bits
    // is stored as 2. Successive calls continue in the same byte: a 4-bit 15 followed by a 4-bit 0
    // gives the single byte 0xF0.
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            // A zero byte is added as soon as its first bit is due. Only set bits have to be
            // written into it, and the bits that Align skips are already zero.
            if (fBits % 8 == 0) fBytes.push_back('\0');
            if ((value >> i) & 1u) fBytes.back() = static_cast<char>(fBytes.back() | (0x80 >> (fBits % 8)));
            ++fBits;
        }
    }
    // Moves the position only: 12 bits become (12 + 7) / 8 * 8 = 16. The byte holding the skipped
    // bits exists already, and a position on a byte boundary stays where it is, so calling it
    // twice is harmless.
    void Align() { fBits = (fBits + 7) / 8 * 8; }
    std::string Bytes() {
        Align();
        return fBytes;
    }

private:
    std::string fBytes;
    // Bits written so far, padding included. The byte being filled is the last of fBytes, which
    // holds fBits / 8 bytes, rounded up.
    int fBits = 0;
};

// A convertor given as a lambda.
class ShConvFunction : public GFunction {
public:
    // Each input and output is declared with the range 0 to 1, stored as a pair of limits, which
    // is why the counts below halve the table lengths.
    ShConvFunction(int32_t in, int32_t out, std::function<std::vector<double>(const std::vector<double>&)> f)
        : fF(std::move(f)) {
        for (int32_t i = 0; i < in; ++i) fDomain.Append(0), fDomain.Append(1);
        for (int32_t i = 0; i < out; ++i) fRange.Append(0), fRange.Append(1);
    }
    // The result is passed on as the lambda gave it, without holding it to the declared range. The
    // test with values of -0.2 and 1.2 relies on this: the code that writes the samples has to do
    // the limiting.
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override {
        const std::vector<double> r = fF(std::vector<double>(in.Data(), in.Data() + in.Count()));
        out.RemoveAll();
        for (double v : r) out.Append(v);
    }
    int32_t GetInputCount() const override { return fDomain.Count() / 2; }
    int32_t GetOutputCount() const override { return fRange.Count() / 2; }
    int32_t GetDomainLength() const override { return fDomain.Count(); }
    int32_t GetRangeLength() const override { return fRange.Count(); }
    const GTable<double>& GetDomain() const override { return fDomain; }
    const GTable<double>& GetRange() const override { return fRange; }

private:
    std::function<std::vector<double>(const std::vector<double>&)> fF;
    GTable<double> fDomain, fRange;
};

// Besides the engine setup, the fixture holds the builders for shadings and convertors and the
// readers for converted objects. The readers answer a null object or an empty list for a missing
// entry, so a test can check absence in the same way as a value.
class GOShadingConversionTest : public ColorTest {
protected:
    // The engine is started before its settings are touched. Levels left by an earlier test are
    // dropped and a fresh one is pushed, so that whatever a test sets lands on a level that
    // TearDown removes again.
    void SetUp() override {
        ColorTest::SetUp();
        fFactory = GOObjectFactory::GetInstance();
        GOFunctionType4::InitOperatorTable();
        GCColorManagement::Start();
        GCColorManipulation::Instance().ResetLevels();
        GCColorManipulation::Instance().PushLevel();
        GCConverterFactory::Install(1);
    }
    // Undoes SetUp from the inside out: settings and converter first, while the engine is still
    // running, then the engine, and the base fixture last. It also runs when an ASSERT ends a test
    // early, so profiles and modes set by that test do not reach the next one.
    void TearDown() override {
        GCColorManipulation::Instance().ResetLevels();
        GCConverterFactory::Install(1);
        GCColorManagement::Stop();
        ColorTest::TearDown();
    }

    GOShadingResource* Resource(const GAObject& object) {
        return static_cast<GOShadingResource*>(fFactory->CreateShadingResource(object));
    }
    // `oldEncoding` adds entries that describe a stored form of the data
    // (the data itself is stored plainly).
    GAStream Mesh(std::initializer_list<std::pair<const char*, GAObject>> entries, const std::string& data,
                  bool oldEncoding = false) {
        const GADict dict = Dict(entries);
        if (oldEncoding) {
            dict.Put(GName("DecodeParms"), Dict({{"Predictor", Num(12)}, {"Columns", Num(4)}}));
            dict.Put(GName("DL"), Num(static_cast<double>(data.size())));
        }
        // The filter table is empty, so the bytes are stored exactly as packed. The stream is an
        // indirect object, as a shading with mesh data has to be in a PDF file.
        return GAStream(fDoc, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), GTable<GAFilter>(),
                        kGAIndirect);
    }
    // The device-formula convertor from one space to another.
    GFunction* Convertor(GOColorSpaceResource* from, GOColorSpaceResource* to) {
        // Each call makes a new convertor. The tests pass one to ConvertShading and, where they
        // need expected values, keep a second one in a unique_ptr, so the two never share an
        // owner.
        GOColorConvertorFunction::Arguments a;
        a.source = from;
        a.target = to;
        a.category = 6;
        return new GOColorConvertorFunction(a);
    }
    // A shading is a dictionary or, for meshes, a stream whose entries sit in its own dictionary;
    // both are read here. A key that is not there leaves the null object, which the tests check as
    // kGANull.
    static GAObject Entry(const GAObject& shading, const char* key) {
        GADict dict;
        if (shading.GetType() == kGAStream)
            GAStream(shading).GetDict(dict);
        else
            dict = GADict(shading);
        GAObject out;
        dict.Get(out, GName(key));
        return out;
    }
    static bool IsName(const GAObject& object, const char* name) {
        return object.GetType() == kGAName && GAName(object).Equals(name);
    }
    // Anything but an array gives an empty list, so an empty result does not tell a missing entry
    // from one of another type.
    static std::vector<double> NumbersOf(const GAObject& array) {
        std::vector<double> out;
        if (array.GetType() != kGAArray) return out;
        const GAArray a(array);
        for (int32_t i = 0; i < a.GetCount(); ++i) {
            GANumber n;
            a.GetNumber(n, i);
            out.push_back(n.GetValue());
        }
        return out;
    }
    static std::string Data(const GAObject& stream) {
        GBuffer data;
        GAStream(stream).GetData(data);
        return std::string(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()));
    }
    // Goes through the shading's own evaluation, so it checks that a converted mesh can be used
    // and not just that its bytes look right. A point without a colour gives an empty list, which
    // then fails the size comparison in ExpectNear.
    static std::vector<double> ColorAt(GOShadingResource* shading, double x, double y) {
        GOColorNValue color(0);
        if (!shading->GetColorAtPoint(GPointBase<double>(x, y), color, false)) return {};
        const GTable<double>& c = color.GetComponents();
        return std::vector<double>(c.Data(), c.Data() + c.Count());
    }
    static std::vector<double> Eval(const GFunction& f, std::vector<double> in) {
        GTable<double> t, out;
        for (double v : in) t.Append(v);
        f.Evaluate(t, out);
        return std::vector<double>(out.Data(), out.Data() + out.Count());
    }
    // The ASSERT on the sizes leaves only this helper: the element loop is skipped, which avoids
    // reading past the shorter list, but the calling test goes on.
    static void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, double tolerance,
                           const std::string& what) {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tolerance) << what << " " << i;
    }
    // A free-form triangle mesh of one RGB triangle with 8-bit values.
    GAStream RGBTriangle(bool withBackground, bool predicted) {
        ShConvPacker p;
        // Flag-less rows of x, y, red, green and blue. Decode maps coordinate bytes to 0..255, so
        // they are the coordinates themselves, and colour bytes to 0..1: 51 and 102 read as 0.2
        // and 0.4. The corners are red at (0, 0), green at (255, 0) and (0.2, 0.4, 1) at (0, 255).
        // With the flag added, a vertex takes 6 bytes.
        const uint32_t vertices[3][5] = {{0, 0, 255, 0, 0}, {255, 0, 0, 255, 0}, {0, 255, 51, 102, 255}};
        for (const auto& v : vertices) {
            p.Put(0, 8);
            for (uint32_t x : v) p.Put(x, 8);
            p.Align();
        }
        if (withBackground)
            return Mesh({{"ShadingType", Num(4)}, {"ColorSpace", Name("DeviceRGB")}, {"BitsPerCoordinate", Num(8)},
                         {"BitsPerComponent", Num(8)}, {"BitsPerFlag", Num(8)},
                         {"Decode", Numbers({0, 255, 0, 255, 0, 1, 0, 1, 0, 1})}, {"Background", Numbers({1, 1, 1})}},
                        p.Bytes(), predicted);
        return Mesh({{"ShadingType", Num(4)}, {"ColorSpace", Name("DeviceRGB")}, {"BitsPerCoordinate", Num(8)},
                     {"BitsPerComponent", Num(8)}, {"BitsPerFlag", Num(8)},
                     {"Decode", Numbers({0, 255, 0, 255, 0, 1, 0, 1, 0, 1})}},
                    p.Bytes(), predicted);
    }

    GOObjectFactory* fFactory = nullptr;
};

// The expected counts are the m-th root of 256 rounded to the nearest whole number, which keeps
// the whole grid near 256 samples: three inputs give 6.35 and so 6, six give 2.52 and so 3. From
// seven inputs on the count is 2, the fewest that can still be interpolated between.
TEST_F(GOShadingConversionTest, SampleCountsFollowTheInputs) {
    const int32_t expected[] = {256, 16, 6, 4, 3, 3, 2, 2};
    for (int32_t m = 1; m <= 8; ++m) EXPECT_EQ(SampleCountPerInput(m), expected[m - 1]) << m;
    EXPECT_EQ(MaxSampleValue(8), 255u);
    // The full 32-bit width is a case of its own, because shifting a 32-bit 1 left by 32 is
    // undefined in C++ and cannot yield the mask.
    EXPECT_EQ(MaxSampleValue(32), 0xffffffffu);
}

TEST_F(GOShadingConversionTest, FunctionShadingsAreSampledIntoTheTarget) {
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    GOColorSpaceResource* cmyk = fFactory->GetDeviceCMYKSpace();
    const GAObject ramp =
        Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})}, {"C0", Numbers({1, 0, 0})},
              {"C1", Numbers({0, 0.5, 1})}, {"N", Num(1)}},
             kGAIndirect);
    // Leaves x, y and their mean on the stack, so the input (0.2, 0.6) gives the colour (0.2, 0.6,
    // 0.4).
    GOFunction* plane = fFactory->CreateCalculatorFunction(fDoc, 2, 3, GString("{ 2 copy add 2 div }"));
    struct Case {
        const char* name;
        GAObject shading;
        std::vector<double> size;
        bool background;
    };
    const std::vector<Case> cases = {
        {"axial", Dict({{"ShadingType", Num(2)}, {"ColorSpace", Name("DeviceRGB")}, {"Coords", Numbers({0, 0, 1, 0})},
                        {"Function", ramp}, {"Background", Numbers({0, 1, 0})}},
                       kGAIndirect),
         {256}, true},
        {"radial", Dict({{"ShadingType", Num(3)}, {"ColorSpace", Name("DeviceRGB")},
                         {"Coords", Numbers({0, 0, 0, 0, 0, 1})}, {"Function", ramp}},
                        kGAIndirect),
         {256}, false},
        {"function-based", Dict({{"ShadingType", Num(1)}, {"ColorSpace", Name("DeviceRGB")},
                                 {"Domain", Numbers({0, 1, 0, 1})}, {"Function", plane->GetObject()}},
                                kGAIndirect),
         {16, 16}, false},
    };
    for (const Case& c : cases) {
        GOShadingResource* shading = Resource(c.shading);
        // The expected values come from a second convertor with the same settings, so the test
        // compares the sampled function with the direct conversion and not with numbers written
        // down here.
        std::unique_ptr<GFunction> reference(Convertor(rgb, cmyk));
        GAObject out;
        ConvertShading(out, *shading, cmyk, true, Convertor(rgb, cmyk));
        ASSERT_FALSE(out.IsSameObject(c.shading)) << c.name;
        EXPECT_TRUE(IsName(Entry(out, "ColorSpace"), "DeviceCMYK")) << c.name;
        GOFunction* f = fFactory->CreateFunction(Entry(out, "Function"));
        ASSERT_TRUE(f) << c.name;
        // One sample count per input: 256 for the one-input ramps, 16 by 16 for the plane, as
        // SampleCountPerInput gives for one and two inputs.
        EXPECT_EQ(NumbersOf(Entry(f->GetObject(), "Size")), c.size) << c.name;
        if (c.background) {
            // A background is a single colour and is converted directly, not through samples,
            // hence the much tighter tolerance than for the function.
            ExpectNear(NumbersOf(Entry(out, "Background")), Eval(*reference, {0, 1, 0}), 1e-9, c.name);
        } else {
            EXPECT_EQ(Entry(out, "Background").GetType(), kGANull) << c.name;
        }
        // The original is untouched.
        EXPECT_TRUE(IsName(Entry(c.shading, "ColorSpace"), "DeviceRGB")) << c.name;
        GOFunction* old = fFactory->CreateFunction(Entry(c.shading, "Function"));
        // On a 256-sample axis 0.5 lies at 127.5, midway between two samples, so interpolation is
        // tested as well. On a 16-sample axis 0.2 and 0.6 lie exactly on samples 3 and 9, so the
        // coarse grid adds no interpolation error there.
        const std::vector<double> at = c.size.size() == 1 ? std::vector<double>{0.5} : std::vector<double>{0.2, 0.6};
        // The path through the converted function must agree with the old function followed by the
        // convertor. One step of an 8-bit sample is allowed for rounding.
        ExpectNear(Eval(*f, at), Eval(*reference, Eval(*old, at)), 1.0 / 255 + 1e-6, c.name);
    }
}

// When a mesh has a Function, its vertices carry the function's input and not a colour. Changing
// the function is then enough, and the vertex data can stay byte for byte as it was.
TEST_F(GOShadingConversionTest, AMeshWithAFunctionKeepsItsData) {
    ShConvPacker p;
    for (uint32_t v : {0u, 0u, 0u, 0u, 255u, 0u, 128u, 0u, 0u, 255u, 255u, 0u}) p.Put(v, 8);
    const std::string bytes = p.Bytes();
    const GAObject ramp = Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})}, {"C0", Numbers({1, 0, 0})},
                                {"C1", Numbers({0, 0, 1})}, {"N", Num(1)}});
    const GAStream mesh = Mesh({{"ShadingType", Num(4)}, {"ColorSpace", Name("DeviceRGB")},
                                {"BitsPerCoordinate", Num(8)}, {"BitsPerComponent", Num(8)}, {"BitsPerFlag", Num(8)},
                                {"Decode", Numbers({0, 255, 0, 255, 0, 1})}, {"Function", ramp}},
                               bytes);
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    GOColorSpaceResource* gray = fFactory->GetDeviceGraySpace();
    GAObject out;
    ConvertShading(out, *Resource(mesh), gray, true, Convertor(rgb, gray));
    ASSERT_FALSE(out.IsSameObject(mesh));
    EXPECT_EQ(Data(out), bytes);
    EXPECT_TRUE(IsName(Entry(out, "ColorSpace"), "DeviceGray"));
    GOFunction* f = fFactory->CreateFunction(Entry(out, "Function"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetOutputCount(), 1);
    // The last pair is the range of the function's input, so it stays at one pair although the
    // colours went from three components to one.
    EXPECT_EQ(NumbersOf(Entry(out, "Decode")), (std::vector<double>{0, 255, 0, 255, 0, 1}));
}

TEST_F(GOShadingConversionTest, VertexColoursAreReencodedInTheTarget) {
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    GOColorSpaceResource* cmyk = fFactory->GetDeviceCMYKSpace();
    GOColorSpaceResource* gray = fFactory->GetDeviceGraySpace();
    const GAStream mesh = RGBTriangle(true, true);
    GOShadingResource* shading = Resource(mesh);
    GAObject out;
    ConvertShading(out, *shading, cmyk, true, Convertor(rgb, cmyk));
    ASSERT_FALSE(out.IsSameObject(mesh));
    // One Decode pair more; the old encoding's parameters are gone.
    EXPECT_EQ(NumbersOf(Entry(out, "Decode")), (std::vector<double>{0, 255, 0, 255, 0, 1, 0, 1, 0, 1, 0, 1}));
    // The source keeps its parameters: the conversion builds a new dictionary and must not edit
    // the one it reads from, which other pages may share.
    EXPECT_EQ(Entry(mesh, "DecodeParms").GetType(), kGADict);
    EXPECT_EQ(Entry(out, "DecodeParms").GetType(), kGANull);
    EXPECT_EQ(Entry(out, "DL").GetType(), kGANull);
    EXPECT_EQ(NumbersOf(Entry(out, "Background")).size(), 4u);
    EXPECT_EQ(NumbersOf(Entry(out, "BitsPerFlag")).size(), 0u);
    // The shading reads its colours back as the convertor gave them (at
    // the corners, which a Background would take for outside points).
    GAObject plain;
    ConvertShading(plain, *Resource(RGBTriangle(false, false)), cmyk, true, Convertor(rgb, cmyk));
    EXPECT_EQ(Entry(plain, "Background").GetType(), kGANull) << "none is added";
    GOShadingResource* converted = Resource(plain);
    std::unique_ptr<GFunction> reference(Convertor(rgb, cmyk));
    const std::vector<double> at[3] = {Eval(*reference, {1, 0, 0}), Eval(*reference, {0, 1, 0}),
                                       Eval(*reference, {0.2, 0.4, 1})};
    // Points just inside the corners (the engine's own reading of the mesh
    // interpolates between the converted corner colours).
    for (const auto& point : std::vector<std::pair<double, double>>{{1, 1}, {252, 2}, {2, 252}, {60, 80}}) {
        // Barycentric weights of the point: each is 1 at its own corner, and the three add up to
        // 1. For (60, 80) they are about 0.235 for the green corner, 0.314 for the blue one and
        // 0.451 for red.
        const double w1 = point.first / 255, w2 = point.second / 255, w0 = 1 - w1 - w2;
        std::vector<double> expected(4);
        // The converted corners are interpolated, which is not the same as converting the
        // interpolated colour. At (60, 80) the corners all have no black, so the mesh gives none,
        // while the RGB mix of about (0.51, 0.36, 0.31) converted on its own would hold about 0.49
        // black.
        for (int i = 0; i < 4; ++i) expected[static_cast<size_t>(i)] = w0 * at[0][i] + w1 * at[1][i] + w2 * at[2][i];
        ExpectNear(ColorAt(converted, point.first, point.second), expected, 1.0 / 255 + 1e-9, "inside");
    }

    // From CMYK to gray the Decode shrinks to three pairs.
    GAObject grayOut;
    // The input is the mesh converted just before, so this also shows that a converted mesh can be
    // converted again.
    ConvertShading(grayOut, *Resource(out), gray, true, Convertor(cmyk, gray));
    EXPECT_EQ(NumbersOf(Entry(grayOut, "Decode")), (std::vector<double>{0, 255, 0, 255, 0, 1}));
    EXPECT_EQ(NumbersOf(Entry(grayOut, "Background")).size(), 1u);
}

TEST_F(GOShadingConversionTest, PatchesKeepTheirFlagsPointsAndColourCounts) {
    // Flag 0 (12 points, 4 colours), flag 2 (8 points, 2 colours), flag 5
    // (nothing after the flag): every patch ends on a byte.
    ShConvPacker p;
    const int flags[] = {0, 2, 5};
    const int points[] = {12, 8, 0};
    const int colours[] = {4, 2, 0};
    for (int k = 0; k < 3; ++k) {
        p.Put(static_cast<uint32_t>(flags[k]), 4);
        // Two coordinates per point. The first patch counts up to 69, and the 6 bits kept of each
        // value make 64 to 69 start again from 0; the field stays within its width and the
        // following fields keep their places.
        for (int i = 0; i < 2 * points[k]; ++i) p.Put(static_cast<uint32_t>(i * 3 + k), 6);
        for (int i = 0; i < colours[k]; ++i) p.Put(static_cast<uint32_t>(i * 20 + 10), 8);
        p.Align();
    }
    const GAStream mesh = Mesh({{"ShadingType", Num(6)}, {"ColorSpace", Name("DeviceGray")},
                                {"BitsPerCoordinate", Num(6)}, {"BitsPerComponent", Num(8)}, {"BitsPerFlag", Num(4)},
                                {"Decode", Numbers({0, 63, 0, 63, 0, 1})}},
                               p.Bytes());
    GOColorSpaceResource* cmyk = fFactory->GetDeviceCMYKSpace();
    GAObject out;
    // The convertor puts everything into black, so the colour bytes 10, 30, 50 and 70 must come
    // back as black values of 1 - 10 / 255, about 0.96, and so on down to about 0.73.
    ConvertShading(out, *Resource(mesh), cmyk, true, new ShConvFunction(1, 4, [](const std::vector<double>& in) {
                       return std::vector<double>{0, 0, 0, 1 - in[0]};
                   }));
    ASSERT_FALSE(out.IsSameObject(mesh));
    // The patches are read back one by one instead of by colour at a point, since flags, point
    // counts and colour counts cannot be seen in an evaluated colour.
    ShadingMeshReader reader(*Resource(out), true);
    for (int k = 0; k < 3; ++k) {
        std::unique_ptr<GOShadingVertexBase> patch = reader.ReadPatch6();
        ASSERT_TRUE(patch) << k;
        EXPECT_EQ(patch->GetFlag(), flags[k]);
        EXPECT_EQ(patch->GetPointCount(), points[k]);
        EXPECT_EQ(patch->GetColorCount(), colours[k]);
        GTable<GTable<double>> values;
        patch->GetColorValues(values);
        for (int i = 0; i < colours[k]; ++i) {
            ASSERT_EQ(values[i].Count(), 4);
            EXPECT_NEAR(values[i][3], 1 - (i * 20 + 10) / 255.0, 1.0 / 255 + 1e-9);
        }
    }
    // The data must end after the third patch: padding left over at the end would otherwise be
    // taken for another patch.
    EXPECT_FALSE(reader.ReadPatch6());
    // Flags and coordinates take what they took before; four colour values
    // instead of one per colour.
    EXPECT_EQ(Data(out).size(), static_cast<size_t>((4 + 144 + 4 * 32 + 7) / 8 + (4 + 96 + 2 * 32 + 7) / 8 + 1));
}

TEST_F(GOShadingConversionTest, LatticesAreWrittenWithoutFlags) {
    ShConvPacker p;
    for (int i = 0; i < 4; ++i) {
        // The grid is 2 by 2, x running fastest: (0, 0), (15, 0), (0, 15), (15, 15) with the grays
        // 0, 60, 120 and 180. A lattice finds its neighbours by row and column, so no flag
        // precedes a vertex. Converted, a vertex takes 4 + 4 + 3 * 8 = 32 bits, which is 4 bytes;
        // a flag written by mistake would change that size.
        p.Put(static_cast<uint32_t>(i % 2 * 15), 4);
        p.Put(static_cast<uint32_t>(i / 2 * 15), 4);
        p.Put(static_cast<uint32_t>(i * 60), 8);
        p.Align();
    }
    const GAStream mesh = Mesh({{"ShadingType", Num(5)}, {"ColorSpace", Name("DeviceGray")},
                                {"BitsPerCoordinate", Num(4)}, {"BitsPerComponent", Num(8)}, {"VerticesPerRow", Num(2)},
                                {"Decode", Numbers({0, 15, 0, 15, 0, 1})}},
                               p.Bytes());
    GOColorSpaceResource* gray = fFactory->GetDeviceGraySpace();
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    GAObject out;
    ConvertShading(out, *Resource(mesh), rgb, true, Convertor(gray, rgb));
    ASSERT_FALSE(out.IsSameObject(mesh));
    EXPECT_EQ(GANumber(Entry(out, "VerticesPerRow")).GetValue(), 2);
    // x, y and three colour values of a byte each, per vertex.
    EXPECT_EQ(Data(out).size(), 4u * 4u);
    GOShadingResource* converted = Resource(out);
    ExpectNear(ColorAt(converted, 15, 15), {180 / 255.0, 180 / 255.0, 180 / 255.0}, 1.0 / 255 + 1e-9, "corner");
}

TEST_F(GOShadingConversionTest, ThirtyTwoBitComponentsUseTheFullRangeAndOutOfRangeValuesAreHeld) {
    ShConvPacker p;
    // The lowest value, one just above the middle and the highest that 32 bits can hold.
    const uint32_t gray[] = {0u, 0x80000000u, 0xffffffffu};
    const int xy[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (int k = 0; k < 3; ++k) {
        p.Put(0, 8);
        p.Put(static_cast<uint32_t>(xy[k][0]), 8);
        p.Put(static_cast<uint32_t>(xy[k][1]), 8);
        p.Put(gray[k], 32);
        p.Align();
    }
    const GAStream mesh = Mesh({{"ShadingType", Num(4)}, {"ColorSpace", Name("DeviceGray")},
                                {"BitsPerCoordinate", Num(8)}, {"BitsPerComponent", Num(32)}, {"BitsPerFlag", Num(8)},
                                {"Decode", Numbers({0, 1, 0, 1, 0, 1})}},
                               p.Bytes());
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    GAObject out;
    // Red = the gray, green a little past both ends, blue 1 - gray.
    ConvertShading(out, *Resource(mesh), rgb, true, new ShConvFunction(1, 3, [](const std::vector<double>& in) {
                       return std::vector<double>{in[0], in[0] * 1.4 - 0.2, 1 - in[0]};
                   }));
    ASSERT_FALSE(out.IsSameObject(mesh));
    const std::string data = Data(out);
    // Flag, x and y take a byte each and the three colour values four bytes each: 3 + 12 = 15
    // bytes per vertex.
    ASSERT_EQ(data.size(), 3u * 15u);
    // Puts the four bytes of a component together, highest first. The component starts after the
    // three leading bytes, so blue of vertex 2 begins at 2 * 15 + 3 + 8 = 41.
    auto sample = [&](int vertex, int component) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v = (v << 8) | static_cast<uint8_t>(data[static_cast<size_t>(vertex * 15 + 3 + component * 4 + b)]);
        return v;
    };
    EXPECT_EQ(sample(0, 0), 0u);
    EXPECT_EQ(sample(2, 0), 0xffffffffu);
    EXPECT_EQ(sample(0, 2), 0xffffffffu);
    EXPECT_NEAR(static_cast<double>(sample(1, 0)), 2147483648.0, 2.0);
    // -0.2 and 1.2 stay at the ends instead of wrapping round.
    EXPECT_EQ(sample(0, 1), 0u);
    // Green of the white vertex is 1 * 1.4 - 0.2 = 1.2, beyond what 32 bits can express; it has to
    // be held before it is turned into an integer, as that conversion is undefined for a double
    // outside the integer's range.
    EXPECT_EQ(sample(2, 1), 0xffffffffu);
}

TEST_F(GOShadingConversionTest, HostileMeshesLeaveTheShadingUnchanged) {
    // Writes a flag, 24 coordinate bytes and the given number of colour bytes, whatever the flag
    // is. With flag 0 and 4 colours that is a complete patch of 29 bytes; cut, it keeps the first
    // 14 and ends among the coordinates.
    auto patch = [](int flag, int colours, bool cut) {
        ShConvPacker p;
        p.Put(static_cast<uint32_t>(flag), 8);
        for (int i = 0; i < 24; ++i) p.Put(static_cast<uint32_t>(i), 8);
        for (int i = 0; i < colours; ++i) p.Put(200, 8);
        std::string bytes = p.Bytes();
        if (cut) bytes.resize(bytes.size() / 2);
        return bytes;
    };
    std::string flagsOnly;
    // Bytes 4 to 67, so every one read as a flag is above 3. Such a patch has neither points nor
    // colours, which leaves the mesh without anything to convert.
    for (int i = 0; i < 64; ++i) flagsOnly.push_back(static_cast<char>(4 + i % 200));
    struct Case {
        const char* name;
        int bits;
        std::vector<double> decode;
        std::string data;
    };
    const std::vector<Case> cases = {
        {"all bit widths 0", 0, {0, 1, 0, 1, 0, 1}, patch(0, 4, false)},
        {"a Decode of two entries", 8, {0, 1}, patch(0, 4, false)},
        {"data cut in the middle of a patch", 8, {0, 255, 0, 255, 0, 1}, patch(0, 4, true)},
        {"a flag above 3 on every patch", 8, {0, 255, 0, 255, 0, 1}, flagsOnly},
    };
    GOColorSpaceResource* gray = fFactory->GetDeviceGraySpace();
    GOColorSpaceResource* cmyk = fFactory->GetDeviceCMYKSpace();
    for (const Case& c : cases) {
        GAArray decode(fDoc, kGADirect);
        for (double v : c.decode) decode.Append(Num(v));
        const GAStream mesh =
            Mesh({{"ShadingType", Num(6)}, {"ColorSpace", Name("DeviceGray")}, {"BitsPerCoordinate", Num(c.bits)},
                  {"BitsPerComponent", Num(c.bits)}, {"BitsPerFlag", Num(c.bits)}, {"Decode", decode}},
                 c.data);
        GAObject out;
        ConvertShading(out, *Resource(mesh), cmyk, true, Convertor(gray, cmyk));
        // When no patch can be converted, the output is the input object itself, not a copy and
        // not null, so a caller can tell by IsSameObject that there is nothing to replace.
        EXPECT_TRUE(out.IsSameObject(mesh)) << c.name;
    }
    // Cut in the second patch: the first one is kept.
    const std::string twoPatches = patch(0, 4, false) + patch(1, 2, true);
    const GAStream mesh = Mesh({{"ShadingType", Num(6)}, {"ColorSpace", Name("DeviceGray")},
                                {"BitsPerCoordinate", Num(8)}, {"BitsPerComponent", Num(8)}, {"BitsPerFlag", Num(8)},
                                {"Decode", Numbers({0, 255, 0, 255, 0, 1})}},
                               twoPatches);
    GAObject out;
    ConvertShading(out, *Resource(mesh), cmyk, true, Convertor(gray, cmyk));
    ASSERT_FALSE(out.IsSameObject(mesh));
    // Only the first patch is written: its flag, 24 coordinates and four colours of four
    // components. No bytes of the incomplete patch follow.
    EXPECT_EQ(Data(out).size(), 1u + 24u + 16u);
}

TEST_F(GOShadingConversionTest, OnlyShadingsInAnotherSpaceNeedConverting) {
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    GOColorSpaceResource* cmyk = fFactory->GetDeviceCMYKSpace();
    GOColorSpaceResource* spot = fFactory->CreateCMYKSeparationSpace(fDoc, GString("Spot"), 0, 1, 0, 0);
    GOColorSpaceResource* other = fFactory->CreateCMYKSeparationSpace(fDoc, GString("Other"), 1, 0, 0, 0);
    // The shadings differ only in their space, and the function gives one value even where the
    // space has three components. That is enough here, because they are only asked about and never
    // converted or painted.
    auto axial = [&](const GAObject& space) {
        return Resource(Dict({{"ShadingType", Num(2)}, {"ColorSpace", space}, {"Coords", Numbers({0, 0, 1, 0})},
                              {"Function", Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})},
                                                 {"C0", Numbers({0})}, {"C1", Numbers({1})}, {"N", Num(1)}})}},
                             kGAIndirect));
    };
    EXPECT_FALSE(NeedsShadingConversion(*axial(spot->GetObject()), spot));
    EXPECT_TRUE(NeedsShadingConversion(*axial(spot->GetObject()), other));
    EXPECT_FALSE(NeedsShadingConversion(*axial(Name("DeviceRGB")), rgb));
    EXPECT_TRUE(NeedsShadingConversion(*axial(Name("DeviceRGB")), cmyk));
    const GAObject indexed = Arr({Name("Indexed"), Name("DeviceRGB"), Num(1), Str(std::string(6, '\x7f'))});
    // An Indexed space over DeviceRGB is answered like DeviceRGB itself when that is the target.
    EXPECT_FALSE(NeedsShadingConversion(*axial(indexed), rgb));
    // A DeviceN whose alternate names no space has no engine space.
    const GAObject broken = Arr({Name("DeviceN"), Arr({Name("A")}), Name("NoSuchSpace"),
                                 Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})}, {"N", Num(1)}})});
    EXPECT_TRUE(NeedsShadingConversion(*axial(broken), cmyk));
}

TEST_F(GOShadingConversionTest, ResourcesConvertUnderTheVisitedElement) {
    GOColorSpaceResource* cmyk = fFactory->GetDeviceCMYKSpace();
    GOColorSpaceResource* spot = fFactory->CreateCMYKSeparationSpace(fDoc, GString("Spot"), 0, 1, 0, 0);
    const GAObject object =
        Dict({{"ShadingType", Num(2)}, {"ColorSpace", Name("DeviceGray")}, {"Coords", Numbers({0, 0, 1, 0})},
              {"Function", Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})}, {"C0", Numbers({0.2})},
                                 {"C1", Numbers({0.9})}, {"N", Num(1)}})}},
             kGAIndirect);
    GOShadingResource* shading = Resource(object);
    GAObject out;
    // Outside a visit there is nothing to take the settings from.
    ConvertShadingResource(out, *shading, cmyk);
    // Without an element in scope the call writes nothing, so the output is still the null object
    // it started as. This differs from ConvertShading, which answers the input object when it
    // changes nothing.
    EXPECT_EQ(out.GetType(), kGANull);

    std::unique_ptr<GOShading> element(new GOShading(shading));
    // The scope makes the element the visited one until the end of the test. It is declared after
    // the element and so destroyed before it, which keeps the pointer it was given valid for as
    // long as the scope lasts.
    GOContextScope scope(element.get());
    ConvertShadingResource(out, *shading, fFactory->GetDeviceGraySpace());
    // This check has to come before the successful conversions: it relies on the output still
    // being null, and after them a call that wrote nothing would leave the earlier dictionary in
    // place.
    EXPECT_EQ(out.GetType(), kGANull) << "no conversion needed";
    ConvertShadingResource(out, *shading, cmyk);
    ASSERT_EQ(out.GetType(), kGADict);
    EXPECT_TRUE(IsName(Entry(out, "ColorSpace"), "DeviceCMYK"));

    // A Separation target receives tints: 1 - gray.
    ConvertShadingResource(out, *shading, spot);
    ASSERT_EQ(out.GetType(), kGADict);
    EXPECT_EQ(Entry(out, "ColorSpace").GetType(), kGAArray);
    GOFunction* f = fFactory->CreateFunction(Entry(out, "Function"));
    ASSERT_TRUE(f);
    // The gray ramp runs from 0.2 to 0.9, and a tint counts ink where gray counts light, so the
    // ends become 0.8 and 0.1.
    ExpectNear(Eval(*f, {0}), {0.8}, 1.0 / 255 + 1e-6, "start");
    ExpectNear(Eval(*f, {1}), {0.1}, 1.0 / 255 + 1e-6, "end");
}

// Source and target have the same two colorants in opposite order. Each channel has to follow its
// name to its new position, with its values carried over and no colour conversion.
TEST_F(GOShadingConversionTest, ChannelsMoveIntoANewShadingResource) {
    GOFunction* swap = fFactory->CreateCalculatorFunction(fDoc, 2, 4, GString("{ 0 0 }"));
    GOColorSpaceResource* source = fFactory->CreateColorSpace(
        Arr({Name("DeviceN"), Arr({Name("A"), Name("B")}), Name("DeviceCMYK"), swap->GetObject()}, kGAIndirect),
        false);
    GOColorSpaceResource* target = fFactory->CreateColorSpace(
        Arr({Name("DeviceN"), Arr({Name("B"), Name("A")}), Name("DeviceCMYK"), swap->GetObject()}, kGAIndirect),
        false);
    const GAObject object = Dict({{"ShadingType", Num(2)}, {"ColorSpace", source->GetObject()},
                                  {"Coords", Numbers({0, 0, 1, 0})},
                                  {"Function", Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})},
                                                     {"C0", Numbers({0.2, 0})}, {"C1", Numbers({0.6, 1})},
                                                     {"N", Num(1)}})}},
                                 kGAIndirect);
    GSharedObject<GOShadingResource> out;
    // The remap table is empty, so no colorant is renamed and A and B find their own names in the
    // target.
    ConvertShadingChannels(out, target, ColorantRemapTable(), *Resource(object), nullptr);
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->GetObject().IsSameObject(object));
    EXPECT_TRUE(out->GetColorSpace()->IsEqual(target));
    GOFunction* f = fFactory->CreateFunction(Entry(out->GetObject(), "Function"));
    // At the start the source gives A 0.2 and B 0. The target lists B first, so the same inks read
    // (0, 0.2); at the end (0.6, 1) becomes (1, 0.6).
    ExpectNear(Eval(*f, {0}), {0, 0.2}, 1.0 / 255 + 1e-6, "start");
    ExpectNear(Eval(*f, {1}), {1, 0.6}, 1.0 / 255 + 1e-6, "end");
}

TEST_F(GOShadingConversionTest, SpotTargetsTakeTintsByLightness) {
    const char* rgbProfile = "/usr/share/color/icc/sRGB.icc";
    const char* cmykProfile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    const char* grayProfile = "/usr/share/color/icc/ghostscript/default_gray.icc";
    for (const char* p : {rgbProfile, cmykProfile, grayProfile})
        if (!std::filesystem::exists(p)) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.SetCMMMode(1, GCColorManipulation::kObjects);
    const std::pair<int32_t, const char*> families[] = {{2, grayProfile}, {3, rgbProfile}, {4, cmykProfile}};
    // Each family gets its profile on both sides, since a space can be the source of one
    // conversion and the target of another.
    for (const auto& f : families) {
        for (int32_t side = 0; side < 2; ++side) {
            context.SetProfile(f.first, side, new GICCProfileReader(GPathName(f.second)), GCColorManipulation::kObjects);
            context.SetProfileMode(f.first, side, 1, GCColorManipulation::kObjects);
        }
    }
    GOColorSpaceResource* lab = fFactory->CreateDefaultLabSpace(fDoc);
    GOColorSpaceResource* spot = fFactory->CreateCMYKSeparationSpace(fDoc, GString("Spot"), 0, 0.8, 0.6, 0.2);
    const GAObject object =
        Dict({{"ShadingType", Num(2)}, {"ColorSpace", Name("DeviceGray")}, {"Coords", Numbers({0, 0, 1, 0})},
              {"Function", Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})}, {"C0", Numbers({0.1})},
                                 {"C1", Numbers({0.95})}, {"N", Num(1)}})}},
             kGAIndirect);
    GOShadingResource* shading = Resource(object);
    // ConvertShadingToSeparation is called under a visited element, as the resource conversion is.
    // The element must outlive the scope, hence this order of declaration.
    std::unique_ptr<GOShading> element(new GOShading(shading));
    GOContextScope scope(element.get());
    GAObject out;
    ConvertShadingToSeparation(out, *shading, spot, lab);
    ASSERT_EQ(out.GetType(), kGADict);
    GOFunction* f = fFactory->CreateFunction(Entry(out, "Function"));
    ASSERT_TRUE(f);
    // The tint compares the lightness of the gray with that of the solid.
    auto lightness = [&](const GOColorSpec& color) {
        // Converts into Lab with the same category, 6, as the convertors above. L* is the first
        // component of a Lab colour, so the first value is the lightness.
        GOConversionResult r = ConvertColor(color, lab, 6, 1, true, 3);
        GTable<double> values;
        r.color->GetValue()->AppendComponents(values);
        return values[0];
    };
    // The full tint is the darkest the spot colour can get and so sets the scale. Its alternate
    // has ink in it, so its L* is below 100 and the division further down has a divisor above
    // zero.
    const double solid = lightness(GOColorSpec(spot, new GOTintValue(1)));
    for (double t : {0.0, 0.5, 1.0}) {
        const double gray = 0.1 + 0.85 * t;
        GTable<double> g;
        g.Append(gray);
        // The tint is how far the gray is from white, as a share of how far the solid is. With a
        // solid of L* 40, a gray of L* 70 would give 30 / 60 = 0.5, while one of L* 10 would give
        // 1.5 and is held at 1, as no tint is darker than the solid.
        const double expected =
            std::min(1.0, (100 - lightness(GOColorSpec(fFactory->GetDeviceGraySpace(), new GOColorNValue(g)))) /
                              (100 - solid));
        ExpectNear(Eval(*f, {t}), {std::max(0.0, expected)}, 1.0 / 255 + 1e-3, "tint");
    }
    context.ResetLevels();
}

}  // namespace
