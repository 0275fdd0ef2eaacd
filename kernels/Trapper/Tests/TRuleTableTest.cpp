// Pair builders and colour-pair tables over maps of the planar map engine.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "TException.h"
#include "TRuleTable.h"
#include "TrapperTestSupport.h"

namespace {

using namespace Trapper;
using traptest::Box;
using traptest::RecordingDataBase;
using traptest::RectMap;

// Selectors match by their first name against the fill's name; no name
// matches every fill. Paints mix by weighted average.
class PairDataBase : public RecordingDataBase {
public:
    using RecordingDataBase::RecordingDataBase;
    bool IsIgnored(TFillRef f) override { return ignored.count(f) != 0; }
    bool MatchesSelector(TFillRef f, const TFillSelector& s) override {
        if (!s.FirstName()) return true;
        auto it = names.find(f);
        return it != names.end() && it->second == s.FirstName();
    }
    TPaintHandle MixPaints(TPaintHandle a, double wa, TPaintHandle b, double wb) override {
        return TPaintHandle((double(a) * wa + double(b) * wb) / (wa + wb) + 0.5);
    }
    std::set<TFillRef> ignored;
    std::map<TFillRef, std::string> names;
};

// Decides a trap from the first fill into the second with a distance
// that the test sets per call, and counts its calls.
class ScriptedFunctor : public TRuleFunctor {
public:
    TAction& Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList*) override {
        ++calls;
        out.Reset();
        out.SetTrap(true);
        out.SetDirection(spreader && b == spreader ? 1 : 2);
        out.distance = distances.empty() ? 100 : distances[std::min<size_t>(calls - 1, distances.size() - 1)];
        out.trapPaintA = paints.empty() ? 0 : paints[std::min<size_t>(calls - 1, paints.size() - 1)];
        out.edgeLength = float(10 * calls);
        pairs.push_back({a, b});
        return out;
    }
    int calls = 0;
    // When set, the fill that spreads whichever comes first.
    TFillRef spreader = nullptr;
    std::vector<int32_t> distances;
    std::vector<TPaintHandle> paints;
    std::vector<std::pair<TFillRef, TFillRef>> pairs;
};

std::unique_ptr<TRuleTable> Builder(TDataBase& db, TRuleFunctor* functor, double distance = 0) {
    std::unique_ptr<TRuleTable> builder(TRuleTable::MakeBuilder(&db, false, functor, distance));
    TRuleVariant* v = builder->AddRule(nullptr, nullptr, 0)->AddVariant(functor);
    v->AddEmptyPlace();
    return builder;
}

// One background element and a second element of three separate squares:
// the same pair of fills meets along three boundaries.
struct IslandsMap {
    IslandsMap() {
        background.reset(new GeoMapper::TOpaqueElementAttribute());
        islands.reset(new GeoMapper::TOpaqueElementAttribute());
        GeoMapper::Input::TPath* p = stack.GetRoot()->AddElement(background.get());
        p->fillRule = 11;
        Rect(p, 0, 0, 1000, 300);
        GeoMapper::Input::TPath* q = stack.GetRoot()->AddElement(islands.get());
        q->fillRule = 11;
        for (int i = 0; i < 3; ++i) Rect(q, 100 + 300 * i, 100, 200 + 300 * i, 200);
        graph.reset(new GeoMapper::TGraph(stack));
    }
    static void Rect(GeoMapper::Input::TPath* p, int x0, int y0, int x1, int y1) {
        p->MoveTo(x0, y0);
        p->LineTo(x1, y0);
        p->LineTo(x1, y1);
        p->LineTo(x0, y1);
        p->LineTo(x0, y0);
    }
    TFillRef FillAt(int x, int y) const {
        GeoMapper::TGraph::TRegion r;
        GeoMapper::TGraph::TPointLocator(*graph).Locate(ADT::TIntPoint{x, y}, r);
        return r.node ? GeoMapper::RegionFill(*r.node) : nullptr;
    }
    std::unique_ptr<GeoMapper::TOpaqueElementAttribute> background, islands;
    GeoMapper::Input::TStack stack;
    std::unique_ptr<GeoMapper::TGraph> graph;
};

