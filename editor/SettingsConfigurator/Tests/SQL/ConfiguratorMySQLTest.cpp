// The SQL configurator on both servers: making and opening the settings
// database, its failures, collections, settings, groups and items written
// by one configurator and read by another, defaults, and the purge.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ConfiguratorMySQL.h"
#include "SqlStoreFixture.h"
#include "Uni16Conversions.h"

using namespace SettingsConfigurator;
using namespace KvelDbaseLayer;
using sqlstoretest::Server;

namespace {

int64_t gClock = 1000;
int64_t TestClock() { return gClock; }

class ConfiguratorMySQLTest : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override {
        database.reset(new sqlstoretest::SettingsDatabase(GetParam()));
        gClock = 1000;
    }
    void TearDown() override { database.reset(); }
    std::unique_ptr<ConfiguratorMySQL> Open() { return database->Open(&TestClock); }
    void Exec(const std::string& statement) { database->Exec(statement); }
    std::vector<std::string> Column(const std::string& statement) { return database->Column(statement); }
    std::string Database() const { return database->Database(); }

    std::unique_ptr<sqlstoretest::SettingsDatabase> database;
};

TEST_P(ConfiguratorMySQLTest, ANewServerGetsTheWholeDatabase) {
    auto configurator = Open();
    RefPtr<Collection> root = configurator->GetRootCollection();
    ASSERT_TRUE(root);
    EXPECT_EQ(uni16string(u"SettingsConfigurator"), root->GetName());
    EXPECT_FALSE(root->GetParent());
    if (GetParam() == Server::kMariaDB) {
        EXPECT_EQ((std::vector<std::string>{"1|SettingsConfigurator|1"}),
                  Column("SELECT concat(id, '|', name, '|', parentId) FROM "
                         "settingsconfigurator1.collections"));
        EXPECT_EQ((std::vector<std::string>{"MyISAM"}), Column("SELECT engine FROM information_schema.tables WHERE "
                                                               "table_schema = 'settingsconfigurator' "
                                                               "AND table_name = 'version'"));
        EXPECT_EQ((std::vector<std::string>{"1"}), Column("SELECT @@lower_case_table_names"));
    } else {
        auto account = std::unique_ptr<CDbaseAccess>(new CDbaseAccessPostgreSQL());
        account->Connect("127.0.0.1", database->accounts.port, database->accounts.user, database->accounts.password,
                         "settingsconfigurator", "1");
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
    SqlAccounts closed = database->accounts;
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
        database->admin->SendRawSQL("UPDATE settingsconfigurator1.version SET version = 2");
        try {
            Open();
            ADD_FAILURE();
        } catch (const CDbaseException& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("(db=2, lib=1)")) << e.what();
        }
        database->admin->SendRawSQL("DROP DATABASE settingsconfigurator1");
        EXPECT_THROW(Open(), CDbaseNoDatabaseException);
        EXPECT_TRUE(Column("SHOW DATABASES LIKE 'settingsconfigurator1'").empty());
    }
}

TEST_P(ConfiguratorMySQLTest, WrittenByOneReadByAnother) {
    auto first = Open();
    RefPtr<Collection> root = first->GetRootCollection();
    RefPtr<Collection> press = root->CreateCollection(u"Press O'Brien \u00e9");
    ASSERT_TRUE(press);
    EXPECT_FALSE(root->CreateCollection(u"Press O'Brien \u00e9").Get() != press.Get());
    RefPtr<Setting> inks = press->CreateSetting("Ink's");
    ASSERT_TRUE(inks);
    EXPECT_TRUE(inks->IsDefault());
    RefPtr<Group> group = inks->GetRootGroup()->CreateGroup("Cyan's");
    ASSERT_TRUE(group);
    group->SetText("Type", "Standard");
    group->SetFloat("Width", 0.297);
    group->SetUnicode("Label", u"\u65e5\u672c's");
    press->AddImport(u"Shared");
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
    group->SetText("Type", "Opaque");
    first->EndBatch();  // nothing open: the count goes below 0 and back
    first->BeginBatch();
    GetItemsCache(first->GetAccess()).FlushWrites();
    EXPECT_EQ("Standard", readGroup->GetText("Type"));  // the first check finds the earlier state
    gClock += 6;
    EXPECT_EQ("Opaque", readGroup->GetText("Type"));

    // A second setting of that name elsewhere is not the default.
    RefPtr<Collection> other = second->GetRootCollection()->CreateCollection(u"Other");
    RefPtr<Setting> second_inks = other->CreateSetting("Ink's");
    ASSERT_TRUE(second_inks);
    EXPECT_FALSE(second_inks->IsDefault());
    second_inks->SetDefault(true);
    EXPECT_TRUE(second_inks->IsDefault());
    EXPECT_FALSE(read->IsDefault());

    // Deleting a setting and a collection.
    found->DeleteSetting("Ink's");
    EXPECT_FALSE(found->GetSetting("Ink's"));
    second->GetRootCollection()->DeleteCollection(u"Other");
    EXPECT_FALSE(second->GetRootCollection()->GetCollection(u"Other"));
    // The deleted collection's setting stays linked to its row: a purge
    // keeps it.
    EXPECT_EQ((std::vector<std::string>{"Ink's"}), Column("SELECT name FROM " + Database() + "settings"));
}

