// Field values: tags and the text form, dates and their formats, numbers,
// Unicode text, lists, the registry and the enumerator names.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "CDbaseAccessMySQL.h"
#include "DbaseQueries.h"
#include "DbaseTypes.h"

using namespace KvelDbaseLayer;

namespace {

// Pins down how field values turn into text, SQL and back. A value is set from text or a typed
// constructor, then read through GetText, its typed value, or GetSQLValue and GetSQLLiteral, which
// need the fixture's unconnected access. The text form pairs a type tag with the content, and the
// registry maps that tag to a function that makes the object. The registry outlives a single call,
// so the test that swaps an entry puts an ordinary one back. Failed parsing differs by type:
// numbers keep their old value, dates become zero and enumerators take a fallback.
class DbaseTypesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDbaseTypes(); }
    // Literals need an access; this one never connects (its escaping is the
    // library's for the client's character set).
    CDbaseAccessMySQL access;
};

TEST_F(DbaseTypesTest, TagsAndTheirTextForm) {
    struct Case {
        const CDbaseType* value;
        const char* type;
        const char* content;
    };
    CDbaseString text("abc");
    CDbaseFieldName name("name");
    CDbaseNULL null;
    CDbaseBlob blob;
    // The explicit length keeps the zero byte, where a plain literal would end at "a". The text
    // form holds the word BLOB instead of these bytes.
    blob.SetBytes(std::string("a\0b", 3));
    CDbaseList<CDbaseNumberType<long>> list;
    const Case cases[] = {{&text, "DbaseTypeID:1668510834", "abc"},
                          {&name, "DbaseTypeID:1684173936", "name"},
                          {&null, "DbaseTypeID:1853189228", ""},
                          {&blob, "DbaseTypeID:1651273570", "BLOB"},
                          {&list, "DbaseTypeID:1316318540", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, TypeIDToString(*c.value));
        EXPECT_EQ(c.content, ContentToString(*c.value));
    }
    // The numbers are written into the text form, and reading looks them up again. Changing one
    // would make texts written before unreadable or give them another class.
    EXPECT_EQ(1668510834u, kDbaseStringID);
    EXPECT_EQ(1717857901u, kDbaseFieldNameID);
    EXPECT_EQ(1970500722u, kDbaseUnicodeStringID);
    EXPECT_EQ(1819636596u, kDbaseLimitedUnicodeStringID);
    EXPECT_EQ(1668313975u, kDbasePasswordID);
    EXPECT_EQ(1970303863u, kDbaseUnicodePasswordID);
    EXPECT_EQ(1684108389u, kDbaseDateID);
    EXPECT_EQ(1819242087u, kDbaseLongID);
    EXPECT_EQ(1718382433u, kDbaseFloatID);

    auto back = ValueFromStrings("DbaseTypeID:1668510834", "abc");
    ASSERT_TRUE(back);
    ASSERT_EQ(kDbaseStringID, back->GetTypeID());
    EXPECT_EQ("abc", back->GetText());
    EXPECT_EQ("abc", static_cast<CDbaseString&>(*back).GetValue());

    // A field name reads back as a plain value, written as it is.
    auto plain = ValueFromStrings(TypeIDToString(name), ContentToString(name));
    ASSERT_TRUE(plain);
    EXPECT_EQ(kDbaseTypeID, plain->GetTypeID());
    EXPECT_EQ("name", plain->GetSQLLiteral(access));
    // Asking the registry for kDbaseFieldNameID directly does make a CDbaseFieldName, even though
    // the object then reports kDbaseTypeID. Use the cast, not the tag, to recognise one.
    std::unique_ptr<CDbaseType> created(CreateDbaseType(kDbaseFieldNameID, "name"));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(kDbaseTypeID, created->GetTypeID());
    EXPECT_NE(nullptr, dynamic_cast<CDbaseFieldName*>(created.get()));

    // The null tag has no maker in the registry, so a null comes back as an empty reference, which
    // callers must test for.
    EXPECT_FALSE(ValueFromStrings(TypeIDToString(null), ""));
    auto blobBack = ValueFromStrings(TypeIDToString(blob), ContentToString(blob));
    ASSERT_TRUE(blobBack);
    // The original bytes do not survive the text form: what returns is the four-letter
    // placeholder.
    EXPECT_EQ("BLOB", static_cast<CDbaseBlob&>(*blobBack).GetBytes());
    auto listBack = ValueFromStrings(TypeIDToString(list), "");
    ASSERT_TRUE(listBack);
    EXPECT_TRUE(static_cast<CDbaseList<CDbaseNumberType<long>>&>(*listBack).GetList().empty());
    EXPECT_EQ("(NULL)", listBack->GetSQLValue(access));
    // No number after the prefix, or an unregistered tag: no value.
    EXPECT_FALSE(ValueFromStrings("DbaseTypeID:", "x"));
    EXPECT_FALSE(ValueFromStrings("DbaseTypeID:-5", "x"));
    EXPECT_FALSE(ValueFromStrings("DbaseTypeID:12", "x"));
}

