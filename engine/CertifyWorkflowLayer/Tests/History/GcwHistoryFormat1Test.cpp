// Where the dictionary form of the certified history is found and made, and
// the type rules of its readers: a value of another type counts as absent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GcwHistoryFormat1.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwTestSupport.h"

namespace gcwhistoryformat1test {

using gcwtest::U8;
namespace HK = GcwHistoryKeys;
namespace V = GcwHistoryValues;

class GcwHistoryFormat1Test : public golexertest::LexerTest {
protected:
    // Gives a handle onto the document's own catalog, not a detached copy: the tests put entries
    // through the temporary, as in Catalog().Put(...), and expect later lookups in fDoc to see
    // them.
    GADict Catalog() const {
        GADict catalog;
        fDoc.GetCatalog(catalog);
        return catalog;
    }
    GAObject Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GAObject Text(const char* text) const { return GAString(fDoc, GString(text), kGADirect); }
    GAObject Number(double value) const { return GANumber(fDoc, value, kGADirect); }
    GADict Dict() const { return GADict(fDoc, kGADirect); }
};

TEST_F(GcwHistoryFormat1Test, AHistoryNeedsTwoDictionaries) {
    GADict history;
    EXPECT_FALSE(GcwHistoryFormat1::FindHistory(fDoc, history));
    // A failed search must leave the caller's handle invalid, so that it cannot be mistaken for an
    // empty history.
    EXPECT_FALSE(history.IsValid());

    // The private dictionary of another type, then the history of another type.
    Catalog().Put(GName(HK::kPrivateDict), Name("VarnetWF"));
    EXPECT_FALSE(GcwHistoryFormat1::HasHistory(fDoc));
    GADict privateDict = Dict();
    Catalog().Put(GName(HK::kPrivateDict), privateDict);
    EXPECT_FALSE(GcwHistoryFormat1::HasHistory(fDoc));
    // privateDict refers to the dictionary already placed in the catalog, so a put through it
    // reaches the document without storing the dictionary there again.
    privateDict.Put(GName(HK::kHistory), GAArray(fDoc, kGADirect));
    EXPECT_FALSE(GcwHistoryFormat1::HasHistory(fDoc));
    privateDict.Put(GName(HK::kHistory), Text("VarnetWF"));
    EXPECT_FALSE(GcwHistoryFormat1::HasHistory(fDoc));

    GADict made = Dict();
    privateDict.Put(GName(HK::kHistory), made);
    ASSERT_TRUE(GcwHistoryFormat1::FindHistory(fDoc, history));
    // The search hands back the stored dictionary itself, so changes made through the found handle
    // reach the document.
    EXPECT_TRUE(history.IsSameObject(made));
    // An empty document handle has none, and says so quietly.
    EXPECT_FALSE(GcwHistoryFormat1::HasHistory(GADoc()));
}

TEST_F(GcwHistoryFormat1Test, WritersMakeWhatIsMissingIndirect) {
    // A number under the private key counts as missing, so the call below has to replace it before
    // it can place a history inside.
    Catalog().Put(GName(HK::kPrivateDict), Number(3));
    const GADict history = GcwHistoryFormat1::GetOrCreateHistory(fDoc);
    EXPECT_TRUE(history.IsIndirect());
    GADict privateDict;
    ASSERT_TRUE(V::GetDict(Catalog(), HK::kPrivateDict, privateDict));
    EXPECT_TRUE(privateDict.IsIndirect());
    GADict found;
    ASSERT_TRUE(GcwHistoryFormat1::FindHistory(fDoc, found));
    EXPECT_TRUE(found.IsSameObject(history));
    // Made once: other entries of the private dictionary stay.
    privateDict.Put(GName("ReportDatabase"), Number(1));
    // The second call must find what the first one made. A fresh private dictionary here would
    // lose the entry just put beside the history, which the next line looks for.
    EXPECT_TRUE(GcwHistoryFormat1::GetOrCreateHistory(fDoc).IsSameObject(history));
    EXPECT_TRUE(GcwHistoryFormat1::GetOrCreatePrivateDict(fDoc).Has(GName("ReportDatabase")));
}

// One session record field written with some type, read through the
// accessor its readers use.
struct FieldCase {
    const char* key;
    const char* stored;  // "name", "string" or "number"
    bool present;
    // For an absent field this is "0" with integers, because the accessor resets its output, and
    // empty with the other kinds.
    std::string value;  // what the accessor gives, as text
};

TEST_F(GcwHistoryFormat1Test, AValueOfAnotherTypeIsAbsent) {
    const std::vector<FieldCase> cases = {
        {HK::kStartTime, "name", true, "D:20240301101500Z"},
        {HK::kStartTime, "string", false, ""},
        {HK::kStartTime, "number", false, ""},
        {HK::kEndTime, "name", true, "D:20240301101500Z"},
        {HK::kDocState, "number", true, "3"},
        {HK::kDocState, "name", false, "0"},
        {HK::kDocState, "string", false, "0"},
        {HK::kComment, "string", true, "D:20240301101500Z"},
        {HK::kComment, "name", false, ""},
        {HK::kSessionEnv, "name", true, "D:20240301101500Z"},
        {HK::kSessionEnv, "string", false, ""},
        {HK::kVersion, "number", true, "3"},
        {HK::kVersion, "name", false, "0"},
    };
    // The reader of each key, giving presence and the value as text.
    const auto read = [](const GADict& record, const char* key, std::string& value) -> bool {
        // The key is a plain pointer, so it is wrapped to compare characters and not addresses.
        const std::string k(key);
        if (k == HK::kStartTime || k == HK::kEndTime) {
            GDate date(true);
            const bool present = V::GetDate(record, key, date);
            GBuffer text;
            if (present) date.ToPDFString(text);
            value = golexertest::Str(text);
            // An absent date must also read as the no-date value, so presence can be told from the
            // date as well as from the result.
            EXPECT_EQ(present, !V::IsNoDate(date));
            return present;
        }
        if (k == HK::kDocState || k == HK::kVersion) {
            // Starts at 7, which no case expects: an accessor that failed without touching its
            // output would give "7" instead of "0".
            int32_t state = 7;
            const bool present = V::GetInteger(record, key, state);
            value = std::to_string(state);
            return present;
        }
        // Filled beforehand so that a failed read which leaves the old text in place shows up
        // against the expected empty value.
        GString text("left over");
        const bool present = k == HK::kComment ? V::GetText(record, key, text) : V::GetNameText(record, key, text);
        value = U8(text);
        return present;
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " as " + c.stored);
        const GADict record = Dict();
        const std::string stored(c.stored);
        const char* text = "D:20240301101500Z";
        // The name and the string carry the same characters, so the type alone decides. With this
        // text kStartTime is present as a name and absent as a string, and kComment is the other
        // way round.
        record.Put(GName(c.key), stored == "name" ? Name(text) : stored == "string" ? Text(text) : Number(3));
        std::string value;
        EXPECT_EQ(read(record, c.key, value), c.present);
        EXPECT_EQ(value, c.value);
        // Absent altogether, and read from no dictionary at all.
        record.Remove(GName(c.key));
        // The value is not compared here, but for the two date keys the check inside the reader
        // still runs.
        EXPECT_FALSE(read(record, c.key, value));
        EXPECT_FALSE(read(GADict(), c.key, value));
    }
}