TEST(TrapRuleTable, SameAndIgnoredFillsGetNoDecision) {
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}});
    PairDataBase db(map.graph.get());
    auto* functor = new ScriptedFunctor;
    auto builder = Builder(db, functor);
    TFillRef a = map.FillAt(50, 50), b = map.FillAt(150, 50);
    TAction out;
    EXPECT_FALSE(builder->Decide(out, a, a, static_cast<const TCollapsion*>(nullptr)).IsValid());
    EXPECT_TRUE(builder->Decide(out, a, b, static_cast<const TCollapsion*>(nullptr)).IsTrap());
    db.ignored.insert(b);
    EXPECT_FALSE(builder->Decide(out, a, b, static_cast<const TCollapsion*>(nullptr)).IsValid());
    EXPECT_FALSE(builder->Decide(out, b, a, static_cast<const TCollapsion*>(nullptr)).IsValid());
    EXPECT_EQ(functor->calls, 1);
}

TEST(TrapRuleTable, AFlatPairIsDecidedOnceAlongAllItsBoundaries) {
    IslandsMap map;
    PairDataBase db(map.graph.get());
    auto* functor = new ScriptedFunctor;
    auto builder = Builder(db, functor);
    std::unique_ptr<TRuleTable> table(TRuleTable::MakeColourPairTable(&db, *builder, {}));
    TFillRef ground = map.FillAt(50, 50), island = map.FillAt(150, 150);
    ASSERT_NE(ground, island);
    auto callsFor = [&] {
        int n = 0;
        for (const auto& p : functor->pairs)
            n += (p.first == ground && p.second == island) || (p.first == island && p.second == ground);
        return n;
    };
    EXPECT_EQ(callsFor(), 1);
    int32_t sign = 0;
    TRule* rule = table->FindRule(ground, island, nullptr, &sign);
    ASSERT_NE(rule, nullptr);
    ASSERT_EQ(rule->VariantCount(), 1);
    EXPECT_EQ(rule->FirstVariant()->Places().Count(), 3);
    EXPECT_EQ(rule->Counter(TCollapsion::kBoundary), 3);
    // Every place runs with the rule's first fill on its first side.
    TCollapsionList::TCursor cursor(rule->FirstVariant()->Places());
    TCollapsion place;
    while (cursor.Next(place)) {
        EXPECT_EQ(place.GetFirstFill(), rule->FirstPattern());
        EXPECT_EQ(place.GetSecondFill(), rule->SecondPattern());
    }
    // The table answers both orders, the second reversed.
    TAction forward, backward;
    table->Decide(forward, rule->FirstPattern(), rule->SecondPattern(), static_cast<const TCollapsion*>(nullptr));
    table->Decide(backward, rule->SecondPattern(), rule->FirstPattern(), static_cast<const TCollapsion*>(nullptr));
    EXPECT_EQ(forward.DirectionCode(), 2);
    EXPECT_EQ(backward.DirectionCode(), 1);
    EXPECT_EQ(callsFor(), 1);
}

