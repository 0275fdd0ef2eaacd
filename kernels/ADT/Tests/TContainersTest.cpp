// The kernel's arrays and lists: zeroed elements, the growth steps, the
// checked sizes, the list operations and their refusal of null nodes.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "TArray.h"
#include "TIntGeometry.h"
#include "TList.h"
#include "TMemPool.h"

namespace {

// Drives the containers through their public calls and compares contents, counts and capacities
// after each step. Who owns the memory is seen from outside: lists share a fixed-size allocator
// whose bytes in use must match the live nodes and return to zero once the lists are gone. Where a
// call is refused, the container is usually read again to show that it did not change. The
// two-word struct here is the element for the size limits and the record for the pool.
struct Sixteen {
    int64_t a = 0;
    int64_t b = 0;
};

// Elements start zeroed; Resize keeps the first elements; Clear frees.
TEST(TArrayTest, ZeroedResizedCleared) {
    ADT::TArray<ADT::TIntBox> boxes(3);
    ADT::TArray<ADT::TIntPoint> points(2);
    EXPECT_EQ(boxes.Size(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i].xMin, 0);
        EXPECT_EQ(boxes[i].xMax, 0);
        EXPECT_EQ(boxes[i].yMin, 0);
        EXPECT_EQ(boxes[i].yMax, 0);
    }
    EXPECT_EQ(points[1].x, 0);
    EXPECT_EQ(points[1].y, 0);
    points[0].x = 7;
    // Growing must both carry over the 7 set above and zero the new elements 2 to 4, so the first
    // and the last are read.
    points.Resize(5);
    EXPECT_EQ(points.Size(), 5);
    EXPECT_EQ(points[0].x, 7);
    EXPECT_EQ(points[4].y, 0);
    points.Resize(1);
    EXPECT_EQ(points[0].x, 7);
    points.Resize(0);
    // Size 0 holds no storage at all, so the pointer is null.
    EXPECT_EQ(points.Items(), nullptr);
    boxes.Clear();
    EXPECT_EQ(boxes.Size(), 0);
}

// Increment 0 doubles (0, 1, 2, 4, 8); increment 10 adds 10 (0, 10, 20, 30).
TEST(TDynArrayTest, GrowthSteps) {
    for (int32_t increment : {0, 10}) {
        SCOPED_TRACE(increment);
        ADT::TDynArray<int32_t> array(0, increment);
        std::vector<int32_t> capacities = {array.Size()};
        for (int32_t i = 0; i < 25; ++i) {
            EXPECT_EQ(array.Append(i * 3), i);
            // Size is the capacity and Count the items in use, so an entry is added only when an
            // append made the storage grow.
            if (array.Size() != capacities.back()) capacities.push_back(array.Size());
        }
        // The last growth comes at item 21 in steps of ten and at item 17 when doubling, so 25
        // items end in capacities 30 and 32.
        EXPECT_EQ(capacities, increment ? std::vector<int32_t>({0, 10, 20, 30})
                                        : std::vector<int32_t>({0, 1, 2, 4, 8, 16, 32}));
        for (int32_t i = 0; i < 25; ++i) EXPECT_EQ(array[i], i * 3);
        EXPECT_EQ(array.Count(), 25);
    }
    ADT::TDynArray<int32_t> unique;
    EXPECT_EQ(unique.AppendUnique(4), 0);
    EXPECT_EQ(unique.AppendUnique(5), 1);
    // A value already present gives back its old index, 0, and adds nothing.
    EXPECT_EQ(unique.AppendUnique(4), 0);
    EXPECT_EQ(unique.Count(), 2);
    // Appending an element of the array itself while it grows.
    ADT::TDynArray<int32_t> self(1, 0);
    self.Append(42);
    // The single place is taken, so this append replaces the storage that holds its own argument;
    // 42 must be read before the old storage goes.
    self.Append(self[0]);
    EXPECT_EQ(self[1], 42);
    unique.Clear();
    EXPECT_EQ(unique.Count(), 0);
    EXPECT_EQ(unique.Size(), 0);
}

// A growth past 2^31 - 1 items, and storage the system refuses, end in the
// memory exception with the array as it was.
TEST(TDynArrayTest, SizesThatDoNotFitThrow) {
    ADT::TDynArray<Sixteen> array(1, std::numeric_limits<int32_t>::max());
    array.Append(Sixteen{1, 2});
    // The array is full at 1 item, and 1 + (2^31 - 1) = 2^31 does not fit an int32_t. The sum must
    // be refused, not wrapped to a negative size.
    EXPECT_THROW(array.Append(Sixteen{3, 4}), ADT::TMemoryException);
    EXPECT_EQ(array.Count(), 1);
    EXPECT_EQ(array.Size(), 1);
    EXPECT_EQ(array[0].b, 2);
    ADT::TDynArray<int32_t> doubling(0, 0);
    EXPECT_THROW(doubling.Resize(-1), ADT::TMemoryException);
    EXPECT_EQ(doubling.Size(), 0);
}

