// Stroking at 150 dpi: a dashed polyline of 100,000 segments, and 10,000
// round-joined curves, each made into the region of the pixels it paints.
// Beside them, the whole-page render of a PDF holding the same paths by
// mutool (no anti-aliasing) and Ghostscript (no graphics anti-aliasing);
// those times include opening the file, painting and writing the raster,
// so the ratio is an upper bound of ours against theirs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GTable.h"
#include "Outline.h"
#include "ScanConverter.h"
#include "ScanParams.h"

namespace {

using VOZOrivu::ScanParams;
using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::Point2D;
using VOZOrivu::Private::RessRect;
using VOZOrivu::Private::ScanConverter;

// Pixels per point at 150 dpi. The -r150 and "-r", "150" arguments of the two tools must change
// together with it.
constexpr double kBenchScale = 150.0 / 72.0;
constexpr double kBenchPageHeight = 842;

// The points start with the MoveTo point in both kinds, so a path of n curves holds 1 + 3n of
// them. Cap and join use the numbers of the PDF operators J and j, because BenchStrokePdf writes
// them out as they are.
struct BenchStrokePath {
    bool dashed;
    double width;
    int cap, join;
    // Page-space points: a polyline, or curves as three points each.
    std::vector<Point2D> points;
    bool curves;
};

BenchStrokePath BenchDashedPolyline() {
    // Width 1 with butt caps and miter joins. The loop below includes its upper end, so 100,001
    // points make 100,000 segments.
    BenchStrokePath p{true, 1, 0, 0, {}, false};
    for (int64_t i = 0; i <= 100000; ++i) {
        // Rows of 500 short segments across the page, zigzagging.
        const int64_t row = i / 500, k = i % 500;
        // Point 501 is row 1, k 1, and lands at (41.03, 45.3). Rows end at x 553.97 and the last
        // point has y 800, so the path stays within the 595 by 842 page. Between rows one long
        // segment runs back to x 40.
        p.points.push_back(Point2D(40 + k * 1.03, 40 + row * 3.8 + (k % 2) * 1.5));
    }
    return p;
}

BenchStrokePath BenchRoundCurves() {
    // Width 2 with round caps and round joins, starting at (40, 40), which is the lone point
    // before the triples.
    BenchStrokePath p{false, 2, 1, 1, {Point2D(40, 40)}, true};
    for (int64_t i = 0; i < 10000; ++i) {
        const int64_t row = i / 100, k = i % 100;
        const double x = 40 + k * 5, y = 40 + row * 7.5;
        p.points.push_back(Point2D(x + 1, y + 6));
        p.points.push_back(Point2D(x + 4, y - 2));
        // The end point (x + 5, y + 2) is where the next curve starts, since x grows by 5 with k.
        // The first curve of a new row therefore starts at x 540, the end of the row before, and
        // sweeps back to x 45.
        p.points.push_back(Point2D(x + 5, y + 2));
    }
    return p;
}

void BenchStrokeOurs(const BenchStrokePath& path) {
    OutlineBuilder outline;
    // Page y grows upwards and pixel rows grow downwards, hence the flip: (40, 40) becomes about
    // (83.3, 1670.8).
    auto device = [](const Point2D& q) { return Point2D(q.x * kBenchScale, (kBenchPageHeight - q.y) * kBenchScale); };
    outline.MoveTo(device(path.points[0]));
    if (path.curves) {
        // Steps over whole triples after the start point. With 30,001 points the last triple
        // starts at index 29,998 and ends at 30,000.
        for (size_t i = 1; i + 2 < path.points.size(); i += 3)
            outline.CurveTo(device(path.points[i]), device(path.points[i + 1]), device(path.points[i + 2]));
    } else {
        for (size_t i = 1; i < path.points.size(); ++i) outline.LineTo(device(path.points[i]));
    }
    // Left empty for a solid line. The lengths 6 and 3 are in points and must equal the "[6 3] 0
    // d" of the PDF, or the two sides stroke different dashes.
    GTable<double> dash;
    if (path.dashed) {
        dash.Append(6);
        dash.Append(3);
    }
    ScanParams params;
    // The outline is already in pixels, while width and dash are still in points, so the matrix
    // goes along with them. It is the same mapping as the lambda above, with the flip in its
    // fourth and sixth entries, and the two must change together.
    params.SetStroke(0.2f, path.width, path.cap, path.join, 10, false, 0, dash,
                     {{kBenchScale, 0, 0, -kBenchScale, 0, kBenchPageHeight * kBenchScale}});
    // The page measures 1239.58 by 1754.17 pixels. The cast cuts the fraction and the added 1
    // brings back the partly covered pixel, giving 1240 by 1755.
    const RessRect bounds{0, 0, static_cast<int32_t>(595 * kBenchScale) + 1,
                          static_cast<int32_t>(kBenchPageHeight * kBenchScale) + 1};
    benchmark::DoNotOptimize(ScanConverter::Instance().Convert(outline.Take(), bounds, params));
}

// A one-page PDF that strokes the same path.
std::string BenchStrokePdf(const BenchStrokePath& path, const std::string& name) {
    std::ostringstream content;
    // Six significant digits hold these coordinates without rounding (553.97 needs five), so the
    // tools stroke the same points as BenchStrokeOurs.
    content.precision(6);
    content << path.width << " w " << path.cap << " J " << path.join << " j ";
    if (path.dashed) content << "[6 3] 0 d ";
    content << path.points[0].x << " " << path.points[0].y << " m\n";
    if (path.curves) {
        for (size_t i = 1; i + 2 < path.points.size(); i += 3)
            content << path.points[i].x << " " << path.points[i].y << " " << path.points[i + 1].x << " "
                    << path.points[i + 1].y << " " << path.points[i + 2].x << " " << path.points[i + 2].y << " c\n";
    } else {
        for (size_t i = 1; i < path.points.size(); ++i) content << path.points[i].x << " " << path.points[i].y << " l\n";
    }
    content << "S\n";
    const std::string stream = content.str();
    const std::string file = "/tmp/ovbench-strokes-" + name + ".pdf";
    std::ostringstream pdf;
    std::vector<size_t> offsets;
    pdf << "%PDF-1.4\n";
    // Notes the byte offset before writing and numbers objects by the order of the calls. The
    // references "2 0 R", "3 0 R" and "4 0 R" below depend on that order, so an object put in
    // between would need them renumbered.
    auto object = [&](const std::string& body) {
        offsets.push_back(static_cast<size_t>(pdf.tellp()));
        pdf << offsets.size() << " 0 obj\n" << body << "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>");
    // The content ends in "S\n", which the Length counts, so "endstream" begins on a line of its
    // own.
    object("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream");
    const size_t xref = static_cast<size_t>(pdf.tellp());
    // The table has one entry more than there are objects, for the free entry 0: four objects give
    // "0 5". The trailer's Size follows the same count.
    pdf << "xref\n0 " << offsets.size() + 1 << "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        char line[32];
        // A cross-reference entry must be exactly 20 bytes, which is why a space stands before the
        // newline: 10 digits, 5 digits, the letter n, three spaces and the line end.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        pdf << line;
    }
    pdf << "trailer\n<< /Size " << offsets.size() + 1 << " /Root 1 0 R >>\nstartxref\n" << xref << "\n%%EOF\n";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a tool opens it.
    std::ofstream(file, std::ios::binary) << pdf.str();
    return file;
}

