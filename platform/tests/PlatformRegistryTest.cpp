// The file-backed registry store: its text format, key path rules, the
// answers of the three calls, and files that are too large or malformed.
#include "platform/PlatformRegistry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"

using namespace ovplatform;

namespace {

using Bytes = std::vector<uint8_t>;

// Points the store at two scratch folders, one for the user and one for the system, so that tests
// neither see nor change the registry files of the account they run under. Keys opened through
// Open are closed at the end of the test.
class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryStoreFolders(fScratch.File("user"), fScratch.File("system")); }
    void TearDown() override {
        for (RegistryHandle key : fOpen) CloseRegistryKey(key);
        // Empty names put the default folders back, so later tests in the same process do not
        // inherit the scratch ones.
        SetRegistryStoreFolders(std::string(), std::string());
    }

    // Makes the key's folders under `root` ("system/HKEY_LOCAL_MACHINE" ...)
    // and writes its values file when `values` is given.
    std::string MakeKey(const std::string& root, const std::string& path, const char* values = nullptr) {
        std::string folder = fScratch.File(root);
        MakeFolders(folder);
        size_t start = 0;
        // Walks the path one component at a time, creating each folder on the way: "A/B" makes A
        // and then A/B. An empty path makes no folder below the root, so values then go into the
        // root itself.
        while (start <= path.size() && !path.empty()) {
            const size_t end = path.find('/', start);
            folder += "/" + path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // The result is ignored on purpose, since several keys may share parent folders that
            // already exist.
            mkdir(folder.c_str(), 0700);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the key is opened. Without values no file is made, which gives a key that exists
        // but is empty.
        if (values) std::ofstream(folder + "/.values", std::ios::binary) << values;
        return folder;
    }

    static void MakeFolders(const std::string& path) {
        // Starts at 1 so that the slash of an absolute path is not taken for an empty folder name.
        // For "/a/b" it makes "/a" at index 2 and "/a/b" at index 4.
        for (size_t i = 1; i <= path.size(); ++i) {
            if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
        }
    }

    // Remembers only handles that were really opened; a failed opening leaves nothing for TearDown
    // to close.
    uint32_t Open(RegistryHandle root, const std::string& path, RegistryHandle& key,
                  uint32_t access = kRegistryKeyRead) {
        const uint32_t result = OpenRegistryKey(root, path, access, key);
        if (result == kRegistrySuccess) fOpen.push_back(key);
        return result;
    }

    // Reports a failure without ending the test, in which case the handle returned is 0 and the
    // checks that follow fail too.
    RegistryHandle OpenOrFail(RegistryHandle root, const std::string& path) {
        RegistryHandle key = 0;
        EXPECT_EQ(Open(root, path, key), kRegistrySuccess) << path;
        return key;
    }

    // Every value of the key through enumeration: name (UTF-16), type, data.
    struct Entry {
        std::u16string name;
        uint32_t type;
        Bytes data;
    };
    // Asks for index 0, 1, 2 and so on until the store says there are no more items. Any other
    // failure also ends the loop, so a broken store cannot keep it running for ever.
    static std::vector<Entry> Enumerate(RegistryHandle key) {
        std::vector<Entry> out;
        for (uint32_t i = 0;; ++i) {
            char16_t name[512];
            // These sizes go in as the room available and come back as the amount used, so they
            // are set anew for every value. The type starts at 99 so that a call which forgets to
            // write it is noticed.
            uint32_t nameLength = 512, type = 99, size = 4096;
            Bytes data(4096);
            const uint32_t result = EnumRegistryValue(key, i, name, &nameLength, &type, data.data(), &size);
            if (result == kRegistryNoMoreItems) break;
            EXPECT_EQ(result, kRegistrySuccess);
            if (result != kRegistrySuccess) break;
            data.resize(size);
            out.push_back({std::u16string(name, nameLength), type, data});
        }
        return out;
    }

    // Builds the expected bytes of a stored string: every unit with its low byte first, then a
    // zero unit. U+20AC becomes AC 20, followed by 00 00.
    static Bytes Utf16Data(const std::u16string& text) {
        Bytes out;
        for (char16_t u : text) {
            out.push_back(uint8_t(u));
            out.push_back(uint8_t(u >> 8));
        }
        out.push_back(0);
        out.push_back(0);
        return out;
    }

    ovtest::ScratchDir fScratch;
    std::vector<RegistryHandle> fOpen;
};

}  // namespace