TEST_F(DbaseTypesTest, ATypeStringWithoutThePrefixIsRefused) {
    // A wrong prefix throws, unlike a right prefix with an unusable number, which gives an empty
    // reference. The match is by case and includes the colon, so the first two texts fail as well.
    for (const char* type : {"dbaseTypeID:1668510834", "DbaseTypeID", "", "generic"}) {
        try {
            ValueFromStrings(type, "abc");
            ADD_FAILURE() << type;
        } catch (const CannotParseStringException& e) {
            EXPECT_STREQ("Value should be of type DbaseTypeID", e.what());
        }
    }
}

TEST_F(DbaseTypesTest, TheNullFlag) {
    CDbaseString text("abc");
    text.SetNull(true);
    // GetSQLValue honours the null flag while GetSQLLiteral ignores it and quotes the text.
    // Statements that may hold nulls need the former.
    EXPECT_EQ("NULL", text.GetSQLValue(access));
    EXPECT_EQ("'abc'", text.GetSQLLiteral(access));
    // Setting a text does not clear the flag, so a reused value stays NULL in SQL until
    // SetNull(false) is called.
    text.SetText("def");
    EXPECT_TRUE(text.IsNull());
    CDbaseNULL null;
    EXPECT_TRUE(null.IsNull());
    std::unique_ptr<CDbaseType> copy(null.Clone());
    EXPECT_TRUE(copy->IsNull());
    EXPECT_EQ("NULL", copy->GetSQLLiteral(access));
}

TEST_F(DbaseTypesTest, DatesInBothServerFormsAndTheirLiterals) {
    struct Case {
        const char* text;
        int parts[6];
    };
    // A space or a T may separate date and time. A hyphen there is read as the sign of the hour,
    // giving -10. A missing time or a trailing space makes the whole parse fail, and the six parts
    // are then zero.
    const Case cases[] = {{"2012-05-06 10:11:12", {2012, 5, 6, 10, 11, 12}},
                          {"2012-05-06T10:11:12", {2012, 5, 6, 10, 11, 12}},
                          {"2012-05-06-10:11:12", {2012, 5, 6, -10, 11, 12}},
                          {"2012-05-06", {0, 0, 0, 0, 0, 0}},
                          {"2012-05-06 10:11:12 ", {0, 0, 0, 0, 0, 0}}};
    for (const auto& c : cases) {
        CDbaseDate date;
        date.SetText(c.text);
        const int parts[6] = {date.year, date.month, date.day, date.hour, date.minute, date.second};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(c.parts[i], parts[i]) << c.text << " part " << i;
        // The text is kept as given even when the parts could not be read.
        EXPECT_EQ(c.text, date.GetText());
    }
    CDbaseDate date;
    date.SetText("2012-05-06 10:11:12");
    EXPECT_EQ("'2012-05-06 10:11:12'", date.GetSQLLiteral(access));
    CDbaseDate shortDate;
    shortDate.SetText("2012-05-06");
    // The literal is built from the parts, not from the kept text, so a date without a time is
    // written as the zero date.
    EXPECT_EQ("'0000-00-00 00:00:00'", shortDate.GetSQLLiteral(access));
    EXPECT_EQ("datetime", date.GetSQLType(access));
}

TEST_F(DbaseTypesTest, DateFormats) {
    CDbaseDate date;
    date.SetText("2012-05-06 10:01:02");
    // A double letter pads to two digits and a single one does not: month 5 gives 05 or 5. Case
    // separates month M from minute m. A repeated YYYY is replaced once, and letters that are no
    // pattern pass through.
    const std::pair<const char*, const char*> cases[] = {
        {"YYYY-MM-DD", "2012-05-06"}, {"D.M.YYYY", "6.5.2012"}, {"MM/M", "05/5"},       {"hh:mm:ss", "10:01:02"},
        {"h:m:s", "10:1:2"},          {"YYYY YYYY", "2012 YYYY"}, {"abc", "abc"}};
    for (const auto& c : cases) EXPECT_EQ(c.second, date.Format(c.first)) << c.first;
}

