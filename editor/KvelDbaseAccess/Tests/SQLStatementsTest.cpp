// The statement texts byte for byte, each run on the server.
#include <gtest/gtest.h>

#include "MariaDBTestBase.h"
#include "SQLStatements.h"

using namespace KvelDbaseLayer;

namespace {

// Adds a table whose three rows tell the conditions apart: one equals 'abc', one only contains it,
// and one is NULL. The table has the same name as its text column, so both appear as abc in the
// statements.
class SQLStatementsTest : public MariaDBTest {
protected:
    void SetUp() override {
        // Has to come first: it creates the database and connects the access that the statements
        // below are sent through.
        MariaDBTest::SetUp();
        access.SendRawSQL("CREATE TABLE abc (abc varchar(20), id int)");
        access.SendRawSQL("INSERT INTO abc VALUES ('abc', 1), ('xabcx', 7), (NULL, 3)");
    }
    // The rows the text selects (one column read as text).
    size_t CountRows(const std::string& select) {
        // Only the number of rows matters to the callers, so one text field is enough for each
        // select, even one with two columns. An error from the server passes through to the test,
        // which is what the checks for throwing or not throwing rely on.
        CSelectQueryParts parts;
        parts.fields["abc"] = kDbaseStringID;
        std::vector<CGenericRecord> records;
        access.SelectSQL(select, parts, records);
        return records.size();
    }
};

// Checks conditions twice over: the text that BuildWhereSQL gives, and that MariaDB accepts it.
// The first part covers operators and brackets in one list, the second the flag that changes LIKE,
// and the table of cases covers single conditions.
TEST_F(SQLStatementsTest, TheConditionList) {
    CWhereClauseList where = {CWhereClause::Condition("abc", CDbaseString("abc"), kEqual, 0),
                              CWhereClause::Operator(kAND),
                              CWhereClause::Bracket(kBracketOpen),
                              CWhereClause::Condition("abc", CDbaseNumberType<long>(5), kLess, 0),
                              CWhereClause::Operator(kOR),
                              CWhereClause::Condition("abc", CDbaseString("ignored"), kIsNull, 0),
                              CWhereClause::Bracket(kBracketClose)};
    // The null test writes no value, so "ignored" must not show up in the text. The blanks around
    // the brackets are part of the expected result.
    const std::string text = BuildWhereSQL(where, false, false, &access);
    EXPECT_EQ("abc = 'abc' AND  ( abc < 5 OR abc IS NULL ) ", text);
    // Only the row 'abc' passes. In abc < 5 the server compares as numbers and 'abc' counts as 0,
    // so the bracket is true; 'xabcx' and NULL already fail the equality.
    EXPECT_EQ(1u, CountRows("SELECT abc FROM abc WHERE " + text));

    const CWhereClauseList notContain = {CWhereClause::Condition("abc", CDbaseString("abc"), kNotContain, 0)};
    EXPECT_EQ("abc NOT  LIKE BINARY '%abc%'", BuildWhereSQL(notContain, false, false, &access));
    // The second argument drops BINARY from the LIKE, which leaves the comparison to the column's
    // collation.
    EXPECT_EQ("abc NOT  LIKE '%abc%'", BuildWhereSQL(notContain, true, false, &access));
    // No row is left: 'abc' and 'xabcx' both contain the text, and NULL NOT LIKE gives NULL, which
    // WHERE does not accept.
    EXPECT_EQ(0u, CountRows("SELECT abc FROM abc WHERE " + BuildWhereSQL(notContain, false, false, &access)));

    struct Case {
        CWhereClause clause;
        bool trim;
        const char* text;
    };
    // A last argument of 1 in Condition wraps the column: id becomes (0+id), and abc with a
    // Unicode value becomes TRIM(abc) if trim is set and (0+abc) if not. The value's type decides
    // the quoting: the string "2" gives '2', the number 2 stays bare and a field name is written
    // as it is. In the last case the quote and the backslash each get a backslash before them.
    const Case cases[] = {
        {CWhereClause::Condition("abc", CDbaseString("b"), kStartsWith, 0), false, "abc LIKE BINARY 'b%'"},
        {CWhereClause::Condition("abc", CDbaseString("b"), kEndsWith, 0), false, "abc LIKE BINARY '%b'"},
        {CWhereClause::Condition("abc", CDbaseString("b"), kContains, 0), false, "abc LIKE BINARY '%b%'"},
        {CWhereClause::Condition("id", CDbaseNumberType<long>(1), kMoreEqual, 1), false, "(0+id) >= 1"},
        {CWhereClause::Condition("abc", CDbaseUnicodeString(u"x"), kEqual, 1), true, "TRIM(abc) = 'x'"},
        {CWhereClause::Condition("abc", CDbaseUnicodeString(u"x"), kEqual, 1), false, "(0+abc) = 'x'"},
        {CWhereClause::Condition("abc", CDbaseNULL(), kIs, 0), false, "abc IS NULL"},
        {CWhereClause::Condition("abc", CDbaseString("b"), kIsNotNull, 0), false, "abc IS NOT NULL"},
        {CWhereClause::Condition("id", CDbaseString("2"), kNotEqual, 0), false, "id <> '2'"},
        {CWhereClause::Condition("id", CDbaseFieldName("id"), kLessEqual, 0), false, "id <= id"},
        {CWhereClause::Condition("id", CDbaseNumberType<long>(2), kMore, 0), false, "id > 2"},
        {CWhereClause::Condition("id", CDbaseNumberType<long>(2), kClauseConditionNone, 0), false, "id = 2"},
        {CWhereClause::Condition("id",
                                 CDbaseList<CDbaseNumberType<long>>(
                                     {CDbaseNumberType<long>(1), CDbaseNumberType<long>(7)}),
                                 kIn, 0),
         false, "id IN (1,7)"},
        {CWhereClause::Condition("abc", CDbaseString("O'Brien\\"), kEqual, 0), false, "abc = 'O\\'Brien\\\\'"},
    };
    for (const auto& c : cases) {
        const std::string condition = BuildWhereSQL({c.clause}, false, c.trim, &access);
        EXPECT_EQ(c.text, condition);
        // Only acceptance by the server is tested here, not how many rows match. The condition is
        // printed on failure because the loop gives no other hint of which case it was.
        EXPECT_NO_THROW(CountRows("SELECT abc FROM abc WHERE " + condition)) << condition;
    }
}

// Builds selects through CSelectQuery and directly from parts, compares the text and then runs it.
// The parts, the query called limited and the tables are used again further down, so the order of
// the blocks matters: the left join near the end needs the settings table created here.
TEST_F(SQLStatementsTest, Selects) {
    access.SendRawSQL("CREATE TABLE settings (id int, name varchar(20), isDefault int, doesInherit int, "
                      "baseGroupId int)");
    access.SendRawSQL("CREATE TABLE collectionsettings (settingId int, collectionId int)");
    access.SendRawSQL("INSERT INTO settings VALUES (4, 'Sheet', 1, 0, 9), (5, 'Other', 0, 0, 8)");
    access.SendRawSQL("INSERT INTO collectionsettings VALUES (4, 12), (5, 12)");
    CSelectQuery<CGenericRecord> query(&access);
    query.SetTable("settings,collectionsettings");
    for (const char* field : {"settings.id", "settings.name", "settings.isDefault", "settings.doesInherit",
                              "settings.baseGroupId"})
        query.AddField(field, kDbaseStringID, "");
    // The field name carries a whole join condition. The operator and value are put after it, so
    // the text ends in collectionsettings.collectionId = '12'.
    query.AddWhereClause("settings.id = collectionsettings.settingId and collectionsettings.collectionId",
                         CDbaseString("12"), kEqual, 0);
    query.AddAndWhereClause("settings.name", CDbaseString("Sheet"), kEqual, 0);
    CSelectQueryParts parts;
    query.GetParts(parts);
    // The fields come out sorted by name, not in the order they were added: baseGroupId was added
    // last and stands first.
    EXPECT_EQ("SELECT settings.baseGroupId, settings.doesInherit, settings.id, settings.isDefault, settings.name "
              "FROM settings,collectionsettings WHERE settings.id = collectionsettings.settingId and "
              "collectionsettings.collectionId = '12' AND settings.name = 'Sheet'",
              BuildSelectSQL(parts, &access));
    query.Execute();
    // Both settings belong to collection 12, but only number 4 is named 'Sheet', so one row
    // remains.
    ASSERT_EQ(1u, query.GetRecordCount());
    EXPECT_EQ("9", query.GetRecord(0).GetField("settings.baseGroupId").GetText());
    EXPECT_EQ("4", query.GetRecord(0).GetField("settings.id").GetText());

    CSelectQuery<CGenericRecord> limited(&access);
    limited.SetTable("abc");
    limited.AddField("abc", kDbaseStringID, "");
    limited.AddField("id", kDbaseLongID, "n");
    limited.SetLimit(0, 5);
    limited.AddOrderBy("id", kDescending);
    // 7 is not a named direction and gives no keyword, only the blank before the comma. The
    // expected text has abc ahead of id although id was added first.
    limited.AddOrderBy("abc", 7);
    limited.SetDistinct(true);
    limited.GetParts(parts);
    EXPECT_EQ("SELECT DISTINCT abc, id AS n FROM abc ORDER BY abc , id DESC LIMIT 0,5", BuildSelectSQL(parts, &access));
    limited.Execute();
    EXPECT_EQ(3u, limited.GetRecordCount());
    // NULL sorts first.
    EXPECT_EQ(3, static_cast<const CDbaseNumberType<long>&>(limited.GetRecord(0).GetField("id")).GetValue());
    // A count of 0 means no limit at all: the LIMIT clause is left out even though the offset is
    // 10.
    limited.SetLimit(10, 0);
    limited.GetParts(parts);
    EXPECT_EQ(std::string::npos, BuildSelectSQL(parts, &access).find("LIMIT"));

    // The index hint, on a table with both indexes.
    access.SendRawSQL("CREATE INDEX abc ON abc (abc)");
    access.SendRawSQL("CREATE INDEX id ON abc (id)");
    limited.SetLimit(0, 0);
    // MariaDB refuses a hint that names an index the table lacks, so both indexes have to be
    // created before this select is run.
    limited.SetIndexHint(kUseIndex, {"abc", "id"});
    limited.GetParts(parts);
    const std::string hinted = BuildSelectSQL(parts, &access);
    EXPECT_EQ("SELECT DISTINCT abc, id AS n FROM abc USE INDEX (abc, id)  ORDER BY abc , id DESC", hinted);
    EXPECT_EQ(3u, CountRows(hinted));
    for (const auto& hint : {std::make_pair(kIgnoreIndex, " IGNORE INDEX (abc, id) "),
                             std::make_pair(kForceIndex, " FORCE INDEX (abc, id) ")}) {
        // Only the hint changes between the rounds; the fields, the order and DISTINCT stay as the
        // query left them. A hint must not change the result, hence three rows each time.
        parts.indexHint = hint.first;
        const std::string text = BuildSelectSQL(parts, &access);
        EXPECT_NE(std::string::npos, text.find(hint.second)) << text;
        EXPECT_EQ(3u, CountRows(text));
    }
    // Group, having and a left join.
    CSelectQueryParts grouped;
    grouped.tableName = "abc";
    grouped.fields["abc"] = kDbaseStringID;
    grouped.groupBy = {"abc"};
    grouped.havingClauses = {CWhereClause::Condition("abc", CDbaseString("abc"), kEqual, 0)};
    grouped.leftJoins.push_back(
        CLeftJoin{"settings", "s", {CWhereClause::Condition("s.id", CDbaseFieldName("abc.id"), kEqual, 0)}});
    const std::string groupText = BuildSelectSQL(grouped, &access);
    EXPECT_EQ("SELECT abc FROM abc LEFT JOIN settings s ON s.id = abc.id GROUP BY abc HAVING abc = 'abc'", groupText);
    // The rows have ids 1, 7 and 3 and the settings 4 and 5, so nothing joins, but a left join
    // keeps the rows of abc. They form three groups, and HAVING leaves the one for 'abc'.
    EXPECT_EQ(1u, CountRows(groupText));
    // No fields: the two blanks the server refuses.
    CSelectQueryParts bare;
    bare.tableName = "abc";
    EXPECT_EQ("SELECT  FROM abc", BuildSelectSQL(bare, &access));
    EXPECT_THROW(CountRows(BuildSelectSQL(bare, &access)), CDbaseException);
}

// Follows one row through insert, update and delete, then checks the statements for tables and
// databases. Most texts are also sent to the server, so later steps depend on what the earlier
// ones stored.
TEST_F(SQLStatementsTest, InsertsUpdatesDeletesAndTables) {
    DbaseFieldMap fields;
    // Without fields, or without a table name as below, the result is an empty text and not half a
    // statement. A caller has to check for that before sending it.
    EXPECT_EQ("", BuildInsertSQL("abc", fields, &access));
    fields["id"] = DbaseTypeRef(new CDbaseNumberType<long>(9));
    fields["abc"] = DbaseTypeRef(new CDbaseString("new"));
    EXPECT_EQ("", BuildInsertSQL("", fields, &access));
    const std::string insert = BuildInsertSQL("abc", fields, &access);
    EXPECT_EQ("INSERT INTO abc (abc, id) VALUES ('new', 9)", insert);
    access.SendRawSQL(insert);
    const CWhereClauseList where = {CWhereClause::Condition("abc", CDbaseString("ne"), kStartsWith, 0)};
    const std::string update = BuildUpdateSQL("abc", fields, where, &access);
    // The update writes the values the row already has, so the row still contains 'new' when the
    // delete below looks for it.
    EXPECT_EQ("UPDATE abc SET abc='new', id=9 WHERE abc LIKE BINARY 'ne%'", update);
    access.SendRawSQL(update);
    // An empty condition list gives no WHERE, so the statement would change every row. It is
    // therefore only compared and not sent, like the DELETE without conditions below.
    EXPECT_EQ("UPDATE abc SET abc='new', id=9", BuildUpdateSQL("abc", fields, {}, &access));
    const CWhereClauseList trimmed = {CWhereClause::Condition("abc", CDbaseUnicodeString(u"new"), kContains, 0)};
    EXPECT_EQ("DELETE FROM abc WHERE abc LIKE BINARY '%new%'", BuildDeleteSQL("abc", trimmed, &access));
    access.SendRawSQL(BuildDeleteSQL("abc", trimmed, &access));
    // The three rows from SetUp remain: none of them contains 'new'.
    EXPECT_EQ(3u, CountRows("SELECT abc FROM abc"));
    EXPECT_EQ("DELETE FROM abc", BuildDeleteSQL("abc", {}, &access));

    CTableDefinition table;
    table.tableName = "abc2";
    // After name and type come two flags and a default: false in the first gives NOT NULL, true in
    // the second gives AUTO_INCREMENT, and an empty default writes no DEFAULT clause.
    table.columns = {CColumnDefinition{"id", 0, false, true, ""}, CColumnDefinition{"abc", 1, false, false, ""}};
    table.primaryKey = {"id"};
    const std::string create = BuildCreateTableSQL(table, &access);
    EXPECT_EQ("CREATE TABLE abc2(id int(11) NOT NULL AUTO_INCREMENT , abc varchar(255) NOT NULL , PRIMARY KEY (id))",
              create);
    access.SendRawSQL(create);
    CTableDefinition typed;
    typed.tableName = "typed";
    // The default is quoted even for a number: 5 becomes DEFAULT '5'. The two Unicode types differ
    // in length, 1024 for t and 1000 for l.
    typed.columns = {CColumnDefinition{"n", kDbaseLongID, true, false, "5"},
                     CColumnDefinition{"t", kDbaseUnicodeStringID, true, false, ""},
                     CColumnDefinition{"d", kDbaseDateID, true, false, ""},
                     CColumnDefinition{"b", kDbaseBlobID, true, false, ""},
                     CColumnDefinition{"s", kDbaseStringID, true, false, ""},
                     CColumnDefinition{"l", kDbaseLimitedUnicodeStringID, true, false, ""}};
    // With no key columns the PRIMARY KEY clause is left out, and the last column is followed
    // directly by the closing bracket.
    typed.primaryKey = {};
    const std::string typedText = BuildCreateTableSQL(typed, &access);
    EXPECT_EQ("CREATE TABLE typed(n int(11) DEFAULT '5' , t varchar(1024) unicode , d datetime , b longblob , "
              "s varchar(256) , l varchar(1000) unicode )",
              typedText);
    access.SendRawSQL(typedText);
    // The two database statements are only compared; the table is really dropped below.
    EXPECT_EQ("CREATE DATABASE x", BuildCreateDatabaseSQL("x"));
    EXPECT_EQ("DROP DATABASE x", BuildDropDatabaseSQL("x"));
    EXPECT_EQ("DROP TABLE typed", BuildDropTableSQL("typed"));
    access.SendRawSQL(BuildDropTableSQL("typed"));
}

}  // namespace
