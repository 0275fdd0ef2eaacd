#pragma once
// The SQL servers the tests work against: under ctest the fixture's (the
// file that OV_SQL_SERVERS names), otherwise a set this process starts in a
// folder of its own and stops when it ends.
#include <memory>
#include <string>

#include "CDbaseAccessMySQL.h"
#include "CDbaseAccessPostgreSQL.h"

namespace sqltest {

struct Server {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    // The server's log (PostgreSQL).
    std::string log;
};

const Server& MariaDB();
const Server& PostgreSQL();
// A database name of this test shard: several shards share one server.
std::string ShardName(const std::string& base);
// An access connected as the administrator, without a database.
std::unique_ptr<KvelDbaseLayer::CDbaseAccessMySQL> MariaDBAdmin();
// An access connected as the administrator to the database "postgres".
std::unique_ptr<KvelDbaseLayer::CDbaseAccessPostgreSQL> PostgreSQLAdmin();
// A fresh database of the shard (dropped first when it exists).
void RecreateDatabase(KvelDbaseLayer::CDbaseAccess& admin, const std::string& name);
void RecreatePostgreSQLDatabase(KvelDbaseLayer::CDbaseAccess& admin, const std::string& name);

}  // namespace sqltest
