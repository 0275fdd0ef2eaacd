// Base-font names, the standard 14, the composite test, the CID walk of
// composite encodings and the font system's predefined CMaps.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GFEncoding.h"
#include "GFFont.h"
#include "GFFontNames.h"
#include "GFFontSystem.h"
#include "GFInitialize.h"
#include "GUTF8Encoding.h"
#include "GWinAnsiEncoding.h"
#include "OvTestSupport.h"
#include "platform/PlatformCharacterMaps.h"

namespace {

const std::string kNamesTestDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class NamesTestWalk : public GFEncodingComposite::CIDGIDProcessor {
public:
    void ProcessCID(uint32_t cid, uint32_t glyph) override { seen.emplace_back(cid, glyph); }
    std::vector<std::pair<uint32_t, uint32_t>> seen;
};

// The font system's CMap folders for one test.
struct CMapFolders {
    explicit CMapFolders(const std::vector<std::string>& folders) : saved(GFFontSystem::GetCMapFolders()) {
        GFFontSystem::SetCMapFolders(folders);
    }
    ~CMapFolders() { GFFontSystem::SetCMapFolders(saved); }
    const std::vector<std::string> saved;
};

// The font system's CID-to-Unicode folder for one test.
struct CIDTextFolder {
    explicit CIDTextFolder(const std::string& folder) : saved(GFFontSystem::GetCIDToUnicodeFolder()) {
        GFFontSystem::SetCIDToUnicodeFolder(folder);
    }
    ~CIDTextFolder() { GFFontSystem::SetCIDToUnicodeFolder(saved); }
    const std::string saved;
};

std::vector<uint16_t> NamesTestCIDText(const std::shared_ptr<const GFCIDTexts>& texts, uint32_t cid) {
    std::vector<uint16_t> out;
    if (texts && !texts->Get(cid, out)) {
        EXPECT_TRUE(out.empty());
    }
    return out;
}

}  // namespace

TEST(GFFontNamesTest, StandardNamesBeginWithTimesRoman) {
    const auto& names = GFStandardFontNames();
    ASSERT_EQ(14u, names.size());
    EXPECT_EQ("Times-Roman", names.front());
    EXPECT_EQ("ZapfDingbats", names.back());
    EXPECT_TRUE(GFIsStandardFontName("Helvetica-BoldOblique"));
    EXPECT_FALSE(GFIsStandardFontName("Arial"));
    EXPECT_FALSE(GFIsStandardFontName("Times"));
    // Arial is no standard name, but stands for Helvetica among the other
    // spellings.
    const std::vector<std::string> arial = GFAlternativeFontNames("Arial");
    ASSERT_GE(arial.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{"Arial-Regular", "Helvetica", "NimbusSans-Regular"}),
              std::vector<std::string>(arial.begin(), arial.begin() + 3));
}

// A name is UTF-8 when it is well-formed UTF-8 with a character beyond
// ASCII; anything else is WinAnsi.
TEST(GFFontNamesTest, BaseFontNamesDecodeAsUTF8OrWinAnsi) {
    const struct {
        const char* name;
        const char* utf8;  // the name read, in UTF-8
    } cases[] = {
        {"Helvetica", "Helvetica"},
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"Caf\xe9", "Caf\xc3\xa9"},
        {"Sign\xf0\x9f\x98\x80" "s", "Sign\xf0\x9f\x98\x80" "s"},  // four bytes, read whole
        {"A\xc1\xa1", "A\xc3\x81\xc2\xa1"},                    // an over-long form is no UTF-8
        {"A\xed\xa0\x80", "A\xc3\xad \xe2\x82\xac"},                 // nor an encoded surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.utf8, GFDecodeBaseFontName(GBuffer(c.name)).ToStdString(GUTF8Encoding::Instance())) << c.name;
    }
}

TEST(GFFontNamesTest, CompositeNeededAsTheProgramAndTextDecide) {
    GFInitialize();
    GFFont empty;  // counts as TrueType
    EXPECT_TRUE(GFIsCompositeFontNeeded(empty, false, GString("abc"), true));
    EXPECT_TRUE(GFIsCompositeFontNeeded(empty, true, GString("abc"), false));
    EXPECT_FALSE(GFIsCompositeFontNeeded(empty, false, GString("abc"), false));
    GString greek("\xce\xb1\xce\xb2", GUTF8Encoding::Instance());
    EXPECT_TRUE(GFIsCompositeFontNeeded(empty, false, greek, false));
    GString macOnly("\xc4\xb1", GUTF8Encoding::Instance());  // dotless i: MacRoman has it, WinAnsi not
    EXPECT_FALSE(GFIsCompositeFontNeeded(empty, false, macOnly, false));
    std::string t1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
    if (!ovtest::ReadFileBytes(t1).empty()) {
        GFFont type1 = GFFont::FromPath(t1);
        EXPECT_FALSE(GFIsCompositeFontNeeded(type1, true, greek, false));
    }
    GFTerminate();
}

