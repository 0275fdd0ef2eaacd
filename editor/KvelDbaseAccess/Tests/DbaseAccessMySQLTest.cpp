// The MySQL access on the server: connecting and the version check, what
// each operation sends, errors and their exceptions, values that must come
// back whole, accounts, and what the debug log shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "DebugLog.h"
#include "Uni16Conversions.h"
#include "MariaDBTestBase.h"

using namespace KvelDbaseLayer;

namespace {

// A log that keeps its entries in memory so that a test can read them. It puts itself in place for
// its own lifetime and gives the place back when it goes out of scope, so nested logs must end in
// the reverse order of their start.
class CapturedLog : public KvelSys::DebugLog {
public:
    // SetCurrent hands back the log it replaces, and the destructor needs that one to restore it.
    // `lines` is declared before `fPrevious`, so the vector already exists when this object
    // becomes the current log.
    CapturedLog() : fPrevious(SetCurrent(this)) { SetLevel("KvelDbaseAccess", 1); }
    ~CapturedLog() override { SetCurrent(fPrevious); }
    void Write(const std::string& line) override { lines.push_back(line); }
    // Without a time stamp an entry starts with fixed text, which lets the version check compare
    // the beginning of a line.
    bool WantsTimeStamp() override { return false; }
    bool WantsFileAndLine() override { return true; }
    std::string All() const {
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        return all;
    }
    std::vector<std::string> lines;

private:
    KvelSys::DebugLog* fPrevious;
};

// Builds on the MariaDB fixture: `admin` prepares databases and accounts, while `access` is the
// connection under test.
class DbaseAccessMySQLTest : public MariaDBTest {
protected:
    // Recreating the database first drops the rows of an earlier case, so the table holds exactly
    // the given versions. The versions are copied in unquoted and must be numbers; an empty list
    // leaves an empty table.
    void MakeVersionTable(const std::string& database, const std::vector<std::string>& versions) {
        sqltest::RecreateDatabase(*admin, database);
        admin->SendRawSQL("CREATE TABLE " + database + ".version (product char(10), version int(11))");
        for (const auto& v : versions)
            admin->SendRawSQL("INSERT INTO " + database + ".version VALUES ('dbtables', " + v + ")");
    }
    // The columns serve the tests: the auto-increment id is what an insert returns, the unique
    // name provokes error 1062, the longblob takes zero bytes, and `n` may be NULL.
    void MakeItems() {
        access.SendRawSQL("CREATE TABLE items (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, name varchar(200) "
                          "UNIQUE, data longblob, n int)");
    }
    const sqltest::Server& server = sqltest::MariaDB();
};

TEST_F(DbaseAccessMySQLTest, TheVersionCheck) {
    const std::string name = sqltest::ShardName("abc");
    // The version is appended to the database name on connecting: name "abc" with version "2"
    // opens "abc2", so that is the database to prepare.
    MakeVersionTable(name + "2", {"2"});
    CDbaseAccessMySQL versioned;
    ConnectTo(versioned, name, "2");
    EXPECT_TRUE(versioned.IsConnected());
    // The server is asked which database the connection really uses; one row proves that the
    // suffixed name was opened.
    EXPECT_EQ(1u, Rows("SELECT 1 FROM information_schema.processlist WHERE id = " +
                           std::to_string(versioned.GetConnectionID()) + " AND db = '" + name + "2'",
                       1)
                      .size());
    // An empty version opens the name as it is and reads no table.
    CDbaseAccessMySQL plain;
    ConnectTo(plain, name + "2");
    EXPECT_TRUE(Sent(plain.GetConnectionID()).empty());

    // `rows` fills the version table, `message` is the whole exception text, and `logged` is what
    // must follow ") : " in the log entry.
    struct Case {
        std::vector<std::string> rows;
        const char* message;
        const char* logged;
    };
    // Exactly one row is required. Two rows are refused even though both match, with the same
    // message as no row at all; a single row with 1 against the wanted 2 gives the message that
    // names both numbers.
    const Case cases[] = {
        {{"2", "2"}, "Version table not present in the database. Please update to the latest version!",
         "The version of the table not present"},
        {{}, "Version table not present in the database. Please update to the latest version!",
         "The version of the table not present"},
        {{"1"},
         "The version of the table structure in the database differs from the library (db=1, lib=2). Please update "
         "to the latest version!",
         "The version of the table structure is wrong 1, 2"}};
    for (const auto& c : cases) {
        MakeVersionTable(name + "2", c.rows);
        CapturedLog log;
        CDbaseAccessMySQL checked;
        try {
            ConnectTo(checked, name, "2");
            ADD_FAILURE();
        } catch (const CDbaseException& e) {
            // The server's own error numbers are positive, so -1 tells a caller that the access
            // itself raised this error.
            EXPECT_EQ(-1, e.errorNumber);
            EXPECT_STREQ(c.message, e.what());
        }
        // A failed version check leaves the connection open, unlike a failed connect. A caller
        // that gives up has to disconnect or destroy the access.
        EXPECT_TRUE(checked.IsConnected());
        ASSERT_EQ(1u, log.lines.size());
        // The first 72 characters are the module and the source path up to ", line ". The line
        // number after them is left out, so edits to that source do not break the test.
        EXPECT_EQ(std::string("KvelDbaseAccess (KvelDbaseAccess/Private/Source/CDbaseAccessMySQL, line "),
                  log.lines[0].substr(0, 72));
        EXPECT_NE(std::string::npos, log.lines[0].find(std::string(") : ") + c.logged)) << log.lines[0];
    }
    // Without the table the select's error passes through.
    sqltest::RecreateDatabase(*admin, name + "2");
    // The select on the absent table fails on the server, so this case gives no message about
    // versions.
    CDbaseAccessMySQL missing;
    EXPECT_THROW(ConnectTo(missing, name, "2"), CDbaseException);
    admin->SendRawSQL("DROP DATABASE " + name + "2");
}

TEST_F(DbaseAccessMySQLTest, ConnectErrors) {
    CapturedLog log;
    CDbaseAccessMySQL failing;
    // An exception of another class is not caught here and fails the test, so this also pins the
    // mapping of error 1049 to its own class.
    try {
        ConnectTo(failing, sqltest::ShardName("nosuch"));
        ADD_FAILURE();
    } catch (const CDbaseNoDatabaseException& e) {
        EXPECT_EQ(1049, e.errorNumber);
    }
    EXPECT_FALSE(failing.IsConnected());
    ASSERT_EQ(1u, log.lines.size());
    // The entry must carry the server's number, which makes the cause readable from the log alone.
    EXPECT_NE(std::string::npos, log.lines[0].find("connect DB error number: 1049, "));
    // Retried on the same object.
    ConnectTo(failing, base);
    EXPECT_TRUE(failing.IsConnected());
    // Connecting again closes the old connection first.
    const uint32_t first = failing.GetConnectionID();
    ConnectTo(failing, base);
    EXPECT_NE(first, failing.GetConnectionID());
    // The client's close only sends the quit; the server lets the
    // connection's thread go a moment later.
    const std::string stillListed = "SELECT id FROM information_schema.processlist WHERE id = " + std::to_string(first);
    // At most 500 waits of 10 ms, about five seconds, ending as soon as the connection is gone.
    // The check below asks once more, so a time-out shows up as a failure there.
    for (int wait = 0; wait < 500 && !Rows(stillListed, 1).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Rows(stillListed, 1).empty());

    CDbaseAccessMySQL refused;
    // EXPECT_THROW also accepts derived classes, so this asks for no particular class for a
    // refused login.
    EXPECT_THROW(refused.Connect(server.host, server.port, "nobody", "wrong", base, ""), CDbaseException);
    // Nothing answers on port 1 of this machine: this client library says
    // so with 2002.
    try {
        // The address is given in numbers because MySQL clients on Unix take "localhost" to mean
        // the local socket, which would bypass the port.
        refused.ConnectForRawSQL("127.0.0.1", 1, "root", "", "");
        ADD_FAILURE();
    } catch (const HostNotFoundException& e) {
        EXPECT_EQ(2002, e.errorNumber);
    }
    // ConnectForRawSQL writes its own wording to the log, different from the "connect DB error
    // number" of Connect.
    EXPECT_NE(std::string::npos, log.All().find("connect for rawSQL error 2002, "));
    try {
        // The top-level name "invalid" is reserved and does not resolve, so the failure is the
        // name lookup. Its number 2005 maps to the same class as 2002.
        refused.ConnectForRawSQL("no-such-host.invalid", server.port, "root", "", "");
        ADD_FAILURE();
    } catch (const HostNotFoundException& e) {
        EXPECT_EQ(2005, e.errorNumber);
    }
}

TEST_F(DbaseAccessMySQLTest, CloneAndServer) {
    // The caller owns the clone, which comes back already connected and with a connection of its
    // own, as the differing ids show.
    std::unique_ptr<CDbaseAccess> clone(access.CloneConnection());
    EXPECT_TRUE(clone->IsConnected());
    EXPECT_NE(access.GetConnectionID(), clone->GetConnectionID());
    EXPECT_EQ(server.host, clone->GetHost());
    EXPECT_EQ(server.port, clone->GetPort());
    int32_t number = 0;
    const std::string version = access.GetServerVersion(&number);
    const std::vector<std::string> oracle = Rows("SELECT version()", 1);
    ASSERT_EQ(1u, oracle.size());
    EXPECT_EQ(oracle[0], version);
    // The number is major * 10000 + minor * 100 + patch, so 10.0.0 gives 100000, the lowest value
    // accepted here.
    EXPECT_GE(number, 100000);
    // The number is optional: a null pointer must give the same version text.
    EXPECT_EQ(version, access.GetServerVersion(nullptr));
    // The connection reads and writes UTF-8.
    CSelectQueryParts parts;
    parts.fields["a"] = kDbaseStringID;
    parts.fields["b"] = kDbaseStringID;
    std::vector<CGenericRecord> records;
    // The field names do not have to match the column names, since the cells are handed to the
    // fields by position.
    access.SelectSQL("SELECT @@character_set_client, @@character_set_results", parts, records);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("utf8mb4", records[0].GetField("a").GetText());
    EXPECT_EQ("utf8mb4", records[0].GetField("b").GetText());
    access.Disconnect();
    EXPECT_FALSE(access.IsConnected());
    // A second disconnect must do nothing; an exception here would fail the test.
    access.Disconnect();
}

TEST_F(DbaseAccessMySQLTest, WhatTheOperationsSend) {
    MakeItems();
    const uint32_t id = access.GetConnectionID();
    // The statements sent so far are counted, so that the later checks see just those of the
    // operations below.
    const size_t before = Sent(id).size();
    DbaseFieldMap none;
    DbaseFieldMap fields;
    fields["n"] = DbaseTypeRef(new CDbaseNumberType<long>(1));
    // An empty table name or an empty field map gives no statement to send. The call then returns
    // 0 and raises no error, and the unchanged count below proves that the server saw nothing.
    EXPECT_EQ(0, access.Insert("items", none, true));
    EXPECT_EQ(0, access.Insert("", fields, true));
    EXPECT_EQ(0, access.Update("", fields, {}));
    EXPECT_EQ(0, access.Update("items", none, {}));
    access.Delete("", {});
    EXPECT_EQ(before, Sent(id).size());

    access.CreateIndex(CIndexDefinition{"i", "items", {"n", "name"}});
    access.DropIndex("i", "items");
    CSelectQueryParts parts;
    parts.tableName = "items";
    parts.fields["n"] = kDbaseLongID;
    // An engine name and a list of index fields each add their clause; when empty, as for "copy2",
    // the clause is left out.
    access.CreateTableSelect("copy", "MyISAM", parts, {CDbaseFieldName("n")});
    access.CreateTableSelect("copy2", "", parts, {});
    // Repeated index fields are not merged: the text gets INDEX (n) twice, and the server accepts
    // that.
    access.CreateTableSelect("copy3", "", parts, {CDbaseFieldName("n"), CDbaseFieldName("n")});
    try {
        // The table exists from the first call, so the server answers 1050. The statement was sent
        // all the same and therefore appears in the expected list.
        access.CreateTableSelect("copy", "", parts, {});
        ADD_FAILURE();
    } catch (const CDbaseTableExistsException& e) {
        EXPECT_EQ(1050, e.errorNumber);
    }
    access.DropTable("copy");
    // Dropping a table that was never created must not throw, which the IF EXISTS in the statement
    // ensures.
    access.DropTable("never");
    access.OptimizeTable("items");
    // The result is the new auto-increment id, 1 for the first row. No extra select for it appears
    // in the expected list.
    EXPECT_EQ(1, access.Insert("items", fields, true));
    std::vector<std::string> sent = Sent(id);
    sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
    // The server's log shows each statement without its trailing ";" and
    // blanks.
    const std::vector<std::string> expected = {
        "CREATE INDEX i ON items (n,name)",
        "DROP INDEX i ON items",
        "CREATE TABLE copy ( INDEX (n) ) ENGINE = MyISAM SELECT n FROM items",
        "CREATE TABLE copy2 SELECT n FROM items",
        "CREATE TABLE copy3 ( INDEX (n) , INDEX (n) ) SELECT n FROM items",
        "CREATE TABLE copy SELECT n FROM items",
        "DROP TABLE IF EXISTS copy",
        "DROP TABLE IF EXISTS never",
        "OPTIMIZE TABLE items",
        "INSERT INTO items (n) VALUES (1)"};
    EXPECT_EQ(expected, sent);
    // The number beside a table chooses the lock: 1 gives WRITE and 0 gives READ. The text is
    // built without a connection and ends in a blank.
    EXPECT_EQ("LOCK TABLES a WRITE , b READ ", CDbaseAccess::BuildLockTablesSQL({{"a", 1}, {"b", 0}}));
    access.LockTables({{"items", 1}, {"copy2", 0}});
    access.UnlockTables();
    // An empty list is not caught beforehand: a bare LOCK TABLES goes out and the server refuses
    // it.
    EXPECT_THROW(access.LockTables({}), CDbaseException);
    sent = Sent(id);
    // Read from the end, the newest statement comes first, and it is the refused one: the log
    // holds failed statements too.
    EXPECT_EQ("LOCK TABLES", sent.back());
    EXPECT_EQ("UNLOCK TABLES", sent[sent.size() - 2]);
    EXPECT_EQ("LOCK TABLES items WRITE , copy2 READ", sent[sent.size() - 3]);
}

TEST_F(DbaseAccessMySQLTest, InsertsUpdatesAndErrors) {
    MakeItems();
    CInsertQuery<CGenericRecord> insert(&access);
    insert.tableName = "items";
    insert.SetField("name", CDbaseString("O'Brien"));
    insert.SetField("n", CDbaseNumberType<long>(4));
    EXPECT_EQ(1, insert.Execute(true));
    // A successful insert clears the fields but keeps the table name, so the same query object can
    // go on with the next row.
    EXPECT_TRUE(insert.GetFields().empty());
    EXPECT_EQ("items", insert.tableName);
    // The quote is escaped with a backslash here; the PostgreSQL access doubles it instead.
    EXPECT_EQ("'O\\'Brien'", access.GetSQLLiteral(CDbaseString("O'Brien")));
    insert.SetField("name", CDbaseString("second"));
    EXPECT_EQ(2, insert.Execute(true));

    CapturedLog log;
    insert.SetField("name", CDbaseString("O'Brien"));
    try {
        insert.Execute(true);
        ADD_FAILURE();
    } catch (const DuplicateRecordException& e) {
        EXPECT_EQ(1062, e.errorNumber);
        // The exception carries the same text that the access keeps as its last error.
        EXPECT_EQ(access.GetLastErrorText(), e.what());
    }
    // After a failure the fields stay, so the same insert can be tried again, as the call with
    // `false` below does.
    EXPECT_EQ(1u, insert.GetFields().size());
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_NE(std::string::npos, log.lines[0].find("insert query error 1062, "));
    // With `false` the duplicate neither throws nor adds a log entry. The 0 and the last error
    // number are then the caller's only signs of failure.
    EXPECT_EQ(0, insert.Execute(false));
    EXPECT_EQ(1062, access.GetLastErrorNumber());
    EXPECT_EQ(1u, log.lines.size());

    DbaseFieldMap change;
    change["n"] = DbaseTypeRef(new CDbaseNumberType<long>(9));
    // An empty list of conditions updates the whole table, here both rows. The result is the
    // number of changed rows, so a condition that matches nothing gives 0.
    EXPECT_EQ(2, access.Update("items", change, {}));
    EXPECT_EQ(0, access.Update("items", change, {CWhereClause::Condition("n", CDbaseNumberType<long>(0), kEqual, 0)}));
    DbaseFieldMap clash;
    clash["name"] = DbaseTypeRef(new CDbaseString("second"));
    // Row 1 would take the name of row 2, so the unique key refuses an update with the same class
    // as a duplicate insert.
    EXPECT_THROW(access.Update("items", clash, {CWhereClause::Condition("id", CDbaseNumberType<long>(1), kEqual, 0)}),
                 DuplicateRecordException);
    EXPECT_THROW(access.Delete("nosuch", {}), CDbaseException);
    EXPECT_THROW(access.SendRawSQL("SELEKT"), CDbaseException);
    EXPECT_THROW(access.DropIndex("nosuch", "items"), CDbaseException);
    EXPECT_THROW(access.CreateIndex(CIndexDefinition{"i", "nosuch", {"a"}}), CDbaseException);
    EXPECT_THROW(access.CreateTable(CTableDefinition{"items", {CColumnDefinition{"a", 0, true, false, ""}}, {}}),
                 CDbaseTableExistsException);
    const std::string all = log.All();
    // Each failed operation has to leave its own wording and number: 1062 duplicate key, 1146 no
    // such table, 1064 syntax, 1091 nothing to drop, 1050 table exists. The order of the entries
    // is not checked.
    for (const char* entry : {"update query error 1062, ", "delete query error 1146, ", "send rawSQL \"SELEKT\" error 1064, ",
                              "DROP INDEX nosuch error 1091, ", "CREATE INDEX i error 1146, ", "CREATE TABLE error 1050, "})
        EXPECT_NE(std::string::npos, all.find(entry)) << entry;

    CDeleteQuery remove(&access);
    remove.tableName = "items";
    remove.AddWhereClause("name", CDbaseString("O'Brien"), kEqual, 0);
    remove.Execute();
    // The conditions are gone after a successful delete, so a query object used again needs them
    // added anew.
    EXPECT_TRUE(remove.GetWhereClauses().empty());
    EXPECT_EQ((std::vector<std::string>{"second"}), Rows("SELECT name FROM " + base + ".items", 1));
}

// Quotes, backslashes, zero bytes, non-Latin letters and NULL come back as
// they went in.
TEST_F(DbaseAccessMySQLTest, ValuesComeBackWhole) {
    MakeItems();
    // The length must be given because of the zero byte inside. The literal has ten characters, so
    // 11 also takes its closing zero and the blob ends in a zero byte as well.
    const std::string blob("a\0b'\\\"\x1a\n\r\xff", 11);
    // Fifteen letters: seven in O'Brien, a blank, a backslash, a blank, a double quote and four
    // beyond ASCII. The server's CHAR_LENGTH is compared with this number below.
    const KvelSys::Core::uni16string text = u"O'Brien \\ \"\u00e9\u65e5\u672c\u0416";
    CInsertQuery<CGenericRecord> insert(&access);
    insert.tableName = "items";
    CDbaseBlob bytes;
    bytes.SetBytes(blob);
    insert.SetField("data", bytes);
    insert.SetField("name", CDbaseUnicodeString(text));
    CDbaseNumberType<long> null;
    null.SetNull(true);
    insert.SetField("n", null);
    insert.Execute(true);

    CSelectQuery<CGenericRecord> query(&access);
    query.SetTable("items");
    query.AddField("data", kDbaseBlobID, "");
    query.AddField("name", kDbaseUnicodeStringID, "");
    query.AddField("n", kDbaseLongID, "");
    // Finding the row by the same text tests the escaping in a condition as well as in an insert.
    query.AddWhereClause("name", CDbaseUnicodeString(text), kEqual, 0);
    query.Execute();
    ASSERT_EQ(1u, query.GetRecordCount());
    const CGenericRecord row = query.GetRecord(0);
    // The cast is unchecked and relies on the type given to AddField: kDbaseBlobID makes the field
    // a CDbaseBlob.
    EXPECT_EQ(blob, static_cast<const CDbaseBlob&>(row.GetField("data")).GetBytes());
    EXPECT_EQ(text, static_cast<const CDbaseUnicodeString&>(row.GetField("name")).GetValue());
    // A NULL cell keeps the type asked for, is marked as null and has an empty text.
    EXPECT_TRUE(row.GetField("n").IsNull());
    EXPECT_EQ("", row.GetField("n").GetText());
    EXPECT_EQ(kDbaseLongID, row.GetField("n").GetTypeID());
    // The server's own view of the text: the letters, not their bytes.
    EXPECT_EQ((std::vector<std::string>{"15"}), Rows("SELECT CHAR_LENGTH(name) FROM " + base + ".items", 1));

    // A letter beyond the BMP goes as one four-byte character: the server
    // counts it as one and it comes back whole, never cut.
    const KvelSys::Core::uni16string beyond = u"a\U0001F600b";
    insert.SetField("name", CDbaseUnicodeString(beyond));
    insert.Execute(true);
    CSelectQuery<CGenericRecord> back(&access);
    back.SetTable("items");
    back.AddField("name", kDbaseUnicodeStringID, "");
    back.AddWhereClause("name", CDbaseUnicodeString(beyond), kEqual, 0);
    back.Execute();
    ASSERT_EQ(1u, back.GetRecordCount());
    EXPECT_EQ(beyond, static_cast<const CDbaseUnicodeString&>(back.GetRecord(0).GetField("name")).GetValue());
    // Three characters, although the 16-bit string has four units: 61 is "a", F09F9880 the four
    // UTF-8 bytes of the letter beyond the BMP, and 62 is "b".
    EXPECT_EQ((std::vector<std::string>{"3 61F09F9880" "62"}),
              Rows("SELECT CONCAT(CHAR_LENGTH(name), ' ', HEX(name)) FROM " + base +
                       ".items WHERE LEFT(name, 1) = 'a'",
                   1));
    // Stored by another client in UTF-8 it reads back as the same text and
    // the same 16-bit value.
    admin->SendRawSQL("INSERT INTO " + base + ".items (name) VALUES ('x\xF0\x9F\x98\x80')");
    CSelectQuery<CGenericRecord> wide(&access);
    wide.SetTable("items");
    wide.AddField("name", kDbaseUnicodeStringID, "");
    wide.AddWhereClause("name", CDbaseString("x%"), kStartsWith, 0);
    wide.Execute();
    ASSERT_EQ(1u, wide.GetRecordCount());
    // GetText gives UTF-8, five bytes here, while GetValue gives 16-bit units, three here because
    // the last letter takes a surrogate pair.
    EXPECT_EQ("x\xF0\x9F\x98\x80", wide.GetRecord(0).GetField("name").GetText());
    EXPECT_EQ(KvelSys::Core::uni16string(u"x\U0001F600"),
              static_cast<const CDbaseUnicodeString&>(wide.GetRecord(0).GetField("name")).GetValue());

    // A row with fewer cells than fields leaves the rest absent.
    CSelectQuery<CGenericRecord> fewer(&access);
    fewer.AddField("a", kDbaseStringID, "");
    fewer.AddField("b", kDbaseStringID, "");
    fewer.ExecuteSQL("SELECT 'one'", &access);
    ASSERT_EQ(1u, fewer.GetRecordCount());
    EXPECT_EQ("one", fewer.GetRecord(0).GetField("a").GetText());
    // A missing cell has the type kDbaseNULLID, which sets it apart from a NULL cell that keeps
    // its own type.
    EXPECT_EQ(kDbaseNULLID, fewer.GetRecord(0).GetField("b").GetTypeID());
    // SelectSQL appends.
    fewer.ExecuteSQL("SELECT 'two'", &access);
    EXPECT_EQ(2u, fewer.GetRecordCount());
}

TEST_F(DbaseAccessMySQLTest, ListsOfNames) {
    MakeItems();
    std::vector<std::string> names = {"kept"};
    access.GetDatabaseList(names);
    ASSERT_GE(names.size(), 2u);
    // The names are appended, so what the caller already had in the list stays in front.
    EXPECT_EQ("kept", names[0]);
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), base));
    std::vector<std::string> tables = {"kept"};
    access.GetTableList(tables);
    EXPECT_EQ((std::vector<std::string>{"kept", "items"}), tables);
    // Table names compare without regard to case on this server.
    EXPECT_NO_THROW(access.SendRawSQL("SELECT * FROM ITEMS"));

    access.OptimizeTable("items");
    // OPTIMIZE TABLE returns a result set. If it were left unread, the client library would refuse
    // the next statement as out of sync.
    EXPECT_NO_THROW(access.SendRawSQL("SELECT 1"));
    // The select in the middle returns rows that have to be read before the next result; the two
    // rows counted below show that the insert after it ran as well.
    EXPECT_EQ(0, access.SendMultipleRawSQL("INSERT INTO items (n) VALUES (1); SELECT 1; INSERT INTO items (n) VALUES (2)"));
    EXPECT_EQ(2u, Rows("SELECT n FROM " + base + ".items", 1).size());
    // The first statement succeeds, so the error appears only when the results are followed to the
    // last one.
    EXPECT_THROW(access.SendMultipleRawSQL("SELECT 1; SELEKT"), CDbaseException);

    std::vector<std::string> offline;
    CDbaseAccessMySQL disconnected;
    // Without a connection the list call throws and leaves the list alone; the PostgreSQL access
    // empties the list and does not throw.
    EXPECT_THROW(disconnected.GetTableList(offline), CDbaseException);
    EXPECT_TRUE(offline.empty());
}

