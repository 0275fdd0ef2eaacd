// Rules and their variants, functor ownership, rule templates.
#include <gtest/gtest.h>

#include "TException.h"
#include "TRule.h"
#include "TrapperTestSupport.h"

namespace {

using namespace Trapper;
using traptest::RecordingDataBase;
using traptest::RectMap;

// Constant functor that adds one to a counter in the test when it is destroyed, which is how the
// tests below see whether a rule kept, shared or deleted what it was handed.
class CountedFunctor : public TConstantRuleFunctor {
public:
    CountedFunctor(const TAction& a, int& deleted) : TConstantRuleFunctor(a), fDeleted(deleted) {}
    ~CountedFunctor() override { ++fDeleted; }

private:
    // Held by reference and written in the destructor, so the int must outlive every functor. The
    // tests declare it before their rules, because locals are destroyed in reverse order.
    int& fDeleted;
};

// Sets just the trap flag and the distance, so two results with the same distance count as equal
// decisions when a rule searches its variants.
TAction TrapWithDistance(int32_t d) {
    TAction a;
    a.SetTrap(true);
    a.distance = d;
    return a;
}

// Follows what a rule does with a functor whose decision it already holds: the variant found is
// reused, and the fate of the functor passed in depends on whether another rule still holds it.
TEST(TrapRule, ConstantVariantsAreFoundByTheirDecision) {
    RecordingDataBase database;
    int deleted = 0;
    TRule rule(&database, nullptr, nullptr, 7);
    EXPECT_EQ(rule.Value(), 7);
    TRuleVariant* first = rule.AddConstantVariant(new CountedFunctor(TrapWithDistance(100), deleted));
    TRuleVariant* second = rule.AddConstantVariant(new CountedFunctor(TrapWithDistance(200), deleted));
    EXPECT_NE(first, second);
    EXPECT_EQ(rule.VariantCount(), 2);
    // Newest first.
    EXPECT_EQ(rule.VariantAt(0), second);
    EXPECT_EQ(rule.VariantAt(1), first);
    EXPECT_EQ(rule.VariantAt(2), nullptr);
    EXPECT_EQ(rule.VariantAt(-1), nullptr);
    // An equal decision: the new functor goes and the old variant answers.
    TAction again = TrapWithDistance(100);
    // The share takes no part in the comparison: this decision differs from the first one in its
    // share alone and still finds that variant.
    again.share = 0.5f;
    EXPECT_EQ(rule.AddConstantVariant(new CountedFunctor(again, deleted)), first);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(rule.VariantCount(), 2);
    EXPECT_EQ(rule.FindVariant(TrapWithDistance(200)), second);
    EXPECT_EQ(rule.FindVariant(TrapWithDistance(300)), nullptr);
    // A functor that another rule holds stays when this one finds its
    // equal.
    TRule other(&database, nullptr, nullptr, 0);
    // Deleting a duplicate is decided by its reference count. The variant in the other rule holds
    // one reference, so the functor survives the call below with its count back at 1 and can still
    // be evaluated.
    CountedFunctor* shared = new CountedFunctor(TrapWithDistance(200), deleted);
    other.AddVariant(shared);
    EXPECT_EQ(rule.AddConstantVariant(shared), second);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(shared->RefCount(), 1);
    TAction out;
    other.Evaluate(out, nullptr, nullptr, nullptr);
    EXPECT_EQ(out.distance, 200);
}

// Functors are reference counted by the variants that hold them. The nested blocks end one rule at
// a time: the count falls from 2 to 1 with the inner rule, and the functor is deleted with the
// outer one.
TEST(TrapRule, FunctorsGoWithTheirLastVariant) {
    RecordingDataBase database;
    int deleted = 0;
    CountedFunctor* f = new CountedFunctor(TrapWithDistance(1), deleted);
    {
        TRule a(&database, nullptr, nullptr, 0);
        a.AddVariant(f);
        {
            TRule b(&database, nullptr, nullptr, 0);
            b.AddVariant(f);
            EXPECT_EQ(f->RefCount(), 2);
        }
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(f->RefCount(), 1);
    }
    // The functor is gone here, so f dangles and only the counter may be read.
    EXPECT_EQ(deleted, 1);
    TRule r(&database, nullptr, nullptr, 0);
    EXPECT_THROW(r.AddVariant(nullptr), ADT::TAccessException);
    EXPECT_THROW(r.CountPlace(3), ADT::TAccessException);
}

// Match answers 1 when the fills fit the patterns in the given order, -1 when they fit crosswise
// and 0 otherwise. A null pattern fits any fill: patterns (a, null) against fills (c, a) fail
// straight, since c is not a, but fit crosswise, giving -1.
TEST(TrapRule, MatchByPatterns) {
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}, {300, 0, 400, 100}});
    RecordingDataBase database(map.graph.get());
    const TFillRef a = map.FillAt(50, 50), b = map.FillAt(150, 50), c = map.FillAt(350, 50);
    struct Case {
        TFillRef first, second, x, y;
        int32_t expected;
    } cases[] = {
        {nullptr, nullptr, a, b, 1}, {nullptr, nullptr, b, a, 1}, {nullptr, b, a, b, 1},
        // A null first pattern never matches crosswise.
        {nullptr, b, b, a, 0},       {a, b, a, b, 1},             {a, b, b, a, -1},
        {a, b, a, c, 0},             {a, b, c, a, 0},             {a, nullptr, c, a, -1},
        // A first fill that matches the first pattern stops there.
        {a, b, a, a, 0},
    };
    for (const Case& k : cases) {
        TRule rule(&database, k.first, k.second, 0);
        EXPECT_EQ(rule.Match(k.x, k.y, nullptr), k.expected);
    }
}