// A list appends, copies (sharing a caller's allocator, making its own when
// the source owns one) and refuses a null node.
TEST(TListTest, AppendCopyAndNullNodes) {
    ADT::TList<int32_t> own(5);
    own.Append(6);
    EXPECT_TRUE(own.OwnsAllocator());
    ADT::TList<int32_t> copy(own);
    EXPECT_TRUE(copy.OwnsAllocator());
    // The copy needs its own allocator, or its nodes would be lost when the source and its
    // allocator go.
    EXPECT_NE(copy.GetAllocator(), own.GetAllocator());
    std::vector<int32_t> values;
    for (auto* n = copy.Head(); n; n = copy.Next(n)) values.push_back(n->value);
    EXPECT_EQ(values, (std::vector<int32_t>{5, 6}));

    ADT::TFixedSizeAllocator shared(sizeof(ADT::TList<int32_t>::Node), 4);
    {
        ADT::TList<int32_t> a(&shared);
        a.Append(1);
        ADT::TList<int32_t> b(a);
        EXPECT_EQ(b.GetAllocator(), &shared);
        b.Assign(a);
        // Assign adds the source's items to those already held: b had 1 from the copy and gets
        // another, so 2. With the one node of a, that makes the three nodes counted next.
        EXPECT_EQ(b.Count(), 2);
        EXPECT_EQ(shared.GetBytesInUse(), 3 * int64_t(sizeof(ADT::TList<int32_t>::Node)));
    }
    // The inner scope ends both lists first, so their destructors have returned the nodes by now.
    EXPECT_EQ(shared.GetBytesInUse(), 0);
    EXPECT_THROW(own.Next(nullptr), ADT::TAccessException);
}

TEST(TListTest, PrependAndRemoveGiveNodesBack) {
    ADT::TFixedSizeAllocator shared(sizeof(ADT::TList<int32_t>::Node), 4);
    for (bool own : {false, true}) {
        // A null allocator makes the list create its own; the same steps must work either way.
        ADT::TList<int32_t> list(own ? nullptr : &shared);
        list.Prepend(2);
        list.Prepend(1);
        list.Append(3);
        std::vector<int32_t> values;
        for (auto* n = list.Head(); n; n = n->next) values.push_back(n->value);
        EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3}));
        // The tail follows a removed last node.
        EXPECT_TRUE(list.RemoveAfter(list.Head()->next));
        EXPECT_EQ(list.Tail()->value, 2);
        // Appending right after the last node was removed shows that the tail really moved back; a
        // stale tail would link the 4 to a freed node.
        list.Append(4);
        EXPECT_EQ(list.Tail()->value, 4);
        // With null there is no node before, so the head is removed: 1, 2, 4 becomes 2, 4.
        EXPECT_TRUE(list.RemoveAfter(nullptr));
        EXPECT_EQ(list.Head()->value, 2);
        // Nothing follows the tail, so the call reports false and the count stays 2.
        EXPECT_FALSE(list.RemoveAfter(list.Tail()));
        EXPECT_EQ(list.Count(), 2);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.Head(), nullptr);
        EXPECT_EQ(list.Tail(), nullptr);
        EXPECT_FALSE(list.RemoveAfter(nullptr));
        // The first item after Clear must set both ends again, as in a new list.
        list.Append(5);
        EXPECT_EQ(list.Head(), list.Tail());
        if (!own) {
            // Only the 5 is live: the nodes removed and cleared earlier must all have gone back to
            // the shared allocator.
            EXPECT_EQ(shared.GetBytesInUse(), int64_t(sizeof(ADT::TList<int32_t>::Node)));
        }
    }
    EXPECT_EQ(shared.GetBytesInUse(), 0);
}

// The doubly linked list inserts on both sides, removes, reverses and
// refuses null nodes without changing.
TEST(TDListTest, InsertRemoveReverse) {
    ADT::TDList<int32_t> list;
    auto* two = list.Append(2);
    list.InsertBefore(two, 1);
    auto* four = list.InsertAfter(two, 4);
    list.InsertBefore(four, 3);
    // Walks by next links or by previous links, since a wrong back link would not show in a
    // forward walk alone.
    auto walk = [&list](bool forward) {
        std::vector<int32_t> out;
        for (auto* n = forward ? list.Head() : list.Tail(); n; n = forward ? list.Next(n) : list.Previous(n))
            out.push_back(n->value);
        return out;
    };
    EXPECT_EQ(walk(true), (std::vector<int32_t>{1, 2, 3, 4}));
    // A middle node has neighbours on both sides, so 1 and 3 must be joined in both directions.
    list.Remove(two);
    EXPECT_EQ(walk(true), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(walk(false), (std::vector<int32_t>{4, 3, 1}));
    // Both links of each node and the two ends have to change places, hence the walks each way.
    list.Reverse();
    EXPECT_EQ(walk(true), (std::vector<int32_t>{4, 3, 1}));
    EXPECT_EQ(walk(false), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_THROW(list.Remove(nullptr), ADT::TAccessException);
    EXPECT_THROW(list.InsertAfter(nullptr, 9), ADT::TAccessException);
    EXPECT_THROW(list.InsertBefore(nullptr, 9), ADT::TAccessException);
    EXPECT_THROW(list.Next(nullptr), ADT::TAccessException);
    EXPECT_THROW(list.Previous(nullptr), ADT::TAccessException);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(walk(true), (std::vector<int32_t>{4, 3, 1}));
}

// A pool makes its allocator at the first record and counts live records.
TEST(TMemPoolTest, CountsRecords) {
    ADT::TMemPool<Sixteen> pool(512);
    EXPECT_EQ(pool.GetAllocator(), nullptr);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.Count(), 2);
    pool.Free(a);
    EXPECT_EQ(pool.Count(), 1);
    // Counts the places of the whole block, used or free, so it stays 512 with one record live.
    EXPECT_EQ(pool.GetAllocator()->GetTotalItems(), 512);
}

}  // namespace
