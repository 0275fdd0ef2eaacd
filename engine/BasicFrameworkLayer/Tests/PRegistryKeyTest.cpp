// The registry key class over a store of files in a scratch folder: opening,
// single values read as text, and the walk over a key's values.
#include "PRegistryKey.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "OvTestSupport.h"
#include "PEnumerate.h"
#include "PRegistryData.h"
#include "StringTestSupport.h"
#include "platform/PlatformRegistry.h"

namespace {

using strtest::U8;
using strtest::Utf8;

// The same path that WalksTheFontCatalogue gives to MakeKey, here with the registry's backslashes
// instead of "/". The two spellings must stay in step, or the key will not be found.
const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

class RegistryKeyTest : public ::testing::Test {
protected:
    // This names the two store folders; MakeKey makes them on the way to the first key placed
    // below them. The names match the first part of MakeKey's root argument, "system/..." or
    // "user/...".
    void SetUp() override { ovplatform::SetRegistryStoreFolders(fScratch.File("user"), fScratch.File("system")); }
    // The store's folders are set for the whole process and not for one key object, so they are
    // reset here before fScratch is destroyed with the fixture.
    void TearDown() override { ovplatform::SetRegistryStoreFolders(std::string(), std::string()); }

    // A key below the system store's HKEY_LOCAL_MACHINE (or another root
    // folder), "/" between the folder names, with the given values file.
    void MakeKey(const std::string& path, const std::string& values, const std::string& root = "system/HKEY_LOCAL_MACHINE") {
        std::string folder = fScratch.Path();
        std::string rest = root + "/" + path;
        // mkdir makes one level at a time, so each pass cuts off the next name and adds it to the
        // folder. For the path "Two" the passes make system, then system/HKEY_LOCAL_MACHINE, then
        // system/HKEY_LOCAL_MACHINE/Two.
        size_t start = 0;
        for (;;) {
            const size_t end = rest.find('/', start);
            folder += "/" + rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // The result is not checked because the upper levels already exist when a test makes a
            // second key.
            mkdir(folder.c_str(), 0700);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // With empty text no .values file is written and the key is a bare folder. The temporary
        // stream is closed at the end of the statement, so the file is complete before a test
        // opens the key.
        if (!values.empty()) std::ofstream(folder + "/.values", std::ios::binary) << values;
    }

    // The test framework builds a new fixture object for each test, so several tests can use the
    // name "Key" without seeing each other's values.
    ovtest::ScratchDir fScratch;
};

// Takes what NextValue hands out.
std::unique_ptr<PRegistryData> Next(PRegistryKey& key, GString& name) {
    // The caller owns the object that NextValue returns, so a test may also drop the result
    // without leaking it. Null passes through unchanged.
    return std::unique_ptr<PRegistryData>(key.NextValue(name));
}

}  // namespace

TEST_F(RegistryKeyTest, AMissingKeyStaysClosed) {
    PRegistryKey key(ovplatform::kRegistryLocalMachine, U8("SOFTWARE\\Missing"), ovplatform::kRegistryKeyRead);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(key.Status(), 2);
    EXPECT_FALSE(key.BeginValues());
    // The outputs start with old text to show that a failing call clears them and does not leave
    // the previous value behind.
    GString name("stale");
    EXPECT_EQ(key.NextValue(name), nullptr);
    EXPECT_TRUE(name.IsEmpty());
    GString text("stale");
    uint32_t type = 99;
    EXPECT_FALSE(key.GetStringValue(GString(), text, 100, type));
    EXPECT_TRUE(text.IsEmpty());
    uint32_t size = 4;
    uint8_t data[4];
    EXPECT_FALSE(key.QueryValue(GString(), type, data, size));
}

TEST_F(RegistryKeyTest, AKeyWithoutValuesEndsAtOnce) {
    MakeKey("Empty", "");
    PRegistryKey key(ovplatform::kRegistryLocalMachine, U8("Empty"), ovplatform::kRegistryKeyRead);
    ASSERT_TRUE(key.IsOpen());
    ASSERT_TRUE(key.BeginValues());
    GString name;
    EXPECT_EQ(key.NextValue(name), nullptr);
}

TEST_F(RegistryKeyTest, WalksTheFontCatalogue) {
    // The names hold spaces, commas and parentheses, which must come through whole. The last line
    // has two-byte UTF-8 characters in both name and text, so both conversions are exercised.
    MakeKey("SOFTWARE/Microsoft/Windows NT/CurrentVersion/Fonts",
            "\"Arial (TrueType)\" = string \"arial.ttf\"\n"
            "\"Courier 10,12,15\" = string \"COURE.FON\"\n"
            "\"Symbol \xce\xa3 (TrueType)\" = string \"symbol \xc3\xa9.ttf\"\n");
    PRegistryKey key(ovplatform::kRegistryLocalMachine, U8(kFontsKey), 0x20019);
    ASSERT_TRUE(key.IsOpen());
    ASSERT_TRUE(key.BeginValues());
    const char* const names[] = {"Arial (TrueType)", "Courier 10,12,15", "Symbol \xce\xa3 (TrueType)"};
    const char* const files[] = {"arial.ttf", "COURE.FON", "symbol \xc3\xa9.ttf"};
    for (int i = 0; i < 3; ++i) {
        GString name;
        const std::unique_ptr<PRegistryData> value = Next(key, name);
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(Utf8(name), names[i]);
        EXPECT_TRUE(name.IsUnicode());
        // The static_cast below is not checked at run time, so the type has to be asserted first.
        ASSERT_EQ(value->GetType(), 1);
        const GString& file = static_cast<PRegistryDataString*>(value.get())->GetString();
        EXPECT_EQ(Utf8(file), files[i]);
    }
    GString name;
    EXPECT_EQ(key.NextValue(name), nullptr);
    // The end is lasting: a further call gives null again and does not start over.
    EXPECT_EQ(key.NextValue(name), nullptr);
}

TEST_F(RegistryKeyTest, EveryKindOfValue) {
    // One value of each kind, walked in file order. Bytes may be written as one run of hex digits
    // ("none") or as separate pairs ("bytes").
    MakeKey("Kinds",
            "\"none\" = none 0a0b\n"
            "\"text\" = string \"t\"\n"
            "\"bytes\" = binary 01 02 03\n"
            "\"number\" = dword 0x89ABCDEF\n"
            "\"list\" = multi-string \"a\" \"bc\"\n"
            "\"big\" = qword 1\n"
            "\"path\" = expand-string \"%X%\"\n"
            "\"after\" = string \"last\"\n");
    PRegistryKey key(ovplatform::kRegistryLocalMachine, U8("Kinds"), ovplatform::kRegistryKeyRead);
    ASSERT_TRUE(key.BeginValues());
    GString name;

    std::unique_ptr<PRegistryData> v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetType(), 0);
    EXPECT_EQ(static_cast<PRegistryDataNone*>(v.get())->GetData(), GBuffer("\x0a\x0b"));

