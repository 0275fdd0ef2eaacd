/*
 * Checks GRangeSet, a set of 32-bit integers kept as sorted ranges that neither overlap nor touch,
 * with a separate state for "every integer" that has no ranges at all. The helpers build a set
 * from pairs and read it back as pairs or text, so that whole contents can be compared.
 * Hand-written tables pin down the result codes, while random runs compare the set with a std::set
 * or with range-by-range additions. The seeds are fixed, so a failing run repeats exactly.
 */
#include "GRangeSet.h"

#include "GASCIIEncoding.h"
#include "GString.h"
#include "GUnicodeEncoding.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// The ranges of a set. A length that does not fit reports the largest one;
// such a range is the last one in these tests, and Bounds gives its end.
Ranges RangesOf(const GRangeSet& set) {
    // A set put into the "every integer" state has a range count of 0, so tests check it with
    // IsAll instead of this list.
    Ranges out;
    int32_t start = 0;
    int32_t length = 0;
    for (int32_t i = 0; set.GetRange(i, start, length); ++i) {
        int32_t end = static_cast<int32_t>(static_cast<int64_t>(start) + length - 1);
        // For INT32_MIN..INT32_MAX the capped length would put the end at INT32_MIN + INT32_MAX -
        // 1 = -2, hence the end from Bounds. Bounds speaks for the whole set, so this is right
        // only for the last range.
        if (length == INT32_MAX) {
            int32_t min = 0;
            set.Bounds(min, end);
        }
        out.emplace_back(start, end);
    }
    return out;
}

// Pairs may come in any order or overlap, as AddRange sorts and merges them. Tests built on this
// helper therefore rely on AddRange being right.
GRangeSet Make(const Ranges& ranges) {
    GRangeSet set;
    for (const auto& r : ranges) set.AddRange(r.first, r.second);
    return set;
}

std::string Formatted(const GRangeSet& set, int32_t offset = 0, const char* separator = ",",
                      const char* mark = "-") {
    GString out;
    set.Format(out, offset, GString(separator), GString(mark));
    return out.ToStdString(GASCIIEncoding::Instance());
}

// The normal form of a set of integers: maximal runs of consecutive members.
Ranges Runs(const std::set<int32_t>& members) {
    // The members come in ascending order, so only the last run can grow: {1, 2, 3, 7} gives 1..3
    // and 7..7.
    Ranges out;
    for (int32_t v : members) {
        if (!out.empty() && out.back().second + 1 == v) {
            out.back().second = v;
        } else {
            out.emplace_back(v, v);
        }
    }
    return out;
}

// A bound left out in a text becomes one of these: "10-" ends at kOpenEnd and "--4" starts at
// kOpenStart. The parse table also expects "-2147483647" to give kOpenStart, so that number and an
// open start are the same value.
constexpr int32_t kOpenStart = GRangeSet::kOpenStart;
constexpr int32_t kOpenEnd = GRangeSet::kOpenEnd;

// The result is 0 when all values were already there, 1 when the range went in as a new one of its
// own, and 3 when it extended, joined or swallowed existing ranges.
TEST(GRangeSetTest, AddRangeMergesAndReportsWhatChanged) {
    struct Case {
        Ranges before;
        int32_t a, b;
        Ranges after;
        int32_t result;
    };
    // The last row guards the neighbour check against overflow: INT32_MAX + 1 must not wrap round
    // and make INT32_MIN look adjacent.
    const Case cases[] = {
        {{{1, 3}}, 4, 6, {{1, 6}}, 3},                     // adjacent ranges merge
        {{{1, 3}, {7, 9}}, 5, 5, {{1, 3}, {5, 5}, {7, 9}}, 1},
        {{{1, 3}, {7, 9}}, 3, 8, {{1, 9}}, 3},
        {{{1, 3}, {7, 9}}, 2, 8, {{1, 9}}, 3},
        {{{1, 3}, {7, 9}}, 8, 2, {{1, 9}}, 3},             // bounds in either order
        {{{1, 3}, {7, 9}}, 2, 3, {{1, 3}, {7, 9}}, 0},
        {{{1, 3}, {7, 9}}, 0, 20, {{0, 20}}, 3},
        {{{1, 3}, {7, 9}}, 2, 5, {{1, 5}, {7, 9}}, 3},     // start inside, end outside
        {{{1, 3}, {7, 9}}, 2, 6, {{1, 9}}, 3},             // ... and touching the next
        {{{1, 3}, {7, 9}}, 5, 8, {{1, 3}, {5, 9}}, 3},     // start outside, end inside
        {{{1, 3}, {7, 9}}, 4, 8, {{1, 9}}, 3},             // ... and touching the one before
        {{{1, 3}, {7, 9}}, 11, 12, {{1, 3}, {7, 9}, {11, 12}}, 1},
        {{{1, 3}, {7, 9}}, 10, 12, {{1, 3}, {7, 12}}, 3},  // a new range touching one
        {{}, INT32_MIN, INT32_MAX, {{INT32_MIN, INT32_MAX}}, 1},
        {{{INT32_MAX, INT32_MAX}}, INT32_MIN, INT32_MIN, {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}, 1},
    };
    for (const Case& c : cases) {
        GRangeSet set = Make(c.before);
        EXPECT_EQ(set.AddRange(c.a, c.b), c.result) << c.a << ".." << c.b;
        EXPECT_EQ(RangesOf(set), c.after) << c.a << ".." << c.b;
    }

    // A set that holds every integer has nothing to gain, so it reports 0 and stays in that state
    // without storing a range.
    GRangeSet all;
    all.SetAll();
    EXPECT_EQ(all.AddRange(1, 5), 0);
    EXPECT_TRUE(all.IsAll());
    EXPECT_EQ(all.RangeCount(), 0);
}

