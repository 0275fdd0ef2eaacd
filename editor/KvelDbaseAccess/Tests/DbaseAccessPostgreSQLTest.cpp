// The PostgreSQL access on the server: the connection string, connecting
// and its failures, what each operation does, escaping on this connection,
// accounts with hashed passwords, and the statement texts the builders
// share with the MySQL access.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "SqlTestServers.h"
#include "Uni16Conversions.h"

using namespace KvelDbaseLayer;

namespace {

// Gives each test a newly made database. `access` is connected to it and is the object under test,
// while `admin` works on the server as a whole: databases, roles, and the sessions of other
// connections.
class DbaseAccessPostgreSQLTest : public ::testing::Test {
protected:
    // The order matters: the database is made through `admin`, and `access` can connect only once
    // it exists.
    void SetUp() override {
        RegisterDbaseTypes();
        admin = sqltest::PostgreSQLAdmin();
        base = sqltest::ShardName("db");
        sqltest::RecreatePostgreSQLDatabase(*admin, base);
        ConnectTo(access, base);
    }
    // Without a version the connection is opened with no version check.
    void ConnectTo(CDbaseAccess& target, const std::string& name, const std::string& version = "") {
        target.Connect(server.host, server.port, server.user, server.password, name, version);
    }
    // The cells of column 0 (as text) of a statement on `on`.
    std::vector<std::string> Column(CDbaseAccess& on, const std::string& statement) {
        CSelectQueryParts parts;
        parts.fields["a"] = kDbaseStringID;
        std::vector<CGenericRecord> records;
        // The single field takes the first column whatever its name, so a caller can pass any
        // statement whose first column reads as text.
        on.SelectSQL(statement, parts, records);
        std::vector<std::string> cells;
        for (const auto& record : records) cells.push_back(record.GetField("a").GetText());
        return cells;
    }
    // A closed connection's server process ends after the client has let
    // go of it, so the session table is asked until the process is gone
    // (within five seconds).
    bool BackendEnds(const std::string& pid) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            // The question goes through `admin`, since the connection being watched is already
            // closed.
            if (Column(*admin, "SELECT pid::text FROM pg_stat_activity WHERE pid = " + pid).empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string ServerLog() {
        // The file is read anew on each call, so entries written since the last call are included.
        std::ifstream in(server.log);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The reference is initialised before SetUp runs, which ConnectTo relies on for the host, port
    // and user.
    const sqltest::Server& server = sqltest::PostgreSQL();
    std::unique_ptr<CDbaseAccessPostgreSQL> admin;
    CDbaseAccessPostgreSQL access;
    std::string base;
};

TEST_F(DbaseAccessPostgreSQLTest, TheConnectionString) {
    // Each value stands in single quotes, so an empty password still gives a well-formed pair. The
    // text ends in a blank.
    EXPECT_EQ("host='localhost' port='5432' dbname='settingsconfigurator' user='u' password='' ",
              CDbaseAccessPostgreSQL::BuildConnectionString("localhost", 5432, "settingsconfigurator", "u", ""));
    const std::string quoted = CDbaseAccessPostgreSQL::BuildConnectionString("h", 1, "d", "u", "it's\\ x");
    EXPECT_EQ("host='h' port='1' dbname='d' user='u' password='it\\'s\\\\ x' ", quoted);
    // A password with a quote, a backslash and a blank reaches the server.
    const std::string role = sqltest::ShardName("quoted");
    // Roles belong to the server and not to a database, so recreating the test database does not
    // remove one left by an earlier run.
    admin->SendRawSQL("DROP ROLE IF EXISTS " + role);
    // SQL escapes differently from the connection string: here the quote is doubled and the
    // backslash stands once. Both spellings must mean the same password for the login below to
    // work.
    admin->SendRawSQL("CREATE ROLE " + role + " LOGIN PASSWORD 'it''s\\ x'");
    CDbaseAccessPostgreSQL account;
    account.Connect(server.host, server.port, role, "it's\\ x", base, "");
    EXPECT_TRUE(account.IsConnected());
    account.Disconnect();
    admin->SendRawSQL("DROP ROLE " + role);
}

TEST_F(DbaseAccessPostgreSQLTest, ConnectingAndTheVersionCheck) {
    access.SendRawSQL("CREATE TABLE version (product char(10), version integer)");
    // The table lies in the database with the plain name; on this server the version does not
    // become part of the name.
    access.SendRawSQL("INSERT INTO version VALUES ('dbtables', 2)");
    CDbaseAccessPostgreSQL checked;
    try {
        ConnectTo(checked, base, "1");
        ADD_FAILURE();
    } catch (const CDbaseException& e) {
        // As with MySQL, -1 marks an error of the access itself. The numbers in the text are the
        // table's 2 and the wanted 1.
        EXPECT_EQ(-1, e.errorNumber);
        EXPECT_STREQ("The version of the table structure in the database differs from the library (db=2, lib=1). "
                     "Please update to the latest version!",
                     e.what());
    }
    // The mismatch is found after connecting, and the connection stays open for the caller to
    // close.
    EXPECT_TRUE(checked.IsConnected());
    CDbaseAccessPostgreSQL matching;
    ConnectTo(matching, base, "2");  // the plain name: no version appended
    EXPECT_TRUE(matching.IsConnected());

    // A failing login and the class of exception it must raise.
    struct Case {
        std::string user, password, database;
        int port;
        int kind;  // 0 plain, 1 no database, 2 no user
    };
    const std::string role = sqltest::ShardName("role");
    admin->SendRawSQL("DROP ROLE IF EXISTS " + role);
    admin->SendRawSQL("CREATE ROLE " + role + " LOGIN PASSWORD 'right'");
    // The first case names a database that does not exist, the second gives a wrong password for
    // an existing role, and the third uses port 1, where nothing answers.
    const Case cases[] = {{"postgres", "", sqltest::ShardName("missing"), server.port, 1},
                          {role, "wrong", base, server.port, 2},
                          {"postgres", "", base, 1, 0}};
    for (const auto& c : cases) {
        CDbaseAccessPostgreSQL failing;
        // The two special classes are caught before their base class, which would otherwise take
        // them all. The handler that runs is compared with the expected kind.
        try {
            failing.Connect(server.host, c.port, c.user, c.password, c.database, "");
            ADD_FAILURE() << c.database;
        } catch (const CDbaseNoDatabaseException& e) {
            EXPECT_EQ(1, c.kind);
            // A failed connect carries no number on this server, so a caller has to tell the cases
            // apart by class or text.
            EXPECT_EQ(0, e.errorNumber);
        } catch (const NoUserException& e) {
            EXPECT_EQ(2, c.kind);
            EXPECT_EQ(0, e.errorNumber);
            // The server's own message must reach the caller unchanged, including the two blanks
            // after "FATAL:".
            EXPECT_NE(std::string::npos, std::string(e.what()).find("FATAL:  password")) << e.what();
        } catch (const CDbaseException& e) {
            EXPECT_EQ(0, c.kind) << e.what();
            EXPECT_EQ(0, e.errorNumber);
        }
        EXPECT_FALSE(failing.IsConnected());
        // The error text can still be read after the failed connect, although there is no
        // connection any more.
        EXPECT_FALSE(failing.GetLastErrorText().empty());
    }
    admin->SendRawSQL("DROP ROLE " + role);
    // Without classification every failure is plain.
    CDbaseAccessPostgreSQL raw;
    try {
        raw.ConnectForRawSQL(server.host, server.port, "postgres", "", sqltest::ShardName("missing"));
        ADD_FAILURE();
    } catch (const CDbaseException& e) {
        // The database is missing just as in the first case above, yet ConnectForRawSQL must not
        // raise the special class.
        EXPECT_EQ(nullptr, dynamic_cast<const CDbaseNoDatabaseException*>(&e));
    }

    // A connected access that connects again closes its old connection.
    const std::string pid = Column(access, "SELECT pg_backend_pid()::text").at(0);
    ConnectTo(access, base);
    EXPECT_NE(pid, Column(access, "SELECT pg_backend_pid()::text").at(0));
    EXPECT_TRUE(BackendEnds(pid));
    // The same replacement is checked for ConnectForRawSQL: the second call must end the process
    // of the first.
    raw.ConnectForRawSQL(server.host, server.port, "postgres", "", base);
    const std::string rawPid = Column(raw, "SELECT pg_backend_pid()::text").at(0);
    raw.ConnectForRawSQL(server.host, server.port, "postgres", "", base);
    EXPECT_TRUE(BackendEnds(rawPid));
    std::unique_ptr<CDbaseAccess> clone(access.CloneConnection());
    EXPECT_TRUE(clone->IsConnected());
    // Destroying a connected access closes its connection.
    const std::string clonePid = Column(*clone, "SELECT pg_backend_pid()::text").at(0);
    clone.reset();
    EXPECT_TRUE(BackendEnds(clonePid));
}

TEST_F(DbaseAccessPostgreSQLTest, DatabasesTablesAndRows) {
    const std::string other = sqltest::ShardName("other");
    // FORCE ends sessions still open on a left-over database, which would otherwise block the
    // drop.
    admin->SendRawSQL("DROP DATABASE IF EXISTS " + other + " WITH (FORCE)");
    admin->CreateDatabase(other);
    // An existing database raises its own class, so a caller can tell it from other failures.
    EXPECT_THROW(admin->CreateDatabase(other), DatabaseExistsException);
    std::vector<std::string> names = {"replaced"};
    admin->GetDatabaseList(names);
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), other));
    // The list is replaced here, whereas the MySQL access appends to it.
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "replaced"));
    admin->DropDatabase(other);
    try {
        admin->DropDatabase(other);
        ADD_FAILURE();
    } catch (const CDbaseException& e) {
        EXPECT_EQ(nullptr, dynamic_cast<const DatabaseExistsException*>(&e));
        // The number is libpq's result status and not a code for the cause, so this value alone
        // does not say what went wrong.
        EXPECT_EQ(PGRES_FATAL_ERROR, e.errorNumber);
    }

    // The braces below give name, type, whether NULL is allowed, auto-increment and default text,
    // in that order.
    CTableDefinition collections;
    collections.tableName = "collections";
    collections.columns = {CColumnDefinition{"id", kDbaseLongID, false, true, ""},
                           CColumnDefinition{"name", kDbaseStringID, true, false, ""},
                           CColumnDefinition{"parentid", kDbaseLongID, true, false, ""}};
    collections.primaryKey = {"id"};
    // An auto-increment column becomes SERIAL in place of its type, and a column that forbids NULL
    // gets NOT NULL. The primary key follows the columns as a last entry.
    EXPECT_EQ("CREATE TABLE collections(id  SERIAL NOT NULL , name text , parentid integer , PRIMARY KEY (id))",
              access.BuildCreateTableText(collections));
    access.CreateTable(collections);
    EXPECT_THROW(access.CreateTable(collections), CDbaseTableExistsException);
    CTableDefinition defaults;
    defaults.tableName = "defaults";
    // A default is written as a quoted literal whatever the type; the server turns '5' into a
    // number. A quote inside is doubled, and an empty text means that no DEFAULT is written.
    defaults.columns = {CColumnDefinition{"n", kDbaseLongID, true, false, "5"},
                        CColumnDefinition{"s", kDbaseStringID, true, false, "it's"},
                        CColumnDefinition{"l", kDbaseLimitedUnicodeStringID, true, false, ""},
                        CColumnDefinition{"d", kDbaseDateID, true, false, ""}};
    EXPECT_EQ("CREATE TABLE defaults(n integer DEFAULT '5' , s text DEFAULT 'it''s' , l varchar(1000) , d date )",
              access.BuildCreateTableText(defaults));
    access.CreateTable(defaults);
    // Only `l` is given, so the server has to fill `s` from its default, which shows that the
    // quote survived.
    access.SendRawSQL("INSERT INTO defaults (l) VALUES ('x')");
    EXPECT_EQ((std::vector<std::string>{"it's"}), Column(access, "SELECT s FROM defaults"));
    std::vector<std::string> tables = {"replaced"};
    access.GetTableList(tables);
    // The order in which the server lists tables is not fixed, so the names are sorted before
    // comparing.
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ((std::vector<std::string>{"collections", "defaults"}), tables);

    CInsertQuery<CGenericRecord> insert(&access);
    insert.tableName = "collections";
    for (const char* name : {"a", "b", "c"}) {
        insert.SetField("name", CDbaseString(name));
        // An insert returns 0 here even when it succeeds, unlike MySQL, where the result is the
        // new id. The result must not be taken for a failure.
        EXPECT_EQ(0, insert.Execute(true));
    }
    // An empty field map returns 0 as well and raises nothing; no row is added, as the three
    // updated rows below show.
    EXPECT_EQ(0, access.Insert("collections", DbaseFieldMap(), true));
    DbaseFieldMap parent;
    parent["parentid"] = DbaseTypeRef(new CDbaseNumberType<long>(7));
    EXPECT_EQ(3, access.Update("collections", parent, {}));
    EXPECT_EQ(0, access.Update("", parent, {}));
    EXPECT_EQ(0, access.Update("collections", DbaseFieldMap(), {}));
    // The id 1 was already given to the first row by SERIAL, so the primary key refuses it. The
    // exception comes even with `false`, which on MySQL holds it back.
    insert.SetField("id", CDbaseNumberType<long>(1));
    EXPECT_THROW(insert.Execute(false), CDbaseException);

    CSelectQuery<CGenericRecord> query(&access);
    query.SetTable("collections");
    // Field names may carry the table name; the statement takes them as they are.
    query.AddField("collections.name", kDbaseStringID, "");
    query.AddField("collections.parentid", kDbaseLongID, "");
    query.AddWhereClause("collections.parentid", CDbaseNumberType<long>(7), kEqual, 0);
    query.Execute();
    EXPECT_EQ(3u, query.GetRecordCount());
    query.Execute();
    EXPECT_EQ(3u, query.GetRecordCount());  // replaced, not appended
    access.SendRawSQL("UPDATE collections SET parentid = NULL WHERE name = 'a'");
    CSelectQuery<CGenericRecord> nulls(&access);
    nulls.AddField("a", kDbaseLongID, "");
    nulls.AddField("b", kDbaseStringID, "");
    nulls.ExecuteSQL("SELECT parentid FROM collections WHERE name = 'a'", &access);
    ASSERT_EQ(1u, nulls.GetRecordCount());
    // A NULL cell reads as an empty text of the type asked for and is not marked as null, so here
    // it cannot be told from an empty value. The MySQL access does mark it.
    EXPECT_EQ("", nulls.GetRecord(0).GetField("a").GetText());
    EXPECT_FALSE(nulls.GetRecord(0).GetField("a").IsNull());
    EXPECT_EQ(kDbaseLongID, nulls.GetRecord(0).GetField("a").GetTypeID());
    // The row has no cell for the second field.
    EXPECT_EQ(kDbaseNULLID, nulls.GetRecord(0).GetField("b").GetTypeID());

    access.CreateIndex(CIndexDefinition{"byname", "collections", {"name", "parentid"}});
    // The table name has no effect: an index name on this server is unique within its schema and
    // is dropped without naming a table.
    access.DropIndex("byname", "ignored");
    access.OptimizeTable("collections");
    CSelectQueryParts parts;
    parts.tableName = "collections";
    parts.fields["name"] = kDbaseStringID;
    // On this access the call creates no table and raises no error, as the table list below shows,
    // so a caller cannot count on the copy.
    access.CreateTableSelect("copy", "", parts, {});
    tables.clear();
    access.GetTableList(tables);
    EXPECT_EQ(tables.end(), std::find(tables.begin(), tables.end(), "copy"));
    CDeleteQuery remove(&access);
    remove.tableName = "collections";
    remove.AddWhereClause("name", CDbaseString("a"), kEqual, 0);
    remove.Execute();
    // Three rows went in and "a" was deleted, which leaves "b" and "c".
    EXPECT_EQ((std::vector<std::string>{"2"}), Column(access, "SELECT count(*)::text FROM collections"));
    access.DropTable("defaults");
    // Dropping a table a second time is an error here, while the MySQL access accepts it.
    EXPECT_THROW(access.DropTable("defaults"), CDbaseException);
    // The last error number is 0 even directly after a failure; the exception is what tells a
    // caller about it.
    EXPECT_EQ(0, access.GetLastErrorNumber());
    // The connection id is 0 for a live connection as well, so it does not identify one; the tests
    // use the server process id instead.
    EXPECT_EQ(0u, access.GetConnectionID());
    EXPECT_EQ(0, access.SendMultipleRawSQL("INSERT INTO collections (name) VALUES ('m'); SELECT 1"));
}

