// Preference groups, their file format, the stores and their registry, and
// the enciphered values.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"
#include "Preferences.h"
#include "Uni16Conversions.h"

using KvelSys::BasicPreferenceGroup;
using KvelSys::PreferencesBasic;
using KvelSys::PreferencesGroupRef;

namespace {

// Checks the tree of typed preference entries, the tagged text it is written as, the stores that
// load and save that text, the registry of stores, and the enciphered values. A tree goes through
// WritePreferenceGroup to text and through ReadPreferenceGroup back, and the tests compare both
// ends. Store tests work on files in a scratch folder and read them directly, without the store.
// The registry outlives a single test, so the fixture removes the names used here when it is
// destroyed, and it points HOME, TMPDIR and the XDG variables into the scratch folder.
std::string ReadPrefsFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode writes the CR LF line ends as given. The stream closes on return, so a store can
// read the whole text at once.
void WritePrefsFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

KvelSys::FileSpec PrefsSpec(const std::string& path) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return KvelSys::FileSpec(text);
}

// A file that cannot be examined gives 0, which never equals the 0600 the tests expect.
uint32_t PrefsModeOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// A store on a file in the test's folder.
PreferencesBasic* StoreOn(const std::string& path) {
    // The caller owns the store. Only its file is set here; loading is left to the test, since
    // some tests need a store that was never loaded.
    auto* store = new PreferencesBasic;
    store->SetFile(PrefsSpec(path));
    return store;
}

// Reads the text back as a tree and writes it again.
std::string Rewritten(const std::string& text) {
    BasicPreferenceGroup group;
    // An ASSERT returns without a value and cannot stand in a function that returns a string, so
    // this is an EXPECT. If the reading fails, the function still returns what the tree holds.
    EXPECT_TRUE(KvelSys::ReadPreferenceGroup(text, group));
    return KvelSys::WritePreferenceGroup(group);
}

// A store that notes its saves.
class RecordingStore : public PreferencesBasic {
public:
    // The list is kept by reference and must live longer than the store. The name serves both as
    // the note in the list and as the file name.
    RecordingStore(const std::string& folder, const std::string& name, std::vector<std::string>& saved)
        : fName(name), fSaved(saved) {
        SetFile(PrefsSpec(folder + "/" + name));
    }
    bool Save() override {
        // The name is noted before the real save, so the list holds attempts in their order,
        // whether or not they succeed.
        fSaved.push_back(fName);
        return PreferencesBasic::Save();
    }

private:
    std::string fName;
    std::vector<std::string>& fSaved;
};

// A home and XDG folders for one test, and an empty registry after it.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest()
        : fHome("HOME", fDir.File("home")),
          fConfig("XDG_CONFIG_HOME", fDir.File("config")),
          fConfigDirs("XDG_CONFIG_DIRS", fDir.File("shared")),
          fTemp("TMPDIR", fDir.File("tmp")) {
        // The variables above only name these folders, so they are made here, before a test body
        // can look for them.
        for (const char* name : {"home", "config", "shared", "tmp"}) mkdir(fDir.File(name).c_str(), 0700);
    }
    // The destructor also runs after a failed ASSERT, so no store stays registered for the next
    // test. Tests that register nothing pass through here too, so unknown names have to be
    // accepted.
    ~PreferencesTest() override {
        KvelSys::UnregisterPreferences("a");
        KvelSys::UnregisterPreferences("b");
        KvelSys::UnregisterPreferences("UserPreferences");
    }

    // Members are built in the order of declaration, and the variables below take their paths from
    // this folder. It must therefore stay first; it is also destroyed last.
    ovtest::ScratchDir fDir;
    ovtest::ScopedEnv fHome;
    ovtest::ScopedEnv fConfig;
    ovtest::ScopedEnv fConfigDirs;
    ovtest::ScopedEnv fTemp;
};

// This is the writer's output to the byte: CR LF line ends, entries two spaces deeper than their
// group's tag, and a nested group in place of the data line, two spaces deeper than its keyword.
// Tests that expect a file to stay unchanged rely on this exact form.
const char kExample[] =
    "<group>\r\n"
    "  <keyword>Language</keyword>\r\n"
    "  <type>Text</type>\r\n"
    "  <data>en</data>\r\n"
    "  <keyword>Window</keyword>\r\n"
    "  <type>Group</type>\r\n"
    "    <group>\r\n"
    "      <keyword>Left</keyword>\r\n"
    "      <type>Integer</type>\r\n"
    "      <data>100</data>\r\n"
    "    </group>\r\n"
    "</group>\r\n";

}  // namespace

