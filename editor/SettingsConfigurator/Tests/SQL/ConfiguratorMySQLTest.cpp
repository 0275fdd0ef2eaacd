// The SQL configurator on both servers: making and opening the settings
// database, its failures, collections, settings, groups and items written
// by one configurator and read by another, defaults, and the purge.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ConfiguratorMySQL.h"
#include "SqlStoreFixture.h"
#include "Uni16Conversions.h"

using namespace SettingsConfigurator;
using namespace KvelDbaseLayer;
using sqlstoretest::Server;

namespace {

// The time that every items cache in these tests sees. It stands still until a test moves it, so
// cache expiry does not depend on how fast the test runs. It is a global, so SetUp puts it back to
// 1000 for each test.
int64_t gClock = 1000;
int64_t TestClock() { return gClock; }

// Each test starts without a settings database and runs once per server. SetUp clears the server
// and fills in the accounts, Open makes a configurator from them, and Exec and Column reach the
// same tables over a separate connection, so a test can check or damage rows behind the
// configurator's back.
class ConfiguratorMySQLTest : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override {
        RegisterDbaseTypes();
        if (GetParam() == Server::kMariaDB) {
            admin.reset(sqltest::MariaDBAdmin().release());
            for (const char* name : {"settingsconfigurator", "settingsconfigurator1"})
                admin->SendRawSQL(std::string("DROP DATABASE IF EXISTS ") + name);
            accounts.user = sqltest::MariaDB().user;
            accounts.password = sqltest::MariaDB().password;
            accounts.port = sqltest::MariaDB().port;
        } else {
            admin.reset(sqltest::PostgreSQLAdmin().release());
            // FORCE ends sessions still connected to the database, which would otherwise make the
            // drop fail. The database has to go before the role, since PostgreSQL refuses to drop
            // a role that still owns objects.
            admin->SendRawSQL("DROP DATABASE IF EXISTS settingsconfigurator WITH (FORCE)");
            // An account name with quotes of both kinds reaches every
            // statement as a quoted identifier.
            admin->SendRawSQL("DROP ROLE IF EXISTS \"ov\"\"set's\"");
            // The same name as in the statement above: inside a quoted identifier a double quote
            // is written twice, while the single quote stands as it is.
            accounts.user = "ov\"set's";
            accounts.password = "it's \\ secret";
            // The role was just dropped and nothing here makes it again, so the configurator needs
            // an administrator's account as well. ANewServerGetsTheWholeDatabase logs in with the
            // new role after opening.
            accounts.adminUser = sqltest::PostgreSQL().user;
            accounts.adminPassword = sqltest::PostgreSQL().password;
            accounts.port = sqltest::PostgreSQL().port;
        }
        gClock = 1000;
    }
    // Exceptions from the constructor pass through to the caller, which ConstructionFailures
    // relies on.
    std::unique_ptr<ConfiguratorMySQL> Open() {
        std::unique_ptr<ConfiguratorMySQL> configurator(
            new ConfiguratorMySQL(u"127.0.0.1", GetParam() == Server::kPostgreSQL, accounts));
        // The cache is looked up by the configurator's connection, so pause and clock have to be
        // set again for each configurator opened. The constructor has already run by then, without
        // the test clock.
        ItemsCache& cache = GetItemsCache(configurator->GetAccess());
        cache.SetLoadPause(0);
        cache.SetClock(&TestClock);
        return configurator;
    }
    // Statements on the store's database (PostgreSQL: as the administrator,
    // connected to it).
    CDbaseAccess& On() {
        if (GetParam() == Server::kMariaDB) return *admin;
        if (!store) {
            store.reset(new CDbaseAccessPostgreSQL());
            const auto& server = sqltest::PostgreSQL();
            store->Connect(server.host, server.port, server.user, server.password, "settingsconfigurator", "");
        }
        return *store;
    }
    void Exec(const std::string& statement) { On().SendRawSQL(statement); }
    std::vector<std::string> Column(const std::string& statement) {
        // The "a" is just the key under which the value is read back; the statements do not name
        // their column so. Values are fetched as strings, and callers cast ids to text on
        // PostgreSQL. One cell is returned per row, so an empty vector means that no row matched.
        CSelectQueryParts parts;
        parts.fields["a"] = kDbaseStringID;
        std::vector<CGenericRecord> records;
        On().SelectSQL(statement, parts, records);
        std::vector<std::string> cells;
        for (const auto& record : records) cells.push_back(record.GetField("a").GetText());
        return cells;
    }
    // The dot is part of the prefix, so the result goes directly before a table name. On
    // PostgreSQL it is empty, because On is already connected to the right database.
    std::string Database() const { return GetParam() == Server::kMariaDB ? "settingsconfigurator1." : ""; }