// Random additions against a plain set of integers.
TEST(GRangeSetTest, AgreesWithAPlainSetOfIntegers) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        GRangeSet set;
        std::set<int32_t> model;
        for (int step = 0; step < 30; ++step) {
            // Starts of 0..59 and lengths of 1..6 keep the values within 0..64, crowded enough for
            // 30 steps to overlap, touch and fill gaps often.
            const int32_t a = static_cast<int32_t>(random() % 60);
            const int32_t b = a + static_cast<int32_t>(random() % 6);
            const Ranges before = Runs(model);
            bool contained = true;
            for (int32_t v = a; v <= b; ++v) contained = contained && model.count(v) > 0;
            for (int32_t v = a; v <= b; ++v) model.insert(v);
            const Ranges after = Runs(model);
            // The code is derived from the model's runs before and after. Both conditions for 1
            // appear in this example: adding 0..20 over 1..3 and 7..9 leaves 0..20 as a run, but
            // the number of runs falls from two to one, so 3 is expected.
            const int32_t expected = contained ? 0 : (after.size() == before.size() + 1 &&
                                                      std::set<std::pair<int32_t, int32_t>>(after.begin(), after.end()).count({a, b}) == 1
                                                          ? 1
                                                          : 3);
            // The bounds go in reversed, so every step also covers the swapped order. ASSERT stops
            // at the first mismatch, because later steps build on this state.
            ASSERT_EQ(set.AddRange(b, a), expected);
            ASSERT_EQ(RangesOf(set), after);
            const int32_t probe = static_cast<int32_t>(random() % 70) - 5;
            ASSERT_EQ(set.Contains(probe), model.count(probe) > 0);
        }
        int32_t count = static_cast<int32_t>(model.size());
        EXPECT_EQ(set.Count(), count);
        // Next walks the members in order and stays on the last one.
        std::vector<int32_t> walked;
        // Next gives no end signal but repeats the last member, so the loop has to stop on the
        // number of members. Starting at -100, below every value used, yields the first member.
        for (int32_t v = set.Next(-100); walked.size() < model.size(); v = set.Next(v)) walked.push_back(v);
        EXPECT_EQ(walked, std::vector<int32_t>(model.begin(), model.end()));
        EXPECT_EQ(set.Next(*model.rbegin()), *model.rbegin());
    }
}

