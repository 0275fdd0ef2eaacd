// The sweep's active list against a plain array doing the same joins,
// leaves, replacements and swaps: the same order, ranks, neighbours, and
// order labels that compare as the slots do.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "RecombineActive.h"

namespace {

using KvelSetop::ActiveList;
using KvelSetop::CSegment;

// Checks the list against the array: order, ranks, slots, neighbours and
// strictly growing labels above 0.
void ExpectSameAsArray(const ActiveList& list, const std::vector<CSegment*>& array) {
    ASSERT_EQ(list.Size(), static_cast<int64_t>(array.size()));
    ASSERT_EQ(list.Segments(), array);
    int64_t label = 0;
    for (size_t i = 0; i < array.size(); ++i) {
        const CSegment* s = array[i];
        ASSERT_TRUE(ActiveList::Holds(s));
        ASSERT_EQ(ActiveList::Rank(s), static_cast<int64_t>(i));
        ASSERT_EQ(list.At(static_cast<int64_t>(i)), s);
        ASSERT_EQ(ActiveList::LeftOf(s), i > 0 ? array[i - 1] : nullptr);
        ASSERT_EQ(ActiveList::RightOf(s), i + 1 < array.size() ? array[i + 1] : nullptr);
        ASSERT_GT(s->activePosition, label);
        label = s->activePosition;
    }
}

TEST(RecombineActive, SeededModelAgainstAnArray) {
    std::mt19937 random(261);
    for (int round = 0; round < 20; ++round) {
        std::deque<CSegment> records;
        ActiveList list;
        list.Reset();
        std::vector<CSegment*> array;
        for (int i = 0; i < 2; ++i) {
            records.emplace_back();
            list.PushBack(&records.back());
            array.push_back(&records.back());
        }
        // Some rounds crowd every join into one place, so that labels run
        // out there again and again.
        const bool crowded = round % 2 == 1;
        for (int step = 0; step < 3000; ++step) {
            const int what = static_cast<int>(random() % 10);
            const size_t n = array.size();
            if (what < 5 || n < 4) {
                const size_t at = crowded ? 1 : 1 + random() % (n - 1);
                records.emplace_back();
                CSegment* q = &records.back();
                records.emplace_back();
                CSegment* r = &records.back();
                list.InsertAfter(array[at - 1], q);
                list.InsertAfter(q, r);
                array.insert(array.begin() + static_cast<std::ptrdiff_t>(at), {q, r});
            } else if (what < 7) {
                const size_t at = 1 + random() % (n - 3);
                list.Erase(array[at]);
                list.Erase(array[at + 1]);
                EXPECT_FALSE(ActiveList::Holds(array[at]));
                array.erase(array.begin() + static_cast<std::ptrdiff_t>(at), array.begin() + static_cast<std::ptrdiff_t>(at) + 2);
            } else if (what < 9) {
                const size_t at = random() % (n - 1);
                ActiveList::SwapWithRight(array[at]);
                std::swap(array[at], array[at + 1]);
            } else {
                const size_t at = random() % n;
                records.emplace_back();
                ActiveList::Replace(array[at], &records.back());
                EXPECT_FALSE(ActiveList::Holds(array[at]));
                array[at] = &records.back();
            }
            if (step % 97 == 0) ExpectSameAsArray(list, array);
            if (step % 13 == 0) {
                // Bisection probes as the array's does, whatever the answers.
                std::vector<int> answers(array.size());
                for (int& a : answers) a = static_cast<int>(random() % 2);
                const auto goesBefore = [&](const CSegment* s) {
                    return answers[static_cast<size_t>(std::find(array.begin(), array.end(), s) - array.begin())] != 0;
                };
                size_t lo = 0, hi = array.size();
                while (lo + 1 < hi) {
                    const size_t mid = (lo + hi) / 2;
                    if (goesBefore(array[mid]))
                        hi = mid;
                    else
                        lo = mid;
                }
                ASSERT_EQ(list.Bisect([&](const CSegment& s) { return goesBefore(&s); }), array[lo]);
            }
        }
        ExpectSameAsArray(list, array);
        list.Clear();
        EXPECT_TRUE(list.IsEmpty());
    }
}

// A hundred thousand joins at one place: labels there run out every few
// dozen joins and the stretch around the place is spread out again each
// time; the order and the labels stay right throughout.
TEST(RecombineActive, HostileJoinsAtOnePlaceKeepTheOrder) {
    std::deque<CSegment> records(100002);
    ActiveList list;
    list.Reset();
    list.PushBack(&records[0]);
    list.PushBack(&records[1]);
    std::vector<CSegment*> expected{&records[0]};
    for (size_t i = 2; i < records.size(); ++i) list.InsertAfter(&records[0], &records[i]);
    for (size_t i = records.size(); i-- > 2;) expected.push_back(&records[i]);
    expected.push_back(&records[1]);
    ExpectSameAsArray(list, expected);
}

}  // namespace