    void TearDown() override { store.reset(); }

    std::unique_ptr<CDbaseAccess> admin;
    std::unique_ptr<CDbaseAccess> store;
    SqlAccounts accounts;
};

// The top collection's row is its own parent: id 1 with parent 1 on MariaDB, id 0 with parent 0 on
// PostgreSQL. The object still has to report no parent, or a walk upwards would not end.
TEST_P(ConfiguratorMySQLTest, ANewServerGetsTheWholeDatabase) {
    auto configurator = Open();
    RefPtr<Collection> root = configurator->GetRootCollection();
    ASSERT_TRUE(root);
    EXPECT_EQ(uni16string(u"SettingsConfigurator"), root->GetName());
    EXPECT_FALSE(root->GetParent());
    if (GetParam() == Server::kMariaDB) {
        EXPECT_EQ((std::vector<std::string>{"1|SettingsConfigurator|1"}),
                  Column("SELECT concat(id, '|', name, '|', parentId) FROM settingsconfigurator1.collections"));
        // This looks in settingsconfigurator, while the collections above are in
        // settingsconfigurator1: opening makes both databases on MariaDB.
        EXPECT_EQ((std::vector<std::string>{"MyISAM"}),
                  Column("SELECT engine FROM information_schema.tables WHERE table_schema = 'settingsconfigurator' "
                         "AND table_name = 'version'"));
        // A precondition on the server itself: the variable cannot be set at run time, and with 1
        // the names of tables are compared without regard to case.
        EXPECT_EQ((std::vector<std::string>{"1"}), Column("SELECT @@lower_case_table_names"));
    } else {
        // Logging in as the new role, not as the administrator, shows that its name and password
        // survived quoting and that it may read the tables.
        auto account = std::unique_ptr<CDbaseAccess>(new CDbaseAccessPostgreSQL());
        account->Connect("127.0.0.1", accounts.port, accounts.user, accounts.password, "settingsconfigurator", "1");
        CSelectQueryParts parts;
        parts.fields["a"] = kDbaseStringID;
        std::vector<CGenericRecord> records;
        account->SelectSQL("SELECT id || '|' || name || '|' || parentid FROM collections", parts, records);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ("0|SettingsConfigurator|0", records[0].GetField("a").GetText());
    }
    // Opened again, as it is.
    configurator.reset();
    auto again = Open();
    EXPECT_TRUE(again->GetRootCollection());
}

TEST_P(ConfiguratorMySQLTest, ConstructionFailures) {
    // A copy, so that the later calls of Open still use the real port.
    SqlAccounts closed = accounts;
    closed.port = 1;
    try {
        ConfiguratorMySQL configurator(u"127.0.0.1", GetParam() == Server::kPostgreSQL, closed);
        ADD_FAILURE();
    } catch (const CDbaseException& e) {
        EXPECT_EQ(-1, e.errorNumber);
        EXPECT_STREQ("Host not reachable", e.what());
    }
    { auto made = Open(); }
    if (GetParam() == Server::kMariaDB) {
        // The stored version now differs from the library's 1. Opening has to refuse the database,
        // and the message has to give both numbers.
        admin->SendRawSQL("UPDATE settingsconfigurator1.version SET version = 2");
        try {
            Open();
            ADD_FAILURE();
        } catch (const CDbaseException& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("(db=2, lib=1)")) << e.what();
        }
        // Only one of the two databases is gone now. Opening throws instead of making it anew,
        // unlike on a server that has neither, and the last check shows that the failed attempt
        // left nothing behind.
        admin->SendRawSQL("DROP DATABASE settingsconfigurator1");
        EXPECT_THROW(Open(), CDbaseNoDatabaseException);
        EXPECT_TRUE(Column("SHOW DATABASES LIKE 'settingsconfigurator1'").empty());
    }
}

