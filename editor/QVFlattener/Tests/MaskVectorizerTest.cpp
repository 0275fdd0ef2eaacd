// The mask vectorizer: traced polygons rasterised again equal the mask
// bits they came from (seeded masks, and the masks pdfimages takes out of
// corpus files), cell reduction by resolution, merged straight runs, and
// the bounds that refuse masks too complex to trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FromScratchPictureSource.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GPathBuffer.h"
#include "ImageSampler.h"
#include "MaskVectorizer.h"
#include "OvTestSupport.h"

namespace {

using Matrix = GMatrixBase<double>;
using Mask = std::vector<std::vector<uint8_t>>;  // 1 inside

// The mask must have at least one row, and its rows must be equally long, since the width is read
// from the first. Inside becomes black (0) and outside white (255), the polarity that the range in
// Trace expects.
std::shared_ptr<KvelImg::FromScratchPictureSource> Picture(const Mask& mask) {
    const int32_t height = static_cast<int32_t>(mask.size()), width = static_cast<int32_t>(mask[0].size());
    auto picture = std::make_shared<KvelImg::FromScratchPictureSource>(width, height, KvelImg::kPictureGray, 0, nullptr);
    auto writer = picture->GetDataProvider();
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (const auto& line : mask) {
        for (int32_t x = 0; x < width; ++x) row[x] = line[x] ? 0 : 255;
        writer->Write(row.data(), width);
    }
    return picture;
}

// The path's polygons (unit square, y upwards) filled even-odd at the pixel
// centres of a width × height grid, rows from the top.
Mask Rasterise(const GOPath& path, int32_t width, int32_t height) {
    // For each pixel row, the x positions at which an edge passes the height of the pixel centres.
    std::vector<std::vector<double>> crossings(static_cast<size_t>(height));
    for (int32_t s = 0; s < path.GetSubPathCount(); ++s) {
        std::vector<GPointBase<double>> points;
        // Points are scaled from the unit square to pixels, with y turned over because the path's
        // y goes up and rows go down. Segments other than moves and lines add no point.
        GPathBuffer::Iterator it(path.GetSubPath(s)->GetPathData());
        while (it.Next())
            if (it.Kind() == GPathBuffer::kMoveTo || it.Kind() == GPathBuffer::kLineTo)
                points.emplace_back(it.Point(0).x * width, (1 - it.Point(0).y) * height);
        for (size_t i = 0; i < points.size(); ++i) {
            const GPointBase<double>& a = points[i];
            // The last point is joined to the first, so an outline is closed whether or not it
            // repeats its start; a repeated start gives an edge of no length, which the next test
            // drops.
            const GPointBase<double>& b = points[(i + 1) % points.size()];
            // A horizontal edge never crosses a row of centres at a single x, and it would divide
            // by zero below.
            if (a.y == b.y) continue;
            const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
            // An edge takes the centres from its low end inclusive to its high end exclusive, so a
            // corner shared by two edges is not counted twice. An edge from y = 2 to y = 5 crosses
            // rows 2, 3 and 4.
            for (int32_t y = std::max(0, static_cast<int32_t>(std::ceil(low - 0.5)));
                 y < height && y + 0.5 < high; ++y) {
                const double cy = y + 0.5;
                if (cy < low) continue;
                crossings[y].push_back(a.x + (b.x - a.x) * (cy - a.y) / (b.y - a.y));
            }
        }
    }
    Mask mask(static_cast<size_t>(height), std::vector<uint8_t>(static_cast<size_t>(width), 0));
    for (int32_t y = 0; y < height; ++y) {
        std::vector<double>& xs = crossings[y];
        // Sorted crossings are taken in pairs as entry and exit, which is the even-odd rule: a
        // hole's two crossings split a row into two filled runs. A pixel belongs to a pair when
        // its centre lies from the left crossing up to, but not at, the right one; crossings 2 and
        // 5 fill columns 2, 3 and 4.
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int32_t x = std::max(0, static_cast<int32_t>(std::ceil(xs[k] - 0.5))); x < width && x + 0.5 < xs[k + 1];
                 ++x)
                mask[y][x] ^= 1;
    }
    return mask;
}