// Quotes, backslashes and non-Latin letters come back as they went in: the
// escaping is libpq's for this connection, which stores a backslash once.
TEST_F(DbaseAccessPostgreSQLTest, EscapingOnThisConnection) {
    // Both columns are text, so the blob below is stored as text and has to follow the rules for
    // text.
    access.SendRawSQL("CREATE TABLE t (name text, data text)");
    // Eighteen letters, counted by the server below; a backslash stored twice would make the count
    // larger.
    const KvelSys::Core::uni16string name = u"O'Brien \\ \"\u00e9\u65e5\u672c\u0416 \\'";
    CInsertQuery<CGenericRecord> insert(&access);
    insert.tableName = "t";
    insert.SetField("name", CDbaseUnicodeString(name));
    CDbaseBlob blob;
    blob.SetBytes("a\\b'c");
    insert.SetField("data", blob);
    insert.Execute(true);
    EXPECT_EQ((std::vector<std::string>{"18"}), Column(access, "SELECT char_length(name)::text FROM t"));
    EXPECT_EQ((std::vector<std::string>{"a\\b'c"}), Column(access, "SELECT data FROM t"));
    // The values of the rows whose name is the text, as the layer reads them.
    auto rowsNamed = [&](const KvelSys::Core::uni16string& text) {
        CSelectQuery<CGenericRecord> query(&access);
        query.SetTable("t");
        query.AddField("name", kDbaseUnicodeStringID, "");
        query.AddWhereClause("name", CDbaseUnicodeString(text), kEqual, 0);
        query.Execute();
        std::vector<KvelSys::Core::uni16string> values;
        for (uint32_t i = 0; i < query.GetRecordCount(); ++i)
            values.push_back(static_cast<const CDbaseUnicodeString&>(query.GetRecord(i).GetField("name")).GetValue());
        return values;
    };
    EXPECT_EQ(std::vector<KvelSys::Core::uni16string>{name}, rowsNamed(name));
    // The quote is doubled and the backslash stays single, which is right where the server treats
    // a backslash in a literal as an ordinary character.
    EXPECT_EQ("'a''b\\c'", access.GetSQLLiteral(CDbaseString("a'b\\c")));

    // A blob with a zero byte is refused whole: the text column cannot hold it.
    CDbaseBlob zero;
    // The length is needed because a plain literal would end at the zero byte and leave just "a".
    zero.SetBytes(std::string("a\0b", 3));
    insert.SetField("data", zero);
    try {
        insert.Execute(true);
        ADD_FAILURE();
    } catch (const CDbaseException& e) {
        // The number -1 shows that the access raised this error itself. A value cut at the zero
        // byte would be stored without notice, so the insert is refused, and the count below stays
        // at 1.
        EXPECT_EQ(-1, e.errorNumber);
        EXPECT_STREQ("A blob that holds zero bytes cannot be stored on this server", e.what());
    }
    EXPECT_EQ((std::vector<std::string>{"1"}), Column(access, "SELECT count(*)::text FROM t"));

    // Letters beyond the BMP go as one four-byte character each (the server
    // refuses encoded surrogates) and come back the same.
    const KvelSys::Core::uni16string beyond = u"a\U0001F600\U00020BB7b";
    // A new query object is used because a failed insert keeps its fields, and the refused blob
    // would go along again.
    CInsertQuery<CGenericRecord> wide(&access);
    wide.tableName = "t";
    wide.SetField("name", CDbaseUnicodeString(beyond));
    wide.Execute(true);
    // Four characters, although the 16-bit string has six units: 61, then f09f9880, then f0a0aeb7,
    // then 62. Encoded surrogates would give three bytes for each half instead.
    EXPECT_EQ((std::vector<std::string>{"4 61f09f9880f0a0aeb762"}),
              Column(access, "SELECT char_length(name)::text || ' ' || encode(convert_to(name, 'UTF8'), 'hex') "
                             "FROM t WHERE name LIKE 'a%b'"));
    EXPECT_EQ(std::vector<KvelSys::Core::uni16string>{beyond}, rowsNamed(beyond));

    // Bytes that are not UTF-8 are not let through unescaped.
    EXPECT_THROW(access.GetSQLLiteral(CDbaseString("\xff'")), CDbaseException);
    // Nor is anything escaped without a connection.
    CDbaseAccessPostgreSQL disconnected;
    EXPECT_THROW(disconnected.GetSQLLiteral(CDbaseString("x")), CDbaseException);
}

