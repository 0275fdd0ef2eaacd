// Real rasters: corpus pages rendered to 1-bit bitmaps by pdftoppm, traced
// row by row. Unsmoothed, the contours' even-odd area (through Clipper) is
// the number of black pixels and their even-odd fill, row by row, is the
// bitmap; smoothed, every point stays within the filter window's reach of
// the pixel boundaries.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "SpreadTestSupport.h"
#include "OvTestSupport.h"
#include "Vectorizer.h"

namespace vectorizeroracle {

using namespace KvelSetop;
using spreadsupport::PointsOf;

// A pixel outside the page reads as white, so callers may ask for column -1, column width or row
// height without checks of their own.
struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> black;  // one byte per pixel
    bool At(int32_t r, int32_t c) const {
        // The range tests come before the index, which would otherwise run outside the vector or
        // wrap into the neighbouring row.
        return r >= 0 && c >= 0 && r < height && c < width && black[size_t(r) * width + c] != 0;
    }
};

// A binary portable bitmap: "P4", optional comments, width, height, rows
// padded to whole bytes, 1 for black.
bool ReadPbm(const std::string& bytes, Bitmap* out) {
    size_t at = 0;
    // Skips leading white space and comments, then gathers characters up to the next white space
    // and leaves that character unread. At the end of the input it returns what it has, which may
    // be empty.
    const auto token = [&]() {
        std::string t;
        while (at < bytes.size()) {
            const char ch = bytes[at];
            if (ch == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            } else if (std::isspace(static_cast<unsigned char>(ch))) {
                if (!t.empty()) break;
                ++at;
            } else {
                t += ch;
                ++at;
            }
        }
        return t;
    };
    if (token() != "P4") return false;
    out->width = std::stoi(token());
    out->height = std::stoi(token());
    // Exactly one white space byte parts the height from the pixels. Skipping more could eat pixel
    // data, since a pixel byte may have the value of a space or a newline.
    ++at;
    // Rounds up to whole bytes: a width of 9 takes (9 + 7) / 8 = 2 bytes a row.
    const size_t stride = (size_t(out->width) + 7) / 8;
    if (bytes.size() < at + stride * size_t(out->height)) return false;
    out->black.assign(size_t(out->width) * out->height, 0);
    for (int32_t r = 0; r < out->height; ++r)
        for (int32_t c = 0; c < out->width; ++c) {
            const uint8_t byte = uint8_t(bytes[at + size_t(r) * stride + size_t(c) / 8]);
            // The highest bit is the leftmost pixel: column 10 lies in byte 1 of its row and is
            // shifted down by 7 - 2 = 5.
            out->black[size_t(r) * out->width + c] = (byte >> (7 - c % 8)) & 1;
        }
    return true;
}

class BitmapVectorizer : public Vectorizer {
public:
    // A row of alternating pixels has at most width + 1 boundaries, and the end mark takes one
    // more place, hence width + 2. For black, white, black the row is 0, 1, 2, 3 and the mark.
    explicit BitmapVectorizer(const Bitmap& bitmap) : Vectorizer(0, bitmap.width + 2), fBitmap(bitmap) {}
    ~BitmapVectorizer() override {
        for (KvelDB::Path* p : contours) KvelDB::objdel(p);
    }
    // Writes the columns where the colour changes, so runs come as start and end pairs with the
    // end exclusive. Black, black, white, black gives 0, 2, 3, 4. Each call moves on by one row,
    // so an object serves for a single trace.
    int32_t FetchRow(int32_t* row) override {
        int32_t n = 0;
        const int32_t r = fNext++;
        for (int32_t c = 0; c < fBitmap.width; ++c) {
            const bool here = fBitmap.At(r, c);
            if (here != fBitmap.At(r, c - 1)) row[n++] = c;
        }
        // A run that touches the right edge meets no white pixel in the loop, so its end is
        // written here.
        if (fBitmap.At(r, fBitmap.width - 1)) row[n++] = fBitmap.width;
        row[n] = kRowEnd;
        return 0;
    }
    // The contours belong to this object from here on, and the destructor deletes them.
    void EmitContour(KvelDB::Path* path) override { contours.push_back(path); }
    std::vector<KvelDB::Path*> contours;

private:
    // Held by reference: the bitmap must outlive the vectoriser.
    const Bitmap& fBitmap;
    int32_t fNext = 0;
};


