#pragma once
// A fresh settings database of the shard on either server, with the items
// table as the settings database makes it, and a connection to it shared
// as the SQL back end shares it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbaseAccessRef.h"
#include "SqlTestServers.h"

namespace sqlstoretest {

enum class Server { kMariaDB, kPostgreSQL };

inline std::string ServerName(const ::testing::TestParamInfo<Server>& info) {
    return info.param == Server::kMariaDB ? "MariaDB" : "PostgreSQL";
}

class SqlStoreTest : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override;
    void TearDown() override { connection.Release(); }
    // Cells of column 0 as text.
    std::vector<std::string> Column(const std::string& statement);

    std::string base;
    SettingsConfigurator::CDbaseAccessRef connection;
};

}  // namespace sqlstoretest