// One value of each kind the text format knows, with the empty forms beside them. The order
// matters, since enumeration is expected to follow the order of the file.
TEST_F(RegistryStore, EveryValueTypeOfTheTextFormat) {
    MakeKey("system/HKEY_LOCAL_MACHINE", "Key",
            "\"\" = string \"default\"\n"
            "\"s\" = string \"a\\tb\\\\c\\\"d\\u00e9\xe2\x82\xac\xf0\x9f\x98\x80\"\n"
            "\"e\" = expand-string \"%HOME%\\\\x\"\n"
            "\"m\" = multi-string \"a\" \"bc\"\n"
            "\"m0\" = multi-string\n"
            "\"d\" = dword 0x12345678\n"
            "\"d2\" = dword 4294967295\n"
            "\"q\" = qword 0x0102030405060708\n"
            "\"b\" = binary 00 ff 7F80\n"
            "\"b0\" = binary\n"
            "\"n\" = none 01\n");
    const RegistryHandle key = OpenOrFail(kRegistryLocalMachine, "Key");
    const std::vector<Entry> values = Enumerate(key);
    struct Expected {
        std::u16string name;
        uint32_t type;
        Bytes data;
    };
    // A multi-string is its strings one after the other, each with its own zero unit, and one more
    // zero unit at the end. For "a" and "bc" that is 4 + 6 + 2 = 12 bytes; an empty list is the
    // final unit alone.
    Bytes multi = Utf16Data(u"a");
    const Bytes bc = Utf16Data(u"bc");
    multi.insert(multi.end(), bc.begin(), bc.end());
    multi.push_back(0);
    multi.push_back(0);
    // Numbers are stored low byte first, whatever way the file writes them: 0x12345678 becomes 78
    // 56 34 12. The decimal 4294967295 is the largest dword, four bytes of FF.
    const std::vector<Expected> expected = {
        {u"", kRegistryTypeString, Utf16Data(u"default")},
        {u"s", kRegistryTypeString, Utf16Data(u"a\tb\\c\"d\u00e9\u20ac\U0001F600")},
        {u"e", kRegistryTypeExpandString, Utf16Data(u"%HOME%\\x")},
        {u"m", kRegistryTypeMultiString, multi},
        {u"m0", kRegistryTypeMultiString, {0, 0}},
        {u"d", kRegistryTypeDword, {0x78, 0x56, 0x34, 0x12}},
        {u"d2", kRegistryTypeDword, {0xFF, 0xFF, 0xFF, 0xFF}},
        {u"q", kRegistryTypeQword, {8, 7, 6, 5, 4, 3, 2, 1}},
        {u"b", kRegistryTypeBinary, {0x00, 0xFF, 0x7F, 0x80}},
        {u"b0", kRegistryTypeBinary, {}},
        {u"n", kRegistryTypeNone, {0x01}},
    };
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_TRUE(values[i].name == expected[i].name) << i;
        EXPECT_EQ(values[i].type, expected[i].type) << i;
        EXPECT_EQ(values[i].data, expected[i].data) << i;
    }
}