TEST_F(DbaseAccessPostgreSQLTest, WhileDisconnected) {
    CDbaseAccessPostgreSQL disconnected;
    std::vector<std::string> names = {"x"};
    // The list calls do not throw without a connection but empty the list, so an empty list may
    // also mean that there is no connection. Sending a statement does throw.
    disconnected.GetDatabaseList(names);
    EXPECT_TRUE(names.empty());
    names = {"x"};
    disconnected.GetTableList(names);
    EXPECT_TRUE(names.empty());
    EXPECT_THROW(disconnected.SendRawSQL("SELECT 1"), CDbaseException);
    access.Disconnect();
    EXPECT_FALSE(access.IsConnected());
    // After a disconnect the object behaves like one that was never connected, and disconnecting
    // again must do no harm.
    EXPECT_THROW(access.SendRawSQL("SELECT 1"), CDbaseException);
    access.Disconnect();
}

// The role's password reaches the server hashed, in no statement and in no
// log; its name is a quoted identifier.
TEST_F(DbaseAccessPostgreSQLTest, Accounts) {
    // The double quote in the name is the hard case: in a quoted identifier it has to be doubled,
    // or it would end the name.
    const std::string roleName = sqltest::ShardName("user\"q");
    KvelSys::Core::uni16string role;
    ASSERT_TRUE(KvelSys::Core::Utf8ToUni16String(roleName, role));
    // The password holds a quote and a backslash and is distinctive enough to be searched for in
    // the server's log.
    const std::string secret = "pw-" + sqltest::ShardName("se'cr\\et");
    KvelSys::Core::uni16string password;
    ASSERT_TRUE(KvelSys::Core::Utf8ToUni16String(secret, password));
    // DeleteUser may throw when the role does not exist, which is the usual state here, so that
    // exception is ignored.
    try {
        admin->DeleteUser(role);
    } catch (const CDbaseException&) {
    }
    try {
        // The call fails as a whole, but the role has been made and has its password by then, as
        // the checks below prove. A caller that catches this exception may be left with a working
        // role. The last argument being `false` does not keep the password from being set.
        admin->GrantUser(role, password, {base, "second"}, {"ignored"}, false);
        ADD_FAILURE();
    } catch (const CDbaseException& e) {
        EXPECT_EQ(PGRES_FATAL_ERROR, e.errorNumber);
    }
    std::string quotedName = roleName;
    quotedName.replace(quotedName.find('"'), 1, "\"\"");
    // The name stands in a string literal here, where a double quote means itself, so the doubled
    // form is turned back into one before the comparison.
    const std::vector<std::string> stored =
        Column(*admin, "SELECT rolpassword FROM pg_authid WHERE rolname = '" + quotedName.replace(quotedName.find("\"\""), 2, "\"") + "'");
    ASSERT_EQ(1u, stored.size());
    // The stored value must begin with the name of the hash method, so position 0 is expected and
    // not merely that the text occurs.
    EXPECT_EQ(0u, stored[0].find("SCRAM-SHA-256$"));
    CDbaseAccessPostgreSQL account;
    // Logging in with the plain password shows that the hash was made from the right text.
    account.Connect(server.host, server.port, roleName, secret, base, "");
    EXPECT_TRUE(account.IsConnected());
    account.Disconnect();
    EXPECT_EQ(std::string::npos, ServerLog().find(secret));
    // In a statement the quote would be doubled, so the search for the plain password alone would
    // miss that form.
    EXPECT_EQ(std::string::npos, ServerLog().find("se''cr"));
    admin->DeleteUser(role);
    // A missing role raises the same class as a wrong password, so the class does not tell the two
    // apart.
    EXPECT_THROW(account.Connect(server.host, server.port, roleName, secret, base, ""), NoUserException);
}

