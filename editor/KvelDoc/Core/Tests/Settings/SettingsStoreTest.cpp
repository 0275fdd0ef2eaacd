// The choice of settings store from the common preferences: the XML store by
// default and as the silent fall-back, the settings database of the SQL test
// fixture reached through "host:port", a listener too busy to accept in
// time, a wrong account, searches over collections, and hostile
// preferences.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

#include "ConfiguratorXML.h"
#include "LoopbackServer.h"
#include "OvTestSupport.h"
#include "SeparationWarnings.h"
#include "SettingsConnection.h"
#include "SettingsTestHome.h"
#include "SqlTestServers.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;
using KvelSys::Core::uni16string;

namespace settings_store_test {

// The conversion fills an out parameter; wrapping it lets a test compose an address from
// std::string and std::to_string and convert the finished text once, inside a larger expression.
uni16string U(const std::string& text) {
    uni16string out;
    KvelSys::Core::Utf8ToUni16String(text, out);
    return out;
}

// The prefix goes directly before the port digits. With "0" a port of 3306 becomes "03306", so the
// text differs while the number it spells stays the same, which is how a test reaches one server
// under two address texts.
uni16string FixtureAddress(const std::string& portPrefix = "") {
    return U(sqltest::MariaDB().host + ":" + portPrefix + std::to_string(sqltest::MariaDB().port));
}

// Goes into the settings module through SetSettingsDatabaseAccount. The fixture does so before
// each test, so a test that needs a failing login must put its own account in afterwards.
SettingsConfigurator::SqlAccounts FixtureAccount() {
    SettingsConfigurator::SqlAccounts account;
    account.user = sqltest::MariaDB().user;
    account.password = sqltest::MariaDB().password;
    return account;
}

// Asks a new configurator that was given no root folder, so the expected value follows the
// temporary home instead of a path written out here.
KvelSys::FileSpec DefaultXMLFolder() {
    SettingsConfigurator::ConfiguratorXML fresh;
    return fresh.GetRootFolder();
}

// The cast gives null for a null pointer as well as for a configurator of another kind, so a
// non-null result proves both that a store was made and that it is the XML one.
SettingsConfigurator::ConfiguratorXML* AsXML(SettingsConfigurator::Configurator* configurator) {
    return dynamic_cast<SettingsConfigurator::ConfiguratorXML*>(configurator);
}

// The configurators, the preferences and the account outlive a single test, so they are reset on
// both sides of each one. The account is set again every time because one test replaces it with a
// wrong one.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveldocsettingstest::ResetSettingsStore();
        SetSettingsDatabaseAccount(FixtureAccount());
    }
    void TearDown() override { kveldocsettingstest::ResetSettingsStore(); }
};

// The settings database of the fixture, emptied.
class SettingsDatabaseTest : public SettingsStoreTest {
protected:
    // The base set-up must come first: it releases the configurators of an earlier test before
    // their databases are dropped. The dropping uses the fixture's admin connection and not the
    // account under test, and IF EXISTS lets the first run pass, when there is nothing to drop.
    void SetUp() override {
        SettingsStoreTest::SetUp();
        auto admin = sqltest::MariaDBAdmin();
        for (const char* name : {"settingsconfigurator", "settingsconfigurator1"})
            admin->SendRawSQL(std::string("DROP DATABASE IF EXISTS ") + name);
    }
};

TEST_F(SettingsStoreTest, EmptyPreferencesGiveTheXMLStoreInItsDefaultFolder) {
    auto* configurator = AsXML(GetSettingsConfigurator());
    ASSERT_NE(configurator, nullptr);
    EXPECT_TRUE(configurator->GetRootFolder() == DefaultXMLFolder());
    EXPECT_FALSE(GetSettingsStoreSelection().fMySQL);
    auto group = GetSettingsPreferences();
    // Choosing the store only reads the preferences. Asking for the server address is different:
    // that call stores its default, as the next test shows.
    EXPECT_EQ(group->GetType("SettingsServerIPAddress"), KvelSys::kPreferenceNone) << "not written by this path";
    EXPECT_EQ(GetSettingsConfigurator(), configurator) << "kept";
    // The preferences file is in the temporary home.
    auto* preferences = dynamic_cast<KvelSys::PreferencesBasic*>(KvelSys::FindPreferences("Common preferences"));
    ASSERT_NE(preferences, nullptr);
    std::string path;
    preferences->GetFile().GetPath(path);
    // Searching backwards from position 0 can match only at position 0, so this is a prefix test:
    // the file must lie below the temporary home and not merely mention it.
    EXPECT_EQ(path.rfind(kveldocsettingstest::Home(), 0), 0u) << path;
    EXPECT_NE(path.find("Tamsolt Global Settings"), std::string::npos) << path;
}

