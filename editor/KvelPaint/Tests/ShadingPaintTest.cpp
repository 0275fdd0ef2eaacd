// Shading paints: fitting of the colour function to the channel list,
// equality by kind, factories that drop the source, and paints made from
// every axial and radial shading of the corpus sampling as the engine
// evaluates their functions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOFunctionTestSupport.h"
#include "GOFunctionType2.h"
#include "GOFunctionType3.h"
#include "GPathName.h"
#include "KvelPaintTestSupport.h"
#include "OvTestSupport.h"
#include "ShadingCorpusFunctions.h"
#include "ShadingPaint.h"

namespace {

using namespace KvelPaint;
using KvelColor::ChannelList;
using kvelpainttest::Process;

// Entry i takes output i of the function and points at Separation(i). The list holds addresses, so
// Separation has to return the same object for the same index; the address comparison in the first
// test below relies on that too.
ChannelList Channels(int32_t count) {
    ChannelList list;
    for (int32_t i = 0; i < count; ++i) list.GetEntries().emplace_back(i, &kvelpainttest::Separation(i));
    return list;
}

std::shared_ptr<ExponentialColorFunction> OneOutput() {
    const float c0[] = {0.25f};
    const float c1[] = {0.75f};
    return std::make_shared<ExponentialColorFunction>(c0, c1, 1, 1.0);
}

std::shared_ptr<const Paint> Linear(const ChannelList& channels, const ColorFunctionPointer& function,
                                    bool extendEnd = false, const GOShading* source = nullptr) {
    // The geometry is fixed, so two paints made here can differ only by the arguments. Coordinates
    // are thousandths of a point, as Coordinate below produces them: 72000 is 72 points.
    LinearShadingPaintFactory factory(channels);
    factory.GetStart() = Point(0, 0);
    factory.GetEnd() = Point(72000, 0);
    factory.GetExtendEnd() = extendEnd;
    factory.GetColorFunction() = function;
    factory.GetSource() = source;
    return factory.CreatePaint();
}

// One output meets three channels, so the paint has to widen the function. Two samples over 0 to 1
// fill two rows of three floats: out[0] and out[3] are channel 0 at the two ends, and the channels
// without a source value must read exactly 0.
TEST(ShadingPaintTest, TheFunctionGetsAnOutputPerSeparation) {
    const auto paint = Linear(Channels(3), OneOutput());
    const auto& linear = static_cast<const LinearShadingPaint&>(*paint);
    ASSERT_EQ(linear.GetColorFunction()->GetOutputCount(), 3);
    float out[6];
    linear.GetColorFunction()->Sample(0, 1, 2, out);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[3], 0.75f);
    for (int i : {1, 2, 4, 5}) EXPECT_EQ(out[i], 0.0f) << i;
    EXPECT_EQ(GetType(paint), Paint::LinearShading);
    const KvelColor::SeparationSet space = paint->GetColorSpace();
    ASSERT_EQ(space.size(), 3u);
    // Compares addresses: the paint's colour space must refer to the same separation object that
    // the channel list named, in the same position.
    EXPECT_EQ(&space.GetEntries()[2].GetSeparation(), &kvelpainttest::Separation(2));
}

// These are pointer comparisons. With such a list the paint must hold the object it was given, not
// an equal or widened copy, and this has to be so for the linear and the circular kind alike.
TEST(ShadingPaintTest, AnAllListKeepsTheVeryFunction) {
    ChannelList all(0);
    const auto function = OneOutput();
    const auto linear = Linear(all, function);
    EXPECT_EQ(static_cast<const LinearShadingPaint&>(*linear).GetColorFunction(), function);
    CircularShadingPaintFactory factory(all);
    factory.GetColorFunction() = function;
    EXPECT_EQ(static_cast<const CircularShadingPaint&>(*factory.CreatePaint()).GetColorFunction(), function);
}