TEST_F(PreferencesTest, TwelveLineExample) {
    BasicPreferenceGroup root;
    root.SetText("Language", "en");
    // The reference leads to the group inside the tree, so what is set through it appears in root
    // without being put back.
    PreferencesGroupRef window = root.GetOrCreateGroup("Window");
    ASSERT_TRUE(window);
    window->SetInteger("Left", 100);
    EXPECT_EQ(KvelSys::WritePreferenceGroup(root), kExample);

    BasicPreferenceGroup back;
    ASSERT_TRUE(KvelSys::ReadPreferenceGroup(kExample, back));
    EXPECT_EQ(back.GetText("Language"), "en");
    EXPECT_EQ(back.GetGroup("Window")->GetInteger("Left"), 100);
    // Readers take CR, LF or CR LF and ignore the indentation.
    BasicPreferenceGroup bare;
    ASSERT_TRUE(KvelSys::ReadPreferenceGroup(
        "<group>\n<keyword>Window</keyword>\r<type>Group</type>\n<group>\n<keyword>Left</keyword>\n"
        "<type>Integer</type>\n<data>100</data>\n</group>\n</group>\n",
        bare));
    EXPECT_EQ(bare.GetGroup("Window")->GetInteger("Left"), 100);
}

// The data lines of the format's edge cases, and what reads back.
TEST_F(PreferencesTest, DataOfEachType) {
    BasicPreferenceGroup root;
    // The five characters & < > LF and CR are escaped, because tags and line ends give the file
    // its structure.
    root.SetText("text", "a<b & c\nd>\r");
    // Integers are written as unsigned 32-bit numbers: -5 becomes 4294967296 - 5 = 4294967291 and
    // reads back as -5.
    root.SetInteger("minus", -5);
    root.SetFloat("tenth", 0.1);
    // Floats are written with six decimals, so 1e-7 becomes 0.000000 and reads back as zero.
    root.SetFloat("tiny", 1e-7);
    root.SetBool("yes", true);
    // The length is given because the data begins with a zero byte, at which a plain literal would
    // end. The group keeps all three bytes in memory, but the file gets an empty data line, so
    // only the type survives.
    root.SetBinary("blob", std::string("\0\1\2", 3));
    root.SetUnicodeText("name", u"Gr\u00fc\u00dfe \u20ac");
    const std::string text = KvelSys::WritePreferenceGroup(root);
    EXPECT_NE(text.find("  <data>a&lt;b &amp; c&nl;d&gt;&rl;</data>\r\n"), std::string::npos);
    EXPECT_NE(text.find("  <data>4294967291</data>\r\n"), std::string::npos);
    EXPECT_NE(text.find("  <data>0.100000</data>\r\n"), std::string::npos);
    EXPECT_NE(text.find("  <data>0.000000</data>\r\n"), std::string::npos);
    EXPECT_NE(text.find("  <data>true</data>\r\n"), std::string::npos);
    EXPECT_NE(text.find("  <type>Binary</type>\r\n  <data></data>\r\n"), std::string::npos);
    // The literal is split before the "e" because that letter is a hex digit and would be taken
    // into the escape \x9f.
    EXPECT_NE(text.find("  <data>Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac</data>\r\n"), std::string::npos);
    EXPECT_EQ(root.GetBinary("blob"), std::string("\0\1\2", 3));

    BasicPreferenceGroup back;
    ASSERT_TRUE(KvelSys::ReadPreferenceGroup(text, back));
    EXPECT_EQ(back.GetText("text"), "a<b & c\nd>\r");
    EXPECT_EQ(back.GetInteger("minus"), -5);
    EXPECT_DOUBLE_EQ(back.GetFloat("tenth"), 0.1);
    EXPECT_EQ(back.GetFloat("tiny"), 0.0);
    EXPECT_TRUE(back.GetBool("yes"));
    EXPECT_EQ(back.GetType("blob"), KvelSys::kPreferenceBinary);
    EXPECT_EQ(back.GetBinary("blob"), "");
    EXPECT_TRUE(back.GetUnicodeText("name") == u"Gr\u00fc\u00dfe \u20ac");
    // A second round changes nothing: what the format cannot hold was already lost in the first
    // writing.
    EXPECT_EQ(KvelSys::WritePreferenceGroup(back), text);
}