// The account gets rights on its databases only; no log entry and no
// message shows its password; the account goes at once.
TEST_F(DbaseAccessMySQLTest, Accounts) {
    const std::string userName = sqltest::ShardName("user");
    KvelSys::Core::uni16string user;
    ASSERT_TRUE(KvelSys::Core::Utf8ToUni16String(userName, user));
    const KvelSys::Core::uni16string password = u"se'cr\\et";
    const std::string other = sqltest::ShardName("other");
    sqltest::RecreateDatabase(*admin, other);
    // Clears an account left by an earlier run. It must not throw when there is none.
    admin->DeleteUser(user);
    // MySQL accounts are pairs of user and host, so two hosts make two accounts, as the next query
    // shows.
    admin->GrantUser(user, password, {base}, {"localhost", "127.0.0.1"}, true);
    EXPECT_EQ((std::vector<std::string>{"127.0.0.1", "localhost"}),
              Rows("SELECT host FROM mysql.user WHERE user = '" + userName + "' ORDER BY host", 1));
    CDbaseAccessMySQL account;
    account.Connect(server.host, server.port, userName, "se'cr\\et", base, "");
    // The account may create tables in its own database, but it may not read another database or
    // the server's account table, nor pass rights on.
    EXPECT_NO_THROW(account.SendRawSQL("CREATE TABLE mine (a int)"));
    EXPECT_THROW(account.SendRawSQL("SELECT * FROM " + other + ".x"), CDbaseException);
    EXPECT_THROW(account.SendRawSQL("SELECT * FROM mysql.user"), CDbaseException);
    EXPECT_THROW(account.SendRawSQL("GRANT SELECT ON " + other + ".* TO '" + userName + "'@'localhost'"),
                 CDbaseException);
    CDbaseAccessMySQL wrong;
    EXPECT_THROW(wrong.Connect(server.host, server.port, userName, "secret", base, ""), CDbaseException);

    {
        CapturedLog log;
        try {
            // The name is copied in unquoted, so its hyphen is a syntax error and the GRANT fails
            // in a controlled way.
            admin->GrantUser(user, password, {"no-such"}, {"localhost"}, true);
            ADD_FAILURE();
        } catch (const CDbaseException& e) {
            // The server quotes part of the statement in a syntax error, so the message is
            // searched for the password in its escaped form, where the quote and the backslash
            // each have a backslash before them.
            EXPECT_EQ(std::string::npos, std::string(e.what()).find("cr\\\\et")) << e.what();
            EXPECT_EQ(std::string::npos, std::string(e.what()).find("se\\'")) << e.what();
        }
        ASSERT_EQ(1u, log.lines.size());
        EXPECT_NE(std::string::npos, log.lines[0].find("send rawSQL \"GRANT INSERT, SELECT, UPDATE, DELETE, CREATE, DROP, "
                                                       "LOCK TABLES ON no-such.* TO '" +
                                                       userName + "'@'localhost' \" error 1064, "))
            << log.lines[0];
        EXPECT_EQ(std::string::npos, log.All().find("cr\\\\et"));
        // The clause that sets a password must not show up in the log either, not even without its
        // value.
        EXPECT_EQ(std::string::npos, log.All().find("IDENTIFIED"));
    }
    // Without the password the account keeps its own.
    admin->GrantUser(user, u"ignored", {other}, {"localhost"}, false);
    CDbaseAccessMySQL again;
    // The old password still works and the new database opens, so the grant added rights without
    // changing the login.
    EXPECT_NO_THROW(again.Connect(server.host, server.port, userName, "se'cr\\et", other, ""));
    admin->DeleteUser(user);
    // The account was made for two hosts; deleting the user has to remove both.
    EXPECT_TRUE(Rows("SELECT host FROM mysql.user WHERE user = '" + userName + "'", 1).empty());
    CDbaseAccessMySQL gone;
    EXPECT_THROW(gone.Connect(server.host, server.port, userName, "se'cr\\et", base, ""), CDbaseException);
    admin->SendRawSQL("DROP DATABASE " + other);
}

}  // namespace
