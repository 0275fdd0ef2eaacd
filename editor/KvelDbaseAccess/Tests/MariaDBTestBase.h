#pragma once
// Tests against the MariaDB server: an administrator connection, a fresh
// database of the shard, an access connected to it, and what a connection
// sent according to the server's general log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CDbaseAccessMySQL.h"
#include "SqlTestServers.h"

class MariaDBTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The statements the connection of that id sent, oldest first.
    std::vector<std::string> Sent(uint32_t connectionId);
    // Connects `access` to the shard's database.
    void ConnectTo(KvelDbaseLayer::CDbaseAccess& access, const std::string& base, const std::string& version = "");
    // The rows of a statement run as the administrator, cells joined by "|".
    std::vector<std::string> Rows(const std::string& statement, size_t columns);

    std::unique_ptr<KvelDbaseLayer::CDbaseAccessMySQL> admin;
    KvelDbaseLayer::CDbaseAccessMySQL access;
    std::string base;
};