TEST(TrapRuleTable, AContinuousPairKeepsOneVariantPerDecision) {
    struct Case {
        std::vector<int32_t> distances;
        int32_t variants;
        TPaintHandle mixedPaint;
    };
    // Edge lengths 10 and 20: paints 100 and 250 mix to 200.
    const Case cases[] = {{{100, 200, 200}, 2, 0}, {{100, 100, 100}, 1, 0}};
    for (const Case& k : cases) {
        IslandsMap map;
        PairDataBase db(map.graph.get());
        TFillRef ground = map.FillAt(50, 50), island = map.FillAt(150, 150);
        db.continuous.insert(island);
        // Only the island's pair reaches the scripted functor.
        db.ignored.insert(map.FillAt(-10, -10));
        auto* functor = new ScriptedFunctor;
        functor->distances = k.distances;
        functor->paints = {100, 250, 400};
        auto builder = Builder(db, functor);
        std::unique_ptr<TRuleTable> table(TRuleTable::MakeColourPairTable(&db, *builder, {}));
        EXPECT_EQ(functor->calls, 3);
        TRule* rule = table->FindRule(ground, island, nullptr, nullptr);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->VariantCount(), k.variants);
        EXPECT_EQ(rule->PlaceCount(), 3);
        if (k.variants == 1) {
            const TAction* kept = rule->FirstVariant()->GetFunctor()->GetConstantAction();
            // 100 over 10, 250 over 20, 400 over 30: (1000 + 5000) / 30 = 200,
            // then (200 × 30 + 400 × 30) / 60 = 300.
            EXPECT_EQ(kept->trapPaintA, 300u);
            EXPECT_FLOAT_EQ(kept->edgeLength, 60.0f);
        }
    }
}

TEST(TrapRuleTable, ThirtySecondRuleBuildsTheDictionaryOfAColourPairTableOnly) {
    std::vector<Box> boxes;
    for (int i = 0; i < 40; ++i) boxes.push_back({i * 200, 0, i * 200 + 100, 100});
    RectMap map(boxes);
    PairDataBase db(map.graph.get());
    std::vector<TFillRef> fills;
    for (int i = 0; i < 40; ++i) fills.push_back(map.FillAt(i * 200 + 50, 50));
    for (bool finalMatch : {true, false}) {
        TRuleTable table(&db, finalMatch, nullptr, 0);
        table.Prepare(*map.graph);
        for (int i = 0; i < 31; ++i) table.AddRule(fills[i], fills[i + 1], 0);
        EXPECT_FALSE(table.HasDictionary());
        table.AddRule(fills[31], fills[32], 0);
        EXPECT_EQ(table.HasDictionary(), finalMatch);
        table.AddRule(fills[33], fills[34], 0);
        int32_t sign = 0;
        EXPECT_EQ(table.FindRule(fills[34], fills[33], nullptr, &sign), table.RuleAt(32));
        EXPECT_EQ(sign, -1);
        EXPECT_EQ(table.FindRule(fills[0], fills[2], nullptr, &sign), nullptr);
    }
    // The empty pair is no key.
    TRP_TRuleHashDict dictionary(4);
    EXPECT_THROW(dictionary.Insert(TFillPair{}, nullptr), ADT::TAccessException);
}

// A grid of abutting squares, each its own element: many pairs, so the
// table keys them in its dictionary; every pair decides as the builder.
TEST(TrapRuleTable, DictionaryAndScanDecideAsTheBuilder) {
    std::vector<Box> boxes;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) boxes.push_back({i * 100, j * 100, i * 100 + 100, j * 100 + 100});
    RectMap map(boxes);
    PairDataBase db(map.graph.get());
    auto* functor = new ScriptedFunctor;
    auto builder = Builder(db, functor, 50);
    std::unique_ptr<TRuleTable> table(TRuleTable::MakeColourPairTable(&db, *builder, {}));
    EXPECT_TRUE(table->HasDictionary());
    EXPECT_GE(table->RuleCount(), 84);
    // Sorted: equal weights, spreading fills in increasing number.
    for (int32_t i = 1; i < table->RuleCount(); ++i)
        EXPECT_LE(table->RuleAt(i - 1)->FirstPattern()->number, table->RuleAt(i)->FirstPattern()->number);
    for (const TBoundary& b : map.Boundaries()) {
        TFillRef x = BoundaryFill(b, 0), y = BoundaryFill(b, 1);
        TAction fromTable, fromBuilder;
        table->Decide(fromTable, x, y, static_cast<const TCollapsion*>(nullptr));
        builder->Decide(fromBuilder, x, y, static_cast<const TCollapsion*>(nullptr));
        int32_t sign = 0;
        ASSERT_NE(table->FindRule(x, y, nullptr, &sign), nullptr);
        // The builder decides the first fill of the first meeting into the
        // second: the table answers the same in that order, reversed in the
        // other.
        EXPECT_TRUE(fromTable.IsTrap());
        EXPECT_EQ(fromTable.DirectionCode(), sign > 0 ? 2 : 1);
    }
    TRuleTable::TCursor cursor(*table);
    int32_t n = 0;
    while (cursor.Next()) ++n;
    EXPECT_EQ(n, table->RuleCount());
}

