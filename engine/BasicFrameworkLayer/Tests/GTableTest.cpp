/*
 * Checks the growable array GTable: how its capacity grows, how elements are inserted, copied and
 * removed, and how its iterators follow changes to the table. Integer tables serve for the
 * capacity figures, GBuffer tables for elements that hold data of their own, and pointer tables
 * for deleting the objects pointed to. The iterator tests change the table in the middle of a
 * walk, so they depend on the table telling its live iterators about each change. Expected
 * contents are mostly compared as one joined string.
 */
#include "GTable.h"
#include "GBuffer.h"
#include "OvTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Table = GTable<GBuffer>;

// Appends one element at a time, so the capacity follows the doubling rule: two items leave a full
// block of 2, three leave a block of 4.
Table MakeTable(std::initializer_list<const char*> items) {
    Table t;
    for (const char* s : items) t.Append(GBuffer(s));
    return t;
}

// Copies by length, so an element needs no terminator.
std::string Joined(const Table& t) {
    std::string s;
    for (int32_t i = 0; i < t.Count(); ++i) s.append(reinterpret_cast<const char*>(t[i].Data()), t[i].Length());
    return s;
}

TEST(GTable, CapacityDoublesFromTwo) {
    GTable<int32_t> t;
    EXPECT_EQ(t.Capacity(), 0);
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < 9; ++i) {
        t.Append(i);
        // Records a capacity only when it differs from the last one seen. Nine appends grow the
        // block at the 1st, 3rd, 5th and 9th element.
        if (seen.empty() || seen.back() != t.Capacity()) seen.push_back(t.Capacity());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 4, 8, 16}));
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(t[i], i);
}

TEST(GTable, AppendRangeGrowsToWhatIsNeeded) {
    int32_t values[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    GTable<int32_t> t;
    for (int32_t i = 0; i < 4; ++i) t.Append(-1);
    ASSERT_EQ(t.Capacity(), 4);
    // The new capacity is the larger of twice the old one and the count needed. Here 4 + 10 = 14
    // beats 8; below, 10 beats 8, and then 10 + 3 = 13 loses to 20.
    t.AppendRange(values, 10);
    EXPECT_EQ(t.Capacity(), 14);
    EXPECT_EQ(t.Count(), 14);
    EXPECT_EQ(t[13], 9);

    GTable<int32_t> u;
    u.Reserve(4);
    u.AppendRange(values, 10);
    EXPECT_EQ(u.Capacity(), 10);
    u.AppendRange(values, 3);
    EXPECT_EQ(u.Capacity(), 20);
    EXPECT_EQ(u.Count(), 13);
    EXPECT_EQ(u[12], 2);
}

TEST(GTable, ReserveTakesExactlyWhatIsAsked) {
    GTable<int32_t> t;
    t.Reserve(5);
    EXPECT_EQ(t.Capacity(), 5);
    // A request below the present capacity does not shrink the block.
    t.Reserve(3);
    EXPECT_EQ(t.Capacity(), 5);
}

TEST(GTable, InsertRemoveKeepOrderAndOwnership) {
    Table t = MakeTable({"a", "c"});
    // The table goes from "ac" to "abc", "0abc" and "0abcd". Removing index 0 shifts the rest
    // down, so index 3 is then d.
    t.InsertAt(1, GBuffer("b"));
    t.InsertAt(0, GBuffer("0"));
    t.Append(GBuffer("d"));
    EXPECT_EQ(Joined(t), "0abcd");
    t.RemoveAt(0);
    t.RemoveAt(3);
    EXPECT_EQ(Joined(t), "abc");
    // The argument is a fresh buffer, so a match rests on equal contents and not on identity.
    EXPECT_EQ(t.Find(GBuffer("c")), 2);
    EXPECT_EQ(t.IndexOf(GBuffer("a")), 0);
    EXPECT_EQ(t.Find(GBuffer("x")), -1);
    EXPECT_FALSE(t.AddUnique(GBuffer("b")));
    EXPECT_TRUE(t.AddUnique(GBuffer("x")));
    EXPECT_EQ(Joined(t), "abcx");
    const int32_t capacity = t.Capacity();
    // Empties the table but keeps the block for later use.
    t.RemoveAll();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Capacity(), capacity);
}