TEST(ShadingPaintTest, TheSourceDoesNotCountButAnExtendFlagDoes) {
    const auto function = OneOutput();
    // Only a distinct, non-null address is needed to stand for a shading. The test compares the
    // pointer and does not read through it.
    const GOShading* source = reinterpret_cast<const GOShading*>(&function);
    const auto read = Linear(Channels(1), function, false, source);
    const auto plain = Linear(Channels(1), function);
    EXPECT_EQ(static_cast<const ShadingPaint&>(*read).GetSource(), source);
    EXPECT_TRUE(*read == *plain);
    // The temporary paint lives until the end of the full expression, so dereferencing the
    // returned pointer inside the comparison is valid.
    EXPECT_FALSE(*read == *Linear(Channels(1), function, true));
    // A factory of a read paint makes an equal paint without the source.
    const auto again = read->CreateFactory()->CreatePaint();
    EXPECT_NE(again.get(), read.get());
    EXPECT_TRUE(*again == *read);
    EXPECT_EQ(static_cast<const ShadingPaint&>(*again).GetSource(), nullptr);
    // Equal functions that are distinct objects still compare equal.
    EXPECT_TRUE(*Linear(Channels(1), OneOutput()) == *plain);
}

// Every paint here comes from one factory that is changed between calls. This also checks that a
// finished paint keeps its own values: first must still have radius 1000 after the factory has
// moved on to 1001.
TEST(ShadingPaintTest, CircularPaintsCompareTheirRadii) {
    CircularShadingPaintFactory factory(Channels(2));
    factory.GetColorFunction() = OneOutput();
    factory.GetEndRadius() = 1000;
    const auto first = factory.CreatePaint();
    EXPECT_TRUE(*first == *first->CreateFactory()->CreatePaint());
    factory.GetEndRadius() = 1001;
    EXPECT_FALSE(*first == *factory.CreatePaint());
    // The radius goes back to 1000 first, so that the extend flag is the only difference left for
    // the next comparison.
    factory.GetEndRadius() = 1000;
    factory.GetExtendStart() = true;
    EXPECT_FALSE(*first == *factory.CreatePaint());
}

// The addresses of two local integers play the engine shadings, as equality is expected to look at
// the pointer alone. Changing it from a to b must make the paints unequal although type and
// channels stay the same.
TEST(ShadingPaintTest, DefaultPaintsCompareEngineShadingsByIdentity) {
    int a = 0;
    int b = 0;
    DefaultShadingPaintFactory factory(Paint::CoonsPatchShading, Channels(4));
    factory.GetEngineShading() = reinterpret_cast<const GOShading*>(&a);
    // The deleter does nothing because the pointer refers to a local integer; the default deleter
    // would try to delete it as a profile when the last owner goes.
    factory.SetICCProfile(std::shared_ptr<KvelColor::ICCProfile>(reinterpret_cast<KvelColor::ICCProfile*>(&b),
                                                                 [](KvelColor::ICCProfile*) {}));
    const auto first = factory.CreatePaint();
    EXPECT_EQ(GetType(first), Paint::CoonsPatchShading);
    const auto& paint = static_cast<const DefaultShadingPaint&>(*first);
    EXPECT_NE(paint.GetICCProfile(), nullptr);
    // The factory of a paint does not take the profile.
    const auto copy = first->CreateFactory()->CreatePaint();
    // The copy has no profile while the first paint has one, so this also shows that the profile
    // takes no part in equality.
    EXPECT_TRUE(*copy == *first);
    EXPECT_EQ(static_cast<const DefaultShadingPaint&>(*copy).GetICCProfile(), nullptr);
    factory.GetEngineShading() = reinterpret_cast<const GOShading*>(&b);
    EXPECT_FALSE(*factory.CreatePaint() == *first);
}