TEST(TrapRuleTable, TemplatesAdjustModesAndShapes) {
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}});
    TFillRef a = map.FillAt(50, 50), b = map.FillAt(150, 50);
    auto decided = [&](const std::vector<TRuleTemplate>& templates, int32_t inksOfB, TAction& out) {
        PairDataBase db(map.graph.get());
        db.names[a] = "a";
        db.names[b] = "b";
        db.inks[b] = inksOfB;
        auto* functor = new ScriptedFunctor;
        functor->spreader = a;
        auto builder = Builder(db, functor);
        std::unique_ptr<TRuleTable> table(TRuleTable::MakeColourPairTable(&db, *builder, templates));
        table->Decide(out, a, b, static_cast<const TCollapsion*>(nullptr));
    };
    TAction plain;
    decided({}, 1, plain);
    ASSERT_TRUE(plain.IsTrap());
    // Templates that leave every mode automatic and set no shape: nothing.
    TRuleTemplate automatic;
    TAction same;
    decided({automatic, automatic}, 1, same);
    EXPECT_TRUE(same.HasEqualSettings(plain));
    // Pullback forced towards a receiving fill of one ink: no pullback.
    TRuleTemplate pull;
    pull.pullbackMode = 2;
    TAction out;
    decided({pull}, 1, out);
    EXPECT_FALSE(out.flags & TAction::kPullback);
    decided({pull}, 2, out);
    EXPECT_TRUE(out.flags & TAction::kPullback);
    // Shapes: later templates override earlier ones; selectors choose.
    TRuleTemplate wide, narrow, other;
    wide.trapDistance = 300;
    wide.corners = 3;
    narrow.trapDistance = 50;
    other.first.SetFirstName("b");
    other.trapDistance = 999;
    decided({wide, narrow, other}, 1, out);
    EXPECT_EQ(out.distance, 50);
    EXPECT_EQ(out.CornersCode(), 3);
    // Trapping never: the decision stays valid with no trap.
    TRuleTemplate never;
    never.trapMode = 0;
    decided({never}, 1, out);
    EXPECT_TRUE(out.IsValid());
    EXPECT_FALSE(out.IsTrap());
    // Trapping forced the other way round: the direction turns.
    TRuleTemplate reversed;
    reversed.first.SetFirstName("b");
    reversed.second.SetFirstName("a");
    reversed.trapMode = 2;
    decided({reversed}, 1, out);
    EXPECT_TRUE(out.IsTrap());
    EXPECT_EQ(out.DirectionCode(), plain.DirectionCode() == 2 ? 1 : 2);
}

TEST(TrapRuleTable, DecisionWeights) {
    struct Case {
        uint32_t bits;
        int32_t weight;
    };
    const Case cases[] = {{TAction::kTrap | TAction::kPullback, 12}, {TAction::kPullback, 8}, {TAction::kTrap, 4},
                          {TAction::kReverse | TAction::kTrap, 2},   {TAction::kReverse, 2},  {0, 0}};
    for (const Case& k : cases) {
        TAction a;
        a.flags |= k.bits | TAction::kValid;
        EXPECT_EQ(DecisionWeight(a), k.weight) << k.bits;
    }
}

}  // namespace
