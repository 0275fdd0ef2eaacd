/*
 * Finds the database servers for the tests and opens administrator connections to them. The first
 * request for a server reads a file of key=value lines, named by the environment or written by
 * servers this process starts itself. The result is kept for the rest of the process, and the
 * connection helpers build on it.
 */
#include "SqlTestServers.h"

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

// Splits at the first '=', so a value may contain more of them. Lines without one are skipped, a
// repeated key keeps its last value, and a file that cannot be opened gives an empty map.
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
    OwnServers() : fFolder(fScratch.Path()) {
        ::chmod(fFolder.c_str(), 0755);
        // The script's output goes to stderr, which keeps it out of the test's standard output.
        const std::string command = "bash '" + Script() + "' start '" + fFolder + "' >&2";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("the SQL servers did not start");
    }
    ~OwnServers() {
        const std::string command = "bash '" + Script() + "' stop '" + fFolder + "' >&2";
        if (std::system(command.c_str()) != 0) {
        }
    }
    std::string File() const { return fFolder + "/servers"; }

private:
    // Must stay declared before fFolder, which is initialised from its path. It is destroyed only
    // after the destructor's body has run the stop command on that folder.
    ovtest::ScratchDir fScratch;
    std::string fFolder;
};

std::string ServersFile() {
    if (const char* file = std::getenv("OV_SQL_SERVERS")) return file;
    // Created on the first call that gets here, so no servers start when the variable is set.
    static OwnServers own;
    return own.File();
}

}  // namespace

namespace {
Server ReadServer(const std::string& prefix) {
    const auto values = ReadServers(ServersFile());
    const auto value = [&](const std::string& key) {
        const auto found = values.find(prefix + "_" + key);
        return found != values.end() ? found->second : std::string();
    };
    Server s;
    s.host = value("host");
    s.port = std::atoi(value("port").c_str());
    s.user = value("user");
    s.password = value("password");
    s.log = value("log");
    // A missing or non-numeric port becomes 0 through atoi, so this also catches a missing file or
    // prefix. Other missing keys just stay empty.
    if (s.port == 0) throw std::runtime_error("no " + prefix + " server in " + ServersFile());
    return s;
}
}  // namespace

const Server& MariaDB() {
    // Read once; if ReadServer throws, the static stays uninitialised and the next call tries
    // again.
    static const Server server = ReadServer("mariadb");
    return server;
}

const Server& PostgreSQL() {
    static const Server server = ReadServer("postgres");
    return server;
}

std::unique_ptr<KvelDbaseLayer::CDbaseAccessPostgreSQL> PostgreSQLAdmin() {
    const Server& server = PostgreSQL();
    std::unique_ptr<KvelDbaseLayer::CDbaseAccessPostgreSQL> admin(new KvelDbaseLayer::CDbaseAccessPostgreSQL());
    admin->ConnectForRawSQL(server.host, server.port, server.user, server.password, "postgres");
    return admin;
}

std::string ShardName(const std::string& base) {
    const char* shard = std::getenv("GTEST_SHARD_INDEX");
    // Shard 2 turns "db" into "ovt2_db"; without sharding it is "ovtx_db".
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

namespace sqltest {

void RecreatePostgreSQLDatabase(KvelDbaseLayer::CDbaseAccess& admin, const std::string& name) {
    // PostgreSQL refuses to drop a database that still has sessions; FORCE ends them first.
    admin.SendRawSQL("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    admin.SendRawSQL("CREATE DATABASE " + name);
}

}  // namespace sqltest
