// Query objects without a server: their parts, records and text form.
#include <gtest/gtest.h>

#include <functional>

#include "DbaseAccess.h"
#include "DbaseQueries.h"

using namespace KvelDbaseLayer;

namespace {

// Exercises the query classes with a null access, so that building, serializing and parsing work
// while running a query ends in an exception. The tests fill a query through its setters, then
// look at it through GetParts, its getters or the text from Serialize, which Parse loads into a
// second query. Value types are registered before each test because parsing creates values from
// their type tags. A text of the wrong overall shape leaves a query untouched, but one that breaks
// inside a list leaves a mix of new and old parts.
class DbaseQueriesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDbaseTypes(); }
};

TEST_F(DbaseQueriesTest, RecordsAndFields) {
    CSelectQuery<CGenericRecord> query(nullptr);
    EXPECT_EQ(0u, query.GetRecordCount());
    // An index past the end gives an empty record instead of failing, so index 0 is usable here
    // although the count is zero.
    const CGenericRecord empty = query.GetRecord(0);
    const CDbaseType& missing = empty.GetField("anything");
    EXPECT_EQ(kDbaseNULLID, missing.GetTypeID());
    // Comparing addresses, not contents, shows that different records and different names share
    // one null object for a missing field. Callers can hold the reference after the record is
    // gone.
    EXPECT_EQ(&missing, &query.GetRecord(5).GetField("other"));

    CGenericRecord record;
    record.GetData().SetField("settings.id", DbaseTypeRef(new CDbaseString("7")));
    EXPECT_EQ("7", record.GetField("settings.id").GetText());
    // Field names match by case, so this lookup misses and falls back to the shared null object.
    EXPECT_EQ(&missing, &record.GetField("Settings.ID"));
    // Copies share their data.
    CGenericRecord copy = record;
    copy.GetData().SetField("settings.id", DbaseTypeRef(new CDbaseString("8")));
    EXPECT_EQ("8", record.GetField("settings.id").GetText());
}

TEST_F(DbaseQueriesTest, FieldsAndClauses) {
    CSelectQuery<CGenericRecord> query(nullptr);
    query.SetTable("t");
    query.AddField("name", kDbaseStringID, "");
    query.AddField("id", kDbaseLongID, "i");
    // Adding a name again keeps the first type, here kDbaseStringID, and the second call
    // contributes just its alias.
    query.AddField("name", kDbaseLongID, "n");
    // The operator goes in even though the where list is empty, so one call yields two entries:
    // kAND, then the condition.
    query.AddAndWhereClause("a", CDbaseString("x"), kEqual, 0);
    CSelectQueryParts parts;
    query.GetParts(parts);
    ASSERT_EQ(2u, parts.fields.size());
    EXPECT_EQ(kDbaseStringID, parts.fields["name"]);
    // The alias of a field first added without one is taken.
    EXPECT_EQ(2u, parts.aliases.size());
    EXPECT_EQ("i", parts.aliases["id"]);
    EXPECT_EQ("n", parts.aliases["name"]);
    ASSERT_EQ(2u, parts.whereClauses.size());
    EXPECT_TRUE(parts.whereClauses[0].IsOperator());
    EXPECT_EQ(kAND, parts.whereClauses[0].clauseOperator);
    EXPECT_EQ(kEqual, parts.whereClauses[1].condition);

    CDeleteQuery remove(nullptr);
    remove.AddWhereClause("a", CDbaseString("x"), kEqual, 0);
    // A delete query joins conditions by itself: the second call first inserts kAND, which makes
    // three entries. A select query's AddWhereClause inserts no operator, so there the caller adds
    // it.
    remove.AddWhereClause("b", CDbaseString("y"), kEqual, 0);
    ASSERT_EQ(3u, remove.GetWhereClauses().size());
    EXPECT_EQ(kClauseOperatorNone, remove.GetWhereClauses()[0].clauseOperator);
    EXPECT_EQ(kAND, remove.GetWhereClauses()[1].clauseOperator);

    CInsertQuery<CGenericRecord> insert(nullptr);
    CDbaseString value("first");
    insert.SetField("a", value);
    // SetField stores a copy of the value. Setting the same name again replaces that copy, and the
    // later change to "changed" does not reach the query.
    value.SetText("second");
    insert.SetField("a", value);
    value.SetText("changed");
    ASSERT_EQ(1u, insert.GetFields().size());
    EXPECT_EQ("second", insert.GetFields().at("a")->GetText());
}