TEST(GFFontNamesTest, CompositeWalkSkipsGlyphZeroAndGlyphsBeyondTheProgram) {
    std::string ttf = ovtest::ReadFileBytes(kNamesTestDejaVu);
    if (ttf.empty()) GTEST_SKIP() << "DejaVu not installed";
    GFInitialize();
    GFFont font = GFFont::FromPath(kNamesTestDejaVu);
    GFCMapCID identity = GFCMapCID::Predefined("Identity-H");
    {
        GFEncodingComposite encoding(font, identity);
        EXPECT_EQ(GFEncodingComposite::Mapping::kIdentity, encoding.GetMapping());
        NamesTestWalk walk;
        encoding.WalkCIDs(walk);
        ASSERT_EQ(static_cast<size_t>(font.GetGlyphCount() - 1), walk.seen.size());
        EXPECT_EQ(std::make_pair(1u, 1u), walk.seen.front());
    }
    {
        // CID 0 -> 5, 1 -> 0, 2 -> 3, 3 -> beyond the program, 4 -> 2.
        const uint8_t table[] = {0, 5, 0, 0, 0, 3, 0xff, 0xff, 0, 2};
        GFEncodingComposite encoding(font, identity, GBuffer(table, sizeof(table)));
        NamesTestWalk walk;
        encoding.WalkCIDs(walk);
        std::vector<std::pair<uint32_t, uint32_t>> expected = {{0, 5}, {2, 3}, {4, 2}};
        EXPECT_EQ(expected, walk.seen);
        EXPECT_EQ(3u, encoding.GetGlyph(2));
        EXPECT_EQ(0u, encoding.GetGlyph(3));
        EXPECT_EQ(0u, encoding.GetGlyph(99));
    }
    GFTerminate();
}

TEST(GFFontNamesTest, FontSystemFindsNoInstalledFontsAndBuildsNoDictionaries) {
    GFFont out;
    GFParsedStreamManager* manager = GFFontSystem::GetManager();
    EXPECT_FALSE(manager->FindFont("Helvetica", "FontType1", false, out));
    EXPECT_FALSE(manager->FindMMType1Font("MinionMM", out));
    GFCMapCID cmap;
    EXPECT_TRUE(manager->LoadPredefinedCMap("Identity-V", cmap));
    EXPECT_TRUE(cmap.IsVertical());
    // Without installed CMap resources the identity ones are all there is.
    const CMapFolders none({});
    EXPECT_FALSE(manager->LoadPredefinedCMap("GBK-EUC-H", cmap));
}

