// Picture paints: the checked mask channel and mapping, default mappings
// from channel names, the inverted flag and effective resolutions; pattern
// paints' values and equality.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GMatrixBase.h"
#include "GOImageInterface.h"
#include "KvelPaintTestSupport.h"
#include "OvTestSupport.h"
#include "PatternPaint.h"
#include "PictureData.h"
#include "PicturePaint.h"

namespace {

using namespace KvelPaint;
using kvelpainttest::Process;

// A picture of named ink channels and alpha channels; nothing is read.
class NamedSource : public KvelImg::PictureSource {
public:
    // The number of names is the number of colour channels, and alpha channels are numbered after
    // them: three names and one alpha give channels 0 to 2 for colour and 3 for alpha.
    NamedSource(std::vector<KvelImg::uni16string> names, int32_t alpha, int32_t width = 300, int32_t height = 150)
        : PictureSource(false), fNames(std::move(names)), fAlpha(alpha), fWidth(width), fHeight(height) {}
    std::shared_ptr<KvelImg::PictureStream> CreateStream() override { return nullptr; }
    int32_t GetSourceKind() const override { return 1; }
    // Sources are the same only if they are one object, so two pictures with identical names and
    // sizes still differ.
    bool IsSameAs(const PictureSource& other) const override { return this == &other; }
    KvelImg::PictureColorSpace GetColorSpace() const override { return KvelImg::kPictureInks; }
    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetBitsPerComponent() const override { return 8; }
    int32_t GetColorChannelCount() const override { return static_cast<int32_t>(fNames.size()); }
    int32_t GetAlphaChannelCount() const override { return fAlpha; }
    // The name "!" makes the source throw, which lets a test check that one bad channel name does
    // not spoil the mapping of the others.
    KvelImg::uni16string GetChannelName(int32_t index) const override {
        if (fNames.at(static_cast<size_t>(index)) == u"!") throw std::logic_error("unreadable channel");
        return fNames.at(static_cast<size_t>(index));
    }
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<KvelImg::ColorTable> GetColorTable() const override { return nullptr; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return nullptr; }

private:
    std::vector<KvelImg::uni16string> fNames;
    int32_t fAlpha;
    int32_t fWidth;
    int32_t fHeight;
};

// Each call creates a new source. Tests that need two paints with the same picture must keep the
// pointer and pass it twice.
PicturePointer Picture(std::vector<KvelImg::uni16string> names, int32_t alpha) {
    return KvelImg::PictureData::Create(std::make_shared<NamedSource>(std::move(names), alpha));
}

// Values go in through the factory as given, so the paint that comes out shows what was corrected
// on the way.
std::shared_ptr<const PicturePaint> PaintOf(const PicturePointer& picture, int32_t mask, const ChannelMapping& mapping,
                                          bool inverted = false, const Transformation& m = Transformation()) {
    PicturePaintFactory factory(mapping);
    factory.GetTransformation() = m;
    factory.GetPicture() = picture;
    factory.GetMaskChannel() = mask;
    factory.GetMaskInverted() = inverted;
    return std::static_pointer_cast<const PicturePaint>(factory.CreatePaint());
}

// The pairs are (process index, picture channel), and no channel is inverted.
ChannelMapping Mapping(std::vector<std::pair<int, int>> entries, bool sparse = false) {
    ChannelMapping mapping;
    mapping.SetAllValue(PictureChannel());
    mapping.SetSparse(sparse);
    for (const auto& e : entries) mapping.GetEntries().emplace_back(PictureChannel{e.second, false}, &Process(e.first));
    return mapping;
}

// A mask index outside the picture is not an error. It falls back to the alpha channel if there is
// one and otherwise to -1, which means no mask.
TEST(PicturePaintTest, AMaskChannelThePictureLacksBecomesItsAlphaOrNone) {
    // Three colours and one alpha make 0 to 3 the valid indices, so 5 is replaced by 3, the alpha
    // channel.
    const auto withAlpha = PaintOf(Picture({u"Cyan", u"Magenta", u"Yellow"}, 1), 5, Mapping({}));
    EXPECT_EQ(withAlpha->GetMaskChannel(), 3);
    const auto without = PaintOf(Picture({u"Cyan", u"Magenta", u"Yellow"}, 0), 5, Mapping({}), true);
    EXPECT_EQ(without->GetMaskChannel(), -1);
    // Only -1 asks for no mask. Another negative index such as -3 counts as a channel the picture
    // lacks, so it becomes 1, the alpha after the single colour.
    const auto negative = PaintOf(Picture({u"Cyan"}, 1), -3, Mapping({}));
    EXPECT_EQ(negative->GetMaskChannel(), 1);
    // A colour channel is a valid mask too. Index 0 stays although an alpha channel exists, and
    // the inverted flag stays with it.
    const auto kept = PaintOf(Picture({u"Cyan"}, 1), 0, Mapping({}), true);
    EXPECT_EQ(kept->GetMaskChannel(), 0);
    EXPECT_TRUE(kept->IsMaskInverted());
    // A factory made from the paint takes the corrected value.
    PicturePaintFactory factory(*withAlpha);
    EXPECT_EQ(factory.GetMaskChannel(), 3);
}

// Inverting has no meaning without a mask. The flag is dropped both when a paint is made without
// one and when an existing mask is removed.
TEST(PicturePaintTest, NoMaskChannelClearsTheInvertedFlag) {
    const auto paint = PaintOf(Picture({u"Cyan"}, 1), -1, Mapping({}), true);
    EXPECT_FALSE(paint->IsMaskInverted());
    const auto masked = WithMaskChannel(*PaintOf(Picture({u"Cyan"}, 1), 1, Mapping({}), true), -1);
    EXPECT_FALSE(static_cast<const PicturePaint&>(*masked).IsMaskInverted());
    EXPECT_EQ(static_cast<const PicturePaint&>(*masked).GetMaskChannel(), -1);
}

// One channel index beyond the picture makes the whole mapping invalid. It is not repaired entry
// by entry but replaced by the default built from the channel names.
TEST(PicturePaintTest, AnInvalidMappingIsReplacedKeepingItsSparseFlag) {
    const auto picture = Picture({u"Cyan", u"Magenta", u"Yellow", u"Black"}, 0);
    // The picture has channels 0 to 3, so 4 is one past the end. The new mapping has four entries
    // although the rejected one had a single entry.
    const auto paint = PaintOf(picture, -1, Mapping({{0, 4}}, true));
    const ChannelMapping& mapping = paint->GetChannelMapping();
    EXPECT_TRUE(mapping.IsSparse());
    ASSERT_EQ(mapping.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mapping.Find(Process(i))->value.channel, i) << i;
    // Negative indices and the highest channel are valid.
    const auto valid = PaintOf(picture, -1, Mapping({{0, 3}, {1, -1}}));
    // The two entries show that the mapping was kept, since the default for this picture would
    // have four.
    EXPECT_EQ(valid->GetChannelMapping().size(), 2u);
    // An "All" mapping counts its all value only.
    ChannelMapping all;
    all.SetAll(true);
    all.SetAllValue(PictureChannel{4, true});
    // Channel 4 is out of range here as well. The default that replaces it is built from the four
    // ink names and so is no longer on "All".
    EXPECT_FALSE(PaintOf(picture, -1, all)->GetChannelMapping().IsAll());
    all.SetAllValue(PictureChannel{3, true});
    EXPECT_TRUE(PaintOf(picture, -1, all)->GetChannelMapping().IsAll());
}

TEST(PicturePaintTest, DefaultMappingsFollowTheChannelNames) {
    // A name that matches no separation is skipped without moving the others: black keeps its
    // picture channel, 2, although it is the second entry.
    const ChannelMapping cmyk = MakeDefaultPictureMapping(Picture({u"Cyan", u"Unknown", u"Black"}, 0));
    EXPECT_FALSE(cmyk.IsAll());
    ASSERT_EQ(cmyk.size(), 2u);
    EXPECT_EQ(cmyk.Find(Process(0))->value.channel, 0);
    EXPECT_EQ(cmyk.Find(Process(3))->value.channel, 2);
    EXPECT_EQ(cmyk.GetAllValue().channel, -1);
    // "None" gives no entry, "Gray" goes to black, and the channel whose name throws is passed
    // over, so a single entry remains.
    const ChannelMapping gray = MakeDefaultPictureMapping(Picture({u"None", u"Gray", u"!"}, 0));
    ASSERT_EQ(gray.size(), 1u);
    EXPECT_EQ(gray.Find(Process(3))->value.channel, 1);
    // One channel named "All" takes precedence over the named inks around it. The mapping then has
    // no entries, and its all value holds that channel's index, 1.
    const ChannelMapping all = MakeDefaultPictureMapping(Picture({u"Cyan", u"All", u"Black"}, 0));
    EXPECT_TRUE(all.IsAll());
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(all.GetAllValue().channel, 1);
}

TEST(PicturePaintTest, EqualityUsesTheCheckedValues) {
    const auto picture = Picture({u"Cyan", u"Magenta"}, 1);
    // With two colours and one alpha, mask 7 is corrected to 2, so this paint equals the next one,
    // which asks for 2 directly. The reversed mapping entries show that their order does not
    // count.
    const auto a = PaintOf(picture, 7, Mapping({{0, 0}, {1, 1}}));
    const auto b = PaintOf(picture, 2, Mapping({{1, 1}, {0, 0}}));
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a == *PaintOf(picture, -1, Mapping({{0, 0}, {1, 1}})));
    // Same names and sizes, but another source object, so the paints differ.
    EXPECT_FALSE(*a == *PaintOf(Picture({u"Cyan", u"Magenta"}, 1), 2, Mapping({{0, 0}, {1, 1}})));
    EXPECT_FALSE(*a == *PaintOf(picture, 2, Mapping({{0, 0}, {1, 1}}), true));
    // The transformation counts for pictures, in contrast to flat paints, because it places the
    // image.
    EXPECT_FALSE(*a == *PaintOf(picture, 2, Mapping({{0, 0}, {1, 1}}), false, Transformation(2, 0, 0, 1, 0, 0)));
    EXPECT_FALSE(*a == *PaintOf(picture, 2, Mapping({{0, 0}, {1, 1}}, true)));
    const auto space = a->GetColorSpace();
    ASSERT_EQ(space.size(), 2u);
    EXPECT_EQ(&space.GetEntries()[1].GetSeparation(), &Process(1));
    EXPECT_TRUE(*a == *a->CreateFactory()->CreatePaint());
}