// Takes one rule through the life of its places: adding, counting, lookup, evaluation, moving,
// joining and removal. The steps build on each other, so the expected counts depend on their
// order.
TEST(TrapRule, PlacesVariantsAndEvaluation) {
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}, {100, 100, 200, 200}});
    RecordingDataBase database(map.graph.get());
    const std::vector<TBoundary> boundaries = map.Boundaries();
    // Must stop the test on failure, since the first three boundaries are indexed right after.
    ASSERT_GE(boundaries.size(), 3u);
    const TCollapsion p0 = TCollapsion::Boundary(boundaries[0], 1), p1 = TCollapsion::Boundary(boundaries[1], 1),
                      p2 = TCollapsion::Boundary(boundaries[2], 0);
    TRule rule(&database, nullptr, nullptr, 0);
    TAction out;
    rule.Evaluate(out, nullptr, nullptr, nullptr);
    EXPECT_FALSE(out.IsValid());
    TRuleVariant* v100 = rule.AddVariant(new TConstantRuleFunctor(TrapWithDistance(100)));
    v100->AddPlace(p0);
    // AddPlace leaves the rule's own counters alone, so each place is counted here by hand. After
    // two such calls Counter(1) is 2.
    rule.CountPlace(1);
    // One variant holding every counted place answers for any place.
    EXPECT_EQ(rule.VariantForPlace(p2), v100);
    // With a second variant no single one holds all counted places any more, so the lookup goes by
    // membership and p2, which neither variant holds, now gives null.
    TRuleVariant* v200 = rule.AddVariant(new TConstantRuleFunctor(TrapWithDistance(200)));
    v200->AddPlace(p1);
    rule.CountPlace(1);
    EXPECT_EQ(rule.PlaceCount(), 2);
    EXPECT_EQ(rule.VariantForPlace(p0), v100);
    EXPECT_EQ(rule.VariantForPlace(p1), v200);
    EXPECT_EQ(rule.VariantForPlace(p2), nullptr);
    EXPECT_TRUE(rule.HoldsPlace(p1));
    EXPECT_FALSE(rule.HoldsPlace(p2));
    // The rule's own list is separate from those of its variants. HoldsPlace looks in it too, but
    // Match does not accept p2 on its strength and still answers 0 below.
    rule.OwnPlaces().Append(p2);
    EXPECT_TRUE(rule.HoldsPlace(p2));
    EXPECT_EQ(rule.Match(nullptr, nullptr, &p1), 1);
    EXPECT_EQ(rule.Match(nullptr, nullptr, &p2), 0);
    // One place: its variant; several or none: the first variant.
    TCollapsionList one(p0);
    EXPECT_EQ(rule.Evaluate(out, nullptr, nullptr, &one).distance, 100);
    TCollapsionList two(p0);
    two.Append(p1);
    // The places belong to different variants, so the first variant decides. That is the newest
    // one, with distance 200.
    EXPECT_EQ(rule.Evaluate(out, nullptr, nullptr, &two).distance, 200);
    TCollapsionList unknown(p2);
    EXPECT_EQ(rule.Evaluate(out, nullptr, nullptr, &unknown).distance, 200);
    // A catch-all variant counts the rule's counted places.
    TRuleVariant* all = rule.AddVariant(new TConstantRuleFunctor(TrapWithDistance(300)));
    all->AddEmptyPlace();
    rule.CountPlace(0);
    rule.CountPlace(2);
    // One place in v100, one in v200, and for the catch-all variant the sum of the rule's
    // counters, 1 + 2 + 1 = 4.
    EXPECT_EQ(rule.PlaceCount(), 1 + 1 + 4);
    EXPECT_EQ(rule.Counter(0), 1);
    EXPECT_EQ(rule.Counter(1), 2);
    EXPECT_EQ(rule.Counter(2), 1);
    // Moving and joining.
    EXPECT_TRUE(rule.MovePlace(*v100, *v200, p0));
    EXPECT_FALSE(rule.MovePlace(*v100, *v200, p0));
    // Transferring a place to the variant that already holds it succeeds and neither loses nor
    // doubles it: v200 still has p1 and p0.
    EXPECT_TRUE(v200->TransferPlace(*v200, p0));
    EXPECT_EQ(v200->Places().Count(), 2);
    EXPECT_EQ(v100->Places().Count(), 0);
    // The first variant takes over the places of the second, which leaves the rule. The three
    // places are the empty one, p0 and p1.
    rule.JoinVariants(*all, *v200);
    EXPECT_EQ(rule.VariantCount(), 2);
    EXPECT_EQ(all->Places().Count(), 3);
    EXPECT_TRUE(all->RemovePlace(p1));
    EXPECT_FALSE(all->RemovePlace(p1));
    TRule stranger(&database, nullptr, nullptr, 0);
    TRuleVariant* foreign = stranger.AddVariant(new TConstantRuleFunctor(TrapWithDistance(1)));
    // Both variants must belong to the rule that joins them.
    EXPECT_THROW(rule.JoinVariants(*all, *foreign), ADT::TAccessException);
}