TEST(GTable, InsertingAnOwnElementCopiesItFirst) {
    Table t = MakeTable({"a", "b"});  // capacity 2: the next insertion moves the block
    t.Append(t[0]);
    t.InsertAt(0, t[1]);
    // The argument refers to an element that the insertion itself shifts. The table is "baba" here
    // and t[2] is b; reading it after the shift would find a and give "baaba" instead of "bbaba".
    t.InsertAt(1, t[2]);
    EXPECT_EQ(Joined(t), "bbaba");
    // The source range lies in the table's own block, so it must still be readable if growth moves
    // that block.
    t.AppendRange(t.Data(), t.Count());
    EXPECT_EQ(Joined(t), "bbababbaba");
}

TEST(GTable, CopiesAreElementWise) {
    Table t = MakeTable({"one", "two"});
    Table c(t);
    // Changing an element of the copy must not show in the original, so the copy has to hold its
    // own buffers.
    c[0].Append("!");
    EXPECT_EQ(Joined(t), "onetwo");
    EXPECT_EQ(Joined(c), "one!two");
    t = c;
    EXPECT_EQ(Joined(t), "one!two");
    // Self-assignment must not release the elements before they are copied.
    ovtest::AssignToItself(t);
    EXPECT_EQ(Joined(t), "one!two");
}

TEST(GTable, SetCountTruncatesAndZeroFills) {
    GTable<int32_t> t;
    t.Append(7);
    // The three new slots must read as zero; for a class element, as in the buffer table below,
    // they are empty objects.
    t.SetCount(4);
    EXPECT_EQ(t.Capacity(), 4);
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(t[0], 7);
    EXPECT_EQ(t[3], 0);
    t.SetCount(1);
    EXPECT_EQ(t.Count(), 1);
    Table b;
    b.SetCount(3);
    EXPECT_TRUE(b[2].IsEmpty());
}

// Counts living objects through a shared counter, so a forgotten delete leaves it too high and a
// repeated one too low.
struct CountedItem {
    explicit CountedItem(int* live) : fLive(live) { ++*fLive; }
    virtual ~CountedItem() { --*fLive; }
    int* fLive;
};

TEST(GTable, PointerTablesDeleteTheirObjects) {
    int live = 0;
    GTable<CountedItem*> t;
    for (int i = 0; i < 4; ++i) t.Append(new CountedItem(&live));
    CountedItem* third = t[2];
    t.DeleteAt(1);
    EXPECT_EQ(live, 3);
    EXPECT_EQ(t.Count(), 3);
    // The object from index 2 has moved down to 1, so the table deleted its neighbour and closed
    // the gap.
    EXPECT_EQ(t[1], third);
    t.DeleteAll();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(t.Count(), 0);
}