// The resolution is the number of pixels divided by the placed size in inches. Coordinates are
// thousandths of a point, so 72000 is one inch.
TEST(PicturePaintTest, EffectiveResolutions) {
    const auto picture = Picture({u"Cyan"}, 0);
    struct Case {
        Transformation m;
        double horizontal;
        double vertical;
    };
    // The picture is 300 by 150 pixels. At 36000 by 144000, half an inch by two inches, that gives
    // 300 / 0.5 = 600 and 150 / 2 = 75. In the quarter turn the height is half an inch, hence 150
    // / 0.5 = 300. In the sheared case the side vector is about 87658 long, which would give
    // roughly 123, but the distance between the rows is still 72000, so 150 is expected. A side
    // that collapses gives 0.
    const Case cases[] = {
        {Transformation(72000, 0, 0, 72000, 0, 0), 300, 150},
        {Transformation(36000, 0, 0, 144000, 5, 5), 600, 75},
        // Turned a quarter: the width runs up the page.
        {Transformation(0, 72000, -36000, 0, 0, 0), 300, 300},
        // Sheared: the rows stay as far apart as without the shear.
        {Transformation(72000, 0, 50000, 72000, 0, 0), 300, 150},
        // A collapsed width divides by nothing.
        {Transformation(0, 0, 0, 72000, 0, 0), 0, 150},
        {Transformation(72000, 0, 72000, 0, 0, 0), 300, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GetHorizontalResolution(*picture, c.m), c.horizontal, 1e-9) << c.m.a << " " << c.m.b;
        EXPECT_NEAR(GetVerticalResolution(*picture, c.m), c.vertical, 1e-9) << c.m.c << " " << c.m.d;
    }
    // The overloads that take a paint use its own picture and transformation, so they must agree
    // with the first case above.
    const auto paint = PaintOf(picture, -1, Mapping({}), false, Transformation(72000, 0, 0, 72000, 0, 0));
    EXPECT_DOUBLE_EQ(GetHorizontalResolution(paint), 300);
    EXPECT_DOUBLE_EQ(GetVerticalResolution(paint), 150);
}

