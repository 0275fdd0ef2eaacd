// The characters of simple fonts' codes: from the ToUnicode map, else the
// program's own Unicode cmap, else the glyph name; ligatures give all their
// letters through the text iterator; a non-symbolic TrueType font finds the
// glyphs that Differences names through the program's post table, else its
// Unicode cmap. Programs are cut from DejaVu Sans with fontTools (the
// corpus test of the collecting visitors holds the extraction to
// pdftotext's).
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GFEncoding.h"
#include "GFFont.h"
#include "GFFontProgramBuilder.h"
#include "GOContent.h"
#include "GOInitialize.h"
#include "GOSimpleFontResource.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "GOTextTestSupport.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "OvTestSupport.h"

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A TrueType program of A, B, C, f and i: "post" keeps the glyph names
// ("names") or drops them ("nonames"); "mac" adds a Macintosh table that
// maps 0x41 to A; "symbol" gives a symbolic table (3,0) that maps 0xF021 to
// B beside the Unicode table, which maps U+00C9 to B too.
const char* const kUnicodeFontScript = R"PY(
import sys
try:
    from fontTools import subset, ttLib
    from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
except ImportError:
    sys.exit(77)
out, kind = sys.argv[1], sys.argv[2]
f = ttLib.TTFont(sys.argv[3])
o = subset.Options(); o.glyph_names = True; o.layout_features = ['*']
s = subset.Subsetter(o); s.populate(unicodes=[0x41, 0x42, 0x43, 0x66, 0x69]); s.subset(f)
tables = []
st = CmapSubtable.newSubtable(4); st.platformID = 3; st.platEncID = 1; st.language = 0
st.cmap = {0x41: 'A', 0x42: 'B', 0x43: 'C', 0x66: 'f', 0x69: 'i'}
if 'symbol' in kind:
    st.cmap[0xC9] = 'B'
tables.append(st)
if 'mac' in kind:
    m = CmapSubtable.newSubtable(6); m.platformID = 1; m.platEncID = 0; m.language = 0
    m.cmap = {0x41: 'A', 0x42: 'B', 0x43: 'C'}; tables.append(m)
if 'symbol' in kind:
    m = CmapSubtable.newSubtable(4); m.platformID = 3; m.platEncID = 0; m.language = 0
    m.cmap = {0xF021: 'B'}; tables.append(m)
f['cmap'].tables = tables
if 'nonames' in kind:
    f['post'].formatType = 3.0
f.save(out)
)PY";

class GOSimpleFontUnicodeTest : public gotexttest::TextTest {
protected:
    GAStream Stream(const std::string& data, const GADict& dict = GADict()) {
        GADict d = dict.IsValid() ? dict : GADict(fDoc, kGADirect);
        return GAStream(fDoc, d, GBuffer(data.data(), static_cast<int32_t>(data.size())), GTable<GAFilter>(),
                        kGAIndirect);
    }
    // A ToUnicode map of bfchar entries ("<01> <0041>").
    GAStream ToUnicode(const std::string& codespace, const std::vector<std::string>& entries) {
        std::string map = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                          "/CMapName /Test def /CMapType 2 def\n1 begincodespacerange\n" +
                          codespace + "\nendcodespacerange\n" + std::to_string(entries.size()) + " beginbfchar\n";
        for (const std::string& e : entries) map += e + "\n";
        map += "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        return Stream(map);
    }
    // A font of `subtype` with the Differences names from code 1 on.
    GADict Font(const char* subtype, const std::vector<const char*>& names) {
        GADict font(fDoc, kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name(subtype));
        font.Put(GName("BaseFont"), Name("NoSuchFontAnywhere"));
        GADict encoding(fDoc, kGADirect);
        GAArray differences(fDoc, kGADirect);
        differences.Append(Num(1));
        for (const char* name : names) differences.Append(Name(name));
        encoding.Put(GName("Differences"), differences);
        font.Put(GName("Encoding"), encoding);
        return font;
    }
    GOSimpleFontResource* Resource(const GADict& font) {
        return dynamic_cast<GOSimpleFontResource*>(fFactory->CreateFontResource(font));
    }
    // The characters the iterator gives each glyph of `bytes` shown in the
    // font, joined by "|", and the first of each by GetUnicode.
    std::string Walk(GOSimpleFontResource* font, const std::string& bytes, std::vector<int32_t>* firsts = nullptr) {
        GOText text(GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), font);
        text.SetFontSize(10);
        GOTextIterator it(text);
        std::string out;
        while (it.Next()) {
            if (!out.empty()) out += "|";
            GString unicode;
            if (it.GetUnicodeText(unicode))
                out += GBufferToStdString(unicode.Converted(GUTF8Encoding::Instance()));
            if (firsts) firsts->push_back(it.GetUnicode());
        }
        return out;
    }
    static std::string UTF8(const std::vector<uint16_t>& units) {
        GBuffer buffer;
        for (uint16_t u : units) buffer.AppendUnit(static_cast<char16_t>(u));
        return GBufferToStdString(GString(buffer, GUnicodeEncoding::Instance()).Converted(GUTF8Encoding::Instance()));
    }
    // A program of the script's kind; false (the test skipped) without
    // fontTools or DejaVu Sans.
    bool MakeProgram(const std::string& kind, std::string& program) {
        if (!ovtest::HaveTool("/usr/bin/python3") || access(kDejaVu, R_OK) != 0) return false;
        const std::string path = fScratch.File(kind + ".ttf");
        std::ofstream(fScratch.File("font.py")) << kUnicodeFontScript;
        if (ovtest::RunTool({"/usr/bin/python3", fScratch.File("font.py"), path, kind, kDejaVu}) != 0) return false;
        program = ovtest::ReadFileBytes(path);
        return !program.empty();
    }
    void Embed(GADict& font, const std::string& program, int flags) {
        GADict descriptor(fDoc, kGADirect);
        descriptor.Put(GName("Type"), Name("FontDescriptor"));
        descriptor.Put(GName("Flags"), Num(flags));
        descriptor.Put(GName("FontFile2"), Stream(program));
        font.Put(GName("FontDescriptor"), descriptor);
    }

    ovtest::ScratchDir fScratch;
};

}  // namespace