// For the three modes 0 clears a flag, 1 leaves it and 2 sets it if the inks allow. Which fill's
// inks count depends on the direction of the decision.
TEST(TrapRuleTemplate, AdjustsDecisions) {
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}});
    RecordingDataBase database(map.graph.get());
    const TFillRef a = map.FillAt(50, 50), b = map.FillAt(150, 50);
    // Two units per template unit: a distance of 10.25 becomes 20.5 and is cut to 20, and 3
    // becomes 6.
    TUIInterface ui(2.0);
    struct Case {
        const char* what;
        int32_t trap, pullback, reverse, direction, inksA, inksB;
        uint32_t kindBits;
    } cases[] = {
        {"all 1 leave", 1, 1, 1, 0, 1, 1, TAction::kTrap},
        {"0 clears", 0, 1, 1, 0, 1, 1, 0},
        {"2 sets with ink on the first fill", 2, 1, 1, 0, 1, 0, TAction::kTrap},
        {"2 sets with ink on b for direction 1", 2, 1, 1, 1, 0, 1, TAction::kTrap},
        {"pullback needs two inks on the other fill", 1, 2, 1, 0, 1, 1, TAction::kTrap},
        {"pullback set", 1, 2, 1, 0, 1, 2, TAction::kTrap | TAction::kPullback},
        {"reverse then cleared by the trap step", 2, 1, 2, 2, 1, 1, TAction::kTrap},
        {"reverse kept", 1, 1, 2, 2, 1, 1, TAction::kTrap | TAction::kReverse},
    };
    // Reverse is applied before trap, and forcing the trap clears it again. With both modes at 2
    // only the trap flag remains, while trap mode 1 keeps the reverse flag.
    for (const Case& c : cases) {
        database.inks = {{a, c.inksA}, {b, c.inksB}};
        TRuleTemplate t;
        t.trapMode = c.trap;
        t.pullbackMode = c.pullback;
        t.reverseMode = c.reverse;
        TAction action;
        action.SetTrap(true);
        action.SetDirection(c.direction);
        t.Apply(action, a, b, database, ui);
        EXPECT_EQ(action.flags & (TAction::kTrap | TAction::kPullback | TAction::kReverse), c.kindBits) << c.what;
    }
    TRuleTemplate shape;
    shape.truncation = 1;
    shape.corners = 3;
    shape.endCaps = 2;
    shape.miterLimit = 2.5;
    shape.intensity = 0.5;
    shape.trapDistance = 10.25;
    shape.pullbackTrapDistance = 3;
    TAction normal;
    normal.SetTrap(true);
    shape.Apply(normal, a, b, database, ui);
    EXPECT_EQ(normal.TruncationCode(), 1);
    EXPECT_EQ(normal.CornersCode(), 3);
    EXPECT_EQ(normal.EndCapsCode(), 2);
    EXPECT_EQ(normal.miterLimit, 2.5f);
    EXPECT_EQ(normal.intensity, 0.5f);
    EXPECT_EQ(normal.distance, 20);
    // A pullback decision takes its distance from pullbackTrapDistance, not from trapDistance.
    TAction pullback;
    pullback.SetPullback(true);
    shape.Apply(pullback, a, b, database, ui);
    EXPECT_EQ(pullback.distance, 6);
    TRuleTemplate far;
    // Scaled to 2e12, this no longer fits a 32-bit distance, so Apply throws instead of wrapping.
    far.trapDistance = 1e12;
    EXPECT_THROW(far.Apply(normal, a, b, database, ui), ADT::TAccessException);
}

