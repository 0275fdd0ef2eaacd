// Wildcard matching with "*" and "?" on both sides: the rules' own cases, a
// randomised comparison with a direct transcription of the rules, and long
// texts, which take neither exponential time nor a deep recursion.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Uni16String.h"

using KvelSys::Core::MatchWildcards;
using KvelSys::Core::uni16string;

namespace {

// The rules tried as they read: every "*" tries every suffix of the other
// text. Exponential, so only for short texts.
class Uni16WildcardsTestLiteral {
public:
    Uni16WildcardsTestLiteral(const uni16string& a, const uni16string& b) : fA(a), fB(b) {}
    bool Match() const { return Match(fA, 0, fB, 0); }

private:
    // A wildcard directly behind a backslash is an ordinary unit. The backslash itself is not
    // removed but compared like any other unit, so "a\*c" matches the same text with its backslash
    // and not "abc".
    static bool Active(const uni16string& t, std::size_t k, char16_t w) {
        return t[k] == w && !(k > 0 && t[k - 1] == u'\\');
    }
    // What is left of a text when the other has ended may only be stars, each matching nothing; an
    // empty rest passes too. Active is not asked here.
    static bool StarsOnly(const uni16string& t, std::size_t k) {
        for (; k < t.size(); ++k)
            if (t[k] != u'*') return false;
        return true;
    }
    static bool Match(const uni16string& a, std::size_t i, const uni16string& b, std::size_t j) {
        while (i < a.size() && j < b.size()) {
            const bool aq = Active(a, i, u'?'), bq = Active(b, j, u'?');
            const bool as = Active(a, i, u'*'), bs = Active(b, j, u'*');
            if (aq && bs) {
                ++i;
            } else if (bq && as) {
                ++j;
            } else if (aq || bq) {
                ++i;
                ++j;
            } else if (as || bs) {
                // Rest tries every way to go on, so its answer is final. With a star on both sides
                // either one may be the one that takes units of the other text.
                return (as && Rest(a, i, b, j)) || (bs && Rest(b, j, a, i));
            } else if (a[i] != b[j]) {
                return false;
            } else {
                ++i;
                ++j;
            }
        }
        return StarsOnly(a, i) && StarsOnly(b, j);
    }
    // The part behind the "*" at p against every suffix of the other text
    // from q up to its last unit.
    static bool Rest(const uni16string& x, std::size_t p, const uni16string& y, std::size_t q) {
        // A star at the end takes whatever is left, even nothing.
        if (p + 1 == x.size()) return true;
        // Starting at q lets the star match nothing, as in "ab*c" against "abc". Against "abxyzc"
        // the suffixes "xyzc", "yzc" and "zc" fail before "c" at index 5 matches.
        for (std::size_t k = q; k < y.size(); ++k)
            if (Match(x, p + 1, y, k)) return true;
        return false;
    }

    uni16string fA, fB;
};

}  // namespace

TEST(Uni16WildcardsTest, MatchesTheRulesCases) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        uint32_t flags;
        bool match;
    };
    const Case cases[] = {
        {u"ab*c", u"abxyzc", 0, true},
        {u"ab*c", u"abc", 0, true},
        {u"ab*c", u"abxyz", 0, false},
        {u"a?c", u"abc", 0, true},
        {u"a?c", u"ac", 0, false},
        {u"a\\*c", u"a\\*c", 0, true},
        {u"a\\*c", u"abc", 0, false},
        {u"a\\*c", u"a\\xc", 0, false},
        {u"a\\*c", u"a\\c", 0, false},
        {u"a\\?c", u"a\\bc", 0, false},
        {u"*", u"", 0, true},
        {u"", u"**", 0, true},
        {u"", u"a", 0, false},
        {u"abc", u"a*", 0, true},
        {u"a*", u"abc", 0, true},
        {u"ABC", u"abc", 0, false},
        {u"ABC", u"abc", 1, true},
        {u"*.PDF", u"report.pdf", 1, true},
        {u"*.pdf", u"report.pdf.bak", 0, false},
        {u"a*b*", u"x*", 0, false},
        {u"?", u"*", 0, true},
        {u"a??", u"a*", 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchWildcards(c.a, c.b, c.flags), c.match) << static_cast<int>(&c - cases);
        // The rules treat both sides alike, so swapping the texts must not change the answer.
        EXPECT_EQ(MatchWildcards(c.b, c.a, c.flags), c.match) << static_cast<int>(&c - cases) << " swapped";
        // The literal matcher knows no flags; for flag 1 both texts are raised to upper case
        // first.
        const uni16string a = c.flags ? KvelSys::Core::ToUpper(c.a) : uni16string(c.a);
        const uni16string b = c.flags ? KvelSys::Core::ToUpper(c.b) : uni16string(c.b);
        // The literal matcher must pass the same table, since the randomised test below takes its
        // answers as the expected ones.
        EXPECT_EQ(Uni16WildcardsTestLiteral(a, b).Match(), c.match) << static_cast<int>(&c - cases) << " literal";
    }
}