    v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Utf8(static_cast<PRegistryDataString*>(v.get())->GetString()), "t");

    v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetType(), 3);
    EXPECT_EQ(static_cast<PRegistryDataBinary*>(v.get())->GetData(), GBuffer("\x01\x02\x03"));

    v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetType(), 4);
    // The four bytes all differ, so a wrong byte order would show.
    EXPECT_EQ(static_cast<PRegistryDataInt32*>(v.get())->GetValue(), 0x89ABCDEFu);

    v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetType(), 7);
    // The table is used up before v takes the next value, since a reference into the old object
    // would not outlive it.
    const GTable<GString>& strings = static_cast<PRegistryDataStringTable*>(v.get())->GetStrings();
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(Utf8(strings[0]), "a");
    EXPECT_EQ(Utf8(strings[1]), "bc");

    // A 64-bit number and an expandable string are no kinds of their own:
    // none for each, and the walk goes on with the next call.
    EXPECT_EQ(Next(key, name), nullptr);
    // Null alone does not mean the end. For a kind that is not supported the name is still filled
    // in, while at the real end it is empty, as the last check of this test shows. A caller that
    // stops at the first null would miss "after".
    EXPECT_EQ(Utf8(name), "big");
    EXPECT_EQ(Next(key, name), nullptr);
    EXPECT_EQ(Utf8(name), "path");
    v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Utf8(name), "after");
    EXPECT_EQ(Next(key, name), nullptr);
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(RegistryKeyTest, BeginningAgainRestartsAndEndingStops) {
    MakeKey("Two", "\"first\" = dword 1\n\"second\" = dword 2\n");
    PRegistryKey key(ovplatform::kRegistryLocalMachine, U8("Two"), ovplatform::kRegistryKeyRead);
    GString name;
    EXPECT_EQ(key.NextValue(name), nullptr);  // not begun
    ASSERT_TRUE(key.BeginValues());
    Next(key, name);
    Next(key, name);
    EXPECT_EQ(Next(key, name), nullptr);
    // Beginning again is tried twice: here after the walk has run out, and below after a single
    // value. Both times the walk restarts at "first".
    ASSERT_TRUE(key.BeginValues());
    EXPECT_NE(Next(key, name), nullptr);
    EXPECT_EQ(Utf8(name), "first");
    ASSERT_TRUE(key.BeginValues());
    EXPECT_NE(Next(key, name), nullptr);
    EXPECT_EQ(Utf8(name), "first");
    key.EndValues();
    EXPECT_EQ(key.NextValue(name), nullptr);
}