// Both masks must have the same size, since b is indexed by the extent of a. A result of 0 means
// equal bit for bit.
int32_t Differences(const Mask& a, const Mask& b) {
    int32_t n = 0;
    for (size_t y = 0; y < a.size(); ++y)
        for (size_t x = 0; x < a[y].size(); ++x) n += a[y][x] != b[y][x];
    return n;
}

std::unique_ptr<GOPath> Trace(const Mask& mask, bool reduce = false, double ppi = 72) {
    ImageSamplerList list;
    // The placement is sized so that the sampler sees the wanted resolution: 300 pixels at 300 ppi
    // cover 72 points. At the default 72 ppi a pixel is one point.
    const double w = mask[0].size() * 72 / ppi, h = mask.size() * 72 / ppi;
    ImageSampler* sampler = list.AddForPicture(Picture(mask), Matrix(w, 0, 0, h, 0, 0));
    QVTrapper::Vectorizer vectorizer(sampler, reduce);
    // The range 0 to 128 takes the black pixels of Picture as inside and leaves out the white
    // ones. The caller owns the path, and a refused mask arrives as a null pointer.
    return std::unique_ptr<GOPath>(vectorizer.Vectorize(0, 128));
}

Mask Filled(int32_t width, int32_t height, uint8_t value) {
    return Mask(static_cast<size_t>(height), std::vector<uint8_t>(static_cast<size_t>(width), value));
}

TEST(MaskVectorizerTest, EdgeCases) {
    {
        SCOPED_TRACE("inside everywhere: the unit square");
        std::unique_ptr<GOPath> path = Trace(Filled(5, 4, 1));
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(path->GetSubPathCount(), 1);
        std::vector<std::pair<double, double>> corners;
        GPathBuffer::Iterator it(path->GetSubPath(0)->GetPathData());
        while (it.Next()) corners.emplace_back(it.Point(0).x, it.Point(0).y);
        // Four corners and the point that closes the outline.
        EXPECT_EQ(corners.size(), 5u);
        // The closing point stays out of the sort. Sorting the other four makes the check
        // independent of the corner the trace starts at and of its direction.
        std::sort(corners.begin(), corners.end() - 1);
        EXPECT_EQ(corners[0], std::make_pair(0.0, 0.0));
        EXPECT_EQ(corners[1], std::make_pair(0.0, 1.0));
        EXPECT_EQ(corners[2], std::make_pair(1.0, 0.0));
        EXPECT_EQ(corners[3], std::make_pair(1.0, 1.0));
    }
    {
        SCOPED_TRACE("outside everywhere: an empty path");
        std::unique_ptr<GOPath> path = Trace(Filled(5, 4, 0));
        // Nothing to trace is a valid empty path; null is kept for masks that are refused.
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->GetSubPathCount(), 0);
    }
    {
        SCOPED_TRACE("a hole is an outline of its own");
        // The 3 × 3 hole gives a second subpath. Filled even-odd, it cuts itself out of the outer
        // square whatever its direction.
        Mask ring = Filled(7, 7, 1);
        for (int y = 2; y < 5; ++y)
            for (int x = 2; x < 5; ++x) ring[y][x] = 0;
        std::unique_ptr<GOPath> path = Trace(ring);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->GetSubPathCount(), 2);
        EXPECT_EQ(Differences(Rasterise(*path, 7, 7), ring), 0);
    }
    {
        SCOPED_TRACE("straight runs: a rectangle has its four corners only");
        Mask box = Filled(9, 12, 0);
        for (int y = 2; y < 10; ++y)
            for (int x = 3; x < 7; ++x) box[y][x] = 1;
        std::unique_ptr<GOPath> path = Trace(box);
        ASSERT_EQ(path->GetSubPathCount(), 1);
        // The box is 4 × 8 pixels. Five points are four corners and the closing one, so no point
        // is left where one pixel's edge runs on into the next.
        EXPECT_EQ(path->GetSubPath(0)->GetPathData().CountPoints(), 5);
    }
    {
        SCOPED_TRACE("reduction by resolution");
        ImageSamplerList list;
        // The expected step is the smallest whole number that brings the resolution under 150 ppi.
        // 300 / 2 is still 150, so it takes 3; 150 needs 2; 149 is already under and stays at 1.
        for (const auto& c : {std::make_pair(300.0, 3), std::make_pair(149.0, 1), std::make_pair(150.0, 2)}) {
            ImageSampler* sampler = list.AddForPicture(Picture(Filled(30, 30, 1)), Matrix(30 * 72 / c.first, 0, 0, 30 * 72 / c.first, 0, 0));
            EXPECT_EQ(QVTrapper::Vectorizer(sampler, true).GetStep(), c.second) << c.first;
            // Without reduction each pixel is its own cell, whatever the resolution.
            EXPECT_EQ(QVTrapper::Vectorizer(sampler, false).GetStep(), 1);
        }
    }
    {
        SCOPED_TRACE("more than 100,000 runs: null");
        // Single pixels at every second column of every second row: 320 × 350 = 112,000 runs, just
        // past the limit.
        Mask dots = Filled(640, 700, 0);
        for (int y = 0; y < 700; y += 2)
            for (int x = 0; x < 640; x += 2) dots[y][x] = 1;
        EXPECT_EQ(Trace(dots), nullptr);
    }
    {
        SCOPED_TRACE("a band with more changes than the transition lists hold: null");
        // The first row holds 30,000 separate pixels, far below the limit on runs, but each begins
        // and ends a run, which makes about 60,000 changes in one band. This reaches the other
        // bound.
        Mask stripes = Filled(60000, 2, 0);
        for (int x = 0; x < 60000; x += 2) stripes[0][x] = 1;
        EXPECT_EQ(Trace(stripes), nullptr);
    }
    {
        SCOPED_TRACE("10^5 alternating samples: refused at once");
        // Rows shifted against each other by one pixel, 50,000 runs in each and 150,000 in total.
        Mask wide = Filled(100000, 3, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = y % 2; x < 100000; x += 2) wide[y][x] = 1;
        EXPECT_EQ(Trace(wide), nullptr);
    }
}

