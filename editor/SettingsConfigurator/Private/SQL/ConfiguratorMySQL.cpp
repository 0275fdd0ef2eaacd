/*
 * Opens the settings database on a MySQL or PostgreSQL server, creating it when it is missing, and
 * hands out the tree of collections stored in it. The constructor runs OpenDatabase, which
 * connects, builds the schema if needed and purges leftover rows before any collection is loaded.
 * GetRootCollection then reads the top row once and keeps the object, and Reload and Save work on
 * the tree below it. The tree holds references to the same connection and plain pointers back to
 * the configurator, so ReleaseRoot has to cut those pointers before the configurator goes. The two
 * kinds of server differ in their schema statements and in the id of the top row.
 */
#include "ConfiguratorMySQL.h"

#include <map>
#include <set>

#include "CDbaseAccessMySQL.h"
#include "CDbaseAccessPostgreSQL.h"
#include "InternetAddress.h"
#include "ItemsCache.h"
#include "SqlStoreSupport.h"
#include "Uni16Conversions.h"

namespace SettingsConfigurator {

using namespace KvelDbaseLayer;

namespace {

// With no key given the table gets no primary key; of the tables below, only collections passes
// one.
CTableDefinition Table(const char* name, std::vector<CColumnDefinition> columns, std::vector<std::string> key = {}) {
    CTableDefinition table;
    table.tableName = name;
    table.columns = std::move(columns);
    table.primaryKey = std::move(key);
    return table;
}

// Both flags are bool, so swapping them still compiles: the null permission comes first, then the
// automatic numbering.
CColumnDefinition Column(const char* name, DbaseTypeID type, bool allowNull, bool autoIncrement = false) {
    return CColumnDefinition{name, type, allowNull, autoIncrement, ""};
}

// The ids of a column as numbers, in the order read.
std::vector<int32_t> ReadIds(CDbaseAccess* access, const std::string& table, const std::string& field) {
    // The field is declared as kDbaseLongID, which is what makes the cast to
    // CDbaseNumberType<long> below valid. Use this for numeric columns only.
    CSelectQuery<CGenericRecord> query(access);
    query.SetTable(table);
    query.AddField(field, kDbaseLongID, "");
    query.Execute();
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < query.GetRecordCount(); ++i)
        ids.push_back(static_cast<int32_t>(
            static_cast<const CDbaseNumberType<long>&>(query.GetRecord(i).GetField(field)).GetValue()));
    return ids;
}

// Removes all the rows in one statement with an IN list. No ids means no statement, because SQL
// rejects an empty IN list.
void DeleteIds(CDbaseAccess* access, const std::string& table, const std::vector<int32_t>& ids) {
    if (ids.empty()) return;
    std::vector<CDbaseNumberType<long>> list;
    for (int32_t id : ids) list.emplace_back(id);
    CDeleteQuery remove(access);
    remove.tableName = table;
    remove.AddWhereClause("id", CDbaseList<CDbaseNumberType<long>>(list), kIn, 0);
    remove.Execute();
}

}  // namespace

// A port in the accounts wins over the server's usual one: port 0 with postgreSQL true gives 5432,
// with false 3306. The administrator's account is only passed on to OpenDatabase and not kept. If
// opening throws, the destructor does not run, but the access member still gives up its
// connection.
ConfiguratorMySQL::ConfiguratorMySQL(const uni16string& address, bool postgreSQL, const SqlAccounts& accounts)
    : usePostgreSQL(postgreSQL), user(accounts.user), password(accounts.password) {
    host = NameToUtf8(address, 1024);
    if (host.empty()) host = "localhost";
    port = accounts.port != 0 ? accounts.port : (usePostgreSQL ? 5432 : 3306);
    OpenDatabase(accounts.adminUser, accounts.adminPassword, accounts.adminDatabase);
}

// The tree goes before this object's own reference to the connection. A collection that a caller
// still holds has its own reference, so the connection closes only when the last of them is gone.
ConfiguratorMySQL::~ConfiguratorMySQL() {
    ReleaseRoot();
    access.Release();
}

// Settings hold their collections: released first, the tree can go. Callers
// may still hold collections: they no longer reach this configurator.
void ConfiguratorMySQL::ReleaseRoot() {
    if (!rootCollection) return;
    rootCollection->UnloadSettingsTree();
    rootCollection->DetachTree();
    releasingRoot = true;
    rootCollection.Reset();
    releasingRoot = false;
}

