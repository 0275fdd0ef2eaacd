#pragma once
// A fresh settings database of the shard on either server, with the items
// table as the settings database makes it, and a connection to it shared
// as the SQL back end shares it; and the store's own settings database,
// dropped first, for tests of whole configurators.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConfiguratorMySQL.h"
#include "DbaseAccessRef.h"
#include "SqlTestServers.h"

namespace sqlstoretest {

enum class Server { kMariaDB, kPostgreSQL };

inline std::string ServerName(const ::testing::TestParamInfo<Server>& info) {
    return info.param == Server::kMariaDB ? "MariaDB" : "PostgreSQL";
}

// Cells of column 0 as text.
std::vector<std::string> ColumnOf(KvelDbaseLayer::CDbaseAccess& access, const std::string& statement);

class SqlStoreTest : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override;
    void TearDown() override { connection.Release(); }
    std::vector<std::string> Column(const std::string& statement) { return ColumnOf(*connection.Get(), statement); }

    std::string base;
    SettingsConfigurator::CDbaseAccessRef connection;
};

// The settings database has fixed names on each server: it is dropped
// (on PostgreSQL with its account) when this is made, and configurators
// over it make it again.
class SettingsDatabase {
public:
    explicit SettingsDatabase(Server server);
    // A configurator without the pause before a load; a clock of the
    // test's own when given.
    std::unique_ptr<SettingsConfigurator::ConfiguratorMySQL> Open(int64_t (*clock)() = nullptr) const;
    // Statements on the store's database (PostgreSQL: as the administrator,
    // connected to it).
    KvelDbaseLayer::CDbaseAccess& On();
    void Exec(const std::string& statement) { On().SendRawSQL(statement); }
    std::vector<std::string> Column(const std::string& statement) { return ColumnOf(On(), statement); }
    // The prefix of the tables' database on this server.
    std::string Database() const { return server == Server::kMariaDB ? "settingsconfigurator1." : ""; }

    const Server server;
    std::unique_ptr<KvelDbaseLayer::CDbaseAccess> admin;
    SettingsConfigurator::SqlAccounts accounts;

private:
    std::unique_ptr<KvelDbaseLayer::CDbaseAccess> store;
};

}  // namespace sqlstoretest