TEST(ShadingPaintTest, BackgroundsCompareByObjectAndChannelListsByValue) {
    const auto function = OneOutput();
    LinearShadingPaintFactory factory(Channels(2));
    factory.GetColorFunction() = function;
    const auto none = factory.CreatePaint();
    // The two tint lists made in this test hold the same value but are separate objects, and the
    // paints holding them must differ. A paint rebuilt through its own factory shares the pointer
    // and therefore stays equal.
    factory.GetBackground() = std::make_shared<const KvelColor::TintList>(0.0f);
    const auto some = factory.CreatePaint();
    EXPECT_FALSE(*none == *some);
    EXPECT_TRUE(*some == *some->CreateFactory()->CreatePaint());
    factory.GetBackground() = std::make_shared<const KvelColor::TintList>(0.0f);
    EXPECT_FALSE(*some == *factory.CreatePaint());

    // An unmapped entry of a dense list does not count; of a sparse one it does.
    ChannelList wider = Channels(2);
    wider.GetEntries().emplace_back(-1, &Process(3));
    EXPECT_TRUE(SameChannels(Channels(2), wider));
    ChannelList sparse = Channels(2);
    sparse.SetSparse(true);
    wider.SetSparse(true);
    EXPECT_FALSE(SameChannels(sparse, wider));
    // The same pairs of output and separation in the opposite order. The comparison has to match
    // entries by what they map, not by their position in the list.
    ChannelList swapped;
    swapped.GetEntries().emplace_back(1, &kvelpainttest::Separation(1));
    swapped.GetEntries().emplace_back(0, &kvelpainttest::Separation(0));
    EXPECT_TRUE(SameChannels(Channels(2), swapped));
    // Separation 1 now reads output 0 instead of output 1, so one mapping has changed while the
    // separations and the number of entries have not.
    swapped.GetEntries()[0].value = 0;
    EXPECT_FALSE(SameChannels(Channels(2), swapped));
}

// Both factories go through the common base, and the error must surface from CreatePaint. The
// message names the paint class, so comparing the text also proves which kind raised it.
TEST(ShadingPaintTest, NoFunctionIsALogicError) {
    for (const bool circular : {false, true}) {
        std::unique_ptr<ShadingPaintFactory> factory;
        if (circular)
            factory = std::make_unique<CircularShadingPaintFactory>(Channels(1));
        else
            factory = std::make_unique<LinearShadingPaintFactory>(Channels(1));
        try {
            factory->CreatePaint();
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), circular ? "CircularShadingPaint: no ColorFunction?"
                                            : "LinearShadingPaint: no ColorFunction?");
        }
    }
    // The constructor is called directly with a null function, so the check has to hold for paints
    // made without a factory as well.
    EXPECT_THROW(LinearShadingPaint(Transformation(), nullptr, Channels(1), PdfRectangle(), nullptr, Point(),
                                    Point(), false, false, nullptr),
                 std::logic_error);
}

// The editor's function of an engine function: exponential and stitching
// functions become their own kinds, every other one a default function.
std::shared_ptr<ColorFunction> EditorFunction(const GSharedObject<GOFunction>& engine) {
    const GTable<double>& domain = engine->GetDomain();
    const ColorFunction::Range range(domain[0], domain[1]);
    if (engine->GetFunctionType() == GOFunction::kExponentialFunction) {
        const auto& f = static_cast<const GOFunctionType2&>(*engine);
        const int32_t n = f.GetOutputCount();
        std::vector<float> c0, c1;
        for (int32_t i = 0; i < n; ++i) {
            // Entries missing from the engine's arrays get the PDF defaults, 0 for C0 and 1 for
            // C1. Both vectors thus always hold n values, which the constructor is told to expect.
            c0.push_back(i < f.GetC0().Count() ? static_cast<float>(f.GetC0()[i]) : 0.0f);
            c1.push_back(i < f.GetC1().Count() ? static_cast<float>(f.GetC1()[i]) : 1.0f);
        }
        auto out = std::make_shared<ExponentialColorFunction>(c0.data(), c1.data(), n, f.GetN());
        out->SetDomain(range);
        return out;
    }
    if (engine->GetFunctionType() == GOFunction::kStitchingFunction) {
        const auto& f = static_cast<const GOFunctionType3&>(*engine);
        auto out = std::make_shared<StitchingColorFunction>(f.GetOutputCount(), 0);
        // A stitching function of k parts has k - 1 bounds and 2k encode numbers. Part i uses the
        // pair at 2i and 2i + 1, so part 1 reads entries 2 and 3. The old encode list is cleared
        // first, since the loop appends.
        out->GetBounds().assign(f.GetBounds().Data(), f.GetBounds().Data() + f.GetBounds().Count());
        out->GetEncode().clear();
        for (int32_t i = 0; i < f.GetFunctionCount(); ++i) {
            out->GetEncode().emplace_back(f.GetEncode()[2 * i], f.GetEncode()[2 * i + 1]);
            // The parts are converted by the same rules, so a stitching function nested in another
            // is followed all the way down.
            out->GetFunctions().push_back(EditorFunction(GSharedObject<GOFunction>(f.GetFunction(i))));
        }
        out->SetDomain(range);
        return out;
    }
    return std::make_shared<DefaultColorFunction>(engine, nullptr, false);
}