TEST_F(RegistryStore, MalformedLinesAreAbsentValuesAndTheRestIsRead) {
    // Each line breaks one rule. Some sit just past a limit: 4294967296 is one more than a dword
    // holds, 18446744073709551616 one more than a qword holds, and the last name is one character
    // longer than the 16383 allowed.
    const std::vector<std::string> bad = {
        "\"x\" = string unquoted",
        "\"x\" = string \"open",
        "\"x\" string \"no equals\"",
        "x = string \"unquoted name\"",
        "\"x\" = text \"unknown type\"",
        "\"x\" = string \"a\" trailing",
        "\"x\" = string \"bad \\q escape\"",
        "\"x\" = string \"zero \\u0000 unit\"",
        "\"x\" = string \"short \\u12\"",
        "\"x\" = string \"bad utf-8 \xff\"",
        "\"x\" = string \"overlong \xc0\xaf\"",
        "\"x\" = string \"surrogate \xed\xa0\x80\"",
        "\"x\" = string \"control \x01\"",
        "\"x\" = multi-string \"a\" \"\" \"b\"",
        "\"x\" = dword 4294967296",
        "\"x\" = dword -1",
        "\"x\" = dword 0x",
        "\"x\" = dword 12abc",
        "\"x\" = qword 18446744073709551616",
        "\"x\" = binary 0",
        "\"x\" = binary 0g",
        "\"x\" = binary 012",
        "\"x\" =",
        "\"" + std::string(16384, 'n') + "\" = dword 1",
    };
    std::string file;
    // Puts a good line after every bad one. If a bad line swallowed its successor or ended the
    // reading, an "ok" value would be missing.
    for (size_t i = 0; i < bad.size(); ++i) file += bad[i] + "\n\"ok" + std::to_string(i) + "\" = dword " + std::to_string(i) + "\n";
    MakeKey("system/HKEY_LOCAL_MACHINE", "Key", file.c_str());
    const std::vector<Entry> values = Enumerate(OpenOrFail(kRegistryLocalMachine, "Key"));
    ASSERT_EQ(values.size(), bad.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string name = "ok" + std::to_string(i);
        // The names must come out as ok0, ok1 and so on; on a mismatch the bad line with the same
        // index is shown, cut to 60 characters because one of them is very long.
        EXPECT_TRUE(values[i].name == std::u16string(name.begin(), name.end())) << bad[i].substr(0, 60);
    }
    // The longest name allowed is taken.
    MakeKey("system/HKEY_LOCAL_MACHINE", "Long", ("\"" + std::string(16383, 'n') + "\" = dword 1\n").c_str());
    const RegistryHandle key = OpenOrFail(kRegistryLocalMachine, "Long");
    // The room needed is 16383 units and the closing zero, while the length that comes back leaves
    // the zero out.
    std::vector<char16_t> name(16384);
    uint32_t length = 16384;
    // Type and data may be left out when only the name is wanted.
    EXPECT_EQ(EnumRegistryValue(key, 0, name.data(), &length, nullptr, nullptr, nullptr), kRegistrySuccess);
    EXPECT_EQ(length, 16383u);
}

TEST_F(RegistryStore, CommentsBlankLinesByteOrderMarkAndLineEnds) {
    // The byte order mark stands directly before the first "#", so it must be skipped for that
    // line to count as a comment. Only "a" and "b" are values; the text after the indented "#"
    // looks like one but is not.
    MakeKey("system/HKEY_LOCAL_MACHINE", "Key",
            "\xEF\xBB\xBF# a comment\r\n"
            "\r\n"
            "   \t\n"
            "  # indented comment \"x\" = dword 1\n"
            "\t\"a\"\t=\tdword\t1\t\r\n"
            "\"b\" = dword 2");  // no line end at the end of the file
    const std::vector<Entry> values = Enumerate(OpenOrFail(kRegistryLocalMachine, "Key"));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_TRUE(values[0].name == u"a");
    EXPECT_TRUE(values[1].name == u"b");
}

TEST_F(RegistryStore, TheFirstOfTwoValuesOfOneNameCounts) {
    // Names are compared without regard to case, so these three lines name one value. The later
    // ones are dropped even where their type differs.
    MakeKey("system/HKEY_LOCAL_MACHINE", "Key", "\"Name\" = dword 1\n\"NAME\" = dword 2\n\"name\" = string \"x\"\n");
    const RegistryHandle key = OpenOrFail(kRegistryLocalMachine, "Key");
    const std::vector<Entry> values = Enumerate(key);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].data, (Bytes{1, 0, 0, 0}));
    uint32_t type = 0, value = 0, size = 4;
    // A query uses the same comparison as the file, so a spelling that appears nowhere in it still
    // finds the value.
    EXPECT_EQ(QueryRegistryValue(key, "nAmE", &type, reinterpret_cast<uint8_t*>(&value), &size), kRegistrySuccess);
    EXPECT_EQ(type, kRegistryTypeDword);
    EXPECT_EQ(value, 1u);
}