TEST_F(RegistryKeyTest, LargeValuesAreHandedOutWhole) {
    const std::string longName(1500, 'n');
    std::string hex;
    // Two digits per byte, low half first; the comma keeps both appends inside the loop. For i =
    // 2999 the digits are 2999 % 16 = 7 and 187 % 16 = 11, giving "7b", the 0x7B checked below.
    for (int i = 0; i < 3000; ++i) hex += "0123456789abcdef"[i % 16], hex += "0123456789abcdef"[(i / 16) % 16];
    std::string longText(2000, 'x');
    // Name lengths of 1023, 1024 and 1500 units: with a closing zero, room for 1024 units would
    // hold just the first. The small value at the end shows that the walk goes on correctly after
    // the large ones.
    MakeKey("Large", "\"" + std::string(1023, 'm') + "\" = dword 5\n" + "\"" + std::string(1024, 'k') +
                         "\" = dword 6\n" + "\"" + longName + "\" = binary " + hex + "\n" + "\"t\" = string \"" +
                         longText + "\"\n" + "\"after\" = dword 7\n");
    PRegistryKey key(ovplatform::kRegistryLocalMachine, U8("Large"), ovplatform::kRegistryKeyRead);
    ASSERT_TRUE(key.BeginValues());
    GString name;
    std::unique_ptr<PRegistryData> v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(name.UnitLength(), 1023);
    v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(name.UnitLength(), 1024);
    EXPECT_EQ(static_cast<PRegistryDataInt32*>(v.get())->GetValue(), 6u);
    v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Utf8(name), longName);
    const GBuffer& data = static_cast<PRegistryDataBinary*>(v.get())->GetData();
    // Asserted, not just expected, because the next line reads index 2999.
    ASSERT_EQ(data.Length(), 3000);
    EXPECT_EQ(data[2999], 0x7B);
    v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Utf8(static_cast<PRegistryDataString*>(v.get())->GetString()), longText);
    v = Next(key, name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(static_cast<PRegistryDataInt32*>(v.get())->GetValue(), 7u);
}

TEST_F(RegistryKeyTest, TheDescriptionOfAFileType) {
    MakeKey(".pdf", "\"\" = string \"OstrixDocument\"\n\"Content Type\" = string \"application/pdf\"\n",
            "system/HKEY_CLASSES_ROOT");
    // The extension is in the system store and its class in the user store, yet both are opened
    // below through the same root.
    MakeKey("OstrixDocument", "\"\" = string \"Caf\xc3\xa9 \xe2\x82\xac document\"\n", "user/HKEY_CLASSES_ROOT");
    PRegistryKey extension(ovplatform::kRegistryClassesRoot, U8(".pdf"), ovplatform::kRegistryKeyRead);
    ASSERT_TRUE(extension.IsOpen());
    GString className;
    uint32_t type = 0;
    ASSERT_TRUE(extension.GetStringValue(GString(), className, 100, type));
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(Utf8(className), "OstrixDocument");
    // The text read from the extension's unnamed value is itself the path of the next key.
    PRegistryKey classKey(ovplatform::kRegistryClassesRoot, className, ovplatform::kRegistryKeyRead);
    GString description;
    ASSERT_TRUE(classKey.GetStringValue(GString(), description, 100, type));
    EXPECT_EQ(Utf8(description), "Caf\xc3\xa9 \xe2\x82\xac document");
    // The stored name is "Content Type", so value names are matched without regard to case.
    ASSERT_TRUE(extension.GetStringValue(U8("content type"), description, 100, type));
    EXPECT_EQ(Utf8(description), "application/pdf");
}

