// Tracing pictures into outlines: where a channel passes a test, where a
// picture differs from a colour; the row runs handed to the tracer, the
// region limit, the colour request kept for the next call, the placement of
// a traced path, and the colours a content uses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "ContentClasses.h"
#include "OvTestSupport.h"
#include "PathBuilder.h"
#include "PatternTiling.h"
#include "PictureTestSupport.h"
#include "Vectorizers.h"

using namespace KvelDoc;

namespace vectorizers_test {

void Ready() {
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
}

SampleTest Above(int32_t threshold) {
    return [threshold](uint8_t v) { return v > threshold; };
}

// The row runs of one picture line, through the tracer's own hook.
class RowProbe : public AlphaVectorizer {
public:
    using AlphaVectorizer::AlphaVectorizer;
    using AlphaVectorizer::FetchRow;
};

std::vector<int32_t> FirstRow(const std::vector<uint8_t>& line, int32_t threshold) {
    Ready();
    const int32_t width = static_cast<int32_t>(line.size());
    auto paint = picture_support::MakePaint(picture_support::MakeSource(width, 1, 1, 0, line), 1, false);
    const ChannelTests tests{{0, false}};
    RowProbe probe(nullptr, *paint, &tests, Above(threshold));
    // The tracer's own buffer holds width + 2 values.
    std::vector<int32_t> runs(size_t(width) + 2, -7);
    EXPECT_EQ(probe.FetchRow(runs.data()), 0);
    const auto end = std::find(runs.begin(), runs.end(), KvelSetop::kRowEnd);
    EXPECT_NE(end, runs.end());
    return std::vector<int32_t>(runs.begin(), end + 1);
}

// Every pixel of the grid against the mask.
void ExpectMask(const KvelObj::Compound& compound, int32_t width, int32_t height, const std::vector<uint8_t>& mask,
                const std::string& name) {
    const std::vector<picture_support::TracedPolygon> polygons = picture_support::PolygonsOf(compound);
    int32_t wrong = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (picture_support::PixelInside(polygons, x, y) != (mask[size_t(y) * size_t(width) + size_t(x)] != 0)) ++wrong;
    EXPECT_EQ(wrong, 0) << name;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string bytes = ovtest::ReadFileBytes(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A picture that counts the streams read from it.
class CountingSource : public KvelImg::FromScratchPictureSource {
public:
    CountingSource(int32_t w, int32_t h) : FromScratchPictureSource(w, h, 1, 0, nullptr) {}
    std::shared_ptr<KvelImg::RandomAccessPictureStream> CreateRandomAccessStream() override {
        ++streams;
        return FromScratchPictureSource::CreateRandomAccessStream();
    }
    int32_t streams = 0;
};


TEST(VectorizersTest, EdgeCases) {
    Ready();
    // A fully transparent alpha under "greater than 0": nothing, not null.
    {
        auto paint = picture_support::MakePaint(picture_support::MakeSource(8, 6, 1, 1, std::vector<uint8_t>(8 * 6 * 2, 0)), 1, true);
        std::unique_ptr<KvelObj::Compound> c(VectorizeAlpha(nullptr, *paint, {{1, false}}, Above(0)));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsEmpty());
    }
    // Row runs: a last pixel that matches ends the list with the width.
    struct RowCase {
        std::vector<uint8_t> line;
        std::vector<int32_t> runs;
    };
    const RowCase rows[] = {
        {{0, 9, 9, 0, 9}, {1, 3, 4, 5, KvelSetop::kRowEnd}},
        {{9, 9, 9}, {0, 3, KvelSetop::kRowEnd}},
        {{0, 0}, {KvelSetop::kRowEnd}},
        {{9, 0, 9, 0, 9}, {0, 1, 2, 3, 4, 5, KvelSetop::kRowEnd}},
    };
    for (const RowCase& row : rows) EXPECT_EQ(FirstRow(row.line, 5), row.runs);
    // 40 dots a line, every line: too fragmented, null; three bars: traced.
    {
        const int32_t w = 160, h = 40;
        std::vector<uint8_t> dots(size_t(w) * h, 0), bars(size_t(w) * h, 0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                dots[size_t(y) * w + x] = (x % 4 == 1 && y % 2 == 0) ? 255 : 0;
                bars[size_t(y) * w + x] = (x / 20) % 3 == 0 ? 255 : 0;
            }
        auto dotted = picture_support::MakePaint(picture_support::MakeSource(w, h, 1, 0, dots), 1, false);
        EXPECT_EQ(std::unique_ptr<KvelObj::Compound>(VectorizeAlpha(nullptr, *dotted, {{0, false}}, Above(0))), nullptr);
        auto barred = picture_support::MakePaint(picture_support::MakeSource(w, h, 1, 0, bars), 1, false);
        std::unique_ptr<KvelObj::Compound> c(VectorizeAlpha(nullptr, *barred, {{0, false}}, Above(0)));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(picture_support::PolygonsOf(*c).size(), 3u);
    }
    // Tolerance 0.1 rounds to 26: 26 in every channel is no difference, 27
    // in one is.
    {
        KvelColor::TintList reference;
        for (int32_t c = 0; c < 3; ++c) reference.GetEntries().emplace_back(0.5f, &picture_support::Process(c));
        const uint8_t r = 128;  // 0.5 x 255 rounded away from zero
        const std::vector<uint8_t> pixels = {uint8_t(r + 26), uint8_t(r - 26), uint8_t(r + 26),
                                             r, uint8_t(r + 27), r};
        auto paint = picture_support::MakePaint(picture_support::MakeSource(2, 1, 3, 0, pixels), 3, false);
        std::unique_ptr<KvelObj::Compound> c(VectorizeColor(nullptr, paint, reference, false, false, 0, 0.1));
        ExpectMask(*c, 2, 1, {0, 1}, "tolerance");
    }
    // The same request twice: equal compounds, the second read nothing.
    {
        auto source = std::make_shared<CountingSource>(6, 4);
        std::vector<uint8_t> bytes(24, 0);
        bytes[7] = bytes[8] = 200;
        source->GetDataProvider()->Write(bytes.data(), 24);
        auto paint = picture_support::MakePaint(source, 1, false);
        KvelColor::TintList white;
        white.GetEntries().emplace_back(0.0f, &picture_support::Process(0));
        std::unique_ptr<KvelObj::Compound> first(VectorizeColor(nullptr, paint, white, true, false, 2, 0.05));
        const int32_t streams = source->streams;
        std::unique_ptr<KvelObj::Compound> second(VectorizeColor(nullptr, paint, white, true, false, 2, 0.05));
        EXPECT_EQ(source->streams, streams);
        EXPECT_GT(streams, 0);
        ASSERT_EQ(picture_support::PolygonsOf(*first).size(), 1u);
        EXPECT_EQ(picture_support::PolygonsOf(*first)[0].x, picture_support::PolygonsOf(*second)[0].x);
        EXPECT_EQ(picture_support::PolygonsOf(*first)[0].y, picture_support::PolygonsOf(*second)[0].y);
        ExpectMask(*second, 6, 4, {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "cached");
    }
}

// The process-wide answer is not given for a picture whose source was
// replaced or that was placed elsewhere.
TEST(VectorizersTest, ColorRequestFollowsPictureChanges) {
    Ready();
    KvelColor::TintList white;
    white.GetEntries().emplace_back(0.0f, &picture_support::Process(0));
    std::vector<uint8_t> left(16, 0), right(16, 0);
    left[0] = 255;
    right[15] = 255;
    auto paint = picture_support::MakePaint(picture_support::MakeSource(4, 4, 1, 0, left), 1, false);
    std::unique_ptr<KvelObj::Compound> before(VectorizeColor(nullptr, paint, white, false, false, 0, 0));
    ExpectMask(*before, 4, 4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "before");
    paint->GetPicture()->SetSource(picture_support::MakeSource(4, 4, 1, 0, right));
    std::unique_ptr<KvelObj::Compound> after(VectorizeColor(nullptr, paint, white, false, false, 0, 0));
    ExpectMask(*after, 4, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "source replaced");
    // An equal paint placed elsewhere over the same picture is traced again.
    auto counting = std::make_shared<CountingSource>(4, 4);
    counting->GetDataProvider()->Write(left.data(), 16);
    auto here = picture_support::MakePaint(counting, 1, false);
    std::unique_ptr<KvelObj::Compound> first(VectorizeColor(nullptr, here, white, false, false, 0, 0));
    const int32_t streams = counting->streams;
    KvelPaint::PicturePaintFactory moved(*here);
    moved.GetTransformation() = KvelPaint::Transformation(2, 0, 0, 2, 5, 5);
    auto placed = std::static_pointer_cast<const KvelPaint::PicturePaint>(moved.CreatePaint());
    std::unique_ptr<KvelObj::Compound> again(VectorizeColor(nullptr, placed, white, false, false, 0, 0));
    EXPECT_GT(counting->streams, streams);
    ExpectMask(*again, 4, 4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "moved");
}

// Seeded pictures: every pixel centre lies inside the traced outlines
// exactly where numpy's mask is set.
TEST(VectorizersTest, OutlinesAgreeWithNumpyMasks) {
    Ready();
    ovtest::ScratchDir scratch;
    for (const char* seed : {"348", "7"}) {
        std::string out;
        ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                          ovtest::SourceFile("editor/KvelDoc/Core/Tests/picture_masks.py"),
                                          scratch.Path(), seed},
                                         out),
                  0);
        std::ifstream cases(scratch.File("cases.txt"));
        int32_t alphaCases = 0, colorCases = 0;
        for (std::string line; std::getline(cases, line);) {
            std::istringstream in(line);
            std::string kind, name;
            int32_t w = 0, h = 0;
            in >> kind >> name >> w >> h;
            const std::vector<uint8_t> pixels = ReadBytes(scratch.File(name + ".raw"));
            const std::vector<uint8_t> mask = ReadBytes(scratch.File(name + ".mask"));
            ASSERT_EQ(mask.size(), size_t(w) * size_t(h)) << name;
            if (kind == "alpha") {
                int32_t channels = 0, channel = 0, invert = 0, threshold = 0;
                in >> channels >> channel >> invert >> threshold;
                ASSERT_EQ(pixels.size(), mask.size() * size_t(channels));
                auto paint = picture_support::MakePaint(picture_support::MakeSource(w, h, channels, 0, pixels), channels, false);
                std::unique_ptr<KvelObj::Compound> c(
                    VectorizeAlpha(nullptr, *paint, {{channel, invert != 0}}, Above(threshold)));
                ASSERT_NE(c, nullptr) << name;
                ExpectMask(*c, w, h, mask, name);
                ++alphaCases;
            } else {
                int32_t colors = 0, alpha = 0, inverted = 0;
                double tolerance = 0;
                in >> colors >> alpha >> inverted >> tolerance;
                KvelColor::TintList reference;
                for (int32_t c = 0; c < colors; ++c) {
                    float t = 0;
                    in >> t;
                    reference.GetEntries().emplace_back(t, &picture_support::Process(c));
                }
                auto paint = picture_support::MakePaint(picture_support::MakeSource(w, h, colors, alpha, pixels), colors, alpha != 0, inverted != 0);
                std::unique_ptr<KvelObj::Compound> c(
                    VectorizeColor(nullptr, paint, reference, false, false, 0, tolerance));
                ExpectMask(*c, w, h, mask, name);
                ++colorCases;
            }
        }
        EXPECT_EQ(alphaCases, 24);
        EXPECT_EQ(colorCases, 32);
    }
}

