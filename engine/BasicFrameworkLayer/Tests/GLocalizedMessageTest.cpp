/*
 * Builds messages from literal patterns or string ids, adds typed arguments, and checks the text
 * they expand to. The fixture loads two small tables, English and French, into the static
 * GStringTable that message lookups use. Format works in the one language it is given and reports
 * failure, while GetText starts from the current language and can fall back to English. Lengths
 * depend on a further piece of shared state, the unit in the registered user preferences.
 */
#include "GLocalizedMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GASCIIEncoding.h"
#include "GPathName.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "StringTestSupport.h"

namespace {

using strtest::A;
using strtest::Utf8;

GLocalizedMessage Literal(const char* text) { return GLocalizedMessage(A(text)); }

class GLocalizedMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        GStringTable::Terminate();
        // French has no 930001 or 930003, which gives the tests ids that resolve in English but
        // fail in French.
        const GStringTableItem english[] = {
            {930000, "Page %1 of %2"}, {930001, "Only in English"}, {930002, "Hello"}, {930003, "points"}};
        const GStringTableItem french[] = {{930000, "Page %1 sur %2"}, {930002, "Bonjour"}};
        // The last argument is the number of items in the array and has to be changed together
        // with it.
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", english, 4);
        GStringTable::AddStrings(GBuffer("frFR"), "WinAnsiEncoding", french, 2);
    }
    void TearDown() override {
        GStringTable::Terminate();
        // The module registry is static, so a unit left registered would change how lengths print
        // in later tests. This also runs after tests that registered no module.
        GPrefModule::Unregister(GPrefModule::kUserModule);
    }
};

// Emptiness depends on the pattern or id, not on the arguments: an added integer leaves a message
// empty, while an id counts as content even though the fixture defines no text for it.
TEST_F(GLocalizedMessageTest, EmptyMessages) {
    EXPECT_TRUE(GLocalizedMessage().IsEmpty());
    GLocalizedMessage withArguments;
    withArguments.AddInt(3);
    EXPECT_TRUE(withArguments.IsEmpty());
    EXPECT_FALSE(GLocalizedMessage(2450).IsEmpty());
    EXPECT_FALSE(Literal("x").IsEmpty());
    EXPECT_EQ(Utf8(GLocalizedMessage().GetText()), "");
}

TEST_F(GLocalizedMessageTest, LiteralWithAStringArgument) {
    GLocalizedMessage message = Literal("Cannot open %1.");
    message.AddString(A("report.pdf"));
    EXPECT_EQ(Utf8(message.GetText()), "Cannot open report.pdf.");
    // Without arguments nothing is substituted.
    EXPECT_EQ(Utf8(Literal("100%1 sure").GetText()), "100%1 sure");
}

TEST_F(GLocalizedMessageTest, EveryKindOfArgument) {
    GLocalizedMessage message = Literal("%1|%2|%3|%4|%5|%6|%7|%8");
    message.AddStringID(930002);
    message.AddInt(-42);
    message.AddString(GString("gr\xC3\xBC\xC3\x9F", GUTF8Encoding::Instance()));
    message.AddPathName(GPathName("/data/my file.pdf"));
    // The nested message fills %1 and %2 of its own pattern, independent of the outer numbering,
    // and is resolved in the language passed to the outer Format: "Page 2 of 7" becomes "Page 2
    // sur 7".
    GLocalizedMessage nested(930000);
    nested.AddInt(2);
    nested.AddInt(7);
    message.AddMessage(nested);
    message.AddLength(12.5);
    message.AddLength(1.0 / 3.0);
    message.AddStringID(999999);  // no text: an empty argument
    EXPECT_EQ(message.ArgumentCount(), 8);
    // Argument indexes start at 0 while placeholders start at 1, so index 4 is the nested message
    // shown at %5.
    EXPECT_EQ(message.ArgumentKindAt(4), GLocalizedMessage::kMessageArgument);

    GString out;
    ASSERT_TRUE(message.Format(A("enUS"), out));
    EXPECT_EQ(Utf8(out), "Hello|-42|gr\xC3\xBC\xC3\x9F|/data/my file.pdf|Page 2 of 7|12.5 pt|0.333333333 pt|");
    ASSERT_TRUE(message.Format(A("frFR"), out));
    EXPECT_EQ(Utf8(out), "Bonjour|-42|gr\xC3\xBC\xC3\x9F|/data/my file.pdf|Page 2 sur 7|12.5 pt|0.333333333 pt|");
}

TEST_F(GLocalizedMessageTest, LengthsAreShownInTheUsersUnit) {
    auto* user = new GPrefMemoryModule;
    GPrefModule::Register(GPrefModule::kUserModule, user, true);
    GLocalizedMessage message = Literal("%1 / %2 / %3");
    message.AddLength(72.0);
    message.AddLength(12.5);
    message.AddLength(1.0 / 3.0);
    GString out;
    user->Set("General", "Unit", A("in"));
    ASSERT_TRUE(message.Format(A("enUS"), out));
    // Inches get one decimal more than the nine of points.
    EXPECT_EQ(Utf8(out), "1 in / 0.1736111111 in / 0.0046296296 in");
    user->Set("General", "Unit", A("mm"));
    ASSERT_TRUE(message.Format(A("enUS"), out));
    // Millimetres are rounded to nine decimals: 12.5 * 25.4 / 72 = 4.409722222.
    EXPECT_EQ(Utf8(out), "25.4 mm / 4.409722222 mm / 0.117592593 mm");
    // Without a user module the unit goes back to points.
    GPrefModule::Unregister(GPrefModule::kUserModule);
    ASSERT_TRUE(message.Format(A("enUS"), out));
    EXPECT_EQ(Utf8(out), "72 pt / 12.5 pt / 0.333333333 pt");
}

