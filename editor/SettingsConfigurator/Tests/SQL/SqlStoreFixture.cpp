#include "SqlStoreFixture.h"

namespace sqlstoretest {

using namespace KvelDbaseLayer;

void SqlStoreTest::SetUp() {
    RegisterDbaseTypes();
    base = sqltest::ShardName("store");
    if (GetParam() == Server::kMariaDB) {
        auto admin = sqltest::MariaDBAdmin();
        sqltest::RecreateDatabase(*admin, base);
        connection = SettingsConfigurator::CDbaseAccessRef(new CDbaseAccessMySQL());
        const auto& server = sqltest::MariaDB();
        connection->Connect(server.host, server.port, server.user, server.password, base, "");
        connection->SendRawSQL(
            "create table Items(id int NOT NULL AUTO_INCREMENT UNIQUE,name "
            "char(255), "
            "parentId int, type char(255), value char(255), settingId int);");
    } else {
        auto admin = sqltest::PostgreSQLAdmin();
        sqltest::RecreatePostgreSQLDatabase(*admin, base);
        connection = SettingsConfigurator::CDbaseAccessRef(new CDbaseAccessPostgreSQL());
        const auto& server = sqltest::PostgreSQL();
        connection->Connect(server.host, server.port, server.user, server.password, base, "");
        connection->SendRawSQL(
            "CREATE TABLE items(id  SERIAL NOT NULL , name text "
            ", parentid integer , type text , "
            "value text , settingid integer )");
    }
    SettingsConfigurator::GetItemsCache(connection.Get()).SetLoadPause(0);
}

std::vector<std::string> ColumnOf(CDbaseAccess& access, const std::string& statement) {
    CSelectQueryParts parts;
    parts.fields["a"] = kDbaseStringID;
    std::vector<CGenericRecord> records;
    access.SelectSQL(statement, parts, records);
    std::vector<std::string> cells;
    for (const auto& record : records) cells.push_back(record.GetField("a").GetText());
    return cells;
}

SettingsDatabase::SettingsDatabase(Server kind) : server(kind) {
    RegisterDbaseTypes();
    if (server == Server::kMariaDB) {
        admin.reset(sqltest::MariaDBAdmin().release());
        for (const char* name : {"settingsconfigurator", "settingsconfigurator1"})
            admin->SendRawSQL(std::string("DROP DATABASE IF EXISTS ") + name);
        accounts.user = sqltest::MariaDB().user;
        accounts.password = sqltest::MariaDB().password;
        accounts.port = sqltest::MariaDB().port;
    } else {
        admin.reset(sqltest::PostgreSQLAdmin().release());
        admin->SendRawSQL("DROP DATABASE IF EXISTS settingsconfigurator WITH (FORCE)");
        // An account name with quotes of both kinds reaches every
        // statement as a quoted identifier.
        admin->SendRawSQL("DROP ROLE IF EXISTS \"ov\"\"set's\"");
        accounts.user = "ov\"set's";
        accounts.password = "it's \\ secret";
        accounts.adminUser = sqltest::PostgreSQL().user;
        accounts.adminPassword = sqltest::PostgreSQL().password;
        accounts.port = sqltest::PostgreSQL().port;
    }
}

std::unique_ptr<SettingsConfigurator::ConfiguratorMySQL> SettingsDatabase::Open(int64_t (*clock)()) const {
    std::unique_ptr<SettingsConfigurator::ConfiguratorMySQL> configurator(
        new SettingsConfigurator::ConfiguratorMySQL(u"127.0.0.1", server == Server::kPostgreSQL, accounts));
    SettingsConfigurator::ItemsCache& cache = SettingsConfigurator::GetItemsCache(configurator->GetAccess());
    cache.SetLoadPause(0);
    if (clock != nullptr) cache.SetClock(clock);
    return configurator;
}

CDbaseAccess& SettingsDatabase::On() {
    if (server == Server::kMariaDB) return *admin;
    if (!store) {
        store.reset(new CDbaseAccessPostgreSQL());
        const auto& postgres = sqltest::PostgreSQL();
        store->Connect(postgres.host, postgres.port, postgres.user, postgres.password, "settingsconfigurator", "");
    }
    return *store;
}

}  // namespace sqlstoretest
