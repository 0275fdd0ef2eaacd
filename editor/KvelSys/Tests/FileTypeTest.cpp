// The registry of file kinds: the default table, matching by extension and
// content, and registration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "FileType.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::FileType;
using KvelSys::Core::FourCharCode;

namespace {

// Paths are handed over as 16-bit text, so the UTF-8 path is converted before the spec is built.
FileSpec TypeSpec(const std::string& path) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

// The stream is a temporary, so the file is written and closed at the end of its statement, before
// the spec is built. With no bytes given, the file still comes to exist, but empty.
FileSpec MakeFile(const ovtest::ScratchDir& dir, const std::string& name, const std::string& bytes = "") {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
    return TypeSpec(dir.File(name));
}

// The default table, built unless a test registered first.
void Defaults() { ASSERT_NE(FileType::Find(3044), nullptr); }

// Run in a process of their own: 0 when the first lookup built the table.
int FirstLookupBuildsTheTable() {
    // This is only meaningful as the first use of the registry in a process, since an earlier
    // registration would leave the key unknown.
    const FileType* pdf = FileType::Find(3044);
    // The null checks come first because the later terms read through the pointers. The extensions
    // are compared as a vector, so their order counts as well.
    const bool ok = pdf && pdf->GetTypeCode() && *pdf->GetTypeCode() == FourCharCode("PDF ") &&
                    pdf->Extensions() == std::vector<KvelSys::uni16string>{u"pdf", u"inpdf"} &&
                    pdf->MimeTypes().empty() && pdf->Description() == u"PDF Document";
    return ok ? 0 : 1;
}

// The opposite order of calls: a registration that comes before any lookup keeps the default kinds
// out, so only key 7 is found. The result is again 0 for success, as it becomes the exit status of
// the process.
int RegisteringFirstLeavesTheTableUnbuilt() {
    FileType own;
    own.AddExtension(std::string("own"));
    FileType::Register(7, own);
    return FileType::Find(3044) == nullptr && FileType::Find(7) ? 0 : 1;
}

}  // namespace

// The registry is shared by the whole process, so its first lookup can be seen only in a fresh
// one. The threadsafe style runs the test program anew for each exit check, where a plain fork
// would inherit whatever table had already been built.
TEST(FileTypeTest, TheFirstLookupOfAFreshProcessBuildsTheTable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A new process, whatever the other tests registered.
    EXPECT_EXIT(std::exit(FirstLookupBuildsTheTable()), ::testing::ExitedWithCode(0), "");
    // This check gets another process of its own, so key 7 does not reach the tests that follow.
    EXPECT_EXIT(std::exit(RegisteringFirstLeavesTheTableUnbuilt()), ::testing::ExitedWithCode(0), "");
}

TEST(FileTypeTest, DescriptionsAndCodes) {
    Defaults();
    struct Case {
        uint32_t key;
        const char16_t* description;
        uint32_t typeCode;
    };
    // Key and type code are separate things. The key "LOG " has the type code "TEXT", and so has
    // the numeric key 420, so a type code alone does not identify a kind.
    const std::vector<Case> cases = {
        {FourCharCode("LOG "), u"Log File", FourCharCode("TEXT")},
        {420, u"Pelmora Text File", FourCharCode("TEXT")},
        {418, u"Pelmora EPS Document", FourCharCode("EPSF")},
        {419, u"Pelmora Document", FourCharCode("PmDc")},
        {1176, u"Pelmora Notes", FourCharCode("PmNt")},
        {1433, u"Pelmora Contone File", FourCharCode("PmCt")},
        {FourCharCode("HPGL"), u"HP Graphics Languagek", FourCharCode("TEXT")},
        {2327, u"Pelmora Preferences File", FourCharCode("pref")},
    };
    for (const Case& c : cases) {
        const KvelSys::uni16string* description = FileType::GetDescription(c.key);
        // A fatal check, because the next line reads through the pointer; a null here would end
        // the whole run instead of this test.
        ASSERT_NE(description, nullptr) << c.key;
        EXPECT_EQ(*description, c.description);
        ASSERT_NE(FileType::Find(c.key)->GetTypeCode(), nullptr);
        EXPECT_EQ(*FileType::Find(c.key)->GetTypeCode(), c.typeCode);
        EXPECT_EQ(FileType::Find(c.key)->GetCreatorCode(), nullptr);
    }
    EXPECT_EQ(FileType::GetDescription(99999), nullptr);
    EXPECT_EQ(FileType::Find(99999), nullptr);
    // Describing an unknown key must not create an entry for it, which is why the key is looked up
    // again afterwards.
    FileType::SetDescription(99999, u"nothing");
    EXPECT_EQ(FileType::Find(99999), nullptr);
}

// Duplicates are dropped by exact comparison, while the order of adding is kept. "abc" and "ABC"
// therefore both stay, although matching a file name ignores case.
TEST(FileTypeTest, AddingKeepsEachValueOnce) {
    FileType kind;
    EXPECT_EQ(kind.GetTypeCode(), nullptr);
    kind.AddExtension(std::string("abc"));
    // The 16-bit overload fills the same list as the 8-bit one, so this counts as a repeat.
    kind.AddExtension(KvelSys::uni16string(u"abc"));
    kind.AddExtension(std::string("ABC"));
    kind.AddMimeType("text/plain");
    kind.AddMimeType("text/plain");
    kind.AddTypeCode(FourCharCode("TEXT"));
    kind.AddTypeCode(FourCharCode("TEXT"));
    kind.AddTypeCode(FourCharCode("ABCD"));
    EXPECT_EQ(kind.Extensions(), (std::vector<KvelSys::uni16string>{u"abc", u"ABC"}));
    EXPECT_EQ(kind.MimeTypes().size(), 1u);
    EXPECT_EQ(kind.TypeCodes(), (std::vector<uint32_t>{FourCharCode("TEXT"), FourCharCode("ABCD")}));
    // With several type codes present, the single-code getter gives the one added first.
    EXPECT_EQ(*kind.GetTypeCode(), FourCharCode("TEXT"));
}