TEST_F(DbaseAccessPostgreSQLTest, ServerVersionAndMySQLOnlyTexts) {
    int32_t number = 0;
    const std::string version = access.GetServerVersion(&number);
    const std::string oracle = Column(access, "SHOW server_version").at(0);
    // The server may add its packager's text after a blank, so the version must be the whole part
    // before that blank.
    EXPECT_EQ(0u, oracle.find(version + " ")) << version << " / " << oracle;
    EXPECT_EQ(Column(access, "SHOW server_version_num").at(0), std::to_string(number));
    // If the version were cut short after its first part, the longer text would hold it followed
    // by a dot; this check rules that out.
    EXPECT_EQ(std::string::npos, Column(access, "SELECT version()").at(0).find(version + ".")) << version;
    // The MySQL forms the builders still write: this server refuses them.
    access.SendRawSQL("CREATE TABLE abc (abc text, id integer)");
    // The first ten characters are PASSWORD(' and the rest is replaced, so the test pins the
    // function call and not the value inside.
    EXPECT_EQ("PASSWORD('x')", access.GetSQLLiteral(CDbasePassword()).substr(0, 10) + "x')");
    EXPECT_THROW(access.LockTables({{"abc", 1}}), CDbaseException);
    EXPECT_THROW(access.UnlockTables(), CDbaseException);
    EXPECT_THROW(access.SendRawSQL("SELECT" + access.GetSQLLiteral(RelativeDayCount{0})), CDbaseException);
    CSelectQuery<CGenericRecord> limited(&access);
    limited.SetTable("abc");
    limited.AddField("abc", kDbaseStringID, "");
    // The offset and the count are written in MySQL's form, so a limited query fails on this
    // server when it is executed.
    limited.SetLimit(0, 5);
    EXPECT_THROW(limited.Execute(), CDbaseException);
    // An empty list becomes (NULL), since IN () would be a syntax error; IN (NULL) is valid and
    // matches no row.
    EXPECT_EQ("(NULL)", access.GetSQLLiteral(CDbaseList<CDbaseNumberType<long>>()));
    EXPECT_EQ("(1,2)", access.GetSQLLiteral(CDbaseList<CDbaseNumberType<long>>(
                           {CDbaseNumberType<long>(1), CDbaseNumberType<long>(2)})));
}