// A line of alternating pixels fills the tracer's row to width + 2.
TEST(VectorizersTest, AlternatingLineFillsTheRow) {
    Ready();
    for (const int32_t width : {1, 2, 1001, 4096}) {
        std::vector<uint8_t> line(static_cast<size_t>(width));
        for (int32_t x = 0; x < width; ++x) line[size_t(x)] = x % 2 == 0 ? 255 : 0;
        const std::vector<int32_t> runs = FirstRow(line, 0);
        EXPECT_EQ(runs.size(), size_t(width) + (width % 2 == 1 ? 2 : 1)) << width;
        auto paint = picture_support::MakePaint(picture_support::MakeSource(width, 3, 1, 0, [&] {
                                   std::vector<uint8_t> all;
                                   for (int i = 0; i < 3; ++i) all.insert(all.end(), line.begin(), line.end());
                                   return all;
                               }()),
                               1, false);
        std::unique_ptr<KvelObj::Compound> c(VectorizeAlpha(nullptr, *paint, {{0, false}}, Above(0)));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(picture_support::PolygonsOf(*c).size(), size_t((width + 1) / 2)) << width;
    }
}

// A picture a million pixels long either way ends in a bounded run.
TEST(VectorizersTest, MillionPixelPictures) {
    Ready();
    const int32_t n = 1000000;
    std::vector<uint8_t> alternating(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) alternating[size_t(i)] = i % 2 == 0 ? 255 : 0;
    // One line of half a million runs: more boundaries open at once than
    // the tracer can name. The alpha trace stops; the colour trace is empty.
    {
        auto paint = picture_support::MakePaint(picture_support::MakeSource(n, 1, 1, 0, alternating), 1, false);
        EXPECT_EQ(std::unique_ptr<KvelObj::Compound>(VectorizeAlpha(nullptr, *paint, {{0, false}}, Above(0))), nullptr);
        KvelColor::TintList white;
        white.GetEntries().emplace_back(0.0f, &picture_support::Process(0));
        std::unique_ptr<KvelObj::Compound> c(VectorizeColor(nullptr, paint, white, false, false, 0, 0));
        EXPECT_TRUE(c->IsEmpty());
    }
    // One column a million lines high, solid: one outline.
    {
        auto paint = picture_support::MakePaint(picture_support::MakeSource(1, n, 1, 0, std::vector<uint8_t>(size_t(n), 255)), 1, false);
        std::unique_ptr<KvelObj::Compound> c(VectorizeAlpha(nullptr, *paint, {{0, false}}, Above(0)));
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(picture_support::PolygonsOf(*c).size(), 1u);
    }
    // A picture that cannot be read stops the trace.
    {
        auto source = picture_support::MakeSource(4, 4, 1, 0, std::vector<uint8_t>(16, 255));
        source->SetUnreadable(true);
        auto paint = picture_support::MakePaint(source, 1, false);
        EXPECT_EQ(std::unique_ptr<KvelObj::Compound>(VectorizeAlpha(nullptr, *paint, {{0, false}}, Above(0))), nullptr);
    }
    // An empty test is refused.
    auto paint = picture_support::MakePaint(picture_support::MakeSource(2, 2, 1, 0, std::vector<uint8_t>(4, 255)), 1, false);
    EXPECT_THROW(VectorizeAlpha(nullptr, *paint, {{0, false}}, SampleTest()), boost::bad_function_call);
}

