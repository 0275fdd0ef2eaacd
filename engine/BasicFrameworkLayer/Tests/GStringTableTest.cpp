/*
 * Checks the shared tables of texts by id and language: how texts are registered, in which order a
 * lookup tries the tables, how a language is chosen, and what start-up and shut-down do.
 * GStringTable is used through static calls on one set of tables. A first lookup creates them with
 * the built-in texts, and Terminate drops them, so the fixture calls it before and after each
 * test. Most tests add a few texts with ids far from the built-in ones and then read them back,
 * some through references that have to stay valid as the tables grow.
 */
#include "GStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GASCIIEncoding.h"
#include "GBaseStrings.h"
#include "GMacRomanEncoding.h"
#include "GPlatformEncoding.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "StringTestSupport.h"

namespace {

using strtest::A;
using strtest::Utf8;

// Gives the stored bytes without converting them, so that line breaks and decoded hex texts can be
// checked exactly.
std::string Raw(const GString& text) {
    return std::string(reinterpret_cast<const char*>(text.Bytes().Data()), static_cast<size_t>(text.ByteLength()));
}

// Keeps the order of the list, which the tests on languages rely on.
std::vector<std::string> Codes(const GTable<GString>& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.Count(); ++i) out.push_back(Utf8(list[i]));
    return out;
}

// Every test starts from the tables as first use makes them and leaves them
// that way for the next.
class GStringTableTest : public ::testing::Test {
protected:
    void SetUp() override { GStringTable::Terminate(); }
    void TearDown() override { GStringTable::Terminate(); }

    // The item count is taken from the vector. An id of -1 in an item continues from the one
    // before.
    static void Add(const char* language, std::vector<GStringTableItem> items) {
        GStringTable::AddStrings(GBuffer(language), "WinAnsiEncoding", items.data(),
                                 static_cast<int32_t>(items.size()));
    }
};

TEST_F(GStringTableTest, FirstUseRegistersTheBaseTexts) {
    EXPECT_FALSE(GStringTable::IsInitialized());
    // This lookup is the first use, so the tables are made here and not by the fixture.
    const GString& text = GStringTable::GetString(2453);
    EXPECT_TRUE(GStringTable::IsInitialized());
    EXPECT_EQ(Utf8(text), "Unexpected end of data");
    EXPECT_EQ(text.Encoding(), GWinAnsiEncoding::Instance());
    EXPECT_EQ(kGBaseStringCount, 140);
    // Starting at -1 lets the same rule cover the first item, where an id of -1 would give 0.
    int32_t id = -1;
    for (int32_t i = 0; i < kGBaseStringCount; ++i) {
        // Follows the numbering rule of the registration, so each text is looked up under the id
        // it really received.
        id = kGBaseStrings[i].id == -1 ? id + 1 : kGBaseStrings[i].id;
        EXPECT_EQ(Utf8(GStringTable::GetString(id)), kGBaseStrings[i].text) << id;
    }

    struct Expected {
        int32_t id;
        const char* text;
    };
    // Written out here instead of taken from kGBaseStrings, so a slip in that table, such as a
    // missing text that shifts the ids after it, is noticed.
    const Expected expected[] = {
        {2450, "General Exception"},
        {2464, "Could not write data to file"},
        {40000, "File directory full"},
        {40010, "File or directory not found or incomplete path name"},
        {40073, "A Win32 System Error has occurred"},
        {40074, "A UNIX System Error has occurred"},
        {40079, "Opening %1 in the application %2"},
        {40091, "Internal error. Files are not locked. Please contact Palvenne Support (support@palvenne.com)."},
        {40106, "Application failed to execute the command"},
        {40155, "The message does not contain any data"},
        {40171, "Too many instances to the same shared memory object opened"},
        {40207, "Could not release event"},
        {40253,
         "System error, contact your System Administrator: \"The system lacked the necessary resources to create "
         "another thread, or the system-imposed limit on the total number of threads in a process would be "
         "exceeded.\""},
        {40256, "System error, contact your System Administrator: \"Error creating thread\""},
    };
    for (const Expected& e : expected) EXPECT_EQ(Utf8(GStringTable::GetString(e.id)), e.text) << e.id;
    // The gaps between the groups have no text.
    EXPECT_TRUE(GStringTable::GetString(40080).IsEmpty());
    EXPECT_TRUE(GStringTable::GetString(40257).IsEmpty());
}