// Numbers of an array entry of the dictionary, empty when absent.
std::vector<double> Numbers(const GADict& dict, const char* key) {
    std::vector<double> out;
    if (!dict.Has(GName(key))) return out;
    GAObject object;
    dict.Get(object, GName(key));
    if (object.GetType() != kGAArray) return out;
    const GAArray array(object);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        // Booleans become 1 or 0, so an Extend of [true false] reads as {1, 0}. Elements of other
        // types are dropped, which shortens the result; callers have to check the size before they
        // index it.
        if (element.GetType() == kGABool)
            out.push_back(GABool(element).GetValue() ? 1 : 0);
        else if (element.GetType() == kGANumber)
            out.push_back(GANumber(element).GetValue());
    }
    return out;
}

// Points to whole thousandths, rounded to the nearest: 12.3456 becomes 12346. The expected values
// below use the same conversion, so they can be compared exactly.
int32_t Coordinate(double points) { return static_cast<int32_t>(std::lround(points * 1000)); }

class ShadingPaintCorpusTest : public gofntest::FunctionTest {};

// Each usable shading is taken through the whole chain: engine function, editor function, factory,
// paint, and the function read back from the paint. That last one is sampled against the engine.
// Shadings of other types, with an array of functions, or with a function that cannot be made or
// takes several inputs are passed over.
TEST_F(ShadingPaintCorpusTest, AxialAndRadialShadingsSampleAsTheEngineEvaluates) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    int paints = 0;
    // Indexed by the function's type value; the summary at the end reads 1 as default, 2 as
    // stitching and 3 as exponential.
    int kinds[4] = {0, 0, 0, 0};
    for (const std::string& file : files) {
        std::vector<GADict> shadings;
        try {
            GADoc doc(GPathName(file.c_str()), GBuffer(), 0);
            // The dictionaries are used after the local document has gone out of scope, so the
            // fixture holds a copy of it.
            fDocs.push_back(doc);
            shadings = kvelpainttest::ShadingDictionaries(doc);
        } catch (const GException&) {
            continue;  // a file whose shadings cannot be reached
        }
        for (const GADict& dict : shadings) {
            SCOPED_TRACE(file);
            GAObject typeObject;
            dict.Get(typeObject, GName("ShadingType"));
            if (typeObject.GetType() != kGANumber) continue;
            const int type = static_cast<int>(GANumber(typeObject).GetValue());
            if (type != 2 && type != 3) continue;
            GAObject functionObject;
            if (!dict.Has(GName("Function"))) continue;
            dict.Get(functionObject, GName("Function"));
            if (functionObject.GetType() == kGAArray) continue;  // one function per component
            GSharedObject<GOFunction> engine;
            // A function that cannot be created leaves the pointer null, and the test after the
            // handler then skips the shading.
            try {
                engine = GOFunctionCreator::CreateFunction(functionObject);
            } catch (const GException&) {
            }
            if (!engine || engine->GetInputCount() != 1) continue;
            const int32_t outputs = engine->GetOutputCount();
            const std::shared_ptr<ColorFunction> function = EditorFunction(engine);
            ++kinds[function->GetType()];
            const std::vector<double> coords = Numbers(dict, "Coords");
            const std::vector<double> extend = Numbers(dict, "Extend");
            // Without exactly two entries both flags are false, which is also the PDF default when
            // Extend is absent.
            const bool extendStart = extend.size() == 2 && extend[0] != 0;
            const bool extendEnd = extend.size() == 2 && extend[1] != 0;
            std::shared_ptr<const Paint> paint;
            ColorFunctionPointer held;
            if (type == 2) {
                ASSERT_EQ(coords.size(), 4u);
                // One channel per output, so the paint has no outputs to add and the sampled rows
                // line up with the engine's results.
                LinearShadingPaintFactory factory(Channels(outputs));
                factory.GetStart() = Point(Coordinate(coords[0]), Coordinate(coords[1]));
                factory.GetEnd() = Point(Coordinate(coords[2]), Coordinate(coords[3]));
                factory.GetExtendStart() = extendStart;
                factory.GetExtendEnd() = extendEnd;
                factory.GetColorFunction() = function;
                paint = factory.CreatePaint();
                const auto& linear = static_cast<const LinearShadingPaint&>(*paint);
                EXPECT_EQ(linear.GetEnd(), Point(Coordinate(coords[2]), Coordinate(coords[3])));
                EXPECT_EQ(linear.GetExtendEnd(), extendEnd);
                held = linear.GetColorFunction();
            } else {
                // The six numbers are centre x, centre y and radius of the start circle, then the
                // same for the end circle.
                ASSERT_EQ(coords.size(), 6u);
                CircularShadingPaintFactory factory(Channels(outputs));
                factory.GetStartCenter() = Point(Coordinate(coords[0]), Coordinate(coords[1]));
                factory.GetStartRadius() = Coordinate(coords[2]);
                factory.GetEndCenter() = Point(Coordinate(coords[3]), Coordinate(coords[4]));
                factory.GetEndRadius() = Coordinate(coords[5]);
                factory.GetExtendStart() = extendStart;
                factory.GetExtendEnd() = extendEnd;
                factory.GetColorFunction() = function;
                paint = factory.CreatePaint();
                const auto& circular = static_cast<const CircularShadingPaint&>(*paint);
                EXPECT_EQ(circular.GetEndRadius(), Coordinate(coords[5]));
                EXPECT_EQ(circular.GetExtendStart(), extendStart);
                held = circular.GetColorFunction();
            }
            EXPECT_TRUE(*paint == *paint->CreateFactory()->CreatePaint());
            ASSERT_EQ(held->GetOutputCount(), outputs);
            const double t0 = engine->GetDomain()[0];
            const double t1 = engine->GetDomain()[1];
            constexpr int32_t kCount = 256;
            std::vector<float> got(static_cast<size_t>(kCount * outputs));
            held->Sample(t0, t1, kCount, got.data());
            // Dividing by kCount - 1 puts the first sample on t0 and the last on t1: for a domain
            // of 0 to 1 the step is 1/255.
            const double step = (t1 - t0) / (kCount - 1);
            double t = t0;
            for (int32_t i = 0; i < kCount; ++i, t += step) {
                // The tolerance of 1e-6 is far tighter than that of the fitting test, because
                // EditorFunction carries the parameters over instead of approximating the curve.
                const std::vector<double> expected = gofntest::Eval(*engine, {t});
                ASSERT_EQ(static_cast<int32_t>(expected.size()), outputs);
                for (int32_t j = 0; j < outputs; ++j)
                    ASSERT_NEAR(got[static_cast<size_t>(i * outputs + j)], expected[static_cast<size_t>(j)], 1e-6)
                        << "t " << t << " output " << j;
            }
            ++paints;
        }
    }
    std::printf("%d shading paints: %d default, %d stitching, %d exponential functions\n", paints, kinds[1],
                kinds[2], kinds[3]);
    EXPECT_GT(paints, 0);
}

}  // namespace