TEST(Uni16WildcardsTest, AgreesWithTheRulesTriedDirectly) {
    // A fixed seed gives the same pairs on every run, so a reported pair number can be found
    // again.
    std::mt19937 random(4242);
    // Both "b" and "B" are present so that flag 1 can change an answer; few letters and many
    // wildcards make matches frequent.
    const char16_t alphabet[] = {u'a', u'b', u'B', u'*', u'?', u'\\'};
    auto text = [&]() {
        uni16string t;
        // Lengths of 0 to 8 include empty texts and keep the exponential trial short.
        const std::size_t length = random() % 9;
        for (std::size_t k = 0; k < length; ++k) t += alphabet[random() % 6];
        return t;
    };
    int matches = 0;
    for (int n = 0; n < 20000; ++n) {
        const uni16string a = text();
        const uni16string b = text();
        const uint32_t flags = random() % 2;
        const bool expected = flags ? Uni16WildcardsTestLiteral(KvelSys::Core::ToUpper(a), KvelSys::Core::ToUpper(b)).Match()
                                    : Uni16WildcardsTestLiteral(a, b).Match();
        matches += expected;
        ASSERT_EQ(MatchWildcards(a, b, flags), expected)
            << "pair " << n << ": lengths " << a.size() << ", " << b.size() << ", flags " << flags;
    }
    // Both outcomes are well represented.
    EXPECT_GT(matches, 2000);
    // Between 10 and 90 percent of the pairs must match; otherwise the comparison would mostly
    // exercise a single outcome.
    EXPECT_LT(matches, 18000);
}

// A file name of 100,000 units: patterns whose direct trial takes
// exponential time, and texts whose direct trial would recurse once a unit.
TEST(Uni16WildcardsTest, LongTextsTakeNeitherExponentialTimeNorDeepRecursion) {
    const uni16string name(100000, u'a');
    // The name holds no "b", so a direct trial would go through every way of placing the five
    // stars before giving up.
    EXPECT_FALSE(MatchWildcards(u"*a*a*a*a*b", name, 0));
    EXPECT_FALSE(MatchWildcards(name, u"*a*a*a*a*b", 0));
    EXPECT_TRUE(MatchWildcards(u"*a*a*a*a*", name, 0));
    // The last "A" meets an "a" of the name, which only flag 1 lets match.
    EXPECT_TRUE(MatchWildcards(u"*a?a*A", name, 1));
    EXPECT_TRUE(MatchWildcards(name, name, 0));
    uni16string other = name;
    other.back() = u'b';
    EXPECT_FALSE(MatchWildcards(name, other, 0));
    // The two names differ only in their last unit, and the star comes behind that difference, so
    // it cannot help. In the next line one "a" less lets the star take the "b".
    EXPECT_FALSE(MatchWildcards(name + u"*", other, 0));
    EXPECT_TRUE(MatchWildcards(uni16string(99999, u'a') + u"*", other, 0));
    EXPECT_TRUE(MatchWildcards(uni16string(100000, u'?'), other, 0));
    EXPECT_TRUE(MatchWildcards(uni16string(100000, u'*'), u"", 0));
}
