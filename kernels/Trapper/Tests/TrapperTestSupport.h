/*
 * Builds small planar maps from rectangles and supplies trap databases with scripted answers, so
 * tests can run the trap engine on geometry they know. A test looks up fills by a point inside
 * them and uses those pointers as keys in the database's tables; the engine's calls then read the
 * tables, and many of them add a line to the log. The tint database derives its ink and lightness
 * answers from one table of tints instead of separate entries. Since the keys and boundaries come
 * from the graph, the map has to be built before the database and outlive it, which TwoFills
 * ensures by its member order.
 */
#pragma once
// A trap database that records what the engine asks and answers from
// tables the test fills, and maps of rectangles built by the planar map
// engine.
#include <algorithm>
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

// Two opposite corners. RandomBoxes delivers them with x0 < x1 and y0 < y1; RectMap itself does
// not check this.
struct Box {
    int32_t x0, y0, x1, y1;
};

// A stack of rectangles, each its own element, and the map built from it.
class RectMap {
public:
    explicit RectMap(const std::vector<Box>& boxes) {
        for (const Box& b : boxes) {
            attributes.emplace_back(new GeoMapper::TOpaqueElementAttribute());
            // The element gets a plain pointer to its attribute. Growth of the vector moves the
            // unique_ptr but not the object behind it, so pointers given out earlier stay good.
            GeoMapper::Input::TPath* path = stack.GetRoot()->AddElement(attributes.back().get());
            path->fillRule = 11;
            path->MoveTo(b.x0, b.y0);
            path->LineTo(b.x1, b.y0);
            path->LineTo(b.x1, b.y1);
            path->LineTo(b.x0, b.y1);
            // The outline is closed explicitly by returning to its first corner.
            path->LineTo(b.x0, b.y0);
        }
        // Built last, when the stack holds each box. An empty list still gets a graph, so the
        // pointer is set in either case.
        graph.reset(new GeoMapper::TGraph(stack));
    }
    // The result of Locate is not looked at; a caller has to test node before using the region, as
    // FillAt does.
    const GeoMapper::TGraph::TRegion At(int32_t x, int32_t y) const {
        GeoMapper::TGraph::TRegion r;
        GeoMapper::TGraph::TPointLocator(*graph).Locate(ADT::TIntPoint{x, y}, r);
        return r;
    }
    // Null means that no region was located at the point.
    Trapper::TFillRef FillAt(int32_t x, int32_t y) const {
        const GeoMapper::TGraph::TRegion r = At(x, y);
        return r.node ? GeoMapper::RegionFill(*r.node) : nullptr;
    }
    // The iterator reuses one boundary object, so each is copied into the list before the next
    // step.
    std::vector<Trapper::TBoundary> Boundaries() const {
        std::vector<Trapper::TBoundary> out;
        Trapper::TMapBoundaries it(*graph);
        Trapper::TBoundary b;
        while (it.Next(b)) out.push_back(b);
        return out;
    }
    // Members are destroyed in reverse order, so the attributes outlive the stack that points to
    // them, and the graph goes first.
    std::vector<std::unique_ptr<GeoMapper::TOpaqueElementAttribute>> attributes;
    GeoMapper::Input::TStack stack;
    std::unique_ptr<GeoMapper::TGraph> graph;
};

// Seeded random rectangles on a coarse grid, so that edges overlap and
// vertices of high degree occur.
inline std::vector<Box> RandomBoxes(uint32_t seed, int n, int grid = 8, int unit = 100) {
    std::mt19937 random(seed);
    // Both ends are included: the default grid of 8 gives nine positions, which the unit of 100
    // spreads from 0 to 800.
    std::uniform_int_distribution<int> coordinate(0, grid);
    std::vector<Box> boxes;
    // Boxes without area are drawn again until n are found, so grid must be at least 1: with 0 all
    // coordinates would be equal and the loop would not end.
    while (int(boxes.size()) < n) {
        // The declarators are evaluated from left to right, so a seed keeps yielding the same
        // boxes; reordering them would change the maps of the tests that use it.
        int x0 = coordinate(random), x1 = coordinate(random), y0 = coordinate(random), y1 = coordinate(random);
        if (x0 == x1 || y0 == y1) continue;
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        // Draws of 5, 2, 0, 3 become the box 200, 0, 500, 300 after the swap in x.
        boxes.push_back({x0 * unit, y0 * unit, x1 * unit, y1 * unit});
    }
    return boxes;
}