TEST_F(DbaseTypesTest, Numbers) {
    CDbaseNumberType<long> fromValue(-42);
    EXPECT_EQ("-42", fromValue.GetText());
    EXPECT_EQ(-42, fromValue.GetValue());
    CDbaseNumberType<long> number;
    EXPECT_EQ("0", number.GetText());
    // Leading blanks are skipped and reading stops at the first character that does not fit, so
    // this gives 17.
    number.SetText(" 17 apples");
    EXPECT_EQ(17, number.GetValue());
    // Text without a leading number leaves the earlier value in place, and so does the number
    // below, which is beyond the 32-bit range. A caller cannot tell from the value that SetText
    // failed.
    number.SetText("apples");
    EXPECT_EQ(17, number.GetValue());
    number.SetText("99999999999");
    EXPECT_EQ(17, number.GetValue());
    CDbaseNumberType<float> real;
    real.SetText("2.5");
    EXPECT_FLOAT_EQ(2.5f, real.GetValue());
    EXPECT_EQ("2.5", real.GetText());
    EXPECT_EQ("2.5", real.GetSQLLiteral(access));
    EXPECT_EQ("int(11)", real.GetSQLType(access));
    EXPECT_EQ("int(11)", number.GetSQLType(access));
}

// A number's literal is its text only when the whole text is a number: any
// other text would reach the statement unquoted.
TEST_F(DbaseTypesTest, ANumberLiteralNeverCarriesOtherText) {
    struct Case {
        const char* text;
        const char* longLiteral;
        const char* floatLiteral;
    };
    // Where text follows the number, the literal falls back to the parsed value. For 2.5e3 a long
    // stops at the point and gives 2, while a float keeps the text as written. For 1e999 a long
    // reads 1, but a float overflows and stays 0.
    const Case cases[] = {{"12", "12", "12"},
                          {"-7", "-7", "-7"},
                          {"1; DROP TABLE x", "1", "1"},
                          {" 17 apples", "17", "17"},
                          {"2.5e3", "2", "2.5e3"},
                          {"3 OR 1=1", "3", "3"},
                          {"apples", "0", "0"},
                          {"1e999", "1", "0"},
                          {"", "0", "0"}};
    for (const auto& c : cases) {
        // A new object for each case matters: a failed parse keeps the old value, so a reused one
        // would show the previous number instead of 0.
        CDbaseNumberType<long> number;
        number.SetText(c.text);
        EXPECT_EQ(c.longLiteral, number.GetSQLValue(access)) << c.text;
        CDbaseNumberType<float> real;
        real.SetText(c.text);
        EXPECT_EQ(c.floatLiteral, real.GetSQLValue(access)) << c.text;
    }
}

TEST_F(DbaseTypesTest, UnicodeText) {
    CDbaseUnicodeString accented(KvelSys::Core::uni16string(u"\u00e9"));
    EXPECT_EQ("\xC3\xA9", accented.GetText());
    // A lone E9 byte is not valid UTF-8. The decoded value becomes empty, yet the bytes stay
    // available as text, so an empty value does not mean an empty text.
    accented.SetText("\xE9");
    EXPECT_TRUE(accented.GetValue().empty());
    EXPECT_EQ("\xE9", accented.GetText());
    // A surrogate pair becomes one four-byte sequence and decodes back.
    CDbaseUnicodeString pair(KvelSys::Core::uni16string(u"\U0001F600"));
    EXPECT_EQ("\xF0\x9F\x98\x80", pair.GetText());
    EXPECT_EQ(4u, pair.GetTextLength());
    CDbaseUnicodeString decoded;
    decoded.SetText(pair.GetText());
    EXPECT_EQ(KvelSys::Core::uni16string(u"\U0001F600"), decoded.GetValue());
    // Up to the first zero unit.
    CDbaseUnicodeString cut(KvelSys::Core::uni16string(u"ab\0cd", 5));
    EXPECT_EQ("ab", cut.GetText());

    CDbaseLimitedUnicodeString limited;
    // Twice the maximum length goes in and comes out uncut: the limit shapes the column type and
    // does not shorten the value.
    limited.SetText(std::string(2000, 'x'));
    EXPECT_EQ("'" + std::string(2000, 'x') + "'", limited.GetSQLLiteral(access));
    EXPECT_EQ(1000, CDbaseLimitedUnicodeString::GetMaxLength());
    EXPECT_EQ("varchar(1000) unicode", limited.GetSQLType(access));
    EXPECT_EQ("varchar(1024) unicode", accented.GetSQLType(access));
}