// The two configurators have separate connections and caches, so whatever the second sees has gone
// through the server.
TEST_P(ConfiguratorMySQLTest, WrittenByOneReadByAnother) {
    auto first = Open();
    RefPtr<Collection> root = first->GetRootCollection();
    RefPtr<Collection> press = root->CreateCollection(u"Press O'Brien \u00e9");
    ASSERT_TRUE(press);
    // Creating a name again under the same parent returns the object that already exists. Under
    // another parent it would be refused, as CollectionsAndSettingsEdgeCases shows.
    EXPECT_FALSE(root->CreateCollection(u"Press O'Brien \u00e9").Get() != press.Get());
    RefPtr<Setting> inks = press->CreateSetting("Ink's");
    ASSERT_TRUE(inks);
    // The first setting of a name in the tree becomes the default for that name without being
    // asked to.
    EXPECT_TRUE(inks->IsDefault());
    RefPtr<Group> group = inks->GetRootGroup()->CreateGroup("Cyan's");
    ASSERT_TRUE(group);
    group->SetText("Type", "Standard");
    group->SetFloat("Width", 0.297);
    group->SetUnicode("Label", u"\u65e5\u672c's");
    press->AddImport(u"Shared");
    // Imports wait in memory for this call; without it the second configurator would not find
    // "Shared".
    ASSERT_TRUE(first->Save());

    auto second = Open();
    RefPtr<Collection> found = second->GetRootCollection()->GetCollection(u"Press O'Brien \u00e9");
    ASSERT_TRUE(found);
    RefPtr<Setting> read = found->GetSetting("Ink's");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsDefault());
    RefPtr<Group> readGroup = read->GetRootGroup()->GetGroup(std::string("cyan's"));
    ASSERT_TRUE(readGroup);
    EXPECT_EQ("Standard", readGroup->GetText("Type"));
    EXPECT_DOUBLE_EQ(0.297, readGroup->GetFloat("Width"));
    EXPECT_EQ(uni16string(u"\u65e5\u672c's"), readGroup->GetUnicode("Label"));
    std::vector<uni16string> imports;
    for (auto it = found->ImportsBegin(); it != found->ImportsEnd(); ++it) imports.push_back(*it);
    EXPECT_EQ((std::vector<uni16string>{u"Shared"}), imports);

    // A change of the first reaches the second after its probe.
    if (GetParam() == Server::kMariaDB) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The MariaDB wait above is in real time because gClock does not move the server's clock;
    // 1,100 ms put this change into a later second than the save.
    group->SetText("Type", "Opaque");
    first->EndBatch();  // nothing open: the count goes below 0 and back
    first->BeginBatch();
    // EndBatch took the count to -1 and BeginBatch brought it back to 0, so no batch is open when
    // the cached text is sent to the server.
    GetItemsCache(first->GetAccess()).FlushWrites();
    EXPECT_EQ("Standard", readGroup->GetText("Type"));  // the first check finds the earlier state
    // From 1000 to 1006: far enough for the second cache to ask the server again instead of
    // answering from memory.
    gClock += 6;
    EXPECT_EQ("Opaque", readGroup->GetText("Type"));

    // A second setting of that name elsewhere is not the default.
    RefPtr<Collection> other = second->GetRootCollection()->CreateCollection(u"Other");
    RefPtr<Setting> second_inks = other->CreateSetting("Ink's");
    ASSERT_TRUE(second_inks);
    EXPECT_FALSE(second_inks->IsDefault());
    // The flag moves rather than being copied: the setting that held it loses it, and the object
    // already held for that setting shows this at once.
    second_inks->SetDefault(true);
    EXPECT_TRUE(second_inks->IsDefault());
    EXPECT_FALSE(read->IsDefault());

    // Deleting a setting and a collection.
    found->DeleteSetting("Ink's");
    EXPECT_FALSE(found->GetSetting("Ink's"));
    second->GetRootCollection()->DeleteCollection(u"Other");
    // Two rows named "Ink's" were made. DeleteSetting removed the one under the press, while
    // DeleteCollection left the one of "Other", so one remains in the check below.
    EXPECT_FALSE(second->GetRootCollection()->GetCollection(u"Other"));
    // The deleted collection's setting stays linked to its row: a purge
    // keeps it.
    EXPECT_EQ((std::vector<std::string>{"Ink's"}), Column("SELECT name FROM " + Database() + "settings"));
}

