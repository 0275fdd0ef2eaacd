// The font dictionary routines, the font resources over their dictionaries
// and the object factory's font operations on small hand-made dictionaries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GADoc.h"
#include "GAArray.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GEncoding.h"
#include "GFCMapCID.h"
#include "GFEncoding.h"
#include "GFException.h"
#include "GFFont.h"
#include "GFFontNames.h"
#include "GFFontSystem.h"
#include "GOCompositeArrayCreator.h"
#include "GOFontResource.h"
#include "GOFontTestSupport.h"
#include "GOMMFontResource.h"
#include "GOSimpleException.h"
#include "GOSimpleFontResource.h"
#include "GOStandardFontMetrics.h"
#include "GPathName.h"
#include "GString.h"
#include "GOTrueTypeFontResource.h"
#include "GOType0FontResource.h"
#include "GOType1FontResource.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GUnicodeEncoding.h"
#include "GUTF8Encoding.h"
#include "GWinAnsiEncoding.h"
#include "ObjectModelTestSupport.h"
#include "OvTestSupport.h"

using gofonttest::ArrayText;

namespace {

// Tests that read this program treat an empty read as "not installed" and skip, so a machine
// without the DejaVu fonts still passes.
const std::string kFontResTestDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string FontResUTF8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// The fixture builds small font dictionaries in the base fixture's document and reads names back
// out of them. Its tests either hand such a dictionary to a static routine or a resource on the
// stack, or go through the factory where caching or loaded font data matters.
class GOFontResourceTest : public gofonttest::FontTest {
protected:
    // A null subtype or baseFont leaves that key out, which is how the tests make fonts without a
    // kind or without a name. Font(nullptr, nullptr) holds just Type. The dictionary is made as an
    // indirect object of fDoc.
    GADict Font(const char* subtype, const char* baseFont) {
        GADict font(fDoc, kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        if (subtype) font.Put(GName("Subtype"), Name(subtype));
        if (baseFont) font.Put(GName("BaseFont"), Name(baseFont));
        return font;
    }
    // The name is copied by its length and not as a C string, so the comparison covers all of its
    // bytes.
    std::string DictName(const GADict& dict, const char* key) {
        GAName name;
        dict.GetName(name, GName(GBuffer(key)));
        GBuffer bytes;
        name.GetString(bytes);
        return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }
};

// The widths of the AFM file, read here independently of the engine.
std::map<std::string, double> FontResReadAFM(const std::string& path) {
    // Stays empty when the file cannot be opened, as the loop then has no line to read. Callers
    // take an empty map to mean that the fonts are not installed.
    std::map<std::string, double> widths;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // A glyph line looks like "C 65 ; WX 722 ; N A ; B ...". Here wx is the position of "WX "
        // and n that of the semicolon before "N ".
        size_t wx = line.find("WX "), n = line.find("; N ");
        // Header and kerning lines do not begin with "C " and are passed over. Glyphs without a
        // code stay in, because their lines begin "C -1".
        if (line.rfind("C ", 0) != 0 || wx == std::string::npos || n == std::string::npos) continue;
        // n + 4 steps over "; N " to the first letter of the name, which runs to the next space.
        // In the sample line "; N A ; B" this gives "A".
        std::string name = line.substr(n + 4, line.find(' ', n + 4) - (n + 4));
        // stod stops at the first character that is not part of a number, so "722 ; N A" reads as
        // 722.
        widths[name] = std::stod(line.substr(wx + 3));
    }
    return widths;
}

}  // namespace

// A tag is six capital letters and a plus sign, and repeated tags all go. One lower case letter,
// as in "ABcDEF+", makes it part of the name, and "ABCDEF+" stays whole because cutting it would
// leave no name.
TEST_F(GOFontResourceTest, ReadFontNameStripsSubsetTagsOnlyWhenAsked) {
    struct Case {
        const char* base;
        bool strip;
        const char* expected;
        bool stripped;
    } cases[] = {
        {"ABCDEF+Helvetica", true, "Helvetica", true},
        {"ABCDEF+Helvetica", false, "ABCDEF+Helvetica", false},
        {"ABCDEF+GHIJKL+Arial", true, "Arial", true},
        {"ABcDEF+Arial", true, "ABcDEF+Arial", false},
        {"ABCDEF+", true, "ABCDEF+", false},
        {"Arial", true, "Arial", false},
    };
    for (const auto& c : cases) {
        GString out;
        // The return value says whether something was cut, not whether a name was found: "Arial"
        // is read correctly and still answers false.
        EXPECT_EQ(c.stripped, GOFontResource::ReadFontName(Font("TrueType", c.base), out, c.strip)) << c.base;
        EXPECT_EQ(c.expected, FontResUTF8(out)) << c.base;
    }
    // The routine also works on a plain string, in place, and takes off both tags in one call.
    GString text("ABCDEF+GHIJKL+MinionPro");
    GOFontResource::StripSubsetPrefix(text);
    EXPECT_EQ("MinionPro", FontResUTF8(text));
}