// Every image placement of the corpus (its matrix in points, read by
// pikepdf) has the resolutions the engine computes for it.
TEST(PicturePaintTest, CorpusPlacementsHaveTheEnginesResolutions) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    // Without a corpus the comparison cannot run, so the test is skipped and does not fail.
    if (files.empty()) GTEST_SKIP() << "no corpus";
    // The script gets all files in one call and prints one line for each placement: four matrix
    // values, then the width and height in pixels.
    std::vector<std::string> args = {"/usr/bin/python3",
                                     ovtest::SourceFile("editor/KvelPaint/Tests/image_placements.py")};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0);
    std::istringstream lines(output);
    int placements = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        double a, b, c, d;
        int32_t width, height;
        // Stops at the first malformed line, since the comparison below would otherwise use values
        // that were not read.
        ASSERT_TRUE(static_cast<bool>(in >> a >> b >> c >> d >> width >> height)) << line;
        // The channel name is arbitrary here; the width and height are what the resolution needs.
        const auto picture = KvelImg::PictureData::Create(std::make_shared<NamedSource>(
            std::vector<KvelImg::uni16string>{u"Black"}, 0, width, height));
        double horizontal = 0, vertical = 0;
        GOImageInterface::ComputeResolution(GMatrixBase<double>(a, b, c, d, 0, 0), width, height, horizontal,
                                            vertical);
        // The engine takes the matrix in points and the paint in thousandths of a point, hence the
        // factor 1000. The offset is zero in both because moving an image does not change its
        // resolution.
        const Transformation m(a * 1000, b * 1000, c * 1000, d * 1000, 0, 0);
        // The tolerance grows with the expected value, so at 300 it is 3e-7. Below 1 it stays at
        // 1e-9, which keeps it usable when the resolution is 0.
        EXPECT_NEAR(GetHorizontalResolution(*picture, m), horizontal, 1e-9 * std::max(1.0, horizontal)) << line;
        EXPECT_NEAR(GetVerticalResolution(*picture, m), vertical, 1e-9 * std::max(1.0, vertical)) << line;
        ++placements;
    }
    std::printf("%d image placements\n", placements);
    // Guards against a run that passes because the script found little or nothing to compare.
    EXPECT_GT(placements, 100);
}

