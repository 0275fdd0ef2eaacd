/*
 * Prepares a fresh database with an items table for each test, on the server that the test's
 * parameter names. An admin connection recreates the database, and the fixture's own shared
 * connection then creates the table. Tests hand that connection to the store and use Column on it
 * to see the rows that were really written. The items cache belongs to the connection, so its
 * settings are made here before a test uses it.
 */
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
        connection->SendRawSQL("create table Items(id int NOT NULL AUTO_INCREMENT UNIQUE,name char(255), "
                               "parentId int, type char(255), value char(255), settingId int);");
    } else {
        auto admin = sqltest::PostgreSQLAdmin();
        sqltest::RecreatePostgreSQLDatabase(*admin, base);
        connection = SettingsConfigurator::CDbaseAccessRef(new CDbaseAccessPostgreSQL());
        const auto& server = sqltest::PostgreSQL();
        connection->Connect(server.host, server.port, server.user, server.password, base, "");
        connection->SendRawSQL("CREATE TABLE items(id  SERIAL NOT NULL , name text , parentid integer , type text , "
                               "value text , settingid integer )");
    }
    // Must follow the connecting above, since the cache is found by the connection; with the pause
    // at 0 a load does not wait.
    SettingsConfigurator::GetItemsCache(connection.Get()).SetLoadPause(0);
}

std::vector<std::string> SqlStoreTest::Column(const std::string& statement) {
    CSelectQueryParts parts;
    // The key "a" only labels the cell for reading it back; the statement's column may have
    // another name.
    parts.fields["a"] = kDbaseStringID;
    std::vector<CGenericRecord> records;
    connection->SelectSQL(statement, parts, records);
    std::vector<std::string> cells;
    for (const auto& record : records) cells.push_back(record.GetField("a").GetText());
    return cells;
}

}  // namespace sqlstoretest