// Names are escaped as text data is, so that every name reads back as it
// was; names of files written before that hold none of the escapes read as
// they always did.
TEST_F(PreferencesTest, NamesReadBackExactly) {
    // The ampersand itself has to be escaped, or the name "&lt;" would read back as "<". A name
    // such as "</group>" would otherwise look like the end of the group.
    const struct {
        std::string name;
        const char* written;
    } cases[] = {
        {"a<b", "<keyword>a&lt;b</keyword>"},
        {"two\nlines", "<keyword>two&nl;lines</keyword>"},
        {"cr\r\nlf", "<keyword>cr&rl;&nl;lf</keyword>"},
        {"x>y & z", "<keyword>x&gt;y &amp; z</keyword>"},
        {"&lt;", "<keyword>&amp;lt;</keyword>"},
        {"</group>", "<keyword>&lt;/group&gt;</keyword>"},
    };
    BasicPreferenceGroup root;
    for (const auto& c : cases) root.SetText(c.name, "value of " + c.name);
    root.GetOrCreateGroup("sub<group>\n")->SetInteger("in<side", 3);
    const std::string text = KvelSys::WritePreferenceGroup(root);
    // The search includes the indentation and the line end, so it matches the whole keyword line
    // and not a part of it.
    for (const auto& c : cases) EXPECT_NE(text.find("  " + std::string(c.written) + "\r\n"), std::string::npos) << c.written;

    BasicPreferenceGroup back;
    ASSERT_TRUE(KvelSys::ReadPreferenceGroup(text, back));
    // One more than the cases, for the group added after them.
    ASSERT_EQ(back.Entries().size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(back.Entries()[i].name, cases[i].name);
        EXPECT_EQ(back.GetText(cases[i].name), "value of " + cases[i].name);
    }
    PreferencesGroupRef sub = back.GetGroup("sub<group>\n");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->GetInteger("in<side"), 3);
    EXPECT_EQ(KvelSys::WritePreferenceGroup(back), text);

    BasicPreferenceGroup old;
    // A bare & or > that belongs to no escape is read as it stands.
    ASSERT_TRUE(KvelSys::ReadPreferenceGroup("<group>\r\n"
                                             "  <keyword>Tom & Jerry</keyword>\r\n  <type>Integer</type>\r\n"
                                             "  <data>1</data>\r\n"
                                             "  <keyword>a>b</keyword>\r\n  <type>Integer</type>\r\n"
                                             "  <data>2</data>\r\n"
                                             "</group>\r\n",
                                             old));
    EXPECT_EQ(old.GetInteger("Tom & Jerry"), 1);
    EXPECT_EQ(old.GetInteger("a>b"), 2);
}

TEST_F(PreferencesTest, TypesAndNames) {
    BasicPreferenceGroup root;
    root.SetInteger("n", 4);
    // A getter does not convert: asked for another type than the entry has, it answers that type's
    // default, here empty text and below 0.
    EXPECT_EQ(root.GetText("n"), "");
    EXPECT_EQ(root.GetType("n"), KvelSys::kPreferenceInteger);
    root.SetText("n", "four");
    EXPECT_EQ(root.GetType("n"), KvelSys::kPreferenceText);
    EXPECT_EQ(root.GetInteger("n"), 0);
    // A value is not replaced by a group. The call answers an empty reference and leaves the text
    // in place, whereas SetBool below does replace a group.
    EXPECT_FALSE(root.GetOrCreateGroup("n"));
    EXPECT_EQ(root.GetText("n"), "four");
    // The integer key 7 and the name "7" are one entry.
    root.SetInteger(7, 70);
    EXPECT_EQ(root.GetInteger("7"), 70);
    EXPECT_EQ(root.GetType(7), KvelSys::kPreferenceInteger);
    // Retyping a group deletes it; removing keeps the order of the rest.
    root.GetOrCreateGroup("g")->SetBool("b", true);
    root.SetBool("g", false);
    EXPECT_FALSE(root.GetGroup("g"));
    root.RemoveValue("n");
    ASSERT_EQ(root.Entries().size(), 2u);
    EXPECT_EQ(root.Entries()[0].name, "7");
    EXPECT_EQ(root.Entries()[1].name, "g");
}

