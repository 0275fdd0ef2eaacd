#pragma once
// A trap database that records what the engine asks and answers from
// tables the test fills, and maps of rectangles built by the planar map
// engine.
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TCollapsion.h"
#include "TDataBase.h"
#include "TEngine.h"
#include "TPointLocator.h"

namespace traptest {

struct Box {
    int32_t x0, y0, x1, y1;
};

// A stack of rectangles, each its own element, and the map built from it.
class RectMap {
public:
    explicit RectMap(const std::vector<Box>& boxes) {
        for (const Box& b : boxes) {
            attributes.emplace_back(new GeoMapper::TOpaqueElementAttribute());
            GeoMapper::Input::TPath* path = stack.GetRoot()->AddElement(attributes.back().get());
            path->fillRule = 11;
            path->MoveTo(b.x0, b.y0);
            path->LineTo(b.x1, b.y0);
            path->LineTo(b.x1, b.y1);
            path->LineTo(b.x0, b.y1);
            path->LineTo(b.x0, b.y0);
        }
        graph.reset(new GeoMapper::TGraph(stack));
    }
    const GeoMapper::TGraph::TRegion At(int32_t x, int32_t y) const {
        GeoMapper::TGraph::TRegion r;
        GeoMapper::TGraph::TPointLocator(*graph).Locate(ADT::TIntPoint{x, y}, r);
        return r;
    }
    Trapper::TFillRef FillAt(int32_t x, int32_t y) const {
        const GeoMapper::TGraph::TRegion r = At(x, y);
        return r.node ? GeoMapper::RegionFill(*r.node) : nullptr;
    }
    std::vector<Trapper::TBoundary> Boundaries() const {
        std::vector<Trapper::TBoundary> out;
        Trapper::TMapBoundaries it(*graph);
        Trapper::TBoundary b;
        while (it.Next(b)) out.push_back(b);
        return out;
    }
    std::vector<std::unique_ptr<GeoMapper::TOpaqueElementAttribute>> attributes;
    GeoMapper::Input::TStack stack;
    std::unique_ptr<GeoMapper::TGraph> graph;
};

// Seeded random rectangles on a coarse grid, so that edges overlap and
// vertices of high degree occur.
inline std::vector<Box> RandomBoxes(uint32_t seed, int n, int grid = 8, int unit = 100) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(0, grid);
    std::vector<Box> boxes;
    while (int(boxes.size()) < n) {
        int x0 = coordinate(random), x1 = coordinate(random), y0 = coordinate(random), y1 = coordinate(random);
        if (x0 == x1 || y0 == y1) continue;
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        boxes.push_back({x0 * unit, y0 * unit, x1 * unit, y1 * unit});
    }
    return boxes;
}

class RecordingProgress : public GeoMapper::TProgress {
public:
    void Begin(int32_t) override { log.push_back("Begin"); }
    void Step() override {}
    void End() override { log.push_back("End"); }
    std::vector<std::string> log;
};

// Records the calls of a run; the map it hands out is the test's, or none.
class RecordingDataBase : public Trapper::TDataBase {
public:
    explicit RecordingDataBase(GeoMapper::TGraph* map = nullptr, bool ownsMap = false)
        : fMap(map), fOwnsMap(ownsMap) {}
    GeoMapper::TGraph* GetGraph(int32_t mode) override {
        log.push_back("GetGraph " + std::to_string(mode));
        return fMap;
    }
    GeoMapper::TGraph* GetCachedGraph() override { return fOwnsMap ? nullptr : fMap; }
    void ReleaseGraph(GeoMapper::TGraph* g) override {
        log.push_back(g ? "ReleaseGraph map" : "ReleaseGraph null");
        TDataBase::ReleaseGraph(g);
    }
    void BeginTraps(int32_t mode) override { log.push_back("BeginTraps " + std::to_string(mode)); }
    void EndTraps(const Trapper::TEngineParameters&) override { log.push_back("EndTraps"); }
    GeoMapper::TProgress* GetProgress() override { return progress; }
    void SetProgressWeight(GeoMapper::TProgress*, double w) override {
        log.push_back("SetProgressWeight " + std::to_string(w));
    }
    bool WantsBoundaries() override { return wantsBoundaries; }
    void TakeBoundary(const Trapper::TBoundary&) override { ++boundariesTaken; }
    bool EndBoundaries() override {
        log.push_back("EndBoundaries");
        return true;
    }
    int32_t InkCount(Trapper::TFillRef fill) override {
        auto it = inks.find(fill);
        return it == inks.end() ? defaultInks : it->second;
    }
    int32_t CountStrongerInks(Trapper::TFillRef, Trapper::TFillRef, int32_t* countA, double, Trapper::TSample,
                              Trapper::TSample, int32_t, int32_t, int32_t, int32_t) override {
        if (countA) *countA = 0;
        return 0;
    }
    bool IsFlat(Trapper::TFillRef fill) override { return !continuous.count(fill); }
    bool BlocksPairTrap(Trapper::TFillRef fill) override { return blocked.count(fill) != 0; }
    bool AcceptsPairGeometry(Trapper::TFillRef a, Trapper::TFillRef b, const Trapper::TCollapsionList*) override {
        log.push_back("AcceptsPairGeometry");
        return !refusedGeometry.count({a, b});
    }

    std::vector<std::string> log;
    std::map<Trapper::TFillRef, int32_t> inks;
    int32_t defaultInks = 1;
    std::set<Trapper::TFillRef> continuous, blocked;
    std::set<std::pair<Trapper::TFillRef, Trapper::TFillRef>> refusedGeometry;
    GeoMapper::TProgress* progress = nullptr;
    bool wantsBoundaries = false;
    int boundariesTaken = 0;

private:
    GeoMapper::TGraph* fMap;
    bool fOwnsMap;
};

// An engine over a recording database with the default parameters; it
// counts the boundary sides it is asked to build.
class CountingEngine : public Trapper::TEngine {
public:
    explicit CountingEngine(Trapper::TDataBase& database,
                            std::shared_ptr<Trapper::TUIInterface> ui = Trapper::TUIInterface::EngineInterface())
        : TEngine(std::move(ui)), fDataBase(database) {}
    const Trapper::TDataBase* GetDataBase() const override { return &fDataBase; }
    Trapper::TDataBase* GetDataBase() override { return &fDataBase; }
    const Trapper::TEngineParameters& GetParameters() const override { return fParameters; }
    Trapper::TEngineParameters& GetParameters() override { return fParameters; }
    std::vector<int32_t> sides;
    int prepared = 0;

protected:
    void PrepareRules(TTrapRun&) override { ++prepared; }
    void BuildSide(TTrapRun& run, const Trapper::TBoundary&, int32_t side) override {
        sides.push_back(side);
        run.database.BeginFill(nullptr);
        run.database.EndFill();
    }

private:
    Trapper::TDataBase& fDataBase;
    Trapper::TEngineParameters fParameters;
};

}  // namespace traptest
