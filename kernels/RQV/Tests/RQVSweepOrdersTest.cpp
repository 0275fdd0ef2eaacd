// The wavefront's and the meeting sweep's orders with their tie-breaks,
// the pops that unlink what they remove, the queues' shared event records
// and the records' texts.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "RQVCircleConstructions.h"
#include "RQVSweepOrders.h"

namespace RQVSweepOrdersTest {

using ADT::TDoublePoint;
using ADT::TIntPoint;

// The element pointers are borrowed, so the front elements must outlive each comparison that
// follows them. Left null, they let a row be decided by kind, radius and centre alone.
RQV::TCircle Circle(int32_t kind, double radius, double x, double y, RQV::TFrontElement* first = nullptr,
                    RQV::TFrontElement* second = nullptr) {
    RQV::TCircle c;
    c.kind = kind;
    c.radius = radius;
    c.centre = TDoublePoint{x, y};
    c.first = first;
    c.second = second;
    return c;
}

// In the first three rows the later keys favour the other circle, so a key tried too early gives
// the wrong sign. In "smaller radius", 1 against 2 must win although the kind (2 against 1) and
// the centre (9 against 0) say the opposite. Between elements the greater index goes first: 9
// comes before 5, in the first element and then in the second.
TEST(RQVSweepOrdersTest, CircleOrder) {
    RQV::TFrontElement e[2];
    e[0].index = 5;
    e[1].index = 9;
    struct TCase {
        const char* name;
        RQV::TCircle a, b;
        int32_t order;
    } cases[] = {
        {"smaller radius", Circle(2, 1, 9, 9), Circle(1, 2, 0, 0), -1},
        {"meeting before collapse", Circle(1, 2, 9, 9), Circle(2, 2, 0, 0), -1},
        {"smaller centre x", Circle(2, 2, 1, 9), Circle(2, 2, 3, 0), -1},
        {"smaller centre y", Circle(2, 2, 1, 1), Circle(2, 2, 1, 0), 1},
        {"greater first element first", Circle(2, 2, 1, 1, &e[1]), Circle(2, 2, 1, 1, &e[0]), -1},
        {"then the second", Circle(1, 2, 1, 1, &e[0], &e[0]), Circle(1, 2, 1, 1, &e[0], &e[1]), 1},
        {"equal", Circle(1, 2, 1, 1, &e[0], &e[1]), Circle(1, 2, 1, 1, &e[0], &e[1]), 0},
    };
    for (const TCase& k : cases) {
        EXPECT_EQ(RQV::CircleOrder(k.a, k.b), k.order) << k.name;
        // The exchanged call must give the opposite sign. For the "equal" row this asks for 0 both
        // ways.
        EXPECT_EQ(RQV::CircleOrder(k.b, k.a), -k.order) << k.name;
    }
}

TEST(RQVSweepOrdersTest, TiesFollowPoolIndicesNotAddresses) {
    // The element at the higher address has the lower index: the order
    // must follow the indices.
    RQV::TFrontElement e[2];
    e[0].index = 7;
    e[1].index = 3;
    RQV::TCircle a = Circle(2, 1, 0, 0, &e[0]), b = Circle(2, 1, 0, 0, &e[1]);
    EXPECT_EQ(RQV::CircleOrder(a, b), -1);
    // Only the index changes here, while both addresses stay as they were. With 7 against 3 circle
    // a came first because the greater index leads; with 2 against 3 it must come last.
    e[0].index = 2;
    EXPECT_EQ(RQV::CircleOrder(a, b), 1);
    RQV::TActive2Boundary g[2];
    g[0].index = 4;
    g[1].index = 1;
    RQV::TEvent2Info x, y;
    // Two events alike in type and position fall back on their boundaries' indices. Here the lower
    // index leads, the reverse of the circles' rule: 4 against 1 puts x after y.
    x.type = y.type = 3;
    x.boundary = &g[0];
    y.boundary = &g[1];
    EXPECT_EQ(RQV::EventOrder(x, y), 1);
    EXPECT_EQ(RQV::EventOrder(y, x), -1);
}

// Writes one point in its grid, exact and floating-point forms, so that whichever form the order
// reads, it finds the same place. The links to elements and boundaries are left for the test to
// set, since they matter only once the positions tie.
RQV::TEvent2Info Event(int32_t type, int32_t form, TIntPoint at) {
    RQV::TEvent2Info e;
    e.type = type;
    e.form = form;
    e.grid = at;
    e.exact = ADT::TRatPoint(at);
    e.position = TDoublePoint{double(at.x), double(at.y)};
    return e;
}

TEST(RQVSweepOrdersTest, EventOrder) {
    RQV::TFrontElement plain, followed, endPoint;
    endPoint.side = 1;
    followed.next = &endPoint;
    plain.index = 1;
    followed.index = 2;
    // Smaller y first, then smaller x, in each form and across grid and exact.
    for (int32_t form : {1, 2, 3}) {
        // The type must not outrank the position: a start event (4) at y = 0 precedes a circle
        // event (1) at y = 1, even though its x is greater.
        EXPECT_EQ(RQV::EventOrder(Event(4, form, {5, 0}), Event(1, form, {0, 1})), -1) << form;
        EXPECT_EQ(RQV::EventOrder(Event(4, form, {0, 1}), Event(1, form, {1, 1})), -1) << form;
    }
    // The two events hold different forms, 2 and 3, so this comparison has to bring a grid point
    // and an exact point together before it can tell y = 3 from y = 4.
    EXPECT_EQ(RQV::EventOrder(Event(1, 2, {3, 3}), Event(1, 3, {3, 4})), -1);
    // At one position a circle event comes before an end, vertex or start.
    for (int32_t type : {2, 3, 4}) {
        EXPECT_EQ(RQV::EventOrder(Event(1, 2, {3, 3}), Event(type, 3, {3, 3})), -1) << type;
        EXPECT_EQ(RQV::EventOrder(Event(type, 2, {3, 3}), Event(1, 2, {3, 3})), 1) << type;
    }
    // Start events: the one followed by an end-point front first, then by index.
    RQV::TEvent2Info a = Event(4, 2, {0, 0}), b = Event(4, 2, {0, 0});
    // The index alone would put a first, 1 against 2. The end-point front after b's element
    // overrides that, so b leads until the link is changed below.
    a.first = &plain;
    b.first = &followed;
    EXPECT_EQ(RQV::EventOrder(a, b), 1);
    // Now neither element is followed by an end-point front, the rule no longer separates the two,
    // and the indices 1 and 2 decide.
    followed.next = &plain;
    EXPECT_EQ(RQV::EventOrder(a, b), -1);
    // End events: the one whose right-hand pair ends in an end-point front last.
    RQV::TActive2Boundary ba, bb, na, nb;
    // A boundary's right-hand pair is stored in the boundary after it, so the order reaches the
    // pair's second element through next. Both links must be set for the two events to differ by
    // this rule.
    ba.next = &na;
    bb.next = &nb;
    na.second = &endPoint;
    nb.second = &plain;
    RQV::TEvent2Info c = Event(2, 2, {0, 0}), d = Event(2, 2, {0, 0});
    c.boundary = &ba;
    d.boundary = &bb;
    c.first = &followed;
    d.first = &plain;
    EXPECT_EQ(RQV::EventOrder(c, d), 1);
    nb.second = &endPoint;
    EXPECT_EQ(RQV::EventOrder(c, d), 1);  // then by the first element's index
    EXPECT_EQ(RQV::EventOrder(d, c), -1);
}

// A sorted queue or tree breaks when its comparison contradicts itself. This test looks for such
// contradictions by comparing each pair both ways and checking each triple of 40 circles and 40
// events, which is 64000 triples per set.
TEST(RQVSweepOrdersTest, OrdersAreTotalOnRandomSets) {
    // The fixed seed gives one build the same sets on each run, so a failure can be repeated.
    std::mt19937 random(265);
    std::vector<RQV::TFrontElement> elements(4);
    for (uint32_t i = 0; i < elements.size(); ++i) elements[i].index = i;
    std::vector<RQV::TActive2Boundary> boundaries(3);
    for (uint32_t i = 0; i < boundaries.size(); ++i) boundaries[i].index = i;
    // Few distinct values so that ties reach every step.
    auto pick = [&](int32_t n) { return int32_t(random() % n); };
    std::vector<RQV::TCircle> circles;
    std::vector<RQV::TEvent2Info> events;
    for (int i = 0; i < 40; ++i) {
        // The second element is null about half the time, so circles with and without one meet in
        // the same set and must still be ordered consistently.
        circles.push_back(Circle(1 + pick(2), pick(2), pick(2), pick(2), &elements[pick(4)],
                                 pick(2) ? &elements[pick(4)] : nullptr));
        // Types run from 1 to 4, forms are 2 or 3, and there are just four positions. Forty events
        // therefore share places often, and the later tie-break steps are reached.
        RQV::TEvent2Info e = Event(1 + pick(4), 2 + pick(2), {pick(2), pick(2)});
        e.first = &elements[pick(4)];
        e.boundary = &boundaries[pick(3)];
        events.push_back(e);
    }
    // The events already point into these vectors, which are not resized after that, so links set
    // now are seen through them. Element 1 is followed by an end-point front. Boundary 0 has a
    // right-hand pair ending in one, boundary 1 has a pair ending in a plain front, and boundary 2
    // gets no next boundary.
    elements[1].next = &elements[2];
    elements[2].side = 1;
    boundaries[0].next = &boundaries[1];
    boundaries[1].second = &elements[2];
    boundaries[1].next = &boundaries[2];
    boundaries[2].second = &elements[0];
    auto check = [](const auto& set, auto order) {
        for (const auto& a : set)
            for (const auto& b : set) {
                // The loops also compare each item with itself. There the condition can hold only
                // for 0, so this line checks equality with itself as well. A failed ASSERT leaves
                // just this lambda, and the other set is still checked.
                ASSERT_EQ(order(a, b), -order(b, a));
                for (const auto& c : set)
                    if (order(a, b) <= 0 && order(b, c) <= 0) {
                        // Ties count as well as strict order: if a is not after b and b is not
                        // after c, then a may not come after c.
                        ASSERT_LE(order(a, c), 0);
                    }
            }
    };
    check(circles, [](const RQV::TCircle& a, const RQV::TCircle& b) { return RQV::CircleOrder(a, b); });
    check(events, [](const RQV::TEvent2Info& a, const RQV::TEvent2Info& b) { return RQV::EventOrder(a, b); });
}

TEST(RQVSweepOrdersTest, SegmentOrderTiesAtTheSweepPoint) {
    // One position is reused for all the comparisons. Its form chooses which of the three
    // coordinates is read, so place() writes all three and the same expectations hold for each
    // form.
    RQV::TSweepPosition at;
    for (int32_t form : {1, 2, 3}) {
        at.form = form;
        auto place = [&](TIntPoint p) {
            at.grid = p;
            at.exact = ADT::TRatPoint(p);
            at.position = TDoublePoint{double(p.x), double(p.y)};
        };
        place({0, 0});
        ADT::TIntSegment up = ADT::TIntSegment::FromPoints({0, -5}, {0, 5});
        ADT::TIntSegment down = ADT::TIntSegment::FromPoints({0, 5}, {0, -5});
        // Both segments lie on the line x = 0, so their crossing with the sweep line cannot
        // separate them. The direction does: the one running towards greater y goes first, and a
        // segment against itself gives 0.
        EXPECT_EQ(RQV::SegmentOrder(up, down, at), -1) << form;
        EXPECT_EQ(RQV::SegmentOrder(down, up, at), 1) << form;
        EXPECT_EQ(RQV::SegmentOrder(up, up, at), 0) << form;
        // A horizontal run to the right against one running left.
        ADT::TIntSegment right = ADT::TIntSegment::FromPoints({0, 0}, {10, 0});
        // This run goes from x = 15 to x = -5 and has all three tested points strictly inside it.
        // What changes is the place on the other run: at x = 10 its end puts it first, at x = 0
        // its start puts it last, and at x = 5 neither applies and the two tie.
        ADT::TIntSegment left = ADT::TIntSegment::FromPoints({15, 0}, {-5, 0});
        place({10, 0});
        EXPECT_EQ(RQV::SegmentOrder(right, left, at), -1) << form;
        place({0, 0});
        EXPECT_EQ(RQV::SegmentOrder(right, left, at), 1) << form;
        place({5, 0});
        EXPECT_EQ(RQV::SegmentOrder(right, left, at), 0) << form;
        EXPECT_EQ(RQV::SegmentOrder(right, right, at), 0) << form;
    }
}

TEST(RQVSweepOrdersTest, PopCircleClearsItsReferences) {
    RQV::TCircleQueue queue(4);
    // An empty queue gives null, which lets a caller loop until nothing is left.
    EXPECT_EQ(RQV::PopCircle(queue), nullptr);
    RQV::TFrontCorner k[2];
    RQV::TFrontElement e[3];
    e[0].corner = &k[0];
    e[1].corner = &k[1];
    // The references start at 0, a value other than the 0xFFFFFFFF that stands for none, so the
    // clearing done by a pop can be seen.
    k[0].meeting = k[1].meeting = 0;
    e[2].queued = 0;
    RQV::TCircle meeting, collapse;
    RQV::FillMeeting(meeting, &e[0], &e[1], 3, TDoublePoint{1, 2});
    RQV::FillCollapse(collapse, &e[2], 3, TDoublePoint{4, 5});
    EXPECT_EQ(collapse.second, nullptr);
    // The collapse goes in first, and both radii are 3. That the meeting still comes out first
    // shows that the circle order decides, not the order of insertion.
    queue.Insert(&collapse, 0);
    queue.Insert(&meeting, 0);
    // Retargeting keeps the radius, centre and place in the queue.
    RQV::RetargetMeeting(meeting, &e[1], &e[2]);
    EXPECT_EQ(meeting.second, &e[2]);
    // The meeting has to hold e[0] and e[1] again before it is popped, because the checks below
    // expect the corners of just these two elements to be cleared.
    RQV::RetargetMeeting(meeting, &e[2], &e[1]);
    // The call names the collapse's own element, yet must leave it alone: a collapse belongs to
    // one element, and only a meeting has a partner to exchange.
    RQV::RetargetMeeting(collapse, &e[2], &e[0]);  // not a meeting
    EXPECT_EQ(collapse.first, &e[2]);
    ASSERT_EQ(RQV::PopCircle(queue), &meeting);
    EXPECT_EQ(k[0].meeting, 0xFFFFFFFFu);
    EXPECT_EQ(k[1].meeting, 0xFFFFFFFFu);
    // Popping the meeting must not touch the reference of a circle still in the queue. The
    // element's value stays 0 until its own collapse is popped.
    EXPECT_EQ(e[2].queued, 0u);
    ASSERT_EQ(RQV::PopCircle(queue), &collapse);
    EXPECT_EQ(e[2].queued, 0xFFFFFFFFu);
    EXPECT_EQ(queue.Count(), 0);
}

TEST(RQVSweepOrdersTest, EventQueueRecordsAndPop) {
    // The event records belong to the engine data, not to one queue. The first queue creates the
    // allocator, later ones share it and raise the count, and the last to be destroyed releases
    // it. The nested blocks fix the order in which the queues end.
    RQV::TEngineData data;
    {
        RQV::TEventQueue first(data, 4);
        ASSERT_NE(data.eventAllocator, nullptr);
        ADT::TFixedSizeAllocator* shared = data.eventAllocator.get();
        {
            RQV::TEventQueue second(data, 4);
            EXPECT_EQ(data.eventQueueUses, 2);
            EXPECT_EQ(data.eventAllocator.get(), shared);
        }
        EXPECT_EQ(data.eventQueueUses, 1);
        EXPECT_EQ(data.eventAllocator.get(), shared);
        RQV::TActive2Boundary boundary;
        RQV::TEvent2Info* circle = first.NewEvent();
        RQV::TEvent2Info* start = first.NewEvent();
        *circle = Event(1, 2, {0, 0});
        *start = Event(4, 2, {0, 0});
        circle->boundary = &boundary;
        first.Insert(start, 0);
        // The boundary remembers the node that Insert returned. The pop has to reset this link,
        // because the node is no longer in the queue afterwards and the boundary would keep
        // pointing at it.
        boundary.pending = first.Insert(circle, 0);
        ASSERT_EQ(RQV::PopEvent(first), circle);
        EXPECT_EQ(boundary.pending, nullptr);
        ASSERT_EQ(RQV::PopEvent(first), start);
        EXPECT_EQ(RQV::PopEvent(first), nullptr);
        // A pop only unlinks: the record stays readable until the caller hands it back. That must
        // happen while a queue on this data still exists, since the allocator goes with the last
        // one.
        first.FreeEvent(circle);
        first.FreeEvent(start);
    }
    EXPECT_EQ(data.eventQueueUses, 0);
    EXPECT_EQ(data.eventAllocator, nullptr);
}

// Each thread has engine data of its own, so neither count nor allocator is shared between them. A
// process-wide count would let one run disturb the other's.
TEST(RQVSweepOrdersTest, RunsOnTwoThreadsKeepTheirOwnCounts) {
    auto run = [](int32_t* uses) {
        RQV::TEngineData data;
        for (int i = 0; i < 200; ++i) {
            RQV::TEventQueue a(data, 1), b(data, 1);
            RQV::TEvent2Info* e = a.NewEvent();
            // The record comes from queue a but is queued in b and then freed through a. This
            // works because both queues draw on the allocator of the same engine data.
            b.Insert(e, 0);
            RQV::PopEvent(b);
            a.FreeEvent(e);
        }
        *uses = data.eventQueueUses + (data.eventAllocator ? 100 : 0);
    };
    // The value -1 shows a run that never stored its result. A run stores its remaining count,
    // plus 100 if the allocator is still there, so 0 stands for both being gone.
    int32_t u1 = -1, u2 = -1;
    std::thread t1(run, &u1), t2(run, &u2);
    t1.join();
    t2.join();
    EXPECT_EQ(u1, 0);
    EXPECT_EQ(u2, 0);
}

TEST(RQVSweepOrdersTest, ActiveListOrdersBoundariesAtTheSweepLine) {
    RQV::TEngineData data;
    RQV::TFrontElement e[3];
    const int32_t xs[3] = {30, -5, 10};
    for (int i = 0; i < 3; ++i) e[i].segment = data.NewSegment(TIntPoint{xs[i], -10}, TIntPoint{xs[i], 10});
    {
        RQV::TActive2List list(data);
        RQV::TActive2List second(data);
        EXPECT_EQ(data.activeListUses, 2);
        // The position has to be set before the first Insert, because the tree compares boundaries
        // where their segments cross the sweep line. At y = 0 the crossings are 30, -5 and 10, so
        // the expected order is b[1], b[2], b[0].
        list.position.form = 2;
        list.position.grid = TIntPoint{0, 0};
        RQV::TActive2Boundary* b[3];
        for (int i = 0; i < 3; ++i) {
            b[i] = list.NewBoundary(3);
            b[i]->first = &e[i];
            EXPECT_EQ(b[i]->index, uint32_t(i));
            b[i]->node = list.Insert(b[i], 0);
        }
        const RQV::TActive2Boundary* order[3] = {b[1], b[2], b[0]};
        int k = 0;
        // The nodes are also linked in sorted order, so following next from First() visits the
        // keys from left to right. The walk ends at the list's Nil() node, not at null.
        for (ADT::TAVLNode* n = list.First(); n != list.Nil(); n = n->next)
            EXPECT_EQ(n->key, order[k++]);
        std::ostringstream text;
        list.PrintKey(text, b[1]);
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix and leaves the rest of the text open.
        EXPECT_EQ(text.str().rfind("RightOfFront: ", 0), 0u);
        RQV::TActive2Group* g = list.NewGroup();
        EXPECT_EQ(g->first, nullptr);
        list.FreeGroup(g);
        for (auto* x : b) {
            // The node leaves the tree before its boundary is freed, since the node's key points
            // to that boundary and later removals may still look at keys.
            list.Remove(static_cast<ADT::TAVLNode*>(x->node));
            list.FreeBoundary(x);
        }
    }
    EXPECT_EQ(data.activeListUses, 0);
    EXPECT_EQ(data.boundaryAllocator, nullptr);
}

TEST(RQVSweepOrdersTest, Texts) {
    struct TCase {
        int32_t kind;
        const char* text;
    } circles[] = {{1, "Meeting point, , radius 2.5 at (1, -3)\n"},
                   {2, "End of fireplace, radius 2.5 at (1, -3)\n"},
                   {3, "End of right fireplace boundary, radius 2.5 at (1, -3)\n"},
                   {0, "Invalid mode, radius 2.5 at (1, -3)\n"}};
    for (const TCase& k : circles) {
        std::ostringstream out;
        out << Circle(k.kind, 2.5, 1, -3);
        EXPECT_EQ(out.str(), k.text);
    }
    RQV::TEngineData data;
    RQV::TFrontElement point, line;
    point.side = 1;
    point.segment = data.NewSegment(TIntPoint{0, 0}, TIntPoint{4, 7});
    // Both elements share one segment and differ only in side. The end-point front prints the
    // point (4, 7), while the segment front prints the whole segment.
    line.segment = point.segment;
    RQV::TActive2Boundary b;
    std::ostringstream segmentText;
    // The expected text is taken from the segment's own output operator, so this test does not
    // depend on how a segment is written.
    segmentText << static_cast<const ADT::TIntSegment&>(*line.segment);
    struct TBoundaryCase {
        int32_t kind;
        RQV::TFrontElement* element;
        std::string text;
    } boundaries[] = {{1, &point, "Bisector: 0 Corner (4, 7)\n"},
                      {3, &line, "RightOfFront: 0 Corner " + segmentText.str() + "\n"},
                      {2, &point, "LeftOfFront: 0 \n"},
                      {4, &point, "PlaceHolderConvex: 0 \n"},
                      {5, &point, "PlaceHolderReflex: 0 \n"},
                      {7, &point, "??? 0 \n"}};
    for (const TBoundaryCase& k : boundaries) {
        b.kind = k.kind;
        b.first = k.element;
        std::ostringstream out;
        out << b;
        EXPECT_EQ(out.str(), k.text);
    }
    std::ostringstream out;
    RQV::TEvent2Info e;
    out << e;
    EXPECT_EQ(out.str(), "Event\n");
    std::ostringstream queued;
    RQV::TCircleQueue queue(1);
    RQV::TCircle c = Circle(2, 1, 0, 0);
    queue.Insert(&c, 0);
    queue.PrintKey(queued, &c);
    EXPECT_EQ(queued.str(), "End of fireplace, radius 1 at (0, 0)\n");
}

// Keeps the engine data together with the elements and boundaries that use its segments, so they
// live equally long. A test links the boundaries itself, as each case needs other neighbours.
struct TBoundaries {
    RQV::TEngineData data;
    RQV::TFrontElement e[6];
    RQV::TActive2Boundary b[4];
    RQV::TSweepPosition at;
    void Place(int32_t form, TIntPoint p) {
        at.form = form;
        at.grid = p;
        at.exact = ADT::TRatPoint(p);
        at.position = TDoublePoint{double(p.x), double(p.y)};
    }
    // Element i's site: the end point of a segment ending at p, or the
    // segment from p to q.
    void EndPoint(int i, TIntPoint p) {
        // The segment comes from below with a slope of three up for one across, so its end is also
        // its highest point. For p = (10, 0) it starts at (9, -3), which the tests use when they
        // need the segment's line.
        e[i].side = 1;
        e[i].segment = data.NewSegment(TIntPoint{p.x - 1, p.y - 3}, p);
    }
    void Segment(int i, TIntPoint p, TIntPoint q) {
        e[i].side = 0;
        e[i].segment = data.NewSegment(p, q);
    }
};

TEST(RQVSweepOrdersTest, BoundaryX) {
    TBoundaries t;
    // A Bisector of end points (0, 0) and (10, 0): its right-hand pair is
    // the next boundary's.
    t.EndPoint(0, {0, 0});
    t.EndPoint(1, {10, 0});
    t.b[0].kind = 1;
    t.b[0].first = &t.e[0];
    t.b[0].next = &t.b[1];
    t.b[1].kind = 3;
    t.b[1].first = &t.e[1];
    t.Place(1, {3, 5});
    // Both points lie on y = 0, so the breakpoint is halfway between them whatever the height of
    // the sweep line: x = 5. For the next check the line through (9, -3) and (10, 0) is followed
    // up to y = 5, giving 10 + 5/3 = 35/3.
    EXPECT_NEAR(RQV::BoundaryX(t.b[0], t.data, t.at), 5, 1e-9);  // the breakpoint
    // Other kinds: the line of their element's segment, (9, -3) to (10, 0).
    EXPECT_NEAR(RQV::BoundaryX(t.b[1], t.data, t.at), 35.0 / 3, 1e-9);
    // Exchanged there is no breakpoint: the site points decide.
    t.b[0].first = &t.e[1];
    t.b[1].first = &t.e[0];
    EXPECT_NEAR(RQV::BoundaryX(t.b[0], t.data, t.at), 5, 1e-9);  // their mean
    // A is now the point (10, 0) and B the point (0, 0). The same place gives 0 in form 3 and 10
    // in form 2, so the result depends on the form as well as on the coordinates.
    t.Place(3, {0, 0});
    EXPECT_EQ(RQV::BoundaryX(t.b[0], t.data, t.at), 0);  // B's point is the sweep position
    t.Place(2, {0, 0});
    EXPECT_EQ(RQV::BoundaryX(t.b[0], t.data, t.at), 10);  // A's point on the sweep line
    // A segment front whose next front's segment never meets it: its site
    // point is its end (10, 10) projected onto that line, (15, 5).
    t.Segment(2, {0, 0}, {10, 10});
    // This segment lies on y = x - 10, parallel to the front before it, so the two never meet.
    // Dropping (10, 10) onto that line gives (15, 5), and the mean with the other site's x = 20 is
    // 17.5.
    t.Segment(3, {20, 10}, {30, 20});
    t.e[2].next = &t.e[3];
    t.EndPoint(4, {20, 0});
    t.b[0].first = &t.e[2];
    t.b[1].first = &t.e[4];
    t.Place(1, {0, 1});
    EXPECT_NEAR(RQV::BoundaryX(t.b[0], t.data, t.at), 17.5, 1e-9);
    // The same for B: the start (0, 0) of its segment projected onto the
    // line of the other element of its pair, (-5, 5).
    t.Segment(2, {0, 0}, {10, 10});
    t.Segment(3, {-30, -20}, {-20, -10});
    t.b[0].first = &t.e[4];
    t.b[1].first = &t.e[2];
    // For B the neighbour is the second element of the same pair, not the next front as for A. Its
    // line is y = x + 10, on which (0, 0) lands at (-5, 5); the mean of -5 and 20 is 7.5.
    t.b[1].second = &t.e[3];
    EXPECT_NEAR(RQV::BoundaryX(t.b[0], t.data, t.at), 7.5, 1e-9);
    // A LeftOfFront: the first element of its right-hand pair.
    t.b[0].kind = 2;
    t.Segment(5, {4, -10}, {4, 10});
    t.b[1].first = &t.e[5];
    EXPECT_NEAR(RQV::BoundaryX(t.b[0], t.data, t.at), 4, 1e-9);
}

TEST(RQVSweepOrdersTest, PastSites) {
    TBoundaries t;
    // The two heights that matter are y = 0, where A's segment ends, and y = 2, where B's starts.
    // The sweep must be strictly above both: 1 fails at B, 3 passes, and 0 fails because it only
    // equals A's end.
    t.EndPoint(0, {0, 0});
    t.Segment(1, {5, 2}, {5, 20});
    t.b[0].kind = 1;
    t.b[0].first = &t.e[0];
    t.b[0].next = &t.b[1];
    t.b[1].first = &t.e[1];
    t.Place(1, {0, 1});
    EXPECT_FALSE(RQV::PastSites(t.b[0], t.at));  // below B's segment start
    t.Place(1, {0, 3});
    EXPECT_TRUE(RQV::PastSites(t.b[0], t.at));
    t.Place(1, {0, 0});
    EXPECT_FALSE(RQV::PastSites(t.b[0], t.at));  // not above A's end
}

TEST(RQVSweepOrdersTest, BoundaryOrder) {
    TBoundaries t;
    t.Segment(0, {0, -10}, {0, 10});
    t.Segment(1, {4, -10}, {4, 10});
    t.Segment(2, {8, -10}, {8, 10});
    // The segments are vertical, so they keep their x of 0, 4 and 8 wherever the sweep line
    // crosses them, and the expected order can be read from these numbers.
    t.Place(1, {0, 0});
    for (int i = 0; i < 3; ++i) t.b[i].first = &t.e[i];
    t.b[0].kind = 3;
    t.b[1].kind = 3;
    // Without groups: by their elements' segments.
    EXPECT_EQ(RQV::BoundaryOrder(t.b[0], t.b[1], t.data, t.at), -1);
    EXPECT_EQ(RQV::BoundaryOrder(t.b[1], t.b[0], t.data, t.at), 1);
    // One group, by kind: LeftOfFront, Bisector, RightOfFront.
    RQV::TActive2Group g, h;
    t.b[0].kind = 2;
    t.b[1].kind = 1;
    t.b[2].kind = 3;
    t.b[0].next = &t.b[1];
    t.b[1].next = &t.b[2];
    g.first = &t.b[0];
    g.last = &t.b[2];
    for (int i = 0; i < 3; ++i) t.b[i].group = &g;
    EXPECT_EQ(RQV::BoundaryOrder(t.b[0], t.b[1], t.data, t.at), -1);
    EXPECT_EQ(RQV::BoundaryOrder(t.b[2], t.b[1], t.data, t.at), 1);
    EXPECT_EQ(RQV::BoundaryOrder(t.b[0], t.b[0], t.data, t.at), 0);
    t.b[3].kind = 4;
    t.b[3].group = &g;
    // Kind 4 has no place in the left, middle, right order of a group, so against a Bisector of
    // its own group it counts as equal.
    EXPECT_EQ(RQV::BoundaryOrder(t.b[3], t.b[1], t.data, t.at), 0);
    // Another group: by the elements of the two groups' last boundaries.
    t.Segment(3, {-4, -10}, {-4, 10});
    t.b[3].kind = 3;
    t.b[3].first = &t.e[3];
    t.b[3].group = &h;
    h.first = h.last = &t.b[3];
    // The comparison is between x = -4, the last boundary of group h, and x = 8, the last of group
    // g. The Bisector's own element does not enter into it.
    EXPECT_EQ(RQV::BoundaryOrder(t.b[3], t.b[1], t.data, t.at), -1);
    // A boundary without group against the group: both group ends on one side.
    t.b[3].group = nullptr;
    // The group's segments at 0, 4 and 8 all lie to the right of -4, so both of its ends agree and
    // the answer is clear. The exchanged call must give the opposite sign.
    EXPECT_EQ(RQV::BoundaryOrder(t.b[2], t.b[3], t.data, t.at), 1);
    EXPECT_EQ(RQV::BoundaryOrder(t.b[3], t.b[2], t.data, t.at), -1);
}

TEST(RQVSweepOrdersTest, MissingSitesDoNotCrash) {
    RQV::TEngineData data;
    RQV::TFrontElement bare[3];
    RQV::TActive2Boundary b[2];
    RQV::TSweepPosition at;
    at.position = TDoublePoint{3, 4};
    b[0].kind = 1;
    b[0].first = &bare[0];
    b[0].next = &b[1];
    b[1].first = &bare[1];
    // With no segments to measure, the boundary takes the x of the sweep position, here 3. The
    // order is then a tie, and a missing next boundary leads to the same fallback.
    EXPECT_EQ(RQV::BoundaryX(b[0], data, at), 3);
    EXPECT_FALSE(RQV::PastSites(b[0], at));
    EXPECT_EQ(RQV::BoundaryOrder(b[0], b[1], data, at), 0);
    b[0].next = nullptr;
    EXPECT_EQ(RQV::BoundaryX(b[0], data, at), 3);
    double r, excess;
    TDoublePoint c;
    EXPECT_FALSE(RQV::ZoneTest(bare[0], bare[1], bare[2], nullptr, nullptr, nullptr, nullptr, 2, c));
    EXPECT_FALSE(RQV::ZoneExcess(bare[0], bare[1], bare[2], nullptr, nullptr, nullptr, nullptr, 2, c, excess));
    EXPECT_FALSE(RQV::CollapseCircle(bare[0], bare[1], bare[2], nullptr, nullptr, nullptr, nullptr, 2, -1, r, c));
    // Zero-length sites and rays measure nothing.
    RQV::TFrontElement dot[3];
    RQV::TFrontCorner fixed;
    for (RQV::TFrontElement& e : dot) {
        e.segment = data.NewSegment(TIntPoint{1, 1}, TIntPoint{1, 1});
    }
    dot[1].side = 1;
    fixed.position = TDoublePoint{1, 1};
    // A missing site makes the zone test fail, but a site of length zero passes it: it has no
    // direction to measure against, so it excludes nothing, not even the distant point (9, 9).
    EXPECT_TRUE(RQV::ZoneTest(dot[0], dot[1], dot[2], &fixed, &fixed, &fixed, &fixed, 2, TDoublePoint{9, 9}));
}

}  // namespace RQVSweepOrdersTest

