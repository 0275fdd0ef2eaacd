#include "SqlTestServers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include "OvTestSupport.h"

namespace sqltest {

namespace {

std::map<std::string, std::string> ReadServers(const std::string& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find('=');
        if (at != std::string::npos) values[line.substr(0, at)] = line.substr(at + 1);
    }
    return values;
}

std::string Script() { return ovtest::SourceFile("tests/support/ov-sql-servers.sh"); }

// Servers started by this process, stopped when it ends.
class OwnServers {
public:
    OwnServers() {
        char folder[] = "/tmp/ov-sqlservers-XXXXXX";
        if (::mkdtemp(folder) == nullptr) throw std::runtime_error("no folder for the SQL servers");
        fFolder = folder;
        ::chmod(fFolder.c_str(), 0755);
        const std::string command = "bash '" + Script() + "' start '" + fFolder + "' >&2";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("the SQL servers did not start");
    }
    ~OwnServers() {
        const std::string command = "bash '" + Script() + "' stop '" + fFolder + "' >&2; rm -rf '" + fFolder + "'";
        if (std::system(command.c_str()) != 0) {
        }
    }
    std::string File() const { return fFolder + "/servers"; }

private:
    std::string fFolder;
};

std::string ServersFile() {
    if (const char* file = std::getenv("OV_SQL_SERVERS")) return file;
    static OwnServers own;
    return own.File();
}

}  // namespace

const Server& MariaDB() {
    static const Server server = [] {
        const auto values = ReadServers(ServersFile());
        Server s;
        s.host = values.count("mariadb_host") ? values.at("mariadb_host") : "";
        s.port = values.count("mariadb_port") ? std::atoi(values.at("mariadb_port").c_str()) : 0;
        s.user = values.count("mariadb_user") ? values.at("mariadb_user") : "";
        s.password = values.count("mariadb_password") ? values.at("mariadb_password") : "";
        if (s.port == 0) throw std::runtime_error("no MariaDB server in " + ServersFile());
        return s;
    }();
    return server;
}

std::string ShardName(const std::string& base) {
    const char* shard = std::getenv("GTEST_SHARD_INDEX");
    return "ovt" + std::string(shard != nullptr ? shard : "x") + "_" + base;
}

std::unique_ptr<KvelDbaseLayer::CDbaseAccessMySQL> MariaDBAdmin() {
    const Server& server = MariaDB();
    std::unique_ptr<KvelDbaseLayer::CDbaseAccessMySQL> admin(new KvelDbaseLayer::CDbaseAccessMySQL());
    admin->ConnectForRawSQL(server.host, server.port, server.user, server.password, "");
    return admin;
}

void RecreateDatabase(KvelDbaseLayer::CDbaseAccess& admin, const std::string& name) {
    admin.SendRawSQL("DROP DATABASE IF EXISTS " + name);
    admin.SendRawSQL("CREATE DATABASE " + name);
}

}  // namespace sqltest