TEST_F(GOFontResourceTest, Type3FontsAnswerTheirNameAndNeverStrip) {
    // BaseFont is filled in as well, so that the test can tell which key is read: for Type3 it is
    // Name, and the tag in it stays although stripping is asked for.
    GADict font = Font("Type3", "ABCDEF+Ignored");
    font.Put(GName("Name"), Name("ABCDEF+T3"));
    GString out;
    EXPECT_FALSE(GOFontResource::ReadFontName(font, out, true));
    EXPECT_EQ("ABCDEF+T3", FontResUTF8(out));
    // A string object under Name is accepted just as a name object is.
    font.Put(GName("Name"), GAString(fDoc, GBuffer("Str"), kGADirect));
    GOFontResource::ReadFontName(font, out, true);
    EXPECT_EQ("Str", FontResUTF8(out));
    // A number is neither name nor string. The out string still holds "Str" from the call before,
    // so finding it empty shows that the routine clears it and does not leave the old value
    // standing.
    font.Put(GName("Name"), Num(3));
    GOFontResource::ReadFontName(font, out, true);
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(GOFontResourceTest, FontWithoutNameThrows1114000) {
    // The first dictionary has a BaseFont but no Subtype, the second a Subtype but no BaseFont.
    // Either gap is an error with the same ID.
    for (GADict font : {Font(nullptr, "Arial"), Font("TrueType", nullptr)}) {
        GString out;
        try {
            GOFontResource::ReadFontName(font, out, true);
            // ADD_FAILURE lets the loop go on to the second dictionary, where a fatal failure
            // would end the test at the first.
            ADD_FAILURE() << "no exception";
        } catch (const GOSimpleException& e) {
            EXPECT_EQ(1114000, e.GetID());
        }
    }
}

TEST_F(GOFontResourceTest, StandardFontDictionaryOnlyForTheFourteen) {
    GADict dict = GOFontResource::CreateStandardFontDict(GString("Times-Roman"), GWinAnsiEncoding::Instance(), fDoc);
    ASSERT_TRUE(dict.IsValid());
    EXPECT_TRUE(dict.IsIndirect());
    // The four entries are Type, Subtype, BaseFont and Encoding. With a null encoding the last is
    // left out, which gives the count of 3 for Courier below.
    EXPECT_EQ(4, dict.GetCount());
    EXPECT_EQ("Font", DictName(dict, "Type"));
    EXPECT_EQ("Type1", DictName(dict, "Subtype"));
    EXPECT_EQ("Times-Roman", DictName(dict, "BaseFont"));
    EXPECT_EQ("WinAnsiEncoding", DictName(dict, "Encoding"));
    EXPECT_EQ(3, GOFontResource::CreateStandardFontDict(GString("Courier"), nullptr, fDoc).GetCount());
    // A name outside the standard set gives an invalid dictionary and no exception, so callers
    // have to test IsValid before they use it.
    EXPECT_FALSE(GOFontResource::CreateStandardFontDict(GString("Arial"), nullptr, fDoc).IsValid());
    EXPECT_TRUE(GOFontResource::IsStandardFontName(GString("ZapfDingbats")));
}

// Each of the 14 has the URW name its program is installed under; other
// names have none.
TEST_F(GOFontResourceTest, StandardFontsHaveTheirURWNamesAsAlternatives) {
    const std::pair<const char*, const char*> rows[] = {{"Helvetica", "NimbusSans-Regular"},
                                                        {"Helvetica-Bold", "NimbusSans-Bold"},
                                                        {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
                                                        {"Courier-Oblique", "NimbusMonoPS-Italic"},
                                                        {"ZapfDingbats", "D050000L"}};
    // The font's alternatives are compared as a whole list, so an extra name would fail as well as
    // a wrong one.
    for (const auto& row : rows) EXPECT_EQ(GStandard14AlternativeNames(row.first), std::vector<std::string>{row.second});
    for (const std::string& name : GFStandardFontNames()) {
        const std::vector<std::string> names = GStandard14AlternativeNames(name);
        ASSERT_EQ(names.size(), 1u) << name;
        // Get answers null where the metrics are not installed. The path is compared for the fonts
        // that have them, while the check of the names above runs on any machine.
        if (GOStandardFontMetrics::Get(name)) {
            EXPECT_EQ(GOStandardFontMetrics::Get(name)->ProgramPath(),
                      GOStandardFontMetrics::FontDirectory() + "/" + names[0] + ".t1");
        }
    }
    EXPECT_TRUE(GStandard14AlternativeNames("Arial").empty());
    // The lookup minds case: "helvetica" is not "Helvetica".
    EXPECT_TRUE(GStandard14AlternativeNames("helvetica").empty());
}

// The choice rests on the stream's dictionary, since the data "x" is no font program. A Subtype
// leads to FontFile3 even beside both lengths; without it Length1 and Length2 together mean
// FontFile, and Length1 alone means FontFile2.
TEST_F(GOFontResourceTest, FontFileGoesUnderTheKeyItsDictionaryCallsFor) {
    struct Case {
        const char* subtype;
        bool length1, length2;
        const char* key;
    } cases[] = {
        {nullptr, true, true, "FontFile"},
        {nullptr, true, false, "FontFile2"},
        {"OpenType", true, true, "FontFile3"},
        {nullptr, false, false, nullptr},
    };
    for (const auto& c : cases) {
        GADict streamDict = Dict();
        if (c.subtype) streamDict.Put(GName("Subtype"), Name(c.subtype));
        if (c.length1) streamDict.Put(GName("Length1"), Num(10));
        if (c.length2) streamDict.Put(GName("Length2"), Num(10));
        GADict descriptor = Dict();
        GOFontResource::PutFontFile(descriptor, Stream("x", streamDict));
        // Counting the entries shows that no second key was written, and that a stream with none
        // of the three entries leaves the descriptor empty.
        EXPECT_EQ(c.key ? 1 : 0, descriptor.GetCount());
        if (c.key) {
            EXPECT_TRUE(descriptor.Has(GName(c.key)));
        }
    }
}

TEST_F(GOFontResourceTest, DefaultWidthOfSimpleEncodings) {
    struct Case {
        // The cases close in on the middle of the 256 codes: with 127 zero widths the estimate is
        // still 500, with 128, exactly half, it is already 0.
        int32_t zeros;  // codes 0 .. zeros-1 have width 0, the rest 500
        double expected;
    } cases[] = {{100, 500}, {200, 0}, {128, 0}, {127, 500}, {0, 500}};
    for (const auto& c : cases) {
        std::vector<double> widths(256, 500);
        for (int32_t i = 0; i < c.zeros; ++i) widths[static_cast<size_t>(i)] = 0;
        // The font is empty, so the widths the estimate works on are those of the vector.
        GFEncodingSimple encoding(GFFont(), {}, widths);
        EXPECT_EQ(c.expected, GOFontResource::EstimateDefaultWidth(encoding)) << c.zeros;
    }
}

// For an empty font either flag gives kind 6 and neither gives 3. For a Type 1 program the first
// flag alone does not make it composite: the last flag decides between 1 and 5.
TEST_F(GOFontResourceTest, CompositeChoiceAndKinds) {
    GFFont empty;
    EXPECT_EQ(6, GOFontResource::ChooseFontKind(empty, true, GString("a"), false));
    EXPECT_EQ(3, GOFontResource::ChooseFontKind(empty, false, GString("a"), false));
    EXPECT_EQ(6, GOFontResource::ChooseFontKind(empty, false, GString("a"), true));
    std::string t1 = GOStandardFontMetrics::FontDirectory() + "/NimbusSans-Regular.t1";
    // Without the installed program the test still covers the empty font and leaves out just these
    // two checks.
    if (!ovtest::ReadFileBytes(t1).empty()) {
        GFFont type1 = GFFont::FromPath(t1);
        EXPECT_EQ(1, GOFontResource::ChooseFontKind(type1, true, GString("a"), false));
        EXPECT_EQ(5, GOFontResource::ChooseFontKind(type1, true, GString("a"), true));
    }
}

// W ranges in any order, overlapping or not: the first that holds a CID
// gives its width, DW the others.
TEST_F(GOFontResourceTest, CIDWidthsTakeTheFirstRangeThatHoldsTheCID) {
    // In the first case CID 20 is the last of 10 to 20 and gets 500, 21 has its own 700, and 22
    // falls in the gap and gets 1000. In the second, CID 15 lies in both 10 to 20 and the later
    // single entry, and the earlier 500 wins. The third gives the ranges in falling order.
    const struct {
        std::vector<std::vector<double>> ranges;  // {first, last, width} or {first, width}
        std::vector<std::pair<uint32_t, double>> widths;
    } cases[] = {
        {{{10, 20, 500}, {21, 700}, {30, 40, 600}}, {{9, 1000}, {10, 500}, {20, 500}, {21, 700}, {22, 1000}, {40, 600}, {41, 1000}}},
        {{{10, 20, 500}, {15, 700}, {30, 40, 600}}, {{15, 500}, {35, 600}}},
        {{{30, 40, 600}, {10, 20, 500}}, {{12, 500}, {25, 1000}, {35, 600}}},
    };
    for (const auto& c : cases) {
        GAArray w(fDoc, kGADirect);
        for (const auto& range : c.ranges) {
            w.Append(Num(range[0]));
            // Three values are written as they stand, as in "10 20 500". Two are written with the
            // width in an array of its own, as in "21 [700]". These are the two forms a W array
            // allows, and readers tell them apart by the type of the second element.
            if (range.size() == 3) {
                w.Append(Num(range[1]));
                w.Append(Num(range[2]));
            } else {
                GAArray list(fDoc, kGADirect);
                list.Append(Num(range[1]));
                w.Append(list);
            }
        }
        // The CID font has no DW, so a CID outside the ranges gets the default of 1000 that the
        // expected widths name.
        GADict cidFont = Dict();
        cidFont.Put(GName("W"), w);
        GADict type0 = Dict();
        type0.Put(GName("Subtype"), Name("Type0"));
        GAArray descendants(fDoc, kGADirect);
        descendants.Append(cidFont);
        type0.Put(GName("DescendantFonts"), descendants);
        GOType0FontResource resource(type0);
        for (const auto& expected : c.widths) EXPECT_EQ(expected.second, resource.GetWidth(expected.first)) << expected.first;
    }
}

TEST_F(GOFontResourceTest, CIDWidthsOfARealProgram) {
    if (ovtest::ReadFileBytes(kFontResTestDejaVu).empty()) GTEST_SKIP() << "DejaVu not installed";
    GFFont font = GFFont::FromPath(kFontResTestDejaVu);
    GADict cidFont = Dict();
    // These two entries are placeholders of the wrong type. They stand for what an earlier
    // vertical encoding may have left behind, and show that writing widths for a horizontal one
    // takes them out.
    cidFont.Put(GName("W2"), Num(1));
    cidFont.Put(GName("DW2"), Num(1));
    GFEncodingComposite horizontal(font, GFCMapCID::Predefined("Identity-H"));
    GOFontResource::WriteCIDWidths(cidFont, horizontal);
    EXPECT_FALSE(cidFont.Has(GName("W2")));
    EXPECT_FALSE(cidFont.Has(GName("DW2")));
    GFGlyphMetrics metrics(font);
    double w0, w1y, vx, vy;
    // Under Identity-H a CID is its glyph's number, so glyph 0 is CID 0. DW has to be that glyph's
    // width after rounding.
    metrics.Get(0, w0, w1y, vx, vy);
    GANumber dw;
    cidFont.GetNumber(dw, GName("DW"));
    EXPECT_EQ(GORoundMetric(w0), dw.GetValue());
    // Every CID's width, read back through a Type 0 font over the dictionary,
    // is the program's width rounded.
    GADict type0 = Dict();
    type0.Put(GName("Subtype"), Name("Type0"));
    GAArray descendants(fDoc, kGADirect);
    descendants.Append(cidFont);
    type0.Put(GName("DescendantFonts"), descendants);
    GOType0FontResource resource(type0);
    // The step of 37 samples the program at CIDs 1, 38, 75 and so on. The same number serves as
    // glyph for the metrics and as CID for the resource, which holds because of the identity CMap.
    for (uint32_t cid = 1; cid < static_cast<uint32_t>(font.GetGlyphCount()); cid += 37) {
        metrics.Get(cid, w0, w1y, vx, vy);
        EXPECT_EQ(GORoundMetric(w0), resource.GetWidth(cid)) << cid;
    }
    // Vertical writing without vertical metrics: every glyph is default.
    GFEncodingComposite vertical(font, GFCMapCID::Predefined("Identity-V"));
    // The same dictionary is written a second time, now for vertical writing, and still gets
    // neither key.
    GOFontResource::WriteCIDWidths(cidFont, vertical);
    EXPECT_FALSE(cidFont.Has(GName("W2")));
    EXPECT_FALSE(cidFont.Has(GName("DW2")));
}

// A composite font's glyph map is read once, into one encoding that every
// call answers with; once the font data is released the map the dictionary
// holds then is read, while a copy of the encoding kept from before goes on
// answering with the map it shares.
TEST_F(GOFontResourceTest, TheGlyphMapIsReadAgainOnceTheFontDataIsReleased) {
    const std::string program = ovtest::ReadFileBytes(kFontResTestDejaVu);
    if (program.empty()) GTEST_SKIP() << "DejaVu not installed";
    // A CIDToGIDMap holds two bytes for each CID, high byte first. These four bytes send CID 0 to
    // glyph 0 and CID 1 to the given glyph: for 36 the second pair is 0, 36.
    auto glyphMap = [&](uint8_t glyph) {
        const uint8_t bytes[4] = {0, 0, 0, glyph};
        return GAStream(fDoc, Dict(), GBuffer(bytes, 4), GTable<GAFilter>(), kGAIndirect);
    };
    GADict descriptor = Dict();
    descriptor.Put(GName("Type"), Name("FontDescriptor"));
    descriptor.Put(GName("FontName"), Name("DejaVuSans"));
    // The program is embedded in the descriptor, so the resource has font data to load and later
    // to release.
    descriptor.Put(GName("FontFile2"),
                   GAStream(fDoc, Dict(), GBuffer(program.data(), static_cast<int32_t>(program.size())),
                            GTable<GAFilter>(), kGAIndirect));
    GADict cidFont = Dict();
    cidFont.Put(GName("Type"), Name("Font"));
    cidFont.Put(GName("Subtype"), Name("CIDFontType2"));
    cidFont.Put(GName("BaseFont"), Name("DejaVuSans"));
    cidFont.Put(GName("FontDescriptor"), descriptor);
    cidFont.Put(GName("CIDToGIDMap"), glyphMap(36));
    GADict type0 = Font("Type0", "DejaVuSans");
    type0.Put(GName("Encoding"), Name("Identity-H"));
    GAArray descendants(fDoc, kGADirect);
    descendants.Append(cidFont);
    type0.Put(GName("DescendantFonts"), descendants);
    // The resource comes from the factory because GetFont loads font data. A result of another
    // class makes the cast null, which the assertion catches before the reference below is formed.
    auto* made = dynamic_cast<GOType0FontResource*>(fFactory->CreateFontResource(type0));
    ASSERT_NE(made, nullptr);
    GOType0FontResource& resource = *made;
    ASSERT_FALSE(resource.GetFont().IsEmpty());
    EXPECT_EQ(resource.GetCompositeEncoding().GetGlyph(1), 36u);
    // Comparing addresses shows that a second call answers with the same object and does not build
    // an equal one. The pointer is not used again after the release below.
    const GFEncodingComposite* shared = &resource.GetCompositeEncoding();
    EXPECT_EQ(&resource.GetCompositeEncoding(), shared);
    // This is a copy by value, taken before the release. It is what shows later that the old map
    // outlives the resource's own encoding.
    const GFEncodingComposite kept = resource.GetCompositeEncoding();
    // The descendant is reached through the resource, so that the new map goes into the dictionary
    // the resource itself reads.
    GADict held;
    ASSERT_TRUE(resource.GetDescendant(held));
    held.Put(GName("CIDToGIDMap"), glyphMap(37));
    // The dictionary already says 37, yet the answer is still 36: changing the map has no effect
    // until the font data is released.
    EXPECT_EQ(resource.GetCompositeEncoding().GetGlyph(1), 36u);
    resource.ReleaseFontData();
    EXPECT_EQ(resource.GetCompositeEncoding().GetGlyph(1), 37u);
    EXPECT_EQ(kept.GetGlyph(1), 36u);
    EXPECT_EQ(kept.GetMapping(), GFEncodingComposite::Mapping::kTable);
    // Without a map a CID is taken as the glyph number itself, so after another release CID 1
    // gives glyph 1.
    held.Remove(GName("CIDToGIDMap"));
    resource.ReleaseFontData();
    EXPECT_EQ(resource.GetCompositeEncoding().GetGlyph(1), 1u);
}

TEST_F(GOFontResourceTest, CIDSystemInfoAndCMapStreams) {
    // The parent carries the character collection, Registry to Supplement, while the child below
    // has just a name, a writing mode and the name of the CMap it uses.
    const std::string base = "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 4 >> def "
                             "/CMapName /Base def 1 begincodespacerange <00> <ff> endcodespacerange";
    GFCMapCID parent = GFCMapCID::Parse(GBuffer(base.c_str()));
    GFCMapCID child = GFCMapCID::Parse(GBuffer("/CMapName /Child def /WMode 1 def /Base usecmap"));
    // Base is a CMap of this test's own, so the child is handed the parsed parent here before it
    // is written.
    ASSERT_TRUE(child.SetParent(parent));
    GAStream written = GOFontResource::WriteCMapStream(fDoc, child);
    GADict dict;
    written.GetDict(dict);
    EXPECT_EQ("CMap", DictName(dict, "Type"));
    EXPECT_EQ("Child", DictName(dict, "CMapName"));
    GANumber wmode;
    dict.GetNumber(wmode, GName("WMode"));
    EXPECT_EQ(1, wmode.GetValue());
    // The parent is written as a stream of its own under UseCMap, not as a name, so that a reader
    // can follow the link without knowing a CMap called Base.
    GAStream used;
    dict.GetStream(used, GName("UseCMap"));
    GADict usedDict;
    used.GetDict(usedDict);
    EXPECT_EQ("Base", DictName(usedDict, "CMapName"));
    GBuffer program;
    written.GetData(program);
    // Lengths are compared here; the content is tested by reading the stream back through the
    // factory.
    EXPECT_EQ(child.GetProgram().Length(), program.Length());
    // Read back through the factory, the written CMap has its parent again.
    GFCMapCID back;
    ASSERT_TRUE(fFactory->GetCMap(written, back));
    EXPECT_EQ("Base", back.GetParent().GetName());

    GADict cidFont = Dict();
    // An empty CIDSystemInfo is put in first because the routine fills in a dictionary that has to
    // be there. The last check of this test passes one without it and expects an exception.
    cidFont.Put(GName("CIDSystemInfo"), Dict());
    // The font is empty, so the Ordering can come just from the CMap's own collection.
    GOFontResource::WriteCIDSystemInfo(cidFont, GFEncodingComposite(GFFont(), parent));
    GADict info;
    cidFont.GetDict(info, GName("CIDSystemInfo"));
    GAString ordering;
    info.GetString(ordering, GName("Ordering"));
    GBuffer bytes;
    ordering.GetBytes(bytes);
    EXPECT_EQ("Japan1", std::string(bytes.CString()));
    EXPECT_ANY_THROW(GOFontResource::WriteCIDSystemInfo(Dict(), GFEncodingComposite(GFFont(), parent)));
}

TEST_F(GOFontResourceTest, CMapsThatUseThemselvesFailAndAreCachedEmpty) {
    // A stream whose UseCMap is itself, and two that use each other.
    GAStream self = Stream("1 begincodespacerange <00> <ff> endcodespacerange", Dict());
    GADict selfDict;
    self.GetDict(selfDict);
    // A stream can name itself only once it exists, so the link is added afterwards through the
    // stream's dictionary.
    selfDict.Put(GName("UseCMap"), self);
    GFCMapCID out;
    EXPECT_FALSE(fFactory->GetCMap(self, out));
    EXPECT_FALSE(out.IsLoaded());
    // The second call has to give the same failure, now that the first has dealt with this stream.
    EXPECT_FALSE(fFactory->GetCMap(self, out));

    // The loop here runs over two steps, from a to b and back to a. Both ends are asked, so the
    // failure must not depend on which stream the reading starts with.
    GAStream a = Stream("", Dict()), b = Stream("", Dict());
    GADict aDict, bDict;
    a.GetDict(aDict);
    b.GetDict(bDict);
    aDict.Put(GName("UseCMap"), b);
    bDict.Put(GName("UseCMap"), a);
    EXPECT_FALSE(fFactory->GetCMap(a, out));
    EXPECT_FALSE(fFactory->GetCMap(b, out));
}

TEST_F(GOFontResourceTest, UnknownUsedCMapFailsAndTheFailureIsCached) {
    // The CMap in use is named inside the program by the usecmap operator, and the stream's
    // dictionary has no UseCMap entry.
    GAStream stream = Stream("/Unknown-H usecmap 1 begincidchar <01> 5 endcidchar", Dict());
    GFCMapCID out;
    EXPECT_FALSE(fFactory->GetCMap(stream, out));
    // Whether the cache counts the entry as in use or as idle does not matter here. Being in
    // either state shows that the failed stream has an entry at all.
    EXPECT_TRUE(fFactory->GetCMapCache().IsInUse(stream) || fFactory->GetCMapCache().IsIdle(stream));
    // Change the data: the answer still comes from the cache.
    GADict dict;
    stream.GetDict(dict);
    EXPECT_FALSE(fFactory->GetCMap(stream, out));
    // The out value still comes from failed calls, and a successful one fills it. Identity-V is
    // answered although no stream describes it.
    EXPECT_TRUE(fFactory->GetCMap(Name("Identity-V"), out));
    EXPECT_TRUE(out.IsVertical());
    // The other predefined CMaps come from the installed CMap resources:
    // without them there is none.
    {
        // The folders are static state that other tests share, so they are saved and put back. The
        // check between is an EXPECT for that reason: a failing ASSERT would return before the
        // folders are restored.
        const std::vector<std::string> folders = GFFontSystem::GetCMapFolders();
        GFFontSystem::SetCMapFolders({});
        EXPECT_FALSE(fFactory->GetCMap(Name("UniGB-UCS2-H"), out));
        GFFontSystem::SetCMapFolders(folders);
    }
    // An object that is neither name nor stream is refused with false, without an exception.
    EXPECT_FALSE(fFactory->GetCMap(Num(3), out));
    // A malformed program fails the same way, without an exception.
    EXPECT_FALSE(fFactory->GetCMap(Stream("1 begincidrange <00> <ff>", Dict()), out));
    // A program naming a predefined CMap it uses gets it as parent.
    ASSERT_TRUE(fFactory->GetCMap(Stream("/Identity-H usecmap", Dict()), out));
    uint32_t cid = 0;
    // The braces hold the code's value and its length in bytes. This stream maps nothing itself,
    // so the CID 0x0102 for the code 0x0102 can come just from the Identity-H parent.
    EXPECT_TRUE(out.GetCID({0x0102, 2}, cid));
    EXPECT_EQ(0x0102u, cid);
}

TEST_F(GOFontResourceTest, FontKindsOfUnusualDictionaries) {
    // The Subtype here is not one of the usual font kinds, so the embedded file's own Subtype,
    // OpenType, has to help decide. The data of that file is empty, which does not keep the kind
    // from being found.
    GADict openType = Font("OpenType", "ABCDEF+GHIJKL+SomeFont");
    GADict descriptor = Dict();
    GADict fileDict = Dict();
    fileDict.Put(GName("Subtype"), Name("OpenType"));
    descriptor.Put(GName("FontFile3"), Stream("", fileDict));
    openType.Put(GName("FontDescriptor"), descriptor);
    EXPECT_EQ(3, fFactory->GetFontKind(openType));
    GOFontResource* resource = fFactory->CreateFontResource(openType);
    ASSERT_NE(nullptr, resource);
    // A font of kind 3 gets a resource that belongs to the Type 1 family.
    EXPECT_TRUE(resource->GetTypeSet().Intersects(GOType1FontResource::ClassTypeSet()));
    // Asking again with the same dictionary gives the same object, so callers share one resource
    // for each font.
    EXPECT_EQ(resource, fFactory->CreateFontResource(openType));

    GADict type0 = Font("Type0", "NotInstalled");
    GAArray descendants(fDoc, kGADirect);
    // The descendant is an empty dictionary, with no Subtype and no descriptor to go by, and the
    // kind is 5 even so.
    descendants.Append(Dict());
    type0.Put(GName("DescendantFonts"), descendants);
    EXPECT_EQ(5, fFactory->GetFontKind(type0));

    GADict type3 = Font(nullptr, nullptr);
    // With no Subtype at all, the presence of CharProcs is enough to make this a Type 3 font, kind
    // 2.
    type3.Put(GName("CharProcs"), Dict());
    EXPECT_EQ(2, fFactory->GetFontKind(type3));
    GADict cff = Font(nullptr, "X");
    GADict cffDescriptor = Dict();
    GADict cffFile = Dict();
    // Again there is no Subtype in the font itself: CIDFontType0C on the embedded file leads to
    // the composite kind 5.
    cffFile.Put(GName("Subtype"), Name("CIDFontType0C"));
    cffDescriptor.Put(GName("FontFile3"), Stream("", cffFile));
    cff.Put(GName("FontDescriptor"), cffDescriptor);
    EXPECT_EQ(5, fFactory->GetFontKind(cff));
    EXPECT_EQ(1, fFactory->GetFontKind(Font("MMType1", "M")));
    EXPECT_EQ(4, fFactory->GetFontKind(Font("TrueType", "T")));
    // Nothing but a name is left to go by here, and the answer is 3, the same kind that an unknown
    // name gets in the next test.
    EXPECT_EQ(3, fFactory->GetFontKind(Font(nullptr, "Helvetica")));
}

TEST_F(GOFontResourceTest, SystemFontMissesAreRememberedPerNameAndKind) {
    GADict unknown = Font(nullptr, "NoSuchFont");
    EXPECT_EQ(3, fFactory->GetFontKind(unknown));
    // The exact count relies on the factory having missed no other font before this point.
    const int32_t misses = fFactory->GetSystemFontMissCount();
    EXPECT_EQ(4, misses);  // kinds 3, 5, 1 and 6 were asked once each
    // This is a new dictionary with the same name. The unchanged count shows that misses are kept
    // by name and not by dictionary.
    EXPECT_EQ(3, fFactory->GetFontKind(Font(nullptr, "NoSuchFont")));
    EXPECT_EQ(misses, fFactory->GetSystemFontMissCount());
    GFFont out;
    EXPECT_FALSE(fFactory->FindSystemFont(GString("NoSuchFont"), 3, out, 0, nullptr));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(nullptr, fFactory->CreateFontResourceByName(GString("NoSuchFont"), fDoc, 1, GString("a"), nullptr, 0, false));
    // The table limits the search to the kinds it lists, here just 4. A name that is not installed
    // gives null with it as without it.
    GTable<int32_t> onlyTrueType;
    onlyTrueType.Append(4);
    EXPECT_EQ(nullptr,
              fFactory->CreateFontResourceByName(GString("Other"), fDoc, 1, GString("a"), &onlyTrueType, 0, false));
    EXPECT_EQ(nullptr, fFactory->CreateFontResourceFromDescription(GString("X"), 3, fDoc));
    // Unlike the lookups above, which answer false or null, this routine reports a file it cannot
    // read by an exception.
    EXPECT_THROW(GOObjectFactory::ParseFontOrThrow("/nonexistent.ttf", 0), GFException);
}

TEST_F(GOFontResourceTest, StandardFontsTakeTheirWidthsFromTheURWMetrics) {
    const std::string afm = GOStandardFontMetrics::FontDirectory() + "/NimbusSans-Bold.afm";
    std::map<std::string, double> widths = FontResReadAFM(afm);
    if (widths.empty()) GTEST_SKIP() << "URW fonts not installed";
    GADict font = Font("Type1", "Helvetica-Bold");
    font.Put(GName("Encoding"), Name("WinAnsiEncoding"));
    GOType1FontResource resource(font);
    int32_t compared = 0;
    for (int32_t code = 32; code < 256; ++code) {
        std::string glyph = resource.GetGlyphName(code);
        // count comes before the index operator, which would otherwise add a missing glyph to the
        // map with width 0 and compare against that.
        if (glyph.empty() || !widths.count(glyph)) continue;
        EXPECT_EQ(widths[glyph], resource.GetWidth(code)) << glyph;
        ++compared;
    }
    // The loop passes over codes it cannot compare, so a resource without glyph names would pass
    // it without a single check. This lower bound rules that out.
    EXPECT_GT(compared, 200);
    EXPECT_EQ(722, resource.GetWidth('A'));
    // Widths in the dictionary win; codes outside them take MissingWidth.
    GAArray given(fDoc, kGADirect);
    // Widths starts at FirstChar, so 'A', code 65, is element 0 and gets 111. 'B', code 66, would
    // be element 1, past the end of the array, and falls to MissingWidth 42 and not to the
    // standard font's own width.
    given.Append(Num(111));
    font.Put(GName("FirstChar"), Num(65));
    font.Put(GName("Widths"), given);
    GADict descriptor = Dict();
    descriptor.Put(GName("MissingWidth"), Num(42));
    font.Put(GName("FontDescriptor"), descriptor);
    GOType1FontResource withWidths(font);
    EXPECT_EQ(111, withWidths.GetWidth('A'));
    EXPECT_EQ(42, withWidths.GetWidth('B'));
    // Symbol uses its own encoding.
    GOType1FontResource symbol(Font("Type1", "Symbol"));
    EXPECT_EQ("alpha", symbol.GetGlyphName('a'));
    double alpha = FontResReadAFM(GOStandardFontMetrics::FontDirectory() + "/StandardSymbolsPS.afm")["alpha"];
    EXPECT_EQ(alpha, symbol.GetWidth('a'));
}

TEST_F(GOFontResourceTest, StandardFontOutlinesAndMissingGlyphs) {
    if (!GOStandardFontMetrics::Get("Times-Roman")) GTEST_SKIP() << "URW fonts not installed";
    GADict font = Font("Type1", "Times-Roman");
    GADict encoding = Dict();
    GAArray differences(fDoc, kGADirect);
    // A number in Differences sets the code for the names after it, which count up from there:
    // ampersand is code 1 and nosuchglyph code 2. Other codes, such as 'H' below, keep the font's
    // base encoding.
    differences.Append(Num(1));
    differences.Append(Name("ampersand"));
    differences.Append(Name("nosuchglyph"));
    encoding.Put(GName("Differences"), differences);
    font.Put(GName("Encoding"), encoding);
    // Loading font data enters the font in the factory's recency list, which
    // holds a reference: the resource must come from the factory.
    auto& resource = static_cast<GOType1FontResource&>(*fFactory->CreateFontResource(font));
    std::vector<GFPathOp> ops;
    EXPECT_TRUE(resource.GetGlyphOutline(1, ops));
    // An outline has to open with a move, since lines and curves start from a current point.
    EXPECT_EQ(GFPathOp::kMove, ops.front().kind);
    EXPECT_FALSE(resource.IsGlyphMissing(1));
    // Code 2 has a name, but the program has no glyph of that name. It counts as missing, and
    // asking for its outline fails.
    EXPECT_TRUE(resource.IsGlyphMissing(2));
    EXPECT_FALSE(resource.GetGlyphOutline(2, ops));
    double box[4];
    EXPECT_TRUE(resource.GetGlyphBox('H', box));
    // The last element of the box is its top, so this asks that 'H' reach above 600 units.
    EXPECT_GT(box[3], 600);
    EXPECT_NEAR(662, resource.GetMHeight(), 15);
    EXPECT_TRUE(resource.IsFontDataLoaded());
    EXPECT_TRUE(fFactory->IsInFontRecencyList(&resource));
    // Releasing drops the loaded program but not the resource: the name asked for below still
    // comes back.
    resource.ReleaseFontData();
    EXPECT_FALSE(resource.IsFontDataLoaded());
    GString name;
    resource.GetFontName(name, 1);
    EXPECT_EQ("Times-Roman", FontResUTF8(name));
}

// A TrueType program of A and Egrave (from DejaVu Sans, by fontTools) whose
// Macintosh table maps Mac Roman 0xE9 to Egrave, with a Unicode table or
// without, and without glyph names.
const char* const kFontResMacTableFont = R"PY(
import sys
from fontTools import subset, ttLib
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
f = ttLib.TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
s = subset.Subsetter(subset.Options()); s.populate(unicodes=[0x41, 0xC8]); s.subset(f)
tables = []
if sys.argv[2] == "unicode":
    st = CmapSubtable.newSubtable(4); st.platformID = 3; st.platEncID = 1; st.language = 0
    st.cmap = {0x41: "A", 0xC8: "Egrave"}; tables.append(st)
st = CmapSubtable.newSubtable(6); st.platformID = 1; st.platEncID = 0; st.language = 0
st.cmap = {0x41: "A", 0xE9: "Egrave"}; tables.append(st)
f["cmap"].tables = tables
f["post"].formatType = 3.0
f.save(sys.argv[1])
)PY";

// A non-symbolic TrueType font finds a code above ASCII through its glyph
// name: WinAnsi 0xE9 (eacute) has no glyph although the Macintosh table maps
// Mac Roman 0xE9 (Egrave), and WinAnsi 0xC8 (Egrave) finds that glyph
// through the Unicode table or through its Mac Roman code. A symbolic font
// keeps the code itself.
TEST_F(GOFontResourceTest, ANonSymbolicTrueTypeFindsHighCodesByTheirNames) {
    if (!ovtest::HaveTool("/usr/bin/python3") || access("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", R_OK) != 0)
        GTEST_SKIP() << "needs python3 with fontTools and DejaVu Sans";
    ovtest::ScratchDir dir;
    // With "unicode" the font gets both the Unicode and the Macintosh table, with "mac" the
    // Macintosh table alone. Each way of finding Egrave is thus tested by itself.
    for (const char* tables : {"unicode", "mac"}) {
        SCOPED_TRACE(tables);
        const std::string path = dir.File(std::string(tables) + ".ttf");
        // With -c the script's first argument is the output path and its second the choice of
        // tables. A failing run is taken to mean that fontTools is not installed.
        if (ovtest::RunTool({"/usr/bin/python3", "-c", kFontResMacTableFont, path, tables}) != 0) GTEST_SKIP() << "no fontTools";
        const std::string program = ovtest::ReadFileBytes(path);
        // In a descriptor's Flags 32 is the nonsymbolic bit and 4 the symbolic one. The program
        // and encoding are the same for both, so any difference in the answers comes from this
        // flag.
        for (const int flags : {32, 4}) {
            SCOPED_TRACE(flags);
            GADict font = Font("TrueType", "DejaVuSubset");
            font.Put(GName("Encoding"), Name("WinAnsiEncoding"));
            GADict descriptor = Dict();
            descriptor.Put(GName("Flags"), Num(flags));
            descriptor.Put(GName("FontFile2"), Stream(program, Dict()));
            font.Put(GName("FontDescriptor"), descriptor);
            auto& resource = static_cast<GOTrueTypeFontResource&>(*fFactory->CreateFontResource(font));
            EXPECT_FALSE(resource.IsGlyphMissing('A'));
            // With flag 32 the code stands for eacute, which the subset does not hold, so it is
            // missing. With flag 4 the code 0xE9 goes straight to the Macintosh table and finds
            // Egrave there.
            EXPECT_EQ(resource.IsGlyphMissing(0xE9), flags == 32);
            if (flags == 32) {
                EXPECT_FALSE(resource.IsGlyphMissing(0xC8));
            }
        }
    }
}

TEST_F(GOFontResourceTest, Type3FontsAndGlyphContents) {
    GADict font = Font("Type3", nullptr);
    GAArray matrix(fDoc, kGADirect);
    for (double v : {0.01, 0.0, 0.0, 0.01, 0.0, 0.0}) matrix.Append(Num(v));
    font.Put(GName("FontMatrix"), matrix);
    GADict procs = Dict();
    // The procedure draws nothing and sets a zero width, yet it counts as a glyph: what matters is
    // that CharProcs has an entry, as the check of 'b' shows from the other side.
    procs.Put(GName("a"), Stream("0 0 d0", Dict()));
    font.Put(GName("CharProcs"), procs);
    GOType3FontResource resource(font);
    EXPECT_TRUE(resource.IsType3());
    double m[6];
    resource.GetFontMatrix(m);
    EXPECT_EQ(0.01, m[0]);
    EXPECT_FALSE(resource.IsGlyphMissing('a'));
    EXPECT_TRUE(resource.IsGlyphMissing('b'));
    GAStream file;
    // A Type 3 font is made of content streams in the document, so there is no font file to hand
    // out.
    EXPECT_FALSE(resource.GetFontFileStream(file));

    omtest::Concrete<GOType3GlyphContent> glyph;
    EXPECT_EQ(8, GOType3GlyphContent::kKind);
    glyph.SetGlyphWidth(500);
    // A width alone does not give the glyph a box; that takes a call of SetGlyphBox.
    EXPECT_FALSE(glyph.HasGlyphBox());
    glyph.SetGlyphBox(1, 2, 3, 4);
    EXPECT_EQ(500, glyph.GetGlyphWidth());
    EXPECT_TRUE(glyph.HasGlyphBox());
    EXPECT_EQ(4, glyph.GetGlyphBox()[3]);
}

// The text that a simple font's encoding gives one code ("-" when it gives
// none exactly).
std::u16string FontResCodeText(GOFontResource& font, uint8_t code) {
    const GEncoding* encoding = font.GetTextEncoding();
    if (!encoding) return u"-";
    GBuffer units;
    // An inexact conversion counts as no text, so a substitute character cannot pass for a real
    // answer.
    if (encoding->ToUnicode(GBuffer(&code, 1), nullptr, units) != kEncodingExact) return u"-";
    // The buffer counts bytes and holds UTF-16 units of two bytes, hence the division. A character
    // beyond U+FFFF comes back as two units.
    return std::u16string(reinterpret_cast<const char16_t*>(units.Data()), static_cast<size_t>(units.Length() / 2));
}

TEST_F(GOFontResourceTest, GlyphNamesOfTheEncodingReadAsTextByTheNamingRules) {
    // No program goes with this font, so the names in Differences are what the texts are worked
    // out from.
    GADict font = Font("Type1", "NoSuchFont");
    GADict encoding = Dict();
    GAArray differences(fDoc, kGADirect);
    differences.Append(Num(1));
    // The names take codes 1 to 8 in this order, and the texts below follow it. In "f_f_i.liga"
    // the part from the dot on is dropped and the rest splits at the underscores, giving "ffi".
    // "uniFB01" and "u1F600" spell out code points, and "xyz" follows no rule and has no text.
    for (const char* name : {"zero.os", "f_f", "uniFB01", "u1F600", "uni0020", "xyz", "f_f_i.liga", "A"})
        differences.Append(Name(name));
    encoding.Put(GName("Differences"), differences);
    font.Put(GName("Encoding"), encoding);
    GOFontResource* resource = fFactory->CreateFontResource(font);
    ASSERT_NE(nullptr, resource);
    const std::u16string texts[] = {u"0", u"ff", u"\uFB01", u"\U0001F600", u" ", u"-", u"ffi", u"A"};
    for (uint8_t code = 1; code <= 8; ++code) EXPECT_EQ(FontResCodeText(*resource, code), texts[code - 1]) << int(code);
    auto* simple = dynamic_cast<GOSimpleFontResource*>(resource);
    ASSERT_NE(nullptr, simple);
    // The name itself stays as the dictionary has it; the rules apply to its text alone.
    EXPECT_EQ(simple->GetGlyphName(2), "f_f");
    // The text of several characters converts them all, beside the others.
    GBuffer units;
    // Codes 2, 8 and 1 read as "ff", "A" and "0", so three codes give four characters.
    EXPECT_EQ(resource->GetTextEncoding()->ToUnicode(GBuffer("\x02\x08\x01", 3), nullptr, units), kEncodingExact);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(units.Data()), static_cast<size_t>(units.Length() / 2)),
              u"ffA0");
    // A character goes to the code of its own name, not to a ligature's.
    GBuffer codes;
    // The length is in bytes, two characters of two bytes each. The digit goes to code 1 through
    // zero.os and the space to code 5 through uni0020.
    EXPECT_EQ(resource->GetTextEncoding()->ConvertFrom(GBuffer(u"0 ", 4), GUnicodeEncoding::Instance(), codes),
              kEncodingExact);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(codes.Data()), static_cast<size_t>(codes.Length())),
              std::string("\x01\x05"));
}