TEST(TrapFillSelector, CopiesOwnTheirNames) {
    TFillSelector s;
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.FirstName(), nullptr);
    EXPECT_EQ(s.minimalDensity, -1.0);
    s.SetFirstName("Cyan");
    s.SetSecondName("x");
    TFillSelector copy(s);
    s.SetFirstName("Magenta");
    EXPECT_STREQ(copy.FirstName(), "Cyan");
    // Self-assignment through a reference: the name must not be released before it has been
    // copied.
    TFillSelector& alias = copy;
    copy = alias;
    EXPECT_STREQ(copy.FirstName(), "Cyan");
    copy.SetSecondName(nullptr);
    EXPECT_EQ(copy.SecondName(), nullptr);
    s = copy;
    EXPECT_STREQ(s.FirstName(), "Cyan");
    RecordingDataBase database;
    EXPECT_TRUE(database.MatchesSelector(nullptr, TFillSelector()));
    s.kind = 2;
    EXPECT_FALSE(database.MatchesSelector(nullptr, s));
}

}  // namespace

// A variant with the empty place answers for places never added to it. Its edge count is read from
// the rule's counters, so it starts at 0 and becomes 3 once three places are counted, two of kind
// 1 and one of kind 2.
TEST(TrapRule, CatchAllVariantAnswersForEveryCountedPlace) {
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}, {100, 100, 200, 200}});
    RecordingDataBase database(map.graph.get());
    const std::vector<TBoundary> boundaries = map.Boundaries();
    ASSERT_GE(boundaries.size(), 2u);
    const TCollapsion p0 = TCollapsion::Boundary(boundaries[0], 1), p1 = TCollapsion::Boundary(boundaries[1], 0);
    TRule rule(&database, nullptr, nullptr, 0);
    TRuleVariant* all = rule.AddVariant(new TConstantRuleFunctor(TrapWithDistance(300)));
    all->AddEmptyPlace();
    EXPECT_EQ(all->EdgeCount(), 0);
    // Before and after places are counted, the catch-all variant holds them.
    EXPECT_EQ(rule.Match(nullptr, nullptr, &p0), 1);
    for (int32_t kind : {1, 1, 2}) rule.CountPlace(kind);
    EXPECT_EQ(all->EdgeCount(), 3);
    EXPECT_EQ(rule.VariantForPlace(p0), all);
    EXPECT_EQ(rule.VariantForPlace(p1), all);
    EXPECT_EQ(rule.Match(nullptr, nullptr, &p1), 1);
    TCollapsionList one(p1);
    TAction out;
    EXPECT_EQ(rule.Evaluate(out, nullptr, nullptr, &one).distance, 300);
    EXPECT_EQ(rule.PlaceCount(), 3);
    // Kinds outside 0..2 are refused when read as when counted.
    for (int32_t kind : {-1, 3, 7}) {
        EXPECT_THROW(rule.Counter(kind), ADT::TAccessException);
        EXPECT_THROW(rule.CountPlace(kind), ADT::TAccessException);
    }
}
