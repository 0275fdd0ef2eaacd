/*
 * Runs the set operations end to end on small squares and checks their label arithmetic directly.
 * A call-back supplies the input paths to the engine, decides through its labels which regions are
 * filled, and collects the result. Most tests go through RunTwoOperands or RunSpreadPass, which do
 * the whole job; one drives the walk by hand, in the order reset, begin, run, end. Results are
 * compared by number of paths and by total area, which together tell a merged outline from
 * separate or nested ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "Recombine.h"
#include "RecombineTestSupport.h"
#include "SetopCallBacks.h"

namespace {

using namespace KvelSetop;
using setoptest::Square;

// The areas are summed without sign, so a hole increases the total instead of reducing it. A null
// list counts as empty.
double TotalArea(const KvelDB::List* list) {
    double area = 0;
    if (list == nullptr) return 0;
    for (const KvelDB::Object* o = list->head; o != nullptr; o = o->next)
        area += std::fabs(KvelDB::patarea(static_cast<const KvelDB::Path*>(o)));
    return area;
}

size_t Count(const KvelDB::List* list) {
    size_t n = 0;
    if (list != nullptr)
        for (const KvelDB::Object* o = list->head; o != nullptr; o = o->next) ++n;
    return n;
}

// Holds the two input sequences of a test and deletes them when the scope ends. Several runs in
// one test share them, so a run has to leave its inputs usable for the next.
struct Operands {
    KvelDB::Sequence* first = KvelDB::seqnew();
    KvelDB::Sequence* second = KvelDB::seqnew();
    ~Operands() {
        KvelDB::objdel(first);
        KvelDB::objdel(second);
    }
};

TEST(SetopCallBacks, TwoOperandsWhoseInteriorsDoNotMeet) {
    Operands in;
    KvelDB::objapp(in.first, Square(0, 0, 100));
    KvelDB::objapp(in.second, Square(0, 200, 50));
    {
        CIntCallBack intersection;
        KvelDB::Sequence* result = intersection.RunTwoOperands(in.first, in.second, true);
        // An empty intersection is an empty sequence, not null. Count gives 0 for both, so null
        // has to be ruled out first.
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(Count(result), 0u);
    }
    {
        CRepCallBack unite;
        KvelDB::Sequence* result = unite.RunTwoOperands(in.first, in.second, true);
        EXPECT_EQ(Count(result), 2u);
        EXPECT_DOUBLE_EQ(TotalArea(result), 12500.0);
    }
    {
        // The second input minus the first.
        CSubCallBack subtract;
        KvelDB::Sequence* result = subtract.RunTwoOperands(in.first, in.second, false);
        EXPECT_EQ(Count(result), 1u);
        // 2500 is the area of the second square, of side 50; subtracting the other way round would
        // leave the first one, with 10000.
        EXPECT_DOUBLE_EQ(TotalArea(result), 2500.0);
        // Unsimplified, the result's paths are selected.
        EXPECT_NE(result->head->flags & KvelDB::kSelected, 0u);
    }
}

// The squares share rows and columns 50 to 100, an area of 2500. Subtraction leaves 10000 - 2500 =
// 7500 and the union covers 20000 - 2500 = 17500.
TEST(SetopCallBacks, OverlappingSquares) {
    Operands in;
    KvelDB::objapp(in.first, Square(0, 0, 100));
    KvelDB::objapp(in.second, Square(50, 50, 100));
    CIntCallBack intersection;
    EXPECT_DOUBLE_EQ(TotalArea(intersection.RunTwoOperands(in.first, in.second, true)), 2500.0);
    CSubCallBack subtract;
    EXPECT_DOUBLE_EQ(TotalArea(subtract.RunTwoOperands(in.first, in.second, true)), 7500.0);
    CRepCallBack unite;
    EXPECT_DOUBLE_EQ(TotalArea(unite.RunTwoOperands(in.first, in.second, true)), 17500.0);
    // The overlap test stops at the first region inside both.
    CFastIntCallBack overlap;
    overlap.RunPrivateEngine(in.first, in.second);
    EXPECT_TRUE(overlap.Found());
    CFastIntCallBack apart;
    // These squares cover the same rows but columns 0 to 10 and 20 to 30, so the sweep meets both
    // at once without a region inside both.
    Operands far;
    KvelDB::objapp(far.first, Square(0, 0, 10));
    KvelDB::objapp(far.second, Square(0, 20, 10));
    apart.RunPrivateEngine(far.first, far.second);
    EXPECT_FALSE(apart.Found());
}

// The open path is read as an input, which clears its hidden flag, but it adds nothing to the
// union: the result is the square of side 10 alone, with area 100.
TEST(SetopCallBacks, OpenInputsAreNotRecordedAndLoseHidden) {
    Operands in;
    KvelDB::Path* open = KvelDB::patnew(0, 0);
    KvelDB::patlin(open, 0, 100);
    KvelDB::patlin(open, 100, 100);
    KvelDB::patend(open);
    open->flags |= KvelDB::kOpen | KvelDB::kHidden;
    KvelDB::objapp(in.first, open);
    KvelDB::objapp(in.second, Square(0, 0, 10));
    CRepCallBack unite;
    KvelDB::Sequence* result = unite.RunTwoOperands(in.first, in.second, false);
    EXPECT_EQ(open->flags & KvelDB::kHidden, 0u);
    EXPECT_EQ(Count(result), 1u);
    EXPECT_DOUBLE_EQ(TotalArea(result), 100.0);
}

// A union whose first run fails: the second run reads the inputs with rows
// and columns exchanged; the result comes back the right way round.
class FailingFirstRun : public CRepCallBack {
public:
    // The count tells NextInput which run it is in: it is 1 during the first run and higher during
    // the retry.
    void SetRecombine(CRecombine* engine) override {
        CRepCallBack::SetRecombine(engine);
        ++calls;
    }
    // Records the top left corner of each path as the engine gets to see it, which shows whether
    // rows and columns were exchanged. The end of the inputs is passed on without a record.
    bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) override {
        if (!CRepCallBack::NextInput(path, first, last, top, operand)) return false;
        int32_t t, b, l, r;
        KvelDB::getbox(*path, &t, &b, &l, &r);
        boxes.push_back({t, l});
        // Requests a stop that counts as a failure, in the first run alone, so that the retry can
        // finish. The path is still handed over.
        if (calls == 1) fEngine->Stop(true);
        return true;
    }
    int calls = 0;
    std::vector<std::pair<int32_t, int32_t>> boxes;
};

TEST(SetopCallBacks, AFailedRunIsRetriedTransposed) {
    Operands in;
    KvelDB::objapp(in.first, Square(10, 300, 40));
    FailingFirstRun unite;
    KvelDB::Sequence* result = unite.RunTwoOperands(in.first, in.second, true);
    // Two runs make four calls of SetRecombine. With a single input path, each run also records
    // one box, hence two boxes.
    EXPECT_EQ(unite.calls, 4);
    ASSERT_EQ(unite.boxes.size(), 2u);
    EXPECT_EQ(unite.boxes[0], std::make_pair(10, 300));
    EXPECT_EQ(unite.boxes[1], std::make_pair(300, 10));
    ASSERT_EQ(Count(result), 1u);
    int32_t t, b, l, r;
    KvelDB::getbox(result->head, &t, &b, &l, &r);
    EXPECT_EQ(std::vector<int32_t>({t, b, l, r}), std::vector<int32_t>({10, 50, 300, 340}));
    // After the retry the call-back refers to the caller's own sequence again, not to anything
    // used for the exchanged run.
    EXPECT_EQ(unite.FirstInput(), in.first);
}

TEST(SetopCallBacks, PartnersAndFills) {
    CNozCallBack winding;
    // Under the winding rule two edges are partners when exactly one of flag and value differs:
    // equal flags need opposite values, and different flags need equal values.
    EXPECT_FALSE(winding.IsPartner(true, 1, true, 1));
    EXPECT_TRUE(winding.IsPartner(true, 1, true, -1));
    EXPECT_TRUE(winding.IsPartner(true, 1, false, 1));
    EXPECT_FALSE(winding.IsPartner(true, 1, false, -1));
    CRepCallBack unite;
    EXPECT_TRUE(unite.IsPartner(true, 1, true, 1));
    EXPECT_FALSE(unite.IsPartner(true, 0, false, 1));
    CEveCallBack parity;
    EXPECT_TRUE(parity.IsPartner(true, 0, false, 1));
    // A parity label is 0 or 1 and flips at each crossing, whatever the edge.
    EXPECT_EQ(parity.CrossLabel(0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(parity.CrossLabel(1, 0, 0, 0, 0, 0, 0), 0);

    CSubCallBack subtract;
    // Labels 1 and 3 differ in the bit of the second operand. The top bit is a mark that turns the
    // answer round: 1 is filled and marked 1 is not, while 3 is empty and marked 3 is filled.
    EXPECT_EQ(subtract.FillOf(1), 1);
    EXPECT_EQ(subtract.FillOf(3), 0);
    EXPECT_EQ(subtract.FillOf(static_cast<int32_t>(0x80000001u)), 0);
    EXPECT_EQ(subtract.FillOf(static_cast<int32_t>(0x80000003u)), 1);
    CIntCallBack intersection;
    Operands none;
    intersection.SetInputs(none.first, none.second, false);
    EXPECT_EQ(intersection.FillOf(3), 1);
    EXPECT_EQ(intersection.FillOf(1), 0);
    // Crossing an edge of value 1 flips bit 1 and drops the mark: 0x80000001 loses its top bit,
    // and 1 with 2 added is 3.
    EXPECT_EQ(unite.CrossLabel(static_cast<int32_t>(0x80000001u), 1, 0, 0, 0, 0, 0), 3);
    // Touches between edges of one operand mark where the fill changes.
    EXPECT_EQ(static_cast<uint32_t>(unite.TouchLabel(0, 0, 0, 0, 0, 0, 0)), 0x80000001u);
    EXPECT_EQ(static_cast<uint32_t>(unite.TouchLabel(1, 1, 1, 0, 0, 0, 0)), 3u);
    // Of different operands, where the new label is empty.
    EXPECT_EQ(static_cast<uint32_t>(unite.TouchLabel(1, 0, 1, 0, 0, 0, 0)), 0x80000000u);

    // Winding labels: a mark lies 2^30 further from zero.
    CPosCallBack positive;
    // Crossing adds the edge value to the label after taking off the mark, so 2 + 2^30 crossed by
    // -1 gives 1. A touch adds the value and then marks the sum away from zero: 1 + 1 becomes 2 +
    // 2^30, and 0 - 1 becomes -1 - 2^30.
    EXPECT_EQ(positive.CrossLabel(2, -1, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(positive.TouchLabel(1, 1, 0, 0, 0, 0, 0), 2 + 0x40000000);
    EXPECT_EQ(positive.CrossLabel(2 + 0x40000000, -1, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(positive.TouchLabel(0, -1, 0, 0, 0, 0, 0), -1 - 0x40000000);
    EXPECT_EQ(positive.CrossLabel(-1 - 0x40000000, 1, 0, 0, 0, 0, 0), 0);
    // The two rules differ on negative labels: -1 is empty for the positive rule and filled for
    // the winding rule.
    EXPECT_EQ(positive.FillOf(1), 1);
    EXPECT_EQ(positive.FillOf(-1), 0);
    EXPECT_EQ(winding.FillOf(-1), 1);
    EXPECT_EQ(winding.ReverseValue(3), -3);
}

// The label right of an edge must be the label left of it plus the edge value. Here 0 + 1 = 1
// passes, while a value of -1 would need the label -1 on the right and fails.
TEST(SetopCallBacks, WindingLabelsAreChecked) {
    CNozCallBack winding;
    CRegion outside, inside;
    outside.label = 0;
    inside.label = 1;
    CSegment left, edge, right;
    left.rightRegion = &outside;
    edge.leftRegion = &outside;
    edge.rightRegion = &inside;
    edge.edgeValue = 1;
    right.leftRegion = &outside;
    EXPECT_TRUE(winding.CheckLabels({&left, &edge, &right}));
    edge.edgeValue = -1;
    EXPECT_FALSE(winding.CheckLabels({&left, &edge, &right}));
    edge.edgeValue = 1;
    // The middle edge adds up again, but the last segment now has label 1 on its left instead of
    // 0, and that alone makes the winding check fail.
    right.leftRegion = &inside;
    EXPECT_FALSE(winding.CheckLabels({&left, &edge, &right}));
    CPosCallBack positive;
    // The positive rule accepts the very list that the winding rule has just refused.
    EXPECT_TRUE(positive.CheckLabels({&left, &edge, &right}));
}

TEST(SetopCallBacks, ParityAndSpreadPassesOverATree) {
    KvelDB::SpatialTree* tree = KvelDB::treenew();
    KvelDB::objapp(tree, Square(0, 0, 100));
    KvelDB::objapp(tree, Square(25, 25, 50));
    CEveCallBack parity;
    // The result is reset before the walk begins and read after the walk has ended; the engine run
    // lies between the two.
    parity.ResetResult();
    parity.BeginWalk(tree);
    CRecombine engine;
    EXPECT_EQ(engine.Run(&parity, 9999999), 0);
    parity.EndWalk();
    // The inner square lies inside the outer one, so parity leaves a ring: an outer outline and a
    // hole, two paths.
    EXPECT_EQ(Count(parity.Result()), 2u);
    parity.AttributeResult(5);
    EXPECT_EQ(KvelDB::attr(parity.Result()->head), 5);
    parity.TransposeResult();
    EXPECT_EQ(Count(parity.Result()), 2u);

    // Squares running clockwise on the page count -1 inside each, so with
    // every input counted negative (orientation 0) the nested pair fills one
    // outline; a degenerate contour never comes back.
    KvelDB::Path* flat = KvelDB::patnew(200, 0);
    // The path runs along row 200 and back, so its box has no height. The checks on top and bottom
    // below would catch it in the result.
    KvelDB::patlin(flat, 200, 50);
    KvelDB::patclose(flat);
    KvelDB::objapp(tree, flat);
    CSprCallBack spread;
    KvelDB::Sequence* result = spread.RunSpreadPass(tree, false, 0, true);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Count(result), 1u);
    for (const KvelDB::Object* o = result->head; o != nullptr; o = o->next) {
        EXPECT_LT(o->top, o->bottom);
        EXPECT_LT(o->left, o->right);
    }
    // 10000 is the outer square alone. Had the inner one come back as a path of its own, the total
    // would be 12500.
    EXPECT_DOUBLE_EQ(TotalArea(result), 10000.0);
    EXPECT_EQ(spread.Orientation(), 0);
    // Counted the other way, nothing is filled; a negative orientation
    // keeps the stored one.
    EXPECT_EQ(Count(spread.RunSpreadPass(tree, false, 1, true)), 0u);
    EXPECT_EQ(Count(spread.RunSpreadPass(tree, false, -1, true)), 0u);
    EXPECT_EQ(spread.Orientation(), 1);
    KvelDB::objdel(tree);
}

}  // namespace