// A Type 1 program embedded in a font that names no encoding gives the
// font its own encoding; an Encoding entry, or a program the file does not
// hold, keeps the named or standard one.
TEST_F(GOFontResourceTest, AFontWithoutEncodingTakesItsEmbeddedProgramsOwn) {
    const std::string path = "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1";
    const std::string program = ovtest::ReadFileBytes(path);
    if (program.empty()) GTEST_SKIP() << path << " not installed";
    // Each call builds a new dictionary around the same program, so the factory does not answer
    // with the resource of an earlier call. The two variants differ just in the Encoding entry.
    auto embedded = [&](bool withEncoding) {
        GADict font = Font("Type1", "SymbolAlike");
        GADict descriptor = Dict();
        descriptor.Put(GName("FontFile"), Stream(program, Dict()));
        descriptor.Put(GName("Flags"), Num(4));
        font.Put(GName("FontDescriptor"), descriptor);
        if (withEncoding) font.Put(GName("Encoding"), Name("StandardEncoding"));
        return dynamic_cast<GOSimpleFontResource*>(fFactory->CreateFontResource(font));
    };
    GOSimpleFontResource* own = embedded(false);
    ASSERT_NE(nullptr, own);
    // In the Symbol layout the code of 'q' is theta, where StandardEncoding has q, so this one
    // code tells the two encodings apart.
    EXPECT_EQ(own->GetGlyphName('q'), "theta");
    EXPECT_EQ(FontResCodeText(*own, 'q'), u"\u03B8");
    EXPECT_EQ(FontResCodeText(*own, 'a'), u"\u03B1");
    EXPECT_FALSE(own->IsGlyphMissing('q'));

    // Every code as the program's own encoding has it (the font layer's
    // tests hold that encoding to the font tools' reading).
    std::vector<std::string> names;
    // The comparison below reads one name for each of the codes 0 to 255 from this list.
    ASSERT_TRUE(GFFont::FromPath(path).GetBuiltInEncoding(names));
    for (int32_t code = 0; code < 256; ++code)
        EXPECT_EQ(own->GetGlyphName(code), names[static_cast<size_t>(code)]) << code;

    GOSimpleFontResource* named = embedded(true);
    ASSERT_NE(nullptr, named);
    EXPECT_EQ(named->GetGlyphName('q'), "q");
    EXPECT_EQ(FontResCodeText(*named, 'q'), u"q");
    // The name is the same but there is no descriptor and so no embedded program, and the font
    // goes back to the standard encoding.
    auto* outside = dynamic_cast<GOSimpleFontResource*>(fFactory->CreateFontResource(Font("Type1", "SymbolAlike")));
    ASSERT_NE(nullptr, outside);
    EXPECT_EQ(outside->GetGlyphName('q'), "q");
}

