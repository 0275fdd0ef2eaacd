// This program runs the back-end-neutral tests of the settings model and
// the setting arrays over the settings database on both servers.
#include "SettingsTestSupport.h"
#include "SqlStoreFixture.h"

namespace settingstest {

namespace {

using sqlstoretest::Server;

class SqlStore : public BackEndStore {
public:
    explicit SqlStore(Server server) : database(server) {}
    std::unique_ptr<Configurator> Open() override { return database.Open(); }
    // Another client sees what this one saved (a new setting's default flag
    // reaches its row only then); this one reads the rows of its settings
    // again on Reload.
    void MarkDefaultElsewhere(Configurator& configurator, const std::string& child,
                              const std::string& setting) override {
        configurator.Save();
        const std::string d = database.Database();
        database.Exec("UPDATE " + d + "settings SET isDefault = 1 WHERE name = '" + setting +
                      "' AND id IN (SELECT settingId FROM " + d +
                      "collectionSettings WHERE collectionId IN (SELECT id FROM " + d + "collections WHERE name = '" +
                      child + "'))");
        configurator.Reload();
    }
    bool SetDefaultAnswer(bool) const override { return false; }
    bool HoldsCollection(const std::string& name) override {
        return database
                   .Column("SELECT name FROM " + database.Database() + "collections WHERE lower(name) = lower('" +
                           name + "')")
                   .size() > 0;
    }

private:
    sqlstoretest::SettingsDatabase database;
};

BackEnd Of(const char* name, Server server) {
    return {name, [server] { return std::unique_ptr<BackEndStore>(new SqlStore(server)); }};
}

}  // namespace

std::vector<BackEnd> BackEnds() { return {Of("MariaDB", Server::kMariaDB), Of("PostgreSQL", Server::kPostgreSQL)}; }

}  // namespace settingstest