// The purge is part of opening: between the inserts and the checks nothing runs but Open. The rows
// are inserted while no configurator is open.
TEST_P(ConfiguratorMySQLTest, APurgeRemovesOrphans) {
    auto first = Open();
    RefPtr<Collection> root = first->GetRootCollection();
    root->CreateCollection(u"Kept");
    first.reset();
    // No row has the id 999, so this collection hangs from nothing. The setting below is an orphan
    // because no collection is linked to it.
    Exec("INSERT INTO " + Database() + "collections (name, parentid) VALUES ('orphan', 999)");
    Exec("INSERT INTO " + Database() + "settings (name, isdefault, doesinherit, basegroupid) VALUES "
           "('unlinked', 0, 0, 0)");
    auto second = Open();
    EXPECT_TRUE(Column("SELECT name FROM " + Database() + "collections WHERE name = 'orphan'").empty());
    EXPECT_TRUE(Column("SELECT name FROM " + Database() + "settings").empty());
    EXPECT_EQ((std::vector<std::string>{"Kept"}),
              Column("SELECT name FROM " + Database() + "collections WHERE name = 'Kept'"));
}

// A damaged table whose parents form a cycle through the top: walks of the
// tree end, and a collection's failing import write never leaves its
// destructor.
TEST_P(ConfiguratorMySQLTest, DamagedTables) {
    auto configurator = Open();
    RefPtr<Collection> root = configurator->GetRootCollection();
    RefPtr<Collection> a = root->CreateCollection(u"A");
    ASSERT_TRUE(a);
    // The ids of the top row, as ANewServerGetsTheWholeDatabase finds them.
    const std::string rootId = GetParam() == Server::kMariaDB ? "1" : "0";
    const std::string aId = Column("SELECT " + std::string(GetParam() == Server::kPostgreSQL ? "id::text" : "id") +
                                   " FROM " + Database() + "collections WHERE name = 'A'")
                                .at(0);
    // B under A, and the top row's own parent made B: top, A, B, top, ...
    Exec("INSERT INTO " + Database() + "collections (name, parentid) VALUES ('B', " + aId + ")");
    configurator.reset();
    // Opened while the tree is still sound, so the purge finds B properly placed under A. The
    // cycle is made only afterwards.
    auto reopened = Open();
    const std::string bId = Column("SELECT " + std::string(GetParam() == Server::kPostgreSQL ? "id::text" : "id") +
                                   " FROM " + Database() + "collections WHERE name = 'B'")
                                .at(0);
    Exec("UPDATE " + Database() + "collections SET parentid = " + bId + " WHERE id = " + rootId + "");
    RefPtr<Collection> top = reopened->GetRootCollection();
    // A name that does not exist is the hard case: the search has to go round the whole cycle and
    // still stop.
    EXPECT_FALSE(top->FindCollection(u"missing"));
    EXPECT_FALSE(top->FindDefaultSetting("missing"));
    ASSERT_TRUE(top->FindCollection(u"B"));
    // By its parent column the top row is now a child of B, yet it must not be handed out as one.
    EXPECT_FALSE(top->FindCollection(u"B")->GetCollection(u"SettingsConfigurator"));

    RefPtr<Collection> child = top->GetCollection(u"A");
    ASSERT_TRUE(child);
    child->AddImport(u"X");
    // The import is still only in memory, so its write has to fail now. The check is the end of
    // the test: an exception leaving a destructor would terminate the program.
    Exec("DROP TABLE " + Database() + "collectionimports");
}

