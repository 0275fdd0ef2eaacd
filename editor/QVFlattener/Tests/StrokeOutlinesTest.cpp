// Stroke outlines: half widths, the coordinate systems of skewed and
// mirrored matrices, dots, dashes and straightened curves, hostile widths,
// and seeded strokes against Ghostscript's renders of the same strokes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DBMeasures.h"
#include "GOLineState.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GTable.h"
#include "OvTestSupport.h"
#include "PlanarMapper.h"
#include "PlanarTestSupport.h"
#include "QVTrapError.h"

namespace {

using planartest::RegionOwner;
using QVTrapper::PlanarMapper;
using Point = GPointBase<double>;
using Rect = GRectBase<double>;
using Matrix = GMatrixBase<double>;

// One stroke to test. Points, width and dashes are in the space before `m` is applied; an empty
// `dashes` means a solid line.
struct StrokeCase {
    std::vector<Point> points;
    bool close = false;
    double width = 1;
    int32_t cap = 0;
    int32_t join = 0;
    double miter = 10;
    std::vector<double> dashes;
    Matrix m;
};

// Builds the engine path for a case. At least one point is needed, since points[0] is read
// unchecked.
std::unique_ptr<GOPath> MakeStroke(const StrokeCase& c) {
    auto path = std::make_unique<GOPath>();
    auto* sub = new GOSubPath();
    sub->MoveTo(c.points[0]);
    for (size_t i = 1; i < c.points.size(); ++i) sub->LineTo(c.points[i]);
    if (c.close) sub->Close();
    path->AppendSubPath(sub);
    path->SetStroked(true);
    path->SetFillRule(0);
    path->SetLineWidth(c.width);
    path->SetLineCap(c.cap);
    path->SetLineJoin(c.join);
    path->SetMiterLimit(c.miter);
    GTable<double> dashes;
    for (double d : c.dashes) dashes.Append(d);
    // Set even when the table is empty, with the pattern starting at its beginning. This matches
    // the "0 d" written for Ghostscript below.
    path->SetDash(dashes, 0);
    return path;
}

// The matrix must be set before the call that builds the outline, and it stays set in the mapper
// afterwards. The path dies on return while the region lives on; callers put the result in a
// RegionOwner, and it can be null.
KvelDB::Sequence* Stroke(PlanarMapper& mapper, const StrokeCase& c) {
    std::unique_ptr<GOPath> path = MakeStroke(c);
    mapper.SetMatrix(c.m);
    return mapper.StrokeToRegion(*path, *path->GetLineState());
}

PlanarMapper SquarePage(double side) {
    PlanarMapper mapper;
    mapper.Init(Rect(0, 0, side, side), 1);
    return mapper;
}

// One mapper serves all the blocks, so a matrix left over from one block would show up in the
// next. Planar coordinates have 1024 units to the point, and areas are therefore divided by 1024
// squared.
TEST(StrokeOutlinesTest, HalfWidthsSystemsDotsAndDashes) {
    PlanarMapper mapper = SquarePage(600);
    {
        SCOPED_TRACE("uniform scaling by 2, width 1: 1024 units on each side");
        StrokeCase c;
        c.points = {Point(100, 100), Point(200, 100)};
        c.m = Matrix(2, 0, 0, 2, 0, 0);
        RegionOwner region(Stroke(mapper, c));
        ASSERT_NE(region.object, nullptr);
        // Width 1 doubled by the matrix is 2 points, or 2048 units. The butt caps add nothing to
        // the length, which is 100 * 2 * 1024 units.
        EXPECT_EQ(region.object->bottom - region.object->top, 2048);
        EXPECT_EQ(region.object->right - region.object->left, 100 * 2048);
        // Whatever matrix is used while building the outline, the caller's must be back in place
        // afterwards.
        EXPECT_TRUE(mapper.WorkingMatrix().IsEqual(c.m));
    }
    {
        SCOPED_TRACE("largest coefficient 20: built magnified, clamped into the page");
        StrokeCase c;
        // The matrix takes the end (40, 10) to (20 * 40 + 5 * 10, 10 * 10) = (850, 100), well past
        // the page's right side at 600.
        c.points = {Point(0, 0), Point(40, 10)};
        c.width = 0.5;
        c.m = Matrix(20, 0, 5, 10, 0, 0);
        RegionOwner region(Stroke(mapper, c));
        ASSERT_NE(region.object, nullptr);
        const Point low = mapper.ToPdf(region.object->top, region.object->left);
        const Point high = mapper.ToPdf(region.object->bottom, region.object->right);
        EXPECT_GE(low.x, -1e-9);
        EXPECT_GE(low.y, -1e-9);
        EXPECT_LE(high.x, 600 + 1e-9);
        EXPECT_LE(high.y, 600 + 1e-9);
        // The clamped stroke reaches the page's right side.
        EXPECT_NEAR(high.x, 600, 1e-3);
        EXPECT_FALSE(mapper.IsIdentity());
        EXPECT_TRUE(mapper.WorkingMatrix().IsEqual(c.m));
    }
    {
        SCOPED_TRACE("a zero-length segment with round caps is a dot");
        StrokeCase c;
        // Two equal points give no direction, so only the caps can paint: a circle of radius 5
        // with an area of about 78.5 square points.
        c.points = {Point(300, 300), Point(300, 300)};
        c.width = 10;
        c.cap = 1;
        RegionOwner region(Stroke(mapper, c));
        ASSERT_NE(region.object, nullptr);
        const double area = planartest::RegionArea(region.object) / (1024.0 * 1024.0);
        EXPECT_NEAR(area, M_PI * 25, 1.0);
    }
    {
        SCOPED_TRACE("a degenerate vertical segment keeps its direction");
        StrokeCase c;
        // 0.0005 points is about half a planar unit, so rounding to units could lose the
        // direction. The square caps reach 5 points past each end and make a 10 by 10 square; a
        // tilted one would have a larger box.
        c.points = {Point(300, 300), Point(300, 300.0005)};
        c.width = 10;
        c.cap = 2;
        RegionOwner region(Stroke(mapper, c));
        ASSERT_NE(region.object, nullptr);
        EXPECT_NEAR(region.object->bottom - region.object->top, 10 * 1024, 16);
        EXPECT_NEAR(region.object->right - region.object->left, 10 * 1024, 16);
    }
    {
        SCOPED_TRACE("a dashed stroke is spread dash by dash");
        StrokeCase c;
        // Dashes of 10 with gaps of 10 start at x = 100, 120, 140, 160 and 180: five pieces of 10
        // by 2 points, 100 square points in all.
        c.points = {Point(100, 100), Point(200, 100)};
        c.width = 2;
        c.dashes = {10, 10};
        RegionOwner region(Stroke(mapper, c));
        ASSERT_NE(region.object, nullptr);
        int32_t pieces = 0;
        planartest::ForEachPath(region.object, [&](const KvelDB::Path*) { ++pieces; });
        EXPECT_EQ(pieces, 5);
        EXPECT_NEAR(planartest::RegionArea(region.object) / (1024.0 * 1024.0), 5 * 10 * 2, 0.5);
    }
    {
        SCOPED_TRACE("a curve with its controls on its ends strokes as a line");
        auto path = std::make_unique<GOPath>();
        auto* sub = new GOSubPath();
        sub->MoveTo(Point(100, 100));
        sub->CurveTo(Point(100, 100), Point(200, 100), Point(200, 100));
        path->AppendSubPath(sub);
        path->SetStroked(true);
        path->SetLineWidth(4);
        std::unique_ptr<GOPath> copy(mapper.NormalizedPathCopy(*path));
        GPathBuffer::Iterator it(copy->GetSubPath(0)->GetPathData());
        // The first step lands on the move, the second on the segment that was added as a curve.
        ASSERT_TRUE(it.Next());
        ASSERT_TRUE(it.Next());
        EXPECT_EQ(it.Kind(), GPathBuffer::kLineTo);
        // StrokeToRegion is called directly here, without the helper that sets the matrix.
        mapper.SetMatrix(Matrix());
        RegionOwner region(mapper.StrokeToRegion(*path, *path->GetLineState()));
        ASSERT_NE(region.object, nullptr);
        EXPECT_NEAR(planartest::RegionArea(region.object) / (1024.0 * 1024.0), 400, 0.5);
    }
    {
        SCOPED_TRACE("a hairline still paints");
        StrokeCase c;
        c.points = {Point(100, 100), Point(200, 100)};
        // In PDF a width of 0 asks for the thinnest line that can be drawn, so the region must not
        // be empty.
        c.width = 0;
        RegionOwner region(Stroke(mapper, c));
        ASSERT_NE(region.object, nullptr);
        EXPECT_GT(planartest::RegionArea(region.object), 0);
    }
    {
        SCOPED_TRACE("mirrored: the magnitudes choose the system");
        StrokeCase c;
        // The ends land on (400, 30) and (200, 30). Both scales are negative, so a comparison that
        // kept the sign would take -20 for the larger one.
        c.points = {Point(-20, -1), Point(-10, -1)};
        c.width = 0.2;
        c.cap = 1;
        c.m = Matrix(-20, 0, 0, -30, 0, 0);
        RegionOwner region(Stroke(mapper, c));
        ASSERT_NE(region.object, nullptr);
        // 200 points long and 6 wide with round caps that the matrix makes
        // ellipses of half axes 2 and 3.
        EXPECT_NEAR(planartest::RegionArea(region.object) / (1024.0 * 1024.0), 1200 + M_PI * 2 * 3, 1);
    }
    // A path without subpaths gives null, not an empty region.
    GOPath empty;
    EXPECT_EQ(mapper.StrokeToRegion(empty, *empty.GetLineState()), nullptr);
}

// Planar rows and columns are 32-bit integers, so huge input has to be bounded before it is
// converted.
TEST(StrokeOutlinesTest, HostileWidthsAndCoordinatesStayBounded) {
    PlanarMapper mapper = SquarePage(600);
    StrokeCase wide;
    wide.points = {Point(100, 100), Point(200, 150)};
    // A million points is 1.024e9 units, about half of what a signed 32-bit integer can hold.
    wide.width = 1e6;
    wide.cap = 1;
    wide.join = 1;
    RegionOwner region(Stroke(mapper, wide));
    ASSERT_NE(region.object, nullptr);
    // It covers the whole page.
    EXPECT_LE(region.object->top, 500000);
    EXPECT_GE(region.object->bottom, 39500000);
    StrokeCase far;
    far.points = {Point(-1e6, -1e6), Point(1e6, 1e6)};
    far.width = 3;
    RegionOwner diagonal(Stroke(mapper, far));
    ASSERT_NE(diagonal.object, nullptr);
    // The slack of 4 points is more than the stroke's half width of 1.5.
    EXPECT_GE(diagonal.object->top, 500000 - 4 * 1024);
    StrokeCase bad;
    // Converting NaN to an integer is undefined in C++, so it must end in an exception. The
    // RegionOwner frees the region should none be thrown.
    bad.points = {Point(0, 0), Point(NAN, 1)};
    EXPECT_THROW(RegionOwner(Stroke(mapper, bad)), QVTrapError);
}

// Ghostscript renders the same strokes without anti-aliasing; every pixel
// whose centre lies more than one pixel from the outline must agree.
TEST(StrokeOutlinesTest, SeededStrokesCoverGhostscriptsPixels) {
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "Ghostscript is not installed";
    constexpr int kSide = 160;
    // The fixed seed repeats the same strokes on each run, so a failing trial can be reproduced.
    std::mt19937 random(35223);
    // Points keep 20 away from the page's edges.
    std::uniform_real_distribution<double> place(20, kSide - 20);
    std::uniform_real_distribution<double> width(0.5, 12);
    std::uniform_int_distribution<int> style(0, 2);
    std::uniform_int_distribution<int> count(2, 5);
    const double h = std::sqrt(0.5);
    // Identity, doubling, a mirror, a skew, a turn by 45 degrees with unequal scales, a large
    // unequal stretch, and a mirrored skew. With 16 trials each is used at least twice.
    const Matrix matrices[] = {
        Matrix(),
        Matrix(2, 0, 0, 2, -kSide / 2.0, -kSide / 2.0),
        Matrix(-1, 0, 0, 1, kSide, 0),
        Matrix(1, 0.3, 0.5, 1, -30, -20),
        Matrix(h * 0.5, h * 0.5, -h * 1.5, h * 1.5, kSide / 2.0, -10),
        Matrix(20, 0, 0, 30, 0, 0),
        Matrix(-12, 4, 3, 12, kSide, 0),
    };
    ovtest::ScratchDir dir;
    for (int trial = 0; trial < 16; ++trial) {
        SCOPED_TRACE(trial);
        StrokeCase c;
        c.m = matrices[trial % 7];
        // Points are picked on the page and taken back through the inverse, so that they land on
        // the page again once the matrix is applied.
        Matrix inverse = c.m;
        inverse.Invert();
        const int n = count(random);
        if (trial >= 14) {
            // A closed star crossing itself: every edge is stroked, the
            // inner ones too.
            for (int i = 0; i < 5; ++i) {
                // Steps of 144 degrees visit every second corner of a pentagon and return to the
                // start after two turns. With radius 60 around 80 the star spans at most 20 to
                // 140.
                const double a = M_PI / 2 + i * 4 * M_PI / 5;
                Point p(kSide / 2.0 + 60 * std::cos(a), kSide / 2.0 + 60 * std::sin(a));
                p.Transform(inverse);
                c.points.push_back(p);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                Point p(place(random), place(random));
                p.Transform(inverse);
                c.points.push_back(p);
            }
        }
        // The root of the determinant is the mean scale of the matrix. For (20, 0, 0, 30) it is
        // about 24.5, so a width drawn as 12 becomes 0.49, which is 9.8 points one way and 14.7
        // the other.
        const double scale = std::sqrt(std::fabs(c.m.a * c.m.d - c.m.b * c.m.c));
        c.width = width(random) / scale;
        c.cap = style(random);
        c.join = style(random);
        // A limit of 2 bevels joins sharper than 60 degrees, while 10 lets miters stand down to
        // about 11.5 degrees; both outcomes get tested.
        c.miter = trial % 2 ? 10 : 2;
        c.close = trial % 5 == 4 || trial >= 14;
        // Trial 14 would match the remainder too; the second condition keeps the star solid.
        if (trial % 3 == 2 && trial < 14) c.dashes = {12 / scale, 5 / scale};
        std::ostringstream content;
        // 17 significant digits write a double without loss, so Ghostscript is given the numbers
        // that the mapper uses.
        content.precision(17);
        content << "q " << c.m.a << " " << c.m.b << " " << c.m.c << " " << c.m.d << " " << c.m.e << " " << c.m.f
                << " cm " << c.width << " w " << c.cap << " J " << c.join << " j " << c.miter << " M [";
        for (double d : c.dashes) content << d << " ";
        content << "] 0 d " << c.points[0].x << " " << c.points[0].y << " m ";
        for (size_t i = 1; i < c.points.size(); ++i) content << c.points[i].x << " " << c.points[i].y << " l ";
        content << (c.close ? "h " : "") << "S Q";
        const std::string stream = content.str();
        const std::string pdf = ovtest::PdfOfBodies(
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(kSide) + " " + std::to_string(kSide) +
                 "] /Contents 4 0 R >>",
             "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream"});
        const std::string pdfFile = dir.File("stroke.pdf"), pgm = dir.File("stroke.pgm");
        FILE* out = std::fopen(pdfFile.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(pdf.data(), 1, pdf.size(), out);
        std::fclose(out);
        // 72 dots per inch makes one pixel per point, so that the image is kSide pixels square.
        ASSERT_EQ(ovtest::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw", "-r72",
                                   "-dGraphicsAlphaBits=1", "-sOutputFile=" + pgm, pdfFile}),
                  0);
        const std::string image = ovtest::ReadFileBytes(pgm);
        // "P5", comment lines, the size and the largest value.
        std::istringstream header(image);
        std::string magic, line;
        std::getline(header, magic);
        ASSERT_EQ(magic, "P5");
        while (header.peek() == '#') std::getline(header, line);
        int w = 0, hgt = 0, largest = 0;
        header >> w >> hgt >> largest;
        // Exactly one whitespace byte separates the largest value from the pixels; it has to be
        // consumed before the position is taken.
        header.get();
        ASSERT_EQ(w, kSide);
        ASSERT_EQ(hgt, kSide);
        const size_t start = static_cast<size_t>(header.tellg());
        // One byte per pixel. This also keeps the indexing below inside the buffer.
        ASSERT_EQ(image.size(), start + kSide * kSide);
        const unsigned char* pixels = reinterpret_cast<const unsigned char*>(image.data()) + start;

