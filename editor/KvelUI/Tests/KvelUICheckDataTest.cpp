/*
 * Checks how the field checkers read, limit, format and step what a user types or a program sets.
 * A checker is built on a fake pane, whose text it reads and rewrites, and optionally on a
 * description that supplies its attributes by tag. Tests put text into the pane directly and then
 * call the checker, as an edited field would. Accepting the pane's text makes it the text to
 * return to, so most tests that expect a rejection first set and accept a good one. Unit systems
 * are shared state outside the checkers, and a change there reaches the fields that follow it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUICheckData.h"
#include "KvelUIUnitManager.h"
#include "OvTestSupport.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

// A field: its text, what it broadcast and how often it was redrawn.
class FakePane : public KvelUI::KvelUICheckDataPane {
public:
    uni16string GetPaneText() override { return fText; }
    void SetPaneText(const uni16string& text) override { fText = text; }
    bool BroadcastPaneMessage(uint32_t code) override {
        fBroadcasts.push_back(code);
        return true;
    }
    void Redraw() override { ++fRedraws; }

    uni16string fText;
    std::vector<uint32_t> fBroadcasts;
    int fRedraws = 0;
};

class Description : public KvelUI::KvelUICheckDataDescription {
public:
    Description(std::map<std::string, int32_t> values) : fValues(std::move(values)) {}
    // Compares the tag with each name packed into a code. On a miss it answers false and leaves
    // value untouched, so the caller's default stands. The cast claims an array of five
    // characters, so each name must have exactly four, with the terminator as the fifth.
    bool FindValue(uint32_t tag, int32_t& value) const override {
        for (const auto& [name, v] : fValues)
            if (FourCharCode(*reinterpret_cast<const char(*)[5]>(name.c_str())) == tag) {
                value = v;
                return true;
            }
        return false;
    }

private:
    std::map<std::string, int32_t> fValues;
};

// The user types the text and the field calls the checker as it does.
bool Type(FakePane& pane, KvelUI::KvelUICheckDataEntry& check, const uni16string& text) {
    pane.fText = text;
    return check.OnTextEdited();
}

// Accepting comes after committing, so it takes the text as the commit left it, reformatted or
// restored, and the next rejected commit returns to that.
void Commit(FakePane& pane, KvelUI::KvelUICheckDataEntry& check, const uni16string& text) {
    pane.fText = text;
    check.Commit();
    check.AcceptPaneText();
}

TEST(CheckDataTest, TypingKeepsTheLastAcceptableText) {
    FakePane pane;
    KvelUI::KvelUICheckDataValue check(&pane, nullptr);
    EXPECT_EQ(check.GetKind(), FourCharCode("valu"));
    // Accepting a first text gives the checker something to return to before typing begins.
    pane.fText = u"12";
    check.AcceptPaneText();
    // An unfinished sum must be allowed, or nobody could type past the operator. It also becomes
    // the new text to return to: both "12+a" and "12a" fall back to "12+", not to the accepted
    // "12".
    EXPECT_FALSE(Type(pane, check, u"12+"));
    EXPECT_TRUE(Type(pane, check, u"12+a"));
    EXPECT_EQ(pane.fText, u"12+");
    EXPECT_TRUE(Type(pane, check, u"12a"));
    EXPECT_EQ(pane.fText, u"12+");
    // The comma is read as a decimal point, and the commit writes the value back with the default
    // four fraction digits.
    Commit(pane, check, u"1,5");
    EXPECT_EQ(pane.fText, u"1.5000");
    EXPECT_EQ(check.GetValue(), 1.5);
    // One changed commit sends the two codes once each, in this order; the typing and the first
    // accept before it sent none.
    EXPECT_EQ(pane.fBroadcasts, (std::vector<uint32_t>{FourCharCode("pvlu"), FourCharCode("pval")}));
    // The same text again broadcasts nothing.
    Commit(pane, check, u"1.5000");
    EXPECT_EQ(pane.fBroadcasts.size(), 2u);
    // Committing text the reader does not take brings the committed text back.
    Commit(pane, check, u"7x");
    EXPECT_EQ(pane.fText, u"1.5000");
    check.SetMaximumLength(4);
    EXPECT_TRUE(Type(pane, check, u"123456"));
    // The restored text is itself six characters long, so the limit of 4 rejects new text but does
    // not cut what was there.
    EXPECT_EQ(pane.fText, u"1.5000");
    EXPECT_FALSE(check.SetText(u"12345"));
}

TEST(CheckDataTest, NumbersReadLeftToRight) {
    FakePane pane;
    KvelUI::KvelUICheckDataValue check(&pane, nullptr);
    struct Case {
        const char16_t* text;
        bool taken;
        double value;
    };
    // Operators have no precedence: 2+3*4 is 5*4, that is 20. A trailing operator is ignored, a
    // division by zero leaves the left side as it was, and a sign may follow an operator. Two
    // numbers without an operator between them are refused, as is any stray letter.
    for (const Case& c : std::vector<Case>{{u"-5", true, -5},
                                           {u"5+", true, 5},
                                           {u"2+3*4", true, 20},
                                           {u"1,5*2", true, 3},
                                           {u"6/0", true, 6},
                                           {u"", true, 0},
                                           {u" 2 * -3 ", true, -6},
                                           {u"5 5", false, 0},
                                           {u"5x", false, 0},
                                           {u"1.2.3", false, 0},
                                           {u"x", false, 0}}) {
        // Starts at zero for each case, so a refused text must leave zero here.
        double value = 0;
        EXPECT_EQ(check.Evaluate(c.text, value), c.taken) << uni16string(c.text).size();
        EXPECT_EQ(value, c.value);
    }
}

TEST(CheckDataTest, TheRangeHoldsOnCommit) {
    FakePane pane;
    // The limits come from the description: 0 is the lowest value and 100 the highest.
    Description description({{"minv", 0}, {"maxv", 100}});
    KvelUI::KvelUICheckDataValue check(&pane, &description);
    EXPECT_TRUE(check.SetValue(10));
    // Makes 10.0000 the committed text, which the rejected 150 then brings back together with the
    // value 10.
    check.AcceptPaneText();
    EXPECT_EQ(pane.fText, u"10.0000");
    Commit(pane, check, u"150");
    EXPECT_EQ(pane.fText, u"10.0000");
    EXPECT_EQ(check.GetValue(), 10);
    // The range is applied to the result of the sum: 20*2 gives 40, which lies within 0 to 100.
    Commit(pane, check, u"20*2");
    EXPECT_EQ(pane.fText, u"40.0000");
    EXPECT_EQ(check.GetValue(), 40);
    // A value out of range is refused and not moved to the nearest limit, so 101 leaves 40 and
    // does not become 100.
    EXPECT_FALSE(check.SetValue(101));
    EXPECT_FALSE(check.SetIntValue(-1));
    EXPECT_EQ(check.GetValue(), 40);
    // An empty field without 'mpty' commits as 0 in the field's format.
    Commit(pane, check, u"");
    EXPECT_EQ(pane.fText, u"0.0000");
}

// With 'mpty' set, an empty commit stays empty instead of turning into 0.0000. Its state is the
// same whether the user or the program emptied the field, while other text from the program has a
// state of its own.
TEST(CheckDataTest, EmptyTextsNeedMpty) {
    FakePane pane;
    Description description({{"mpty", 1}});
    KvelUI::KvelUICheckDataValue check(&pane, &description);
    EXPECT_TRUE(check.IsEmptyAllowed());
    check.SetValue(3);
    check.AcceptPaneText();
    Commit(pane, check, u"");
    EXPECT_EQ(pane.fText, u"");
    EXPECT_EQ(check.GetState(), KvelUI::KvelUICheckDataEntry::kAcceptedEmpty);
    EXPECT_TRUE(check.SetText(u""));
    EXPECT_EQ(check.GetState(), KvelUI::KvelUICheckDataEntry::kAcceptedEmpty);
    EXPECT_TRUE(check.SetText(u"4"));
    EXPECT_EQ(check.GetState(), KvelUI::KvelUICheckDataEntry::kSetByProgram);
}

TEST(CheckDataTest, NumbersAreWrittenInTheFieldsFormat) {
    FakePane pane;
    KvelUI::KvelUICheckDataValue check(&pane, nullptr);
    struct Case {
        // With 0 integer digits there is no limit on them. Digit mode 0 keeps trailing zeros, 1
        // drops them but keeps the point, 2 drops the point as well, and 3 writes a whole number.
        // Sign mode 0 marks negatives alone, 1 puts a blank before other numbers and 2 a plus.
        int32_t integerDigits, fractionDigits, digitMode, signMode;
        double value;
        const char16_t* text;
    };
    // A value that does not fit is shown as asterisks in the shape of the format: 123.4 with two
    // integer digits gives **.*, and NaN and 1e300 are treated alike. Halves round upwards, so
    // 1.25 becomes 1.3 but -1.25 becomes -1.2. A negative value that rounds to zero keeps its
    // minus, and more than 18 fraction digits are cut to 18.
    for (const Case& c : std::vector<Case>{{0, 4, 0, 0, 12, u"12.0000"},
                                           {0, 4, 0, 0, -0.5, u"-0.5000"},
                                           {0, 4, 0, 0, 1, u"1.0000"},
                                           {0, 4, 2, 0, 1, u"1"},
                                           {0, 2, 2, 0, 3.10, u"3.1"},
                                           {0, 2, 2, 0, 3.00, u"3"},
                                           {0, 2, 1, 0, 3.00, u"3."},
                                           {0, 0, 0, 0, 12, u"12."},
                                           {0, 3, 3, 0, 12.7, u"13"},
                                           {2, 1, 0, 0, 123.4, u"**.*"},
                                           {2, 1, 3, 0, 123.4, u"**"},
                                           {0, 1, 0, 0, 1.25, u"1.3"},
                                           {0, 1, 0, 0, -1.25, u"-1.2"},
                                           {0, 1, 0, 0, -0.01, u"-0.0"},
                                           {0, 1, 0, 1, 2, u" 2.0"},
                                           {0, 1, 0, 2, 2, u"+2.0"},
                                           {0, 4, 0, 0, 999999.9999, u"999999.9999"},
                                           {0, 4, 0, 0, 429496.73, u"429496.7300"},
                                           {0, 4, 0, 0, -2147483648.0, u"-2147483648.0000"},
                                           {0, 18, 0, 2, 18.0, u"+18.000000000000000000"},
                                           {0, 30, 0, 0, 1.0, u"1.000000000000000000"},
                                           {0, 2, 0, 0, 1e300, u"*.**"},
                                           {3, 2, 0, 0, std::numeric_limits<double>::quiet_NaN(), u"***.**"}}) {
        // One checker serves all the rows, so both settings are made anew for each and none
        // carries over.
        check.SetDigits(c.integerDigits, c.fractionDigits, c.digitMode);
        check.SetSignMode(c.signMode);
        uni16string text;
        EXPECT_TRUE(check.Format(c.value, text));
        EXPECT_EQ(text, c.text) << c.value;
    }
    // The widest text: every integer digit of 64 bits, 18 fraction digits
    // and a sign.
    check.SetDigits(0, 18, 0);
    uni16string text;
    check.Format(-18446744073709549568.0 / 1e18, text);
    EXPECT_EQ(text, u"-18.446744073709549568");
    check.SetDigits(0, 0, 3);
    // This is 2^64 less 2048, the largest magnitude below 2^64 that a double can hold, so every
    // digit must come out exactly.
    check.Format(-18446744073709549568.0, text);
    EXPECT_EQ(text, u"-18446744073709549568");
}

TEST(CheckDataTest, SpinStepsGoToTheNextMultiple) {
    FakePane pane;
    Description description({{"maxv", 4}});
    KvelUI::KvelUICheckDataValue check(&pane, &description);
    // The step is 1 by default. From 2.3 a step goes to the neighbouring multiple, 3 or 2, and not
    // to 3.3 or 1.3.
    check.SetValue(2.3);
    check.StepUp();
    EXPECT_EQ(check.GetValue(), 3);
    EXPECT_EQ(pane.fText, u"3.0000");
    check.StepDown();
    EXPECT_EQ(check.GetValue(), 2);
    check.SetValue(2.3);
    check.StepDown();
    EXPECT_EQ(check.GetValue(), 2);
    check.SetValue(4);
    // The next multiple would be 5, above the maximum of 4, so the value stays.
    check.StepUp();
    EXPECT_EQ(check.GetValue(), 4);
    check.SetStep(0.5);
    // 4 is already a multiple of 0.5, so a full step is taken to 3.5. A step of 0 afterwards
    // changes nothing.
    check.StepDown();
    EXPECT_EQ(check.GetValue(), 3.5);
    check.SetStep(0);
    check.StepDown();
    EXPECT_EQ(check.GetValue(), 3.5);
}

TEST(CheckDataTest, IPv4AddressesAreHeldToFourBytes) {
    struct Case {
        const char16_t* text;
        const char16_t* shown;
    };
    // Each part is held to 0 to 255, even one too large for 32 bits, leading zeros go and a fifth
    // part is dropped. Too few parts or a part that is no number bring the committed address back,
    // but "abc", which has no dots at all, is left as typed.
    for (const Case& c : std::vector<Case>{{u"192.168.001.300", u"192.168.1.255"},
                                           {u"10.0.0", u"1.1.1.1"},
                                           {u"1.2.3.4.5", u"1.2.3.4"},
                                           {u"abc", u"abc"},
                                           {u"1.x.3.4", u"1.1.1.1"},
                                           {u"-5.99999999999.3.4", u"0.255.3.4"}}) {
        FakePane pane;
        KvelUI::KvelUICheckDataIP check(&pane, nullptr);
        EXPECT_EQ(check.GetKind(), FourCharCode("cdip"));
        pane.fText = u"1.1.1.1";
        check.AcceptPaneText();
        Commit(pane, check, c.text);
        EXPECT_EQ(pane.fText, c.shown);
    }
}

TEST(CheckDataTest, DatesAreReadInTheLocalesOrder) {
    // Set before the checker is made and held for the whole test, since the expected order of day,
    // month and year depends on it.
    ovtest::ScopedEnv locale("LC_ALL", "de_DE.UTF-8");
    FakePane pane;
    KvelUI::KvelUICheckDataDateTime check(&pane, nullptr);
    EXPECT_EQ(check.GetKind(), FourCharCode("dati"));
    EXPECT_TRUE(check.SetDateTimeText("2009-12-24T13:45:06Z"));
    // The time is shown as given, 13:45:06, with no shift from UTC to a local zone.
    EXPECT_EQ(pane.fText, u"24.12.09 13:45:06");
    // Day first, so this is 1 February and not 2 January. The missing time becomes midnight.
    Commit(pane, check, u"1.2.2003");
    EXPECT_EQ(check.GetDateTime().GetDate(), KvelSys::Date(2003, 2, 1));
    EXPECT_EQ(pane.fText, u"01.02.03 00:00:00");
    // The answer is true even for text that is no date; the invalid date afterwards is what tells
    // the two apart.
    EXPECT_TRUE(check.SetDateTimeText("not a date"));
    EXPECT_FALSE(check.GetDateTime().IsValid());
}

TEST(CheckDataTest, UnitValuesShowTheirUnit) {
    FakePane pane;
    Description description({{"unit", 1}, {"fdig", 2}});
    KvelUI::KvelUICheckDataUnitValue check(&pane, &description);
    EXPECT_EQ(check.GetKind(), FourCharCode("uval"));
    EXPECT_EQ(check.GetUnit(), 1);
    double value = 0;
    // A number without a unit takes the one named before it: 1 in + 1 in is 50.8 mm. A factor has
    // no unit, so 2 cm * 2 is 20 mm times 2, or 40. With no unit named, the field's own applies.
    EXPECT_TRUE(check.Evaluate(u"1 in+1", value));
    EXPECT_DOUBLE_EQ(value, 50.8);
    EXPECT_TRUE(check.Evaluate(u"2 cm * 2", value));
    EXPECT_DOUBLE_EQ(value, 40);
    EXPECT_TRUE(check.Evaluate(u"3 ", value));
    EXPECT_DOUBLE_EQ(value, 3);
    check.SetValue(25.4);
    EXPECT_EQ(pane.fText, u"25.40mm");
    // Changes how the value is shown, not the value: 25.4 mm now reads as 1.00in.
    check.SetUnit(4, 1);
    EXPECT_EQ(pane.fText, u"1.00in");
    check.SetScale(2);
    EXPECT_TRUE(check.Evaluate(u"1 in", value));
    // The scale divides what is typed: 25.4 mm over 2 is 12.7.
    EXPECT_DOUBLE_EQ(value, 12.7);
    // Steps go in the shown unit: 12.7 × 2 mm is one inch.
    check.SetValue(12.7);
    check.StepUp();
    // One shown inch steps to two, 50.8 mm, which the scale of 2 turns into a held value of 25.4.
    EXPECT_DOUBLE_EQ(check.GetValue(), 25.4);
    // Units the attribute does not take keep the default.
    Description other({{"unit", 7}, {"unip", 2}});
    KvelUI::KvelUICheckDataUnitValue square(&pane, &other);
    EXPECT_EQ(square.GetUnit(), 0);
    EXPECT_EQ(square.GetUnitPower(), 2);
}

TEST(CheckDataTest, UnitFieldsFollowTheirSystem) {
    FakePane first, second;
    Description inSystem({{"unis", 0}, {"mdig", 2}});
    Description inOther({{"unis", 44}});
    KvelUI::KvelUICheckDataUnitValue a(&first, &inSystem);
    KvelUI::KvelUICheckDataUnitValue b(&second, &inOther);
    // The system's unit and format are set explicitly, because they live outside the two checkers
    // and the expected texts depend on them.
    ASSERT_TRUE(KvelUI::SetUnitSystemUnit(0, 1, 1));
    ASSERT_TRUE(KvelUI::SetUnitSystemFormat(0, 0, 0, 2, 2));
    a.SetValue(25.4);
    b.SetValue(25.4);
    // What system 44 shows does not matter here, so its text is remembered and compared instead of
    // being spelled out.
    const uni16string shownByB = second.fText;
    EXPECT_EQ(first.fText, u"25.4mm");
    EXPECT_TRUE(KvelUI::SetUnitSystemUnit(0, 4, 1));
    // No value was set again: changing the system alone rewrote and redrew the first field, while
    // the one on system 44 kept its text and was not redrawn.
    EXPECT_EQ(first.fText, u"1in");
    EXPECT_GE(first.fRedraws, 1);
    EXPECT_EQ(second.fText, shownByB);
    EXPECT_EQ(second.fRedraws, 0);
    EXPECT_EQ(a.GetUnit(), 4);
}

}  // namespace