TEST_F(RegistryKeyTest, StringValuesThatDoNotFitOrDoNotExist) {
    MakeKey("Key", "\"long\" = string \"" + std::string(100, 'y') + "\"\n\"fits\" = string \"" +
                       std::string(99, 'z') + "\"\n\"number\" = dword 0x00434241\n\"empty\" = string \"\"\n");
    PRegistryKey key(ovplatform::kRegistryLocalMachine, U8("Key"), ovplatform::kRegistryKeyRead);
    GString text("stale");
    uint32_t type = 0;
    // 100 characters and their zero byte need 101 bytes.
    EXPECT_FALSE(key.GetStringValue(U8("long"), text, 100, type));
    EXPECT_TRUE(text.IsEmpty());
    // 99 characters and the zero byte take exactly the 100 bytes allowed.
    EXPECT_TRUE(key.GetStringValue(U8("fits"), text, 100, type));
    EXPECT_EQ(Utf8(text), std::string(99, 'z'));
    text = U8("stale");
    EXPECT_FALSE(key.GetStringValue(U8("missing"), text, 100, type));
    EXPECT_TRUE(text.IsEmpty());
    // A limit of zero or less is refused even for a value that exists.
    EXPECT_FALSE(key.GetStringValue(U8("fits"), text, 0, type));
    EXPECT_FALSE(key.GetStringValue(U8("fits"), text, -5, type));
    // An empty value succeeds and a missing one fails. The text is empty in both cases, so the
    // return value is what tells them apart.
    EXPECT_TRUE(key.GetStringValue(U8("empty"), text, 100, type));
    EXPECT_TRUE(text.IsEmpty());
    // Whatever the type, the bytes are read as text.
    EXPECT_TRUE(key.GetStringValue(U8("number"), text, 100, type));
    EXPECT_EQ(type, 4u);
    // 0x00434241 is stored low byte first as 41 42 43 00, which reads as "ABC" followed by the
    // ending zero.
    EXPECT_EQ(Utf8(text), "ABC");

    uint32_t size = 0;
    // Without a data buffer the call succeeds and reports the size needed: 99 characters plus the
    // zero byte.
    EXPECT_TRUE(key.QueryValue(U8("fits"), type, nullptr, size));
    EXPECT_EQ(size, 100u);
}

TEST_F(RegistryKeyTest, APathTheCodePageCannotHoldOpensNothing) {
    // U+03A9 is not in the system's 8-bit code page. Written in another
    // 8-bit encoding it would come out as a byte that the code page reads
    // as another character and so name another key: here "\xc2\xbd" (one
    // half), which is MacRoman's byte for omega read in the code page.
    MakeKey("\xc2\xbd", "\"\" = dword 1\n");
    // This key really exists under the omega name, so the refusal below comes from the name's
    // conversion and not from an absent folder.
    MakeKey("\xce\xa9", "\"\" = dword 2\n");
    PRegistryKey key(ovplatform::kRegistryLocalMachine, U8("\xce\xa9"), ovplatform::kRegistryKeyRead);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(key.Status(), 2);
    // A value name likewise.
    MakeKey("Key", "\"\xc2\xbd\" = dword 1\n");
    PRegistryKey other(ovplatform::kRegistryLocalMachine, U8("Key"), ovplatform::kRegistryKeyRead);
    uint32_t type = 0, size = 0;
    // The key holds just the one-half name, so a wrong conversion of omega would find that value
    // and return true. The next line shows that the value can be found under its own name.
    EXPECT_FALSE(other.QueryValue(U8("\xce\xa9"), type, nullptr, size));
    EXPECT_TRUE(other.QueryValue(U8("\xc2\xbd"), type, nullptr, size));
    // Characters of the code page beyond ASCII are found.
    MakeKey("Caf\xc3\xa9 \xe2\x82\xac", "\"\xc5\x93uvre\" = dword 3\n");
    PRegistryKey accented(ovplatform::kRegistryLocalMachine, U8("Caf\xc3\xa9 \xe2\x82\xac"), ovplatform::kRegistryKeyRead);
    ASSERT_TRUE(accented.IsOpen());
    // The ASCII letters differ in case from the stored name; the first character is the same in
    // both.
    EXPECT_TRUE(accented.QueryValue(U8("\xc5\x93UVRE"), type, nullptr, size));
    EXPECT_EQ(size, 4u);
}

