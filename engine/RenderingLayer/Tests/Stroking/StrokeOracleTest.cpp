// Strokes against the exact stroke of shapely: random polylines and curves,
// every cap and join, widths of 0.5 to 40 pixels, miter limits 1 to 20,
// solid and dashed (dashed ones are polylines), without stroke adjustment.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Outline.h"
#include "OvTestSupport.h"
#include "ScanConverter.h"
#include "ScanParams.h"

namespace strokeoracletest {

using VOZOrivu::ScanParams;
using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::Point2D;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessRect;
using VOZOrivu::Private::RessSpan;
using VOZOrivu::Private::ScanConverter;

// Each case becomes one JSON line holding the path, the stroke parameters and the pixel spans the
// converter produced. The script then checks the whole file at once, so Python starts once and not
// a thousand times.
TEST(StrokeOracleTest, RandomStrokesMatchTheExactStroke) {
    const std::string script = ovtest::SourceFile("engine/RenderingLayer/Tests/Stroking/stroke_oracle.py");
    if (!ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "python3 missing";
    ovtest::ScratchDir dir;
    // With STROKE_CASES set, the cases go to that path instead of the scratch directory, where
    // they can be looked at or rerun by hand.
    const std::string casesFile = getenv("STROKE_CASES") ? getenv("STROKE_CASES") : dir.File("strokes.jsonl");
    std::ofstream out(casesFile);
    // The fixed seed repeats the same cases run after run. Adding, removing or reordering a draw
    // shifts all the cases after it.
    std::mt19937 rng(20261229);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const int kCases = 1000;
    for (int id = 0; id < kCases; ++id) {
        // Uniform in the logarithm, so thin strokes get as much weight as thick ones: half of the
        // widths fall below sqrt(0.5 * 40), about 4.5.
        const double width = std::exp(uniform(std::log(0.5), std::log(40.0)));
        const int cap = pick(3), join = pick(3);
        const double miterLimit = uniform(1, 20);
        std::vector<double> dash;
        double phase = 0;
        // Dashed strokes are polylines: dashing flattens curves into
        // chords joined in the path's own join style.
        const bool dashed = pick(2) == 1;
        if (dashed) {
            const int n = 1 + pick(4);
            for (int i = 0; i < n; ++i) dash.push_back(uniform(1.5, 30));
            phase = uniform(0, 20);
        }
        GTable<double> dashTable;
        for (double d : dash) dashTable.Append(d);
        ScanParams params;
        params.SetStroke(0.2f, width, cap, join, miterLimit, false, phase, dashTable, {{1, 0, 0, 1, 0, 0}});

        OutlineBuilder builder;
        std::ostringstream subpaths;
        const int subpathCount = 1 + pick(2);
        auto point = [&] { return Point2D(uniform(150, 250), uniform(150, 250)); };
        // 17 significant digits bring a double back unchanged, so the script strokes exactly the
        // path given to the builder.
        subpaths.precision(17);
        for (int k = 0; k < subpathCount; ++k) {
            const Point2D start = point();
            builder.MoveTo(start);
            subpaths << (k ? "," : "") << "{\"start\":[" << start.x << "," << start.y << "],\"segs\":[";
            const int segments = 1 + pick(4);
            for (int i = 0; i < segments; ++i) {
                if (i) subpaths << ",";
                // For a dashed case the || stops before pick(2), so no random number is used up
                // here.
                if (dashed || pick(2)) {
                    const Point2D p = point();
                    builder.LineTo(p);
                    subpaths << "[\"L\"," << p.x << "," << p.y << "]";
                } else {
                    const Point2D c1 = point(), c2 = point(), p = point();
                    builder.CurveTo(c1, c2, p);
                    subpaths << "[\"C\"," << c1.x << "," << c1.y << "," << c2.x << "," << c2.y << "," << p.x << ","
                             << p.y << "]";
                }
            }
            const bool closed = pick(4) == 0;
            if (closed) builder.ClosePath();
            subpaths << "],\"closed\":" << (closed ? "true" : "false") << "}";
        }
        const RessHandle region =
            ScanConverter::Instance().Convert(builder.Take(), RessRect{0, 0, 1000, 1000}, params);
        std::ostringstream spans;
        // A null region means nothing was painted; the case is still written, with an empty span
        // list.
        if (region) {
            bool first = true;
            std::vector<RessSpan> row;
            for (int32_t y = region->Box().y0; y < region->Box().y1; ++y) {
                // AppendRowSpans adds to the vector, so without the clear the spans of earlier
                // rows would be written again under this y.
                row.clear();
                region->AppendRowSpans(y, row);
                for (const RessSpan& s : row) {
                    spans << (first ? "" : ",") << "[" << y << "," << s.x0 << "," << s.x1 << "]";
                    first = false;
                }
            }
        }
        out.precision(17);
        // Miter limit and phase are read back from params, so the script works with the values as
        // stored there and not with the local doubles.
        out << "{\"id\":" << id << ",\"w\":" << width << ",\"cap\":" << cap << ",\"join\":" << join
            << ",\"ml\":" << static_cast<double>(params.strokeParams->miterLimit) << ",\"dash\":[";
        for (size_t i = 0; i < dash.size(); ++i) out << (i ? "," : "") << dash[i];
        out << "],\"phase\":" << static_cast<double>(params.strokeParams->dashPhase) << ",\"subpaths\":["
            << subpaths.str() << "],\"spans\":[" << spans.str() << "]}\n";
    }
    // Closing writes out the buffered tail; the script would otherwise read a file that ends too
    // early.
    out.close();
    std::string report;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, casesFile}, report), 0) << report;
    // Comparing the count as well catches a script that exits with 0 but has not gone through all
    // the cases.
    EXPECT_EQ(report, "ok " + std::to_string(kCases) + "\n") << report;
}

}  // namespace strokeoracletest