TEST_F(GStringTableTest, AbsentIdGivesTheSharedEmptyString) {
    const GString& a = GStringTable::GetString(123456789);
    const GString& b = GStringTable::GetString(-5);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Encoding(), nullptr);
    // Every missing id shares one empty string, so a caller can keep the reference. It has no
    // encoding, unlike a registered text.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(&a, &GStringTable::GetLanguageString(A("enUS"), 123456789));
    // Starts with content to show that a failed lookup empties the result and does not leave the
    // old text in it.
    GString out("not empty");
    EXPECT_FALSE(GStringTable::GetString(123456789, out));
    EXPECT_TRUE(out.IsEmpty());
    out = A("not empty");
    EXPECT_FALSE(GStringTable::GetLanguageString(A("enUS"), 123456789, out));
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(GStringTableTest, LookupOrderIsNeutralThenCurrentThenEnglish) {
    Add("enUS", {{900001, "Hello"}, {900002, "Only in English"}});
    Add("frFR", {{900001, "Bonjour"}});
    GString current;
    GStringTable::GetCurrentLanguage(current);
    EXPECT_EQ(Utf8(current), "enUS");
    // The French text for the same id is already registered but plays no part until frFR is
    // current.
    EXPECT_EQ(Utf8(GStringTable::GetString(900001)), "Hello");

    EXPECT_TRUE(GStringTable::SetLanguage(A("frFR")));
    GStringTable::GetCurrentLanguage(current);
    EXPECT_EQ(Utf8(current), "frFR");
    EXPECT_EQ(Utf8(GStringTable::GetString(900001)), "Bonjour");
    EXPECT_EQ(Utf8(GStringTable::GetString(900002)), "Only in English");
    GString out;
    // A lookup in a named language does not fall back: 900002 exists only in English, so this
    // fails although GetString has just found it.
    EXPECT_FALSE(GStringTable::GetLanguageString(A("frFR"), 900002, out));

    // The Neutral table is asked first, so its text hides both the French and the English one.
    GStringTable::GetOrCreateTable(A("Neutral"))->Set(900001, A("Palvenne"), nullptr);
    EXPECT_EQ(Utf8(GStringTable::GetString(900001)), "Palvenne");
    EXPECT_TRUE(GStringTable::GetString(900001, out));
    EXPECT_EQ(Utf8(out), "Palvenne");
    // "Neutral" is not a language on offer.
    EXPECT_EQ(Codes(GStringTable::GetLanguages()), (std::vector<std::string>{"enUS", "frFR"}));
}

TEST_F(GStringTableTest, UnknownLanguageFallsBackToEnglish) {
    EXPECT_TRUE(GStringTable::SetLanguage(A("enUS")));
    // The second attempt meets a language whose search has already failed, and must give the same
    // answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(GStringTable::SetLanguage(A("xxXX")));
        GString current;
        GStringTable::GetCurrentLanguage(current);
        EXPECT_EQ(Utf8(current), "enUS");
        // The failed attempt must not leave an empty table behind, which would make the language
        // look known.
        EXPECT_EQ(GStringTable::FindTable(A("xxXX")), nullptr);
    }
    EXPECT_EQ(Utf8(GStringTable::GetString(2459)), "Action has been canceled");
}

TEST_F(GStringTableTest, FirstRegistrationWinsButExplicitReplacementDoesNot) {
    Add("enUS", {{900100, "first"}});
    // The id already present is passed over, but the new one in the same call is still added.
    Add("enUS", {{900100, "second"}, {900101, "new"}});
    EXPECT_EQ(Utf8(GStringTable::GetString(900100)), "first");
    EXPECT_EQ(Utf8(GStringTable::GetString(900101)), "new");
    // The base texts are not replaced by a later registration either.
    Add("enUS", {{2453, "something else"}});
    EXPECT_EQ(Utf8(GStringTable::GetString(2453)), "Unexpected end of data");
    // A text read from a file replaces the entry.
    GStringTable::GetOrCreateTable(A("enUS"))->Set(900100, A("from file"), GWinAnsiEncoding::Instance());
    EXPECT_EQ(Utf8(GStringTable::GetString(900100)), "from file");
}

