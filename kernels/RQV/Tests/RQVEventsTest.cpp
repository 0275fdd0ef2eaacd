// The wavefront's events: a triangle that collapses in one event, the
// initial collapses of short components, meetings across one element and
// between two components, the bookkeeping of the front, the wedge update
// and the bound that ends a run that cycles.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RQVEvents.h"
#include "RQVInputEngine.h"
#include "TException.h"

namespace RQVEventsTest {

using ADT::TDoublePoint;
using ADT::TIntPoint;
using RQV::TFrontElement;

// Drives the wavefront's event stage on small fronts and checks the links, joints, queue and owner
// records it leaves behind. TRun bundles the data, engine, result and events of one run, declared
// in that order because each member is initialised from earlier ones. Fronts arise in two ways:
// Polygon feeds real input, which must pass through BuildInitialWavefront before collapses are
// queued, while Cycle links elements by hand so that a single handler can be called on a known
// ring.
struct TRun {
    RQV::TEngineData data;
    RQV::TWavefrontEngine engine{data};
    RQV::TOffsetResult result{data, RQV::TEmptyResult()};
    RQV::TEventRun events{result, engine};
    // Edge i, the one ending at p[i], takes owners[i % owners.size()], since the owner in force at
    // LineTo belongs to the segment it draws. With four points and owners {1, 2, 0} the edges get
    // 2, 0 and 1. Neither vector may be empty, and the callers repeat the first point at the end.
    void Polygon(const std::vector<TIntPoint>& p, const std::vector<uint32_t>& owners) {
        RQV::TInputEngine input(data);
        input.SetOwner(owners[0]);
        input.MoveTo(p[0]);
        for (size_t i = 1; i < p.size(); ++i) {
            input.SetOwner(owners[i % owners.size()]);
            input.LineTo(p[i]);
        }
        input.SetOwner(owners[0]);
        input.Close();
    }
    // A cycle of n elements on made-up sites, as one component.
    std::vector<TFrontElement*> Cycle(int n, int32_t x0) {
        std::vector<TFrontElement*> v;
        RQV::TFrontComponent* c = engine.NewComponent();
        for (int i = 0; i < n; ++i) {
            TFrontElement* e = engine.NewElement();
            e->segment = data.NewSegment(TIntPoint{x0 + 10 * i, 0}, TIntPoint{x0 + 10 * i + 10, 0});
            e->owner = 1;
            e->component = c;
            v.push_back(e);
        }
        // The modulo closes the ring in both directions; with n = 1 the element becomes its own
        // neighbour.
        for (int i = 0; i < n; ++i) {
            v[i]->next = v[(i + 1) % n];
            v[(i + 1) % n]->previous = v[i];
            v[i]->corner = engine.NewCorner();
        }
        c->first = v[0];
        // The component goes in at the head of the list. The old head must get its back link
        // before componentList moves on, or c would end up as its own predecessor.
        c->next = engine.componentList;
        if (engine.componentList) engine.componentList->previous = c;
        engine.componentList = c;
        return v;
    }
    int Components() {
        int n = 0;
        for (auto* c = engine.componentList; c; c = c->next) ++n;
        return n;
    }
};

TEST(RQVEventsTest, TriangleCollapsesInOneEventRecordingEachOwner) {
    TRun run;
    // Far above the inradius, so the limit on the distance cannot keep the collapse out of the
    // queue.
    run.data.distance = 100;
    // Counter-clockwise: the fronts grow inward and meet at the incentre.
    run.Polygon({{0, 0}, {30, 0}, {0, 40}, {0, 0}}, {1, 2, 0});
    run.engine.BuildInitialWavefront();
    RQV::LayInitialGraph(run.result, run.engine);
    run.events.QueueInitialCollapses();
    ASSERT_NE(run.engine.circleQueue, nullptr);
    run.events.ProcessEvents();
    // All three fronts reach the incentre (10, 10) at the same distance, (30 + 40 - 50) / 2 = 10,
    // so a single event empties the component and takes it off the list.
    EXPECT_EQ(run.events.handled, 1u);
    EXPECT_EQ(run.engine.componentList, nullptr);
    // The inradius of the 30-40-50 triangle is 10.
    for (uint32_t owner : {1u, 2u}) {
        RQV::TAreaOwnerMaxDistance rec;
        ASSERT_TRUE(RQV::OwnerDistance(run.result, owner, &rec)) << owner;
        EXPECT_NEAR(rec.distance, 10, 1e-9);
        EXPECT_EQ(rec.flag, 0);
    }
    EXPECT_FALSE(RQV::OwnerDistance(run.result, 3, nullptr));
}

TEST(RQVEventsTest, BeyondTheDistanceNothingIsQueued) {
    TRun run;
    // Half the inradius of 10, so the collapse of this triangle lies beyond the end of the run.
    run.data.distance = 5;
    run.Polygon({{0, 0}, {30, 0}, {0, 40}, {0, 0}}, {1});
    run.engine.BuildInitialWavefront();
    run.events.QueueInitialCollapses();
    // Both outcomes count as nothing queued: a queue that was never created and one that is empty.
    EXPECT_TRUE(!run.engine.circleQueue || run.engine.circleQueue->Count() == 0);
}

TEST(RQVEventsTest, ComponentsOfTwoElementsGetNoInitialEvents) {
    TRun run;
    run.Cycle(2, 0);
    run.Cycle(1, 100);
    run.events.QueueInitialCollapses();
    // Stricter than an empty queue: these components may not even cause one to be created.
    EXPECT_EQ(run.engine.circleQueue, nullptr);
}

// Only s lies between q and p here, so the meeting closes over s instead of splitting the ring.
// Both s and p leave the front, and q becomes the neighbour of n.
TEST(RQVEventsTest, MeetingAcrossOneElementClosesTheFront) {
    TRun run;
    auto v = run.Cycle(5, 0);  // q s p n x
    TFrontElement *q = v[0], *s = v[1], *p = v[2], *n = v[3];
    RQV::TGraphSegment* g = run.data.NewGraphSegment();
    // Marks s so the checks below can see its graph segment and side pass to q, which takes over
    // the joint placed at the meeting point.
    s->graphSegment = g;
    s->graphSide = 0;
    run.events.HandleMeeting(*q, *p, TDoublePoint{15, 5}, 5);
    EXPECT_EQ(q->next, n);
    EXPECT_EQ(n->previous, q);
    EXPECT_EQ(s->next, nullptr);
    EXPECT_EQ(p->next, nullptr);
    EXPECT_EQ(q->graphSegment, g);
    EXPECT_EQ(q->graphSide, 0);
    ASSERT_NE(q->corner, nullptr);
    EXPECT_EQ(q->corner->position.x, 15);
    int count = 0;
    // The walk ends only on coming back to q, so it relies on a closed ring. Of the five elements
    // q, n and x remain.
    for (TFrontElement* e = q;; e = e->next) {
        ++count;
        if (e->next == q) break;
    }
    EXPECT_EQ(count, 3);
}

TEST(RQVEventsTest, MeetingOfTwoComponentsMergesThem) {
    TRun run;
    auto a = run.Cycle(3, 0);
    auto b = run.Cycle(4, 100);
    // b[1] becomes the successor of a[0], so this is the owner that a[0] will face across the new
    // joint.
    b[1]->owner = 2;
    ASSERT_EQ(run.Components(), 2);
    // The meeting swaps the successors of the two elements. The rings a0 a1 a2 and b0 b1 b2 b3
    // become one: a0 b1 b2 b3 b0 a1 a2, seven elements that must all name the surviving component.
    run.events.HandleMeeting(*a[0], *b[0], TDoublePoint{50, 5}, 5);
    ASSERT_EQ(run.Components(), 1);
    RQV::TFrontComponent* c = run.engine.componentList;
    int count = 0;
    for (TFrontElement* e = c->first;; e = e->next) {
        EXPECT_EQ(e->component, c);
        ++count;
        // The limit of 20 ends the walk if the ring fails to come back to its first element; the
        // count check then reports it.
        if (e->next == c->first || count > 20) break;
    }
    EXPECT_EQ(count, 7);
    EXPECT_EQ(a[0]->next, b[1]);
    EXPECT_EQ(b[0]->next, a[1]);
    // Owners 1 and 2 meet: a separating graph segment drawn by both joints.
    ASSERT_NE(a[0]->graphSegment, nullptr);
    EXPECT_EQ(a[0]->graphSegment, b[0]->graphSegment);
    EXPECT_EQ(a[0]->graphSide, 0);
    EXPECT_EQ(b[0]->graphSide, 1);
}

// The same swap of successors inside one ring cuts it in two: v0 v4 v5 and v3 v1 v2. Unlike the
// case with one element between, two lie on either side, so both parts survive and each needs its
// own component.
TEST(RQVEventsTest, MeetingWithinOneComponentSplitsIt) {
    TRun run;
    auto v = run.Cycle(6, 0);  // q s . p n .
    run.events.HandleMeeting(*v[0], *v[3], TDoublePoint{30, 5}, 5);
    EXPECT_EQ(run.Components(), 2);
    EXPECT_EQ(v[0]->next, v[4]);
    EXPECT_EQ(v[3]->next, v[1]);
    EXPECT_NE(v[0]->component, v[1]->component);
    EXPECT_EQ(v[1]->component, v[3]->component);
    EXPECT_EQ(v[0]->component->first, v[0]);
}

TEST(RQVEventsTest, FrontBookkeeping) {
    TRun run;
    auto v = run.Cycle(3, 0);
    RQV::TFrontComponent* c = v[0]->component;
    v[2]->graphSegment = run.data.NewGraphSegment();
    // v[0] is the component's first element, so first has to move on to v[1], or it would point at
    // an element outside the ring.
    run.events.RemoveElement(*v[0]);
    EXPECT_EQ(c->first, v[1]);
    EXPECT_EQ(v[2]->corner, nullptr);  // the predecessor loses its joint
    EXPECT_EQ(v[2]->graphSegment, nullptr);
    EXPECT_EQ(v[2]->next, v[1]);
    // Removing the last element must also unlink the component, which the empty list and the null
    // first show.
    run.events.RemoveElement(*v[1]);
    run.events.RemoveElement(*v[2]);
    EXPECT_EQ(run.engine.componentList, nullptr);
    EXPECT_EQ(c->first, nullptr);

    auto w = run.Cycle(3, 0);
    RQV::TFrontCorner* kept = w[2]->corner;
    // Skipping also takes the element out of the ring and moves first, but the predecessor keeps
    // its joint, where RemoveElement clears it.
    EXPECT_EQ(run.events.SkipElement(*w[0], *w[1]), w[1]);
    EXPECT_EQ(w[2]->next, w[1]);
    EXPECT_EQ(w[2]->corner, kept);
    EXPECT_EQ(w[1]->component->first, w[1]);
}

TEST(RQVEventsTest, ScheduledEventsAreWithdrawnAndPoppedInOrder) {
    TRun run;
    auto v = run.Cycle(3, 0);
    run.events.ScheduleCollapse(*v[0], 3, TDoublePoint{1, 1});
    run.events.ScheduleCollapse(*v[1], 2, TDoublePoint{1, 1});
    v[0]->corner->kind = 3;
    v[2]->corner->kind = 3;
    // A meeting belongs to two joints, so its handle is stored in both corners, while a collapse
    // is held in the queued field of its element.
    run.events.ScheduleMeeting(*v[0], *v[2], 2.5, TDoublePoint{1, 1});
    EXPECT_NE(v[0]->corner->meeting, RQV::kNoHandle);
    EXPECT_EQ(run.engine.circleQueue->Count(), 3);
    run.events.Withdraw(v[1]);
    EXPECT_EQ(v[1]->queued, RQV::kNoHandle);
    // Withdrawing through one corner must clear the handle in the other as well, or that one would
    // still name an event no longer in the queue. With the events at 2 and 2.5 gone, only the
    // collapse of v[0] at 3 is left.
    run.events.WithdrawMeeting(v[0]->corner->meeting);
    EXPECT_EQ(v[0]->corner->meeting, RQV::kNoHandle);
    EXPECT_EQ(v[2]->corner->meeting, RQV::kNoHandle);
    ASSERT_EQ(run.engine.circleQueue->Count(), 1);
    RQV::TCircle* c = RQV::PopCircle(*run.engine.circleQueue);
    EXPECT_EQ(c->first, v[0]);
    // Popping clears the element's handle too, so a later Withdraw does not go after an event
    // already taken out.
    EXPECT_EQ(v[0]->queued, RQV::kNoHandle);
}

// The result tells whether the corner can go on: 1 when a direction or position remains, 0 when
// the neighbour leaves no cone. The corner k serves two calls, so the last one starts from what
// the first left.
TEST(RQVEventsTest, WedgeUpdateAgainstASegment) {
    TRun run;
    // A wedge at (10, 0) on the chord (0, 0) to (20, 0), straight up.
    RQV::TFrontCorner k;
    RQV::TIntSegment* chord = run.data.NewSegment(TIntPoint{0, 0}, TIntPoint{20, 0});
    ASSERT_TRUE(run.engine.WedgeCorner(k, TIntPoint{10, 0}, TIntPoint{0, 1}, *chord, *chord));
    TFrontElement along;
    along.segment = chord;
    // The same direction: the cone stays and the direction lies in it.
    EXPECT_EQ(run.events.WedgeUpdate(k, along, TIntPoint{10, 5}), 1);
    // A kind 1 corner without ray takes the collapse point.
    RQV::TFrontCorner plain;
    EXPECT_EQ(run.events.WedgeUpdate(plain, along, TIntPoint{3, 4}), 1);
    EXPECT_EQ(plain.position.x, 3);
    // A neighbour running the other way leaves no cone.
    TFrontElement back;
    back.segment = run.data.NewSegment(TIntPoint{20, 0}, TIntPoint{0, 0});
    EXPECT_EQ(run.events.WedgeUpdate(k, back, TIntPoint{10, 5}), 0);
}

TEST(RQVEventsTest, RandomPolygonsRunToTheEnd) {
    // The fixed seed makes a failing i repeatable. The generator's sequence is set by the
    // standard, but the distribution's mapping is not, so another standard library may draw other
    // polygons.
    std::mt19937 random(165);
    std::uniform_int_distribution<int32_t> coordinate(-50, 50);
    std::uniform_int_distribution<int32_t> owner(0, 3);
    for (int i = 0; i < 1000; ++i) {
        TRun run;
        run.data.distance = 20;
        std::vector<TIntPoint> p;
        std::vector<uint32_t> owners;
        // Gives polygons of 3 to 8 corners in turn.
        int n = 3 + i % 6;
        for (int k = 0; k < n; ++k) {
            // A braced list evaluates left to right, so x is drawn before y; as plain function
            // arguments the order would be open.
            p.push_back(TIntPoint{coordinate(random), coordinate(random)});
            owners.push_back(owner(random));
        }
        // Ensures at least one owned edge, as owner 0 can be drawn for every other one. Polygon
        // gives this owner to the edge that returns to the start.
        owners[0] = 1;
        p.push_back(p[0]);
        run.Polygon(p, owners);
        // Self-crossing polygons too end well within the bound.
        ASSERT_NO_THROW({
            run.engine.BuildInitialWavefront();
            RQV::LayInitialGraph(run.result, run.engine);
            run.events.QueueInitialCollapses();
            run.events.ProcessEvents();
            RQV::AddFinalFront(run.result, run.engine);
        }) << i;
        // The allowance grows with the elements made during the whole run, not with those still in
        // the front.
        ASSERT_LE(run.events.handled, RQV::kEventsPerElement * (run.engine.elements.NextIndex() + 16)) << i;
    }
}

}  // namespace RQVEventsTest
