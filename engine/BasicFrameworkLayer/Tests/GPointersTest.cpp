/*
 * Checks who owns an object, and when it is deleted, for counted pointers, holder-sharing pointers
 * and ownership-passing pointers, then covers functors, comparators, pairs and the non-copyable
 * base. The helper structs raise gLive when built and lower it when destroyed. The GPointers
 * fixture zeroes gLive before a test and expects zero after it, so a leak or a double delete fails
 * the test even where no line asks for it. The tests outside the fixture do not touch gLive.
 */
#include "GAutoPtr.h"
#include "GComparator.h"
#include "GFunctor.h"
#include "GNonCopyable.h"
#include "GPair.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GSmartPtr.h"
#include "OvTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

// A plain int, so counted objects have to be built and destroyed on one thread at a time. The
// thread test keeps to this: its worker threads never drop the last reference.
int gLive = 0;

struct Counted : GRefCount {
    Counted() { ++gLive; }
    // A copy is destroyed like any other object and so has to be counted as well. Without this,
    // one copied object would leave gLive at -1.
    Counted(const Counted& other) : GRefCount(other) { ++gLive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() override { --gLive; }
};

// The count sits behind another base, at a non-zero offset.
struct Other {
    virtual ~Other() {}
    int pad[3] = {};
};
struct Offset : Other, GRefCount {
    Offset() { ++gLive; }
    ~Offset() override { --gLive; }
};

// Has no count of its own, so a pointer sharing it must keep the count elsewhere. The destructor
// is virtual because Derived objects are deleted through a Plain pointer.
struct Plain {
    Plain() { ++gLive; }
    virtual ~Plain() { --gLive; }
};
struct Derived : Plain {};

class GPointers : public ::testing::Test {
protected:
    void SetUp() override { gLive = 0; }
    void TearDown() override { EXPECT_EQ(gLive, 0); }
};

TEST_F(GPointers, SharedObjectCountsAndDeletesOnLastRelease) {
    auto* raw = new Counted;
    {
        GSharedObject<Counted> a(raw);
        EXPECT_EQ(raw->GetRefCount(), 1);
        {
            GSharedObject<Counted> b(a);
            GSharedObject<Counted> c;
            c = b;
            // One reference each for a, b and c. Leaving the block drops two of them.
            EXPECT_EQ(raw->GetRefCount(), 3);
        }
        EXPECT_EQ(raw->GetRefCount(), 1);
        ovtest::AssignToItself(a);
        // Assigning the pointer already held must not release the only reference before taking the
        // new one, or the object would be deleted on the way.
        a = raw;
        EXPECT_EQ(raw->GetRefCount(), 1);
        EXPECT_EQ(gLive, 1);
        // The new object is built before the assignment runs, so gLive goes 1, 2 and back to 1 as
        // the old object is deleted.
        a = new Counted;  // the first object goes
        EXPECT_EQ(gLive, 1);
        a = nullptr;
        EXPECT_EQ(gLive, 0);
        EXPECT_FALSE(a);
    }
    GSharedObject<Offset> o(new Offset);
    GSharedObject<Offset> p = o;
    EXPECT_EQ(o->GetRefCount(), 2);
}

TEST_F(GPointers, SmartPtrSharesAHolder) {
    GSmartPtr<Plain> empty(nullptr);
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.GetRefCount(), 0);
    GSmartPtr<Plain> a(new Derived);
    EXPECT_EQ(a.GetRefCount(), 1);
    {
        GSmartPtr<Plain> b(a);
        GSmartPtr<Plain> c;
        c = b;
        ovtest::AssignToItself(c);
        // The holder counts a, b and c. Releasing c brings it to 2, and the end of the block to 1.
        EXPECT_EQ(a.GetRefCount(), 3);
        EXPECT_EQ(c.Get(), a.Get());
        c.Release();
        EXPECT_EQ(c.Get(), nullptr);
        EXPECT_EQ(a.GetRefCount(), 2);
    }
    EXPECT_EQ(gLive, 1);
    // Here a is the last sharer, so taking over the empty pointer deletes the object. The Release
    // that follows acts on an empty pointer and must do nothing.
    a = empty;
    EXPECT_EQ(gLive, 0);
    a.Release();
}

TEST_F(GPointers, AutoPtrPassesOwnershipOn) {
    auto* first = new Plain;
    GAutoPtr<Plain> a(first);
    EXPECT_TRUE(a.Owns());
    GAutoPtr<Plain> b(a);  // b owns, a keeps the pointer
    EXPECT_TRUE(b.Owns());
    EXPECT_FALSE(a.Owns());
    EXPECT_EQ(a.Get(), first);

    a = b;  // same pointer: ownership comes back
    EXPECT_TRUE(a.Owns());
    EXPECT_FALSE(b.Owns());
    ovtest::AssignToItself(a);
    EXPECT_TRUE(a.Owns());

    GAutoPtr<Plain> c(new Plain);
    EXPECT_EQ(gLive, 2);
    c = a;  // c's object goes, c takes first
    EXPECT_EQ(gLive, 1);
    EXPECT_TRUE(c.Owns());
    EXPECT_FALSE(a.Owns());

    GAutoPtr<Plain> d(new Plain);
    d = b;  // b does not own: d drops its object, owns nothing
    EXPECT_EQ(gLive, 1);
    EXPECT_FALSE(d.Owns());
    EXPECT_EQ(d.Get(), first);

    // Release gives up ownership without deleting, so the test has to delete the object itself.
    // TearDown would otherwise find gLive at 1.
    Plain* released = c.Release();
    EXPECT_EQ(released, first);
    EXPECT_FALSE(c.Owns());
    delete released;
}