TEST_F(GStringTableTest, MinusOneMeansPreviousIdPlusOne) {
    // Counting starts from -1, so the first item gets 0 and the second 1. The explicit 10 resets
    // the count, and the last item gets 11.
    Add("xxYY", {{-1, "zero"}, {-1, "one"}, {10, "ten"}, {-1, "eleven"}});
    const char* expected[] = {"zero", "one", "ten", "eleven"};
    const int32_t ids[] = {0, 1, 10, 11};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Utf8(GStringTable::GetLanguageString(A("xxYY"), ids[i])), expected[i]);
    EXPECT_EQ(GStringTable::FindTable(A("xxYY"))->Count(), 4);
}

TEST_F(GStringTableTest, LineBreaksBecomeThePlatformsAndHexTextsDecode) {
    Add("enUS", {{900200, "a\rb\nc\r\nd\n\re"}});
    // A lone \r and the pair \r\n each become one \n. The pair \n\r is not a unit, so it becomes
    // two breaks.
    EXPECT_EQ(Raw(GStringTable::GetString(900200)), "a\nb\nc\nd\n\ne");

    // 48 69 '\' 'n' 41 80 't' 42 A5 'n' '\' 'x': escapes after 0x5C, 0x80, 0xA5.
    const GStringTableItem hex[] = {{900201, "48695C6E418074" "42A56E5c78"}, {-1, "4"}};
    // The last argument marks the texts as hex digits, two to a byte, in upper or lower case.
    GStringTable::AddStrings(GBuffer("enUS"), "MacRomanEncoding", hex, 2, true);
    const GString& text = GStringTable::GetString(900201);
    // 5C 6E and A5 6E both become a line break and 80 74 a tab. 5C 78 is not an escape and stays
    // as a backslash and an x.
    EXPECT_EQ(Raw(text), "Hi\nA\tB\n\\x");
    EXPECT_EQ(text.Encoding(), GMacRomanEncoding::Instance());
    EXPECT_EQ(GStringTable::FindTable(A("enUS"))->Find(900201)->encoding, GMacRomanEncoding::Instance());
    // A lone digit makes no byte.
    EXPECT_TRUE(GStringTable::GetString(900202).IsEmpty());
    // The id is registered with an empty text, which GetString alone could not tell from a missing
    // id.
    EXPECT_TRUE(GStringTable::FindTable(A("enUS"))->Contains(900202));
}