// The statement texts of the builders where this server has their syntax.
TEST_F(DbaseAccessPostgreSQLTest, SharedStatementTexts) {
    access.SendRawSQL("CREATE TABLE abc (abc text, id integer)");
    access.SendRawSQL("INSERT INTO abc VALUES ('abc', 1), ('xabcx', 7), (NULL, 3)");
    // This reads abc = 'abc' AND (id < 5 OR abc IS NULL), and just the first row fits. Without the
    // brackets AND would bind first, and the row with the NULL name would match too. The value
    // given with kIsNull is a mere placeholder.
    const CWhereClauseList where = {CWhereClause::Condition("abc", CDbaseString("abc"), kEqual, 0),
                                    CWhereClause::Operator(kAND),
                                    CWhereClause::Bracket(kBracketOpen),
                                    CWhereClause::Condition("id", CDbaseNumberType<long>(5), kLess, 0),
                                    CWhereClause::Operator(kOR),
                                    CWhereClause::Condition("abc", CDbaseString(""), kIsNull, 0),
                                    CWhereClause::Bracket(kBracketClose)};
    EXPECT_EQ((std::vector<std::string>{"abc"}),
              Column(access, "SELECT abc FROM abc WHERE " + BuildWhereSQL(where, false, false, &access)));
    // Two names contain "b", and the list with 7 narrows them to "xabcx"; the pattern finds it in
    // the middle of the text.
    const CWhereClauseList patterns = {CWhereClause::Condition("abc", CDbaseString("b"), kContains, 0),
                                       CWhereClause::Operator(kAND),
                                       CWhereClause::Condition("id", CDbaseList<CDbaseNumberType<long>>(
                                                                         {CDbaseNumberType<long>(7)}),
                                                               kIn, 0)};
    EXPECT_EQ((std::vector<std::string>{"xabcx"}),
              Column(access, "SELECT abc FROM abc WHERE " + BuildWhereSQL(patterns, true, false, &access)));
    CSelectQuery<CGenericRecord> query(&access);
    query.SetTable("abc");
    query.AddField("abc", kDbaseStringID, "");
    query.AddField("id", kDbaseLongID, "n");
    query.AddWhereClause("id", CDbaseNumberType<long>(1), kMoreEqual, 0);
    query.AddOrderBy("id", kDescending);
    // With DISTINCT this server accepts an ORDER BY column only if it is also selected, so `id`
    // has to be among the fields. The ids 7, 3 and 1 all differ, so three rows remain and "xabcx"
    // comes first.
    query.SetDistinct(true);
    query.Execute();
    ASSERT_EQ(3u, query.GetRecordCount());
    EXPECT_EQ("xabcx", query.GetRecord(0).GetField("abc").GetText());
    DbaseFieldMap fields;
    fields["id"] = DbaseTypeRef(new CDbaseNumberType<long>(9));
    // The result is the number of rows updated, here the one whose id goes from 7 to 9.
    EXPECT_EQ(1, access.Update("abc", fields, {CWhereClause::Condition("abc", CDbaseString("xabcx"), kEqual, 0)}));
    // An update's pattern condition is the MySQL form this server refuses.
    EXPECT_THROW(access.Update("abc", fields, {CWhereClause::Condition("abc", CDbaseString("x"), kStartsWith, 0)}),
                 CDbaseException);
    // The refused update changed nothing, so 9 is still the id of one row, and two of the three
    // remain after the delete.
    access.Delete("abc", {CWhereClause::Condition("id", CDbaseNumberType<long>(9), kEqual, 0)});
    EXPECT_EQ((std::vector<std::string>{"2"}), Column(access, "SELECT count(*)::text FROM abc"));
}

}  // namespace