void ConfiguratorMySQL::OpenDatabase(const std::string& adminUser, const std::string& adminPassword,
                                     const std::string& adminDatabase) {
    access.Release();
    RegisterDbaseTypes();
    // A host text with a colon names its own port.
    if (!KvelNet::InternetAddress::IsReachable(KvelNet::InternetAddress(host, static_cast<uint16_t>(port)), 1000))
        throw CDbaseException(-1, "Host not reachable");
    if (!usePostgreSQL) {
        access = CDbaseAccessRef(new CDbaseAccessMySQL());
        // The database may not exist yet, so a connection for raw SQL comes first and USE tests
        // for it.
        access->ConnectForRawSQL(host, port, user, password, "");
        try {
            access->SendRawSQL("USE " + database);
        } catch (const CDbaseException& e) {
            // 1049 is the MySQL error for an unknown database, the one case in which the database
            // is created. Any other error creates nothing, and the Connect below is still tried.
            if (e.errorNumber == 1049) CreateMySQLDatabase();
        }
        access->Connect(host, port, user, password, database, version);
    } else {
        access = CDbaseAccessRef(new CDbaseAccessPostgreSQL());
        uni16string user16, password16;
        KvelSys::Core::Utf8ToUni16String(user, user16);
        KvelSys::Core::Utf8ToUni16String(password, password16);
        try {
            access->Connect(host, port, user, password, database, version);
        } catch (const CDbaseNoDatabaseException&) {
            // The database is missing: the administrator creates it and grants access, then the
            // settings account connects to build the schema. The version is passed again only in
            // the last Connect, once the version table exists. Whatever is thrown in this handler
            // leaves OpenDatabase; the NoUserException handler below does not catch it.
            access->Connect(host, port, adminUser, adminPassword, adminDatabase, "");
            access->CreateDatabase(database);
            access->GrantUser(user16, password16, {database}, {host}, true);
            access->Connect(host, port, user, password, database, "");
            CreatePostgreSQLSchema(*access.Get());
            access->Connect(host, port, user, password, database, version);
        } catch (const NoUserException&) {
            // The account is missing, so it is made before the database. The database may already
            // be there from an earlier account, hence DatabaseExistsException is accepted.
            access->Connect(host, port, adminUser, adminPassword, adminDatabase, "");
            access->GrantUser(user16, password16, {database}, {host}, true);
            try {
                access->CreateDatabase(database);
            } catch (const DatabaseExistsException&) {
            }
            // The new account owns its database, so that it may make the
            // schema in it.
            access->SendRawSQL("ALTER DATABASE " + database + " OWNER TO " +
                               CDbaseAccessPostgreSQL::QuotedIdentifier(user));
            access->Connect(host, port, user, password, database, "");
            CreatePostgreSQLSchema(*access.Get());
            access->Connect(host, port, user, password, database, version);
        }
    }
    SelectRows(access.Get(), "Collections", {"name"}, {{"parentId", "0", kMoreEqual}});
    // No collection is loaded at this point, so no object in memory can refer to a row that is
    // removed here.
    Purge(3);
}

// The statements of a new settings database; the server names the storage
// engine with ENGINE (it refuses TYPE).
void ConfiguratorMySQL::CreateMySQLDatabase() {
    // With the present values d is settingsconfigurator and dv is settingsconfigurator1. The first
    // holds only a version table that records the number 1; the second holds the settings tables.
    const std::string d = database;
    const std::string dv = database + version;
    const char* const versionTable =
        ".version(product char(10) not null default '',version int(11) not null default '0', primary key (product) ) "
        "ENGINE=MyISAM;";
    const std::vector<std::string> statements = {
        "drop database if exists " + d,
        "create database if not exists " + d,
        "create table " + d + versionTable,
        "insert into " + d + ".version values ('dbtables'," + version + ");",
        "create database if not exists " + dv + ";",
        "create table " + dv + versionTable,
        "insert into " + dv + ".version values ('dbtables',1);",
        "create table " + dv + ".Collections (id int NOT NULL AUTO_INCREMENT UNIQUE,name char(255), parentId int);",
        "create table " + dv + ".CollectionImports (collectionId int, importId int);",
        "create table " + dv + ".CollectionSettings (collectionId int, settingId int);",
        "create table " + dv + ".SettingImports (settingId int, importId int);",
        "create table " + dv +
            ".Settings(id int NOT NULL AUTO_INCREMENT UNIQUE,name char(255), isDefault bool, doesInherit bool, "
            "baseGroupId int);",
        "create table " + dv +
            ".Items(id int NOT NULL AUTO_INCREMENT UNIQUE,name char(255), parentId int, type char(255), value "
            "char(255), settingId int);",
        "create index name on " + dv + ".items (name(10));",
        "create index parentId on " + dv + ".items (parentId);",
        "insert into " + dv + ".Collections values (1,'SettingsConfigurator',1);"};
    // The order of the list matters, since later statements name databases and tables made by
    // earlier ones. A statement that throws ends the loop. The last one adds the top collection as
    // row 1 with itself as parent, which keeps Purge from taking it for an orphan.
    for (const auto& statement : statements) access->SendRawSQL(statement);
}