TEST_F(GStringTableTest, EncodingFromName) {
    struct Case {
        const char* name;
        GEncoding* encoding;
    };
    // The name has to match exactly: other case, a trailing space, an empty name and a name
    // outside the known ones all give null.
    const Case cases[] = {
        {"WinAnsiEncoding", GWinAnsiEncoding::Instance()},
        {"MacRomanEncoding", GMacRomanEncoding::Instance()},
        {"UnicodeEncoding", GUnicodeEncoding::Instance()},
        {"ShiftJISEncoding", GPlatformEncoding::ShiftJIS()},
        {"winansiencoding", nullptr},
        {"WinAnsiEncoding ", nullptr},
        {"", nullptr},
        {"StandardEncoding", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(GStringTable::EncodingFromName(GBuffer(c.name)), c.encoding) << c.name;
}

TEST_F(GStringTableTest, HandedOutTextsSurviveOtherTablesAndTexts) {
    // Both references are taken before the tables grow and are read only at the end. If growing
    // moved the strings, they would point to memory no longer in use.
    const GString& base = GStringTable::GetString(2453);
    Add("frFR", {{900300, "texte"}});
    const GString& french = GStringTable::GetLanguageString(A("frFR"), 900300);

    // Enough texts to make every dictionary grow many times over.
    std::vector<std::string> texts;
    std::vector<GStringTableItem> items;
    // All texts are stored before a pointer to one is taken. A short text can lie inside the
    // string object itself, so growth of the vector would leave earlier pointers invalid.
    for (int32_t i = 0; i < 5000; ++i) texts.push_back("text " + std::to_string(i));
    for (int32_t i = 0; i < 5000; ++i) items.push_back({910000 + i, texts[static_cast<size_t>(i)].c_str()});
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", items.data(), 5000);
    GStringTable::AddStrings(GBuffer("frFR"), "WinAnsiEncoding", items.data(), 5000);
    // Forty more languages make the list of tables grow as well, not only the tables themselves.
    for (int lang = 0; lang < 40; ++lang) {
        const std::string code = "l" + std::to_string(lang);
        GStringTable::AddStrings(GBuffer(code.c_str()), "WinAnsiEncoding", items.data(), 200);
        GStringTable::FindTable(A(code.c_str()));
    }
    GStringTable::FindTable(A("deDE"));

    EXPECT_EQ(Utf8(base), "Unexpected end of data");
    EXPECT_EQ(Utf8(french), "texte");
    EXPECT_EQ(&base, &GStringTable::GetString(2453));
    // 914999 is 910000 plus the last index, so the texts were registered up to the end.
    EXPECT_EQ(Utf8(GStringTable::GetString(914999)), "text 4999");
}

TEST_F(GStringTableTest, StringRunStopsAtTheFirstGap) {
    // The ids are 920000, 920001 and 920002, then nothing at 920003, then 920004.
    Add("enUS", {{920000, "January"}, {-1, "February"}, {-1, "March"}, {920004, "May"}});
    GTable<GString> run;
    // Shows that the run replaces what the list held and is not appended to it.
    run.Append(A("left over"));
    GStringTable::GetStringRun(920000, run);
    EXPECT_EQ(Codes(run), (std::vector<std::string>{"January", "February", "March"}));
    // A run that starts at a missing id is empty; it does not move on to the next text.
    EXPECT_TRUE(GStringTable::GetStringRun(920003).IsEmpty());
    EXPECT_EQ(GStringTable::GetStringRun(920004).Count(), 1);
}

TEST_F(GStringTableTest, AvailableLanguagesAreComputedOncePerCycle) {
    Add("frFR", {{1, "un"}});
    EXPECT_EQ(Codes(GStringTable::GetAvailableLanguages()), (std::vector<std::string>{"enUS", "frFR"}));
    Add("deDE", {{1, "eins"}});
    // The list was worked out by the first call and is kept, so deDE does not appear although its
    // table exists by now.
    EXPECT_EQ(Codes(GStringTable::GetAvailableLanguages()), (std::vector<std::string>{"enUS", "frFR"}));
    // Shut-down also drops the kept list, so the next call works it out from the tables of the new
    // cycle.
    GStringTable::Terminate();
    Add("deDE", {{1, "eins"}});
    EXPECT_EQ(Codes(GStringTable::GetAvailableLanguages()), (std::vector<std::string>{"enUS", "deDE"}));
}

TEST_F(GStringTableTest, ExplicitStartUpAndShutDownCycles) {
    // The second round shows that nothing from the first one survives the shut-down or stands in
    // the way of a new start.
    for (int cycle = 0; cycle < 2; ++cycle) {
        GStringTable::Initialize();
        EXPECT_TRUE(GStringTable::IsInitialized());
        EXPECT_EQ(Codes(GStringTable::GetLanguages()), (std::vector<std::string>{"enUS"}));
        // The Neutral table exists from the start but is empty, and the list of languages leaves
        // it out.
        EXPECT_NE(GStringTable::FindTable(A("Neutral")), nullptr);
        EXPECT_EQ(GStringTable::FindTable(A("Neutral"))->Count(), 0);
        // The start-up registers the built-in texts after Initialize.
        EXPECT_TRUE(GStringTable::GetString(2453).IsEmpty());
        // An explicit Initialize does not bring the built-in texts, unlike a first use through a
        // lookup, so they are added by this call.
        GBaseAddStrings();
        EXPECT_EQ(Utf8(GStringTable::GetString(2453)), "Unexpected end of data");
        // A second Initialize finds the tables in place.
        GStringTable::Initialize();
        // The texts are still there, so the repeated call has not replaced the tables with empty
        // ones.
        EXPECT_EQ(Utf8(GStringTable::GetString(2453)), "Unexpected end of data");
        EXPECT_TRUE(GStringTable::SetLanguage(A("enUS")));
        GStringTable::Terminate();
        EXPECT_FALSE(GStringTable::IsInitialized());
    }
    // And first use after a shut-down starts over with the base texts.
    EXPECT_EQ(Utf8(GStringTable::GetString(2451)), "Out of memory");
}

}  // namespace

TEST_F(GStringTableTest, TheDefaultLanguageIsEnglishWhateverIsCurrent) {
    Add("deDE", {{5, "fuenf"}});
    // The German table exists through the text added above, so deDE can become current. The
    // default language must still be enUS.
    GStringTable::SetLanguage(GString("deDE"));
    GString language;
    GStringTable::GetDefaultLanguage(language);
    EXPECT_EQ(Utf8(language), "enUS");
}