TEST_F(GcwHistoryFormat1Test, DatesAreNamesOfThePDFDateForm) {
    const GADict record = Dict();
    // The arguments run day, month, year and then the time, so 5, 6, 2023 is stored as 20230605;
    // the final true gives the "Z".
    const GDate utc(5, 6, 2023, 7, 8, 9, true);
    V::PutDate(fDoc, record, HK::kStartTime, utc);
    GBuffer stored;
    ASSERT_TRUE(V::GetName(record, HK::kStartTime, stored));
    EXPECT_EQ(golexertest::Str(stored), "D:20230605070809Z");
    GDate back;
    ASSERT_TRUE(V::GetDate(record, HK::kStartTime, back));
    EXPECT_EQ(back, utc);

    // The last three arguments are the sign, hours and minutes of the zone: -1, 5, 30 becomes
    // "-05'30'".
    const GDate ahead(5, 6, 2023, 7, 8, 9, -1, 5, 30);
    V::PutDate(fDoc, record, HK::kEndTime, ahead);
    ASSERT_TRUE(V::GetName(record, HK::kEndTime, stored));
    EXPECT_EQ(golexertest::Str(stored), "D:20230605070809-05'30'");
    ASSERT_TRUE(V::GetDate(record, HK::kEndTime, back));
    EXPECT_EQ(back, ahead);

    // 1 January 1900 is no date, and neither is a name that is no date.
    V::PutDate(fDoc, record, HK::kEndTime, V::NoDate());
    // The key held a real date until now, so putting the no-date value must not leave the old one
    // readable.
    EXPECT_FALSE(V::GetDate(record, HK::kEndTime, back));
    record.Put(GName(HK::kEndTime), Name("yesterday"));
    EXPECT_FALSE(V::GetDate(record, HK::kEndTime, back));
    // The name has the right type but no date in it, and the date left over from before must be
    // reset too.
    EXPECT_TRUE(V::IsNoDate(back));
}

TEST_F(GcwHistoryFormat1Test, ElementsOfArraysFollowTheSameRule) {
    GAArray stamp(fDoc, kGADirect);
    stamp.Append(Number(255));
    stamp.Append(Name("x"));
    stamp.Append(Dict());
    int32_t byte = -1;
    EXPECT_TRUE(V::GetInteger(stamp, 0, byte));
    EXPECT_EQ(byte, 255);
    EXPECT_FALSE(V::GetInteger(stamp, 1, byte));
    // The 255 read before must not survive a failed read.
    EXPECT_EQ(byte, 0);
    // The array holds three elements, so index 3 is the first one past the end; it and a negative
    // index count as absent.
    EXPECT_FALSE(V::GetInteger(stamp, 3, byte));
    EXPECT_FALSE(V::GetInteger(stamp, -1, byte));
    GADict element;
    EXPECT_TRUE(V::GetDict(stamp, 2, element));
    EXPECT_FALSE(V::GetDict(stamp, 0, element));
    // The handle was valid after index 2, so the failed read has to clear it.
    EXPECT_FALSE(element.IsValid());
    GBuffer name;
    EXPECT_TRUE(V::GetName(stamp, 1, name));
    EXPECT_EQ(golexertest::Str(name), "x");
    // The stamp array serves as the output here, so it should not be relied on as the source of
    // further checks after this.
    EXPECT_FALSE(V::GetArray(GAArray(), 0, stamp));
}

}  // namespace gcwhistoryformat1test