TEST_F(DbaseTypesTest, Lists) {
    // An empty list still has to give valid SQL. IN () is a syntax error in MySQL, while IN (NULL)
    // matches no row.
    EXPECT_EQ("(NULL)", CDbaseList<CDbaseNumberType<long>>().GetSQLValue(access));
    std::vector<CDbaseNumberType<long>> numbers = {CDbaseNumberType<long>(1), CDbaseNumberType<long>(2),
                                                   CDbaseNumberType<long>(3)};
    EXPECT_EQ("(1,2,3)", CDbaseList<CDbaseNumberType<long>>(numbers).GetSQLValue(access));
    // The elements are written through their null flag, so a marked one becomes NULL in its place
    // and the others keep theirs.
    numbers[1].SetNull(true);
    EXPECT_EQ("(1,NULL,3)", CDbaseList<CDbaseNumberType<long>>(numbers).GetSQLValue(access));
    EXPECT_EQ("", CDbaseList<CDbaseNumberType<long>>(numbers).GetSQLType(access));
    // The day count is signed and the time is fixed at midnight: 0 is the start of today and -3
    // the start of the day three days ago. The leading space is part of the result.
    EXPECT_EQ(" CONCAT( DATE_ADD( CURDATE(), INTERVAL 0 DAY), ' 00:00:00')", access.GetSQLLiteral(RelativeDayCount{0}));
    EXPECT_EQ(" CONCAT( DATE_ADD( CURDATE(), INTERVAL -3 DAY), ' 00:00:00')",
              access.GetSQLLiteral(RelativeDayCount{-3}));
}

// Stands in for the normal string maker. The null flag makes its objects recognisable, and the
// caller owns the returned pointer.
CDbaseType* MakeMarkedString() {
    CDbaseString* value = new CDbaseString();
    value->SetNull(true);
    return value;
}
CDbaseType* MakeString() { return new CDbaseString(); }

TEST_F(DbaseTypesTest, TheRegistry) {
    std::unique_ptr<CDbaseType> unknown(CreateDbaseType(kDbaseNULLID, ""));
    EXPECT_EQ(nullptr, unknown);
    // Registering a tag again replaces its maker. The flag seen below proves that the repeated
    // RegisterDbaseTypes did not put the standard one back.
    RegisterDbaseType(kDbaseStringID, &MakeMarkedString);
    RegisterDbaseTypes();  // a second call registers nothing
    std::unique_ptr<CDbaseType> marked(CreateDbaseType(kDbaseStringID, "x"));
    ASSERT_NE(nullptr, marked);
    EXPECT_TRUE(marked->IsNull());
    // Puts an unmarked maker back. Without this, strings created by later tests in the same
    // process would come out as null.
    RegisterDbaseType(kDbaseStringID, &MakeString);
    std::unique_ptr<CDbaseType> plain(CreateDbaseType(kDbaseStringID, "x"));
    EXPECT_FALSE(plain->IsNull());
    // A created object starts with a count of zero, as no DbaseTypeRef holds it yet, so the
    // unique_ptr here may delete it.
    EXPECT_EQ(0, plain->GetReferenceCount());
    // Each registered tag gives its class, its text parsed.
    const DbaseTypeID tags[] = {kDbaseTypeID, kDbaseDateID, kDbaseStringID, kDbaseUnicodeStringID,
                                kDbaseLimitedUnicodeStringID, kDbasePasswordID, kDbaseUnicodePasswordID,
                                kDbaseBlobID, kDbaseLongID, kDbaseFloatID, kDbaseNumberListID};
    for (DbaseTypeID tag : tags) {
        std::unique_ptr<CDbaseType> value(CreateDbaseType(tag, "7"));
        ASSERT_NE(nullptr, value) << tag;
        EXPECT_EQ(tag, value->GetTypeID());
    }
}

TEST_F(DbaseTypesTest, EnumeratorNamesAndTheirFallbacks) {
    // Starting from kMore makes the fallback visible: an unknown name sets kLess instead of
    // leaving the variable alone. Names match by case, so "kequal" falls back too.
    ClauseCondition condition = kMore;
    ContentFromString("kEqual", condition);
    EXPECT_EQ(kEqual, condition);
    ContentFromString("kequal", condition);
    EXPECT_EQ(kLess, condition);
    condition = kMore;
    ContentFromString("", condition);
    EXPECT_EQ(kLess, condition);
    // An operator outside the enumeration is written as kAND, so reading that text back gives a
    // valid operator but not the original number.
    EXPECT_EQ("kAND", ContentToString(static_cast<ClauseOperator>(7)));
    EXPECT_EQ("kIn", ContentToString(kIn));
    EXPECT_EQ(std::string("kIn"), ClauseConditionNames()[10].name);
    ClauseBracket bracket = kBracketNone;
    // Reading ends at the first blank, so words after the name are ignored.
    ContentFromString("kBracketClose trailing", bracket);
    EXPECT_EQ(kBracketClose, bracket);
    std::ostringstream out;
    out << kClauseOperatorNone;
    EXPECT_EQ("kClauseOperatorNone", out.str());
    int number = 5;
    ContentFromString("12", number);
    EXPECT_EQ(12, number);
    // A plain int becomes 0 when the text is no number, unlike CDbaseNumberType, which keeps its
    // previous value.
    ContentFromString("none", number);
    EXPECT_EQ(0, number);
}

}  // namespace