// The other predefined CMaps come from the installed CMap resources, in a
// folder per character collection or all in one folder: parsed, predefined
// (written by name), with the CMap they use as their parent. Names that are
// no resource names, programs that do not parse, CMaps that use themselves
// or a missing one, and folders that are gone load nothing.
TEST(GFFontNamesTest, PredefinedCMapsComeFromTheInstalledResources) {
    ovtest::ScratchDir scratch;
    const std::string collection = scratch.File("Adobe-Test1");
    ASSERT_EQ(mkdir(collection.c_str(), 0700), 0);
    auto program = [](const std::string& name, int wmode, const std::string& use, const std::string& body) {
        return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n" + use +
               "/CIDSystemInfo 3 dict dup begin /Registry (Adobe) def /Ordering (Test1) def /Supplement 2 def end def\n"
               "/CMapName /" + name + " def /CMapType 1 def /WMode " + std::to_string(wmode) + " def\n" + body +
               "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    };
    const std::string horizontal =
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n1 begincidrange <0020> <007e> 1 endcidrange\n";
    const struct {
        std::string path;
        std::string text;
    } files[] = {
        {collection + "/Test-H", program("Test-H", 0, "", horizontal)},
        {collection + "/Test-V", program("Test-V", 1, "/Test-H usecmap\n", "1 begincidchar <0028> 900 endcidchar\n")},
        {scratch.File("Flat-H"), program("Flat-H", 0, "", horizontal)},
        {collection + "/Broken-H", "begincodespacerange <00> endcidrange"},
        {collection + "/Self-H", program("Self-H", 0, "/Self-H usecmap\n", horizontal)},
        {collection + "/Orphan-H", program("Orphan-H", 0, "/Gone-H usecmap\n", horizontal)},
    };
    for (const auto& file : files) std::ofstream(file.path, std::ios::binary) << file.text;
    const CMapFolders installed({scratch.File("gone"), scratch.Path()});
    GFParsedStreamManager* manager = GFFontSystem::GetManager();
    GFCMapCID cmap;
    ASSERT_TRUE(manager->LoadPredefinedCMap("Test-V", cmap));
    const GFCMapCID first = cmap;
    EXPECT_TRUE(cmap.IsPredefined());
    EXPECT_EQ(cmap.GetName(), "Test-V");
    EXPECT_EQ(cmap.GetOrdering(), "Test1");
    EXPECT_EQ(cmap.GetSupplement(), 2);
    EXPECT_TRUE(cmap.IsVertical());
    EXPECT_TRUE(cmap.GetProgram().IsEmpty());
    ASSERT_TRUE(cmap.GetParent().IsLoaded());
    EXPECT_EQ(cmap.GetParent().GetName(), "Test-H");
    EXPECT_TRUE(cmap.GetParent().IsPredefined());
    std::vector<GFCMapCID::Code> codes;
    EXPECT_TRUE(cmap.Decode(GBuffer("\0H\0(", 4), codes));
    ASSERT_EQ(codes.size(), 2u);
    uint32_t cid = 0;
    EXPECT_TRUE(cmap.GetCID(codes[0], cid));
    EXPECT_EQ(cid, 41u);
    EXPECT_TRUE(cmap.GetCID(codes[1], cid));
    EXPECT_EQ(cid, 900u);
    EXPECT_TRUE(manager->LoadPredefinedCMap("Flat-H", cmap));
    EXPECT_EQ(cmap.GetName(), "Flat-H");
    for (const char* name : {"Broken-H", "Self-H", "Orphan-H", "Missing-H", "", "../Adobe-Test1/Test-H",
                             "Adobe-Test1/Test-H", ".Test-H"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(manager->LoadPredefinedCMap(name, cmap));
    }
    // What was read is kept until the folders change, one parse for every
    // load in a thread.
    GFCMapCID again;
    ASSERT_TRUE(manager->LoadPredefinedCMap("Test-V", again));
    EXPECT_EQ(again.GetParsedStream().Get(), first.GetParsedStream().Get());
    unlink(files[0].path.c_str());
    EXPECT_TRUE(manager->LoadPredefinedCMap("Test-H", cmap));
    GFFontSystem::SetCMapFolders({scratch.Path()});
    EXPECT_FALSE(manager->LoadPredefinedCMap("Test-H", cmap));
    EXPECT_TRUE(manager->LoadPredefinedCMap("Identity-H", cmap));
}

// The text of a CID comes from the collection's installed table (a line per
// CID); a collection without one takes its UCS2 CMap among the CMap
// resources, whose later entries win; a table that is no such table, a
// collection that has neither, and names that are no resource names give
// none.
TEST(GFFontNamesTest, CIDTextComesFromTheCollectionsTableElseItsUCS2CMap) {
    ovtest::ScratchDir scratch;
    const std::string tables = scratch.File("tables");
    const std::string cmaps = scratch.File("cmaps");
    ASSERT_EQ(mkdir(tables.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(cmaps.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((cmaps + "/Adobe-Test2").c_str(), 0700), 0);
    // CID 0 none, 1 "A", 2 beyond the BMP, 3 "あ", 4 a lone surrogate (none).
    std::ofstream(tables + "/Adobe-Test1", std::ios::binary) << "0000\n0041\n1f600\r\n3042\nD800\n";
    std::ofstream(tables + "/Adobe-Test3", std::ios::binary) << "0041\nnot hex\n";
    std::ofstream(cmaps + "/Adobe-Test2/Adobe-Test2-UCS2", std::ios::binary)
        << "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
           "/CMapName /Adobe-Test2-UCS2 def /CMapType 2 def\n"
           "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
           "3 beginbfchar <0000> <fffd> <0001> <0042> <0007> <00660069> endbfchar\n"
           "1 beginbfrange <0010> <0012> <4e00> endbfrange\n"
           "1 beginbfchar <0001> <0043> endbfchar\n"
           "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    const CIDTextFolder folder(tables);
    const CMapFolders installed({cmaps});

    const std::shared_ptr<const GFCIDTexts> table = GFFontSystem::GetCIDTexts("Adobe", "Test1");
    const std::shared_ptr<const GFCIDTexts> cmap = GFFontSystem::GetCIDTexts("Adobe", "Test2");
    ASSERT_TRUE(table);
    ASSERT_TRUE(cmap);
    const struct {
        const std::shared_ptr<const GFCIDTexts>& texts;
        uint32_t cid;
        std::vector<uint16_t> text;
    } cases[] = {
        {table, 0, {}},        {table, 1, {0x41}},    {table, 2, {0xD83D, 0xDE00}}, {table, 3, {0x3042}},
        {table, 4, {}},        {table, 5, {}},        {table, 0xFFFFFFFF, {}},      {cmap, 0, {}},
        {cmap, 1, {0x43}},     {cmap, 7, {0x66, 0x69}}, {cmap, 0x11, {0x4E01}},     {cmap, 0x13, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(NamesTestCIDText(c.texts, c.cid), c.text) << c.cid;
    // Read once and shared.
    EXPECT_EQ(GFFontSystem::GetCIDTexts("Adobe", "Test1").get(), table.get());

    for (const auto& names : std::vector<std::pair<std::string, std::string>>{
             {"Adobe", "Test3"}, {"Adobe", "Missing"}, {"", "Test1"}, {"Adobe", ""}, {"Adobe", "../tables/x"},
             {"..", "Test1"}}) {
        SCOPED_TRACE(names.first + "-" + names.second);
        EXPECT_FALSE(GFFontSystem::GetCIDTexts(names.first, names.second));
    }
    // Another folder forgets what was read.
    GFFontSystem::SetCIDToUnicodeFolder(scratch.File("gone"));
    EXPECT_FALSE(GFFontSystem::GetCIDTexts("Adobe", "Test1"));
    EXPECT_TRUE(GFFontSystem::GetCIDTexts("Adobe", "Test2"));
}

// A composite encoding gives a code the text of its ToUnicode map, else
// that of its CID in the collection the font names, else the CMap's.
TEST(GFFontNamesTest, CompositeTextIsTheToUnicodeMapsElseTheCollectionsOfTheCID) {
    ovtest::ScratchDir scratch;
    std::ofstream(scratch.File("Adobe-Test1"), std::ios::binary) << "0000\n0041\n0042\n3042\n";
    const CIDTextFolder folder(scratch.Path());
    const std::string toUnicode =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
        "1 beginbfchar <0002> <00660069> endbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    GFEncodingComposite encoding(GFFont(), GFCMapCID::Predefined("Identity-H"));
    std::vector<uint16_t> text;
    // Identity-H's own collection (Adobe-Identity) has no texts.
    EXPECT_FALSE(encoding.GetText({1, 2}, text));
    EXPECT_TRUE(text.empty());
    encoding.SetCollection("Adobe", "Test1");
    EXPECT_TRUE(encoding.GetText({1, 2}, text));
    EXPECT_EQ(text, std::vector<uint16_t>({0x41}));
    EXPECT_TRUE(encoding.GetCIDText(3, text));
    EXPECT_EQ(text, std::vector<uint16_t>({0x3042}));
    encoding.SetToUnicode(GFCMapCID::Parse(GBuffer(toUnicode.data(), static_cast<int32_t>(toUnicode.size()))));
    EXPECT_TRUE(encoding.GetText({2, 2}, text));
    EXPECT_EQ(text, std::vector<uint16_t>({0x66, 0x69}));
    EXPECT_TRUE(encoding.GetText({3, 2}, text));
    EXPECT_EQ(text, std::vector<uint16_t>({0x3042}));
    // A code of no codespace has no CID and no text.
    EXPECT_FALSE(encoding.GetText({3, 1}, text));
    EXPECT_FALSE(encoding.GetText({9, 2}, text));
}

// By default the CMaps and the CIDs' texts are read where the platform
// says the system installs them.
TEST(GFFontNamesTest, TheInstalledResourcesAreWhereThePlatformSays) {
    std::vector<std::string> folders;
    ASSERT_EQ(ovplatform::CMapResourceFolders(folders), 0);
    std::string tables;
    ASSERT_EQ(ovplatform::CIDToUnicodeFolder(tables), 0);
    EXPECT_EQ(GFFontSystem::GetCMapFolders(), folders);
    EXPECT_EQ(GFFontSystem::GetCIDToUnicodeFolder(), tables);
}