// Codes whose glyph names say nothing take their characters from the
// ToUnicode map alone, in one-byte form or, as some producers write the
// maps of one-byte fonts, in two-byte form; a code the map leaves out goes
// by its name.
TEST_F(GOSimpleFontUnicodeTest, AToUnicodeOnlyFontGivesTheMapsCharacters) {
    GADict font = Font("Type1", {"g1", "g2", "g3", "B", "g5"});
    font.Put(GName("ToUnicode"), ToUnicode("<00> <FF>", {"<01> <0041>", "<02> <00E9>", "<03> <D83DDE00>"}));
    GOSimpleFontResource* resource = Resource(font);
    ASSERT_NE(resource, nullptr);
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {{1, "A"}, {2, "\xC3\xA9"}, {3, "\xF0\x9F\x98\x80"}, {4, "B"}, {5, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<uint16_t> units;
        EXPECT_EQ(resource->GetUnicodeOfCode(c.code, units), *c.text != 0);
        EXPECT_EQ(UTF8(units), c.text);
    }
    // The map outranks the name, and the sources can be asked one by one.
    GADict named = Font("Type1", {"A"});
    named.Put(GName("ToUnicode"), ToUnicode("<0000> <FFFF>", {"<0001> <0058>"}));
    GOSimpleFontResource* both = Resource(named);
    std::vector<uint16_t> units;
    ASSERT_TRUE(both->GetUnicodeOfCode(1, units));
    EXPECT_EQ(UTF8(units), "X");
    ASSERT_TRUE(both->GetUnicodeOfCode(1, units, GOSimpleFontResource::kUnicodeFromName));
    EXPECT_EQ(UTF8(units), "A");
    // The text iterator and the text encoding read the same characters, and
    // text converts back to the codes.
    EXPECT_EQ(Walk(resource, "\x01\x02\x04\x05"), "A|\xC3\xA9|B|");
    GBuffer codes;
    EXPECT_EQ(resource->GetTextEncoding()->ConvertFrom(GBuffer(u"A\u00E9", 4), GUnicodeEncoding::Instance(), codes),
              kEncodingExact);
    EXPECT_EQ(GBufferToStdString(codes), "\x01\x02");
}

// A ligature glyph gives all its letters, whether its name spells them or
// the ToUnicode map does; GetUnicode keeps answering the first.
TEST_F(GOSimpleFontUnicodeTest, ALigatureGivesEveryLetter) {
    GADict font = Font("Type1", {"f_i", "fi", "uniFB01", "f_f_l", "g5", "T_h"});
    font.Put(GName("ToUnicode"), ToUnicode("<00> <FF>", {"<05> <00660069>"}));
    GOSimpleFontResource* resource = Resource(font);
    ASSERT_NE(resource, nullptr);
    std::vector<int32_t> firsts;
    EXPECT_EQ(Walk(resource, "\x01\x02\x03\x04\x05\x06", &firsts), "fi|fi|fi|ffl|fi|Th");
    // The encoding keeps the ligature's own character where the name names
    // one, so that text holding it converts back.
    EXPECT_EQ(firsts, (std::vector<int32_t>{'f', 0xFB01, 0xFB01, 'f', 'f', 'T'}));
    GBuffer codes;
    EXPECT_EQ(resource->GetTextEncoding()->ConvertFrom(GBuffer(u"\uFB01", 2), GUnicodeEncoding::Instance(), codes),
              kEncodingExact);
    EXPECT_EQ(GBufferToStdString(codes), "\x02");
}

// A non-symbolic TrueType font finds the glyph that Differences names by
// the program's glyph name, else through its Unicode cmap, even where its
// Macintosh table maps the code to another glyph.
TEST_F(GOSimpleFontUnicodeTest, ANonSymbolicTrueTypeAppliesItsDifferences) {
    for (const char* kind : {"names", "nonames", "names-mac", "nonames-mac"}) {
        SCOPED_TRACE(kind);
        std::string program;
        if (!MakeProgram(kind, program)) GTEST_SKIP() << "needs python3, fontTools and DejaVu Sans";
        const GFFont parsed = GFFont::FromBuffer(GBuffer(program.data(), static_cast<int32_t>(program.size())));
        GADict font(fDoc, kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name("TrueType"));
        font.Put(GName("BaseFont"), Name("DejaVuCut"));
        GADict encoding(fDoc, kGADirect);
        encoding.Put(GName("BaseEncoding"), Name("WinAnsiEncoding"));
        GAArray differences(fDoc, kGADirect);
        differences.Append(Num(65));
        differences.Append(Name("B"));
        differences.Append(Name("C"));
        encoding.Put(GName("Differences"), differences);
        font.Put(GName("Encoding"), encoding);
        Embed(font, program, 32);
        GOSimpleFontResource* resource = Resource(font);
        ASSERT_NE(resource, nullptr);
        const uint32_t b = parsed.GlyphByUnicode('B'), c = parsed.GlyphByUnicode('C');
        ASSERT_NE(b, 0u);
        EXPECT_EQ(resource->GetGlyph(65), b);
        EXPECT_EQ(resource->GetGlyph(66), c);
        EXPECT_EQ(resource->GetGlyph(67), c);
        EXPECT_EQ(Walk(resource, "ABC"), "B|C|C");
    }
}

// A symbolic TrueType font without an Encoding reaches its glyphs through
// the symbolic table; the Unicode cmap then says what the glyph is, ahead of
// the standard name the code would have.
TEST_F(GOSimpleFontUnicodeTest, TheProgramsUnicodeCmapComesBeforeTheGlyphList) {
    std::string program;
    if (!MakeProgram("names-symbol", program)) GTEST_SKIP() << "needs python3, fontTools and DejaVu Sans";
    GADict font(fDoc, kGAIndirect);
    font.Put(GName("Type"), Name("Font"));
    font.Put(GName("Subtype"), Name("TrueType"));
    font.Put(GName("BaseFont"), Name("DejaVuCut"));
    Embed(font, program, 4);
    GOSimpleFontResource* resource = Resource(font);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetGlyphName(0x21), "exclam");
    std::vector<uint16_t> units;
    ASSERT_TRUE(resource->GetUnicodeOfCode(0x21, units));
    // B is reached from U+0042 first: of the characters that share a
    // glyph, the first.
    EXPECT_EQ(UTF8(units), "B");
    ASSERT_TRUE(resource->GetUnicodeOfCode(0x21, units, GOSimpleFontResource::kUnicodeFromName));
    EXPECT_EQ(UTF8(units), "!");
    EXPECT_EQ(resource->GetEncodingName(), "BuiltInEncoding");
}

