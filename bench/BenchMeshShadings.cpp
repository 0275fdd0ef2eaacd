// The mesh shadings of the corpus, each alone on a page of 3 x 3 inches
// (made by the mesh oracle's script), made with makeShading and painted
// span by span through their coverage with getColours at 150 dpi, beside
// `mutool draw -A 0` and `pdftoppm -aa no` rendering the same pages. Our
// time includes opening the one-page document.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "ColourValue.h"
#include "FunctionFactory.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOObjectFactory.h"
#include "GOShadingResource.h"
#include "GPathName.h"
#include "MakeShading.h"

namespace {

// Runs a script once to make the single-mesh pages, then for each benchmark argument times the
// engine's shading code on one page and measures two command-line renderers on the same file. The
// list of pages is a function-local static, so the first call pays for the script, before any
// timing starts. Painting takes the spans of the shading's region row by row and asks for the
// colours of each; no image is written, and only the number of pixels covered comes back. A failed
// script or a mesh index past the list ends in a skip, not a figure.
constexpr double kBenchMeshPage = 216;
constexpr double kBenchMeshDpi = 150;

struct BenchMeshFixture {
    std::string name;
    int32_t type = 0;
    // A matrix in PDF order, a b c d e f, from the mesh's own space to points on the page, whose y
    // axis points up.
    double cm[6] = {1, 0, 0, 1, 0, 0};
};

// The pages, made once per process.
struct BenchMeshPages {
    ovbench::ScratchFolder folder{"ovbench-meshes"};
    std::vector<BenchMeshFixture> meshes;
    bool ok = false;

    BenchMeshPages() {
        std::string source = __FILE__;
        source = source.substr(0, source.rfind('/'));
        // Found from the path the compiler saw for this source, so the source tree must still be
        // reachable there when the benchmark runs.
        const std::string script = source + "/../engine/RenderingLayer/Tests/Shading/mesh_oracle.py";
        const std::string command = "/usr/bin/python3 '" + script + "' build '" + ovbench::CorpusFolder() + "' '" +
                                    folder.Path() + "' > /dev/null 2>&1";
        if (folder.Path().empty() || std::system(command.c_str()) != 0) return;
        std::ifstream list(folder.Path() + "/fixtures.txt");
        std::string line;
        while (std::getline(list, line)) {
            std::istringstream fields(line);
            BenchMeshFixture f;
            std::string space;
            int32_t components = 0;
            fields >> f.name >> f.type >> space >> components;
            for (double& v : f.cm) fields >> v;
            // The stream fails once a field is missing or malformed, so a line with only five
            // matrix numbers is dropped whole. PDF shading types 4 to 7 are the meshes; lower
            // types are left out.
            if (fields && f.type >= 4) meshes.push_back(f);
        }
        ok = !meshes.empty();
    }
};

BenchMeshPages& BenchMeshPagesOnce() {
    static BenchMeshPages pages;
    return pages;
}

// makeShading and the colours of every span of its region; the pixels
// painted.
int64_t BenchMeshPaint(const std::string& file, const BenchMeshFixture& f) {
    if (!GOObjectFactory::GetInstance()) GOObjectFactory::SetInstance(new GOObjectFactory());
    GADoc doc(GPathName(file.c_str()), GBuffer(), 0);
    // Filled in the block below, whose object handles must be gone before the document is
    // forgotten and closed.
    int64_t pixels = 0;
    {
        GADict catalog, pages, resources, named;
        doc.GetCatalog(catalog);
        catalog.GetDict(pages, GName("Pages"));
        GAArray kids;
        pages.GetArray(kids, GName("Kids"));
        GAObject page, object;
        kids.Get(page, 0);
        GADict(page).GetDict(resources, GName("Resources"));
        resources.GetDict(named, GName("Shading"));
        named.Get(object, GName("Sh0"));
        auto* shading =
            static_cast<GOShadingResource*>(GOObjectFactory::GetInstance()->CreateShadingResource(object));
        const double s = kBenchMeshDpi / 72.0;
        // The page matrix scaled to pixels and turned over, since rows count down from the top: y
        // becomes (216 - y) * s. With the identity and s = 150 / 72, page point (0, 0) lands on
        // row 450 and (0, 216) on row 0; the side is 216 * s = 450 pixels.
        const double device[6] = {f.cm[0] * s, -f.cm[1] * s, f.cm[2] * s,
                                  -f.cm[3] * s, f.cm[4] * s, (kBenchMeshPage - f.cm[5]) * s};
        const int32_t side = static_cast<int32_t>(std::lround(kBenchMeshPage * s));
        const int32_t rect[4] = {0, 0, side, side};
        VOZOrivu::FunctionFactory factory;
        const VOZOrivu::ShadingWithRegion made = VOZOrivu::makeShading(*shading, factory, device, rect, 1, 0.001f);
        if (made.second) {
            VOZOrivu::ColourValue value;
            std::vector<VOZOrivu::Private::RessSpan> spans;
            for (int32_t y = 0; y < side; ++y) {
                // The vector is reused between rows, and spans left from an earlier row would be
                // painted and counted again.
                spans.clear();
                made.second->AppendRowSpans(y, spans);
                for (const VOZOrivu::Private::RessSpan& span : spans) {
                    made.first->getColours(value, y, span.x0, span.x1);
                    // The end is exclusive: a span from 10 to 14 adds 4 pixels.
                    pixels += span.x1 - span.x0;
                }
            }
        }
    }
    GOObjectFactory::GetInstance()->ForgetDocument(doc);
    doc.Close();
    return pixels;
}

void BM_MeshShadings(benchmark::State& state) {
    BenchMeshPages& pages = BenchMeshPagesOnce();
    const size_t index = static_cast<size_t>(state.range(0));
    if (!pages.ok || index >= pages.meshes.size()) {
        state.SkipWithError("no mesh pages (python with pikepdf and the corpus are needed)");
        return;
    }
    const BenchMeshFixture& f = pages.meshes[index];
    const std::string file = pages.folder.Path() + "/" + f.name + ".pdf";
    int64_t pixels = 0;
    const double oursMs = ovbench::TimeOurs(state, [&] { pixels = BenchMeshPaint(file, f); });
    if (oursMs <= 0) return;
    const std::string out = pages.folder.Path() + "/tool";
    // Both tools get the resolution as the literal 150, which must change together with
    // kBenchMeshDpi or the times no longer compare equal work.
    const ovbench::ToolMeasure mutool =
        ovbench::MeasureTool({"mutool", "draw", "-q", "-A", "0", "-r", "150", "-o", out + ".ppm", file}, 3);
    const ovbench::ToolMeasure poppler =
        ovbench::MeasureTool({"pdftoppm", "-aa", "no", "-aaVector", "no", "-r", "150", file, out}, 3);
    state.SetLabel(f.name);
    state.counters["type"] = f.type;
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["ours_ms"] = oursMs;
    state.counters["mutool_ms"] = mutool.ms;
    state.counters["pdftoppm_ms"] = poppler.ms;
    if (mutool.Ok()) state.counters["ratio_mutool"] = oursMs / mutool.ms;
    if (poppler.Ok()) state.counters["ratio_pdftoppm"] = oursMs / poppler.ms;
    std::printf("%s (type %d): ours %.2f ms, mutool %.2f ms, pdftoppm %.2f ms\n", f.name.c_str(), f.type, oursMs,
                mutool.ms, poppler.ms);
}

// Six indices are registered before the number of meshes is known; those past the end of the list
// are skipped at run time.
BENCHMARK(BM_MeshShadings)->ArgName("mesh")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
