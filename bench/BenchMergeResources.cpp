// Merging the resources of corpus pages into one new document, as copying
// content between documents does: every ExtGState, colour space, XObject
// and font that the pages' own Resources name is given to one merging
// clone strategy, which reuses what the target already holds (the same
// resource met again, or an equivalent one found among the target's
// resources) and copies the rest once. Reported: the time for 50, 100 and
// 200 pages and the time per resource, which stays level when the search
// for equivalents compares cheap keys before it compares deeply.
//
// Built only where the benchmarks are linked with the document model.
#if __has_include("GODocument.h")

#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GException.h"
#include "GName.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOColorSpaceResource.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOXObjectResource.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

bool BenchMergeIs(const GAObject& object, int32_t type) { return object.IsValid() && object.GetType() == type; }

// The Resources dictionaries of a document's pages, in page order, until
// `limit` pages are held in all.
void BenchMergeCollectPages(const GADoc& doc, std::vector<GADict>& out, size_t limit) {
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject root;
    catalog.Get(root, GName("Pages"));
    std::vector<GAObject> pending{root};
    std::set<const void*> seen;
    while (!pending.empty() && out.size() < limit) {
        const GAObject node = pending.back();
        pending.pop_back();
        if (!BenchMergeIs(node, kGADict) || !seen.insert(node.GetObjectImp()).second) continue;
        const GADict dict(node);
        GAObject kids;
        dict.Get(kids, GName("Kids"));
        if (BenchMergeIs(kids, kGAArray)) {
            const GAArray array(kids);
            for (int32_t i = array.GetCount() - 1; i >= 0; --i) {
                GAObject kid;
                array.Get(kid, i);
                pending.push_back(kid);
            }
            continue;
        }
        GAObject resources;
        dict.Get(resources, GName("Resources"));
        if (BenchMergeIs(resources, kGADict)) out.push_back(GADict(resources));
    }
}

// The resource of one entry of a Resources category, or none.
GOResource* BenchMergeResource(const char* category, const GAObject& value) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const std::string name = category;
    if (name == "ExtGState" && BenchMergeIs(value, kGADict)) return GOExtGStateResource::FromDict(value);
    if (name == "XObject" && BenchMergeIs(value, kGAStream)) return GOXObjectResource::FromStream(value);
    if (name == "ColorSpace") return factory->CreateColorSpace(value, false);
    if (name == "Font" && BenchMergeIs(value, kGADict)) return factory->CreateFontResource(GADict(value));
    return nullptr;
}

void BM_MergePageResources(benchmark::State& state) {
    const size_t pages = static_cast<size_t>(state.range(0));
    const std::vector<std::string> files = ovbench::CorpusFiles();
    if (files.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the document model does not start");
        return;
    }
    {
        std::vector<GADoc> docs;
        std::vector<GADict> resources;
        for (const std::string& path : files) {
            if (resources.size() >= pages) break;
            try {
                GADoc doc(GPathName(GString(path, GUTF8Encoding::Instance())), GBuffer(), 0);
                const size_t before = resources.size();
                BenchMergeCollectPages(doc, resources, pages);
                if (resources.size() > before) docs.push_back(doc);
            } catch (const GException&) {
            }
        }
        // The source resources are made once, outside the timing.
        std::vector<GSharedObject<GOResource>> sources;
        for (const GADict& dict : resources) {
            for (const char* category : {"ExtGState", "ColorSpace", "XObject", "Font"}) {
                try {
                    GAObject sub;
                    dict.Get(sub, GName(category));
                    if (!BenchMergeIs(sub, kGADict)) continue;
                    GADictIterator it{GADict(sub)};
                    GName key("");
                    GAObject value;
                    while (it.Next(key, value))
                        if (GOResource* made = BenchMergeResource(category, value)) sources.emplace_back(made);
                } catch (const GException&) {
                }
            }
        }
        int64_t merged = 0;
        for (auto _ : state) {
            GADoc target;
            target.Open();
            {
                GOCloneStrategyMergeRes strategy(target);
                for (const GSharedObject<GOResource>& source : sources) {
                    try {
                        GSharedObject<GOResource> copy(strategy.CloneResource(source.Get()));
                        if (copy) ++merged;
                    } catch (const GException&) {
                    }
                }
            }
            state.PauseTiming();
            GOObjectFactory::GetInstance()->ForgetDocument(target);
            target.Close();
            state.ResumeTiming();
        }
        state.counters["pages"] = static_cast<double>(resources.size());
        state.counters["resources"] = static_cast<double>(sources.size());
        state.counters["us_per_resource"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * static_cast<double>(sources.size()) / 1e6,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        benchmark::DoNotOptimize(merged);
        sources.clear();
        for (GADoc& doc : docs) doc = GADoc();
    }
    GOTerminate();
}

BENCHMARK(BM_MergePageResources)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

#endif