// The connection must already be in the new database, as the table names carry no database prefix.
void ConfiguratorMySQL::CreatePostgreSQLSchema(CDbaseAccess& on) {
    on.CreateTable(Table("version", {Column("product", kDbaseStringID, false), Column("version", kDbaseLongID, false)}));
    CInsertQuery<CGenericRecord> version(&on);
    version.tableName = "version";
    version.SetField("product", CDbaseString("dbtables"));
    version.SetField("version", CDbaseNumberType<long>(1));
    version.Execute(true);
    on.CreateTable(Table("collections",
                         {Column("id", kDbaseLongID, false, true), Column("name", kDbaseStringID, true),
                          Column("parentid", kDbaseLongID, true)},
                         {"id"}));
    // The top row has id 0 here and 1 on MySQL. It is its own parent in both, and
    // GetRootCollection reads the id from the row instead of assuming it.
    CInsertQuery<CGenericRecord> top(&on);
    top.tableName = "collections";
    top.SetField("id", CDbaseNumberType<long>(0));
    top.SetField("name", CDbaseString("SettingsConfigurator"));
    top.SetField("parentid", CDbaseNumberType<long>(0));
    top.Execute(true);
    on.CreateTable(
        Table("collectionimports", {Column("collectionid", kDbaseLongID, true), Column("importid", kDbaseLongID, true)}));
    on.CreateTable(
        Table("collectionSettings", {Column("collectionid", kDbaseLongID, true), Column("settingid", kDbaseLongID, true)}));
    on.CreateTable(
        Table("settingimports", {Column("settingid", kDbaseLongID, true), Column("importid", kDbaseLongID, true)}));
    on.CreateTable(Table("settings", {Column("id", kDbaseLongID, false, true), Column("name", kDbaseStringID, true),
                                      Column("isdefault", kDbaseLongID, false), Column("doesinherit", kDbaseLongID, false),
                                      Column("basegroupid", kDbaseLongID, true)}));
    on.CreateTable(Table("items", {Column("id", kDbaseLongID, false, true), Column("name", kDbaseStringID, true),
                                   Column("parentid", kDbaseLongID, true), Column("type", kDbaseStringID, true),
                                   Column("value", kDbaseStringID, true), Column("settingid", kDbaseLongID, true)}));
}

// The first call reads the top collection and later calls return the same object, until
// ReleaseRoot or DropRootCollection lets it go.
RefPtr<Collection> ConfiguratorMySQL::GetRootCollection() {
    if (rootCollection) return RefPtr<Collection>(rootCollection.Get());
    const auto rows = SelectRows(access.Get(), "Collections", {"id", "parentId"}, {{"name", "SettingsConfigurator"}});
    // These defaults match the row inserted below when there is not exactly one row of that name.
    int32_t id = 1, parentId = 1;
    if (rows.size() == 1) {
        id = NumberOf(rows[0].GetField("id").GetText());
        parentId = NumberOf(rows[0].GetField("parentId").GetText());
    } else {
        access->SendRawSQL("delete from Collections where name = 'SettingsConfigurator';");
        // A row of another name may hold id 1, and the insert would then fail because ids are
        // unique.
        access->SendRawSQL("delete from Collections where id = '1';");
        access->SendRawSQL("insert into Collections values (1,'SettingsConfigurator',1);");
    }
    RefPtr<CollectionMySQL> root(new CollectionMySQL());
    root->id = id;
    root->parentId = parentId;
    root->name = u"SettingsConfigurator";
    root->access = access;
    // A plain pointer that keeps nothing alive, which is why ReleaseRoot calls DetachTree.
    root->sqlConfigurator = this;
    root->configurator = this;
    root->LoadContents();
    // Kept only after LoadContents has succeeded: if that throws, the next call starts afresh.
    rootCollection = root;
    // The top is its own parent, like its row. The pointer is not counted, so the object does not
    // keep itself alive.
    root->parent = root.Get();
    root->LoadChildNames();
    return RefPtr<Collection>(root.Get());
}