void BenchStrokes(benchmark::State& state, const BenchStrokePath& path, const std::string& name, bool ghostscript) {
    const std::string pdf = BenchStrokePdf(path, name);
    if (ghostscript) {
        ovbench::CompareWithTool(
            state, [&] { BenchStrokeOurs(path); },
            {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw", "-r150", "-dGraphicsAlphaBits=1",
             "-sOutputFile=/dev/null", pdf},
            "gs_ms", "Strokes " + name, "stroke region", "gs page render");
    } else {
        ovbench::CompareWithTool(state, [&] { BenchStrokeOurs(path); },
                                 {"mutool", "draw", "-q", "-A", "0", "-r", "150", "-o", "/dev/null", pdf}, "mutool_ms",
                                 "Strokes " + name, "stroke region", "mutool page render");
    }
}

void BenchStrokesDashedPolylineMutool(benchmark::State& state) {
    // The path is built outside the timed work and lives until BenchStrokes returns, which the
    // lambda there needs because it captures the path by reference.
    BenchStrokes(state, BenchDashedPolyline(), "dashed-polyline", false);
}
void BenchStrokesDashedPolylineGhostscript(benchmark::State& state) {
    BenchStrokes(state, BenchDashedPolyline(), "dashed-polyline", true);
}
void BenchStrokesRoundCurvesMutool(benchmark::State& state) {
    BenchStrokes(state, BenchRoundCurves(), "round-curves", false);
}
void BenchStrokesRoundCurvesGhostscript(benchmark::State& state) {
    BenchStrokes(state, BenchRoundCurves(), "round-curves", true);
}

BENCHMARK(BenchStrokesDashedPolylineMutool)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BenchStrokesDashedPolylineGhostscript)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BenchStrokesRoundCurvesMutool)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BenchStrokesRoundCurvesGhostscript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