// Deleting from a pointer table: an empty table stays as it is, a null slot
// goes like any other, and live iterators learn of the removal: the one on
// the deleted element is marked removed, the others keep their elements.
TEST(GTable, DeletingTellsIteratorsAndSkipsNullSlots) {
    int live = 0;
    GTable<CountedItem*> empty;
    empty.DeleteAll();
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.Capacity(), 0);

    GTable<CountedItem*> t;
    for (int i = 0; i < 3; ++i) t.Append(new CountedItem(&live));
    t.Append(nullptr);
    // Removes the null slot from index 3 without deleting an object, so the live count stays at 3.
    t.DeleteAt(t.Count() - 1);
    EXPECT_EQ(t.Count(), 3);
    EXPECT_EQ(live, 3);

    CountedItem* first = t[0];
    GTable<CountedItem*>::Iterator onFirst(t);
    GTable<CountedItem*>::Iterator onLast(t);
    GTable<CountedItem*>::Iterator reverseOnLast(t, true);
    ASSERT_TRUE(onFirst.Next());
    // A new iterator stands before its first element. The forward one needs three steps to reach
    // index 2, the reverse one a single step.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(onLast.Next());
    ASSERT_TRUE(reverseOnLast.Next());
    t.DeleteAt(t.Count() - 1);
    EXPECT_EQ(live, 2);
    EXPECT_EQ(onLast.GetState(), GTable<CountedItem*>::Iterator::kRemoved);
    // The removed position falls back to 1, so the next step leads to index 2, which is now past
    // the end. The reverse iterator steps on to index 1 instead.
    EXPECT_EQ(onLast.Index(), 1);
    EXPECT_FALSE(onLast.Next());
    EXPECT_EQ(reverseOnLast.GetState(), GTable<CountedItem*>::Iterator::kRemoved);
    ASSERT_TRUE(reverseOnLast.Next());
    EXPECT_EQ(reverseOnLast.Index(), 1);
    EXPECT_EQ(onFirst.GetState(), GTable<CountedItem*>::Iterator::kValid);
    EXPECT_EQ(onFirst.Current(), first);

    t.DeleteAll();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(onFirst.GetState(), GTable<CountedItem*>::Iterator::kRemoved);
    EXPECT_FALSE(onFirst.Next());
}

// What a forward or reverse walk over [A, B, C] visits when the code run at
// one element changes the table.
struct TableWalkCase {
    const char* name;
    bool reverse;
    char at;                        // the element being visited when the change happens
    // A plain function pointer, so the lambdas in the list below cannot capture anything.
    void (*change)(Table&);
    // The letters in the order the iterator gave them; the next field is the table's contents
    // after the walk.
    const char* visited;
    const char* final;
};

// An inserted element is visited only if it lands ahead in the direction of the walk: standing on
// B, a forward walk visits an X put at index 2 but not one at index 1, and a reverse walk does the
// opposite. An element put in the place of the removed current one counts as already passed in
// both directions.
const TableWalkCase kWalks[] = {
    {"remove current B", false, 'B', [](Table& t) { t.RemoveAt(1); }, "ABC", "AC"},
    {"remove A while at B", false, 'B', [](Table& t) { t.RemoveAt(0); }, "ABC", "BC"},
    {"insert X before B", false, 'B', [](Table& t) { t.InsertAt(1, GBuffer("X")); }, "ABC", "AXBC"},
    {"insert X after B", false, 'B', [](Table& t) { t.InsertAt(2, GBuffer("X")); }, "ABXC", "ABXC"},
    {"remove current B, insert X in its place", false, 'B',
     [](Table& t) { t.RemoveAt(1); t.InsertAt(1, GBuffer("X")); }, "ABC", "AXC"},
    {"remove C ahead", false, 'A', [](Table& t) { t.RemoveAt(2); }, "AB", "AB"},
    {"remove all", false, 'A', [](Table& t) { t.RemoveAll(); }, "A", ""},
    {"append with AppendRange", false, 'C', [](Table& t) { GBuffer x("X"); t.AppendRange(&x, 1); }, "ABCX", "ABCX"},
    {"reverse: remove current C", true, 'C', [](Table& t) { t.RemoveAt(2); }, "CBA", "AB"},
    {"reverse: remove current C, insert X in its place", true, 'C',
     [](Table& t) { t.RemoveAt(2); t.InsertAt(2, GBuffer("X")); }, "CBA", "ABX"},
    {"reverse: insert X before B", true, 'B', [](Table& t) { t.InsertAt(1, GBuffer("X")); }, "CBXA", "AXBC"},
    {"reverse: insert X after B", true, 'B', [](Table& t) { t.InsertAt(2, GBuffer("X")); }, "CBA", "ABXC"},
    {"reverse: remove A ahead", true, 'B', [](Table& t) { t.RemoveAt(0); }, "CB", "BC"},
};