TEST_F(PreferencesTest, TwoEntriesOfOneName) {
    const std::string text =
        "<group>\r\n"
        "  <keyword>k</keyword>\r\n  <type>Integer</type>\r\n  <data>1</data>\r\n"
        "  <keyword>k</keyword>\r\n  <type>Integer</type>\r\n  <data>2</data>\r\n"
        "</group>\r\n";
    BasicPreferenceGroup root;
    ASSERT_TRUE(KvelSys::ReadPreferenceGroup(text, root));
    // The reader keeps both entries, but getting and setting by name reach only the first, so the
    // second keeps its 2.
    EXPECT_EQ(root.Entries().size(), 2u);
    EXPECT_EQ(root.GetInteger("k"), 1);
    root.SetInteger("k", 3);
    EXPECT_EQ(root.Entries()[0].integer, 3);
    EXPECT_EQ(root.Entries()[1].integer, 2);
    // The match runs from the first entry's new data straight into the second keyword, which shows
    // that both are written, in their old order.
    EXPECT_NE(KvelSys::WritePreferenceGroup(root).find("<data>3</data>\r\n  <keyword>k</keyword>"),
              std::string::npos);
}

TEST_F(PreferencesTest, MalformedFiles) {
    BasicPreferenceGroup root;
    EXPECT_FALSE(KvelSys::ReadPreferenceGroup("<groups>\r\n</group>\r\n", root));
    // An unknown type is kept and written with its keyword line as type line.
    const std::string unknown =
        "<group>\r\n  <keyword>x</keyword>\r\n  <type>Colour</type>\r\n  <data>red</data>\r\n"
        "  <keyword>n</keyword>\r\n  <type>Integer</type>\r\n  <data>many</data>\r\n</group>\r\n";
    BasicPreferenceGroup kept;
    ASSERT_TRUE(KvelSys::ReadPreferenceGroup(unknown, kept));
    EXPECT_EQ(kept.GetType("x"), KvelSys::kPreferenceNone);
    // Data that is no number does not fail the reading; the integer becomes 0.
    EXPECT_EQ(kept.GetInteger("n"), 0);
    // The entry stays, but its data "red" does not: the line is written empty.
    EXPECT_NE(KvelSys::WritePreferenceGroup(kept).find("  <keyword>x</keyword>\r\n  <keyword>x</keyword>\r\n"
                                                       "  <data></data>\r\n"),
              std::string::npos);
    // Groups nested without end stop the reading at the limit.
    std::string deep = "<group>\r\n";
    // Each round opens a group inside the last one and never closes it.
    for (int i = 0; i < 100000; ++i) deep += "<keyword>g</keyword>\r\n<type>Group</type>\r\n<group>\r\n";
    BasicPreferenceGroup nested;
    EXPECT_FALSE(KvelSys::ReadPreferenceGroup(deep, nested));
    int depth = 0;
    // Follows the first entry of each group down to an empty one. Reading failed, yet the groups
    // built until then are still in the tree, and their number shows that the limit took effect.
    for (BasicPreferenceGroup* group = &nested; !group->Entries().empty(); group = group->Entries()[0].group.get())
        ++depth;
    EXPECT_LE(depth, PreferencesBasic::kMaxGroupDepth + 1);
}

TEST_F(PreferencesTest, LongLinesReadBack) {
    BasicPreferenceGroup root;
    // Each "<" is written as four characters, so this data line runs to 400000 characters. A line
    // buffer of modest fixed size would cut it, or the long name below.
    const std::string value(100000, '<');
    root.SetText("long", value);
    root.SetText(std::string(5000, 'k'), "after");
    BasicPreferenceGroup back;
    ASSERT_TRUE(KvelSys::ReadPreferenceGroup(KvelSys::WritePreferenceGroup(root), back));
    EXPECT_EQ(back.GetText("long"), value);
    EXPECT_EQ(back.GetText(std::string(5000, 'k')), "after");
    EXPECT_EQ(back.Entries().size(), 2u);
}