// Does nothing during a release, or when the dying collection is the top itself. Otherwise the top
// is let go and the next GetRootCollection reads it again. The tree is not detached, since the
// configurator lives on.
void ConfiguratorMySQL::DropRootCollection(CollectionMySQL* dying) {
    if (releasingRoot || rootCollection.Get() == dying) return;
    if (!rootCollection) return;
    rootCollection->UnloadSettingsTree();
    // Reset can destroy further collections, and their calls back into this method must return at
    // once.
    releasingRoot = true;
    rootCollection.Reset();
    releasingRoot = false;
}

bool ConfiguratorMySQL::Reload() {
    // The local reference keeps the top alive throughout the reload, even if rootCollection is
    // reset meanwhile. This call is outside the try, so a failure to read the top is thrown, not
    // returned as false.
    RefPtr<Collection> root = GetRootCollection();
    try {
        rootCollection->ReloadSubtree();
    } catch (const CDbaseException&) {
        return false;
    }
    return true;
}

bool ConfiguratorMySQL::Save() {
    // The items cache is flushed before the tree is saved. An exception from here, or from
    // GetRootCollection, reaches the caller; only SaveSubtree turns a CDbaseException into false.
    FlushAndClearItems(access.Get());
    RefPtr<Collection> root = GetRootCollection();
    try {
        rootCollection->SaveSubtree();
    } catch (const CDbaseException&) {
        return false;
    }
    return true;
}

void ConfiguratorMySQL::BeginBatch() { BeginItemsBatch(access.Get()); }
void ConfiguratorMySQL::EndBatch() { EndItemsBatch(access.Get()); }

// The levels add up: 1 removes orphaned collections, 2 also settings that no collection links to,
// 3 also stray items, on MySQL only. Level 0 just flushes the items cache.
void ConfiguratorMySQL::Purge(int level) {
    FlushAndClearItems(access.Get());
    CDbaseAccess* a = access.Get();
    if (level >= 1) {
        CSelectQuery<CGenericRecord> query(a);
        query.SetTable("collections");
        query.AddField("id", kDbaseLongID, "");
        query.AddField("parentid", kDbaseLongID, "");
        query.Execute();
        std::map<int32_t, int32_t> parents;
        for (uint32_t i = 0; i < query.GetRecordCount(); ++i) {
            const CGenericRecord row = query.GetRecord(i);
            parents[static_cast<int32_t>(static_cast<const CDbaseNumberType<long>&>(row.GetField("id")).GetValue())] =
                static_cast<int32_t>(static_cast<const CDbaseNumberType<long>&>(row.GetField("parentid")).GetValue());
        }
        const std::vector<int32_t> imported = ReadIds(a, "collectionimports", "importid");
        const std::set<int32_t> importedSet(imported.begin(), imported.end());
        std::vector<int32_t> orphans;
        // A collection goes when its parent has no row and nothing imports it. With rows 1 (parent
        // 1), 5 (parent 9) and 6 (parent 5), only 5 is removed: 1 is its own parent, and the row
        // of 5 was still there when the map was read. Row 6 becomes an orphan for the next purge.
        for (const auto& entry : parents)
            if (importedSet.count(entry.first) == 0 && parents.count(entry.second) == 0) orphans.push_back(entry.first);
        DeleteIds(a, "collections", orphans);
    }
    if (level >= 2) {
        const std::vector<int32_t> linked = ReadIds(a, "collectionsettings", "settingid");
        const std::set<int32_t> linkedSet(linked.begin(), linked.end());
        std::vector<int32_t> unlinked;
        for (int32_t id : ReadIds(a, "settings", "id"))
            if (linkedSet.count(id) == 0) unlinked.push_back(id);
        DeleteIds(a, "settings", unlinked);
    }
    if (level >= 3 && !usePostgreSQL) {
        // Runs after level 2, so that the items of settings just removed go too.
        a->SendRawSQL("delete from items where settingId not in (select id from settings)");
        CSelectQuery<CGenericRecord> query(a);
        query.AddField("id", kDbaseLongID, "");
        // The ids are read first and deleted separately, because MySQL refuses a delete whose
        // subquery reads the same table. A parentId of 0 marks an item without a parent, which
        // stays.
        query.ExecuteSQL("select id from items where parentId not in (select id from items) and parentId != 0", a);
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < query.GetRecordCount(); ++i)
            ids.push_back(static_cast<int32_t>(
                static_cast<const CDbaseNumberType<long>&>(query.GetRecord(i).GetField("id")).GetValue()));
        DeleteIds(a, "items", ids);
    }
}

}  // namespace SettingsConfigurator