TEST(GTable, WalksSurviveChanges) {
    for (const TableWalkCase& c : kWalks) {
        SCOPED_TRACE(c.name);
        Table t = MakeTable({"A", "B", "C"});
        std::string visited;
        {
            Table::Iterator it(t, c.reverse);
            while (it.Next()) {
                // The letter is copied out before the change, which may remove the very element it
                // came from.
                const char ch = static_cast<char>(it.Current()[0]);
                visited += ch;
                if (ch == c.at) c.change(t);
            }
        }
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(Joined(t), c.final);
    }
}

TEST(GTable, FindPrefersTheElementsIteratorsStandOn) {
    GTable<int32_t> t;
    for (int32_t v : {5, 1, 5, 2}) t.Append(v);
    GTable<int32_t>::Iterator it(t);
    EXPECT_EQ(t.Find(5), 0);
    it.Next();
    it.Next();
    it.Next();
    EXPECT_EQ(it.Index(), 2);
    // The value 5 sits at 0 and 2. Before the first step the plain search gave 0; now the iterator
    // stands on 2 and that match wins. A value no iterator stands on, such as 1, is still found by
    // the ordinary search.
    EXPECT_EQ(t.Find(5), 2);
    EXPECT_EQ(t.Find(1), 1);
}

TEST(GTable, SeveralIteratorsAndNestedRemoval) {
    Table t = MakeTable({"A", "B", "C", "D"});
    std::string outer, inner;
    Table::Iterator a(t);
    while (a.Next()) {
        outer += static_cast<char>(a.Current()[0]);
        Table::Iterator b(t, true);
        while (b.Next()) {
            const char ch = static_cast<char>(b.Current()[0]);
            inner += ch;
            // Happens once, in the first inner walk, while the outer iterator stands on A. The
            // inner walk goes on to B and A, and the outer one moves on to B and then D, so the
            // later inner walks read "DBA".
            if (ch == 'C') t.RemoveAt(t.Find(GBuffer("C")));
        }
        inner += '|';
    }
    EXPECT_EQ(outer, "ABD");
    EXPECT_EQ(inner, "DCBA|DBA|DBA|");
}

TEST(GTable, IteratorsAreDetachedWhenTheTableDies) {
    // On the heap, so that the table can die while its iterators live on.
    auto* t = new Table(MakeTable({"A", "B"}));
    Table::Iterator forward(*t);
    Table::Iterator reverse(*t, true);
    ASSERT_TRUE(forward.Next());
    delete t;
    EXPECT_EQ(forward.GetState(), Table::Iterator::kDetached);
    EXPECT_EQ(forward.Index(), -1);
    EXPECT_EQ(reverse.GetState(), Table::Iterator::kDetached);
    EXPECT_FALSE(forward.Next());
    EXPECT_FALSE(reverse.Next());
}  // the iterators go after the table without touching it

TEST(GTable, IteratorsUnlinkInAnyOrder) {
    Table t = MakeTable({"A"});
    auto* first = new Table::Iterator(t);
    auto* second = new Table::Iterator(t);
    auto* third = new Table::Iterator(t);
    // The middle iterator is unlinked first, then the oldest. The remaining one must still be
    // reached by the table when its element is removed.
    delete second;
    delete first;
    ASSERT_TRUE(third->Next());
    t.RemoveAt(0);
    EXPECT_EQ(third->GetState(), Table::Iterator::kRemoved);
    delete third;
    t.Append(GBuffer("B"));  // no iterator left to fix up
    GBuffer more[2] = {GBuffer("C"), GBuffer("D")};
    t.AppendRange(more, 2);
    EXPECT_EQ(Joined(t), "BCD");
}

}  // namespace