TEST_P(ConfiguratorMySQLTest, APurgeRemovesOrphans) {
    auto first = Open();
    RefPtr<Collection> root = first->GetRootCollection();
    root->CreateCollection(u"Kept");
    first.reset();
    Exec("INSERT INTO " + Database() + "collections (name, parentid) VALUES ('orphan', 999)");
    Exec("INSERT INTO " + Database() +
         "settings (name, isdefault, doesinherit, basegroupid) VALUES "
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
    const std::string rootId = GetParam() == Server::kMariaDB ? "1" : "0";
    const std::string aId = Column("SELECT " + std::string(GetParam() == Server::kPostgreSQL ? "id::text" : "id") +
                                   " FROM " + Database() + "collections WHERE name = 'A'")
                                .at(0);
    // B under A, and the top row's own parent made B: top, A, B, top, ...
    Exec("INSERT INTO " + Database() + "collections (name, parentid) VALUES ('B', " + aId + ")");
    configurator.reset();
    auto reopened = Open();
    const std::string bId = Column("SELECT " + std::string(GetParam() == Server::kPostgreSQL ? "id::text" : "id") +
                                   " FROM " + Database() + "collections WHERE name = 'B'")
                                .at(0);
    Exec("UPDATE " + Database() + "collections SET parentid = " + bId + " WHERE id = " + rootId + "");
    RefPtr<Collection> top = reopened->GetRootCollection();
    EXPECT_FALSE(top->FindCollection(u"missing"));
    EXPECT_FALSE(top->FindDefaultSetting("missing"));
    ASSERT_TRUE(top->FindCollection(u"B"));
    EXPECT_FALSE(top->FindCollection(u"B")->GetCollection(u"SettingsConfigurator"));

    RefPtr<Collection> child = top->GetCollection(u"A");
    ASSERT_TRUE(child);
    child->AddImport(u"X");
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
    EXPECT_FALSE(b->CreateCollection(u"Inner"));
    EXPECT_EQ((std::vector<uni16string>{u"A", u"B's"}), root->GetCollectionNames());
    // Renaming to a name the tree has changes nothing.
    b->Rename(u"A");
    EXPECT_EQ(uni16string(u"B's"), b->GetName());
    b->Rename(u"C's");
    EXPECT_EQ(uni16string(u"C's"), b->GetName());
    EXPECT_EQ(1u, Column("SELECT name FROM " + Database() + "collections WHERE name = 'C''s'").size());

    // Imports wait for the save; a name no collection has gets a row of its
    // own without a parent.
    a->AddImport(u"Nowhere's");
    a->AddImport(u"Nowhere's");
    EXPECT_TRUE(Column("SELECT name FROM " + Database() + "collections WHERE name = 'Nowhere''s'").empty());
    ASSERT_TRUE(configurator->Save());
    EXPECT_EQ(
        (std::vector<std::string>{""}),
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
    s->Rename("Renamed");
    EXPECT_EQ((std::vector<std::string>{"S'1"}),
              Column("SELECT name FROM " + Database() + "settings WHERE name LIKE 'S''%'"));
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
    EXPECT_FALSE(s->SetDefault(true));
    EXPECT_TRUE(s->IsDefault());
    // Deleting a setting no collection has only flushes.
    a->DeleteSetting("none");
    EXPECT_TRUE(a->GetSetting("S2"));
    // The collection still lists the old name, whose row is gone now.
    std::vector<bool> found;
    for (auto it = a->SettingsBegin(); it != a->SettingsEnd(); ++it) found.push_back(static_cast<bool>(*it));
    EXPECT_EQ((std::vector<bool>{false, true}), found);
    EXPECT_EQ(s.Get(), a->GetSetting("Renamed").Get());
    // A collection deleted elsewhere in the tree goes with all its rows.
    root->DeleteCollection(u"Inner");
    EXPECT_TRUE(Column("SELECT name FROM " + Database() + "collections WHERE name = 'Inner'").empty());
}

// Names beyond what the conversions keep are stored cut at the last whole
// character: 1,023 bytes of UTF-8 (the collection made is the stored row's),
// 255 through Rename, while the object keeps the whole name. MariaDB's
// char(255) column holds no longer name: the insert fails, never cut
// silently.
TEST_P(ConfiguratorMySQLTest, LongNamesAreCutAtAWholeCharacter) {
    auto configurator = Open();
    RefPtr<Collection> root = configurator->GetRootCollection();
    // Three bytes of UTF-8 each: 342 of them are 1,026 bytes.
    const uni16string longName(342, u'\u20AC');
    const std::string stored = "SELECT name FROM " + Database() + "collections WHERE name <> 'SettingsConfigurator'";
    RefPtr<Collection> made;
    if (GetParam() == Server::kMariaDB) {
        EXPECT_THROW(root->CreateCollection(longName), CDbaseException);
        EXPECT_TRUE(Column(stored).empty());
        made = root->CreateCollection(u"Short");
    } else {
        made = root->CreateCollection(longName);
        ASSERT_TRUE(made);
        EXPECT_EQ(longName.substr(0, 341), made->GetName());
        EXPECT_EQ(std::vector<std::string>{KvelSys::Core::Uni16ToUtf8String(longName.substr(0, 341))}, Column(stored));
    }
    ASSERT_TRUE(made);
    const uni16string renamed = u"R" + uni16string(85, u'\u20AC');
    made->Rename(renamed);
    EXPECT_EQ(renamed, made->GetName());
    EXPECT_EQ(std::vector<std::string>{KvelSys::Core::Uni16ToUtf8String(renamed.substr(0, 85))}, Column(stored));
}

// The first row of a listed child's name hangs under another collection:
// the child is not made.
TEST_P(ConfiguratorMySQLTest, AListedChildWhoseFirstRowHasAnotherParentIsNull) {
    auto configurator = Open();
    RefPtr<Collection> root = configurator->GetRootCollection();
    ASSERT_TRUE(root->CreateCollection(u"A"));
    const std::string id = GetParam() == Server::kPostgreSQL ? "id::text" : "id";
    const std::string aId = Column("SELECT " + id + " FROM " + Database() + "collections WHERE name = 'A'").at(0);
    const std::string rootId = GetParam() == Server::kMariaDB ? "1" : "0";
    Exec("INSERT INTO " + Database() + "collections (name, parentid) VALUES ('X', " + aId + ")");
    Exec("INSERT INTO " + Database() + "collections (name, parentid) VALUES ('X', " + rootId + ")");
    configurator.reset();
    auto reopened = Open();
    RefPtr<Collection> top = reopened->GetRootCollection();
    const std::vector<uni16string> names = top->GetCollectionNames();
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), uni16string(u"X")));
    EXPECT_FALSE(top->GetCollection(u"X"));
    ASSERT_TRUE(top->GetCollection(u"A"));
    EXPECT_TRUE(top->GetCollection(u"A")->GetCollection(u"X"));
}

