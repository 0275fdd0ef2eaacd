#pragma once
// The configurator of the SQL back end: the settings store in a settings
// database on a MySQL (MariaDB) or PostgreSQL server, reached through one
// connection that every collection, setting and group below it shares.
//
// The settings account and the PostgreSQL administrator account are
// settings of the configurator (SqlAccounts); there is no built-in account.
#include <string>

#include "CollectionMySQL.h"
#include "DbaseAccessRef.h"
#include "SettingsModel.h"

namespace SettingsConfigurator {

struct SqlAccounts {
    std::string user;
    std::string password;
    std::string adminUser = "postgres";
    std::string adminPassword;
    std::string adminDatabase = "postgres";
    // For tests: a port in place of the server kind's (0: 3306 or 5432).
    int32_t port = 0;
};

class ConfiguratorMySQL : public Configurator {
public:
    // Connects, creating the database (and on PostgreSQL the account) when
    // missing; throws what fails (KvelDbaseLayer::CDbaseException).
    ConfiguratorMySQL(const uni16string& address, bool usePostgreSQL, const SqlAccounts& accounts);
    ~ConfiguratorMySQL() override;

    bool Reload() override;
    bool Save() override;
    RefPtr<Collection> GetRootCollection() override;
    bool Synchronize() override { return Save(); }
    void BeginBatch() override;
    void EndBatch() override;

    void Purge(int level);
    static void CreatePostgreSQLSchema(KvelDbaseLayer::CDbaseAccess& access);
    // A collection whose parent object is gone lets the top be read again.
    void DropRootCollection(CollectionMySQL* dying);
    KvelDbaseLayer::CDbaseAccess* GetAccess() const { return access.Get(); }

private:
    void OpenDatabase(const std::string& adminUser, const std::string& adminPassword,
                      const std::string& adminDatabase);
    void CreateMySQLDatabase();

    void ReleaseRoot();

    RefPtr<CollectionMySQL> rootCollection;
    // The top collection is going: the collections it takes with it do not
    // release it again.
    bool releasingRoot = false;
    CDbaseAccessRef access;
    bool usePostgreSQL;
    std::string host;
    int32_t port;
    std::string user;
    std::string password;
    std::string database = "settingsconfigurator";
    std::string version = "1";
};

}  // namespace SettingsConfigurator