        PlanarMapper mapper = SquarePage(kSide);
        RegionOwner region(Stroke(mapper, c));
        ASSERT_NE(region.object, nullptr);
        // Stroke left the case's matrix in the mapper, but the points tested from here on are
        // already page coordinates.
        mapper.SetMatrix(Matrix());
        const auto inside = [&](double x, double y) {
            int32_t row = 0, column = 0;
            mapper.ToPlanar(Point(x, y), row, column, true);
            return KvelDB::ptinobj(region.object, row, column) != 0;
        };
        int wrong = 0, compared = 0;
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                // Pixel centres. Image rows run downwards and PDF's y upwards, so row 0 is y =
                // 159.5.
                const double x = i + 0.5, y = kSide - (j + 0.5);
                const bool mine = inside(x, y);
                // A pixel is skipped when one of its eight neighbours, a point away, falls on the
                // other side of the outline: there the two renderers may round differently.
                bool nearOutline = false;
                for (int dx = -1; dx <= 1 && !nearOutline; ++dx)
                    for (int dy = -1; dy <= 1 && !nearOutline; ++dy)
                        if ((dx || dy) && inside(x + dx, y + dy) != mine) nearOutline = true;
                if (nearOutline) continue;
                ++compared;
                // Ghostscript paints black on white, so a dark value means covered.
                const bool theirs = pixels[j * kSide + i] < 128;
                if (mine != theirs) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << stream;
        // Guards against a test that passes because nearly everything was skipped: more than 12800
        // of the 25600 pixels must have been compared.
        EXPECT_GT(compared, kSide * kSide / 2);
    }
}

}  // namespace