// Steps are left out of the log, so it shows just how Begin and End are paired, whatever the
// number of steps.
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
    // The flag does not affect GetGraph, which hands out the map either way; it decides whether
    // GetCachedGraph reports it.
    explicit RecordingDataBase(GeoMapper::TGraph* map = nullptr, bool ownsMap = false)
        : fMap(map), fOwnsMap(ownsMap) {}
    GeoMapper::TGraph* GetGraph(int32_t mode) override {
        log.push_back("GetGraph " + std::to_string(mode));
        return fMap;
    }
    // A map reported as cached is spared by the base's ReleaseGraph, which keeps a RectMap's graph
    // alive. With ownsMap set that protection is gone, so such a map must not have another owner.
    GeoMapper::TGraph* GetCachedGraph() override { return fOwnsMap ? nullptr : fMap; }
    void ReleaseGraph(GeoMapper::TGraph* g) override {
        log.push_back(g ? "ReleaseGraph map" : "ReleaseGraph null");
        // The entry is logged first, then the base does the real release, so the default behaviour
        // stays under test.
        TDataBase::ReleaseGraph(g);
    }
    void BeginTraps(int32_t mode) override { log.push_back("BeginTraps " + std::to_string(mode)); }
    void EndTraps(const Trapper::TEngineParameters&) override { log.push_back("EndTraps"); }
    GeoMapper::TProgress* GetProgress() override { return progress; }
    void SetProgressWeight(GeoMapper::TProgress*, double w) override {
        // to_string writes a double with six decimals, so a weight of 0.5 is logged as
        // "SetProgressWeight 0.500000".
        log.push_back("SetProgressWeight " + std::to_string(w));
    }
    bool WantsBoundaries() override { return wantsBoundaries; }
    // Counted instead of logged, which keeps the log short enough to compare as a whole.
    void TakeBoundary(const Trapper::TBoundary&) override { ++boundariesTaken; }
    bool EndBoundaries() override {
        log.push_back("EndBoundaries");
        return true;
    }
    int32_t InkCount(Trapper::TFillRef fill) override {
        auto it = inks.find(fill);
        // A fill without an entry has defaultInks, so a test lists just the fills that differ.
        return it == inks.end() ? defaultInks : it->second;
    }
    int32_t CountStrongerInks(Trapper::TFillRef, Trapper::TFillRef, int32_t* countA, double, Trapper::TSample,
                              Trapper::TSample, int32_t, int32_t, int32_t, int32_t) override {
        // The output is optional, and is set to 0 so that a caller never reads a stale count.
        if (countA) *countA = 0;
        return 0;
    }
    // The set names the exceptions: a fill is flat unless the test puts it into continuous.
    bool IsFlat(Trapper::TFillRef fill) override { return !continuous.count(fill); }
    bool BlocksPairTrap(Trapper::TFillRef fill) override { return blocked.count(fill) != 0; }
    bool AcceptsPairGeometry(Trapper::TFillRef a, Trapper::TFillRef b, const Trapper::TCollapsionList*) override {
        log.push_back("AcceptsPairGeometry");
        // The pair is ordered: refusing {a, b} still accepts {b, a}.
        return !refusedGeometry.count({a, b});
    }

    std::vector<std::string> log;
    std::map<Trapper::TFillRef, int32_t> inks;
    int32_t defaultInks = 1;
    std::set<Trapper::TFillRef> continuous, blocked;
    std::set<std::pair<Trapper::TFillRef, Trapper::TFillRef>> refusedGeometry;
    // Borrowed from the test and never deleted here; null means a run without progress.
    GeoMapper::TProgress* progress = nullptr;
    bool wantsBoundaries = false;
    int boundariesTaken = 0;

private:
    GeoMapper::TGraph* fMap;
    bool fOwnsMap;
};

// A database whose fills are tint lists over four process inks and one
// spot ink (percent, 0 to 100): ink answers from the tints, lightness as
// 100 × the product of (1 − density × tint / 100) over the inks, with the
// overlap of two colours their per-ink maximum and the trap colour their
// per-ink minimum. Ink numbers count from 1 (0: none).
struct Tints {
    double v[5] = {0, 0, 0, 0, 0};
};

class TintDataBase : public RecordingDataBase {
public:
    // Slot i belongs to ink number i + 1, in the order of the arguments of Cmyk, so black is slot
    // 3 and ink 4.
    static constexpr double kDensity[5] = {0.7, 0.6, 0.1, 0.95, 0.5};
    using RecordingDataBase::RecordingDataBase;