// The Differences of a symbolic font that names no base encoding go over
// its embedded program's own encoding: the codes they leave keep the
// program's names and characters, and the font reports that encoding.
TEST_F(GOSimpleFontUnicodeTest, ASymbolicFontsDifferencesGoOverItsProgramsEncoding) {
    const std::string path = "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1";
    const std::string program = ovtest::ReadFileBytes(path);
    if (program.empty()) GTEST_SKIP() << path << " not installed";
    for (const int flags : {4, 32}) {
        SCOPED_TRACE(flags);
        GADict font = Font("Type1", {"A"});
        GADict descriptor(fDoc, kGADirect);
        descriptor.Put(GName("Flags"), Num(flags));
        descriptor.Put(GName("FontFile"), Stream(program));
        font.Put(GName("FontDescriptor"), descriptor);
        GOSimpleFontResource* resource = Resource(font);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->GetGlyphName(1), "A");
        EXPECT_EQ(resource->GetGlyphName('q'), flags == 4 ? "theta" : "q");
        EXPECT_EQ(Walk(resource, "q"), flags == 4 ? "\xCE\xB8" : "q");
        EXPECT_EQ(resource->GetEncodingName(), flags == 4 ? "BuiltInEncoding" : "StandardEncoding");
    }
}

// Re-encoding a font over a Type 1 program embeds the program in its three
// parts and names every code's glyph by the program's own name, so that the
// codes keep their glyphs and characters.
TEST_F(GOSimpleFontUnicodeTest, ReencodingAType1FontKeepsItsGlyphs) {
    const std::string path = "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1";
    const std::string program = ovtest::ReadFileBytes(path);
    if (program.empty()) GTEST_SKIP() << path << " not installed";
    GADict font(fDoc, kGAIndirect);
    font.Put(GName("Type"), Name("Font"));
    font.Put(GName("Subtype"), Name("Type1"));
    font.Put(GName("BaseFont"), Name("SymbolAlike"));
    GADict descriptor(fDoc, kGADirect);
    descriptor.Put(GName("Flags"), Num(4));
    descriptor.Put(GName("FontFile"), Stream(program));
    font.Put(GName("FontDescriptor"), descriptor);
    GOSimpleFontResource* resource = Resource(font);
    ASSERT_NE(resource, nullptr);
    const uint32_t theta = resource->GetGlyph('q');
    ASSERT_NE(theta, 0u);
    GFFont source;
    ASSERT_TRUE(resource->GetFontProgramForBuilder(source));
    std::unique_ptr<GFEncoding> glyphs = resource->GetGlyphEncoding();
    ASSERT_NE(glyphs, nullptr);
    GFFontProgramBuilder builder(source);
    GFBuilderReport report;
    builder.AddCode(GBuffer("a", 1), *glyphs, report);
    EXPECT_TRUE(report.problems.empty());
    ASSERT_TRUE(resource->ApplyFontProgram(builder));

    GAObject value;
    font.Get(value, GName("FontDescriptor"));
    ASSERT_EQ(value.GetType(), kGADict);
    GAObject file;
    GADict(value).Get(file, GName("FontFile"));
    ASSERT_EQ(file.GetType(), kGAStream);
    GADict fileDict;
    GAStream(file).GetDict(fileDict);
    for (const char* key : {"Length1", "Length2", "Length3"}) {
        GAObject length;
        fileDict.Get(length, GName(key));
        EXPECT_EQ(length.GetType(), kGANumber) << key;
    }
    EXPECT_EQ(resource->GetGlyphName('q'), "theta");
    EXPECT_EQ(resource->GetGlyph('q'), theta);
    std::vector<uint16_t> units;
    ASSERT_TRUE(resource->GetUnicodeOfCode('q', units));
    EXPECT_EQ(UTF8(units), "\xCE\xB8");
}

// A symbolic TrueType font without an Encoding whose program has a
// Macintosh table and no symbolic one reports that table's encoding; with a
// symbolic table it reports the program's built-in one.
TEST_F(GOSimpleFontUnicodeTest, ASymbolicTrueTypeReportsTheEncodingOfItsCmap) {
    const struct {
        const char* kind;
        const char* encoding;
    } cases[] = {{"names-mac", "MacRomanEncoding"}, {"names-symbol", "BuiltInEncoding"}, {"names", "BuiltInEncoding"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string program;
        if (!MakeProgram(c.kind, program)) GTEST_SKIP() << "needs python3, fontTools and DejaVu Sans";
        GADict font(fDoc, kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name("TrueType"));
        font.Put(GName("BaseFont"), Name("DejaVuCut"));
        Embed(font, program, 4);
        GOSimpleFontResource* resource = Resource(font);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->GetEncodingName(), c.encoding);
    }
}
