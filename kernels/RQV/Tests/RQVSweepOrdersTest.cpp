// The wavefront's and the meeting sweep's orders with their tie-breaks,
// the pops that unlink what they remove, the queues' shared event records
// and the records' texts.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "RQVSweepOrders.h"

namespace RQVSweepOrdersTest {

using ADT::TDoublePoint;
using ADT::TIntPoint;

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
    e[0].index = 2;
    EXPECT_EQ(RQV::CircleOrder(a, b), 1);
    RQV::TActive2Boundary g[2];
    g[0].index = 4;
    g[1].index = 1;
    RQV::TEvent2Info x, y;
    x.type = y.type = 3;
    x.boundary = &g[0];
    y.boundary = &g[1];
    EXPECT_EQ(RQV::EventOrder(x, y), 1);
    EXPECT_EQ(RQV::EventOrder(y, x), -1);
}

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
        EXPECT_EQ(RQV::EventOrder(Event(4, form, {5, 0}), Event(1, form, {0, 1})), -1) << form;
        EXPECT_EQ(RQV::EventOrder(Event(4, form, {0, 1}), Event(1, form, {1, 1})), -1) << form;
    }
    EXPECT_EQ(RQV::EventOrder(Event(1, 2, {3, 3}), Event(1, 3, {3, 4})), -1);
    // At one position a circle event comes before an end, vertex or start.
    for (int32_t type : {2, 3, 4}) {
        EXPECT_EQ(RQV::EventOrder(Event(1, 2, {3, 3}), Event(type, 3, {3, 3})), -1) << type;
        EXPECT_EQ(RQV::EventOrder(Event(type, 2, {3, 3}), Event(1, 2, {3, 3})), 1) << type;
    }
    // Start events: the one followed by an end-point front first, then by index.
    RQV::TEvent2Info a = Event(4, 2, {0, 0}), b = Event(4, 2, {0, 0});
    a.first = &plain;
    b.first = &followed;
    EXPECT_EQ(RQV::EventOrder(a, b), 1);
    followed.next = &plain;
    EXPECT_EQ(RQV::EventOrder(a, b), -1);
    // End events: the one whose right-hand pair ends in an end-point front last.
    RQV::TActive2Boundary ba, bb, na, nb;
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

TEST(RQVSweepOrdersTest, OrdersAreTotalOnRandomSets) {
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
        circles.push_back(Circle(1 + pick(2), pick(2), pick(2), pick(2), &elements[pick(4)],
                                 pick(2) ? &elements[pick(4)] : nullptr));
        RQV::TEvent2Info e = Event(1 + pick(4), 2 + pick(2), {pick(2), pick(2)});
        e.first = &elements[pick(4)];
        e.boundary = &boundaries[pick(3)];
        events.push_back(e);
    }
    elements[1].next = &elements[2];
    elements[2].side = 1;
    boundaries[0].next = &boundaries[1];
    boundaries[1].second = &elements[2];
    boundaries[1].next = &boundaries[2];
    boundaries[2].second = &elements[0];
    auto check = [](const auto& set, auto order) {
        for (const auto& a : set)
            for (const auto& b : set) {
                ASSERT_EQ(order(a, b), -order(b, a));
                for (const auto& c : set)
                    if (order(a, b) <= 0 && order(b, c) <= 0) {
                        ASSERT_LE(order(a, c), 0);
                    }
            }
    };
    check(circles, [](const RQV::TCircle& a, const RQV::TCircle& b) { return RQV::CircleOrder(a, b); });
    check(events, [](const RQV::TEvent2Info& a, const RQV::TEvent2Info& b) { return RQV::EventOrder(a, b); });
}

TEST(RQVSweepOrdersTest, SegmentOrderTiesAtTheSweepPoint) {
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
        EXPECT_EQ(RQV::SegmentOrder(up, down, at), -1) << form;
        EXPECT_EQ(RQV::SegmentOrder(down, up, at), 1) << form;
        EXPECT_EQ(RQV::SegmentOrder(up, up, at), 0) << form;
        // A horizontal run to the right against one running left.
        ADT::TIntSegment right = ADT::TIntSegment::FromPoints({0, 0}, {10, 0});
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
    EXPECT_EQ(RQV::PopCircle(queue), nullptr);
    RQV::TFrontCorner k[2];
    RQV::TFrontElement e[3];
    e[0].corner = &k[0];
    e[1].corner = &k[1];
    k[0].meeting = k[1].meeting = 0;
    e[2].queued = 0;
    RQV::TCircle meeting, collapse;
    RQV::FillMeeting(meeting, &e[0], &e[1], 3, TDoublePoint{1, 2});
    RQV::FillCollapse(collapse, &e[2], 3, TDoublePoint{4, 5});
    EXPECT_EQ(collapse.second, nullptr);
    queue.Insert(&collapse, 0);
    queue.Insert(&meeting, 0);
    // Retargeting keeps the radius, centre and place in the queue.
    RQV::RetargetMeeting(meeting, &e[1], &e[2]);
    EXPECT_EQ(meeting.second, &e[2]);
    RQV::RetargetMeeting(meeting, &e[2], &e[1]);
    RQV::RetargetMeeting(collapse, &e[2], &e[0]);  // not a meeting
    EXPECT_EQ(collapse.first, &e[2]);
    ASSERT_EQ(RQV::PopCircle(queue), &meeting);
    EXPECT_EQ(k[0].meeting, 0xFFFFFFFFu);
    EXPECT_EQ(k[1].meeting, 0xFFFFFFFFu);
    EXPECT_EQ(e[2].queued, 0u);
    ASSERT_EQ(RQV::PopCircle(queue), &collapse);
    EXPECT_EQ(e[2].queued, 0xFFFFFFFFu);
    EXPECT_EQ(queue.Count(), 0);
}

TEST(RQVSweepOrdersTest, EventQueueRecordsAndPop) {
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
        boundary.pending = first.Insert(circle, 0);
        ASSERT_EQ(RQV::PopEvent(first), circle);
        EXPECT_EQ(boundary.pending, nullptr);
        ASSERT_EQ(RQV::PopEvent(first), start);
        EXPECT_EQ(RQV::PopEvent(first), nullptr);
        first.FreeEvent(circle);
        first.FreeEvent(start);
    }
    EXPECT_EQ(data.eventQueueUses, 0);
    EXPECT_EQ(data.eventAllocator, nullptr);
}

TEST(RQVSweepOrdersTest, RunsOnTwoThreadsKeepTheirOwnCounts) {
    auto run = [](int32_t* uses) {
        RQV::TEngineData data;
        for (int i = 0; i < 200; ++i) {
            RQV::TEventQueue a(data, 1), b(data, 1);
            RQV::TEvent2Info* e = a.NewEvent();
            b.Insert(e, 0);
            RQV::PopEvent(b);
            a.FreeEvent(e);
        }
        *uses = data.eventQueueUses + (data.eventAllocator ? 100 : 0);
    };
    int32_t u1 = -1, u2 = -1;
    std::thread t1(run, &u1), t2(run, &u2);
    t1.join();
    t2.join();
    EXPECT_EQ(u1, 0);
    EXPECT_EQ(u2, 0);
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
    line.segment = point.segment;
    RQV::TActive2Boundary b;
    std::ostringstream segmentText;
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

}  // namespace RQVSweepOrdersTest