TEST_F(SettingsStoreTest, TheServerAddressDefaultsToLocalhostAndIsStored) {
    // This call has a side effect the next two lines depend on: with no address stored it returns
    // "localhost" and also writes it to the preferences as Unicode text.
    EXPECT_EQ(GetSettingsServerAddress(), u"localhost");
    EXPECT_EQ(GetSettingsPreferences()->GetType("SettingsServerIPAddress"), KvelSys::kPreferenceUnicodeText);
    EXPECT_EQ(GetSettingsPreferences()->GetUnicodeText("SettingsServerIPAddress"), u"localhost");
    SetSettingsServerAddress(u"10.1.2.3");
    EXPECT_EQ(GetSettingsServerAddress(), u"10.1.2.3");
}

// A driver name that differs only in case selects nothing, and the choice then ends at the XML
// store as if no name were set.
TEST_F(SettingsStoreTest, DriverNamesCompareExactly) {
    GetSettingsPreferences()->SetText("DriverName", "mysql");
    EXPECT_FALSE(IsMySQLDriverSelected());
    EXPECT_NE(AsXML(GetSettingsConfigurator()), nullptr);
    // With no MySQL selection the connection test succeeds at once, so a true result alone doesn't
    // prove that a server was reached.
    EXPECT_TRUE(TestSettingsConnection().fOk) << "only a MySQL selection is tested";
    GetSettingsPreferences()->SetText("DriverName", "MySQL");
    EXPECT_TRUE(IsMySQLDriverSelected());
    GetSettingsPreferences()->SetText("DriverName", "centralfile");
    EXPECT_FALSE(IsCentralFileDriverSelected());
}

// The first call makes the configurator and fixes its folder. A later call with another folder
// returns the same object and changes only the stored preference, so the preference and the store
// in use may disagree until the configurators are released.
TEST_F(SettingsStoreTest, TheCentralFileStoreKeepsItsFirstFolder) {
    ovtest::ScratchDir other;
    auto* first = AsXML(UseCentralFileSettingsStore(kveldocsettingstest::FolderSpec(kveldocsettingstest::LibraryFolder())));
    ASSERT_NE(first, nullptr);
    const KvelSys::FileSpec folder = first->GetRootFolder();
    auto* second = AsXML(UseCentralFileSettingsStore(kveldocsettingstest::FolderSpec(other.Path())));
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->GetRootFolder() == folder);
    // The preference holds the second folder as a file URL.
    const uni16string url = GetSettingsPreferences()->GetUnicodeText("RootLocation");
    EXPECT_EQ(url.rfind(u"file:///", 0), 0u);
    std::string path;
    // Reads the preference back as a file specification, which checks that the stored URL turns
    // into the second folder again. The comparison is by prefix because FolderSpec adds a trailing
    // slash.
    GetSettingsRootLocation().GetPath(path);
    EXPECT_EQ(path.rfind(other.Path(), 0), 0u) << path;
    // Switching to XML keeps the XML configurator too.
    EXPECT_EQ(UseXMLSettingsStore(), first);
}