// Another client's new setting row still carries the -1 marker: this
// client's new setting takes the row its own insert made.
TEST_P(ConfiguratorMySQLTest, ANewSettingNeverTakesAnotherClientsMarkedRow) {
    auto configurator = Open();
    RefPtr<Collection> a = configurator->GetRootCollection()->CreateCollection(u"A");
    ASSERT_TRUE(a);
    Exec("INSERT INTO " + Database() +
         "settings (name, isdefault, doesinherit, basegroupid) VALUES ('Theirs', 0, 1, -1)");
    RefPtr<Setting> mine = a->CreateSetting("Mine");
    ASSERT_TRUE(mine);
    const std::string d = Database();
    EXPECT_EQ(std::vector<std::string>{"-1"},
              Column("SELECT " + std::string(GetParam() == Server::kPostgreSQL ? "basegroupid::text" : "baseGroupId") +
                     " FROM " + d + "settings WHERE name = 'Theirs'"));
    EXPECT_EQ(std::vector<std::string>{"Mine"},
              Column("SELECT settings.name FROM " + d + "settings, " + d +
                     "collectionsettings WHERE settings.id = collectionsettings.settingId"));
    mine->GetRootGroup()->SetText("T", "mine");
    ASSERT_TRUE(configurator->Save());
    auto second = Open();
    RefPtr<Setting> read = second->GetRootCollection()->GetCollection(u"A")->GetSetting("Mine");
    ASSERT_TRUE(read);
    EXPECT_EQ("mine", read->GetRootGroup()->GetText("T"));
}

// An empty address connects to "localhost": PostgreSQL's client over TCP;
// MariaDB's client takes that host for its local socket, which is not the
// socket of the test's server.
TEST_P(ConfiguratorMySQLTest, AnEmptyAddressMeansLocalhost) {
    if (GetParam() == Server::kPostgreSQL) {
        ConfiguratorMySQL configurator(u"", true, database->accounts);
        ASSERT_TRUE(configurator.GetRootCollection());
        EXPECT_EQ(uni16string(u"SettingsConfigurator"), configurator.GetRootCollection()->GetName());
        return;
    }
    try {
        ConfiguratorMySQL configurator(u"", false, database->accounts);
    } catch (const CDbaseException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("local server")) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ConfiguratorMySQLTest, ::testing::Values(Server::kMariaDB, Server::kPostgreSQL),
                         sqlstoretest::ServerName);

}  // namespace
