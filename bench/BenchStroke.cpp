// Stroke outlines of zigzag paths of 10^3 to 10^6 segments, solid and
// dashed, beside the independent peer's strokepath of the same path and
// parameters (time of one run of the peer program, its peak memory).
#if __has_include("ContentClasses.h")
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "BenchPdfSupport.h"
#include "ContentClasses.h"
#include "Paint.h"
#include "PathBuilder.h"

namespace {

// Units of 1/1000 pt: steps of 2 pt, a zigzag 20 pt high, in rows of 10^4
// segments 40 pt apart, so that a million segments fit the working area.
KvelObj::Point ZigzagPoint(int64_t i) {
    // A row runs from x 0 to 19,998,000, then the path jumps back to x 0 one row higher. Point
    // 10001 gives x = 1 * 2000 and y = 20000 + 40000 = 60000. Point 1,000,000 has y = 4,000,000,
    // well inside int32_t.
    return KvelObj::Point(static_cast<int32_t>(i % 10000) * 2000, static_cast<int32_t>((i % 2) * 20000 + (i / 10000) * 40000));
}

class BenchStrokeShape : public KvelDoc::Shape {
public:
    using Shape::Shape;
};

// The content, shape and path are built anew in each round, so their cost is part of the measured
// time and memory, not only that of the outline.
void BenchStrokeRound(int64_t segments, bool dashed) {
    KvelObj::Initialize();
    KvelDoc::Content content;
    auto* shape = new BenchStrokeShape;
    content.AddObject(shape);
    KvelObj::PathBuilder builder;
    builder.MoveTo(ZigzagPoint(0));
    for (int64_t i = 1; i <= segments; ++i) builder.LineTo(ZigzagPoint(i));
    shape->AddSourceGeometry(new KvelObj::Compound(KvelObj::AsOutline(builder.Finish())));
    shape->SetStrokePaint(KvelPaint::MakeFlatPaint(KvelColor::TintList(0.5f)));
    shape->SetLineWidth(2000);
    // A zigzag segment is about 20,100 units long and the dash period is 5000, so each one is cut
    // into about four dashes. The peer's setdash must name the same two lengths.
    if (dashed) shape->SetDashArray({3000, 2000});
    shape->UpdateStrokeOutline(1.0);
    benchmark::DoNotOptimize(shape->GetBoundingBox(8, 1.0));
}

std::string BenchStrokePeerProgram(int64_t segments, bool dashed) {
    const std::string path = "/tmp/ovbench-stroke-" + std::to_string(segments) + (dashed ? "d" : "s") + ".ps";
    std::ofstream out(path);
    // The scale lets the peer take ZigzagPoint's integers unchanged, and makes width 2000 equal 2
    // pt, as in BenchStrokeRound.
    out << "0.001 0.001 scale 2000 setlinewidth 0 setlinejoin 2 setlinecap 4 setmiterlimit\n";
    if (dashed) out << "[3000 2000] 0 setdash\n";
    for (int64_t i = 0; i <= segments; ++i) {
        const KvelObj::Point p = ZigzagPoint(i);
        out << p.x.value << ' ' << p.y.value << (i == 0 ? " moveto\n" : " lineto\n");
    }
    // Nothing is painted: strokepath builds the outline, pathbbox reads its box, and the four pops
    // drop that box before quitting.
    out << "strokepath flattenpath pathbbox 4 {pop} repeat quit\n";
    return path;
}

void BM_StrokeOutline(benchmark::State& state) {
    const int64_t segments = state.range(0);
    const bool dashed = state.range(1) != 0;
    for (auto _ : state) BenchStrokeRound(segments, dashed);
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["peak_mb"] = static_cast<double>(ovbench::PeakKbOfChild([&] { BenchStrokeRound(segments, dashed); })) / 1024.0;
}

void BM_StrokePeer(benchmark::State& state) {
    const int64_t segments = state.range(0);
    const bool dashed = state.range(1) != 0;
    // Written ahead of the loop, so that only the peer's own run is timed, its start and parsing
    // included.
    const std::string program = BenchStrokePeerProgram(segments, dashed);
    long peakKb = 0;
    for (auto _ : state)
        if (!ovbench::Run({"gs", "-q", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", program}, &peakKb))
            state.SkipWithError("the peer did not run");
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    std::remove(program.c_str());
}

}  // namespace

// Four sizes, each solid (0) and dashed (1), make eight cases of one timed round each.
BENCHMARK(BM_StrokeOutline)->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokePeer)->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);
#endif