// Reduced to cells below 150 ppi and simplified, a disc keeps its area
// within a cell's width along its outline.
TEST(MaskVectorizerTest, ReducedTracesKeepTheirArea) {
    const int side = 300;
    Mask disc = Filled(side, side, 0);
    const double radius = 120;
    // Pixels are tested at their centres, so the disc lies symmetrically about (150, 150).
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            disc[y][x] = (x + 0.5 - 150) * (x + 0.5 - 150) + (y + 0.5 - 150) * (y + 0.5 - 150) <= radius * radius;
    // At 300 ppi with reduction the step is 3, so the trace works on 100 × 100 cells.
    std::unique_ptr<GOPath> path = Trace(disc, true, 300);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetSubPathCount(), 1);
    std::vector<GPointBase<double>> points;
    GPathBuffer::Iterator it(path->GetSubPath(0)->GetPathData());
    while (it.Next()) points.emplace_back(it.Point(0).x * side, it.Point(0).y * side);
    // Sum of the cross products of neighbouring points, which is twice the signed area. A repeated
    // closing point adds zero, and the sign is dropped below because the outline's direction does
    // not matter.
    double twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    const double step = 3;
    // The disc's area is about 45,239 pixels. The tolerance is its circumference, about 754, times
    // a cell of 3 pixels: about 2,262, or five percent.
    EXPECT_NEAR(std::fabs(twice) / 2, M_PI * radius * radius, 2 * M_PI * radius * step);
    // Slanted edges: far fewer corners than the staircase of the cells.
    EXPECT_LT(points.size(), 200u);
}