TEST(PatternPaintTest, ValuesAndEquality) {
    // This pointer has an address but no owner, so nothing is deleted when the last copy goes. The
    // test needs it to be non-null and to compare it, and there is no real content behind it that
    // could be read.
    const std::shared_ptr<KvelDoc::FormContent> cell(std::shared_ptr<void>(),
                                                     reinterpret_cast<KvelDoc::FormContent*>(0x10));
    KvelColor::TintList cyan;
    cyan.GetEntries().emplace_back(0.5f, &Process(0));
    PatternPaintFactory factory;
    EXPECT_EQ(factory.GetType(), KvelPaint::Paint::Pattern);
    EXPECT_EQ(factory.GetBoundingBox(), KvelObj::Rectangle(0, 0, 0, 0));
    // The factory has no content yet, so the paint has no cell, and its empty colour gives an
    // empty colour space.
    EXPECT_FALSE(static_cast<const PatternPaint&>(*factory.CreatePaint()).HasCell());
    EXPECT_TRUE(factory.CreatePaint()->GetColorSpace().empty());
    factory.GetContent() = cell;
    factory.GetBoundingBox() = KvelObj::Rectangle(0, 0, 1000, 2000);
    factory.GetStep() = KvelObj::Point(1000, 2000);
    factory.GetColor() = cyan;
    factory.GetUncolored() = true;
    const auto first = factory.CreatePaint();
    const auto& pattern = static_cast<const PatternPaint&>(*first);
    EXPECT_TRUE(pattern.HasCell());
    EXPECT_EQ(pattern.GetContent(), cell.get());
    EXPECT_TRUE(pattern.GetImpl().changed);
    ASSERT_EQ(first->GetColorSpace().size(), 1u);
    // Transformations and the uncoloured flag do not count.
    factory.GetTransformation() = Transformation(2, 0, 0, 2, 0, 0);
    factory.GetUncolored() = false;
    EXPECT_TRUE(*first == *factory.CreatePaint());
    // The sign of the step counts, even though the distance between cells is the same.
    factory.GetStep() = KvelObj::Point(-1000, 2000);
    EXPECT_FALSE(*first == *factory.CreatePaint());
    // The step is put back first, so that the colour is the one relevant difference in the next
    // check.
    factory.GetStep() = KvelObj::Point(1000, 2000);
    factory.GetColor().GetEntries()[0].value = 0.6f;
    EXPECT_FALSE(*first == *factory.CreatePaint());
    const auto copy = first->CreateFactory()->CreatePaint();
    EXPECT_TRUE(*copy == *first);
    // The copy is equal but has its own implementation object, so the two patterns do not share
    // state.
    EXPECT_NE(&static_cast<const PatternPaint&>(*copy).GetImpl(), &pattern.GetImpl());
}

}  // namespace