TEST(GRangeSetTest, AddCountAndAddSet) {
    GRangeSet set;
    // A positive count runs upward from the start and a negative one downward, both including it:
    // 5 with 3 is 5..7, and 5 with -3 is 3..5. Together they make 3..7. A count of 0 adds nothing.
    EXPECT_EQ(set.AddCount(5, 3), 1);
    EXPECT_EQ(set.AddCount(5, -3), 3);
    EXPECT_EQ(set.AddCount(20, 0), 0);
    EXPECT_EQ(RangesOf(set), (Ranges{{3, 7}}));
    set.AddCount(INT32_MAX - 1, 10);  // runs out of integers, not into negatives
    set.AddCount(INT32_MIN + 1, -10);
    EXPECT_EQ(RangesOf(set), (Ranges{{INT32_MIN, INT32_MIN + 1}, {3, 7}, {INT32_MAX - 1, INT32_MAX}}));

    // The result sums up the whole addition: 0 if nothing was new, 1 if there were only separate
    // new ranges, 3 as soon as one joined. In the last step 30 is separate, but 4 closes the gap
    // between 1..3 and 5..6, so 3 wins.
    GRangeSet a = Make({{1, 3}, {10, 12}});
    EXPECT_EQ(a.AddSet(Make({{2, 3}, {11, 11}})), 0);
    EXPECT_EQ(a.AddSet(Make({{5, 6}, {20, 21}})), 1);
    EXPECT_EQ(RangesOf(a), (Ranges{{1, 3}, {5, 6}, {10, 12}, {20, 21}}));
    EXPECT_EQ(a.AddSet(Make({{4, 4}, {30, 30}})), 3);
    EXPECT_EQ(RangesOf(a), (Ranges{{1, 6}, {10, 12}, {20, 21}, {30, 30}}));
    // The argument is the set itself, so AddSet must not disturb its input while it merges.
    EXPECT_EQ(a.AddSet(a), 0);

    // Adding every integer makes the set hold every integer.
    GRangeSet all;
    all.SetAll();
    EXPECT_EQ(a.AddSet(all), 3);
    EXPECT_TRUE(a.IsAll());
    EXPECT_EQ(all.AddSet(Make({{1, 2}})), 0);

    // AddSet gives the same set and result as adding range by range.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        GRangeSet x;
        GRangeSet y;
        for (int i = 0; i < 5; ++i) x.AddCount(static_cast<int32_t>(random() % 40), 1 + static_cast<int32_t>(random() % 4));
        for (int i = 0; i < 5; ++i) y.AddCount(static_cast<int32_t>(random() % 40), 1 + static_cast<int32_t>(random() % 4));
        // Copied before AddSet changes x, so both ways start from the same contents.
        GRangeSet stepwise = x;
        int32_t expected = 0;
        int32_t start = 0;
        int32_t length = 0;
        // OR combines the step codes properly because 3 includes the bit of 1: 0 | 1 is 1 and 1 |
        // 3 is 3.
        for (int32_t i = 0; y.GetRange(i, start, length); ++i) expected |= stepwise.AddRange(start, start + length - 1);
        ASSERT_EQ(x.AddSet(y), expected);
        ASSERT_TRUE(x.Equals(stepwise));
    }
}

TEST(GRangeSetTest, CountRangesBoundsAndNext) {
    EXPECT_EQ(Make({{1, 3}, {7, 7}}).Count(), 4);
    GRangeSet all;
    all.SetAll();
    EXPECT_EQ(all.Count(), 2147483647);
    EXPECT_TRUE(all.Contains(INT32_MIN));
    // A set larger than a count can say reports the largest count.
    EXPECT_EQ(GRangeSet("-").Count(), 2147483647);

    // Next gives the smallest member above the argument, which need not be a member itself.
    // Without a higher one, 9 returns 9, and an empty set returns the argument unchanged. A result
    // equal to the argument therefore means the walk is over.
    const GRangeSet set = Make({{1, 3}, {7, 9}});
    EXPECT_EQ(set.Next(3), 7);
    EXPECT_EQ(set.Next(9), 9);
    EXPECT_EQ(set.Next(0), 1);
    EXPECT_EQ(set.Next(5), 7);
    EXPECT_EQ(set.Next(7), 8);
    EXPECT_EQ(GRangeSet().Next(4), 4);
    EXPECT_EQ(all.Next(4), 5);
    EXPECT_EQ(all.Next(INT32_MAX), INT32_MAX);
    EXPECT_EQ(Make({{INT32_MAX - 1, INT32_MAX}}).Next(INT32_MAX), INT32_MAX);

    // The odd starting values differ from any expected result, so a missing write would show. The
    // two failing calls below must leave start and length at 7 and 3 from the call before.
    int32_t start = 55;
    int32_t length = 66;
    EXPECT_TRUE(set.GetRange(1, start, length));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(length, 3);
    EXPECT_FALSE(set.GetRange(2, start, length));
    EXPECT_FALSE(set.GetRange(-1, start, length));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(length, 3);
    // Unlike the SetAll state, the text "-" makes one stored range. It holds more values than a
    // length can express, so the length is capped.
    EXPECT_TRUE(GRangeSet("-").GetRange(0, start, length));
    EXPECT_EQ(start, kOpenStart);
    EXPECT_EQ(length, INT32_MAX);

    int32_t min = 0;
    int32_t max = 0;
    set.Bounds(min, max);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 9);
    // The empty set answers -1 for both bounds, just as a set holding only -1 would, so the bounds
    // alone do not show that a set is empty.
    GRangeSet().Bounds(min, max);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, -1);
}