TEST_F(DbaseQueriesTest, WithoutAnAccessNothingRuns) {
    CSelectQuery<CGenericRecord> query(nullptr);
    CInsertQuery<CGenericRecord> insert(nullptr);
    CDeleteQuery remove(nullptr);
    // The lambdas hold references to the three queries, which stay alive until the loop has ended.
    // Each overload is listed so that none can reach for the null access before the check.
    const std::function<void()> runs[] = {[&] { query.Execute(); },
                                          [&] { query.Execute(nullptr); },
                                          [&] { query.ExecuteSQL("SELECT 1", nullptr); },
                                          [&] { insert.Execute(true); },
                                          [&] { remove.Execute(); }};
    for (const auto& run : runs) {
        try {
            run();
            // Reached when a run returns normally, which would mean that the missing access went
            // unnoticed.
            ADD_FAILURE();
        } catch (const CDbaseException& e) {
            EXPECT_EQ(-1, e.errorNumber);
            EXPECT_STREQ("No database connection object!", e.what());
        }
    }
}

TEST_F(DbaseQueriesTest, TheCodec) {
    const DelimitedListCodec objects("<", ">");
    EXPECT_EQ('@', objects.GetEscape());
    EXPECT_EQ("<generic><abc>", objects.Join({"generic", "abc"}));
    EXPECT_EQ("<>", objects.Join({}));
    // Inside an item the delimiters and the escape character each get an escape in front, so a<b>@
    // becomes a@<b@>@@ before the outer pair is added.
    EXPECT_EQ("<a@<b@>@@>", objects.Join({"a<b>@"}));
    EXPECT_EQ((std::vector<std::string>{"a<b>@"}), objects.Split("<a@<b@>@@>"));
    // Text outside a pair is skipped and an item without its closing delimiter is dropped, so a
    // truncated list still yields its complete items.
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), objects.Split("ignored<x>between<y><unclosed"));
    // The escape must differ from the delimiters. With @ taken as a delimiter, the codec moves on
    // to A.
    EXPECT_EQ('A', DelimitedListCodec("@", "").GetEscape());
    const DelimitedListCodec defaults("", "");
    EXPECT_EQ("<>", defaults.Join({}));
}

// Square brackets enclose the twelve parts, braces enclose lists and angle brackets enclose
// objects. After the header and the table come five empty lists and five zero values.
const char kBareQuery[] =
    "[{SelectQuery-2}][<generic><abc>][{}][{}][{}][{}][{}][<generic><0>][<generic><0>][<generic><0>][<generic><0>]"
    "[<generic><0>]";

TEST_F(DbaseQueriesTest, TheTwelvePartTextOfABareQuery) {
    CSelectQuery<CGenericRecord> query(nullptr);
    query.SetTable("abc");
    EXPECT_EQ(kBareQuery, query.Serialize());
    CSelectQuery<CGenericRecord> parsed(nullptr);
    // This field must be gone after Parse: an empty list in the text clears the old entries
    // instead of adding to them.
    parsed.AddField("old", kDbaseLongID, "");
    parsed.Parse(kBareQuery);
    EXPECT_EQ(kBareQuery, parsed.Serialize());
}

