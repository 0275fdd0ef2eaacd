// The trap ticket model: defaults, equality, notification, rules.
#include <gtest/gtest.h>

#include "TrapTicket.h"

namespace {

using namespace TrapTickets;

// Pins down the ticket model in memory, with no file or XML involved: what default-built objects
// hold, when OnChanged runs, and which fields equality looks at. Every test builds its own
// objects, so the order in which they run does not matter. Most equality checks compare
// default-built objects with ones changed in a field or two, so a failure points at the field that
// counts or stops counting.
TEST(TrapTicket, NewTicketsAreEqualWhateverTheirNames) {
    TrapTicket a, b;
    EXPECT_EQ(a.GetName(), uni16string(u"Default"));
    EXPECT_TRUE(a == b);
    b.SetName(u"Other");
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetTrapDistance(), 0.2);
    EXPECT_EQ(a.GetEndCaps(), Caps::Tangential);
    EXPECT_EQ(a.GetTruncateTraps(), Truncation::OnCenter);
    EXPECT_EQ(a.GetSmallTextSize(), 3.5278);
    EXPECT_EQ(a.GetNonCompetingMode(), TrapTicket::NonCompetingMode::Rules);
    EXPECT_TRUE(a.GetRules().empty());
}

TEST(TrapTicket, SettersNotifyOnceAfterStoringAChange) {
    TrapTicket t;
    int calls = 0;
    double seen = 0;
    // The callback reads the distance from the ticket itself, so seen can only become 0.25 if the
    // setter stores before it notifies.
    t.OnChanged = [&] {
        ++calls;
        seen = t.GetTrapDistance();
    };
    // 0.2 is the default, so this stores no change and must not notify.
    t.SetTrapDistance(0.2);
    EXPECT_EQ(calls, 0);
    t.SetTrapDistance(0.25);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 0.25);
    t.SetName(u"Renamed");
    EXPECT_EQ(calls, 1);
    // Four changes, one call each: the count goes from 1 to 5. Two rules go in and one comes out,
    // which leaves one.
    t.SetBlackDistanceOn(true);
    t.AddRule(Rule());
    t.InsertRule(t.GetRules().begin(), Rule());
    t.RemoveRule(t.GetRules().begin());
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(t.GetRules().size(), 1u);
    // Assigning a ticket without a callback leaves none.
    TrapTicket quiet;
    t = quiet;
    EXPECT_FALSE(t.OnChanged);
    // A real change, so the setter gets as far as notifying and has to cope with an empty
    // OnChanged.
    t.SetTrapDistance(1.0);
    EXPECT_EQ(calls, 5);
    // A copy takes the callback along and calls nothing.
    TrapTicket noisy;
    noisy.OnChanged = [&] { ++calls; };
    TrapTicket copy(noisy);
    EXPECT_EQ(calls, 5);
    // The copied callback still refers to the same counter, so changing the copy takes it from 5
    // to 6.
    copy.SetTrapDistance(2.0);
    EXPECT_EQ(calls, 6);
}

TEST(TrapTicket, EqualityComparesSwitchedOffValuesAndRules) {
    TrapTicket fresh;
    // Takes a plain function pointer, so the lambdas passed in cannot capture anything.
    auto differs = [&](void (*change)(TrapTicket&)) {
        TrapTicket t;
        change(t);
        return !(t == fresh);
    };
    EXPECT_TRUE(differs([](TrapTicket& t) { t.SetMiterLimit(5.0); }));
    EXPECT_TRUE(differs([](TrapTicket& t) { t.SetBlackDistance(0.3); }));
    EXPECT_TRUE(differs([](TrapTicket& t) { t.SetTrapInksToInkSequence(TrapTicket::InkSequenceMode::OpaqueAndSpotInks); }));
    EXPECT_TRUE(differs([](TrapTicket& t) { t.AddRule(Rule()); }));
    EXPECT_TRUE(differs([](TrapTicket& t) { t.SetIgnoreBlends(true); }));
    EXPECT_FALSE(differs([](TrapTicket& t) { t.SetName(u"x"); }));
}

TEST(TrapTicket, RulesExceptionsAndInks) {
    Rule rule;
    // A new rule is not empty: it carries one automatic trapping exception, which is why clearing
    // the list makes it differ from Rule().
    ASSERT_EQ(rule.GetExceptions().size(), 1u);
    EXPECT_EQ(rule.GetExceptions().front().GetType(), Exception::Type::Trapping);
    EXPECT_EQ(rule.GetExceptions().front().GetDecision(), Exception::Decision::Automatic);
    std::vector<Exception> none;
    rule.SetExceptions(none.begin(), none.end());
    EXPECT_TRUE(rule.GetExceptions().empty());
    EXPECT_FALSE(rule == Rule());

    Exception e;
    e.SetValue(0.3);
    // Switching to TrapCorners replaces the value with 4.0, so the 0.3 set before is lost. Callers
    // must set the type first and the value second; EndCaps below leaves the value alone.
    e.SetType(Exception::Type::TrapCorners);
    EXPECT_EQ(e.GetValue(), 4.0);
    Exception caps;
    caps.SetValue(0.3);
    caps.SetType(Exception::Type::EndCaps);
    EXPECT_EQ(caps.GetValue(), 0.3);
    Exception four, five;
    four.SetType(Exception::Type::TrapCorners);
    five.SetType(Exception::Type::TrapCorners);
    five.SetValue(5.0);
    // Both are TrapCorners and differ only in 4.0 against 5.0, so for this type the value counts.
    EXPECT_FALSE(four == five);
    // Only the field of the type counts.
    Exception d1, d2;
    d1.SetValue(1);
    d2.SetValue(2);
    EXPECT_TRUE(d1 == d2);
    d2.SetDecision(Exception::Decision::Force);
    EXPECT_FALSE(d1 == d2);

    Ink image1, image2;
    image1.SetType(Ink::Type::Image);
    image2.SetType(Ink::Type::Image);
    image2.SetMinimalDensity(0.5);
    // An image ink ignores its density in comparisons, while spot inks below compare their name,
    // with case, and the pure flag.
    EXPECT_TRUE(image1 == image2);
    Ink spot1, spot2;
    spot1.SetType(Ink::Type::SpotInk);
    spot2.SetType(Ink::Type::SpotInk);
    spot1.SetName(u"Gold");
    spot2.SetName(u"gold");
    EXPECT_FALSE(spot1 == spot2);
    spot2.SetName(u"Gold");
    EXPECT_TRUE(spot1 == spot2);
    spot2.SetPure(true);
    EXPECT_FALSE(spot1 == spot2);
    Ink process;
    process.SetType(Ink::Type::ProcessInk);
    Ink black = process;
    black.SetProcessInkType(Ink::ProcessInkType::Black);
    EXPECT_FALSE(process == black);
    EXPECT_EQ(Ink().GetName(), uni16string(u"*"));
}

}  // namespace