struct TSCounted : GThreadSafeRefCount {
    TSCounted() { ++gLive; }
    ~TSCounted() override { --gLive; }
};

TEST_F(GPointers, ThreadSafeCountFromSeveralThreads) {
    auto* object = new TSCounted;
    // This reference is held throughout, so the count cannot fall to zero while the threads add
    // and release.
    object->AddRef();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([object] {
            for (int i = 0; i < 20000; ++i) {
                object->AddRef();
                object->AddRef();
                object->Release();
                object->Release();
            }
            // Left over on purpose: 1 from the main thread and 1 from each of 8 threads make 9. A
            // lost update in the loops would show as another total.
            object->AddRef();
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(object->GetRefCount(), 9);
    std::vector<std::thread> releasers;
    for (int t = 0; t < 8; ++t) releasers.emplace_back([object] { object->Release(); });
    for (auto& t : releasers) t.join();
    EXPECT_EQ(gLive, 1);
    // Takes the count from 1 to 2, so the Release below only brings it back to 1 and the object
    // lives until the end of the scope.
    GSharedObject<TSCounted> last(object);
    object->Release();
    EXPECT_EQ(gLive, 1);
}  // `last` deletes it

// The count tells how many hold one particular object, so neither copying nor assigning may carry
// it over. The reference added to a is not released, because the last Release would delete an
// object that lives on the stack.
TEST_F(GPointers, CopiedObjectsStartUncounted) {
    Counted a;
    a.AddRef();
    Counted b(a);
    EXPECT_EQ(b.GetRefCount(), 0);
    b = a;
    EXPECT_EQ(b.GetRefCount(), 0);
}

struct Target : Other {
    int32_t calls = 0;
    int32_t Call() { return ++calls; }
    int32_t Fail() { throw std::runtime_error("failed"); }
};

TEST(GFunctor, CallsUntilDoneAndSwallowsExceptions) {
    Target target;
    GFunctor call(&target, &Target::Call);
    EXPECT_EQ(call(), 1);
    EXPECT_EQ(call(), 2);
    // Once done, the functor answers 0 without calling the target, which is why calls stays at 2.
    call.SetDone(true);
    EXPECT_EQ(call(), 0);
    EXPECT_EQ(target.calls, 2);
    GFunctor failing(&target, &Target::Fail);
    EXPECT_EQ(failing(), 0);
    EXPECT_EQ(GFunctor()(), 0);
}

TEST(GComparator, AppliesTheOperatorToTheSecondValue) {
    using Op = GComparatorBase::Operator;
    const struct {
        int32_t op;
        bool less, equal, greater;  // results for b < a, b = a, b > a
    } cases[] = {{1, false, false, true}, {2, false, true, true}, {3, false, true, false},
                 {4, true, false, true},  {5, true, true, false}, {6, true, false, false},
                 {0, false, false, false}, {7, false, false, false}};
    // The second argument stands on the left of the operator: operator 1 is true for Compare(2.0,
    // 3.0) because 3 > 2. Values outside 1 to 6 match nothing.
    for (const auto& c : cases) {
        GComparator<double> cmp(static_cast<Op>(c.op));
        EXPECT_EQ(cmp.Compare(2.0, 1.0), c.less) << c.op;
        EXPECT_EQ(cmp.Compare(2.0, 2.0), c.equal) << c.op;
        EXPECT_EQ(cmp.Compare(2.0, 3.0), c.greater) << c.op;
    }
}

TEST(GComparator, NegateGivesTheComplement) {
    // Values that are no operator, such as 0 and 9, come back unchanged.
    const int32_t pairs[][2] = {{1, 5}, {5, 1}, {2, 6}, {6, 2}, {3, 4}, {4, 3}, {0, 0}, {9, 9}};
    for (const auto& p : pairs) {
        EXPECT_EQ(GComparatorBase::Negate(static_cast<GComparatorBase::Operator>(p[0])), p[1]) << p[0];
    }
    for (int32_t op = 1; op <= 6; ++op) {
        GComparator<double> cmp(static_cast<GComparatorBase::Operator>(op));
        GComparator<double> neg(GComparatorBase::Negate(cmp.GetOperator()));
        // The values below, equal to and above 2.0 cover the three possible orderings, and exactly
        // one of the two comparators must accept each.
        for (double b : {1.0, 2.0, 3.0}) EXPECT_NE(cmp.Compare(2.0, b), neg.Compare(2.0, b));
    }
}

TEST(GPair, HoldsTwoValues) {
    GPair<int32_t, double> p(1, 2.5);
    EXPECT_EQ(p.first, 1);
    EXPECT_EQ(p.second, 2.5);
    EXPECT_EQ(p, (GPair<int32_t, double>(1, 2.5)));
    EXPECT_NE(p, (GPair<int32_t, double>()));
}

// Checked by the compiler: if either copy operation became available, this file would no longer
// build.
struct Unique : GNonCopyable {};
static_assert(!std::is_copy_constructible<Unique>::value, "");
static_assert(!std::is_copy_assignable<Unique>::value, "");

}  // namespace