    Tints At(Trapper::TFillRef f) const {
        auto it = tints.find(f);
        // A fill without an entry has no ink at all, which makes its lightness 100.
        return it == tints.end() ? Tints() : it->second;
    }
    // A side's values after its pullback mode: 1 keeps only the named
    // ink, 2 drops it.
    static Tints Restricted(Tints t, int32_t mode, int32_t ink) {
        // With ink 4, mode 1 leaves black alone and mode 2 clears just black; any other mode
        // changes nothing. The tints come in by value, so the table keeps its entry.
        for (int i = 0; i < 5; ++i)
            if ((mode == 1 && i + 1 != ink) || (mode == 2 && i + 1 == ink)) t.v[i] = 0;
        return t;
    }
    static double LightnessOf(const Tints& t) {
        double l = 100;
        // Full black alone gives 100 * (1 - 0.95) = 5, and 50 percent cyan gives 100 * (1 - 0.35)
        // = 65.
        for (int i = 0; i < 5; ++i) l *= 1 - kDensity[i] * t.v[i] / 100;
        return l;
    }
    static Tints Max(const Tints& a, const Tints& b) {
        Tints t;
        for (int i = 0; i < 5; ++i) t.v[i] = std::max(a.v[i], b.v[i]);
        return t;
    }
    static Tints Min(const Tints& a, const Tints& b) {
        Tints t;
        for (int i = 0; i < 5; ++i) t.v[i] = std::min(a.v[i], b.v[i]);
        return t;
    }

    int32_t InkCount(Trapper::TFillRef f) override {
        int32_t n = 0;
        for (double x : At(f).v) n += x > 0;
        return n;
    }
    int32_t CountStrongerInks(Trapper::TFillRef a, Trapper::TFillRef b, int32_t* countA, double t,
                              Trapper::TSample sa, Trapper::TSample sb, int32_t modeA, int32_t inkA, int32_t modeB,
                              int32_t inkB) override {
        // This is the one query that stores its sample points, so a test can see where the engine
        // sampled; the others here ignore them.
        if (sa) samples.push_back(*sa);
        if (sb) samples.push_back(*sb);
        const Tints x = Restricted(At(a), modeA, inkA), y = Restricted(At(b), modeB, inkB);
        int32_t ka = 0, kb = 0;
        for (int i = 0; i < 5; ++i) {
            // The difference must exceed t. With cyan 50 against 20 and magenta 0 against 40, t =
            // 10 counts one ink for each side and returns 2; at t = 30 the cyan difference no
            // longer counts, so the result is 1 and countA 0.
            ka += x.v[i] - y.v[i] > t;
            kb += y.v[i] - x.v[i] > t;
        }
        if (countA) *countA = ka;
        return ka + kb;
    }
    bool HaveCommonInk(Trapper::TFillRef a, Trapper::TFillRef b, double t, Trapper::TSample, Trapper::TSample,
                       int32_t modeA, int32_t inkA, int32_t modeB, int32_t inkB) override {
        const Tints x = Restricted(At(a), modeA, inkA), y = Restricted(At(b), modeB, inkB);
        for (int i = 0; i < 5; ++i)
            if (x.v[i] > t && y.v[i] > t) return true;
        return false;
    }
    bool EachHasOwnInk(Trapper::TFillRef a, Trapper::TFillRef b, double t) override {
        const Tints x = At(a), y = At(b);
        bool aOwn = false, bOwn = false;
        for (int i = 0; i < 5; ++i) {
            // The same ink cannot count for both sides, as it would have to be above t and not
            // above t at once; a true answer therefore needs two different inks.
            aOwn = aOwn || (x.v[i] > t && y.v[i] <= t);
            bOwn = bOwn || (y.v[i] > t && x.v[i] <= t);
        }
        return aOwn && bOwn;
    }
    bool EachHasOwnInkAt(Trapper::TFillRef a, Trapper::TFillRef b, double t, Trapper::TSample,
                         Trapper::TSample) override {
        // A fill has one tint throughout, so the place of the sample makes no difference.
        return EachHasOwnInk(a, b, t);
    }
    bool HasInkAbove(Trapper::TFillRef f, Trapper::TSample, double t) override {
        for (double x : At(f).v)
            if (x > t) return true;
        return false;
    }
    double Lightness(Trapper::TFillRef f, Trapper::TSample, int32_t mode, int32_t ink) override {
        auto it = fixedLightness.find(f);
        // A fixed lightness wins over the tints and ignores mode and ink. The overlap and trap
        // lightness below do not consult it.
        return it != fixedLightness.end() ? it->second : LightnessOf(Restricted(At(f), mode, ink));
    }
    double OverlapLightness(Trapper::TFillRef a, Trapper::TFillRef b, Trapper::TSample, Trapper::TSample,
                            int32_t modeA, int32_t inkA, int32_t modeB, int32_t inkB) override {
        // Full cyan over full black keeps both inks: 100 * 0.3 * 0.05 = 1.5. TrapLightness gives
        // 100 for the same pair, since no ink is in both.
        return LightnessOf(Max(Restricted(At(a), modeA, inkA), Restricted(At(b), modeB, inkB)));
    }
    double TrapLightness(Trapper::TFillRef a, Trapper::TFillRef b, Trapper::TSample, Trapper::TSample,
                         int32_t modeA, int32_t inkA, int32_t modeB, int32_t inkB) override {
        return LightnessOf(Min(Restricted(At(a), modeA, inkA), Restricted(At(b), modeB, inkB)));
    }
    // The strongest ink of the colour.
    int32_t PullbackInk(Trapper::TFillRef f, Trapper::TSample) override {
        const Tints t = At(f);
        int32_t best = 0;
        // The comparison is strict, so the lower ink number wins a tie: magenta and yellow both at
        // 60 give 2. A colour without ink gives 0.
        for (int i = 0; i < 5; ++i)
            if (t.v[i] > 0 && (!best || t.v[i] > t.v[best - 1])) best = i + 1;
        return best;
    }
    int32_t PullbackInkOf(Trapper::TFillRef f) override { return PullbackInk(f, nullptr); }
    int32_t CompareInkSequence(int32_t, Trapper::TFillRef a, Trapper::TFillRef b, Trapper::TSample,
                               Trapper::TSample, int32_t, int32_t, int32_t, int32_t) override {
        auto x = sequence.find(a), y = sequence.find(b);
        // Fills without a rank count as 0, so a negative rank puts a fill before them and a
        // positive one after.
        const int xa = x == sequence.end() ? 0 : x->second, yb = y == sequence.end() ? 0 : y->second;
        return xa < yb ? -1 : xa > yb ? 1 : 0;
    }
    bool IsImage(Trapper::TFillRef f) override { return images.count(f) != 0; }