// Every kind of part, delimiters and the escape character in names and
// values, survive the text form.
TEST_F(DbaseQueriesTest, DelimitersSurviveTheTextForm) {
    // Holds the three delimiter pairs and the escape character, so a nesting level that forgot to
    // escape would split the name.
    const std::string odd = "a[b]c<d>e{f}g@h K-";
    CSelectQuery<CGenericRecord> query(nullptr);
    query.SetTable(odd);
    query.AddField(odd, kDbaseStringID, odd);
    query.AddField("id", kDbaseLongID, "");
    query.AddWhereClause(odd, CDbaseString(odd), kContains, 1);
    query.AddClause(CWhereClause::Operator(kOR));
    query.AddClause(CWhereClause::Bracket(kBracketOpen));
    // A non-string value shows that the type tag travels with the content: it returns as
    // kDbaseLongID, not as text.
    query.AddWhereClause("n", CDbaseNumberType<long>(5), kLess, 0);
    query.AddClause(CWhereClause::Bracket(kBracketClose));
    CLeftJoin join;
    join.tableName = odd;
    join.onClauses.push_back(CWhereClause::Condition("x", CDbaseFieldName("y"), kEqual, 0));
    query.AddLeftJoin(join);
    query.AddOrderBy(odd, kDescending);
    query.SetDistinct(true);
    query.SetCaseInsensitiveLike(true);
    query.SetLimit(3, 9);
    const std::string text = query.Serialize();
    CSelectQuery<CGenericRecord> parsed(nullptr);
    parsed.Parse(text);
    EXPECT_EQ(text, parsed.Serialize());
    CSelectQueryParts parts;
    parsed.GetParts(parts);
    EXPECT_EQ(odd, parts.tableName);
    EXPECT_EQ(kDbaseStringID, parts.fields[odd]);
    EXPECT_EQ(odd, parts.aliases[odd]);
    ASSERT_EQ(5u, parts.whereClauses.size());
    EXPECT_EQ(odd, parts.whereClauses[0].field);
    EXPECT_EQ(odd, parts.whereClauses[0].value->GetText());
    EXPECT_EQ(kContains, parts.whereClauses[0].condition);
    EXPECT_EQ(1, parts.whereClauses[0].flags);
    EXPECT_EQ(kOR, parts.whereClauses[1].clauseOperator);
    // Operator and bracket clauses carry no value, so code that walks the clauses must test the
    // reference before using it.
    EXPECT_FALSE(parts.whereClauses[1].value);
    EXPECT_EQ(kBracketOpen, parts.whereClauses[2].bracket);
    EXPECT_EQ(kDbaseLongID, parts.whereClauses[3].value->GetTypeID());
    ASSERT_EQ(1u, parts.leftJoins.size());
    EXPECT_EQ(odd, parts.leftJoins[0].tableName);
    ASSERT_EQ(1u, parts.leftJoins[0].onClauses.size());
    EXPECT_EQ("y", parts.leftJoins[0].onClauses[0].value->GetText());
    EXPECT_EQ(1u, parts.orderBy[odd]);
    EXPECT_TRUE(parts.distinct);
    EXPECT_TRUE(parts.caseInsensitiveLike);
    EXPECT_FALSE(parts.trimUnicode);
    EXPECT_EQ(3, parts.limitOffset);
    EXPECT_EQ(9, parts.limitCount);

    CInsertQuery<CGenericRecord> insert(nullptr);
    insert.tableName = "abc";
    EXPECT_EQ("{InsertQuery-1}TABLE:abc|FIELDS:{}", insert.Serialize());
    insert.SetField(odd, CDbaseString(odd));
    insert.SetField("n", CDbaseNumberType<long>(-4));
    CInsertQuery<CGenericRecord> insertParsed(nullptr);
    insertParsed.Parse(insert.Serialize());
    EXPECT_EQ(insert.Serialize(), insertParsed.Serialize());
    EXPECT_EQ(odd, insertParsed.GetFields().at(odd)->GetText());
}

TEST_F(DbaseQueriesTest, TextsOfTheWrongShapeChangeNothing) {
    CSelectQuery<CGenericRecord> query(nullptr);
    query.SetTable("kept");
    const std::string before = query.Serialize();
    std::string twelveHeadedOne = kBareQuery;
    // The first "-2" is the one in the header, so the body keeps its twelve parts and just the
    // number in the header disagrees with them.
    twelveHeadedOne.replace(twelveHeadedOne.find("-2"), 2, "-1");
    std::string elevenHeadedTwo = kBareQuery;
    // Cuts the last bracketed part, leaving eleven parts under a header that calls for twelve.
    elevenHeadedTwo.erase(elevenHeadedTwo.rfind('['));
    // One query takes the four texts in turn, so anything a refused text left behind would also
    // show in the following rounds.
    for (const std::string& text : {twelveHeadedOne, elevenHeadedTwo, std::string("garbage"), std::string()}) {
        query.Parse(text);
        EXPECT_EQ(before, query.Serialize()) << text;
    }
    CInsertQuery<CGenericRecord> insert(nullptr);
    insert.tableName = "kept";
    // In turn: another number in the header, another header name, no FIELDS section, and a
    // misspelled TABLE label.
    for (const char* text : {"{InsertQuery-2}TABLE:abc|FIELDS:{}", "{Other}TABLE:abc|FIELDS:{}",
                             "{InsertQuery-1}TABLE:abc", "{InsertQuery-1}TABLX:abc|FIELDS:{}"}) {
        insert.Parse(text);
        EXPECT_EQ("kept", insert.tableName) << text;
    }
}

