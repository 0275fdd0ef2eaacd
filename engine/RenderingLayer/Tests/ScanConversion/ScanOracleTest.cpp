// The pixel rule checked against an exact oracle: random polygons and
// curved shapes, and the glyphs of a corpus font, converted here and
// checked in one batch by scan_oracle.py (shapely).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"
#include "RessImpl_MRess.h"
#include "ScanTestSupport.h"

namespace ScanTest {
namespace {

namespace fs = std::filesystem;

// Takes the system interpreter by its fixed path; where that file is missing, the bare name leaves
// the search to the shell that popen starts.
std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Runs the oracle; its output, and whether it exited 0.
bool RunOracle(const std::string& arguments, std::string& output) {
    // Arguments reach the shell as written, so callers put their own quotes round file names.
    // Joining the error stream to the output lets a Python traceback show up in the message of a
    // failed test.
    const std::string script = ovtest::SourceFile("engine/RenderingLayer/Tests/ScanConversion/scan_oracle.py");
    const std::string command = Python() + " '" + script + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // The pipe is read to its end before this, so the oracle is not cut off while still writing.
    // pclose waits for the child and gives its wait status, which is 0 for a normal exit with code
    // 0 and something else for a signal or a missing interpreter.
    return pclose(pipe) == 0;
}

// Writes one record: an S line, the outline's elements, an R line for each row that holds pixels,
// then E. A null region gives no R lines, which claims that the shape covers no pixel.
void WriteShape(std::ostream& out, const Outline& outline, int32_t kind, double tolerance, const RessHandle& region) {
    // Every banded answer is a valid shape.
    if (const auto* banded = dynamic_cast<const VOZOrivu::Private::RessImpl_MRess*>(region.get())) {
        // The cast yields null for a null region and for other region classes, which therefore
        // pass by this check.
        EXPECT_TRUE(banded->checkShape());
    }
    // The longest line is a curve: six numbers of at most 24 characters, each after a space, make
    // about 152 characters with the tag and the newline.
    char line[256];
    std::snprintf(line, sizeof line, "S %d %.9g\n", kind, tolerance);
    out << line;
    const auto& elements = outline.elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        const OutlineElement& e = elements[i];
        switch (e.kind) {
        case OutlineElement::kMove:
            // 17 significant digits bring a double back exactly, so the oracle judges the very
            // points that were converted.
            std::snprintf(line, sizeof line, "M %.17g %.17g\n", e.x, e.y);
            break;
        case OutlineElement::kLine:
            std::snprintf(line, sizeof line, "L %.17g %.17g\n", e.x, e.y);
            break;
        case OutlineElement::kCurve:
            // A curve fills three elements in a row: two control points, then the end point. The
            // other two must therefore follow this one, and i steps over them so that they are not
            // written again as elements of their own.
            std::snprintf(line, sizeof line, "C %.17g %.17g %.17g %.17g %.17g %.17g\n", e.x, e.y, elements[i + 1].x,
                          elements[i + 1].y, elements[i + 2].x, elements[i + 2].y);
            i += 2;
            break;
        default:
            std::snprintf(line, sizeof line, "Z\n");
            break;
        }
        out << line;
    }
    if (region) {
        for (int32_t y = region->Box().y0; y < region->Box().y1; ++y) {
            std::vector<RessSpan> spans;
            region->AppendRowSpans(y, spans);
            // A row inside the box may still be empty and gets no line. The runs are half-open: "R
            // 5 0 3 7 9" stands for pixels 0 to 2 and 7 to 8 of row 5.
            if (spans.empty()) continue;
            out << "R " << y;
            for (const RessSpan& span : spans) out << ' ' << span.x0 << ' ' << span.x1;
            out << '\n';
        }
    }
    out << "E\n";
}

// The file must be closed before the call, since another process reads it. The count is checked
// besides the exit status, so a batch that lost some of its shapes does not pass.
void ExpectOraclePasses(const std::string& file, size_t shapes) {
    std::string output;
    const bool passed = RunOracle("check '" + file + "'", output);
    EXPECT_TRUE(passed) << output;
    EXPECT_NE(output.find(std::to_string(shapes) + " passed, 0 failed"), std::string::npos) << output;
}

// Fractional points in a box of the given size, anywhere near the origin.
struct ShapeMaker {
    // The fixed seed repeats the same shapes on each run with the same library. All draws share
    // this one sequence, so a draw added anywhere changes every shape after it.
    std::mt19937_64 random{20261229};

    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); }

    // The braces are evaluated left to right, so x is drawn before y.
    Point2D In(double ox, double oy, double size) { return {ox + Uniform(0, size), oy + Uniform(0, size)}; }

    // One outline in three is a star; the others join random points and may cross themselves. One
    // in four gets a second ring in the same box, which may overlap the first, lie inside it or
    // miss it.
    Outline Polygon(double size) {
        const double ox = Uniform(-60, 60);
        const double oy = Uniform(-60, 60);
        OutlineBuilder builder;
        const int n = Int(3, 10);
        if (Int(0, 2) == 0) {
            // A star around a centre: simple, with long thin spikes.
            const double cx = ox + size / 2;
            const double cy = oy + size / 2;
            for (int i = 0; i < n; ++i) {
                // Point i stays in the first 0.8 of its own share of the circle, so the angles
                // keep rising. With n = 5, point 0 lies between 0 and 57.6 degrees and point 1
                // between 72 and 129.6.
                const double angle = 2 * M_PI * (i + Uniform(0, 0.8)) / n;
                const double r = size / 2 * Uniform(0.05, 1);
                const Point2D p{cx + r * std::cos(angle), cy + r * std::sin(angle)};
                if (i == 0) builder.MoveTo(p); else builder.LineTo(p);
            }
        } else {
            builder.MoveTo(In(ox, oy, size));
            for (int i = 1; i < n; ++i) builder.LineTo(In(ox, oy, size));
        }
        builder.ClosePath();
        // Now and then a second ring.
        if (Int(0, 3) == 0) {
            builder.MoveTo(In(ox, oy, size));
            for (int i = 1; i < 4; ++i) builder.LineTo(In(ox, oy, size));
            builder.ClosePath();
        }
        return builder.Take();
    }

    Outline Curved(double size) {
        const double ox = Uniform(-60, 60);
        const double oy = Uniform(-60, 60);
        OutlineBuilder builder;
        if (Int(0, 2) == 0) {
            // An ellipse of four curves.
            const double rx = size / 2 * Uniform(0.2, 1);
            const double ry = size / 2 * Uniform(0.2, 1);
            const double cx = ox + size / 2;
            const double cy = oy + size / 2;
            // Four thirds of (sqrt 2 - 1), the usual length of the control arms, as a share of the
            // radius, for a quarter circle drawn as one cubic.
            const double k = 0.5522847498;
            builder.MoveTo({cx + rx, cy});
            builder.CurveTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
            builder.CurveTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
            builder.CurveTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
            builder.CurveTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
        } else {
            const Point2D start = In(ox, oy, size);
            builder.MoveTo(start);
            const int n = Int(1, 4);
            for (int i = 0; i < n; ++i) {
                const Point2D c1 = In(ox, oy, size);
                const Point2D c2 = In(ox, oy, size);
                if (Int(0, 1) == 0) builder.CurveTo(c1, c2, In(ox, oy, size)); else builder.LineTo(c1);
            }
            // Ends on the start point, so closing adds no edge of its own, and the outline holds a
            // curve even when every piece before it came out as a line.
            builder.CurveTo(In(ox, oy, size), In(ox, oy, size), start);
        }
        builder.ClosePath();
        return builder.Take();
    }
};