TEST(GRangeSetTest, RelationCompareEqualsIntersect) {
    const GRangeSet set = Make({{1, 3}, {7, 9}});
    // Relation gives 1 when the range is exactly one of the stored ranges, 0 when it is only part
    // of one, and 2 when some value is missing: 3..7 lacks 4 to 6. The bounds may be swapped.
    EXPECT_EQ(set.Relation(1, 3), 1);
    EXPECT_EQ(set.Relation(2, 3), 0);
    EXPECT_EQ(set.Relation(3, 2), 0);
    EXPECT_EQ(set.Relation(3, 7), 2);
    EXPECT_EQ(set.Relation(10, 10), 2);
    GRangeSet all;
    all.SetAll();
    EXPECT_EQ(all.Relation(3, 7), 0);

    // Compare gives 1 for equal sets, 0 when this set lies within the argument, and 2 otherwise.
    // It is not symmetric: {1..3} against the larger set gives 0, the other way round 2.
    EXPECT_EQ(set.Compare(Make({{1, 3}, {7, 9}})), 1);
    EXPECT_EQ(set.Compare(Make({{0, 3}, {7, 9}})), 0);
    EXPECT_EQ(set.Compare(Make({{1, 10}})), 0);
    EXPECT_EQ(Make({{1, 3}}).Compare(set), 0);
    EXPECT_EQ(set.Compare(Make({{1, 3}})), 2);
    EXPECT_EQ(set.Compare(all), 0);
    EXPECT_EQ(GRangeSet().Compare(all), 0);
    EXPECT_EQ(GRangeSet().Compare(GRangeSet()), 1);
    EXPECT_EQ(GRangeSet().Compare(set), 0);
    EXPECT_EQ(all.Compare(all), 1);
    EXPECT_EQ(all.Compare(set), 2);

    EXPECT_TRUE(set.Equals(Make({{7, 9}, {1, 3}})));
    EXPECT_FALSE(set.Equals(Make({{1, 3}})));
    EXPECT_FALSE(GRangeSet().Equals(all));
    EXPECT_TRUE(all == GRangeSet(all));

    // The old contents of 100..200 must vanish, as Intersect replaces its output instead of adding
    // to it.
    GRangeSet out = Make({{100, 200}});
    Make({{1, 10}}).Intersect(Make({{5, 7}, {9, 20}}), out);
    EXPECT_EQ(RangesOf(out), (Ranges{{5, 7}, {9, 10}}));
    Make({{1, 3}}).Intersect(Make({{4, 9}}), out);
    EXPECT_EQ(out.RangeCount(), 0);
    all.Intersect(set, out);
    EXPECT_TRUE(out.Equals(set));
    set.Intersect(all, out);
    EXPECT_TRUE(out.Equals(set));
    all.Intersect(all, out);
    EXPECT_TRUE(out.IsAll());
    // The output may be one of the inputs.
    GRangeSet self = Make({{1, 10}});
    self.Intersect(Make({{3, 4}}), self);
    EXPECT_EQ(RangesOf(self), (Ranges{{3, 4}}));
}