// A clause of five objects stops the reading inside the where list: what
// came before it is replaced, what comes after keeps its old value.
TEST_F(DbaseQueriesTest, AClauseOfFiveObjectsStopsTheParse) {
    CSelectQuery<CGenericRecord> source(nullptr);
    source.SetTable("new");
    source.AddField("f", kDbaseStringID, "alias");
    source.AddWhereClause("good", CDbaseString("1"), kEqual, 0);
    source.AddAndWhereClause("bad", CDbaseString("2"), kEqual, 0);
    std::string text = source.Serialize();
    // The last clause loses its flags object.
    const std::string flags = "<@@@@<generic@@@@>@@@@<0@@@@>>";
    // Searching from the end picks the flags of the "bad" clause, since "good" has the same flags
    // text earlier on.
    const size_t last = text.rfind(flags);
    ASSERT_NE(std::string::npos, last);
    text.erase(last, flags.size());

    CSelectQuery<CGenericRecord> query(nullptr);
    query.SetTable("old");
    // Order, distinct and limit stand after the where list in the text, so these old values are
    // the ones that should outlast the parse.
    query.AddOrderBy("o", kAscending);
    query.SetDistinct(true);
    query.SetLimit(1, 2);
    CLeftJoin join;
    join.tableName = "j";
    query.AddLeftJoin(join);
    query.Parse(text);
    CSelectQueryParts parts;
    query.GetParts(parts);
    EXPECT_EQ("new", parts.tableName);
    EXPECT_EQ(1u, parts.fields.count("f"));
    EXPECT_EQ("alias", parts.aliases["f"]);
    // The joins are read before the where list. The source has none, so the old join is already
    // cleared when reading stops.
    EXPECT_TRUE(parts.leftJoins.empty());
    ASSERT_EQ(2u, parts.whereClauses.size());
    EXPECT_EQ("good", parts.whereClauses[0].field);
    // The operator was read before the broken clause and stays, so the list now ends in kAND with
    // no condition after it.
    EXPECT_EQ(kAND, parts.whereClauses[1].clauseOperator);
    EXPECT_EQ(1u, parts.orderBy.count("o"));
    EXPECT_TRUE(parts.distinct);
    EXPECT_EQ(1, parts.limitOffset);
    EXPECT_EQ(2, parts.limitCount);
}

}  // namespace

namespace {

// Every prefix of a full text form, and the text with every third byte
// replaced by a delimiter, parses without harm: the query keeps a consistent state.
TEST_F(DbaseQueriesTest, DamagedTextsParseWithoutHarm) {
    CSelectQuery<CGenericRecord> source(nullptr);
    source.SetTable("t");
    source.AddField("f", kDbaseStringID, "a");
    // The value contains the escape and delimiters, so some of the cuts below fall in the middle
    // of an escape sequence.
    source.AddWhereClause("w", CDbaseString("v@<>"), kEqual, 1);
    source.AddClause(CWhereClause::Operator(kOR));
    source.AddWhereClause("n", CDbaseNumberType<long>(3), kIn, 0);
    CLeftJoin join;
    join.tableName = "j";
    join.onClauses.push_back(CWhereClause::Condition("x", CDbaseFieldName("y"), kEqual, 0));
    source.AddLeftJoin(join);
    source.AddOrderBy("f", kAscending);
    const std::string text = source.Serialize();
    CInsertQuery<CGenericRecord> insertSource(nullptr);
    insertSource.tableName = "t";
    insertSource.SetField("a", CDbaseString("b<>@"));
    const std::string insertText = insertSource.Serialize();
    // The bound is inclusive, so the lengths run from the empty text to the whole one. A crash or
    // an exception leaving Parse fails the test; no particular content is expected.
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        CSelectQuery<CGenericRecord> query(nullptr);
        query.Parse(text.substr(0, cut));
        CSelectQueryParts parts;
        query.GetParts(parts);
        for (const auto& clause : parts.whereClauses) (void)clause.field;
    }
    // A closing part bracket, an opening object bracket, a closing list brace and the escape: each
    // upsets the nesting at a different level.
    const char delimiters[] = "]<}@";
    for (size_t at = 0; at < text.size(); at += 3) {
        for (const char* d = delimiters; *d != 0; ++d) {
            std::string damaged = text;
            damaged[at] = *d;
            CSelectQuery<CGenericRecord> query(nullptr);
            query.Parse(damaged);
            // Serializing afterwards walks whatever the damaged text left in the query, so a
            // half-built clause or value would show up here.
            query.Serialize();
        }
    }
    for (size_t cut = 0; cut <= insertText.size(); ++cut) {
        CInsertQuery<CGenericRecord> insert(nullptr);
        insert.Parse(insertText.substr(0, cut));
        insert.Serialize();
    }
}

}  // namespace
