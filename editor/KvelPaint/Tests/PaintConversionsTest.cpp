// Whole-paint edits: kind conversions, overprint, the "All" separation and
// re-targeting, function and mapping replacement, and whether an
// overprinting paint still knocks out.
#include <gtest/gtest.h>

#include <vector>

#include "KvelPaintTestSupport.h"
#include "PaintConversions.h"

namespace {

using namespace KvelPaint;
using KvelColor::TintList;
using kvelpainttest::Process;

// The pairs are (process index, tint) while an entry takes the value first, so the two are swapped
// here. Entries keep the given order, which matters because later checks read them by position.
TintList Tints(std::vector<std::pair<int, float>> values, bool sparse = false) {
    TintList list;
    list.SetSparse(sparse);
    for (const auto& v : values) list.GetEntries().emplace_back(v.second, &Process(v.first));
    return list;
}

// Builds the inks as zero tints and takes that list's colour space, so the order of the indices
// decides which separation comes first in the set.
KvelColor::SeparationSet Space(std::vector<int> inks) { return Tints([&] {
        std::vector<std::pair<int, float>> values;
        for (int ink : inks) values.emplace_back(ink, 0.0f);
        return values;
    }()).GetColorSpace(); }

// A copy: the paint may be a temporary.
TintList ColorOf(const PaintPointer& paint) { return static_cast<const FlatPaint&>(*paint).GetColor(); }

// Samples a range whose start and end are both t, with a count of one, so the buffer needs just
// one float per output of the function.
std::vector<float> SampleAt(const ColorFunction& function, double t) {
    std::vector<float> out(static_cast<size_t>(function.GetOutputCount()));
    function.Sample(t, t, 1, out.data());
    return out;
}

// A flat colour becomes a ramp from zero to its tint: cyan 1.0 gives 0, 0.5 and 1 at the start,
// middle and end. Going back to flat takes the colour at the end of the ramp, which is why the
// round trip restores the paint.
TEST(PaintConversionsTest, FlatToLinearAndBack) {
    const auto cyan = MakeFlatPaint(Tints({{0, 1.0f}}));
    const auto linear = ConvertPaint(cyan, Paint::LinearShading);
    ASSERT_EQ(GetType(linear), Paint::LinearShading);
    const auto& shading = static_cast<const LinearShadingPaint&>(*linear);
    EXPECT_EQ(shading.GetStart(), Point(0, 0));
    EXPECT_EQ(shading.GetEnd(), Point(1, 0));
    EXPECT_TRUE(shading.GetExtendStart() && shading.GetExtendEnd());
    EXPECT_TRUE(shading.GetTransformation().IsIdentity());
    ASSERT_EQ(shading.GetChannelList().size(), 1u);
    // The value of a shading's channel entry is an index into the function's outputs, not a tint.
    // The only separation, cyan, reads output 0.
    EXPECT_EQ(shading.GetChannelList().GetEntries()[0].value, 0);
    EXPECT_EQ(shading.GetColorFunction()->GetType(), ColorFunction::Stitching);
    EXPECT_NEAR(SampleAt(*shading.GetColorFunction(), 0)[0], 0.0f, 1e-6);
    EXPECT_NEAR(SampleAt(*shading.GetColorFunction(), 0.5)[0], 0.5f, 1e-4);
    EXPECT_NEAR(SampleAt(*shading.GetColorFunction(), 1)[0], 1.0f, 1e-6);
    const auto back = ConvertPaint(linear, Paint::Flat);
    EXPECT_TRUE(*back == *cyan);
    // Linear to linear is a new, equal paint.
    const auto again = ConvertPaint(linear, Paint::LinearShading);
    // Asking for the kind a paint already has must still give a separate object, so both the
    // address and the contents are compared.
    EXPECT_NE(again.get(), linear.get());
    EXPECT_TRUE(*again == *linear);
}

// Follows one colour through flat, circular and linear paints. The transformation is carried along
// unchanged at each step instead of being worked into the points or radii.
TEST(PaintConversionsTest, FlatToCircularKeepsTheTransformationAndLinearAndCircularSwap) {
    FlatPaintFactory factory(Tints({{0, 0.4f}, {3, 1.0f}}));
    factory.GetTransformation() = Transformation(2, 0, 0, 2, 0, 0);
    const auto circular = ConvertPaint(factory.CreatePaint(), Paint::CircularShading);
    ASSERT_EQ(GetType(circular), Paint::CircularShading);
    const auto& round = static_cast<const CircularShadingPaint&>(*circular);
    EXPECT_EQ(round.GetTransformation(), Transformation(2, 0, 0, 2, 0, 0));
    EXPECT_EQ(round.GetStartRadius(), 0);
    EXPECT_EQ(round.GetEndRadius(), 1);
    EXPECT_EQ(round.GetEndCenter(), Point(0, 0));
    // Both tints come back, 0.4 cyan and 1.0 black, so the end of the ramp holds the whole colour
    // and not just its first separation.
    EXPECT_TRUE(ColorOf(ConvertPaint(circular, Paint::Flat)) == Tints({{0, 0.4f}, {3, 1.0f}}));

    // A circle away from the origin shows how the axis is derived: it is the horizontal diameter
    // of the end circle. Centre (5000, 2000) and radius 1000 give 5000 - 1000 = 4000 and 5000 +
    // 1000 = 6000, both at height 2000.
    CircularShadingPaintFactory wide(round.GetChannelList());
    wide.GetColorFunction() = round.GetColorFunction();
    wide.GetEndCenter() = Point(5000, 2000);
    wide.GetEndRadius() = 1000;
    wide.GetTransformation() = Transformation(1, 0, 0, 1, 300, 0);
    const auto linear = ConvertPaint(wide.CreatePaint(), Paint::LinearShading);
    const auto& axis = static_cast<const LinearShadingPaint&>(*linear);
    EXPECT_EQ(axis.GetStart(), Point(4000, 2000));
    EXPECT_EQ(axis.GetEnd(), Point(6000, 2000));
    EXPECT_EQ(axis.GetTransformation(), Transformation(1, 0, 0, 1, 300, 0));
    // The function is copied: another object with equal contents. Two paints made from each other
    // therefore do not share one function.
    EXPECT_NE(axis.GetColorFunction(), round.GetColorFunction());
    EXPECT_TRUE(*axis.GetColorFunction() == *round.GetColorFunction());

    // The reverse takes the middle of the axis as the centre of both circles and half its length
    // as the end radius: (4000 + 6000) / 2 = 5000 and 2000 / 2 = 1000. The start radius is 0.
    const auto back = ConvertPaint(linear, Paint::CircularShading);
    const auto& circle = static_cast<const CircularShadingPaint&>(*back);
    EXPECT_EQ(circle.GetStartCenter(), Point(5000, 2000));
    EXPECT_EQ(circle.GetEndCenter(), Point(5000, 2000));
    EXPECT_EQ(circle.GetStartRadius(), 0);
    EXPECT_EQ(circle.GetEndRadius(), 1000);
}

// A mesh or a pattern has no single flat colour to carry over, so the result is built from the
// separations it uses, or from the pattern's own colour where that applies.
TEST(PaintConversionsTest, OtherSourcesStartFromTheirColourSpace) {
    KvelColor::ChannelList channels;
    channels.GetEntries().emplace_back(0, &Process(2));
    channels.GetEntries().emplace_back(1, &Process(3));
    DefaultShadingPaintFactory mesh(Paint::FreeFormShading, channels);
    const auto shading = mesh.CreatePaint();
    const auto circular = ConvertPaint(shading, Paint::CircularShading);
    const auto& round = static_cast<const CircularShadingPaint&>(*circular);
    EXPECT_TRUE(round.GetTransformation().IsIdentity());
    // The ramp made for such a source ends at full tint on the first separation and zero on the
    // others, here yellow 1 and black 0. Its start, checked below, is zero on both outputs.
    EXPECT_TRUE(ColorOf(ConvertPaint(circular, Paint::Flat)) == Tints({{2, 1.0f}, {3, 0.0f}}));
    const std::vector<float> start = SampleAt(*round.GetColorFunction(), 0);
    EXPECT_EQ(start, std::vector<float>(2, 0.0f));
    // Going to flat directly differs from going through a circular shading: the separations are
    // kept, but yellow is 0 here and not 1.
    EXPECT_TRUE(ColorOf(ConvertPaint(shading, Paint::Flat)) == Tints({{2, 0.0f}, {3, 0.0f}}));

    PatternPaintFactory pattern;
    pattern.GetColor() = Tints({{1, 0.6f}});
    // The flag decides whether the pattern's colour counts. With it set, the flat paint gets
    // magenta 0.6; with it cleared below, the same stored colour is ignored and the flat paint is
    // empty.
    pattern.GetUncolored() = true;
    EXPECT_TRUE(ColorOf(ConvertPaint(pattern.CreatePaint(), Paint::Flat)) == Tints({{1, 0.6f}}));
    pattern.GetUncolored() = false;
    EXPECT_TRUE(ColorOf(ConvertPaint(pattern.CreatePaint(), Paint::Flat)).empty());
}

// A picture or a pattern cannot be derived from another paint, so these two targets return a copy
// of the source in its own kind. Callers must not cast the result to the kind they asked for.
TEST(PaintConversionsTest, AnythingToAPictureIsACopy) {
    const std::vector<PaintPointer> paints = {MakeFlatPaint(Tints({{0, 1.0f}})),
                                              ConvertPaint(MakeFlatPaint(Tints({{0, 1.0f}})), Paint::LinearShading),
                                              PicturePaintFactory().CreatePaint(), PatternPaintFactory().CreatePaint()};
    for (const auto& paint : paints) {
        const auto copy = ConvertPaint(paint, Paint::Picture);
        EXPECT_NE(copy.get(), paint.get());
        EXPECT_TRUE(*copy == *paint) << paint->GetType();
        EXPECT_TRUE(*ConvertPaint(paint, Paint::Pattern) == *paint);
    }
    // Null goes in and comes out as null, without a paint being made for it.
    EXPECT_EQ(ConvertPaint(nullptr, Paint::Flat), nullptr);
}

// A sparse colour overprints the separations it does not list, but a listed one with tint 0 still
// erases what lies beneath. Turning overprint on therefore has to remove the zero entries as well
// as set the sparse flag.
TEST(PaintConversionsTest, OverprintOnDropsBlankSeparationsForGood) {
    const auto paint = MakeFlatPaint(Tints({{0, 0.5f}, {1, 0.0f}}, true));
    EXPECT_TRUE(OverprintKnocksOut(paint));
    // This one starts dense, with cyan 0.5 and magenta 0. Afterwards cyan is the single entry
    // left.
    const auto on = SetOverprint(MakeFlatPaint(Tints({{0, 0.5f}, {1, 0.0f}})), true);
    EXPECT_TRUE(ColorOf(on).IsSparse());
    ASSERT_EQ(ColorOf(on).size(), 1u);
    EXPECT_EQ(&ColorOf(on).GetEntries()[0].GetSeparation(), &Process(0));
    EXPECT_FALSE(OverprintKnocksOut(on));
    // The paint is sparse already, so setting the flag alone would change nothing here. The zero
    // magenta entry must go too.
    EXPECT_FALSE(OverprintKnocksOut(SetOverprint(paint, true)));
    // Turning overprint off clears the flag but cannot restore magenta, as nothing records that it
    // was there. The size stays 1.
    const auto off = SetOverprint(on, false);
    EXPECT_FALSE(ColorOf(off).IsSparse());
    EXPECT_EQ(ColorOf(off).size(), 1u);
    // An "All" colour keeps its value and never knocks out.
    TintList all(0.0f);
    // Zero on "All" combined with the sparse flag looks like a blank separation, yet it is not
    // counted as one.
    all.SetSparse(true);
    EXPECT_FALSE(OverprintKnocksOut(MakeFlatPaint(all)));
    EXPECT_FALSE(OverprintKnocksOut(nullptr));
}

// For a shading, blank means that a channel drives no output or that its output stays at zero over
// the whole ramp, so the function has to be looked at and not just the channel list.
TEST(PaintConversionsTest, OverprintOfShadingsAndPictures) {
    // Cyan to black on two outputs; a third entry drives nothing.
    const float c0[] = {0.0f, 0.0f};
    // Output 0 runs from 0 to 1, while output 1 is 0 at both ends. Black is listed and driven but
    // leaves no ink anywhere.
    const float c1[] = {1.0f, 0.0f};
    KvelColor::ChannelList channels;
    channels.GetEntries().emplace_back(0, &Process(0));
    channels.GetEntries().emplace_back(1, &Process(3));
    channels.GetEntries().emplace_back(-1, &Process(1));
    LinearShadingPaintFactory factory(channels);
    factory.GetColorFunction() = std::make_shared<ExponentialColorFunction>(c0, c1, 2, 1.0);
    const auto shading = factory.CreatePaint();
    // The list is still dense, so the paint does not overprint and the question of knocking out
    // does not arise.
    EXPECT_FALSE(OverprintKnocksOut(shading));
    factory.GetChannelList().SetSparse(true);
    EXPECT_TRUE(OverprintKnocksOut(factory.CreatePaint()));
    // Starts from the dense shading made before the factory was changed. Black, with its zero
    // output, and magenta, with index -1, are both dropped, which leaves cyan.
    const auto on = SetOverprint(shading, true);
    const auto& kept = static_cast<const ShadingPaint&>(*on).GetChannelList();
    EXPECT_TRUE(kept.IsSparse());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(&kept.GetEntries()[0].GetSeparation(), &Process(0));
    EXPECT_FALSE(OverprintKnocksOut(on));

    ChannelMapping mapping;
    mapping.SetAllValue(PictureChannel());
    mapping.GetEntries().emplace_back(PictureChannel{0, false}, &Process(0));
    mapping.GetEntries().emplace_back(PictureChannel{-7, true}, &Process(1));
    const auto picture = PicturePaintFactory(mapping).CreatePaint();
    EXPECT_FALSE(OverprintKnocksOut(picture));
    const auto over = SetOverprint(picture, true);
    const ChannelMapping result = static_cast<const PicturePaint&>(*over).GetChannelMapping();
    EXPECT_TRUE(result.IsSparse());
    // A picture keeps its entry for magenta, with any negative index brought to -1: {-7, true}
    // becomes {-1, true}, and the inverted flag survives.
    EXPECT_EQ(result.Find(Process(1))->value, (PictureChannel{-1, true}));
    // Unlike the flat paint and the shading above, this picture still knocks out after overprint
    // is turned on, so callers cannot take the two as exclusive.
    EXPECT_TRUE(OverprintKnocksOut(over));
}

// The last argument of SetAllSeparations chooses between putting the paint on "All" and
// re-targeting it to the separations of the given space.
TEST(PaintConversionsTest, TheAllSeparationAndReTargeting) {
    const auto flat = MakeFlatPaint(Tints({{0, 0.3f}, {3, 0.8f}}));
    const TintList all = ColorOf(SetAllSeparations(flat, Space({0}), true));
    EXPECT_TRUE(all.IsAll());
    // The result is 0.8, black's tint, and not 0.3 from the first entry. Retarget to an "All"
    // space, further down, takes the first value instead, so the two routes are not
    // interchangeable.
    EXPECT_FLOAT_EQ(all.GetAllValue(), 0.8f);
    // An empty colour has no tint to pick and gives 0.
    EXPECT_EQ(ColorOf(SetAllSeparations(MakeFlatPaint(TintList()), Space({0}), true)).GetAllValue(), 0.0f);

    // A dense colour lists every separation of the new space, so yellow, which the source lacks,
    // is added with 0. The sparse one below leaves it out, since a listed zero would knock out.
    const TintList dense = ColorOf(SetAllSeparations(MakeFlatPaint(Tints({{0, 0.3f}})), Space({0, 2}), false));
    EXPECT_TRUE(dense == Tints({{0, 0.3f}, {2, 0.0f}}));
    ASSERT_EQ(dense.size(), 2u);
    const TintList sparse =
        ColorOf(SetAllSeparations(MakeFlatPaint(Tints({{0, 0.3f}}, true)), Space({0, 2}), false));
    ASSERT_EQ(sparse.size(), 1u);
    EXPECT_TRUE(sparse.IsSparse());
    // An "All" colour spreads its value; an "All" space takes the first value.
    const TintList spread = Retarget(TintList(0.6f), Space({1, 2}));
    EXPECT_FALSE(spread.IsAll());
    ASSERT_EQ(spread.size(), 2u);
    EXPECT_EQ(spread.GetValue(Process(1)), 0.6f);
    EXPECT_EQ(spread.GetValue(Process(2)), 0.6f);
    KvelColor::SeparationSet everything;
    everything.SetAll(true);
    // Yellow comes first in the list, so its 0.4 is taken although cyan's 0.9 is larger.
    EXPECT_FLOAT_EQ(Retarget(Tints({{2, 0.4f}, {0, 0.9f}}), everything).GetAllValue(), 0.4f);

    // A shading on "All" takes the output of the space's first separation.
    const auto linear = ConvertPaint(flat, Paint::LinearShading);
    const auto onAll = SetAllSeparations(linear, Space({3}), true);
    const auto& shading = static_cast<const LinearShadingPaint&>(*onAll);
    EXPECT_TRUE(shading.GetChannelList().IsAll());
    // The flat source listed cyan and then black, so black reads output 1, and that index becomes
    // the "All" value. The function keeps its two outputs.
    EXPECT_EQ(shading.GetChannelList().GetAllValue(), 1);
    EXPECT_EQ(shading.GetColorFunction()->GetOutputCount(), 2);
    const auto spreadPaint = SetAllSeparations(linear, Space({1, 0, 2}), false);
    const auto& channels = static_cast<const LinearShadingPaint&>(*spreadPaint).GetChannelList();
    ASSERT_EQ(channels.size(), 3u);
    // Magenta is not in the source and gets -1, which drives nothing. Cyan still points to output
    // 0 even though it is now second in the list, so a position in the list must not be used as an
    // output index.
    EXPECT_EQ(channels.GetEntries()[0].value, -1);
    EXPECT_EQ(channels.GetEntries()[1].value, 0);
    EXPECT_EQ(static_cast<const LinearShadingPaint&>(*spreadPaint).GetColorFunction()->GetOutputCount(), 3);

    // A pattern's colour goes the same way.
    PatternPaintFactory pattern;
    pattern.GetColor() = Tints({{0, 0.3f}, {3, 0.8f}});
    const auto patternAll = SetAllSeparations(pattern.CreatePaint(), Space({0}), true);
    EXPECT_FLOAT_EQ(static_cast<const PatternPaint&>(*patternAll).GetColor().GetAllValue(), 0.8f);
    // Other kinds are copied.
    const auto mesh = DefaultShadingPaintFactory(Paint::CoonsPatchShading, KvelColor::ChannelList()).CreatePaint();
    EXPECT_TRUE(*SetAllSeparations(mesh, Space({0}), true) == *mesh);
}

TEST(PaintConversionsTest, FunctionAndMappingReplacements) {
    const auto linear = std::static_pointer_cast<const LinearShadingPaint>(
        ConvertPaint(MakeFlatPaint(Tints({{0, 1.0f}})), Paint::LinearShading));
    const float c0[] = {0.2f};
    const float c1[] = {0.9f};
    const auto function = std::make_shared<ExponentialColorFunction>(c0, c1, 1, 2.0);
    KvelColor::ChannelList channels;
    channels.GetEntries().emplace_back(0, &Process(3));
    // The paint receives its own copy of the function together with the new channels, while the
    // geometry stays. The channels have to come along because their indices refer to the outputs
    // of the new function.
    const auto changed = WithColorFunction(linear, function, channels);
    const auto& paint = static_cast<const LinearShadingPaint&>(*changed);
    EXPECT_NE(paint.GetColorFunction(), function);
    EXPECT_TRUE(*paint.GetColorFunction() == *function);
    EXPECT_EQ(&paint.GetChannelList().GetEntries()[0].GetSeparation(), &Process(3));
    EXPECT_EQ(paint.GetEnd(), linear->GetEnd());

    ChannelMapping mapping;
    mapping.SetAll(true);
    mapping.SetAllValue(PictureChannel{0, true});
    const auto picture = std::static_pointer_cast<const PicturePaint>(PicturePaintFactory().CreatePaint());
    const auto mapped = WithChannelMapping(picture, mapping);
    EXPECT_TRUE(static_cast<const PicturePaint&>(*mapped).GetChannelMapping().IsAll());
    // The mapping is on "All" already, so its channel and inverted flag pass through unchanged.
    const auto onAll = SetAllSeparations(mapped, Space({0}), true);
    EXPECT_EQ(static_cast<const PicturePaint&>(*onAll).GetChannelMapping().GetAllValue(), (PictureChannel{0, true}));
}

}  // namespace