// A traced path lies over the picture where the paint places it.
TEST(VectorizersTest, TracedPathIsPlacedOverThePicture) {
    Ready();
    // 4 x 2 pixels, the right half of the first line set; the picture's
    // unit square placed over 4000 x 2000 units at (1000, 500).
    const std::vector<uint8_t> bytes = {0, 0, 255, 255, 0, 0, 0, 0};
    auto paint = picture_support::MakePaint(picture_support::MakeSource(4, 2, 1, 0, bytes), 1, false, false,
                           KvelPaint::Transformation(4000, 0, 0, 2000, 1000, 500));
    std::unique_ptr<Path> path(MakePathFromAlphaCompound(*paint, VectorizeAlpha(nullptr, *paint, {{0, false}}, Above(0))));
    // v = 0 at the first line, which the unit square puts at the top.
    const KvelObj::Rectangle box = path->GetBoundingBox(4, 1.0);
    EXPECT_EQ(box, KvelObj::Rectangle(3000, 1500, 2000, 1000));
}

// The inks of a content's fills and strokes, each once.
TEST(VectorizersTest, UsedColorsOfAContent) {
    Ready();
    KvelColor::Representation orange, green;
    orange.SetRgb255(255, 128, 0);
    green.SetRgb255(0, 160, 0);
    const auto& spotA = *KvelColor::SeparationManager::Instance().GetOrAdd(u"Trace Orange", u"Trace Orange", -1,
                                                                            KvelColor::Normal, orange);
    const auto& spotB = *KvelColor::SeparationManager::Instance().GetOrAdd(u"Trace Green", u"Trace Green", -1,
                                                                           KvelColor::Normal, green);
    const auto flat = [](std::vector<const KvelColor::Separation*> inks) {
        KvelColor::TintList list;
        for (const auto* ink : inks) list.GetEntries().emplace_back(1.0f, ink);
        return KvelPaint::MakeFlatPaint(list);
    };
    FormContent content;
    auto* both = new Path(KvelObj::MakeRectanglePath(KvelObj::Rectangle(0, 0, 1000, 1000)));
    both->SetFillPaint(flat({&spotA}));
    both->SetStrokePaint(flat({&spotB}));
    both->SetLineWidth(100);
    content.AddObject(both);
    auto* process = new Path(KvelObj::MakeRectanglePath(KvelObj::Rectangle(0, 0, 500, 500)));
    process->SetFillPaint(flat({&picture_support::Process(0), &picture_support::Process(3), &spotA}));
    content.AddObject(process);
    const KvelColor::SeparationSet used = CollectUsedColors(content);
    ASSERT_EQ(used.size(), 4u);
    for (const auto* ink : {&spotA, &spotB, &picture_support::Process(0), &picture_support::Process(3)}) EXPECT_NE(used.Find(*ink), used.end());
}

}  // namespace vectorizers_test