// The first pages of a spread of corpus files, as bitmaps.
std::vector<Bitmap> Pages(size_t wanted) {
    std::vector<Bitmap> pages;
    if (!ovtest::HaveTool("pdftoppm")) return pages;
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) return pages;
    ovtest::ScratchDir scratch;
    // Aims at twice as many candidates as wanted, so that pages that fail or are blank can be
    // passed over. With 120 files and 6 wanted, every tenth file is tried. The lower bound of 1
    // keeps the loop moving when files are few.
    const size_t stride = std::max<size_t>(1, files.size() / (2 * wanted));
    for (size_t i = 0; i < files.size() && pages.size() < wanted; i += stride) {
        const std::string base = scratch.File("page");
        // With -singlefile the output is the base name plus ".pbm" without a page number, which is
        // the name read below.
        if (ovtest::RunTool({"pdftoppm", "-mono", "-r", "72", "-f", "1", "-l", "1", "-singlefile", files[i], base}) != 0)
            continue;
        Bitmap bitmap;
        if (!ReadPbm(ovtest::ReadFileBytes(base + ".pbm"), &bitmap)) continue;
        size_t blacks = 0;
        for (uint8_t b : bitmap.black) blacks += b;
        // A blank page has no contours and would test nothing.
        if (blacks == 0) continue;
        pages.push_back(std::move(bitmap));
    }
    return pages;
}

