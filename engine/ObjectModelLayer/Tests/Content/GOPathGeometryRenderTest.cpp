// Stroke hit tests against an independent renderer: stroked paths with every
// cap, join and a range of dash patterns are drawn into a PDF (reportlab),
// rasterised without anti-aliasing (pdftoppm, 600 dpi), and every point of a
// grid that our hit tests place clearly inside or clearly outside the stroke
// must be black or white in the raster. Points closer to the outline than the
// margin are left out: there the raster's pixel grid and the polygonal
// approximation of round joins decide.
#include "GOPathGeometry.h"

#include "GPathBuffer.h"
#include "OvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kRenderPython = "/usr/bin/python3";

// The drawing program, written beside the fixtures by each test: a test
// program runs from the build folder, where no source path holds.
const char* const kRenderScript = R"PY("""Draws stroked paths with reportlab, one page of 200 x 200 points each.

Usage: stroke_fixtures.py SPEC OUT.pdf

Each line of SPEC is one page: the line state, the matrix and the path, as
tokens
    w WIDTH J CAP j JOIN M MITERLIMIT D DASH,DASH,... PHASE T A,B,C,D,E,F P PATH...
where D may be "D - 0" for a solid line and PATH is a run of
"m x y", "l x y", "c x1 y1 x2 y2 x3 y3" and "h". The path is stroked, not
filled.
"""
import sys

from reportlab.pdfgen import canvas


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
                key = tokens[i]
                if key == 'D':
                    values['D'] = (tokens[i + 1], float(tokens[i + 2]))
                    i += 3
                else:
                    values[key] = tokens[i + 1]
                    i += 2
            path_tokens = tokens[i + 1:]
            c.saveState()
            c.transform(*[float(v) for v in values['T'].split(',')])
            c.setLineWidth(float(values['w']))
            c.setLineCap(int(values['J']))
            c.setLineJoin(int(values['j']))
            c.setMiterLimit(float(values['M']))
            dashes, phase = values['D']
            if dashes != '-':
                c.setDash([float(v) for v in dashes.split(',')], phase)
            p = c.beginPath()
            k = 0
            while k < len(path_tokens):
                op = path_tokens[k]
                if op == 'm':
                    p.moveTo(float(path_tokens[k + 1]), float(path_tokens[k + 2]))
                    k += 3
                elif op == 'l':
                    p.lineTo(float(path_tokens[k + 1]), float(path_tokens[k + 2]))
                    k += 3
                elif op == 'c':
                    p.curveTo(*[float(v) for v in path_tokens[k + 1:k + 7]])
                    k += 7
                elif op == 'h':
                    p.close()
                    k += 1
                else:
                    raise ValueError('unknown path operator ' + op)
            c.drawPath(p, stroke=1, fill=0)
            c.restoreState()
            c.showPage()
    c.save()


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
)PY";
const int kRenderDpi = 600;
const double kRenderPage = 200;  // points, square pages
// Points within this distance of the outline (in points) are not compared:
// four pixels at 600 dpi, above the raster's one pixel plus the 0.25 by which
// the polygonal pen of round joins stays inside the circle at these widths.
const double kRenderMargin = 0.48;

struct RenderFixture {
    const char* name;
    double width;
    int32_t cap;
    int32_t join;
    double miterLimit;
    std::vector<double> dashes;
    double phase;
    double matrix[6];
    const char* path;
};

const RenderFixture kRenderFixtures[] = {
    {"butt caps, miter joins", 12, 0, 0, 10, {}, 0, {1, 0, 0, 1, 0, 0},
     "m 30 30 l 170 40 l 100 170 l 60 120"},
    {"round caps, round joins", 12, 1, 1, 10, {}, 0, {1, 0, 0, 1, 0, 0},
     "m 30 30 l 170 40 l 100 170 l 60 120"},
    {"square caps, bevel joins", 12, 2, 2, 10, {}, 0, {1, 0, 0, 1, 0, 0},
     "m 30 30 l 170 40 l 100 170 l 60 120"},
    {"miters over and under the limit", 10, 0, 0, 2, {}, 0, {1, 0, 0, 1, 0, 0},
     "m 20 60 l 180 80 l 40 110 l 100 180"},
    {"dashes with butt caps", 8, 0, 0, 10, {20, 10}, 5, {1, 0, 0, 1, 0, 0},
     "m 20 30 l 180 40 l 150 170 l 40 150"},
    {"dashes with round caps and joins", 8, 1, 1, 10, {15, 10, 5, 10}, 0, {1, 0, 0, 1, 0, 0},
     "m 20 30 l 180 40 l 150 170 l 40 150"},
    {"an odd dash array on curves, square caps", 6, 2, 0, 10, {12, 7, 4}, 3, {1, 0, 0, 1, 0, 0},
     "m 20 100 c 20 180 100 180 100 100 c 100 20 180 20 180 100"},
    // Where a dash runs on through the start of a closed sub-path, rasterisers
    // differ: this one ends both dashes with caps, others join them as we do.
    // The closed fixtures end in a gap.
    {"a closed dashed square", 10, 0, 0, 10, {30, 20}, 10, {1, 0, 0, 1, 0, 0},
     "m 40 40 l 160 40 l 160 160 l 40 160 h"},
    {"a closed triangle with round joins", 14, 0, 1, 10, {}, 0, {1, 0, 0, 1, 0, 0},
     "m 40 40 l 170 60 l 90 170 h"},
    {"two sub-paths under a sheared matrix", 8, 2, 0, 10, {14, 6}, 10, {1.2, 0.5, -0.4, 0.9, 30, -20},
     "m 10 30 l 110 30 l 60 120 h m 20 140 c 60 180 100 100 140 140"},
    {"dots of zero-length dashes", 9, 1, 0, 10, {0, 14}, 0, {1, 0, 0, 1, 0, 0},
     "m 20 40 l 180 40 l 180 160"},
};

// The path of a fixture as sub-paths, one per move.
struct RenderPath {
    std::vector<std::unique_ptr<GPathBuffer>> buffers;
    GTable<const GBuffer*> table;
};

void RenderParsePath(const char* text, RenderPath& path) {
    std::istringstream in(text);
    std::string op;
    while (in >> op) {
        if (op == "m") {
            double x, y;
            in >> x >> y;
            path.buffers.push_back(std::make_unique<GPathBuffer>());
            path.table.Append(path.buffers.back().get());
            path.buffers.back()->AppendMoveTo(GPointBase<double>(x, y));
        } else if (op == "l") {
            double x, y;
            in >> x >> y;
            path.buffers.back()->AppendLineTo(GPointBase<double>(x, y));
        } else if (op == "c") {
            double v[6];
            for (double& d : v) in >> d;
            path.buffers.back()->AppendCurveTo(GPointBase<double>(v[0], v[1]), GPointBase<double>(v[2], v[3]),
                                               GPointBase<double>(v[4], v[5]));
        } else if (op == "h") {
            path.buffers.back()->AppendClose();
        }
    }
}

std::string RenderSpecLine(const RenderFixture& f) {
    std::ostringstream s;
    s << "w " << f.width << " J " << f.cap << " j " << f.join << " M " << f.miterLimit << " D ";
    if (f.dashes.empty()) {
        s << "- 0";
    } else {
        for (size_t i = 0; i < f.dashes.size(); ++i) s << (i ? "," : "") << f.dashes[i];
        s << " " << f.phase;
    }
    s << " T ";
    for (int i = 0; i < 6; ++i) s << (i ? "," : "") << f.matrix[i];
    s << " P " << f.path << "\n";
    return s.str();
}

// A binary PGM (P5, 8 bits) as produced by pdftoppm -gray.
struct RenderRaster {
    int width = 0, height = 0;
    std::string pixels;

    bool Load(const std::string& bytes) {
        std::istringstream in(bytes);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        if (magic != "P5" || maxValue != 255 || width <= 0 || height <= 0) return false;
        in.get();
        // The samples in one copy: taken a character at a time through the
        // stream, they cost these checks seconds under the sanitizers.
        const std::streamoff start = in.tellg();
        if (start < 0) return false;
        pixels = bytes.substr(static_cast<size_t>(start));
        return pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    }

    // Whether the pixel under the point (in points, origin at the bottom left) is inked.
    bool InkAt(double x, double y) const {
        const double scale = kRenderDpi / 72.0;
        const int column = static_cast<int>(std::floor(x * scale));
        const int row = static_cast<int>(std::floor((kRenderPage - y) * scale));
        if (column < 0 || row < 0 || column >= width || row >= height) return false;
        return static_cast<unsigned char>(pixels[static_cast<size_t>(row) * width + column]) < 128;
    }
};

GQuad RenderSquare(double x, double y, double half) {
    return GQuad(GRectBase<double>(x - half, y - half, x + half, y + half));
}

// One fixture per test, so that the test program's shards share them out.
class GOPathGeometryRenderTest : public ::testing::TestWithParam<int> {};

TEST_P(GOPathGeometryRenderTest, StrokeHitsAgreeWithTheRasteriser) {
    if (!std::filesystem::exists(kRenderPython)) GTEST_SKIP() << kRenderPython << " is not installed";
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    std::string probe;
    if (ovtest::RunToolCapture({kRenderPython, "-c", "import reportlab"}, probe) != 0)
        GTEST_SKIP() << "python3-reportlab is not installed";

    const RenderFixture& f = kRenderFixtures[GetParam()];
    ovtest::ScratchDir dir;
    {
        std::ofstream spec(dir.File("spec.txt"));
        spec << RenderSpecLine(f);
    }
    {
        std::ofstream script(dir.File("stroke_fixtures.py"));
        script << kRenderScript;
    }
    ASSERT_EQ(ovtest::RunTool({kRenderPython, dir.File("stroke_fixtures.py"), dir.File("spec.txt"),
                               dir.File("strokes.pdf")}),
              0);
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", std::to_string(kRenderDpi), "-aa", "no", "-aaVector", "no",
                               "-gray", dir.File("strokes.pdf"), dir.File("page")}),
              0);

    {
        RenderRaster raster;
        ASSERT_TRUE(raster.Load(ovtest::ReadFileBytes(dir.File("page-1.pgm"))));

        RenderPath path;
        RenderParsePath(f.path, path);
        GOLineState state;
        state.SetStroke(true);
        state.SetLineWidth(f.width);
        state.SetLineCap(f.cap);
        state.SetLineJoin(f.join);
        state.SetMiterLimit(f.miterLimit);
        GTable<double> dashes;
        for (double d : f.dashes) dashes.Append(d);
        state.SetDash(dashes, f.phase);
        const GMatrixBase<double> m(f.matrix[0], f.matrix[1], f.matrix[2], f.matrix[3], f.matrix[4], f.matrix[5]);

        int inside = 0, outside = 0, mismatches = 0;
        const double probe = 0.02;
        for (double y = 1.25; y < kRenderPage; y += 1.0) {
            for (double x = 1.25; x < kRenderPage; x += 1.0) {
                bool clear;
                bool ink;
                if (!GOPathGeometry::HitTest(RenderSquare(x, y, kRenderMargin), path.table, m, state, 0.01)) {
                    clear = true;
                    ink = false;
                } else {
                    // Inside when the point and eight points around it at the margin all hit.
                    clear = true;
                    for (int k = 0; k < 9 && clear; ++k) {
                        const double angle = k * M_PI / 4;
                        const double r = k == 8 ? 0 : kRenderMargin;
                        clear = GOPathGeometry::HitTest(RenderSquare(x + r * std::cos(angle), y + r * std::sin(angle), probe),
                                                        path.table, m, state, 0.01);
                    }
                    ink = true;
                }
                if (!clear) continue;
                ++(ink ? inside : outside);
                if (raster.InkAt(x, y) != ink) {
                    if (++mismatches <= 10)
                        ADD_FAILURE() << f.name << ": at (" << x << ", " << y << ") the raster is "
                                      << (ink ? "white" : "inked") << " where the hit test says "
                                      << (ink ? "inside" : "outside");
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << f.name;
        // Both sides were really compared.
        EXPECT_GT(inside, 100) << f.name;
        EXPECT_GT(outside, 1000) << f.name;
    }
}

INSTANTIATE_TEST_SUITE_P(, GOPathGeometryRenderTest,
                         ::testing::Range(0, static_cast<int>(sizeof kRenderFixtures / sizeof kRenderFixtures[0])));

}  // namespace