TEST_F(SettingsStoreTest, HostilePreferencesGiveTheDefaults) {
    // Taken before any preference is spoilt, so that the expected folder can't be affected by the
    // values under test.
    const KvelSys::FileSpec defaults = DefaultXMLFolder();
    {
        // Keys of the wrong kind count as missing.
        auto group = GetSettingsPreferences();
        // Each key gets a value of a kind its reader doesn't accept. The collection is the subtle
        // one: it is text, but plain text where Unicode text is expected, so the name "Inks" reads
        // back as empty.
        group->SetInteger("DriverName", 7);
        group->SetInteger("SettingsServerIPAddress", 3306);
        group->SetText("Collection", "Inks");
        group->SetBool("RootLocation", true);
    }
    EXPECT_FALSE(IsMySQLDriverSelected());
    EXPECT_EQ(GetSettingsCollectionName(), u"");
    EXPECT_FALSE(GetSettingsRootLocation().IsSet());
    EXPECT_EQ(GetSettingsServerAddress(), u"localhost");
    auto* configurator = AsXML(GetSettingsConfigurator());
    ASSERT_NE(configurator, nullptr);
    EXPECT_TRUE(configurator->GetRootFolder() == defaults);

    for (const char16_t* location : {u"file:///nonexistent", u"not a url", u"", u"file://", u"smb://nohost/share/x"}) {
        // Needed in every round: an XML configurator keeps the folder it was made with, so without
        // the reset the later locations would not be tried at all.
        kveldocsettingstest::ResetSettingsStore();
        GetSettingsPreferences()->SetText("DriverName", "CentralFile");
        GetSettingsPreferences()->SetUnicodeText("RootLocation", location);
        SettingsConfigurator::ConfiguratorXML* central = nullptr;
        EXPECT_NO_THROW(central = AsXML(GetSettingsConfigurator()));
        ASSERT_NE(central, nullptr);
        EXPECT_TRUE(central->GetRootFolder() == defaults) << KvelSys::Core::Uni16ToUtf8String(location);
    }

    // A settings group of another kind is replaced by an empty group (no
    // reference to the old group may be held while it goes).
    KvelSys::FindPreferences("Common preferences")->GetRootGroup()->SetInteger("SettingsConfigurator", 1);
    // The root group now holds an integer under the name of the settings group. Asking for the
    // group must still give a usable one, with no driver selected in it.
    ASSERT_TRUE(GetSettingsPreferences());
    EXPECT_FALSE(IsMySQLDriverSelected());

    // An address of 8,000 characters reaches no server.
    kveldocsettingstest::ResetSettingsStore();
    // Selecting the driver only stores the choice; the address is first used when a configurator
    // is asked for. That request must neither throw nor return null, but end at the XML store.
    SelectMySQLDriver(uni16string(8000, u'a'));
    SettingsConfigurator::Configurator* fallback = nullptr;
    EXPECT_NO_THROW(fallback = GetSettingsConfigurator());
    EXPECT_NE(AsXML(fallback), nullptr);
    ConnectionTestResult result = TestSettingsConnection();
    EXPECT_FALSE(result.fOk);
    EXPECT_EQ(result.fMessage, u"The settings server does not answer");
}

TEST_F(SettingsStoreTest, AListenerThatCannotAcceptInTimeIsUnreachable) {
    kvelnettest::LoopbackListener listener(0);
    // The first client fills the accept queue; the second one's handshake
    // is held back, and so is the probe's.
    kvelnettest::Fd first = kvelnettest::ConnectTo(listener.Port());
    // The socket is non-blocking because its handshake can't finish: a blocking connect would hang
    // the test here. The result of connect is ignored for the same reason. Both clients must stay
    // open until the checks are done, since they are what keeps the queue full.
    kvelnettest::Fd second(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(listener.Port());
    ::connect(second.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address));

    SelectMySQLDriver(U("127.0.0.1:" + std::to_string(listener.Port())));
    const ConnectionTestResult result = TestSettingsConnection();
    EXPECT_FALSE(result.fOk);
    EXPECT_EQ(result.fMessage, u"The settings server does not answer");
    EXPECT_NE(AsXML(GetSettingsConfigurator()), nullptr) << "the silent fall-back";
    // The selection reports the store really in use, not the wish in the preferences, which still
    // name MySQL here.
    EXPECT_FALSE(GetSettingsStoreSelection().fMySQL);
}

TEST_F(SettingsStoreTest, ARefusedConnectionIsAConnectionError) {
    uint16_t port = 0;
    {
        // The listener lives only inside this block. Its port number is kept and the socket
        // closed, so nobody listens there when the connection is tried and it is refused at once.
        // The message must be the same as for a listener that answers too late.
        kvelnettest::LoopbackListener closed;
        port = closed.Port();
    }
    SelectMySQLDriver(U("127.0.0.1:" + std::to_string(port)));
    const ConnectionTestResult result = TestSettingsConnection();
    EXPECT_FALSE(result.fOk);
    EXPECT_EQ(result.fMessage, u"The settings server does not answer");
}