// Result 0 means the whole list was read, 2 that it broke off at a malformed item or a number too
// large. Items finished before the break stay: "7,1-2147483648" keeps 7 and drops the second item
// entirely. A minus directly before a number is its sign, so "-4" is the value -4, "--4" is
// everything up to -4, and "5--2" runs from 5 down to -2.
TEST(GRangeSetTest, ParseExamples) {
    struct Case {
        const char* text;
        int32_t result;
        Ranges ranges;
    };
    const Case cases[] = {
        {"1-3,7,10-", 0, {{1, 3}, {7, 7}, {10, kOpenEnd}}},
        {"1-3, 7,10-", 0, {{1, 3}, {7, 7}, {10, kOpenEnd}}},
        {" 1 -\t3 , 7 ", 0, {{1, 3}, {7, 7}}},
        {"-", 0, {{kOpenStart, kOpenEnd}}},
        {"-4", 0, {{-4, -4}}},
        {"--4", 0, {{kOpenStart, -4}}},
        {"5--2", 0, {{-2, 5}}},
        {"5-3", 0, {{3, 5}}},
        {"-,3", 0, {{kOpenStart, kOpenEnd}}},
        {"3-,1", 0, {{1, 1}, {3, kOpenEnd}}},
        {"1-2,3-4,9,8", 0, {{1, 4}, {8, 9}}},
        {"0001", 0, {{1, 1}}},
        {"2147483647", 0, {{INT32_MAX, INT32_MAX}}},
        {"-2147483647", 0, {{kOpenStart, kOpenStart}}},
        {"1,", 2, {{1, 1}}},
        {"", 2, {}},
        {"  ", 2, {}},
        {",,,", 2, {}},
        {",1", 2, {}},
        {"1,2-3--", 2, {{1, 3}}},
        {"1--", 2, {}},
        {"1--2-", 2, {{-2, 1}}},
        {"1-2-3", 2, {{1, 2}}},
        {"1-99999999999", 2, {}},
        {"7,1-2147483648", 2, {{7, 7}}},
        {"99999999999999999999999999999999,5", 2, {}},
    };
    for (const Case& c : cases) {
        // The value 100 shows whether old contents survive. Results 0 and 2 both replace them,
        // even for an empty text.
        GRangeSet set = Make({{100, 100}});
        EXPECT_EQ(set.Parse(c.text), c.result) << c.text;
        EXPECT_EQ(RangesOf(set), c.ranges) << c.text;
        // Even "-" yields a stored range and not the "every integer" state.
        EXPECT_FALSE(set.IsAll());
    }
}

// Result 1 stands for a character that has no place in a list, and then nothing changes. "1-3,x"
// leaves 4..6 alone although its first item is valid, so the set must not be touched before the
// whole text has been checked. A line feed is refused, while blanks and tabs are accepted.
TEST(GRangeSetTest, ParseRefusesStrangersAndLeavesTheSet) {
    for (const char* text : {"1;3", "1.5", "a", "1-3,x", "+1", "1\n2"}) {
        GRangeSet set = Make({{4, 6}});
        EXPECT_EQ(set.Parse(text), 1) << text;
        EXPECT_EQ(RangesOf(set), (Ranges{{4, 6}})) << text;
    }
    GRangeSet all;
    all.SetAll();
    EXPECT_EQ(all.Parse("x"), 1);
    EXPECT_TRUE(all.IsAll());
    // A successful parse also ends the "every integer" state, which the refused one above kept.
    EXPECT_EQ(all.Parse("2"), 0);
    EXPECT_FALSE(all.IsAll());

    // Texts of other encodings go through ASCII: a character it lacks is a stranger.
    const std::u16string wide = u"1-3,\u00e9";
    // The length is given in bytes, two for each UTF-16 unit.
    GString unicode(wide.data(), static_cast<int32_t>(wide.size() * 2), GUnicodeEncoding::Instance());
    GRangeSet set;
    EXPECT_EQ(set.Parse(unicode), 1);
    const std::u16string good = u"2-4, 9";
    EXPECT_EQ(set.Parse(GString(good.data(), static_cast<int32_t>(good.size() * 2), GUnicodeEncoding::Instance())), 0);
    EXPECT_EQ(RangesOf(set), (Ranges{{2, 4}, {9, 9}}));
    EXPECT_EQ(RangesOf(GRangeSet(GString("5,6"))), (Ranges{{5, 6}}));
    EXPECT_EQ(RangesOf(GRangeSet("8-")), (Ranges{{8, kOpenEnd}}));
}

