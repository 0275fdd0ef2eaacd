/*
 * Tests how PdfPaintWriter turns editor paints into PDF colours, shadings and tiling patterns. A
 * test builds a paint from inks, writes it into a GOGraphicsState as fill or stroke, and reads the
 * resulting objects back through helpers that give colour spaces as text and numbers as vectors.
 * Writers are made over an engine document and a PdfPatternCache; the cache is what lets several
 * paints, and several writers of one save, share the same colour space or pattern. Editor lengths
 * are thousandths of a point, and the written ones are points.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ColorFunction.h"
#include "ContentClasses.h"
#include "DocumentFilesTestSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOFunctionCreator.h"
#include "GODocument.h"
#include "GOGraphicsState.h"
#include "GOShadingColorSpace.h"
#include "KvelColorTestResources.h"
#include "Paint.h"
#include "PdfPaintWriter.h"
#include "Separation.h"
#include "ShadingPaint.h"

namespace {

using namespace KvelDoc;
using KvelColor::Separation;

// Finds an ink in the process-wide separation manager or registers it there. A name already known
// keeps its own look; the CMYK values below serve only names that are new. The tables keep the
// ink's address, so the reference must stay valid, which is why it comes from the manager and not
// from a local.
const Separation& PaintInk(const KvelSys::Core::uni16string& name) {
    auto& manager = KvelColor::SeparationManager::Instance();
    const auto found = manager.Find(name);
    if (found != manager.end()) return *found->second;
    KvelColor::Representation look;
    look.SetCmyk({0.1f, 0.9f, 0.2f, 0.0f});
    return *manager.AddOrUpdate(name, name, -1, KvelColor::Normal, look);
}

// Functions rather than constants: the manager is first asked when a test runs, after SetUp has
// loaded the colour resources, and not during static initialisation.
const Separation& C() { return PaintInk(u"Cyan"); }
const Separation& M() { return PaintInk(u"Magenta"); }
const Separation& Y() { return PaintInk(u"Yellow"); }
const Separation& K() { return PaintInk(u"Black"); }
const Separation& Spot() { return PaintInk(u"Paint Writer Spot"); }

// Entries stay in the order given, which later shows in the order of DeviceN names. overprint
// becomes the list's sparse flag, and the written state's overprint is checked against it.
KvelColor::TintList Tints(std::vector<std::pair<float, const Separation*>> entries, bool overprint = false) {
    KvelColor::TintList list;
    for (const auto& entry : entries) list.GetEntries().emplace_back(entry.first, entry.second);
    list.SetSparse(overprint);
    return list;
}

// The object has to be a name. The string is built from the buffer's length and so does not depend
// on a terminator.
std::string NameBytes(const GAObject& object) {
    GBuffer bytes;
    GAName(object).GetString(bytes);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

// "/DeviceCMYK", "[/Separation /Black]", "[/DeviceN /Cyan /Spot]".
std::string Describe(const GAObject& space) {
    // Describes the family and the inks only. The alternate space and the tint transform of an
    // array are left out, so equal text does not prove that two spaces are the same object.
    if (space.GetType() == kGAName) return "/" + NameBytes(space);
    if (space.GetType() != kGAArray) return "?";
    const GAArray array(space);
    GAObject family, second;
    array.Get(family, 0);
    array.Get(second, 1);
    std::string out = "[/" + NameBytes(family);
    if (second.GetType() == kGAName) out += " /" + NameBytes(second);
    if (second.GetType() == kGAArray) {
        const GAArray names(second);
        for (int32_t i = 0; i < names.GetCount(); ++i) {
            GAObject name;
            names.Get(name, i);
            out += " /" + NameBytes(name);
        }
    }
    return out + "]";
}

// A colour without a value gives an empty vector, which then fails the callers' comparisons of
// size or content.
std::vector<double> Components(const GOColorSpec& color) {
    GTable<double> values;
    if (color.GetValue() != nullptr) color.GetValue()->AppendComponents(values);
    std::vector<double> out;
    for (int32_t i = 0; i < values.Count(); ++i) out.push_back(values[i]);
    return out;
}

class PaintWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fEngineDocument.reset(new GODocument(true));
        fWriter.reset(new PdfPaintWriter(nullptr, *fEngineDocument, KvelObj::Transformation(), fPatterns));
    }
    void TearDown() override {
        // The writer was built over the engine document, so it goes before it.
        fWriter.reset();
        fEngineDocument.reset();
    }

    document_files_test::EngineFiles fEngine;
    std::unique_ptr<GODocument> fEngineDocument;
    // Stands for one save: every writer given this cache shares its spaces and patterns.
    PdfPatternCache fPatterns;
    std::unique_ptr<PdfPaintWriter> fWriter;
};

// The colour space each flat colour is written in, its components and the
// overprint mode it leaves (the state starts in mode 1).
TEST_F(PaintWriterTest, FlatColoursTakeTheSmallestSpace) {
    struct Case {
        const char* what;
        KvelColor::TintList tints;
        std::string space;
        std::vector<double> components;
        int32_t overprintMode;
    };
    // A list made from a single tint is the registration colour, written as the Separation named
    // All.
    KvelColor::TintList registration(0.3f);
    // Blank inks drop out unless the list overprints: cyan 0.5 with magenta 0 becomes a Separation
    // of cyan alone. When overprinting, the zero has to be kept and takes a DeviceN, because in
    // DeviceCMYK under overprint mode 1 a zero component leaves the ink below untouched.
    // Components follow the space and not the list: black 0.1, cyan 0.2, magenta 0.3, yellow 0.4
    // come out as 0.2 0.3 0.4 0.1. DeviceN keeps the list's order.
    const Case cases[] = {
        {"black alone", Tints({{1.0f, &K()}}), "[/Separation /Black]", {1.0}, 1},
        {"cyan with a blank magenta", Tints({{0.5f, &C()}, {0.0f, &M()}}), "[/Separation /Cyan]", {0.5}, 1},
        {"overprinting with a blank ink", Tints({{0.5f, &C()}, {0.0f, &M()}}, true), "[/DeviceN /Cyan /Magenta]",
         {0.5, 0.0}, 1},
        {"overprinting process inks", Tints({{0.5f, &C()}, {0.2f, &M()}}, true), "/DeviceCMYK", {0.5, 0.2, 0, 0}, 1},
        {"all four", Tints({{0.1f, &K()}, {0.2f, &C()}, {0.3f, &M()}, {0.4f, &Y()}}), "/DeviceCMYK",
         {0.2, 0.3, 0.4, 0.1}, 0},
        {"three process inks", Tints({{0.1f, &C()}, {0.2f, &M()}, {0.3f, &Y()}}), "/DeviceCMYK", {0.1, 0.2, 0.3, 0}, 0},
        {"no inks", Tints({}), "/DeviceCMYK", {0, 0, 0, 0}, 0},
        {"cyan and a spot", Tints({{0.5f, &Spot()}, {0.25f, &C()}}), "[/DeviceN /Paint Writer Spot /Cyan]",
         {0.5, 0.25}, 1},
        {"registration", registration, "[/Separation /All]", {0.3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GOGraphicsState state;
        // Set to 1 beforehand, so the rows that expect 0 prove that the writer changed the mode.
        state.SetOverprintMode(1);
        fWriter->WriteFillPaint(KvelPaint::MakeFlatPaint(c.tints), state);
        ASSERT_NE(state.GetFillColor().GetColorSpace(), nullptr);
        EXPECT_EQ(Describe(state.GetFillColor().GetColorSpace()->GetObject()), c.space);
        const std::vector<double> got = Components(state.GetFillColor());
        ASSERT_EQ(got.size(), c.components.size());
        // Tints are floats, and 0.1f widened to double is not quite 0.1, hence the tolerance. The
        // size assertion above keeps the index within both vectors.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.components[i], 1e-6) << i;
        EXPECT_EQ(state.GetOverprintMode(), c.overprintMode);
        EXPECT_EQ(state.GetFillOverprint(), c.tints.IsSparse());
    }
}

TEST_F(PaintWriterTest, StrokesRegistrationAndNone) {
    GOGraphicsState state;
    state.SetStrokeOverprint(true);
    fWriter->WriteStrokePaint(KvelPaint::MakeFlatPaint(Tints({{0.7f, &Spot()}}, true)), state);
    EXPECT_EQ(Describe(state.GetStrokeColor().GetColorSpace()->GetObject()), "[/Separation /Paint Writer Spot]");
    EXPECT_TRUE(state.GetStrokeOverprint());
    fWriter->SetRegistrationStroke(state);
    // Overprint was on after the paint before, so the false seen here is the work of
    // SetRegistrationStroke.
    EXPECT_FALSE(state.GetStrokeOverprint());
    EXPECT_EQ(Describe(state.GetStrokeColor().GetColorSpace()->GetObject()), "[/Separation /All]");
    // Compared exactly: 0.5, like the 1.0 further down, has an exact binary form.
    EXPECT_EQ(Components(state.GetStrokeColor()), std::vector<double>{0.5});
    // Made once per writer.
    EXPECT_EQ(&fWriter->RegistrationColor(), &fWriter->RegistrationColor());
    const GOColorSpec& none = fWriter->NoneColor();
    EXPECT_EQ(Describe(none.GetColorSpace()->GetObject()), "[/Separation /None]");
    EXPECT_EQ(Components(none), std::vector<double>{1.0});
    GAObject alternate, function;
    // A Separation array holds the family, the ink name, the alternate space and the tint
    // transform, so index 2 is the alternate space.
    GAArray(none.GetColorSpace()->GetObject()).Get(alternate, 2);
    EXPECT_EQ(NameBytes(alternate), "DeviceGray");
    // A colour-list entry without its separation fails as the list does.
    KvelColor::TintList broken;
    broken.GetEntries().emplace_back(0.5f, nullptr);
    broken.GetEntries().emplace_back(0.5f, nullptr);
    EXPECT_THROW(fWriter->WriteFillPaint(KvelPaint::MakeFlatPaint(broken), state), std::runtime_error);
}

}  // namespace

namespace {

using namespace KvelDoc;

// Numbers the channels by position, so the function's output 0 belongs to the first ink, output 1
// to the second, and so on.
KvelColor::ChannelList Channels(std::vector<const KvelColor::Separation*> inks) {
    KvelColor::ChannelList list;
    int32_t index = 0;
    for (const auto* ink : inks) list.GetEntries().emplace_back(index++, ink);
    return list;
}

// Makes an axial paint along 72000 units, which is 72 points, whose colour runs evenly from c0 to
// c1 since the exponent is 1. c1 must be as long as c0: both are passed as bare pointers with the
// size of c0.
std::shared_ptr<const KvelPaint::Paint> Linear(const KvelColor::ChannelList& channels, std::vector<float> c0,
                                               std::vector<float> c1) {
    auto function = std::make_shared<KvelPaint::ExponentialColorFunction>(c0.data(), c1.data(),
                                                                          static_cast<int32_t>(c0.size()), 1.0);
    return std::make_shared<KvelPaint::LinearShadingPaint>(
        KvelPaint::Transformation(), nullptr, channels, KvelPaint::PdfRectangle(), nullptr, KvelObj::Point(0, 0),
        KvelObj::Point(72000, 0), true, false, function);
}

// Goes from the colour to its pattern space and on to the Shading entry. A colour that is not a
// shading pattern gives an invalid dictionary, so callers assert IsValid before they use the
// result.
GADict ShadingOf(const GOColorSpec& color) {
    auto* pattern = dynamic_cast<GOShadingColorSpace*>(color.GetColorSpace());
    if (pattern == nullptr) return GADict();
    GAObject shading;
    GADict(pattern->GetObject()).Get(shading, GName("Shading"));
    return GADict(shading);
}

// Gives an empty vector when the entry is not an array, so a missing entry shows as a failed
// comparison. The elements are taken to be numbers.
std::vector<double> NumbersOf(const GADict& dict, const char* key) {
    GAObject value;
    dict.Get(value, GName(key));
    std::vector<double> out;
    if (value.GetType() != kGAArray) return out;
    const GAArray array(value);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject n;
        array.Get(n, i);
        out.push_back(GANumber(n).GetValue());
    }
    return out;
}

// Axial shadings: the colour space of the inks the function really uses, the
// function's ends in that space, and the coordinates in points.
TEST_F(PaintWriterTest, AxialShadingsTakeTheSpaceOfTheirInks) {
    struct Case {
        const char* what;
        KvelColor::ChannelList channels;
        std::vector<float> c0, c1;
        std::string space;
        std::vector<double> expected0, expected1;
    };
    // In the first row cyan and magenta stay at 0 from end to end, so only the spot is left and
    // the function shrinks from three outputs to one. In the second the outputs are reordered from
    // black first to black last. Three process inks become a DeviceN here, whereas a flat colour
    // of the same inks is written in DeviceCMYK with a black of 0.
    const Case cases[] = {
        {"one spot among blank inks", Channels({&C(), &Spot(), &M()}), {0, 0, 0}, {0, 1, 0},
         "[/Separation /Paint Writer Spot]", {0}, {1}},
        {"four process inks", Channels({&K(), &C(), &M(), &Y()}), {0.1f, 0.2f, 0.3f, 0.4f}, {1, 1, 1, 1}, "/DeviceCMYK",
         {0.2, 0.3, 0.4, 0.1}, {1, 1, 1, 1}},
        {"three process inks", Channels({&C(), &M(), &Y()}), {0.1f, 0.2f, 0.3f}, {1, 1, 1},
         "[/DeviceN /Cyan /Magenta /Yellow]", {0.1, 0.2, 0.3}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GOGraphicsState state;
        fWriter->WriteFillPaint(Linear(c.channels, c.c0, c.c1), state);
        const GADict shading = ShadingOf(state.GetFillColor());
        ASSERT_TRUE(shading.IsValid());
        GAObject space, function;
        shading.Get(space, GName("ColorSpace"));
        EXPECT_EQ(Describe(space), c.space);
        shading.Get(function, GName("Function"));
        const std::vector<double> c0 = NumbersOf(GADict(function), "C0"), c1 = NumbersOf(GADict(function), "C1");
        ASSERT_EQ(c0.size(), c.expected0.size());
        for (size_t i = 0; i < c0.size(); ++i) {
            EXPECT_NEAR(c0[i], c.expected0[i], 1e-6);
            EXPECT_NEAR(c1[i], c.expected1[i], 1e-6);
        }
        // The axis from 0 to 72000 is stated in points.
        EXPECT_EQ(NumbersOf(shading, "Coords"), (std::vector<double>{0, 0, 72, 0}));
        GAObject type;
        shading.Get(type, GName("ShadingType"));
        // Type 2 is the axial shading.
        EXPECT_EQ(GANumber(type).GetValue(), 2);
    }
}

// A stitched colour function keeps its segments: the file states the inner
// bounds alone, and the engine evaluates the written function as the paint's.
TEST_F(PaintWriterTest, AStitchedFunctionIsWrittenWithItsInnerBounds) {
    // The first segment runs from 0 to 0.5 and the second from 0.5 to 1, so the whole function has
    // no jump at the bound they share.
    const std::vector<float> zero = {0}, half = {0.5f}, full = {1};
    auto stitched = std::make_shared<KvelPaint::StitchingColorFunction>(1, 0);
    // The paint lists the ends 0 and 1 as well as the bound between them. In the file the ends
    // belong to the function's Domain, which leaves 0.4 alone for Bounds.
    stitched->GetBounds() = {0, 0.4, 1};
    stitched->GetEncode() = {{0, 1}, {0, 1}};
    stitched->GetFunctions() = {std::make_shared<KvelPaint::ExponentialColorFunction>(zero.data(), half.data(), 1, 1.0),
                                std::make_shared<KvelPaint::ExponentialColorFunction>(half.data(), full.data(), 1, 1.0)};
    const auto paint = std::make_shared<KvelPaint::LinearShadingPaint>(
        KvelPaint::Transformation(), nullptr, Channels({&Spot()}), KvelPaint::PdfRectangle(), nullptr,
        KvelObj::Point(0, 0), KvelObj::Point(72000, 0), true, false, stitched);
    GOGraphicsState state;
    fWriter->WriteFillPaint(paint, state);
    const GADict shading = ShadingOf(state.GetFillColor());
    ASSERT_TRUE(shading.IsValid());
    GAObject function;
    shading.Get(function, GName("Function"));
    EXPECT_EQ(NumbersOf(GADict(function), "Bounds"), (std::vector<double>{0.4}));
    // The pairs of the two segments are written one after the other in a flat array.
    EXPECT_EQ(NumbersOf(GADict(function), "Encode"), (std::vector<double>{0, 1, 0, 1}));
    GSharedObject<GOFunction> engine(GOFunctionCreator::CreateFunction(function));
    ASSERT_TRUE(engine);
    // The input 0.2 is half of the first segment, so 0.5 * 0.5 = 0.25. At 0.4 both segments meet
    // at 0.5. The input 0.7 is (0.7 - 0.4) / 0.6 = 0.5 of the second, so 0.5 + 0.5 * 0.5 = 0.75.
    for (const auto& point : std::vector<std::pair<double, double>>{{0.2, 0.25}, {0.4, 0.5}, {0.7, 0.75}}) {
        GTable<double> in, out;
        in.Append(point.first);
        engine->Evaluate(in, out);
        ASSERT_EQ(out.Count(), 1);
        EXPECT_NEAR(out[0], point.second, 1e-6) << point.first;
    }
}

TEST_F(PaintWriterTest, OnePaintForFillAndStrokeIsOneShading) {
    const auto paint = Linear(Channels({&C(), &M()}), {0, 0}, {1, 1});
    GOGraphicsState state;
    fWriter->WriteFillPaint(paint, state);
    fWriter->WriteStrokePaint(paint, state);
    const GADict fill = ShadingOf(state.GetFillColor()), stroke = ShadingOf(state.GetStrokeColor());
    // Checked first, because two missing shadings might also compare as equal below.
    ASSERT_TRUE(fill.IsValid());
    // Compares the objects behind the two handles, so a second shading with the same contents
    // would not pass.
    EXPECT_EQ(fill.GetObjectImp(), stroke.GetObjectImp());
    // A circular paint writes its centres and radii.
    auto function = std::make_shared<KvelPaint::ExponentialColorFunction>(1, 1.0);
    const auto circular = std::make_shared<KvelPaint::CircularShadingPaint>(
        KvelPaint::Transformation(), nullptr, Channels({&Spot()}), KvelPaint::PdfRectangle(), nullptr,
        KvelObj::Point(1000, 2000), KvelObj::Point(3000, 4000), 0, 36000, false, true, function);
    fWriter->WriteFillPaint(circular, state);
    const GADict radial = ShadingOf(state.GetFillColor());
    // The file's order is centre and radius of the first circle, then of the second, while the
    // paint takes both centres before both radii. Its 1000, 2000, radius 0 and 3000, 4000, radius
    // 36000 become 1 2 0 3 4 36.
    EXPECT_EQ(NumbersOf(radial, "Coords"), (std::vector<double>{1, 2, 0, 3, 4, 36}));
}

}  // namespace

#include "Document.h"
#include "GOTilingColorSpace.h"
#include "PathBuilder.h"
#include "PatternPaint.h"
#include "PdfBindings.h"

namespace {

using namespace KvelDoc;

// Gives a square of 5 by 5 points as a new compound, which the caller has to hand on to an owner.
KvelObj::Compound* PatternCellSquare() {
    // The static runs Initialize once in the process and before the first PathBuilder below. The
    // comma drops its result and yields a value to store.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    auto* compound = new KvelObj::Compound;
    KvelObj::PathBuilder builder;
    builder.MoveTo({0, 0});
    builder.LineTo({5000, 0});
    builder.LineTo({5000, 5000});
    builder.LineTo({0, 5000});
    compound->Append(KvelObj::AsOutline(builder.Close()));
    return compound;
}

// A new cell is written once into a pattern of its own, with the paint's
// steps in pattern space; the same pattern met again in the save is taken
// from the cache.
TEST_F(PaintWriterTest, ANewTilingPatternIsWrittenOnceWithItsSteps) {
    Document document(KvelObj::Rectangle(0, 0, 612000, 792000));
    auto cell = std::make_shared<FormContent>(&document, true);
    auto* square = new Path;
    cell->AddObject(square);
    square->AddSourceGeometry(PatternCellSquare());
    square->SetFillPaint(KvelPaint::MakeFlatPaint(Tints({{1.0f, &K()}})));
    // The cell's box is 10 by 10 points and the steps are 12 and 15, so neighbouring tiles stand 2
    // points apart across and 5 points apart upwards. Two different steps also reveal a swap of
    // the axes.
    const auto paint = std::make_shared<KvelPaint::PatternPaint>(KvelPaint::Transformation(), cell,
                                                                 KvelObj::Rectangle(0, 0, 10000, 10000),
                                                                 KvelObj::Point(12000, 15000), KvelColor::TintList(), false);
    // The cell belongs to the local document, so the pattern goes into that document's engine with
    // a cache and writer of its own; the fixture's writer works on another engine document.
    GODocument& engine = *document.GetPdfDocument()->GetDocument();
    PdfPatternCache patterns;
    PdfPaintWriter writer(nullptr, engine, KvelObj::Transformation(), patterns);
    // Asked before the first write, while the cell has no pattern in the file yet.
    EXPECT_TRUE(PdfPaintWriter::PatternNeedsWriting(paint));
    GOGraphicsState state;
    writer.WriteFillPaint(paint, state);
    auto* tiling = dynamic_cast<GOTilingColorSpace*>(state.GetFillColor().GetColorSpace());
    ASSERT_NE(tiling, nullptr);
    EXPECT_DOUBLE_EQ(tiling->GetXStep(), 12.0);
    EXPECT_DOUBLE_EQ(tiling->GetYStep(), 15.0);
    EXPECT_TRUE(tiling->IsColored());
    // Writing has to leave the cell with a source that is bound to the new pattern and already
    // marked as read.
    const auto binding = std::dynamic_pointer_cast<PdfPattern>(cell->GetSource());
    ASSERT_TRUE(binding && binding->IsBound());
    EXPECT_TRUE(binding->IsRead());
    EXPECT_EQ(patterns.Size(), 1u);
    GOGraphicsState again;
    writer.WriteStrokePaint(paint, again);
    // Another state, and a stroke instead of a fill, yet the very same space: the second write
    // takes the pattern from the cache, whose size stays at one.
    EXPECT_EQ(again.GetStrokeColor().GetColorSpace(), tiling);
    EXPECT_EQ(patterns.Size(), 1u);
    ASSERT_NE(tiling->GetContent(), nullptr);
    // The square of the cell has reached the pattern's content, so the pattern is not just an
    // empty frame with steps.
    EXPECT_GT(tiling->GetContent()->GetCount(), 0);
}

}  // namespace

namespace {

using namespace KvelDoc;

// Within one save, paints of the same inks share one colour space (one
// object, one tint transform, one engine space) across paints, writers and
// kinds of paint; other inks get spaces of their own.
TEST_F(PaintWriterTest, EqualSpacesAreWrittenOnceInASave) {
    // A second writer over the same document and cache, as when one save uses several writers.
    PdfPaintWriter second(nullptr, *fEngineDocument, KvelObj::Transformation(), fPatterns);
    struct Case {
        const char* what;
        KvelColor::TintList tints;
        const char* group;  // equal groups, equal spaces
    };
    // Tints do not matter to the space, only the inks left after blank ones are dropped, so black
    // with a blank cyan belongs to "black". The order of the inks does matter, because DeviceN
    // lists their names: "cyan+spot" and "spot+cyan" are two spaces.
    const Case cases[] = {
        {"black", Tints({{1.0f, &K()}}), "black"},
        {"black again, another tint", Tints({{0.4f, &K()}}), "black"},
        {"black with a blank cyan", Tints({{0.3f, &K()}, {0.0f, &C()}}), "black"},
        {"the spot", Tints({{0.5f, &Spot()}}), "spot"},
        {"cyan and the spot", Tints({{0.5f, &C()}, {0.2f, &Spot()}}), "cyan+spot"},
        {"cyan and the spot again", Tints({{0.1f, &C()}, {0.9f, &Spot()}}), "cyan+spot"},
        {"the spot and cyan", Tints({{0.1f, &Spot()}, {0.9f, &C()}}), "spot+cyan"},
        {"registration", KvelColor::TintList(0.3f), "all"},
    };
    // Holds plain pointers that are compared, and later dereferenced, after the states they came
    // from are gone. The test therefore depends on the spaces living on beyond those states.
    std::map<std::string, GOColorSpaceResource*> spaces;
    for (int round = 0; round < 2; ++round) {
        PdfPaintWriter& writer = round == 0 ? *fWriter : second;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (round == 0 ? "" : ", second writer"));
            GOGraphicsState state;
            writer.WriteFillPaint(KvelPaint::MakeFlatPaint(c.tints), state);
            GOColorSpaceResource* space = state.GetFillColor().GetColorSpace();
            ASSERT_NE(space, nullptr);
            // emplace stores the space only for the first case of a group and otherwise returns
            // the one already there, so each later case is compared with the first, across both
            // rounds.
            auto known = spaces.emplace(c.group, space);
            EXPECT_EQ(known.first->second, space);
            for (const auto& other : spaces)
                if (other.first != c.group) EXPECT_NE(other.second, space) << other.first;
        }
    }
    // The registration colour a writer makes for itself must share its space with the flat
    // registration paints written above.
    EXPECT_EQ(second.RegistrationColor().GetColorSpace(), spaces["all"]);
    EXPECT_EQ(second.NoneColor().GetColorSpace(), fWriter->NoneColor().GetColorSpace());
    // black, spot, cyan+spot, spot+cyan, all, none.
    EXPECT_EQ(fPatterns.SpaceCount(), 6u);
    // A shading of the spot uses the flat colour's space.
    GOGraphicsState state;
    fWriter->WriteFillPaint(Linear(Channels({&Spot()}), {0.0f}, {1.0f}), state);
    GAObject shadingSpace;
    ShadingOf(state.GetFillColor()).Get(shadingSpace, GName("ColorSpace"));
    // The shading's dictionary holds the space as an object and not as an engine resource, so the
    // objects behind both are compared.
    EXPECT_EQ(shadingSpace.GetObjectImp(), spaces["spot"]->GetObject().GetObjectImp());
    EXPECT_EQ(fPatterns.SpaceCount(), 6u);
}

}  // namespace
