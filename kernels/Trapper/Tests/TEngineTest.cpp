// The engine core: its parameters and reach, the functor registry, the
// unit scale and the order of a trap run over a recording database.
#include <gtest/gtest.h>

#include "TException.h"
#include "TrapperTestSupport.h"

namespace {

using namespace Trapper;
using traptest::CountingEngine;
using traptest::RecordingDataBase;

// Pins the values a run uses when nothing is configured, so a changed default shows up here and
// not as different traps.
TEST(TrapEngine, ParameterDefaults) {
    const TEngineParameters p;
    EXPECT_EQ(p.defaultDirection, 2);
    EXPECT_EQ(p.defaultTruncation, 2);
    EXPECT_EQ(p.defaultCorners, 2);
    EXPECT_EQ(p.defaultEndCaps, 3);
    EXPECT_EQ(p.trapDistance, 200);
    EXPECT_EQ(p.pullbackTrapDistance, 200);
    EXPECT_EQ(p.pullbackDistance, 4);
    EXPECT_EQ(p.reserved1, -800);
    EXPECT_EQ(p.reserved2, 1);
    EXPECT_EQ(p.trapIntensity, 1.0f);
    EXPECT_EQ(p.capExtension, 4.0);
    EXPECT_EQ(p.miterLimit, 4.0);
    EXPECT_EQ(p.geometryScale, 1.0);
    EXPECT_EQ(p.chainLengthFactor, 0.5);
    EXPECT_EQ(p.pullbackClipMode, 1);
    EXPECT_EQ(p.nonCompetingMode, 0);
    EXPECT_EQ(p.paintMode, 0);
    EXPECT_EQ(p.imageTrapColor, 1);
    EXPECT_EQ(p.defaultJoinMode, 2);
    EXPECT_EQ(p.reserved3, 0);
    TEngineParameters q;
    // Each setter returns the object it was called on, which is what allows the calls to be
    // chained.
    EXPECT_EQ(&q.SetImageTrapColor(3).SetDefaultJoinMode(1).SetNonCompetingMode(2).SetPaintMode(5), &q);
    EXPECT_EQ(q.imageTrapColor, 3);
    EXPECT_EQ(q.defaultJoinMode, 1);
    EXPECT_EQ(q.nonCompetingMode, 2);
    EXPECT_EQ(q.paintMode, 5);
}

TEST(TrapEngine, ReachAndGeometryScale) {
    // The expected reach is the distance times the largest of three factors: 1, the miter limit +
    // 0.5 if corners is 2, and the cap extension + 0.5 if caps is 3. Thus 200 × 4.5 = 900 in the
    // first row, 200 × 1.5 = 300 where only the extension of 1.0 counts, and 3 × 1 = 3 where the
    // miter factor would be 0.5.
    struct Case {
        int32_t distance, corners, caps;
        double miter, extension;
        int32_t reach;
    } cases[] = {
        {200, 2, 3, 4.0, 4.0, 900}, {200, 1, 2, 4.0, 4.0, 200}, {0, 2, 3, 4.0, 4.0, 0},
        {200, 2, 2, 4.0, 4.0, 900}, {200, 1, 3, 4.0, 1.0, 300}, {3, 2, 1, 0.0, 4.0, 3},
        // 5 × 2.5 = 12.5 rounds to even; 7 × 2.5 = 17.5 too.
        {5, 2, 1, 2.0, 0.0, 12},    {7, 2, 1, 2.0, 0.0, 18},
    };
    for (const Case& c : cases) {
        TEngineParameters p;
        p.trapDistance = c.distance;
        p.defaultCorners = c.corners;
        p.defaultEndCaps = c.caps;
        p.miterLimit = c.miter;
        p.capExtension = c.extension;
        EXPECT_EQ(p.GetReach(), c.reach) << c.distance << " " << c.corners << " " << c.caps;
    }
    TEngineParameters p;
    p.geometryScale = 1.0005;
    // A scale this close to 1 counts as no scaling at all; deviations of 0.002 in either direction
    // do count.
    EXPECT_FALSE(p.ScalesGeometry());
    p.geometryScale = 1.002;
    EXPECT_TRUE(p.ScalesGeometry());
    p.geometryScale = 0.998;
    EXPECT_TRUE(p.ScalesGeometry());
}

TEST(TrapEngine, ReachBeyond32BitsIsRefused) {
    TEngineParameters p;
    p.trapDistance = 2000000000;
    // With the default miter limit the factor is 4.5, and 2000000000 × 4.5 is far beyond
    // 2147483647. The reach is refused with an exception instead of being wrapped.
    EXPECT_THROW(p.GetReach(), ADT::TAccessException);
    p.trapDistance = 200;
    p.miterLimit = 1e12;
    EXPECT_THROW(p.GetReach(), ADT::TAccessException);
    p.miterLimit = 4.0;
    p.capExtension = 1e12;
    // The default end caps of 3 bring the extension into play, so it can overflow the reach on its
    // own.
    EXPECT_THROW(p.GetReach(), ADT::TAccessException);
    p.capExtension = std::numeric_limits<double>::quiet_NaN();
    // This takes the miter factor out, leaving the NaN extension to compete only with the factor
    // 1.
    p.defaultCorners = 1;
    // A limit that is not a number is never the larger factor.
    EXPECT_EQ(p.GetReach(), 200);
}

// A functor with a chosen name that can count its own deletions. It keeps only the pointer to the
// name, so the string must outlive it, as the literals used here do.
class NamedFunctor : public TRuleFunctor {
public:
    explicit NamedFunctor(const char* name, int* deleted = nullptr) : fName(name), fDeleted(deleted) {}
    ~NamedFunctor() override {
        if (fDeleted) ++*fDeleted;
    }
    TAction& Evaluate(TAction& out, TFillRef, TFillRef, const TCollapsionList*) override {
        out.Reset();
        return out;
    }
    const char* GetName() const override { return fName; }

private:
    const char* fName;
    int* fDeleted;
};

TEST(TrapEngine, RegistryFindsByNameIgnoringCase) {
    TFunctorRegistry registry;
    // An unknown name gives -1 and an index out of range gives null, also while the registry is
    // empty.
    EXPECT_EQ(registry.Find("TRP_TLightnessFunctor"), -1);
    EXPECT_EQ(registry.At(0), nullptr);
    int deleted = 0;
    // The two functors a configuration registers, in their order.
    registry.Add(new NamedFunctor("TRP_TLightnessFunctor", &deleted));
    // The registry takes a reference to the object created here; nothing else in the test deletes
    // it.
    registry.Add(new NamedFunctor("TRP_TPreventOverprintFunctor", &deleted));
    // The index is the order of registration, so the first functor added is 0.
    EXPECT_EQ(registry.Find("trp_tlightnessfunctor"), 0);
    EXPECT_EQ(registry.Find("TRP_TPREVENTOVERPRINTFUNCTOR"), 1);
    EXPECT_EQ(registry.Find("TRP_TRUGFunctor"), -1);
    EXPECT_EQ(registry.Find(nullptr), -1);
    EXPECT_EQ(registry.At(2), nullptr);
    EXPECT_EQ(registry.At(-1), nullptr);
    ASSERT_NE(registry.At(1), nullptr);
    // A functor a rule still holds outlives the registry's clear.
    TRuleFunctorPtr held(registry.At(1));
    registry.Clear();
    // Clear drops only the registry's references: the first functor dies at once, the held one
    // when its last pointer is reset.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(registry.Count(), 0);
    held.reset();
    EXPECT_EQ(deleted, 2);
}

TEST(TrapEngine, BaseFunctorAndConstantFunctor) {
    // This functor lives on the stack with a count of 0. It must not be handed to a counted
    // pointer, whose release would try to delete it.
    NamedFunctor base("x");
    EXPECT_FALSE(base.SetParameter("anything", nullptr));
    EXPECT_EQ(base.GetParameter("anything"), nullptr);
    EXPECT_EQ(base.GetParameterType("anything"), 0);
    EXPECT_EQ(base.GetConstantAction(), nullptr);
    EXPECT_EQ(base.RefCount(), 0);
    TAction decided;
    decided.SetTrap(true);
    decided.distance = 77;
    TConstantRuleFunctor constant(decided);
    EXPECT_STREQ(constant.GetName(), "TRP_TConstantRuleFunctor");
    TAction out;
    // A constant functor's answer does not depend on the fills or the list, so null is passed for
    // all three.
    constant.Evaluate(out, nullptr, nullptr, nullptr);
    EXPECT_TRUE(out.HasEqualSettings(decided));
    ASSERT_NE(constant.GetConstantAction(), nullptr);
    EXPECT_EQ(constant.GetConstantAction()->distance, 77);
}

TEST(TrapEngine, UnitScaleConvertsTemplateDistances) {
    auto ui = std::make_shared<TUIInterface>();
    RecordingDataBase database;
    CountingEngine engine(database, ui);
    EXPECT_EQ(ui->GetScale(), 1.0);
    engine.SetUnitScale(1000);
    // A template distance is multiplied by the unit scale: 0.2 × 1000 = 200.
    EXPECT_EQ(ui->ConvertLength(0.2), 200);
    // Engines that share the interface convert with the scale set last.
    CountingEngine other(database, ui);
    other.SetUnitScale(7);
    EXPECT_EQ(ui->ConvertLength(1.0), 7);
    // The scale is kept in the interface, not in the engine, so the first engine no longer sees
    // its 1000.
    EXPECT_EQ(engine.GetUIInterface().GetScale(), 7.0);
}

TEST(TrapEngine, TrivialOperations) {
    RecordingDataBase database;
    CountingEngine engine(database);
    // Starting from values other than zero shows that the calls really write their outputs.
    int32_t a = 5, b = 6;
    EXPECT_EQ(engine.GetCounts(&a, &b), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(engine.GetCounts(nullptr, nullptr), 0);
    uint8_t s = 9;
    int32_t n = 9;
    engine.GetState(&s, &n);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(engine.IsBusy());
    EXPECT_EQ(engine.GetPairTable(), nullptr);
    EXPECT_EQ(engine.Clear(), 0);
}

// Adds each display clear to an integer owned by the test, so the count can be read without access
// to the listener.
class ClearCounter : public TUIListener {
public:
    explicit ClearCounter(int& n) : fN(n) {}
    void Clear() override { ++fN; }

private:
    int& fN;
};

TEST(TrapEngine, ClearAndDestructionClearTheDisplay) {
    auto ui = std::make_shared<TUIInterface>();
    int clears = 0;
    ui->SetListener(std::make_shared<ClearCounter>(clears));
    RecordingDataBase database;
    {
        CountingEngine engine(database, ui);
        engine.Clear();
        EXPECT_EQ(clears, 1);
    }
    // The engine left its scope just above, and its destructor cleared the display a second time.
    EXPECT_EQ(clears, 2);
}

TEST(TrapEngine, RunWithoutBoundariesStillBracketsTheTraps) {
    for (bool withMap : {false, true}) {
        // An empty stack: a map without boundaries.
        traptest::RectMap empty({});
        // Covers a database with an empty map and one with no map at all.
        RecordingDataBase database(withMap ? empty.graph.get() : nullptr);
        traptest::RecordingProgress progress;
        database.progress = &progress;
        database.wantsBoundaries = true;
        CountingEngine engine(database);
        // The last argument is passed through to the database and reappears in the log as GetGraph
        // 5 and BeginTraps 5.
        engine.Run(database, nullptr, engine.GetParameters(), 5);
        std::vector<std::string> expected = {"GetGraph 5"};
        // Without a map there are no boundaries to finish, but the traps are still opened and
        // closed and the release is still called, with null.
        if (withMap) expected.push_back("EndBoundaries");
        for (const char* s : {"SetProgressWeight 1.000000", "BeginTraps 5", "EndTraps"}) expected.push_back(s);
        expected.push_back(withMap ? "ReleaseGraph map" : "ReleaseGraph null");
        EXPECT_EQ(database.log, expected);
        EXPECT_EQ(progress.firstTotal, 0);
        EXPECT_TRUE(engine.sides.empty());
        EXPECT_EQ(database.boundariesTaken, 0);
    }
}

TEST(TrapEngine, RunVisitsEverySideOfEveryBoundaryAndNumbersFills) {
    traptest::RectMap map({{0, 0, 100, 100}, {50, 50, 150, 150}, {200, 0, 300, 100}});
    RecordingDataBase database(map.graph.get());
    const TFillRef image = map.FillAt(120, 120);
    // Marking one fill as continuous tone before the run is what moves it to the front of the
    // numbering checked below.
    database.continuous.insert(image);
    traptest::RecordingProgress progress;
    database.progress = &progress;
    database.wantsBoundaries = true;
    CountingEngine engine(database);
    engine.Run(database, nullptr, engine.GetParameters(), 0);
    const size_t boundaries = map.Boundaries().size();
    ASSERT_GT(boundaries, 0u);
    EXPECT_EQ(database.boundariesTaken, int(boundaries));
    // Progress is counted in sides, two for each boundary.
    EXPECT_EQ(progress.firstTotal, int32_t(2 * boundaries));
    ASSERT_EQ(engine.sides.size(), 2 * boundaries);
    // The sides of each boundary are built in the order 1, 0, and the next boundary starts only
    // after both.
    for (size_t i = 0; i < engine.sides.size(); ++i) EXPECT_EQ(engine.sides[i], i % 2 == 0 ? 1 : 0);
    EXPECT_EQ(engine.prepared, 1);
    EXPECT_EQ(database.log.front(), "GetGraph 0");
    EXPECT_EQ(database.log.back(), "ReleaseGraph map");
    // The continuous-tone fill comes first; every fill has its own number.
    EXPECT_EQ(image->number, 1u);
    std::set<uint32_t> numbers;
    GeoMapper::TGraph::TFillWalk walk(*map.graph);
    GeoMapper::TFill* fill;
    int fills = 0;
    while (walk.Next(fill)) {
        ++fills;
        EXPECT_GE(fill->number, 1u);
        numbers.insert(fill->number);
    }
    // The set drops duplicates, so equal sizes mean that no two fills share a number.
    EXPECT_EQ(int(numbers.size()), fills);
}

// Fails at the first side to be built, when the run already holds the map.
class ThrowingEngine : public CountingEngine {
public:
    using CountingEngine::CountingEngine;

protected:
    void BuildSide(TTrapRun&, const TBoundary&, int32_t) override { throw ADT::TMemoryException("x.cpp", 1); }
};

TEST(TrapEngine, AFailedRunStillGivesTheMapBack) {
    // The database owns nothing here: the map is released to it once.
    auto* map = new traptest::RectMap({{0, 0, 100, 100}});
    // Taking the graph out of its owner leaves the RectMap without it, so deleting the RectMap
    // below does not delete the graph as well.
    GeoMapper::TGraph* graph = map->graph.release();
    RecordingDataBase database(graph, true);
    ThrowingEngine engine(database);
    EXPECT_THROW(engine.Run(database, nullptr, engine.GetParameters(), 0), ADT::TMemoryException);
    // The exception reaches the caller, yet the map was still released, and as the last call on
    // the database.
    EXPECT_EQ(database.log.back(), "ReleaseGraph map");
    delete map;
}

}  // namespace