// In pixels. Polygons get this much slack alone; curves get the flatness on top.
constexpr double kUnitTolerance = 1.0 / 2048;

// Of the 2000 shapes the 1000 polygons are written twice, once with a drawn kind and once with
// kind 5, and the 1000 curved ones once, so the oracle must report 3000. One batch starts Python a
// single time.
TEST(ScanOracle, RandomPolygonsAndCurves) {
    ShapeMaker maker;
    const ovtest::ScratchDir scratch;
    const std::string file = scratch.File("random.txt");
    std::ofstream out(file);
    size_t written = 0;
    for (int i = 0; i < 2000; ++i) {
        // Sizes spread evenly on a log scale from 0.1 to 500 pixels.
        const double size = 0.1 * std::pow(5000.0, maker.Uniform(0, 1));
        const int32_t kind = maker.Int(0, 3);
        const float flatness = 0.2f;
        if (i % 2 == 0) {
            const Outline polygon = maker.Polygon(size);
            WriteShape(out, polygon, kind, kUnitTolerance, Convert(polygon, kind, flatness));
            WriteShape(out, polygon, 5, kUnitTolerance, Convert(polygon, 5, flatness));
            written += 2;
        } else {
            const Outline curved = maker.Curved(size);
            // The flattened outline may lie up to the flatness away from the true curve, so the
            // oracle is allowed about 0.2005 pixel here.
            WriteShape(out, curved, kind, flatness + kUnitTolerance, Convert(curved, kind, flatness));
            ++written;
        }
    }
    // Flushes the stream; the oracle would otherwise miss the records still in the buffer.
    out.close();
    ExpectOraclePasses(file, written);
}

// Shapes as the oracle writes them (without regions).
std::vector<Outline> ReadShapes(const std::string& file) {
    std::vector<Outline> shapes;
    std::ifstream in(file);
    std::string line;
    // One builder serves all the shapes, so Take at each E has to leave it empty for the next.
    OutlineBuilder builder;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        double v[6] = {};
        // Fields that a line lacks stay 0; each tag below uses just as many as it needs.
        for (double& value : v) fields >> value;
        if (tag == "M") builder.MoveTo({v[0], v[1]});
        else if (tag == "L") builder.LineTo({v[0], v[1]});
        else if (tag == "C") builder.CurveTo({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
        else if (tag == "Z") builder.ClosePath();
        else if (tag == "E") shapes.push_back(builder.Take());
    }
    return shapes;
}

// The oracle serves twice: first it extracts 50 glyph outlines from the PDF, then it checks the
// regions converted from them here.
TEST(ScanOracle, GlyphOutlines) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    const std::string pdf = ovtest::CorpusDir() + "/pdfjs_wikipedia.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const ovtest::ScratchDir scratch;
    const std::string glyphs = scratch.File("glyphs.txt");
    std::string output;
    ASSERT_TRUE(RunOracle("glyphs '" + pdf + "' 50 '" + glyphs + "'", output)) << output;
    const std::vector<Outline> shapes = ReadShapes(glyphs);
    // Checked apart from the final count, which follows shapes.size() and would agree with a short
    // list as well.
    ASSERT_EQ(shapes.size(), 50u);
    const std::string file = scratch.File("glyph-regions.txt");
    std::ofstream out(file);
    for (const Outline& glyph : shapes) {
        WriteShape(out, glyph, 0, 0.2 + kUnitTolerance, Convert(glyph, 0, 0.2f));
    }
    out.close();
    ExpectOraclePasses(file, shapes.size());
}

}  // namespace
}  // namespace ScanTest