TEST(VectorizerRasterOracleTest, UnsmoothedContoursAreTheBitmap) {
    const std::vector<Bitmap> pages = Pages(6);
    if (pages.empty()) GTEST_SKIP() << "no pdftoppm or no corpus";
    // The setting belongs to the class, not to one vectoriser, so it has to be in place before the
    // trace.
    Vectorizer::SetSmoothing(0, 0, 1, 1);
    for (size_t page = 0; page < pages.size(); ++page) {
        const Bitmap& bitmap = pages[page];
        BitmapVectorizer v(bitmap);
        ASSERT_EQ(v.TraceRows(bitmap.height), 0);
        // The even-odd fill at each row's middle, from the vertical edges.
        std::vector<std::vector<int32_t>> crossings(size_t(bitmap.height));
        ClipperLib::Paths clipper;
        for (const KvelDB::Path* p : v.contours) {
            const auto points = PointsOf(p);
            ClipperLib::Path ring;
            for (size_t i = 0; i < points.size(); ++i) {
                const auto& a = points[i];
                const auto& b = points[(i + 1) % points.size()];
                // Points are (row, column) pairs, while Clipper takes x first.
                ring.push_back({a.second, a.first});
                // A horizontal edge crosses no row's middle, so it adds no crossing. It must keep
                // its row, or it would be slanted.
                if (a.second != b.second) {
                    ASSERT_EQ(a.first, b.first) << "a slanted edge";
                    continue;
                }
                // An edge from row 2 to row 5 crosses the middles of rows 2, 3 and 4. Leaving out
                // the upper bound keeps an edge that goes on from row 5 from counting twice.
                for (int32_t r = std::min(a.first, b.first); r < std::max(a.first, b.first); ++r) {
                    ASSERT_GE(r, 0);
                    ASSERT_LT(r, bitmap.height);
                    crossings[size_t(r)].push_back(a.second);
                }
            }
            clipper.push_back(ring);
        }
        size_t blacks = 0, mismatches = 0;
        for (int32_t r = 0; r < bitmap.height; ++r) {
            std::vector<int32_t>& x = crossings[size_t(r)];
            std::sort(x.begin(), x.end());
            ASSERT_EQ(x.size() % 2, 0u) << "row " << r;
            std::vector<uint8_t> filled(size_t(bitmap.width), 0);
            // Sorted crossings pair up as spans: 2, 5, 7, 9 fills columns 2 to 4 and 7 to 8.
            for (size_t k = 0; k + 1 < x.size(); k += 2)
                for (int32_t c = x[k]; c < x[k + 1]; ++c) filled[size_t(c)] ^= 1;
            for (int32_t c = 0; c < bitmap.width; ++c) {
                blacks += bitmap.At(r, c);
                mismatches += filled[size_t(c)] != (bitmap.At(r, c) ? 1 : 0);
            }
        }
        EXPECT_EQ(mismatches, 0u) << "page " << page;
        ClipperLib::Clipper unite;
        unite.AddPaths(clipper, ClipperLib::ptSubject, true);
        ClipperLib::Paths merged;
        unite.Execute(ClipperLib::ctUnion, merged, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        double area = 0;
        // Clipper gives holes an area of opposite sign, so the plain sum is the net area, and the
        // sign is dropped only at the end.
        for (const ClipperLib::Path& p : merged) area += ClipperLib::Area(p);
        EXPECT_EQ(std::llround(std::fabs(area)), int64_t(blacks)) << "page " << page;
        std::printf("page %zu: %d x %d, %zu black pixels, %zu contours\n", page, bitmap.width, bitmap.height, blacks,
                    v.contours.size());
    }
}

// The distance from a point to the nearest pixel boundary, searched in
// growing squares of pixels around it.
double BoundaryDistance(const Bitmap& bitmap, double row, double column, double limit) {
    const int32_t r0 = int32_t(std::floor(row)), c0 = int32_t(std::floor(column));
    double best = 1e300;
    const int32_t most = int32_t(std::ceil(limit)) + 2;
    for (int32_t ring = 0; ring <= most; ++ring) {
        // A pixel on ring k has no edge nearer than k - 1, so once that exceeds the best distance,
        // farther rings cannot improve it. A best of 0.5 ends the search at ring 2.
        if (ring - 1 > best) break;
        for (int32_t r = r0 - ring; r <= r0 + ring; ++r)
            for (int32_t c = c0 - ring; c <= c0 + ring; ++c) {
                // Only the rim of the square is new; its inside was searched in earlier rounds.
                if (std::max(std::abs(r - r0), std::abs(c - c0)) != ring) continue;
                const bool here = bitmap.At(r, c);
                // The pixel's right edge (column c + 1) and bottom edge (row r + 1).
                if (here != bitmap.At(r, c + 1)) {
                    // Clamps the row to the ends of the edge to find its closest point. For the
                    // right edge of pixel (4, 6) and the point (5.5, 8), t is 5 and the distance
                    // is hypot(0.5, 1), about 1.12.
                    const double t = std::max(double(r), std::min(double(r + 1), row));
                    best = std::min(best, std::hypot(row - t, column - (c + 1)));
                }
                if (here != bitmap.At(r + 1, c)) {
                    const double t = std::max(double(c), std::min(double(c + 1), column));
                    best = std::min(best, std::hypot(row - (r + 1), column - t));
                }
            }
    }
    return best;
}

TEST(VectorizerRasterOracleTest, SmoothedPointsStayWithinTheWindow) {
    const std::vector<Bitmap> pages = Pages(2);
    if (pages.empty()) GTEST_SKIP() << "no pdftoppm or no corpus";
    for (int32_t n : {1, 2}) {
        Vectorizer::SetSmoothing(n, 0, 2, 1);
        // The filter has 8n - 2 weights on a side, each one step apart: 6 steps for n = 1 and 14
        // for n = 2.
        const double reach = (8.0 * n - 2) * Vectorizer::Step();
        for (size_t page = 0; page < pages.size(); ++page) {
            BitmapVectorizer v(pages[page]);
            ASSERT_EQ(v.TraceRows(pages[page].height), 0);
            // Without contours the worst distance would stay 0 and the check below would pass on
            // nothing.
            ASSERT_FALSE(v.contours.empty());
            double worst = 0;
            size_t points = 0;
            for (const KvelDB::Path* p : v.contours)
                for (const auto& q : PointsOf(p)) {
                    worst = std::max(worst, BoundaryDistance(pages[page], q.first, q.second, reach));
                    ++points;
                }
            EXPECT_LE(worst, reach) << "n " << n << " page " << page << " over " << points << " points";
        }
    }
    // Puts the class-wide setting back for the tests that run later in the same process.
    Vectorizer::SetSmoothing(0, 0, 1, 1);
}

}  // namespace vectorizeroracle
