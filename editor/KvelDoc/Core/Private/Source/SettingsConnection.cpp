/*
 * Chooses and opens the store that settings are read from, a MySQL server or an XML store,
 * following the driver named in the common preferences. The Select functions only write
 * preferences; GetSettingsConfigurator acts on them, reuses the store in use while it fits, and
 * falls back to XML when the server cannot be reached or opened. One process-wide selection
 * records whether MySQL is in use and at which address. It must agree with the registered
 * configurators, because Current() picks the name to look up from it. SearchSettings obtains its
 * store the same way before it searches a collection.
 */
#include "SettingsConnection.h"

#include <exception>
#include <memory>

#include "ApplicationFolders.h"
#include "ConfiguratorXML.h"
#include "DbaseException.h"
#include "DocumentTexts.h"
#include "FileSpecURL.h"
#include "InternetAddress.h"
#include "TCPSocket.h"
#include "Uni16Conversions.h"

namespace KvelDoc {

using KvelSys::Core::uni16string;

namespace {

const char kPreferencesName[] = "Common preferences";
const char kGroupName[] = "SettingsConfigurator";
const char kDriverKey[] = "DriverName";
const char kAddressKey[] = "SettingsServerIPAddress";
const char kRootKey[] = "RootLocation";
const char kCollectionKey[] = "Collection";
const char kMySQLName[] = "MySQL";
const char kXMLName[] = "XML";
const char kCentralFileName[] = "CentralFile";
const uint16_t kSettingsServerPort = 3306;
// How long the server may take to accept the connection of the probe.
const uint32_t kProbeMilliseconds = 5;

// Never destroyed: the configurators may be released while the process
// ends.
SettingsStoreSelection& StoreSelection() {
    static SettingsStoreSelection* selection = new SettingsStoreSelection();
    return *selection;
}

SettingsConfigurator::SqlAccounts& Account() {
    static SettingsConfigurator::SqlAccounts* account = new SettingsConfigurator::SqlAccounts();
    return *account;
}

// Can be null, which GetSettingsConfigurator takes as a store still to be opened.
SettingsConfigurator::Configurator* Current() {
    return SettingsConfigurator::GetConfigurator(StoreSelection().fMySQL ? kMySQLName : kXMLName);
}

// The server's host and port from the address text: "host:port" names its
// port, anything else the settings server's.
struct ServerAddress {
    // The host without its port, since OpenSettingsDatabase hands the two over separately.
    std::string fHost;
    KvelNet::InternetAddress fAddress;
};

ServerAddress ParseServerAddress(const uni16string& text) {
    std::string narrow;
    narrow = KvelSys::Core::Uni16ToUtf8String(text);
    // "db1:3307" gives the host "db1" and the port 3307. "db1" has no colon, so find returns npos,
    // the whole text is the host and the port is 3306.
    ServerAddress server{narrow.substr(0, narrow.find(':')), KvelNet::InternetAddress(narrow, kSettingsServerPort)};
    return server;
}

// Dials the server, waiting at most the probe's time for it to accept,
// and hangs up; throws what fails.
void Probe(const ServerAddress& server) {
    std::unique_ptr<KvelNet::TCPSocket> socket(KvelNet::TCPSocket::Create());
    socket->Connect(server.fAddress, kProbeMilliseconds);
    // Read before Close, which ends the connection that the answer is about.
    const bool connected = socket->IsConnected();
    socket->Close(false);
    if (!connected) throw KvelNet::SocketException("no connection to the settings server", 10060);
}

SettingsConfigurator::ConfiguratorMySQL* OpenSettingsDatabase(const ServerAddress& server) {
    // A copy: the port from the address replaces the account's for this connection only, and the
    // shared account stays as it was set. The caller owns the configurator returned.
    SettingsConfigurator::SqlAccounts account = Account();
    account.port = server.fAddress.GetPort();
    uni16string host;
    KvelSys::Core::Utf8ToUni16String(server.fHost, host);
    return new SettingsConfigurator::ConfiguratorMySQL(host, false, account);
}

void UseXML(SettingsConfigurator::ConfiguratorXML* configurator) {
    // The selection goes back to its defaults together with the registration, so that Current()
    // looks under the XML name and no MySQL address is left behind.
    StoreSelection() = SettingsStoreSelection();
    SettingsConfigurator::RegisterConfigurator(kXMLName, configurator);
}

// True when no store is open or when MySQL is in use; an XML store already in use is kept as it
// is.
bool NeedsNewXML() { return Current() == nullptr || StoreSelection().fMySQL; }

uni16string LocalizeConnectionError(const char* key) {
    uni16string text;
    LocalizeDoc(text, KvelSys::Core::FourCharCode("Sett"), KvelSys::Core::FourCharCode("Erro"), key);
    return text;
}

}  // namespace

KvelSys::PreferencesGroupRef GetSettingsPreferences() {
    KvelSys::Preferences* preferences = KvelSys::FindPreferences(kPreferencesName);
    if (preferences == nullptr) {
        auto made = std::make_unique<KvelSys::PreferencesBasic>();
        KvelSys::FileSpec file;
        // Without a folder or a valid file name the preferences are still loaded and registered,
        // only with no file set. Registration lets later calls find this same object.
        if (KvelSys::FindFolder(file, KvelSys::Core::FourCharCode("pref"), true) && file.IsSet() &&
            file.SetFileName(std::string("Tamsolt Global Settings")))
            made->SetFile(file);
        made->Load();
        // The plain pointer is taken before release() gives the object up, because the root group
        // is still read through it below.
        preferences = made.get();
        KvelSys::RegisterPreferences(kPreferencesName, made.release());
    }
    KvelSys::PreferencesGroupRef root = preferences->GetRootGroup();
    KvelSys::PreferencesGroupRef group = root->GetOrCreateGroup(kGroupName);
    if (!group) {
        // A value of another kind under the group's name counts as missing.
        root->RemoveValue(kGroupName);
        group = root->GetOrCreateGroup(kGroupName);
    }
    return group;
}

void SetSettingsServerAddress(const uni16string& address) { GetSettingsPreferences()->SetUnicodeText(kAddressKey, address); }

uni16string GetSettingsServerAddress() {
    KvelSys::PreferencesGroupRef group = GetSettingsPreferences();
    // Reading can write: a missing address, or one stored as another type, is replaced in the
    // preferences by "localhost".
    if (group->GetType(kAddressKey) != KvelSys::kPreferenceUnicodeText) group->SetUnicodeText(kAddressKey, u"localhost");
    return group->GetUnicodeText(kAddressKey);
}

void SelectMySQLDriver(const uni16string& address) {
    SetSettingsServerAddress(address);
    GetSettingsPreferences()->SetText(kDriverKey, kMySQLName);
}

void SelectXMLDriver() { GetSettingsPreferences()->SetText(kDriverKey, kXMLName); }

void SelectCentralFileDriver(const KvelSys::FileSpec& folder) {
    KvelSys::PreferencesGroupRef group = GetSettingsPreferences();
    group->SetText(kDriverKey, kCentralFileName);
    KvelSys::FileSpecURL url;
    uni16string text;
    // A folder that cannot be turned into a URL leaves the text empty. Storing it still replaces
    // an earlier root, and GetFileSpecPreference reads it as no folder.
    if (url.FromFileSpec(folder)) url.GetPath(text);
    group->SetUnicodeText(kRootKey, text);
}

namespace {
bool DriverIs(const char* name) {
    KvelSys::PreferencesGroupRef group = GetSettingsPreferences();
    // The type is checked first, so a missing driver or one of another type matches neither name
    // and GetSettingsConfigurator takes the plain XML store.
    return group->GetType(kDriverKey) == KvelSys::kPreferenceText && group->GetText(kDriverKey) == name;
}
}  // namespace

bool IsMySQLDriverSelected() { return DriverIs(kMySQLName); }
bool IsCentralFileDriverSelected() { return DriverIs(kCentralFileName); }

KvelSys::FileSpec GetSettingsRootLocation() { return GetFileSpecPreference(GetSettingsPreferences(), kRootKey); }

// An empty name means that no collection is chosen; SearchSettings then goes by the default
// setting.
uni16string GetSettingsCollectionName() {
    KvelSys::PreferencesGroupRef group = GetSettingsPreferences();
    if (group->GetType(kCollectionKey) != KvelSys::kPreferenceUnicodeText) return uni16string();
    return group->GetUnicodeText(kCollectionKey);
}

void SetSettingsCollectionName(const uni16string& name) { GetSettingsPreferences()->SetUnicodeText(kCollectionKey, name); }

KvelSys::FileSpec GetFileSpecPreference(const KvelSys::PreferencesGroupRef& group, const std::string& key) {
    KvelSys::FileSpec file;
    if (!group || group->GetType(key) != KvelSys::kPreferenceUnicodeText) return file;
    const uni16string text = group->GetUnicodeText(key);
    if (text.empty()) return file;
    KvelSys::FileSpecURL url(text);
    // Converted into a spec of its own, so that a failed conversion cannot leave a half-filled one
    // to be returned.
    KvelSys::FileSpec converted;
    if (url.IsSet() && url.ToFileSpec(converted, false)) return converted;
    return file;
}

SettingsConfigurator::Configurator* GetSettingsConfigurator() {
    SettingsStoreSelection& selection = StoreSelection();
    if (IsMySQLDriverSelected()) {
        // The open MySQL store serves only the address it was opened for; a changed address leads
        // to a new probe and a new configurator.
        if (selection.fMySQL && Current() != nullptr && selection.fAddress == GetSettingsServerAddress())
            return Current();
        try {
            const ServerAddress server = ParseServerAddress(GetSettingsServerAddress());
            // Dialled before the database is opened, so a server that does not accept within 5
            // milliseconds leads straight to the fallback.
            Probe(server);
            std::unique_ptr<SettingsConfigurator::ConfiguratorMySQL> made(OpenSettingsDatabase(server));
            // Changed only once the database is open: a failure before this leaves the selection
            // describing the store in use, and the handler keeps an XML store that is already
            // there. If a later step throws, the flag is set and the handler makes a new XML
            // store.
            selection.fMySQL = true;
            selection.fAddress = GetSettingsServerAddress();
            SettingsConfigurator::RegisterConfigurator(kMySQLName, made.release());
        } catch (...) {
            // The XML store serves in silence; the connection test is the
            // way to see why.
            if (NeedsNewXML()) UseXML(new SettingsConfigurator::ConfiguratorXML());
        }
    } else if (IsCentralFileDriverSelected()) {
        if (NeedsNewXML()) {
            KvelSys::FileSpec root = GetSettingsRootLocation();
            auto made = std::make_unique<SettingsConfigurator::ConfiguratorXML>();
            // A root that is unset or does not exist is passed over; the store is then registered
            // with no root folder set.
            if (root.IsSet() && root.Exists()) made->SetRootFolder(root);
            UseXML(made.release());
        }
    } else if (NeedsNewXML()) {
        UseXML(new SettingsConfigurator::ConfiguratorXML());
    }
    return Current();
}

// Returns the XML store when the server fails. MySQL stays selected in the preferences, so later
// calls to GetSettingsConfigurator try the server again.
SettingsConfigurator::Configurator* UseMySQLSettingsStore(const uni16string& address) {
    SelectMySQLDriver(address);
    return GetSettingsConfigurator();
}

SettingsConfigurator::Configurator* UseXMLSettingsStore() {
    SelectXMLDriver();
    return GetSettingsConfigurator();
}

SettingsConfigurator::Configurator* UseCentralFileSettingsStore(const KvelSys::FileSpec& folder) {
    SelectCentralFileDriver(folder);
    return GetSettingsConfigurator();
}

ConnectionTestResult TestSettingsConnection() {
    ConnectionTestResult result;
    try {
        // With another driver selected there is no server to dial, and the result is returned as
        // constructed.
        if (!IsMySQLDriverSelected()) return result;
        const ServerAddress server = ParseServerAddress(GetSettingsServerAddress());
        Probe(server);
        // Opening it is the whole test: the trial is destroyed at once and never registered, so
        // the store in use is not touched.
        std::unique_ptr<SettingsConfigurator::ConfiguratorMySQL> trial(OpenSettingsDatabase(server));
    } catch (const KvelDbaseLayer::CDbaseException&) {
        // An error from the database layer gets a text of its own; other failures, such as the
        // probe's, get the general one below.
        result.fOk = false;
        result.fMessage = LocalizeConnectionError("CONFIGURATOR CONNECTION ERROR");
    } catch (...) {
        result.fOk = false;
        result.fMessage = LocalizeConnectionError("CONNECTION ERROR");
    }
    return result;
}

void SearchSettings(SettingsConfigurator::SearchVisitor& visitor) {
    const uni16string collectionName = GetSettingsCollectionName();
    SettingsConfigurator::Configurator* configurator = GetSettingsConfigurator();
    if (configurator == nullptr) return;
    SettingsConfigurator::RefPtr<SettingsConfigurator::Collection> root = configurator->GetRootCollection();
    if (!root) return;
    SettingsConfigurator::RefPtr<SettingsConfigurator::Collection> target;
    // The chosen collection has precedence. When none is chosen, or the root has none of that
    // name, the collection holding the default setting for the visitor's setting name is searched
    // instead. With neither, the visitor is not called and a SeparationSearcher stays at not
    // found. A chosen collection that exists but lacks the item sought is not followed by the
    // default one.
    if (!collectionName.empty()) target = root->FindCollection(collectionName);
    if (!target) {
        SettingsConfigurator::RefPtr<SettingsConfigurator::Setting> setting = root->FindDefaultSetting(visitor.settingName);
        if (setting) target = setting->GetCollection();
    }
    if (target) target->Search(visitor);
}

// Used for databases opened from now on; the account's port has no effect, as the server address
// supplies it.
void SetSettingsDatabaseAccount(const SettingsConfigurator::SqlAccounts& account) { Account() = account; }

const SettingsStoreSelection& GetSettingsStoreSelection() { return StoreSelection(); }

void ReleaseSettingsConfigurators() {
    SettingsConfigurator::RegisterConfigurator(kMySQLName, nullptr);
    SettingsConfigurator::RegisterConfigurator(kXMLName, nullptr);
    // Reset along with the registrations so that the two agree; the next GetSettingsConfigurator
    // call then opens a store afresh.
    StoreSelection() = SettingsStoreSelection();
}

}  // namespace KvelDoc