TEST(GRangeSetTest, LongListsParseInOnePass) {
    // Items in descending order: each would otherwise go in at the front.
    std::string text;
    const int32_t n = 200000;
    for (int32_t i = n; i > 0; --i) {
        text += std::to_string(2 * i);
        text += ',';
    }
    text += "1-2";
    GRangeSet set;
    ASSERT_EQ(set.Parse(text.c_str()), 0);
    // The even numbers 2 to 400000 make n separate ranges. The final "1-2" only widens the lowest
    // one to 1..2, so there are still n ranges but n + 1 values.
    EXPECT_EQ(set.RangeCount(), n);
    EXPECT_EQ(set.Count(), n + 1);
    EXPECT_TRUE(set.Contains(2 * n));
    EXPECT_FALSE(set.Contains(3));

    GRangeSet odd;
    // These are the odd numbers 3 to 2n + 1, which fill every gap in the other set and leave a
    // single range.
    for (int32_t i = 0; i < n; ++i) odd.AddValue(2 * i + 3);
    EXPECT_EQ(set.AddSet(odd), 3);
    EXPECT_EQ(RangesOf(set), (Ranges{{1, 2 * n + 1}}));
    // Covering many ranges at once removes them in one go.
    EXPECT_EQ(odd.AddRange(0, 5 * n), 3);
    EXPECT_EQ(RangesOf(odd), (Ranges{{0, 5 * n}}));
}

TEST(GRangeSetTest, FormatAndFormatBrief) {
    // The offset is added to each printed number, so 0..2 and 6 appear as 1-3 and 7. Ranges of one
    // value print once, and open ends print no number.
    EXPECT_EQ(Formatted(Make({{0, 2}, {6, 6}}), 1, ", ", "-"), "1-3, 7");
    EXPECT_EQ(Formatted(GRangeSet("1-3,7,10-")), "1-3,7,10-");
    EXPECT_EQ(Formatted(GRangeSet("-")), "-");
    EXPECT_EQ(Formatted(GRangeSet("--4")), "--4");
    EXPECT_EQ(Formatted(GRangeSet("-4")), "-4");
    EXPECT_EQ(Formatted(GRangeSet("4-4")), "4");
    EXPECT_EQ(Formatted(GRangeSet()), "");
    EXPECT_EQ(Formatted(Make({{1, 2}, {5, 6}}), 0, "; ", " to "), "1 to 2; 5 to 6");
    // Offsets never overflow the printed number.
    EXPECT_EQ(Formatted(Make({{INT32_MAX, INT32_MAX}}), 1), "2147483648");
    EXPECT_EQ(Formatted(Make({{INT32_MIN, INT32_MIN}}), -1), "-2147483649");

    // Round trip of the printed form.
    const GRangeSet parsed("3-5, 9, 12-14, 20-");
    EXPECT_TRUE(GRangeSet(Formatted(parsed).c_str()).Equals(parsed));

    GString out;
    const GRangeSet set = Make({{0, 2}, {6, 6}, {9, 11}});
    // Three ranges exceed the limit of 2, so only the lowest and highest values appear around the
    // short mark: 0 + 1 and 11 + 1 give "1...12". With a limit of 3 the full list is printed,
    // replacing the earlier text in out.
    set.FormatBrief(out, 2, GString("..."), 1, GString(", "), GString("-"));
    EXPECT_EQ(out.ToStdString(GASCIIEncoding::Instance()), "1...12");
    set.FormatBrief(out, 3, GString("..."), 1, GString(", "), GString("-"));
    EXPECT_EQ(out.ToStdString(GASCIIEncoding::Instance()), "1-3, 7, 10-12");
    // Both ends are open and print nothing, which leaves just the mark.
    GRangeSet("--3,5,7-").FormatBrief(out, 1, GString("-"), 0, GString(","), GString("-"));
    EXPECT_EQ(out.ToStdString(GASCIIEncoding::Instance()), "-");
    GRangeSet().FormatBrief(out, -1, GString("-"), 0, GString(","), GString("-"));
    EXPECT_EQ(out.ToStdString(GASCIIEncoding::Instance()), "");
}

// A copy keeps its own contents when the source is cleared. Clear also ends the "every integer"
// state, so the set is truly empty afterwards.
TEST(GRangeSetTest, ClearCopyAndAll) {
    GRangeSet set("1-3");
    GRangeSet copy(set);
    set.Clear();
    EXPECT_EQ(set.RangeCount(), 0);
    EXPECT_EQ(RangesOf(copy), (Ranges{{1, 3}}));
    copy.SetAll();
    EXPECT_TRUE(copy.IsAll());
    EXPECT_EQ(copy.RangeCount(), 0);
    EXPECT_TRUE(copy.Contains(12345));
    copy.Clear();
    EXPECT_FALSE(copy.IsAll());
    EXPECT_FALSE(copy.Contains(12345));
}

}  // namespace
