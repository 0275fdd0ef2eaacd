#pragma once
// Which settings store the application uses (a settings database on a SQL
// server, or XML files in the store's default folder or in a chosen one),
// the choice as kept in the common preferences, the store's configurator
// kept for the life of the process, the connection test of the settings
// pane, and searches over the configured collection.
#include <cstdint>
#include <string>

#include "ConfiguratorMySQL.h"
#include "FileSpec.h"
#include "Preferences.h"
#include "SettingsModel.h"
#include "Uni16String.h"

namespace KvelDoc {

// What the configurator in use was made for.
struct SettingsStoreSelection {
    bool fMySQL = false;
    KvelSys::Core::uni16string fAddress;
};

struct ConnectionTestResult {
    bool fOk = true;
    // Localised; empty when ok.
    KvelSys::Core::uni16string fMessage;
};

// The group "SettingsConfigurator" of the preferences "Common preferences"
// (the file "Tamsolt Global Settings" in the user's preferences folder),
// loaded or made on first use.
KvelSys::PreferencesGroupRef GetSettingsPreferences();

void SetSettingsServerAddress(const KvelSys::Core::uni16string& address);
// "localhost", also stored, when the key holds no 16-bit text.
KvelSys::Core::uni16string GetSettingsServerAddress();
void SelectMySQLDriver(const KvelSys::Core::uni16string& address);
void SelectXMLDriver();
void SelectCentralFileDriver(const KvelSys::FileSpec& folder);
bool IsMySQLDriverSelected();
bool IsCentralFileDriverSelected();
KvelSys::FileSpec GetSettingsRootLocation();
// Empty when unset or not 16-bit text.
KvelSys::Core::uni16string GetSettingsCollectionName();
void SetSettingsCollectionName(const KvelSys::Core::uni16string& name);

// The configurator of the selected store, made when needed. A settings
// server that cannot be reached within 5 milliseconds, or whose database
// cannot be opened, silently gives the XML store: TestSettingsConnection
// says why.
SettingsConfigurator::Configurator* GetSettingsConfigurator();
SettingsConfigurator::Configurator* UseMySQLSettingsStore(const KvelSys::Core::uni16string& address);
SettingsConfigurator::Configurator* UseXMLSettingsStore();
SettingsConfigurator::Configurator* UseCentralFileSettingsStore(const KvelSys::FileSpec& folder);
// Tries the selected server without touching the configurator in use; it
// never throws.
ConnectionTestResult TestSettingsConnection();
// Walks the configured collection (or, when the preferences name none or
// one that does not exist, the collection of the visitor's default
// setting) and the collections its setting imports.
void SearchSettings(SettingsConfigurator::SearchVisitor& visitor);
// The key's file URL as a FileSpec; empty when it is not a URL
// of a local file.
KvelSys::FileSpec GetFileSpecPreference(const KvelSys::PreferencesGroupRef& group, const std::string& key);

// The account the settings database is opened with: configuration of the
// installation (no account is built in), set before the store is used.
void SetSettingsDatabaseAccount(const SettingsConfigurator::SqlAccounts& account);
const SettingsStoreSelection& GetSettingsStoreSelection();
// Deletes the configurators made here and forgets the selection, so that
// their connections close before the process ends.
void ReleaseSettingsConfigurators();

}  // namespace KvelDoc
