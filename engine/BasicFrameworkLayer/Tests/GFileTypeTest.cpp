// The file-type registry: the built-in kinds, lookups by kind and by
// extension, records made for unknown extensions with the system's
// description of them, and the texts of the types and formats.
#include "GFileType.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <set>
#include <string>

#include "GFileFormat.h"
#include "GFileSystem.h"
#include "GFileTypeImp.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "PWinFileTypeImp.h"
#include "StringTestSupport.h"
#include "platform/PlatformRegistry.h"

namespace {

using strtest::Str;
using strtest::U8;
using strtest::Utf8;

// An empty string here means that the type has no description.
std::string Description(const GFileType& type) {
    GString text;
    GFileType::GetDescription(type, text);
    return Utf8(text);
}

class GFileTypeTest : public ::testing::Test {
protected:
    // The registry and the store folders are process-wide, so the order counts. The store is
    // pointed at the scratch folders first, so that no lookup can reach the real one. Then records
    // left by an earlier test are dropped, and the built-in kinds are registered afresh.
    void SetUp() override {
        ovplatform::SetRegistryStoreFolders(fScratch.File("user"), fScratch.File("system"));
        GFileType::Shutdown();
        GFileType::RegisterBuiltIns();
    }
    // fScratch ends with the fixture, so the process-wide store must not go on pointing into it,
    // and no record made from it may survive into the next test.
    void TearDown() override {
        GFileType::Shutdown();
        ovplatform::SetRegistryStoreFolders(std::string(), std::string());
    }

    // A key below the classes root of the system store with a values file.
    void MakeClassKey(const std::string& name, const std::string& values) {
        // mkdir makes one level at a time, so the path is grown and created step by step. Its
        // result is ignored because the upper levels exist already from the second call on. For
        // the name ".ovdoc" the file ends up as system/HKEY_CLASSES_ROOT/.ovdoc/.values below the
        // scratch folder.
        std::string folder = fScratch.Path();
        for (const char* part : {"system", "HKEY_CLASSES_ROOT"}) {
            folder += std::string("/") + part;
            ::mkdir(folder.c_str(), 0700);
        }
        folder += "/" + name;
        ::mkdir(folder.c_str(), 0700);
        // The temporary stream is closed at the end of the statement, so the values are on disk
        // before a lookup reads them.
        std::ofstream(folder + "/.values", std::ios::binary) << values;
    }