TEST_P(ConfiguratorMySQLTest, CollectionsAndSettingsEdgeCases) {
    auto configurator = Open();
    RefPtr<Collection> root = configurator->GetRootCollection();
    // The top is protected.
    root->Rename(u"Other");
    EXPECT_EQ(uni16string(u"SettingsConfigurator"), root->GetName());
    root->DeleteCollection(u"SettingsConfigurator");
    EXPECT_EQ(1u, Column("SELECT name FROM " + Database() + "collections WHERE name = 'SettingsConfigurator'").size());
    RefPtr<Collection> a = root->CreateCollection(u"A");
    RefPtr<Collection> b = root->CreateCollection(u"B's");
    ASSERT_TRUE(a && b);
    // A name any collection of the tree has is refused.
    RefPtr<Collection> inner = a->CreateCollection(u"Inner");
    ASSERT_TRUE(inner);
    // Null, although b has no such child: names are unique across the whole tree, not per parent.
    EXPECT_FALSE(b->CreateCollection(u"Inner"));
    EXPECT_EQ((std::vector<uni16string>{u"A", u"B's"}), root->GetCollectionNames());
    // Renaming to a name the tree has changes nothing.
    b->Rename(u"A");
    EXPECT_EQ(uni16string(u"B's"), b->GetName());
    b->Rename(u"C's");
    EXPECT_EQ(uni16string(u"C's"), b->GetName());
    // No save came before this query, so a collection's new name is written at once, unlike a
    // setting's.
    EXPECT_EQ(1u, Column("SELECT name FROM " + Database() + "collections WHERE name = 'C''s'").size());

    // Imports wait for the save; a name no collection has gets a row of its
    // own without a parent.
    a->AddImport(u"Nowhere's");
    a->AddImport(u"Nowhere's");
    EXPECT_TRUE(Column("SELECT name FROM " + Database() + "collections WHERE name = 'Nowhere''s'").empty());
    ASSERT_TRUE(configurator->Save());
    // The coalesce turns a null parent into an empty string. One empty cell therefore means one
    // row without a parent; a missing row would give an empty vector.
    EXPECT_EQ((std::vector<std::string>{""}),
              Column("SELECT coalesce(" + std::string(GetParam() == Server::kPostgreSQL ? "parentid::text" : "parentId") +
                     ", '') FROM " + Database() + "collections WHERE name = 'Nowhere''s'"));
    // Creating it adopts that row.
    RefPtr<Collection> adopted = inner->CreateCollection(u"Nowhere's");
    ASSERT_TRUE(adopted);

    // Settings: renaming waits for the row's save; the default flag is
    // written at once; imports are written at once.
    RefPtr<Setting> s = a->CreateSetting("S'1");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->DoesInherit());
    a->CreateSetting("S2");
    s->Rename("S2");
    EXPECT_EQ("S'1", s->GetName());
    // The new name is only in memory at first. The pattern below matches names that begin with S
    // and a quote, so "S2" does not disturb it.
    s->Rename("Renamed");
    EXPECT_EQ((std::vector<std::string>{"S'1"}),
              Column("SELECT name FROM " + Database() + "settings WHERE name LIKE 'S''%'"));
    // Changing the inherit flag saves the row, and the waiting name goes along with it.
    s->SetInherit(false);
    EXPECT_EQ(1u, Column("SELECT name FROM " + Database() + "settings WHERE name = 'Renamed'").size());
    s->AddImport(u"Fresh's");
    s->AddImport(u"Fresh's");
    EXPECT_EQ(1u, Column("SELECT name FROM " + Database() + "collections WHERE name = 'Fresh''s'").size());
    EXPECT_EQ(1u, Column("SELECT " + std::string(GetParam() == Server::kPostgreSQL ? "settingid::text" : "settingId") +
                         " FROM " + Database() + "settingimports")
                      .size());
    s->RemoveImport(u"Fresh's");
    EXPECT_TRUE(Column("SELECT " + std::string(GetParam() == Server::kPostgreSQL ? "settingid::text" : "settingId") +
                       " FROM " + Database() + "settingimports")
                    .empty());
    // The false result does not mean that the flag is off, as the next line shows.
    EXPECT_FALSE(s->SetDefault(true));
    EXPECT_TRUE(s->IsDefault());
    // Deleting a setting no collection has only flushes.
    a->DeleteSetting("none");
    EXPECT_TRUE(a->GetSetting("S2"));
    // The collection still lists the old name, whose row is gone now.
    std::vector<bool> found;
    // The iterator goes by the listed names and gives null for one whose row is gone, so callers
    // have to test each pointer.
    for (auto it = a->SettingsBegin(); it != a->SettingsEnd(); ++it) found.push_back(static_cast<bool>(*it));
    EXPECT_EQ((std::vector<bool>{false, true}), found);
    EXPECT_EQ(s.Get(), a->GetSetting("Renamed").Get());
    // A collection deleted elsewhere in the tree goes with all its rows.
    root->DeleteCollection(u"Inner");
    EXPECT_TRUE(Column("SELECT name FROM " + Database() + "collections WHERE name = 'Inner'").empty());
}

INSTANTIATE_TEST_SUITE_P(Servers, ConfiguratorMySQLTest, ::testing::Values(Server::kMariaDB, Server::kPostgreSQL),
                         sqlstoretest::ServerName);

}  // namespace