TEST_F(PreferencesTest, StoreLoadsAndSavesItsFile) {
    const std::string path = fDir.File("prefs");
    WritePrefsFile(path, kExample);
    // The file starts out readable by others, so the 0600 checked below must come from the saving
    // and not from the old file.
    chmod(path.c_str(), 0644);
    std::unique_ptr<PreferencesBasic> store(StoreOn(path));
    ASSERT_TRUE(store->Load());
    PreferencesGroupRef root = store->GetRootGroup();
    EXPECT_EQ(root->GetText("Language"), "en");
    root->SetText("Language", "de");
    // The change belongs to the store's tree and is saved even though the test no longer holds the
    // root.
    root.Reset();
    ASSERT_TRUE(store->Save());
    // Reading and rewriting the file gives the same bytes, so it is in the writer's own form.
    EXPECT_EQ(Rewritten(ReadPrefsFile(path)), ReadPrefsFile(path));
    EXPECT_NE(ReadPrefsFile(path).find("<data>de</data>"), std::string::npos);
    EXPECT_EQ(PrefsModeOf(path), 0600u);
    // A missing file is an empty tree.
    std::unique_ptr<PreferencesBasic> fresh(StoreOn(fDir.File("none")));
    EXPECT_TRUE(fresh->Load());
    EXPECT_EQ(fresh->GetRootGroup()->GetType("Language"), KvelSys::kPreferenceNone);
}

// A store saved without ever being loaded keeps what its file held, and a
// root taken before the loading stays the root.
TEST_F(PreferencesTest, SavingAnUnloadedStoreKeepsTheFile) {
    const std::string path = fDir.File("prefs");
    WritePrefsFile(path, kExample);
    std::unique_ptr<PreferencesBasic> store(StoreOn(path));
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(ReadPrefsFile(path), kExample);

    std::unique_ptr<PreferencesBasic> early(StoreOn(path));
    PreferencesGroupRef root = early->GetRootGroup();
    root->SetBool("early", true);
    // Loading fills the group already handed out instead of putting a new one in its place. The
    // held root therefore sees Language, and the entry set before the loading stays.
    ASSERT_TRUE(early->Load());
    EXPECT_EQ(root->GetText("Language"), "en");
    EXPECT_TRUE(early->GetRootGroup()->GetBool("early"));
}

// A failing write answers false and leaves the old file whole.
TEST_F(PreferencesTest, FailedSaveKeepsTheOldFile) {
    const std::string path = fDir.File("prefs");
    WritePrefsFile(path, kExample);
    std::unique_ptr<PreferencesBasic> store(StoreOn(path));
    ASSERT_TRUE(store->Load());
    store->GetRootGroup()->SetText("big", std::string(4096, 'x'));
    // A file-size limit makes the writes fail (permissions would not stop root).
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Copying the old limits keeps the hard limit. Only the soft limit is lowered, which a process
    // may raise again without special rights.
    rlimit small = old;
    small.rlim_cur = 64;
    // SIGXFSZ ends the process by default. With the signal ignored, a write beyond the limit fails
    // with an error that Save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = store->Save();
    // The limit and the handler are put back before the checks, so reading and reporting run under
    // normal conditions.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadPrefsFile(path), kExample);
    // The failed save has not harmed the tree, so the same store can write it once the limit is
    // gone.
    EXPECT_TRUE(store->Save());
    EXPECT_NE(ReadPrefsFile(path).find("<keyword>big</keyword>"), std::string::npos);
}

TEST_F(PreferencesTest, RegistrySavesInNameOrder) {
    // Both stores write into this list, so it has to exist until SaveAndReleaseAllPreferences has
    // saved and deleted them.
    std::vector<std::string> saved;
    // "b" is registered before "a", so the order found below must come from the names and not from
    // the order of registration.
    KvelSys::RegisterPreferences("b", new RecordingStore(fDir.Path(), "b", saved));
    KvelSys::RegisterPreferences("a", new RecordingStore(fDir.Path(), "a", saved));
    // An unknown name is no error: loading answers false, the store is a null pointer and the root
    // group an empty reference.
    EXPECT_FALSE(KvelSys::LoadRegisteredPreferences("c"));
    EXPECT_EQ(KvelSys::FindPreferences("c"), nullptr);
    EXPECT_FALSE(KvelSys::GetPreferencesRootGroup("c"));
    KvelSys::GetPreferencesRootGroup("a")->SetInteger("v", 1);
    // Registering again under a name deletes the earlier store unsaved.
    KvelSys::RegisterPreferences("b", new RecordingStore(fDir.Path(), "b2", saved));
    KvelSys::SaveAndReleaseAllPreferences();
    // The first store under "b" is missing from the list, and its successor is noted by its file
    // name "b2" while sorted under "b".
    EXPECT_EQ(saved, (std::vector<std::string>{"a", "b2"}));
    EXPECT_EQ(KvelSys::FindPreferences("a"), nullptr);
    EXPECT_NE(ReadPrefsFile(fDir.File("a")).find("<data>1</data>"), std::string::npos);
}