    // Holds both store folders, "user" and "system"; the tests here write class keys to the system
    // one.
    ovtest::ScratchDir fScratch;
};

TEST_F(GFileTypeTest, TheBuiltInKinds) {
    // A null extension, type or creator means that the loop does not compare that column for the
    // row.
    struct Row {
        int32_t kind;
        int32_t descriptionID;
        const char* extension;
        const char* type;
        const char* creator;
        const char* description;
    };
    // Rows may share a description, as 6, 7 and 8 do with 7005, or an extension, as 26, 27 and 28
    // do with "xml". The kind is what tells records apart.
    const Row rows[] = {
        {1, 7000, "pdf", "PDF ", "CARO", "PDF Files"},
        {2, 7001, "qvp", nullptr, nullptr, "Palvenne Vudurudiz Profiles"},
        {4, 7003, nullptr, "TEXT", "????", "Palvenne Quisel Vudurudiz Profiles"},
        {5, 7004, "kxl", nullptr, nullptr, "Palvenne Action Lists"},
        {6, 7005, "icc", "prof", "sync", "ICC Profile"},
        {7, 7005, "icm", "prof", "sync", "ICC Profile"},
        {8, 7005, "pf", "prof", "KCMM", "ICC Profile"},
        {9, 7006, "tmp", "TEXT", "????", "Temporary File"},
        {10, 7016, "exe", "APPL", "????", "Executable Files"},
        {12, 7010, "joboptions", "JOpt", "DSTL", "Adobe PDF Settings"},
        {14, 7007, "txt", "TEXT", "????", "Text Document"},
        {15, 7008, "ps", "TEXT", "LMAN", "PostScript Document"},
        {16, 7009, "qpo", "XQPO", "LMAN", "QuarkXPress PDF Export Options"},
        {17, 7011, "qpj", "XQPJ", "XPR3", "QuarkXPress Print Styles"},
        {18, 7012, "pdfs", "TEXT", "LMAN", "InDesign PDF Styles"},
        {19, 7013, "prst", "TEXT", "LMAN", "InDesign Printer Styles"},
        {21, 7015, "ppd", "TEXT", "ALD5", "PostScript Printer Definition"},
        {23, 7019, "printsettings", "????", "????", "Adobe Print Settings"},
        {25, 7022, nullptr, "????", "????", "Palvenne Hot Folder"},
        {26, 7023, "xml", "????", "????", "XML File"},
        {27, 7024, "xml", "XML ", "XPR3", "QuarkXPress PDF Output Style"},
        {28, 7025, "xml", "XML ", "XPR3", "QuarkXPress PS Output Style"},
        {36, 7231, "csv", "TEXT", "????", "Comma Separated Values"},
        {37, 7232, "act", "8BCT", "8BIM", "Adobe Color Table"},
        {38, 7233, "aco", "8BCO", "8BIM", "Adobe Photoshop Swatch"},
        {39, 7234, "ase", "ASE ", "ART5", "Adobe Swatch Exchange"},
        {40, 7235, nullptr, nullptr, nullptr, "Palvenne Color Library"},
        {42, 7235, nullptr, nullptr, nullptr, "Palvenne Color Library"},
    };
    for (const Row& row : rows) {
        const GFileType* type = GFileType::FindByKind(row.kind);
        // Asserted rather than expected, since the lines below dereference the record. The kind is
        // printed to name the failing row.
        ASSERT_NE(type, nullptr) << row.kind;
        EXPECT_EQ(type->GetKind(), row.kind);
        EXPECT_EQ(type->GetDescriptionID(), row.descriptionID) << row.kind;
        if (row.extension) { EXPECT_EQ(Utf8(type->GetExtension()), row.extension) << row.kind; }
        if (row.type) { EXPECT_EQ(Str(type->GetType()), row.type) << row.kind; }
        if (row.creator) { EXPECT_EQ(Str(type->GetCreator()), row.creator) << row.kind; }
        EXPECT_EQ(Description(*type), row.description) << row.kind;
    }
    // 11 is a gap inside the range, 0 and 43 lie just outside it. The check for 0 holds only while
    // no unknown extension has been looked up, because the record made for one has kind 0.
    EXPECT_EQ(GFileType::FindByKind(11), nullptr);
    EXPECT_EQ(GFileType::FindByKind(0), nullptr);
    EXPECT_EQ(GFileType::FindByKind(43), nullptr);

    // Every kind from 1 to 42 but 11; the brand's own rows have extensions
    // of three to six lower-case letters, each its own; every code has four
    // characters.
    const std::set<int32_t> brand = {2, 3, 4, 5, 13, 20, 22, 24, 25, 29, 30, 31, 32, 33, 34, 35, 40, 41, 42};
    // Extensions met so far, in order of kind; the size at the end gives the number of distinct
    // ones.
    std::set<std::string> extensions;
    for (int32_t kind = 1; kind <= 42; ++kind) {
        if (kind == 11) continue;
        const GFileType* type = GFileType::FindByKind(kind);
        ASSERT_NE(type, nullptr) << kind;
        EXPECT_EQ(type->GetType().Length(), 4) << kind;
        EXPECT_EQ(type->GetCreator().Length(), 4) << kind;
        const std::string extension = Utf8(type->GetExtension());
        // Inserted before the brand filter, so a brand extension is also compared with those of
        // the other kinds before it. A later kind that repeats a brand extension shows up in the
        // final count instead.
        const bool fresh = extensions.insert(extension).second;
        if (!brand.count(kind)) continue;
        EXPECT_TRUE(fresh) << kind << " " << extension;
        EXPECT_GE(extension.size(), 3u) << kind;
        EXPECT_LE(extension.size(), 6u) << kind;
        // islower is undefined for negative values, which a plain char may hold, hence the cast.
        for (char c : extension) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << kind;
    }
    // 42 kinds less the missing 11 make 41 records. Three of them share "xml" and count once,
    // which leaves 39.
    EXPECT_EQ(extensions.size(), 39u);  // "xml" three times
    // Most brand rows share their creator.
    int32_t shared = 0;
    for (int32_t kind : brand) {
        // Kind 2 is the yardstick and is itself in the set, so it counts as one match.
        if (GFileType::FindByKind(kind)->GetCreator() == GFileType::FindByKind(2)->GetCreator()) ++shared;
    }
    // The set has 19 kinds and 19 / 2 is 9 in whole numbers, so at least 10 must match, kind 2
    // included.
    EXPECT_GT(shared, int32_t(brand.size()) / 2);
}

TEST_F(GFileTypeTest, LookupsByExtension) {
    // Pointers are compared, so these lines prove that both lookups give the very same record and
    // not just an equal one.
    EXPECT_EQ(GFileType::FindByExtension(U8("PDF")), GFileType::FindByKind(1));
    EXPECT_EQ(GFileType::FindByExtension(U8("Pdf")), GFileType::FindByKind(1));
    // The first registration of an extension keeps it.
    EXPECT_EQ(GFileType::FindByExtension(U8("xml")), GFileType::FindByKind(26));
    EXPECT_EQ(GFileType::FindByExtension(U8("icc")), GFileType::FindByKind(6));
    EXPECT_EQ(GFileType::FindByExtension(U8("ICM")), GFileType::FindByKind(7));
    EXPECT_EQ(GFileType::FindByExtension(U8("pf")), GFileType::FindByKind(8));

    // The new record repeats an extension that kind 1 already holds. It can be reached by its own
    // kind, 77, but the lookup by extension goes on answering kind 1.
    GFileType* other = GFileType::RegisterNew(7000, U8("PDF"), GBuffer("abcd"), GBuffer("efgh"), 77);
    EXPECT_EQ(GFileType::FindByKind(77), other);
    EXPECT_EQ(GFileType::FindByExtension(U8("pdf")), GFileType::FindByKind(1));
    GFileType::Register(new GFileType(-1, U8("Caf\xC3\xA9"), GBuffer("????"), GBuffer("TEXT"), 78));
    // C3 A9 and C3 89 are the UTF-8 forms of the small and the capital e with acute accent. The
    // match must therefore ignore case beyond ASCII too.
    EXPECT_EQ(GFileType::FindByExtension(U8("CAF\xC3\x89")), GFileType::FindByKind(78));

    // An unknown extension gets a record of its own, kept for later lookups.
    GFileType* unknown = GFileType::FindByExtension(U8("Xyz"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetKind(), 0);
    EXPECT_EQ(unknown->GetDescriptionID(), -1);
    // The record keeps the spelling of the lookup that made it, "Xyz", although later lookups
    // match it in any case.
    EXPECT_EQ(Utf8(unknown->GetExtension()), "Xyz");
    EXPECT_EQ(Str(unknown->GetCreator()), "????");
    EXPECT_EQ(Str(unknown->GetType()), "TEXT");
    // The scratch store has no key for this extension, so there is no description to take over.
    EXPECT_EQ(Description(*unknown), "");
    EXPECT_EQ(GFileType::FindByExtension(U8("xyz")), unknown);
    EXPECT_EQ(GFileType::FindByExtension(U8("XYZ")), unknown);
    // The lookup has changed what FindByKind(0) answers: it was null for the built-ins alone and
    // now gives this record.
    EXPECT_EQ(GFileType::FindByKind(0), unknown);

    // So does no extension at all.
    GFileType* none = GFileType::FindByExtension(GString());
    // A default-made string and one made from empty text must lead to one and the same record, not
    // to two.
    EXPECT_EQ(GFileType::FindByExtension(U8("")), none);
}

TEST_F(GFileTypeTest, TheSystemDescribesUnknownExtensions) {
    // A description takes two steps: the default value of the key ".ovdoc" names a class, and the
    // default value of that class key is the text. The empty name in the values file marks the
    // default value.
    MakeClassKey(".ovdoc", "\"\" = string \"OstrixSample.Document\"\n");
    MakeClassKey("OstrixSample.Document", "\"\" = string \"Ostrix sample document\"\n");
    // The class names no description.
    MakeClassKey(".ovnodesc", "\"\" = string \"OstrixSample.Bare\"\n");
    // A value under another name must not be taken for the missing default.
    MakeClassKey("OstrixSample.Bare", "\"other\" = string \"not the default\"\n");
    // The default value is no string.
    MakeClassKey(".ovnumber", "\"\" = dword 0x00434241\n");
    MakeClassKey(".ovnumclass", "\"\" = string \"OstrixSample.Number\"\n");
    // Both steps need a string: ".ovnumber" fails at the first one, while this class is found and
    // fails at the second.
    MakeClassKey("OstrixSample.Number", "\"\" = dword 0x00000007\n");

    // The key was made in small letters, so asking in capitals shows that case does not matter on
    // the way to the store either.
    const GFileType* described = GFileType::FindByExtension(U8("OVDOC"));
    EXPECT_EQ(Utf8(described->GetDescriptionText()), "Ostrix sample document");
    EXPECT_EQ(Description(*described), "Ostrix sample document");
    // "ovmissing" has no key at all. Each of the four still gets a record of kind 0, only without
    // a description.
    for (const char* extension : {"ovnodesc", "ovnumber", "ovnumclass", "ovmissing"}) {
        const GFileType* type = GFileType::FindByExtension(U8(extension));
        EXPECT_EQ(Description(*type), "") << extension;
        EXPECT_EQ(type->GetKind(), 0) << extension;
    }

    PWinFileTypeImp imp;
    // Starts with text in it to show that a successful call replaces the content instead of adding
    // to it.
    GString text("stale");
    EXPECT_TRUE(imp.GetDescription(U8("ovdoc"), text));
    EXPECT_EQ(Utf8(text), "Ostrix sample document");
    EXPECT_FALSE(imp.GetDescription(U8("ovnumclass"), text));
    // The string still held the description from the call before, so a failing call has to clear
    // its output.
    EXPECT_TRUE(text.IsEmpty());
}

// A stand-in for the system's side that counts its calls.
class CountingTypeImp : public GFileTypeImp {
public:
    explicit CountingTypeImp(int* calls) : fCalls(calls) {}
    bool GetDescription(const GString& extension, GString& out) override {
        // Counted through a pointer, since the object is handed over to GFileSystem while the test
        // reads the number from its own variable.
        ++*fCalls;
        out = U8("Described " + Utf8(extension));
        return true;
    }

private:
    // Not owned; the counter must outlive the calls made through this object.
    int* fCalls;
};

TEST_F(GFileTypeTest, TheSystemSideCanBeReplaced) {
    int calls = 0;
    // Installed before the first lookup of "abc", because the description is fetched when a record
    // is made and then kept.
    GFileSystem::SetFileTypeImp(new CountingTypeImp(&calls));
    const GFileType* type = GFileType::FindByExtension(U8("abc"));
    EXPECT_EQ(Description(*type), "Described abc");
    GFileType::FindByExtension(U8("ABC"));
    GFileType::FindByExtension(U8("pdf"));
    // One call for "abc" alone: "ABC" finds the record just made, and "pdf" is built in and needs
    // no description from the system.
    EXPECT_EQ(calls, 1);
    // Installing none brings the registry's own back on the next need.
    GFileSystem::SetFileTypeImp(nullptr);
    ASSERT_NE(GFileSystem::GetFileTypeImp(), nullptr);
    // Also ends the use of the counting object, whose counter is a local variable of this test.
    EXPECT_NE(dynamic_cast<PWinFileTypeImp*>(GFileSystem::GetFileTypeImp()), nullptr);
}

TEST_F(GFileTypeTest, TheTextsOfTypesAndFormats) {
    struct Text {
        int32_t id;
        const char* text;
    };
    const Text texts[] = {
        {7000, "PDF Files"},
        {7020, "Palvenne View and File Settings"},
        {7022, "Palvenne Hot Folder"},
        {7029, "Palvenne Global Change"},
        {7200, "Undefined"},
        {7201, "Not Implemented"},
        {7202, "Empty"},
        {GFileFormat::TextID(kFileFormatPDF), "Portable Document Format (PDF)"},
        {GFileFormat::TextID(kFileFormatEPS), "Extended PostScript"},
        {GFileFormat::TextID(kFileFormatJPEG), "JPG"},
        {GFileFormat::TextID(kFileFormatOpenTypeCFFTrueType), "OpenType CFF TrueType"},
        {GFileFormat::TextID(kFileFormatICCProfile), "ICC Profile"},
        {GFileFormat::TextID(kFileFormatFontMetrics), "FontMetrics"},
        {7228, "Palvenne Design Layouts"},
        {7236, "Palvenne Library Color"},
    };
    // The overload with one argument returns the text itself; the one used below reports through
    // its result whether the id exists.
    for (const Text& t : texts) EXPECT_EQ(Utf8(GStringTable::GetString(t.id)), t.text) << t.id;
    EXPECT_EQ(GFileFormat::TextID(kFileFormatFontMetrics), 7222);
    EXPECT_EQ(GFileFormat::TextID(kFileFormatUndefined), 7200);
    GString absent;
    // 7021 and 7223 are gaps between ids in use, so an id inside the range may still have no text.
    EXPECT_FALSE(GStringTable::GetString(7021, absent));
    EXPECT_FALSE(GStringTable::GetString(7223, absent));
    int32_t count = 0;
    // Both ends of the range are included. The total catches a text that was added or lost but is
    // not named in the table above.
    for (int32_t id = 7000; id <= 7300; ++id) count += GStringTable::GetString(id, absent) ? 1 : 0;
    EXPECT_EQ(count, 61);
}

TEST_F(GFileTypeTest, ShutdownEmptiesTheRegistry) {
    // Kind 90 lies outside the built-in range, so finding it later can only mean that this record
    // survived.
    GFileType::RegisterNew(-1, U8("zzq"), GBuffer("????"), GBuffer("TEXT"), 90);
    // Registering the built-ins again adds nothing.
    GFileType::RegisterBuiltIns();
    // Shows as well that the second registration does not clear what was added in between.
    EXPECT_EQ(GFileType::FindByKind(90)->GetKind(), 90);
    GFileType::Shutdown();
    // Lookups after it find the built-ins again, and nothing else.
    EXPECT_EQ(GFileType::FindByKind(90), nullptr);
    // Nothing registers the built-ins between the shutdown and this line, so the lookup itself
    // must fill the empty registry.
    EXPECT_EQ(Utf8(GFileType::FindByKind(1)->GetExtension()), "pdf");
    // Kind 0 instead of 90 proves that the extension was unknown again and got a new record.
    EXPECT_EQ(GFileType::FindByExtension(U8("zzq"))->GetKind(), 0);
}

}  // namespace