TEST_F(RegistryStore, KeyPathsMatchIgnoringCaseAndNeverLeaveTheRoot) {
    MakeKey("system/HKEY_LOCAL_MACHINE", "SOFTWARE/Microsoft/Windows NT/CurrentVersion/Fonts", "\"a\" = dword 1\n");
    // A folder beside the root that ".." would reach.
    MakeKey("system", "Secret", "\"s\" = string \"secret\"\n");
    // Gives the path "Other\..\..\Secret" a real folder to start from, so that the refusal is due
    // to the dots and not to a missing key.
    MakeKey("system/HKEY_LOCAL_MACHINE", "Other");
    RegistryHandle key;
    EXPECT_EQ(Open(kRegistryLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", key), 0u);
    EXPECT_EQ(Open(kRegistryLocalMachine, "software\\MICROSOFT\\windows nt\\currentversion\\fonts", key), 0u);
    // One backslash at the end is allowed; the cases below show that two are not.
    EXPECT_EQ(Open(kRegistryLocalMachine, "SOFTWARE\\", key), 0u);
    const RegistryHandle software = OpenOrFail(kRegistryLocalMachine, "Software");
    // An open key serves as the root of a relative path, and an empty path opens that same key
    // again.
    EXPECT_EQ(Open(software, "Microsoft\\Windows NT", key), 0u);
    EXPECT_EQ(Open(software, "", key), 0u);

    struct Case {
        std::string path;
        uint32_t result;
    };
    // Empty, "." and ".." components and a zero byte make a path malformed. A forward slash
    // separates nothing: it is part of a name that no key can have, so such paths are merely not
    // found, "../Secret" included.
    const std::vector<Case> cases = {
        {"Missing", kRegistryNotFound},
        {"SOFTWARE\\Missing", kRegistryNotFound},
        {"..\\Secret", kRegistryBadPathName},
        {"Other\\..\\..\\Secret", kRegistryBadPathName},
        {".", kRegistryBadPathName},
        {"SOFTWARE\\.\\Microsoft", kRegistryBadPathName},
        {"\\SOFTWARE", kRegistryBadPathName},
        {"SOFTWARE\\\\Microsoft", kRegistryBadPathName},
        {"SOFTWARE\\\\", kRegistryBadPathName},
        {"\\", kRegistryBadPathName},
        {std::string("SOFTWARE\0x", 10), kRegistryBadPathName},
        {"../Secret", kRegistryNotFound},
        {"/etc", kRegistryNotFound},
        {"SOFTWARE/Microsoft", kRegistryNotFound},
        {".values", kRegistryNotFound},
        {std::string(256, 'k'), kRegistryNotFound},
    };
    // Every case is opened below the local machine root, which has a readable folder, so the
    // result depends on the path alone.
    for (const Case& c : cases) {
        RegistryHandle unused = 0;
        EXPECT_EQ(Open(kRegistryLocalMachine, c.path, unused), c.result) << c.path;
    }
}

TEST_F(RegistryStore, AValuesFolderIsNoKey) {
    // A key called ".values" would collide with the values file; it cannot
    // be stored, so a folder of that name is never taken for one.
    MakeKey("system/HKEY_LOCAL_MACHINE", "Key");
    // The folder is written in capitals because key names are matched without regard to case: both
    // spellings asked for below would find it if it were not excluded.
    mkdir(fScratch.File("system/HKEY_LOCAL_MACHINE/Key/.VALUES").c_str(), 0700);
    RegistryHandle key;
    EXPECT_EQ(Open(kRegistryLocalMachine, "Key\\.values", key), kRegistryNotFound);
    EXPECT_EQ(Open(kRegistryLocalMachine, "Key\\.VALUES", key), kRegistryNotFound);
}

TEST_F(RegistryStore, KeyNamesInTheCodePage) {
    // "Caf\xe9" is "Café" in Windows-1252; the folder's name is UTF-8.
    MakeKey("user/HKEY_CURRENT_USER", "Caf\xc3\xa9 \xe2\x82\xac", "\"\" = dword 7\n");
    RegistryHandle key;
    // The path is converted before it is compared: E9 becomes U+00E9, stored as C3 A9, and 80
    // becomes the euro sign, stored as E2 82 AC.
    EXPECT_EQ(Open(kRegistryCurrentUser, "Caf\xe9 \x80", key), kRegistrySuccess);
    EXPECT_EQ(Open(kRegistryCurrentUser, "CAF\xe9 \x80", key), kRegistrySuccess);
    // Case is folded for ASCII letters only.
    EXPECT_EQ(Open(kRegistryCurrentUser, "Caf\xc9 \x80", key), kRegistryNotFound);
}

TEST_F(RegistryStore, TheRootsAndTheirFolders) {
    // The same key is made in both folders for ".pdf" and in the system folder alone for ".txt".
    // This shows that the classes root looks in the user's folder first and falls back to the
    // system's.
    MakeKey("user/HKEY_CLASSES_ROOT", ".pdf", "\"\" = string \"user\"\n");
    MakeKey("system/HKEY_CLASSES_ROOT", ".pdf", "\"\" = string \"system\"\n");
    MakeKey("system/HKEY_CLASSES_ROOT", ".txt", "\"\" = string \"system text\"\n");
    MakeKey("user/HKEY_CURRENT_USER", "Only");
    char text[32];
    uint32_t size = sizeof text;
    EXPECT_EQ(QueryRegistryValue(OpenOrFail(kRegistryClassesRoot, ".pdf"), "", nullptr,
                                 reinterpret_cast<uint8_t*>(text), &size), 0u);
    EXPECT_STREQ(text, "user");
    // The first query replaced size with the length of its answer, so the full room has to be
    // stated again.
    size = sizeof text;
    EXPECT_EQ(QueryRegistryValue(OpenOrFail(kRegistryClassesRoot, ".txt"), "", nullptr,
                                 reinterpret_cast<uint8_t*>(text), &size), 0u);
    EXPECT_STREQ(text, "system text");
    RegistryHandle key;
    EXPECT_EQ(Open(kRegistryCurrentUser, "Only", key), 0u);
    // The key exists only below the current user root, so the local machine root must not find it.
    EXPECT_EQ(Open(kRegistryLocalMachine, "Only", key), kRegistryNotFound);
    // A root is there even without its folder; it has no values.
    SetRegistryStoreFolders(fScratch.File("nowhere"), fScratch.File("nowhere"));
    const RegistryHandle root = OpenOrFail(kRegistryLocalMachine, "");
    EXPECT_TRUE(Enumerate(root).empty());
    EXPECT_EQ(Open(kRegistryLocalMachine, "Key", key), kRegistryNotFound);
    // Neither number is a root the store knows or a handle it gave out. Even an empty path, which
    // would open any good handle again, is refused.
    EXPECT_EQ(Open(RegistryHandle(0x80000003u), "", key), kRegistryInvalidHandle);
    EXPECT_EQ(Open(RegistryHandle(12345), "", key), kRegistryInvalidHandle);
}

// The rights asked for are checked although the store never writes: a caller that wants to write
// learns of it when opening the key, not later.
TEST_F(RegistryStore, TheStoreIsReadOnly) {
    MakeKey("system/HKEY_LOCAL_MACHINE", "Key");
    RegistryHandle key;
    EXPECT_EQ(Open(kRegistryLocalMachine, "Key", key, 0x20019), kRegistrySuccess);
    EXPECT_EQ(Open(kRegistryLocalMachine, "Key", key, 0x0001), kRegistrySuccess);
    EXPECT_EQ(Open(kRegistryLocalMachine, "Key", key, 0x20019 | 0x0100), kRegistrySuccess);
    // Each mask holds at least one right beyond those accepted above. One such right is enough for
    // a refusal, even if reading is asked for as well.
    for (uint32_t write : {0x0002u, 0x0004u, 0x20006u, 0xF003Fu, 0x00010000u, 0x40000000u}) {
        EXPECT_EQ(Open(kRegistryLocalMachine, "Key", key, write), kRegistryAccessDenied) << std::hex << write;
    }
    // An absent key is absent, whatever the rights asked for.
    EXPECT_EQ(Open(kRegistryLocalMachine, "Missing", key, 0x20006), kRegistryNotFound);
}

TEST_F(RegistryStore, QueryAnswersSizesAndTextsInTheCodePage) {
    // The file holds UTF-8, the store hands out UTF-16 when enumerating, and queries answer in the
    // code page; this test covers the last of these.
    MakeKey("user/HKEY_CURRENT_USER", "Key",
            "\"Caf\xc3\xa9\" = string \"\xe2\x82\xac 5 \xce\xa9 \xf0\x9f\x98\x80\"\n"
            "\"multi\" = multi-string \"a\" \"\xc3\xa9\"\n"
            "\"bin\" = binary 01 02 03\n");
    const RegistryHandle key = OpenOrFail(kRegistryCurrentUser, "Key");
    uint32_t type = 0, size = 0;
    // The euro sign is 0x80 in the code page; omega is not in it; the
    // emoji (two UTF-16 units) becomes a single "?".
    EXPECT_EQ(QueryRegistryValue(key, "caf\xe9", &type, nullptr, &size), kRegistrySuccess);
    EXPECT_EQ(type, kRegistryTypeString);
    // Counted in code page bytes: euro, space, 5, space, "?", space, "?" and the closing zero make
    // 8.
    EXPECT_EQ(size, 8u);
    Bytes data(8, 0xAA);
    // One byte too few. The answer is then the size needed, and the guard bytes show that no part
    // of the text was written.
    size = 7;
    EXPECT_EQ(QueryRegistryValue(key, "caf\xe9", &type, data.data(), &size), kRegistryMoreData);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(data, Bytes(8, 0xAA));
    size = 8;
    EXPECT_EQ(QueryRegistryValue(key, "caf\xe9", nullptr, data.data(), &size), kRegistrySuccess);
    EXPECT_EQ(data, (Bytes{0x80, ' ', '5', ' ', '?', ' ', '?', 0}));
    size = 16;
    data.assign(16, 0);
    EXPECT_EQ(QueryRegistryValue(key, "multi", &type, data.data(), &size), kRegistrySuccess);
    EXPECT_EQ(type, kRegistryTypeMultiString);
    // Each string ends in one zero byte and the list in another, so "a" and "é" take 2 + 2 + 1 = 5
    // bytes.
    EXPECT_EQ(Bytes(data.begin(), data.begin() + size), (Bytes{'a', 0, 0xE9, 0, 0}));
    size = 3;
    EXPECT_EQ(QueryRegistryValue(key, "bin", &type, data.data(), &size), kRegistrySuccess);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(QueryRegistryValue(key, "missing", &type, data.data(), &size), kRegistryNotFound);
    // A buffer without a size is refused, as its room is unknown. With neither, the call only
    // tells whether the value exists.
    EXPECT_EQ(QueryRegistryValue(key, "bin", &type, data.data(), nullptr), kRegistryInvalidParameter);
    EXPECT_EQ(QueryRegistryValue(key, "bin", nullptr, nullptr, nullptr), kRegistrySuccess);
    // Values of a root, directly.
    MakeKey("user/HKEY_CURRENT_USER", "", "\"top\" = dword 3\n");
    // The root handle is used as it is, without opening it first; its values come from a file
    // directly in the root's folder.
    EXPECT_EQ(QueryRegistryValue(kRegistryCurrentUser, "top", &type, nullptr, &size), kRegistrySuccess);
    EXPECT_EQ(size, 4u);
}

TEST_F(RegistryStore, EnumerationAnswersMoreDataWithTheRoomNeeded) {
    MakeKey("system/HKEY_LOCAL_MACHINE", "Key", "\"name\" = binary 0102030405\n");
    const RegistryHandle key = OpenOrFail(kRegistryLocalMachine, "Key");
    char16_t name[8] = {};
    // Room for the four letters but not for the zero unit after them, while the data would fit.
    uint32_t nameLength = 4, type = 0, size = 16;
    Bytes data(16);
    // "name" and its zero unit need 5 units.
    EXPECT_EQ(EnumRegistryValue(key, 0, name, &nameLength, &type, data.data(), &size), kRegistryMoreData);
    EXPECT_EQ(nameLength, 4u);
    EXPECT_EQ(size, 5u);
    // Now the name fits and the data is one byte short. The name is delivered all the same, and
    // size again tells the room needed.
    nameLength = 5;
    size = 4;
    EXPECT_EQ(EnumRegistryValue(key, 0, name, &nameLength, &type, data.data(), &size), kRegistryMoreData);
    EXPECT_EQ(std::u16string(name), u"name");
    EXPECT_EQ(size, 5u);
    // With exactly enough room for both, the call succeeds. Both sizes are set again because the
    // earlier call wrote to them.
    size = 5;
    nameLength = 5;
    EXPECT_EQ(EnumRegistryValue(key, 0, name, &nameLength, &type, data.data(), &size), kRegistrySuccess);
    EXPECT_EQ(type, kRegistryTypeBinary);
    nameLength = 5;
    EXPECT_EQ(EnumRegistryValue(key, 1, name, &nameLength, &type, data.data(), &size), kRegistryNoMoreItems);
    // The name buffer is required, unlike the type and data, which may be null.
    EXPECT_EQ(EnumRegistryValue(key, 0, nullptr, &nameLength, &type, data.data(), &size), kRegistryInvalidParameter);
}

TEST_F(RegistryStore, HandlesAreCheckedAndValuesAreReadAtOpening) {
    const std::string folder = MakeKey("system/HKEY_LOCAL_MACHINE", "Key", "\"a\" = dword 1\n");
    RegistryHandle key = 0;
    // Opened directly and not through the fixture's Open, because the test closes the key itself
    // and TearDown would close it a second time.
    ASSERT_EQ(OpenRegistryKey(kRegistryLocalMachine, "Key", kRegistryKeyRead, key), 0u);
    // Replaces the whole file while the key is open. The handle must go on answering from what was
    // read at opening: "a" is still there and "b" is not.
    std::ofstream(folder + "/.values", std::ios::binary) << "\"b\" = dword 2\n";
    uint32_t size = 0;
    EXPECT_EQ(QueryRegistryValue(key, "a", nullptr, nullptr, &size), kRegistrySuccess);
    EXPECT_EQ(QueryRegistryValue(key, "b", nullptr, nullptr, &size), kRegistryNotFound);
    EXPECT_EQ(CloseRegistryKey(key), kRegistrySuccess);
    // A closed handle is dead for every call, a second closing included.
    EXPECT_EQ(CloseRegistryKey(key), kRegistryInvalidHandle);
    EXPECT_EQ(QueryRegistryValue(key, "a", nullptr, nullptr, &size), kRegistryInvalidHandle);
    char16_t name[4];
    uint32_t nameLength = 4;
    EXPECT_EQ(EnumRegistryValue(key, 0, name, &nameLength, nullptr, nullptr, nullptr), kRegistryInvalidHandle);
    RegistryHandle child;
    EXPECT_EQ(OpenRegistryKey(key, "", kRegistryKeyRead, child), kRegistryInvalidHandle);
    // Roots are not opened, so closing one is accepted without complaint.
    EXPECT_EQ(CloseRegistryKey(kRegistryLocalMachine), kRegistrySuccess);
}

TEST_F(RegistryStore, OversizedOrStrangeValuesFilesFailTheOpening) {
    const std::string big = MakeKey("system/HKEY_LOCAL_MACHINE", "Big");
    {
        std::ofstream out(big + "/.values", std::ios::binary);
        const std::string line = "\"v\" = dword 1\n";
        // Writes whole lines until the total first exceeds the limit. Every line is well formed,
        // so only the size can be the reason for the refusal.
        for (size_t n = 0; n <= kRegistryMaxValuesFile; n += line.size()) out << line;
    }
    RegistryHandle key;
    EXPECT_EQ(Open(kRegistryLocalMachine, "Big", key), kRegistryCorrupt);
    // Just within the limit.
    const std::string fits = MakeKey("system/HKEY_LOCAL_MACHINE", "Fits");
    {
        std::ofstream out(fits + "/.values", std::ios::binary);
        const std::string prefix = "\"v\" = binary ";
        // The file comes to exactly the limit: 13 bytes of prefix, limit - 14 digits and one line
        // end. Two digits make one byte, hence the size expected below.
        out << prefix << std::string(kRegistryMaxValuesFile - prefix.size() - 1, '0') << "\n";
    }
    ASSERT_EQ(Open(kRegistryLocalMachine, "Fits", key), kRegistrySuccess);
    uint32_t size = 0;
    EXPECT_EQ(QueryRegistryValue(key, "v", nullptr, nullptr, &size), kRegistrySuccess);
    EXPECT_EQ(size, (kRegistryMaxValuesFile - 14) / 2);  // 13 bytes before the digits, one line end

    const std::string folder = MakeKey("system/HKEY_LOCAL_MACHINE", "Folder");
    // A folder in the place of the values file makes the key corrupt, not empty, so a damaged
    // store is not mistaken for a key without values.
    mkdir((folder + "/.values").c_str(), 0700);
    EXPECT_EQ(Open(kRegistryLocalMachine, "Folder", key), kRegistryCorrupt);

    // A pipe would block a plain read for ever.
    const std::string pipe = MakeKey("system/HKEY_LOCAL_MACHINE", "Pipe");
    ASSERT_EQ(mkfifo((pipe + "/.values").c_str(), 0600), 0);
    EXPECT_EQ(Open(kRegistryLocalMachine, "Pipe", key), kRegistryCorrupt);

    const std::string link = MakeKey("system/HKEY_LOCAL_MACHINE", "Link");
    // The link leads to a device that delivers zero bytes without end, so a reader that trusted it
    // would never reach the end of the file.
    ASSERT_EQ(symlink("/dev/zero", (link + "/.values").c_str()), 0);
    EXPECT_EQ(Open(kRegistryLocalMachine, "Link", key), kRegistryCorrupt);

    // Root may read files whatever their permissions, so this case would fail there for no fault
    // of the store.
    if (geteuid() != 0) {
        const std::string locked = MakeKey("system/HKEY_LOCAL_MACHINE", "Locked", "\"a\" = dword 1\n");
        chmod((locked + "/.values").c_str(), 0);
        EXPECT_EQ(Open(kRegistryLocalMachine, "Locked", key), kRegistryAccessDenied);
    }
}

// Stands outside the fixture because it needs the default folders, which are derived from the
// environment, and not the scratch ones the fixture sets.
TEST(RegistryStoreDefaults, TheStoresLiveInTheConfigurationFolders) {
    ovtest::ScratchDir scratch;
    struct Saved {
        const char* name;
        bool had;
        std::string value;
    } saved[] = {{"HOME", false, {}}, {"XDG_CONFIG_HOME", false, {}}, {"XDG_CONFIG_DIRS", false, {}}};
    for (Saved& s : saved) {
        const char* v = getenv(s.name);
        s.had = v != nullptr;
        // The text is copied, since the pointer from getenv may no longer hold after setenv.
        // Whether a variable was set at all is kept apart from its value, so that an unset one is
        // not restored as empty.
        if (v) s.value = v;
    }
    SetRegistryStoreFolders(std::string(), std::string());
    const std::string user = scratch.File("config");
    const std::string system = scratch.File("xdg");
    for (const std::string& folder : {user + "/Ostrix Vudurudiz/registry/HKEY_CURRENT_USER/UserKey",
                                      system + "/Ostrix Vudurudiz/registry/HKEY_LOCAL_MACHINE/SystemKey"}) {
        for (size_t i = 1; i <= folder.size(); ++i) {
            if (i == folder.size() || folder[i] == '/') mkdir(folder.substr(0, i).c_str(), 0700);
        }
    }
    setenv("XDG_CONFIG_HOME", user.c_str(), 1);
    // The variable is a list separated by colons; the scratch folder comes first and the usual
    // system folder after it.
    setenv("XDG_CONFIG_DIRS", (system + ":/etc/xdg").c_str(), 1);
    RegistryHandle key;
    EXPECT_EQ(OpenRegistryKey(kRegistryCurrentUser, "UserKey", kRegistryKeyRead, key), kRegistrySuccess);
    CloseRegistryKey(key);
    EXPECT_EQ(OpenRegistryKey(kRegistryLocalMachine, "SystemKey", kRegistryKeyRead, key), kRegistrySuccess);
    CloseRegistryKey(key);
    // The user's key must not show up below the machine root, which is looked up in the system
    // folders.
    EXPECT_EQ(OpenRegistryKey(kRegistryLocalMachine, "UserKey", kRegistryKeyRead, key), kRegistryNotFound);
    // Without XDG_CONFIG_HOME, the ".config" folder of the home folder.
    const std::string home = scratch.File("home");
    const std::string homeKey = home + "/.config/Ostrix Vudurudiz/registry/HKEY_CURRENT_USER/HomeKey";
    for (size_t i = 1; i <= homeKey.size(); ++i) {
        if (i == homeKey.size() || homeKey[i] == '/') mkdir(homeKey.substr(0, i).c_str(), 0700);
    }
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(OpenRegistryKey(kRegistryCurrentUser, "HomeKey", kRegistryKeyRead, key), kRegistrySuccess);
    CloseRegistryKey(key);
    // The earlier user key is gone now that the variable is unset. This shows that the folders are
    // worked out from the environment again and not kept from the first opening.
    EXPECT_EQ(OpenRegistryKey(kRegistryCurrentUser, "UserKey", kRegistryKeyRead, key), kRegistryNotFound);
    // Puts the environment back, as it is shared by all tests in the process.
    for (const Saved& s : saved) {
        if (s.had) {
            setenv(s.name, s.value.c_str(), 1);
        } else {
            unsetenv(s.name);
        }
    }
}