TEST_F(PreferencesTest, UserPreferencesFile) {
    // The new store is given no file; registering it chooses one below XDG_CONFIG_HOME. Of that
    // path only the config folder exists, so the folders beneath it have to be made on the way.
    KvelSys::RegisterUserPreferences(new PreferencesBasic);
    KvelSys::GetUserPreferences()->GetOrCreateGroup("General")->SetText("Unit", "mm");
    KvelSys::SaveAndReleaseAllPreferences();
    const std::string path = fDir.File("config/NorvaneTelmar/Preferences/KvelSys_tests Prefs");
    EXPECT_NE(ReadPrefsFile(path).find("<data>mm</data>"), std::string::npos);
    // The first store was released above, so the value can only come from the file. No explicit
    // Load is needed to reach it.
    KvelSys::RegisterUserPreferences(new PreferencesBasic);
    EXPECT_EQ(KvelSys::GetUserPreferences()->GetGroup("General")->GetText("Unit"), "mm");
}

TEST_F(PreferencesTest, EncipheredValues) {
    const std::string path = fDir.File("prefs");
    std::unique_ptr<PreferencesBasic> store(StoreOn(path));
    ASSERT_TRUE(store->Load());
    const KvelSys::Core::uni16string secret = u"s\u00e9cret p\u00e4ss";
    ASSERT_TRUE(store->GetRootGroup()->SetEncryptedUnicodeText("password", secret));
    ASSERT_TRUE(store->Save());
    const std::string text = ReadPrefsFile(path);
    // The key lies in a file of its own beside the user preferences, not in the store's file. By
    // now it has been created, with 32 bytes and readable by its owner only.
    const std::string keyPath = fDir.File("config/NorvaneTelmar/Preferences/Preferences Key");
    EXPECT_EQ(PrefsModeOf(keyPath), 0600u);
    EXPECT_EQ(ReadPrefsFile(keyPath).size(), 32u);
    // These letters of the secret are plain ASCII and would appear unchanged if the text were
    // written as UTF-8.
    EXPECT_EQ(text.find("cret"), std::string::npos);
    const size_t start = text.find("<type>EncryptedUnicodeText</type>\r\n  <data>");
    ASSERT_NE(start, std::string::npos);
    // Six is the length of "<data>", so this is the position of the first hex digit.
    const size_t dataStart = text.find("<data>", start) + 6;
    const std::string hex = text.substr(dataStart, text.find("</data>", dataStart) - dataStart);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // Two hex digits make one byte, so at least 29 bytes, or 58 digits, are expected.
    EXPECT_GE(hex.size(), 2 * (12 + 16 + 1u));

    std::unique_ptr<PreferencesBasic> back(StoreOn(path));
    ASSERT_TRUE(back->Load());
    EXPECT_TRUE(back->GetRootGroup()->GetEncryptedUnicodeText("password") == secret);

    // A changed byte, or another key, reads as empty.
    std::string tampered = text;
    // One valid hex digit is exchanged for another that surely differs, so the line still parses
    // and only the deciphering can fail.
    tampered[dataStart + 30] = tampered[dataStart + 30] == 'A' ? 'B' : 'A';
    BasicPreferenceGroup changed;
    ASSERT_TRUE(KvelSys::ReadPreferenceGroup(tampered, changed));
    EXPECT_TRUE(changed.GetEncryptedUnicodeText("password").empty());
    WritePrefsFile(keyPath, std::string(32, 'k'));
    // The same store deciphered this value a moment ago, so the key is read from its file again
    // and not remembered.
    EXPECT_TRUE(back->GetRootGroup()->GetEncryptedUnicodeText("password").empty());
}