TEST_F(GLocalizedMessageTest, CurrentLanguageThenEnglish) {
    ASSERT_TRUE(GStringTable::SetLanguage(A("frFR")));
    EXPECT_EQ(Utf8(GLocalizedMessage(930002).GetText()), "Bonjour");
    EXPECT_EQ(Utf8(GLocalizedMessage(930001).GetText()), "Only in English");
    // The old content shows that a failed Format clears its output instead of leaving it
    // untouched.
    GString out("stale");
    EXPECT_FALSE(GLocalizedMessage(930001).Format(A("frFR"), out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(Utf8(GLocalizedMessage(999999).GetText()), "");
    // Messages do not consult "Neutral".
    GStringTable::GetOrCreateTable(A("Neutral"))->Set(930010, A("Palvenne"), nullptr);
    EXPECT_EQ(Utf8(GStringTable::GetString(930010)), "Palvenne");
    EXPECT_EQ(Utf8(GLocalizedMessage(930010).GetText()), "");
}

// A nested message without text fails the whole outer message, unlike an unknown id added with
// AddStringID, which just becomes an empty argument.
TEST_F(GLocalizedMessageTest, NestedFailureFailsTheWhole) {
    GLocalizedMessage outer = Literal("before %1 after");
    outer.AddMessage(GLocalizedMessage(999999));
    GString out("stale");
    EXPECT_FALSE(outer.Format(A("enUS"), out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(Utf8(outer.GetText()), "");

    // In French the nested id fails, so the whole message falls back to English.
    ASSERT_TRUE(GStringTable::SetLanguage(A("frFR")));
    GLocalizedMessage mixed(930002);
    GLocalizedMessage joined = Literal("%1: %2");
    joined.AddMessage(mixed);
    joined.AddMessage(GLocalizedMessage(930001));
    // 930002 does have the French text "Bonjour", yet "Hello" is expected, because the languages
    // are not mixed within one message.
    EXPECT_EQ(Utf8(joined.GetText()), "Hello: Only in English");
}

TEST_F(GLocalizedMessageTest, AppendCases) {
    GLocalizedMessage b(930000);
    b.AddInt(1);
    b.AddInt(2);

    // An empty target takes over the id and arguments directly, without a wrapping pattern.
    GLocalizedMessage empty;
    empty.Append(b);
    EXPECT_EQ(empty.GetID(), 930000);
    EXPECT_EQ(empty.ArgumentCount(), 2);
    EXPECT_EQ(Utf8(empty.GetText()), "Page 1 of 2");

    GLocalizedMessage a = Literal("/x.pdf");
    a.Append(Literal(": "));
    a.Append(b);
    EXPECT_EQ(a.GetID(), 0);
    // Joining with b turns the target into a pattern of placeholders with nested messages as
    // arguments, so its id is 0. There are two arguments after two appends, not three: the earlier
    // literals do not stay separate at this level.
    EXPECT_EQ(Utf8(a.GetLiteralText()), "%1%2");
    ASSERT_EQ(a.ArgumentCount(), 2);
    EXPECT_EQ(a.ArgumentKindAt(0), GLocalizedMessage::kMessageArgument);
    EXPECT_EQ(a.ArgumentKindAt(1), GLocalizedMessage::kMessageArgument);
    EXPECT_EQ(Utf8(a.GetText()), "/x.pdf: Page 1 of 2");

    GLocalizedMessage unchanged = Literal("same");
    unchanged.Append(GLocalizedMessage());
    EXPECT_EQ(unchanged.ArgumentCount(), 0);
    EXPECT_EQ(Utf8(unchanged.GetLiteralText()), "same");

    // Source and target are the same object here, so Append must not change the target before it
    // has taken what it needs from the source.
    GLocalizedMessage twice = Literal("ab");
    twice.Append(twice);
    EXPECT_EQ(Utf8(twice.GetText()), "abab");
}

TEST_F(GLocalizedMessageTest, CopiesAreDeep) {
    std::unique_ptr<GLocalizedMessage> source(new GLocalizedMessage(A("%1 %2 %3 %4 %5")));
    source->AddString(A("s"));
    source->AddPathName(GPathName("/p"));
    GLocalizedMessage inner(930002);
    source->AddMessage(inner);
    source->AddLength(2);
    source->AddStringID(930003);
    GLocalizedMessage copy(*source);
    GLocalizedMessage assigned;
    assigned = *source;
    // The copies are formatted after the source is destroyed, so an argument still shared with it
    // would be dangling.
    source.reset();
    EXPECT_EQ(Utf8(copy.GetText()), "s /p Hello 2 pt points");
    EXPECT_EQ(Utf8(assigned.GetText()), "s /p Hello 2 pt points");
    // Self-assignment must not release the arguments before copying them.
    const GLocalizedMessage& alias = assigned;
    assigned = alias;
    EXPECT_EQ(Utf8(assigned.GetText()), "s /p Hello 2 pt points");
    // Assigning a message over one that holds arguments replaces them.
    assigned = GLocalizedMessage(930002);
    EXPECT_EQ(assigned.ArgumentCount(), 0);
    EXPECT_EQ(Utf8(assigned.GetText()), "Hello");
}

}  // namespace
