/*
 * Checks that EventQueue hands out events in the order given by ComesAfter, however they are
 * pushed, popped, removed, rescheduled or swapped. The queue links CSegment objects that the tests
 * own and sorts them by their fields, so a test changes a field first and then tells the queue.
 * The front events sit in a band, a linked tree, and the rest wait in a heap; a segment's
 * queuePosition records which. Small cases with hand-worked orders come first, then a long random
 * run compares the queue with a plain list. Each queue gets a Reset before its first Push.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "EventQueue.h"
#include "RecombinePredicates.h"
#include "RecombineTestSupport.h"

namespace {

using namespace KvelSetop;

// Sets only the four fields that the event order reads. The start column counts for kEventStart
// alone, so other kinds can leave it at 0.
CSegment Event(int32_t row, int32_t kind, int64_t activePosition, int32_t startColumn = 0) {
    CSegment s;
    s.eventRow = row;
    s.kind = kind;
    s.activePosition = activePosition;
    s.column1 = startColumn;
    return s;
}

// Every queued segment's position names where it sits: the band, or its
// heap slot; the band's tree is threaded both ways and in event order.
void ExpectPositionsName(const EventQueue& queue) {
    const std::vector<CSegment*> band = queue.Band();
    for (size_t i = 0; i < band.size(); ++i) {
        ASSERT_EQ(band[i]->queuePosition, kQueueBand);
        // Checks each link from the parent's side, so the root's own parent pointer is not looked
        // at.
        for (const CSegment* child : {band[i]->bandLeft, band[i]->bandRight})
            if (child != nullptr) {
                ASSERT_EQ(child->bandParent, band[i]);
            }
        // Asks only that the earlier entry does not come after the later one, because equal events
        // may stand side by side.
        if (i > 0) {
            ASSERT_FALSE(EventQueue::ComesAfter(band[i - 1], band[i]));
        }
    }
    // Slot 0 holds no event, so counting starts at 1 and a heap position is below zero: slot 3 is
    // stored as -3. The cast comes before the minus because negating a size_t would wrap.
    for (size_t i = 1; i < queue.Heap().size(); ++i) ASSERT_EQ(queue.Heap()[i]->queuePosition, -static_cast<int32_t>(i));
}

// Empties the queue through its public calls and returns the order in which events ran. Current
// must be read before Pop, which moves on to the next event.
std::vector<CSegment*> Drain(EventQueue& queue) {
    std::vector<CSegment*> order;
    while (!queue.IsEmpty()) {
        order.push_back(queue.Current());
        queue.Pop();
    }
    return order;
}

TEST(EventQueue, OrderByRowThenKindGroupThenColumnOrPosition) {
    // Row outranks kind: kEventInput is the first kind of a row, yet at row 6 it still follows an
    // end at row 5.
    CSegment a = Event(5, kEventEnd, 1);
    CSegment b = Event(6, kEventInput, 0);
    EXPECT_TRUE(EventQueue::ComesAfter(&b, &a));
    EXPECT_FALSE(EventQueue::ComesAfter(&a, &b));
    // Rows 2^31 and more apart do not wrap.
    CSegment low = Event(-2000000000, kEventStep, 0);
    // The rows are 4,000,000,000 apart, more than the 2,147,483,647 an int32_t can hold, so
    // comparing by a 32-bit subtraction would give the wrong sign.
    CSegment high = Event(2000000000, kEventStep, 0);
    EXPECT_TRUE(EventQueue::ComesAfter(&high, &low));
    EXPECT_FALSE(EventQueue::ComesAfter(&low, &high));
    // Kinds by their high four bits: 52, 56 and 57 are one group.
    const int32_t order[] = {kEventInput, kEventTouch, kEventCrossLater, kEventStep, kEventLeaving, kEventStart, kEventEnd, kEventClassify};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        // Positions 9 and 0 run against the expected order, so only the kind can make y come after
        // x.
        CSegment x = Event(1, order[i], 9), y = Event(1, order[i + 1], 0);
        EXPECT_TRUE(EventQueue::ComesAfter(&y, &x)) << order[i];
    }
    // 52 and 57 both give 3 when divided by 16, so the kinds tie and positions 1 and 2 decide.
    CSegment c52 = Event(1, kEventCrossLater, 1), c57 = Event(1, kEventCollinear, 2);
    EXPECT_TRUE(EventQueue::ComesAfter(&c57, &c52));
    EXPECT_FALSE(EventQueue::ComesAfter(&c52, &c57));
    // Starts by first-vertex column, then position; other kinds by position.
    CSegment s1 = Event(1, kEventStart, 9, 10), s2 = Event(1, kEventStart, 1, 20);
    // Column 20 follows column 10 although the positions, 1 and 9, say the opposite.
    EXPECT_TRUE(EventQueue::ComesAfter(&s2, &s1));
    CSegment s3 = Event(1, kEventStart, 2, 20);
    EXPECT_TRUE(EventQueue::ComesAfter(&s3, &s2));
    CSegment t1 = Event(1, kEventStep, 1, 50), t2 = Event(1, kEventTouchStep, 2, 10);
    // Columns 50 and 10 run against positions 1 and 2, which shows that the column plays no part
    // for these kinds.
    EXPECT_TRUE(EventQueue::ComesAfter(&t2, &t1));
    // Leaving events never come after anything.
    CSegment l1 = Event(1, kEventLeaving, 5), l2 = Event(1, kEventLeaving, 1);
    EXPECT_FALSE(EventQueue::ComesAfter(&l1, &l2));
    EXPECT_FALSE(EventQueue::ComesAfter(&l2, &l1));
}

TEST(EventQueue, StartsSortByColumnOthersByPosition) {
    EventQueue queue;
    queue.Reset();
    CSegment s1 = Event(3, kEventStart, 1, 30), s2 = Event(3, kEventStart, 2, 10), s3 = Event(3, kEventStart, 3, 20);
    CSegment e1 = Event(3, kEventEnd, 7), e2 = Event(3, kEventEnd, 4);
    for (CSegment* s : {&s1, &s2, &e1, &s3, &e2}) queue.Push(s);
    ExpectPositionsName(queue);
    // Starts run before ends on the same row. Their columns 10, 20, 30 give s2, s3, s1, and the
    // ends' positions 4 and 7 give e2, e1.
    EXPECT_EQ(Drain(queue), (std::vector<CSegment*>{&s2, &s3, &s1, &e2, &e1}));
}

TEST(EventQueue, ExhaustedBandRestartsAtTheNewRowWithLaterHeapEvents) {
    EventQueue queue;
    queue.Reset();
    CSegment a = Event(5, kEventStep, 1);
    CSegment later1 = Event(10, kEventStep, 1), later2 = Event(12, kEventStep, 1);
    queue.Push(&a);
    queue.Push(&later1);
    queue.Push(&later2);
    EXPECT_EQ(queue.BandRow(), 5);
    queue.Pop();
    // Popping the last event of row 5 moves the band straight to row 10, the least row still
    // waiting, without stopping at the empty rows between.
    EXPECT_EQ(queue.BandRow(), 10);
    EXPECT_EQ(queue.Current(), &later1);
    queue.Pop();
    queue.Pop();
    EXPECT_TRUE(queue.IsEmpty());
    // An empty queue restarts its band at whatever row comes next.
    CSegment b = Event(3, kEventStep, 1);
    // Row 3 lies before row 12, which has already run; that is accepted because nothing is queued.
    queue.Push(&b);
    EXPECT_EQ(queue.BandRow(), 3);
    EXPECT_EQ(queue.Current(), &b);

    // A band of one: its event runs, the heap's later events follow at the
    // new row, with an event pushed in between taking its turn.
    EventQueue second;
    second.Reset();
    CSegment first = Event(5, kEventStep, 1), heapLater = Event(10, kEventStep, 1), between = Event(7, kEventStep, 2);
    second.Push(&first);
    second.Push(&heapLater);
    second.Push(&between);
    EXPECT_EQ(Drain(second), (std::vector<CSegment*>{&first, &between, &heapLater}));
}

TEST(EventQueue, EqualLeavingEventsRunInPlacingOrder) {
    EventQueue queue;
    queue.Reset();
    // If position counted here, the order would be y, z, x; the expected x, y, z is the order of
    // the pushes.
    CSegment x = Event(4, kEventLeaving, 9), y = Event(4, kEventLeaving, 1), z = Event(4, kEventLeaving, 5);
    queue.Push(&x);
    queue.Push(&y);
    queue.Push(&z);
    // Re-sorting an equal event keeps it where it was placed.
    queue.Reschedule(&y);
    ExpectPositionsName(queue);
    EXPECT_EQ(Drain(queue), (std::vector<CSegment*>{&x, &y, &z}));
}

TEST(EventQueue, ReschedulingTheOnlyBandEventLaterAdvancesToTheHeapsLeastRow) {
    EventQueue queue;
    queue.Reset();
    CSegment only = Event(5, kEventStep, 1);
    CSegment h1 = Event(12, kEventStep, 1), h2 = Event(9, kEventEnd, 3), h3 = Event(9, kEventStep, 2);
    for (CSegment* s : {&only, &h1, &h2, &h3}) queue.Push(s);
    // The row is changed while the event is still queued, so Reschedule has to follow before any
    // other call relies on the order.
    only.eventRow = 20;
    queue.Reschedule(&only);
    EXPECT_EQ(queue.BandRow(), 9);
    // h2 and h3 share row 9, and a step runs before an end, so h3 is current even though h2 was
    // pushed first.
    EXPECT_EQ(queue.Current(), &h3);
    ExpectPositionsName(queue);
    EXPECT_EQ(Drain(queue), (std::vector<CSegment*>{&h3, &h2, &h1, &only}));
}

TEST(EventQueue, ReschedulingEarlierSendsTheBandBackAndItReturnsInOrder) {
    EventQueue queue;
    queue.Reset();
    CSegment a = Event(10, kEventStep, 4), b = Event(10, kEventStep, 2), c = Event(10, kEventEnd, 1), d = Event(10, kEventStep, 3);
    CSegment later = Event(11, kEventTouch, 1);
    for (CSegment* s : {&a, &b, &c, &d, &later}) queue.Push(s);
    EXPECT_EQ(queue.Current(), &b);
    // d, still to run at row 10, is moved back to row 8.
    d.eventRow = 8;
    queue.Reschedule(&d);
    EXPECT_EQ(queue.BandRow(), 8);
    EXPECT_EQ(queue.Current(), &d);
    // The three events left at row 10 must leave the band, or they would stand beside an event of
    // row 8.
    EXPECT_EQ(queue.Band().size(), 1u);
    ExpectPositionsName(queue);
    // Back at row 10 the steps run by position, b at 2 and a at 4, then the end c. The touch at
    // row 11 stays last, since row outranks kind.
    EXPECT_EQ(Drain(queue), (std::vector<CSegment*>{&d, &b, &a, &c, &later}));

    // The same from the heap: an event rescheduled before the band row.
    EventQueue fromHeap;
    fromHeap.Reset();
    CSegment p = Event(10, kEventStep, 2), q = Event(10, kEventStep, 1), r = Event(15, kEventStep, 1);
    for (CSegment* s : {&p, &q, &r}) fromHeap.Push(s);
    r.eventRow = 6;
    fromHeap.Reschedule(&r);
    EXPECT_EQ(fromHeap.Current(), &r);
    ExpectPositionsName(fromHeap);
    EXPECT_EQ(Drain(fromHeap), (std::vector<CSegment*>{&r, &q, &p}));
}

TEST(EventQueue, SwapWithNextExchangesNeighbours) {
    EventQueue queue;
    queue.Reset();
    CSegment a = Event(1, kEventStep, 1), b = Event(1, kEventStep, 2), c = Event(1, kEventStep, 3);
    queue.Push(&a);
    queue.Push(&b);
    queue.Push(&c);
    // After this exchange a has position 2 and b has 1, but the queue still lists a first until
    // SwapWithNext is called.
    std::swap(a.activePosition, b.activePosition);
    EXPECT_EQ(queue.After(&a), &b);
    queue.SwapWithNext(&a);
    EXPECT_EQ(queue.After(&b), &a);
    EXPECT_EQ(queue.After(&a), &c);
    EXPECT_EQ(queue.After(&c), nullptr);
    ExpectPositionsName(queue);
    // The last entry has no neighbour to exchange with.
    queue.SwapWithNext(&c);
    EXPECT_EQ(Drain(queue), (std::vector<CSegment*>{&b, &a, &c}));
    // Pop marks a segment as done, so its position no longer names a place in the queue.
    EXPECT_EQ(a.queuePosition, kQueueDone);
}

TEST(EventQueue, RemoveFromBandAndHeap) {
    EventQueue queue;
    queue.Reset();
    std::deque<CSegment> events;
    for (int i = 0; i < 6; ++i) events.push_back(Event(1, kEventStep, i));
    // Rows repeat as 2, 3, 4, so events 6 and 9 share row 2, 7 and 10 row 3, and 8 and 11 row 4.
    // This is why 10 comes before 8 in the expected order.
    for (int i = 0; i < 6; ++i) events.push_back(Event(2 + i % 3, kEventStep, i));
    for (CSegment& s : events) queue.Push(&s);
    queue.Remove(&events[4]);
    queue.Remove(&events[1]);
    queue.Remove(&events[7]);
    // Event 0 is the current one, so removal also has to work at the front, without a Pop.
    queue.Remove(&events[0]);
    ExpectPositionsName(queue);
    const std::vector<CSegment*> expected = {&events[2], &events[3], &events[5], &events[6], &events[9],
                                             &events[10], &events[8], &events[11]};
    EXPECT_EQ(Drain(queue), expected);
}

// A reference model: the queued segments; the queue must always hand out
// the least of them by the event order. Active positions are a
// permutation so that a swap of neighbours exchanges adjacent positions,
// as the sweep does.
TEST(EventQueue, SeededModelAgainstASortedReference) {
    std::mt19937 random(260);
    const int kSegments = 400;
    // Sized once and never grown, so the pointers held by the queue, byPosition and reference stay
    // valid, and index can subtract from the first element.
    std::vector<CSegment> segments(kSegments);
    std::vector<CSegment*> byPosition(kSegments);
    for (int i = 0; i < kSegments; ++i) {
        segments[i].activePosition = i;
        byPosition[i] = &segments[i];
    }
    std::vector<char> queued(kSegments, 0);
    std::vector<CSegment*> reference;
    // kEventLeaving is left out because such events tie. With the other kinds the unique positions
    // break every tie, so the reference has exactly one least event.
    const int32_t kinds[] = {kEventInput, kEventTouch, kEventCrossLater, kEventCrossNow, kEventCollinear, kEventStep,
                             kEventTouchStep, kEventStart, kEventEnd, kEventClassify};
    EventQueue queue;
    queue.Reset();
    int popped = 0;
    size_t largest = 0;
    const auto index = [&](CSegment* s) { return static_cast<int>(s - &segments[0]); };
    // The list must not be empty, or size() - 1 would wrap; callers test that first.
    const auto pick = [&](std::vector<CSegment*>& list) -> CSegment* {
        return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(random)];
    };
    const auto forget = [&](CSegment* s) {
        queued[index(s)] = 0;
        reference.erase(std::find(reference.begin(), reference.end(), s));
    };
    // Of 100 draws, 42 push, 20 pop, 8 remove, 22 reschedule and 8 swap. A push that hits a queued
    // segment is skipped, so growth stops near 133 queued, where 42 * (1 - 133/400) equals the 28
    // that take one out.
    for (int step = 0; step < 100000; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 99)(random);
        const int32_t base = queue.IsEmpty() ? std::uniform_int_distribution<int32_t>(-50, 50)(random) : queue.BandRow();
        if (op < 42) {
            // Push an idle segment at or after the band row.
            CSegment* s = &segments[std::uniform_int_distribution<int>(0, kSegments - 1)(random)];
            if (queued[index(s)]) continue;
            s->eventRow = base + std::uniform_int_distribution<int32_t>(0, 3)(random);
            s->kind = kinds[std::uniform_int_distribution<size_t>(0, std::size(kinds) - 1)(random)];
            s->column1 = std::uniform_int_distribution<int32_t>(0, 5)(random);
            queue.Push(s);
            queued[index(s)] = 1;
            reference.push_back(s);
        } else if (op < 62) {
            if (reference.empty()) continue;
            // The arguments are reversed because min_element wants "x before y", which is "y comes
            // after x".
            CSegment* least = *std::min_element(reference.begin(), reference.end(), [](CSegment* x, CSegment* y) {
                return EventQueue::ComesAfter(y, x);
            });
            ASSERT_EQ(queue.Current(), least) << "step " << step;
            queue.Pop();
            forget(least);
            ++popped;
        } else if (op < 70) {
            if (reference.empty()) continue;
            CSegment* s = pick(reference);
            queue.Remove(s);
            forget(s);
        } else if (op < 92) {
            if (reference.empty()) continue;
            CSegment* s = pick(reference);
            const int earlier = std::uniform_int_distribution<int>(0, 19)(random);
            // One time in twenty the event moves 1 to 3 rows before the band, which forces the
            // band to restart; otherwise it lands 0 to 3 rows on.
            s->eventRow = earlier == 0 ? queue.BandRow() - std::uniform_int_distribution<int32_t>(1, 3)(random)
                                       : queue.BandRow() + std::uniform_int_distribution<int32_t>(0, 3)(random);
            s->kind = kinds[std::uniform_int_distribution<size_t>(0, std::size(kinds) - 1)(random)];
            queue.Reschedule(s);
        } else {
            // Neighbours in the active list exchange places.
            const int k = std::uniform_int_distribution<int>(0, kSegments - 2)(random);
            CSegment* left = byPosition[k];
            CSegment* right = byPosition[k + 1];
            std::swap(left->activePosition, right->activePosition);
            std::swap(byPosition[k], byPosition[k + 1]);
            for (CSegment* s : {left, right})
                if (queued[index(s)] && s->queuePosition <= 0) queue.Reschedule(s);
            // The two positions are adjacent, say 7 and 8, so no third segment lies between them
            // and only their order relative to each other can change. Exchanging neighbours is
            // then enough, and it is done only if the order really turned round; differing rows,
            // kind groups or start columns leave it as it was.
            if (queued[index(left)] && queued[index(right)] && EventQueue::InBand(left) && EventQueue::InBand(right)) {
                if (queue.After(left) == right && EventQueue::ComesAfter(left, right))
                    queue.SwapWithNext(left);
                else if (queue.After(right) == left && EventQueue::ComesAfter(right, left))
                    queue.SwapWithNext(right);
            }
        }
        ASSERT_EQ(queue.IsEmpty(), reference.empty()) << "step " << step;
        largest = std::max(largest, reference.size());
        const std::vector<CSegment*> band = queue.Band();
        for (CSegment* s : reference) {
            const int32_t p = s->queuePosition;
            if (p == kQueueBand) {
                ASSERT_NE(std::find(band.begin(), band.end(), s), band.end()) << "step " << step;
            } else {
                ASSERT_LT(p, 0) << "step " << step;
                ASSERT_LT(static_cast<size_t>(-p), queue.Heap().size()) << "step " << step;
                ASSERT_EQ(queue.Heap()[-p], s) << "step " << step;
            }
        }
        // One is taken off for the unused slot 0. As every reference event was found above, equal
        // counts mean the queue holds nothing else.
        ASSERT_EQ(band.size() + queue.Heap().size() - 1, reference.size());
        if (step % 97 == 0) ExpectPositionsName(queue);
    }
    // About 20 in 100 of the 100,000 steps are pops, so some 20,000 are expected, well above this
    // bound.
    EXPECT_GT(popped, 10000);
    // Deep enough that the band and the heap both hold many events.
    EXPECT_GT(largest, 100u);
}

}  // namespace