TEST_F(SettingsDatabaseTest, OneAddressMakesOneConfiguratorAndAnotherReplacesIt) {
    SettingsConfigurator::Configurator* first = UseMySQLSettingsStore(FixtureAddress());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<SettingsConfigurator::ConfiguratorMySQL*>(first), nullptr);
    EXPECT_TRUE(GetSettingsStoreSelection().fMySQL);
    EXPECT_EQ(GetSettingsStoreSelection().fAddress, FixtureAddress());
    // The address text decides about reuse: an equal text returns the configurator already made,
    // with no second one beside it.
    EXPECT_EQ(UseMySQLSettingsStore(FixtureAddress()), first) << "reused";
    EXPECT_TRUE(TestSettingsConnection().fOk);
    EXPECT_EQ(GetSettingsConfigurator(), first) << "the test leaves the store in use alone";

    // The same server under another address text is another configurator;
    // the first one is deleted (the sanitizer sees any later use of it).
    SettingsConfigurator::Configurator* second = UseMySQLSettingsStore(FixtureAddress("0"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(SettingsConfigurator::GetConfigurator("MySQL"), second);
    // Shows that the replacement has a working connection of its own and doesn't lean on the
    // deleted one.
    EXPECT_TRUE(second->GetRootCollection());

    // Switching to XML makes an XML configurator; the MySQL one stays
    // registered but is not in use.
    auto* xml = AsXML(UseXMLSettingsStore());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(SettingsConfigurator::GetConfigurator("MySQL"), second);
    EXPECT_FALSE(GetSettingsStoreSelection().fMySQL);
}

TEST_F(SettingsDatabaseTest, AWrongAccountIsAConfiguratorConnectionError) {
    SettingsConfigurator::SqlAccounts wrong = FixtureAccount();
    wrong.user = "no_such_settings_user";
    wrong.password = "wrong";
    // Must come before the store is asked for, as the account is used when the configurator
    // connects.
    SetSettingsDatabaseAccount(wrong);
    SettingsConfigurator::Configurator* configurator = nullptr;
    EXPECT_NO_THROW(configurator = UseMySQLSettingsStore(FixtureAddress()));
    EXPECT_NE(AsXML(configurator), nullptr) << "the silent fall-back";
    const ConnectionTestResult result = TestSettingsConnection();
    EXPECT_FALSE(result.fOk);
    // The server does answer here and only the login fails, so the message differs from the one
    // for an unreachable server. Both texts come from the string table of the test home.
    EXPECT_EQ(result.fMessage, u"The settings database cannot be opened");
}

TEST_F(SettingsDatabaseTest, AnUnknownCollectionFallsBackToTheDefaultSetting) {
    SettingsConfigurator::Configurator* configurator = UseMySQLSettingsStore(FixtureAddress());
    // The fall-back to XML is silent, so a failed connection would show up only as a wrong type.
    // The message of a fresh connection test is printed to tell the reason.
    ASSERT_NE(dynamic_cast<SettingsConfigurator::ConfiguratorMySQL*>(configurator), nullptr)
        << KvelSys::Core::Uni16ToUtf8String(TestSettingsConnection().fMessage);
    kveldocsettingstest::WriteInkLibrary(*configurator->GetRootCollection());
    configurator->Save();

    // No collection has this name. The search still succeeds because WriteInkLibrary marks its
    // "InkProperties" setting as the default one, and that is where the search ends.
    SetSettingsCollectionName(u"No Such Collection");
    const uni16string spotU = u"Spot 300 U";
    SeparationSearcher searcher(spotU);
    SearchSettings(searcher);
    ASSERT_TRUE(searcher.IsFound());
    EXPECT_EQ(searcher.GetRecord().GetName(), u"Spot 300 U");

    SetSettingsCollectionName(u"Inks");
    const uni16string spotC = u"Spot 300 C";
    SeparationSearcher named(spotC);
    SearchSettings(named);
    EXPECT_TRUE(named.IsFound());

    // The library over the database, as over the folder.
    uni16string name;
    KvelColor::Representation representation;
    InkType type = 0;
    // The library has no ink of this exact name, only "Spot 300 C" (Standard) and "Spot 300 U"
    // (Opaque). The opaque type shows that the values come from "Spot 300 U", while the name
    // returned stays the one asked for.
    ASSERT_TRUE(LookUpInkLibrary(u"Spot 300 CVU", name, representation, type));
    EXPECT_EQ(name, u"Spot 300 CVU");
    EXPECT_EQ(type, kInkOpaque);
}

}  // namespace settings_store_test
