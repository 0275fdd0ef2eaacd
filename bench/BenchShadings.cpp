// The colour at a million points of real mesh shadings of the corpus. The
// mesh is decoded at the first request and kept, so the run measures the
// search through the triangles or patches; the "decodes" counter shows how
// often the mesh was decoded (once).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOShadingImpType4.h"
#include "GOShadingImpType6_7.h"
#include "GPathName.h"

namespace {

// The points form a grid of 1000 by 1000, which the index arithmetic in BenchShadingRun relies on.
constexpr int64_t kBenchShadingPoints = 1000000;

// Both benchmarks call this, and only the first call does the work. A factory that is already
// installed is kept.
void BenchShadingStart() {
    static bool started = false;
    if (started) return;
    started = true;
    RegisterFileLayer();
    InitializeObjectLayer();
    if (!GOObjectFactory::GetInstance()) GOObjectFactory::SetInstance(new GOObjectFactory());
}

// The first mesh stream (ShadingType 4 or 6) among the file's objects.
GAObject BenchShadingFind(const GADoc& doc, int32_t wanted) {
    // Goes by object number up to 4999, so a mesh with a higher number is not found. Numbers that
    // raise an exception are skipped.
    for (int32_t number = 1; number < 5000; ++number) {
        GAObject object;
        try {
            doc.GetObject(object, number);
        } catch (const GException&) {
            continue;
        }
        // The type is checked before the object is treated as a stream.
        if (!object.IsValid() || object.GetType() != kGAStream) continue;
        GADict dict;
        GAStream(object).GetDict(dict);
        if (!dict.Has(GName("ShadingType"))) continue;
        GANumber type;
        dict.GetNumber(type, GName("ShadingType"));
        if (static_cast<int32_t>(type.GetValue()) == wanted) return object;
    }
    // An empty object tells the caller that nothing matched; it is recognised there by its type.
    return GAObject();
}

void BenchShadingRun(benchmark::State& state, const char* file, int32_t type) {
    BenchShadingStart();
    const std::string path = ovbench::CorpusFolder() + "/" + file;
    // Declared outside the try block because the document has to outlive it.
    GADoc doc;
    try {
        doc = GADoc(GPathName(path.c_str()), GBuffer(), 0);
    } catch (const GException&) {
        state.SkipWithError("corpus file missing");
        return;
    }
    const GAObject object = BenchShadingFind(doc, type);
    if (object.GetType() != kGAStream) {
        state.SkipWithError("no mesh shading");
        return;
    }
    // Every type other than 4 gets the patch class. The casts to the concrete classes further down
    // choose by the same value and must stay in step with this line.
    std::unique_ptr<GOShadingImp> shading(type == 4 ? static_cast<GOShadingImp*>(new GOShadingImpType4(object))
                                                    : static_cast<GOShadingImp*>(new GOShadingImpType6_7(object)));
    // The points run over the square of the first 400 units, where these
    // meshes lie.
    GOColorNValue color(0);
    int64_t colored = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < kBenchShadingPoints; ++i) {
            // Points are 0.4 units apart, row after row: i = 123456 gives x = 456 * 0.4 = 182.4
            // and y = 123 * 0.4 = 49.2. The last point lies at 399.6 on both axes.
            const GPointBase<double> p(static_cast<double>(i % 1000) * 0.4, static_cast<double>(i / 1000) * 0.4);
            // Only whether a point has a colour is counted; the colour itself is overwritten by
            // later hits.
            if (shading->GetColorAtPoint(p, color, false)) ++colored;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBenchShadingPoints);
    // The count grows over all iterations, so the division gives the hits of one pass.
    state.counters["colored"] = static_cast<double>(colored) / static_cast<double>(state.iterations());
    state.counters["decodes"] = type == 4 ? static_cast<GOShadingImpType4&>(*shading).GetDecodeCount()
                                          : static_cast<GOShadingImpType6_7&>(*shading).GetDecodeCount();
    if (type == 4) {
        state.counters["triangles"] = static_cast<GOShadingImpType4&>(*shading).GetMesh().GetTriangleCount();
    } else {
        state.counters["patches"] = static_cast<GOShadingImpType6_7&>(*shading).GetPatchCount();
    }
    // The shading was built on an object of this document, so it goes first. The factory then
    // forgets the document before it closes. The counters above need the shading and are read
    // earlier.
    shading.reset();
    GOObjectFactory::GetInstance()->ForgetDocument(doc);
    doc.Close();
}

void BM_ShadingTriangleMeshPoints(benchmark::State& state) { BenchShadingRun(state, "issue2948.pdf", 4); }
BENCHMARK(BM_ShadingTriangleMeshPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ShadingCoonsMeshPoints(benchmark::State& state) {
    BenchShadingRun(state, "coons-allflags-withfunction.pdf", 6);
}
// Type 6 selects both the stream to look for and the patch class.
BENCHMARK(BM_ShadingCoonsMeshPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