TEST(FileTypeTest, MatchingByExtension) {
    Defaults();
    ovtest::ScratchDir dir;
    FileSpec upper = MakeFile(dir, "A.TXT");
    // The content is that of a PDF but the name has no extension, so a match in mode 0 or 1 could
    // come only from looking inside.
    FileSpec bare = MakeFile(dir, "README", "%PDF-1.7\n");
    EXPECT_TRUE(FileType::Find(420)->Matches(upper, 0));
    EXPECT_TRUE(FileType::Find(420)->Matches(upper, 1));
    EXPECT_FALSE(FileType::Find(3044)->Matches(upper, 0));
    const std::vector<uint32_t> keys = {433, 419, 418, 420, FourCharCode("LOG "), FourCharCode("XML "), 432,
                                        FourCharCode("APPL"), 423, 5000, 3044, 461, 1062, 1176, 1433, 2327};
    for (uint32_t key : keys) {
        EXPECT_FALSE(FileType::Find(key)->Matches(bare, 0)) << key;
        EXPECT_FALSE(FileType::Find(key)->Matches(bare, 1)) << key;
    }
    // The flag starts as false to show that it gets set. It reports that keys of the list are
    // registered, apart from whether the file matches one of them.
    bool known = false;
    EXPECT_FALSE(FileType::MatchesAny(bare, keys, 0, &known));
    EXPECT_TRUE(known);
    EXPECT_TRUE(FileType::MatchesAny(upper, keys, 0, &known));
}

TEST(FileTypeTest, ContentDecidesInModeTwo) {
    Defaults();
    // The TIFF bytes below are passed with their length of 4, because the zero byte among them
    // would otherwise end the text after three.
    ovtest::ScratchDir dir;
    // A TIFF under a wrong name: only mode 2 looks inside.
    FileSpec tiff = MakeFile(dir, "scan.dat", std::string("II*\0", 4));
    const FileType* kind = FileType::Find(423);
    EXPECT_FALSE(kind->Matches(tiff, 0));
    EXPECT_FALSE(kind->Matches(tiff, 1));
    EXPECT_TRUE(kind->Matches(tiff, 2));
    // A kind without MIME types is not asked about the content.
    FileSpec pdf = MakeFile(dir, "paper.dat", "%PDF-1.7\n");
    // The list of MIME types for key 3044 is empty in the default table, so even the right leading
    // bytes do not help under the wrong extension.
    EXPECT_FALSE(FileType::Find(3044)->Matches(pdf, 2));
}

TEST(FileTypeTest, MatchesAnyOfKeys) {
    Defaults();
    ovtest::ScratchDir dir;
    FileSpec file = MakeFile(dir, "a.log");
    // Starts as true so that the call with the empty list can be seen to leave it alone. An empty
    // list sets no restriction, and the file is accepted.
    bool known = true;
    EXPECT_TRUE(FileType::MatchesAny(file, {}, 0, &known));
    EXPECT_TRUE(known);  // untouched for an empty list
    EXPECT_FALSE(FileType::MatchesAny(file, {424242, 525252}, 0, &known));
    EXPECT_FALSE(known);
    // One registered key among unknown ones is enough to set the flag, though "a.log" does not
    // match 420.
    EXPECT_FALSE(FileType::MatchesAny(file, {424242, 420}, 0, &known));
    EXPECT_TRUE(known);
    // The first key fails and the second matches, so the search goes on past a kind that does not
    // fit.
    EXPECT_TRUE(FileType::MatchesAny(file, {420, FourCharCode("LOG ")}, 1, &known));
    EXPECT_TRUE(FileType::MatchesAny(file, {FourCharCode("LOG ")}, 0));
}

TEST(FileTypeTest, RegisteringReplacesAKindWhole) {
    Defaults();
    ovtest::ScratchDir dir;
    FileSpec file = MakeFile(dir, "anything.bin");
    FileSpec bare = MakeFile(dir, "noextension");

    // A kind without any extension accepts every file tried here, with or without an extension, in
    // all three modes.
    FileType everything;
    // Registrations stay for the rest of the process, so these keys are ones that no other test
    // here uses.
    FileType::Register(880001, everything);
    EXPECT_TRUE(FileType::Find(880001)->Matches(file, 0));
    EXPECT_TRUE(FileType::Find(880001)->Matches(bare, 1));
    EXPECT_TRUE(FileType::Find(880001)->Matches(bare, 2));
    EXPECT_EQ(FileType::GetDescription(880001), nullptr);

    FileType first;
    first.AddExtension(std::string("one"));
    first.SetDescription(u"First");
    FileType::Register(880002, first);
    ASSERT_NE(FileType::GetDescription(880002), nullptr);
    EXPECT_EQ(*FileType::GetDescription(880002), u"First");

    // The second registration under the same key does not merge with the first: the extension
    // "one" and the description are both gone afterwards.
    FileType second;
    second.AddExtension(std::string("bin"));
    FileType::Register(880002, second);
    EXPECT_EQ(FileType::GetDescription(880002), nullptr);
    EXPECT_EQ(FileType::Find(880002)->Extensions(), std::vector<KvelSys::uni16string>{u"bin"});
    EXPECT_TRUE(FileType::Find(880002)->Matches(file, 1));
    // On a registered key the description is changed in place, unlike the unknown key 99999 above.
    FileType::SetDescription(880002, u"Second");
    EXPECT_EQ(*FileType::GetDescription(880002), u"Second");
}
