// Paths against independent renderers: filled and stroked paths are drawn
// into a PDF (reportlab), one page each. Their boxes must agree with
// Ghostscript's bounding-box device, and the hit tests of the path elements
// with a raster of the page (pdftoppm, 600 dpi, no anti-aliasing) at every
// grid point that lies clearly inside or clearly outside the painted area.
#include "GOPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GOGraphicsState.h"
#include "GOSubPath.h"
#include "GQuad.h"
#include "OvTestSupport.h"

namespace {

// The same full path serves the existence check, the probe for reportlab and the run of the
// script, so the three speak of one interpreter.
const char* const kPathRenderPython = "/usr/bin/python3";

// The test writes this text to a scratch file and runs it there. For v the script passes the
// current point as first control point, for y it repeats the end point as second, so reportlab
// gets a full cubic curve for each. It keeps the current point and the contour's start itself for
// that, and must set them after h and re too. The matrix goes in before the line width, so the pen
// is mapped along with the path.
const char* const kPathRenderScript = R"PY("""Draws painted paths with reportlab, one page of 200 x 200 points each.

Usage: path_fixtures.py SPEC OUT.pdf

Each line of SPEC is one page:
    S STROKE F FILLRULE w WIDTH J CAP j JOIN T A,B,C,D,E,F P PATH...
with FILLRULE 0 (none), 1 (even-odd) or 2 (nonzero) and PATH a run of
"m x y", "l x y", "c x1 y1 x2 y2 x3 y3", "v x2 y2 x3 y3", "y x1 y1 x3 y3",
"re x y w h" and "h".
"""
import sys

from reportlab.pdfgen import canvas
from reportlab.pdfgen.canvas import FILL_EVEN_ODD, FILL_NON_ZERO


def main(spec_path, out_path):
    c = canvas.Canvas(out_path, pagesize=(200, 200), pageCompression=0)
    with open(spec_path) as spec:
        for line in spec:
            tokens = line.split()
            if not tokens:
                continue
            values = {}
            i = 0
            while tokens[i] != 'P':
                values[tokens[i]] = tokens[i + 1]
                i += 2
            t = tokens[i + 1:]
            c.saveState()
            c.transform(*[float(v) for v in values['T'].split(',')])
            c.setLineWidth(float(values['w']))
            c.setLineCap(int(values['J']))
            c.setLineJoin(int(values['j']))
            p = c.beginPath()
            cur = start = (0.0, 0.0)
            k = 0
            while k < len(t):
                op = t[k]
                n = {'m': 2, 'l': 2, 'c': 6, 'v': 4, 'y': 4, 're': 4, 'h': 0}[op]
                a = [float(v) for v in t[k + 1:k + 1 + n]]
                k += 1 + n
                if op == 'm':
                    p.moveTo(*a)
                    cur = start = (a[0], a[1])
                elif op == 'l':
                    p.lineTo(*a)
                    cur = (a[0], a[1])
                elif op == 'c':
                    p.curveTo(*a)
                    cur = (a[4], a[5])
                elif op == 'v':
                    p.curveTo(cur[0], cur[1], a[0], a[1], a[2], a[3])
                    cur = (a[2], a[3])
                elif op == 'y':
                    p.curveTo(a[0], a[1], a[2], a[3], a[2], a[3])
                    cur = (a[2], a[3])
                elif op == 're':
                    p.rect(*a)
                    cur = start = (a[0], a[1])
                else:
                    p.close()
                    cur = start
            rule = int(values['F'])
            c.drawPath(p, stroke=int(values['S']), fill=1 if rule else 0,
                       fillMode=FILL_EVEN_ODD if rule == 1 else FILL_NON_ZERO)
            c.restoreState()
            c.showPage()
    c.save()


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
)PY";

// One point is 600 / 72 = 8.33 pixels, so the margin of one point around an outline is about eight
// pixels wide.
const int kPathRenderDpi = 600;
// Must equal both sides of the page size in the script: InkAt turns y over with it and the grid of
// test points ends at it.
const double kPathRenderPage = 200;
// Points nearer the outline than this are not compared: curves are
// flattened to a tolerance of one unit for hit tests.
// The fixtures whose box is compared keep round caps and joins off the
// extremes: a round pen is a polygon inside the circle, up to a quarter of a
// point short of it at these widths.
const double kPathRenderMargin = 1.0;
// In points, allowed on each edge of the box separately.
const double kPathRenderBoxTolerance = 0.1;

// One picture, described once for both sides: PathRenderSpecLine hands it to the renderers and
// PathRenderBuild turns it into our elements. A field used by one of them alone would let the two
// pictures drift apart.
struct PathRenderFixture {
    const char* name;
    bool stroked;
    // Coded as in the script: 0 for no fill, 1 even-odd, 2 nonzero.
    int32_t fillRule;
    // Measured before the matrix. Width 6 under a scale of 1.5 by 0.8 paints 9 points across and
    // 4.8 points up.
    double width;
    int32_t cap;
    int32_t join;
    // In the PDF order a b c d e f, with x' = a x + c y + e and y' = b x + d y + f. In the turned
    // rectangle the corner (10, 10) lands at about (93.66, 23.66).
    double matrix[6];
    // Words must be parted by spaces, as both readers split on them. The first operator has to be
    // m or re.
    const char* path;
};

// The position in this table is the test's parameter. The same star stands here under both fill
// rules: even-odd leaves its middle pentagon white, nonzero paints it, so mixing up the rules
// shows in the hits though the outline is the same.
const PathRenderFixture kPathRenderFixtures[] = {
    {"a filled curved shape", false, 2, 1, 0, 0, {1, 0, 0, 1, 0, 0},
     "m 30 30 c 30 170 170 170 170 30 l 100 60 h"},
    {"an even-odd star, filled and stroked", true, 1, 3, 0, 1, {1, 0, 0, 1, 0, 0},
     "m 100 180 l 50 20 l 180 120 l 20 120 l 150 20 h"},
    {"a nonzero star", false, 2, 1, 0, 0, {1, 0, 0, 1, 0, 0}, "m 100 180 l 50 20 l 180 120 l 20 120 l 150 20 h"},
    {"a stroked open curve under a scale", true, 0, 6, 0, 0, {1.5, 0, 0, 0.8, -20, 20},
     "m 30 30 c 40 200 110 -40 120 150"},
    {"a rectangle turned, filled and stroked with square caps", true, 2, 5, 2, 0,
     {0.8660254, 0.5, -0.5, 0.8660254, 90, 10}, "re 10 10 80 50"},
    {"v and y curves, closed and filled", false, 2, 1, 0, 0, {1, 0, 0, 1, 0, 0},
     "m 20 20 v 100 190 180 20 y 100 100 20 20 h"},
    {"two contours stroked with bevel joins under a shear", true, 0, 8, 0, 2, {1, 0.15, -0.2, 1, 20, 0},
     "m 20 30 l 90 40 l 40 100 m 110 110 l 160 115 l 135 150 h"},
};

// The fixture's path as our elements: a sub-path per move or rectangle.
GOPath* PathRenderBuild(const PathRenderFixture& f) {
    // The caller gets the path to delete; the sub-paths go to the path as they are appended.
    GOPath* path = new GOPath();
    std::istringstream in(f.path);
    std::string op;
    // The contour being drawn. It stays null until the first m or re, and the other operators use
    // it unchecked.
    GOSubPath* sub = nullptr;
    auto point = [&] {
        double x, y;
        in >> x >> y;
        return GPointBase<double>(x, y);
    };
    while (in >> op) {
        if (op == "m" || op == "re") {
            sub = new GOSubPath();
            path->AppendSubPath(sub);
            if (op == "m") {
                sub->MoveTo(point());
            } else {
                // The origin is read in a statement of its own, because C++ leaves the order of
                // two calls in one argument list open and size and origin could trade places.
                const GPointBase<double> origin = point();
                sub->SetRectangle(origin, point());
            }
        } else if (op == "l") {
            sub->LineTo(point());
        } else if (op == "c") {
            // Declarators in one declaration are evaluated from left to right, so the points come
            // off the stream in the order they are written.
            const GPointBase<double> p1 = point(), p2 = point(), p3 = point();
            sub->CurveTo(p1, p2, p3);
        } else if (op == "v") {
            const GPointBase<double> p2 = point(), p3 = point();
            sub->CurveToV(p2, p3);
        } else if (op == "y") {
            const GPointBase<double> p1 = point(), p3 = point();
            sub->CurveToY(p1, p3);
        } else if (op == "h") {
            sub->Close();
        }
    }
    path->SetStroked(f.stroked);
    path->SetFillRule(f.fillRule);
    path->SetLineWidth(f.width);
    path->SetLineCap(f.cap);
    path->SetLineJoin(f.join);
    path->SetMatrix(GMatrixBase<double>(f.matrix[0], f.matrix[1], f.matrix[2], f.matrix[3], f.matrix[4], f.matrix[5]));
    return path;
}

// The star without stroke becomes "S 0 F 2 w 1 J 0 j 0 T 1,0,0,1,0,0 P m 100 180 ...". P has to
// come last, since the script takes the rest of the line as the path.
std::string PathRenderSpecLine(const PathRenderFixture& f) {
    std::ostringstream s;
    s << "S " << (f.stroked ? 1 : 0) << " F " << f.fillRule << " w " << f.width << " J " << f.cap << " j " << f.join
      << " T ";
    // Commas without spaces keep the matrix one word for the script's split. The stream writes six
    // digits, so 0.8660254 arrives as 0.866025, which moves a point by far less than the box
    // tolerance.
    for (int i = 0; i < 6; ++i) s << (i ? "," : "") << f.matrix[i];
    s << " P " << f.path << "\n";
    return s.str();
}

// A binary PGM (P5, 8 bits) as produced by pdftoppm -gray.
struct PathRenderRaster {
    int width = 0, height = 0;
    // One byte a pixel, row after row, with the top of the page first.
    std::string pixels;

    // Returns false for a header of another kind or a wrong number of samples. A header that does
    // not parse leaves maxValue at 0 and is refused as well.
    bool Load(const std::string& bytes) {
        std::istringstream in(bytes);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        if (magic != "P5" || maxValue != 255 || width <= 0 || height <= 0) return false;
        // Exactly one white-space byte parts the header from the samples. Skipping more could
        // swallow samples whose value happens to be that of a space or a line feed.
        in.get();
        // The samples in one copy: taken a character at a time through the
        // stream, they cost these checks seconds under the sanitizers.
        const std::streamoff start = in.tellg();
        // A failed stream reports -1, which as a size would lie far past the end and make substr
        // throw.
        if (start < 0) return false;
        pixels = bytes.substr(static_cast<size_t>(start));
        // InkAt relies on this exact size when it indexes with row * width + column.
        return pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    }

    // Takes page points with y upwards, while raster rows run downwards. The point (100.25,
    // 100.25) is column floor(835.4) = 835 and row floor(99.75 * 8.33) = 831. Points off the
    // raster count as white.
    bool InkAt(double x, double y) const {
        const double scale = kPathRenderDpi / 72.0;
        const int column = static_cast<int>(std::floor(x * scale));
        const int row = static_cast<int>(std::floor((kPathRenderPage - y) * scale));
        if (column < 0 || row < 0 || column >= width || row >= height) return false;
        // Plain char may be signed; without the cast white, 255, would read as -1 and pass for
        // ink.
        return static_cast<unsigned char>(pixels[static_cast<size_t>(row) * width + column]) < 128;
    }
};

// A region around a point for the hit test: with a half side of 1 it asks for paint nearby, with
// 0.02 it stands in for the point itself.
GQuad PathRenderSquare(double x, double y, double half) {
    return GQuad(GRectBase<double>(x - half, y - half, x + half, y + half));
}

class GOPathRenderTest : public ::testing::TestWithParam<int> {};

TEST_P(GOPathRenderTest, BoxesAndHitsAgreeWithTheRenderers) {
    if (!std::filesystem::exists(kPathRenderPython)) GTEST_SKIP() << kPathRenderPython << " is not installed";
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "ghostscript is not installed";
    std::string probe;
    // A nonzero exit of the import means that the module is missing, which skips the test and does
    // not fail it.
    if (ovtest::RunToolCapture({kPathRenderPython, "-c", "import reportlab"}, probe) != 0)
        GTEST_SKIP() << "python3-reportlab is not installed";

    const PathRenderFixture& f = kPathRenderFixtures[GetParam()];
    ovtest::ScratchDir dir;
    {
        // Both streams close at the end of this block. That flushes the files before Python opens
        // them.
        std::ofstream spec(dir.File("spec.txt"));
        spec << PathRenderSpecLine(f);
        std::ofstream script(dir.File("path_fixtures.py"));
        script << kPathRenderScript;
    }
    ASSERT_EQ(ovtest::RunTool({kPathRenderPython, dir.File("path_fixtures.py"), dir.File("spec.txt"),
                               dir.File("paths.pdf")}),
              0);

    GOPath* path = PathRenderBuild(f);

    // The box against Ghostscript's.
    {
        ovtest::ToolStreams streams;
        streams.output = dir.File("bbox.txt");
        // The bbox device reports on the error stream, so that stream has to end up in the file
        // too.
        streams.errorsToOutput = true;
        ASSERT_EQ(ovtest::RunTool({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=bbox", dir.File("paths.pdf")},
                                  streams),
                  0);
        const std::string text = ovtest::ReadFileBytes(dir.File("bbox.txt"));
        // The device also prints a box rounded to whole points, too coarse for the tolerance; this
        // one has the fractions. In the format below %%%% stands for the two percent signs.
        const size_t at = text.find("%%HiResBoundingBox:");
        ASSERT_NE(at, std::string::npos) << text;
        double l = 0, b = 0, r = 0, t = 0;
        ASSERT_EQ(std::sscanf(text.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &l, &b, &r, &t), 4);
        GRectBase<double> box;
        path->GetBoundingBox(box);
        EXPECT_NEAR(box.left, l, kPathRenderBoxTolerance) << f.name;
        EXPECT_NEAR(box.bottom, b, kPathRenderBoxTolerance) << f.name;
        EXPECT_NEAR(box.right, r, kPathRenderBoxTolerance) << f.name;
        EXPECT_NEAR(box.top, t, kPathRenderBoxTolerance) << f.name;
    }

    // The hits against the raster.
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", std::to_string(kPathRenderDpi), "-aa", "no", "-aaVector", "no",
                               "-gray", dir.File("paths.pdf"), dir.File("page")}),
              0);
    PathRenderRaster raster;
    ASSERT_TRUE(raster.Load(ovtest::ReadFileBytes(dir.File("page-1.pgm"))));
    int inside = 0, outside = 0, mismatches = 0;
    // The grid runs from 1.25 to 199.25, 199 steps each way, 39601 points in all.
    for (double y = 1.25; y < kPathRenderPage; y += 1.0) {
        for (double x = 1.25; x < kPathRenderPage; x += 1.0) {
            bool ink;
            // No paint in the whole square means at least the margin to the nearest paint: clearly
            // outside.
            if (!path->IntersectsQuad(PathRenderSquare(x, y, kPathRenderMargin))) {
                ink = false;
            } else {
                // Inside when the point and eight points around it at the margin all hit.
                bool clear = true;
                // Steps 0 to 7 go round the circle by 45 degrees, step 8 has distance 0 and is the
                // centre. The first miss ends the loop.
                for (int k = 0; k < 9 && clear; ++k) {
                    const double angle = k * M_PI / 4;
                    const double d = k == 8 ? 0 : kPathRenderMargin;
                    clear = path->IntersectsQuad(PathRenderSquare(x + d * std::cos(angle), y + d * std::sin(angle), 0.02));
                }
                // Some probe hit and another missed, so the outline is near and the point is not
                // counted on either side.
                if (!clear) continue;
                ink = true;
            }
            ++(ink ? inside : outside);
            // The counter moves only on a disagreement and goes on past ten, so the total is
            // complete while the messages stop at ten.
            if (raster.InkAt(x, y) != ink && ++mismatches <= 10)
                ADD_FAILURE() << f.name << ": at (" << x << ", " << y << ") the raster is " << (ink ? "white" : "inked")
                              << " where the hit test says " << (ink ? "inside" : "outside");
        }
    }
    delete path;
    EXPECT_EQ(mismatches, 0) << f.name;
    // Without these floors a fixture that painted nothing, or whose points were nearly all
    // skipped, would pass with no mismatch.
    EXPECT_GT(inside, 100) << f.name;
    EXPECT_GT(outside, 1000) << f.name;
}

// The range follows the size of the table, so an added fixture gets its own test.
INSTANTIATE_TEST_SUITE_P(, GOPathRenderTest,
                         ::testing::Range(0, static_cast<int>(sizeof kPathRenderFixtures / sizeof kPathRenderFixtures[0])));

}  // namespace