TEST(MaskVectorizerTest, SeededMasksComeBackBitForBit) {
    // A fixed seed, so a failing trial number leads to the same mask again on the same standard
    // library.
    std::mt19937 random(35220);
    for (int trial = 0; trial < 30; ++trial) {
        SCOPED_TRACE(trial);
        // Sizes run from 20 × 15 to 107 × 73, so widths do not stay on multiples of a byte or
        // word.
        const int w = 20 + trial * 3, h = 15 + trial * 2;
        Mask mask = Filled(w, h, 0);
        std::uniform_int_distribution<int> cx(0, w - 1), cy(0, h - 1), r(1, 8);
        // Discs and boxes, some cut out again, and salt noise.
        for (int shape = 0; shape < 8; ++shape) {
            const int x0 = cx(random), y0 = cy(random), radius = r(random);
            // Shapes 2 and 5 of the eight clear pixels, which leaves holes and notches in what was
            // drawn before them.
            const uint8_t value = shape % 3 == 2 ? 0 : 1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Odd shapes are discs, even ones boxes about half as high as wide. The
                    // integer division makes a box of radius 1 a single row of three pixels.
                    const bool in = shape % 2 ? (x - x0) * (x - x0) + (y - y0) * (y - y0) <= radius * radius
                                              : std::abs(x - x0) <= radius && std::abs(y - y0) <= radius / 2;
                    if (in) mask[y][x] = value;
                }
        }
        // About one pixel in 40 is flipped; one hit twice returns to its old value. Lone pixels
        // and pixels touching only at a corner are where outlines are hardest to keep apart.
        for (int k = 0; k < w * h / 40; ++k) mask[cy(random)][cx(random)] ^= 1;
        std::unique_ptr<GOPath> path = Trace(mask);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(Differences(Rasterise(*path, w, h), mask), 0);
    }
}

// The masks of two corpus files as pdfimages decodes them: a stencil mask
// and a one-bit scan traced as a threshold.
TEST(MaskVectorizerTest, CorpusMasksComeBackBitForBit) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("pdfimages")) GTEST_SKIP() << "no corpus or no pdfimages";
    ovtest::ScratchDir dir;
    struct Case {
        const char* file;
        const char* page;
        const char* image;
    };
    for (const Case& c : {Case{"issue21570.pdf", "1", "im-001.pbm"}, Case{"issue12963.pdf", "6", "im-000.pbm"}}) {
        SCOPED_TRACE(c.file);
        // Extraction is limited to one page, so the image number in the file name counts from that
        // page's first image.
        ASSERT_EQ(ovtest::RunTool({"pdfimages", "-f", c.page, "-l", c.page, corpus + "/" + c.file, dir.File("im")}), 0);
        const std::string bytes = ovtest::ReadFileBytes(dir.File(c.image));
        ASSERT_EQ(bytes.compare(0, 2, "P4"), 0);
        size_t at = 2;
        int values[2] = {0, 0};
        // Reads width, then height. Blanks and line breaks are skipped, and so are comment lines
        // starting with "#", which may stand between the fields.
        for (int& v : values) {
            while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\n')) ++at;
            while (at < bytes.size() && bytes[at] == '#') at = bytes.find('\n', at) + 1;
            while (at < bytes.size() && bytes[at] == ' ') ++at;
            v = std::atoi(bytes.c_str() + at);
            at = bytes.find_first_of(" \n", at);
        }
        // Exactly one separator follows the height. Skipping more could swallow pixel bytes that
        // happen to look like blanks.
        ++at;
        // Rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2.
        const int w = values[0], h = values[1], rowBytes = (w + 7) / 8;
        ASSERT_EQ(bytes.size(), at + static_cast<size_t>(rowBytes) * h);
        Mask mask = Filled(w, h, 0);
        // The leftmost pixel is the highest bit of a byte: x = 10 is read from byte 1, shifted by
        // 7 - 2 = 5. A set bit counts as inside.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mask[y][x] = (static_cast<unsigned char>(bytes[at + y * rowBytes + x / 8]) >> (7 - x % 8)) & 1;
        std::unique_ptr<GOPath> path = Trace(mask);
        ASSERT_NE(path, nullptr);
        EXPECT_GT(path->GetSubPathCount(), 0);
        EXPECT_EQ(Differences(Rasterise(*path, w, h), mask), 0);
        // Both cases extract under the same prefix, so a leftover file could be read as the next
        // case's image. Names that were not written simply fail to be removed, and the result is
        // ignored.
        for (const std::string& left : {dir.File("im-000.pbm"), dir.File("im-001.pbm"), dir.File("im-000.ppm")})
            std::remove(left.c_str());
    }
}

}  // namespace