TEST_F(RegistryKeyTest, ClosingAndOpeningAgain) {
    MakeKey("Key", "\"a\" = dword 1\n");
    PRegistryKey key(ovplatform::kRegistryLocalMachine, U8("Key"), ovplatform::kRegistryKeyRead);
    ASSERT_TRUE(key.IsOpen());
    ASSERT_TRUE(key.BeginValues());
    // Closing also ends the walk in progress, and a new one cannot begin until the key is open
    // again.
    key.Close();
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(key.Status(), PRegistryKey::kClosedStatus);
    GString name;
    EXPECT_EQ(key.NextValue(name), nullptr);
    EXPECT_FALSE(key.BeginValues());
    key.Close();
    // A second Close changes nothing. The plain number pins the value of kClosedStatus.
    EXPECT_EQ(key.Status(), 21);
    // Open takes no arguments: it uses the root, path and access given to the constructor.
    EXPECT_TRUE(key.Open());
    EXPECT_TRUE(key.Open());  // again: the key open before is closed first
    ASSERT_TRUE(key.BeginValues());
    EXPECT_NE(Next(key, name), nullptr);
    // Asking for more than reading is refused by the read-only store.
    PRegistryKey writable(ovplatform::kRegistryLocalMachine, U8("Key"), 0x20006);
    EXPECT_FALSE(writable.IsOpen());
    // The key exists, and the status differs from the 2 of a missing key, so a caller can tell a
    // refusal from an absence.
    EXPECT_EQ(writable.Status(), 5);
}

TEST(PEnumerate, StatusLengthsAndIndex) {
    PEnumerateValue step;
    EXPECT_EQ(step.GetIndex(), 0);
    step.Next();
    step.Next();
    EXPECT_EQ(step.GetIndex(), 2);
    step.SetStatus(234);
    // 234 reads back as 0, while 259 below is kept as it is.
    EXPECT_EQ(step.GetStatus(), 0);
    step.SetStatus(259);
    EXPECT_EQ(step.GetStatus(), 259);
    step.NameData()->Reserve(8);
    step.SetNameLength(3);
    // The length is given in two-byte units but the buffer counts bytes, so 3 becomes 6. The data
    // length further down is in bytes already, and 5 stays 5. Negative lengths become 0 for both.
    EXPECT_EQ(step.Name().Length(), 6);
    step.SetNameLength(-1);
    EXPECT_EQ(step.Name().Length(), 0);
    step.SetNameLength(1000);  // never beyond the room reserved
    EXPECT_LE(step.Name().Length(), step.Name().Capacity());
    step.DataPointer()->Reserve(16);
    step.SetDataLength(5);
    EXPECT_EQ(step.Data().Length(), 5);
    step.SetDataLength(-7);
    EXPECT_EQ(step.Data().Length(), 0);
    step.SetType(7);
    EXPECT_EQ(step.GetType(), 7u);
}

TEST(PRegistryData, ANumberFromShortData) {
    // The first four bytes count, lowest first, and the fifth is ignored. Missing high bytes are
    // taken as zero, so two bytes give 0x0201 and an empty buffer gives 0.
    EXPECT_EQ(PRegistryDataInt32::FromData(GBuffer("\x01\x02\x03\x04\x05")), 0x04030201u);
    EXPECT_EQ(PRegistryDataInt32::FromData(GBuffer("\x01\x02")), 0x0201u);
    EXPECT_EQ(PRegistryDataInt32::FromData(GBuffer()), 0u);
}
