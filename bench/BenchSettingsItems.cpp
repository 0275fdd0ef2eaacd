// The SQL settings store's items: 10,000 items written in one batch and read
// back, on MariaDB and on PostgreSQL (servers of its own, started once).
#include <benchmark/benchmark.h>

#include <string>

#include "DbaseAccessRef.h"
#include "ItemsCache.h"
#include "SqlTestServers.h"

namespace {

using namespace KvelDbaseLayer;
using SettingsConfigurator::CDbaseAccessRef;

// Recreates the database through an admin connection, then opens a second connection to it and
// creates the table. Starting from an empty database matters because the plain create statement
// would fail on an existing table.
CDbaseAccessRef BenchItemsConnection(bool postgreSQL) {
    RegisterDbaseTypes();
    const std::string name = "ovbench_items";
    if (!postgreSQL) {
        auto admin = sqltest::MariaDBAdmin();
        sqltest::RecreateDatabase(*admin, name);
        CDbaseAccessRef connection(new CDbaseAccessMySQL());
        const auto& server = sqltest::MariaDB();
        connection->Connect(server.host, server.port, server.user, server.password, name, "");
        // The server numbers the rows itself; MariaDB requires an AUTO_INCREMENT column to be a
        // key, which UNIQUE provides.
        connection->SendRawSQL("create table Items(id int NOT NULL AUTO_INCREMENT UNIQUE,name char(255), parentId int, "
                               "type char(255), value char(255), settingId int);");
        return connection;
    }
    auto admin = sqltest::PostgreSQLAdmin();
    sqltest::RecreatePostgreSQLDatabase(*admin, name);
    CDbaseAccessRef connection(new CDbaseAccessPostgreSQL());
    const auto& server = sqltest::PostgreSQL();
    connection->Connect(server.host, server.port, server.user, server.password, name, "");
    // SERIAL numbers the rows but creates no index.
    connection->SendRawSQL("CREATE TABLE items(id  SERIAL NOT NULL , name text , parentid integer , type text , "
                           "value text , settingid integer )");
    return connection;
}

void BM_SettingsItemsBatch(benchmark::State& state) {
    const bool postgreSQL = state.range(0) != 0;
    CDbaseAccessRef connection = BenchItemsConnection(postgreSQL);
    for (auto _ : state) {
        SettingsConfigurator::ItemsCache& cache = SettingsConfigurator::GetItemsCache(connection.Get());
        // Fetched anew in each pass, because the pass ends by forgetting this connection's cache;
        // the reference must not be used after that.
        cache.SetLoadPause(0);
        cache.BeginBatch();
        for (int i = 0; i < 10000; ++i) cache.SetItemValue(1, "item" + std::to_string(i), "Text", "value", 1);
        cache.EndBatch();
        // Stands between writing and reading so that the reads do not simply find what the writes
        // left in the cache.
        cache.FlushAndClear();
        bool found = false;
        size_t read = 0;
        for (int i = 0; i < 10000; ++i) {
            cache.GetItemValue(1, "item" + std::to_string(i), "Text", found);
            read += found ? 1 : 0;
        }
        // This does not leave the loop body, so the cleanup below still runs.
        if (read != 10000) state.SkipWithError("items missing after the write");
        // Emptying the table is kept out of the timing, and lets the next pass write 10,000 new
        // items again.
        state.PauseTiming();
        SettingsConfigurator::ForgetItemsCache(connection.Get());
        connection->SendRawSQL("DELETE FROM items");
        state.ResumeTiming();
    }
    state.SetLabel(postgreSQL ? "PostgreSQL" : "MariaDB");
}
BENCHMARK(BM_SettingsItemsBatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