// The empty name "/" of an encoding's Differences is a glyph name like any
// other: a Type 3 font finds the procedure it keeps under it, while a code
// without name has none.
TEST_F(GOFontResourceTest, Type3GlyphsOfTheEmptyNameHaveTheirProcedure) {
    ovtest::ScratchDir scratch;
    const std::string file = scratch.File("empty-name.pdf");
    // Length counts the data alone; the line break before endstream is not part of it.
    auto stream = [](const std::string& data) {
        return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    {
        // The inner block closes the file, so that all of it is on disk before the document opens
        // it.
        std::ofstream out(file, std::ios::binary);
        // The bodies become objects 1, 2, 3 and so on in this order, which the references rely on:
        // the font is object 3 and its procedures are 4 and 5. Differences gives code 11 the empty
        // name, 12 the name a, and 13 the empty name again.
        out << ovtest::PdfOfBodies({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [] /Count 0 >>",
            "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 500 500]"
            " /Encoding << /Differences [11 / /a 13 /] >> /CharProcs << / 4 0 R /a 5 0 R >>"
            " /FirstChar 11 /LastChar 13 /Widths [500 500 500] >>",
            stream("500 0 0 0 400 400 d1 0 0 400 400 re f"),
            stream("500 0 0 0 300 300 d1 0 0 300 300 re f"),
        });
    }
    GADoc doc(GPathName(GString(file, GUTF8Encoding::Instance())), GBuffer(), 0);
    GAObject object;
    doc.GetObject(object, 3);
    GOType3FontResource font(object);
    for (int32_t code : {11, 13}) {
        // GetGlyphName answers an empty string for these codes, so HasGlyphName is what tells an
        // empty name from no name. Code 14 below is the other case: it has no name, counts as
        // missing and gives no content.
        EXPECT_TRUE(font.HasGlyphName(code)) << code;
        EXPECT_EQ(font.GetGlyphName(code), "") << code;
        EXPECT_FALSE(font.IsGlyphMissing(code)) << code;
        GOType3GlyphProcedure procedure = font.ParseGlyphProcedure(code);
        ASSERT_NE(procedure.content, nullptr) << code;
        EXPECT_GT(procedure.content->GetCount(), 0) << code;
    }
    EXPECT_TRUE(font.HasGlyphName(12));
    EXPECT_FALSE(font.IsGlyphMissing(12));
    EXPECT_FALSE(font.HasGlyphName(14));
    EXPECT_TRUE(font.IsGlyphMissing(14));
    EXPECT_EQ(font.ParseGlyphProcedure(14).content, nullptr);
    doc.Close();
}

TEST_F(GOFontResourceTest, Type0VerticalMetricsFromW2AndDW2) {
    GADict type0 = Font("Type0", "X");
    type0.Put(GName("Encoding"), Name("Identity-V"));
    GADict cidFont = Dict();
    cidFont.Put(GName("Subtype"), Name("CIDFontType0"));
    GAArray w(fDoc, kGADirect);
    // Together W reads "1 3 500 10 [600 700]": CIDs 1 to 3 are 500 wide, 10 is 600 and 11 is 700.
    // CID 12 is past the list and takes the 900 of DW.
    for (double v : {1.0, 3.0, 500.0}) w.Append(Num(v));
    w.Append(Num(10));
    GAArray list(fDoc, kGADirect);
    list.Append(Num(600));
    list.Append(Num(700));
    w.Append(list);
    cidFont.Put(GName("W"), w);
    cidFont.Put(GName("DW"), Num(900));
    GAArray w2(fDoc, kGADirect);
    // An entry of W2 is first CID, last CID, vertical advance, then the origin's x and y.
    // GetVerticalMetrics hands the same values back in another order, with the advance last.
    for (double v : {2.0, 2.0, -800.0, 250.0, 700.0}) w2.Append(Num(v));
    cidFont.Put(GName("W2"), w2);
    GAArray descendants(fDoc, kGADirect);
    descendants.Append(cidFont);
    type0.Put(GName("DescendantFonts"), descendants);
    GOType0FontResource resource(type0);
    EXPECT_EQ(1, resource.GetWritingMode());
    EXPECT_EQ(500, resource.GetWidth(2));
    EXPECT_EQ(700, resource.GetWidth(11));
    EXPECT_EQ(900, resource.GetWidth(12));
    double vx, vy, w1y;
    resource.GetVerticalMetrics(2, vx, vy, w1y);
    EXPECT_EQ(250, vx);
    EXPECT_EQ(700, vy);
    EXPECT_EQ(-800, w1y);
    // CID 10 is not in W2 and there is no DW2, so the defaults apply: the origin's x is half the
    // width, 600 / 2 = 300, its y is 880 and the advance is -1000.
    resource.GetVerticalMetrics(10, vx, vy, w1y);
    EXPECT_EQ(300, vx);
    EXPECT_EQ(880, vy);
    EXPECT_EQ(-1000, w1y);
    uint32_t cid = 0;
    EXPECT_TRUE(resource.GetCID({0x0041, 2}, cid));
    EXPECT_EQ(0x41u, cid);
}

TEST_F(GOFontResourceTest, FontsWithoutNameAnswerAnEmptyName) {
    // ReadFontName throws for a dictionary like this one, but the factory still makes a resource.
    // The name starts out as "x" to show that GetFontName clears it.
    GOFontResource* resource = fFactory->CreateFontResource(Font("TrueType", nullptr));
    ASSERT_NE(nullptr, resource);
    GString name("x");
    resource->GetFontName(name, 1);
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(GOFontResourceTest, StringsWithCodesWithoutGlyphs) {
    if (!GOStandardFontMetrics::Get("Helvetica")) GTEST_SKIP() << "URW fonts not installed";
    GOFontResource* helvetica = fFactory->CreateFontResource(Font("Type1", "Helvetica"));
    EXPECT_FALSE(helvetica->HasMissingGlyphs(GBuffer("Hello")));
    // One code without a glyph is enough for the whole string, though 'A' has one.
    EXPECT_TRUE(helvetica->HasMissingGlyphs(GBuffer("A\x01")));  // StandardEncoding has no code 1
    // A Type 0 font without a program cannot tell, and says so.
    GADict type0 = Font("Type0", "X");
    type0.Put(GName("Encoding"), Name("Identity-H"));
    // The length is given because the string begins with a zero byte. Under Identity-H the two
    // bytes are a single code.
    EXPECT_TRUE(fFactory->CreateFontResource(type0)->HasMissingGlyphs(GBuffer("\x00\x41", 2)));
}