    std::map<Trapper::TFillRef, Tints> tints;
    std::map<Trapper::TFillRef, double> fixedLightness;
    // Opaque order: a lower rank spreads.
    std::map<Trapper::TFillRef, int> sequence;
    std::set<Trapper::TFillRef> images;
    std::vector<ADT::TIntPoint> samples;
};

// Arguments are percentages, and their order fixes the ink numbers: c is 1, k is 4 and spot is 5.
inline Tints Cmyk(double c, double m, double y, double k, double spot = 0) {
    Tints t;
    t.v[0] = c;
    t.v[1] = m;
    t.v[2] = y;
    t.v[3] = k;
    t.v[4] = spot;
    return t;
}

// Two abutting squares over a database of type D; the boundary between
// them.
template <class D>
struct TwoFills {
    // Order matters: the map is built first, then the database on its graph, then the fills are
    // looked up at the centres of the two squares.
    RectMap map{{{0, 0, 100, 100}, {100, 0, 200, 100}}};
    D db{map.graph.get()};
    Trapper::TFillRef a = map.FillAt(50, 50), b = map.FillAt(150, 50);
    // Either fill may be on side 0, so both orders are accepted. The boundary is returned by value
    // because the list is temporary, and a default one comes back if none matches, so callers can
    // test valid.
    Trapper::TBoundary Shared() const {
        for (const Trapper::TBoundary& x : map.Boundaries())
            if ((Trapper::BoundaryFill(x, 0) == a && Trapper::BoundaryFill(x, 1) == b) ||
                (Trapper::BoundaryFill(x, 0) == b && Trapper::BoundaryFill(x, 1) == a))
                return x;
        return Trapper::TBoundary();
    }
};

// An engine over a recording database with the default parameters; it
// counts the boundary sides it is asked to build.
class CountingEngine : public Trapper::TEngine {
public:
    // Just a reference to the database is kept, so it has to outlive the engine.
    explicit CountingEngine(Trapper::TDataBase& database,
                            std::shared_ptr<Trapper::TUIInterface> ui = Trapper::TUIInterface::EngineInterface())
        : TEngine(std::move(ui)), fDataBase(database) {}
    const Trapper::TDataBase* GetDataBase() const override { return &fDataBase; }
    Trapper::TDataBase* GetDataBase() override { return &fDataBase; }
    const Trapper::TEngineParameters& GetParameters() const override { return fParameters; }
    Trapper::TEngineParameters& GetParameters() override { return fParameters; }
    // The side numbers in the order of the calls, so both the count and the sequence can be
    // checked.
    std::vector<int32_t> sides;
    int prepared = 0;

protected:
    void PrepareRules(TTrapRun&) override { ++prepared; }
    void BuildSide(TTrapRun& run, const Trapper::TBoundary&, int32_t side) override {
        sides.push_back(side);
        // An empty fill bracket with null as its fill leaves a mark in a recording database for
        // each side built, without drawing any geometry.
        run.database.BeginFill(nullptr);
        run.database.EndFill();
    }

private:
    Trapper::TDataBase& fDataBase;
    Trapper::TEngineParameters fParameters;
};

}  // namespace traptest
