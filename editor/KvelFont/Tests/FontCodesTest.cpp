// The codes of text and the text of codes over small font dictionaries on
// DejaVuSans (its glyph 3 is the empty space, 68 and 69 are "a" and "b"),
// and over every font of the corpus against pdfminer's reading of the
// codes its text uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FontCorpusDocument.h"
#include "FontResourceTest.h"
#include "GAArray.h"
#include "GANumber.h"
#include "GException.h"
#include "GPathName.h"
#include "Compound.h"
#include "GOType3FontResource.h"
#include "KvelDB.h"
#include "PathBuilder.h"
#include "Type3FontOutlineGetter.h"

namespace {

using KvelFont::CharacterCode;
using KvelFont::Font;
using KvelFont::FontRef;
using KvelSys::Core::uni16string;



std::string ToUnicodeText(const std::string& body) {
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n/CMapName /Test def\n/CMapType 2 def\n"
           "1 begincodespacerange <0000> <FFFF> endcodespacerange\n" +
           body + "\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
}

CharacterCode Two(uint32_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return CharacterCode::OfBytes(bytes, 2);
}

CharacterCode NoSpace() { return CharacterCode::OfBytes(reinterpret_cast<const uint8_t*>("space"), 5); }

class FontCodesTest : public FontResourceTest {
protected:
    void SetUp() override {
        FontResourceTest::SetUp();
        fProgram = ovtest::ReadFileBytes(kDejaVu);
    }

    GAStream Stream(const std::string& text) const {
        return GAStream(Doc(), GADict(Doc(), kGADirect), GBuffer(text.data(), static_cast<int32_t>(text.size())),
                        GTable<GAFilter>(), kGAIndirect);
    }
    GAArray Numbers(std::initializer_list<double> values) const {
        GAArray array(Doc(), kGADirect);
        for (double v : values) array.Append(GANumber(Doc(), v, kGADirect));
        return array;
    }
    FontRef Make(const GADict& dict) {
        FontRef font(new Font);
        font->SetFontResource(Resource(dict));
        font->SetManager(fManager.get());
        return font;
    }
    // DejaVuSans as a simple TrueType font; the differences replace codes of
    // WinAnsi.
    GADict DejaVuSimple(const std::vector<std::pair<int, std::string>>& differences = {}) const {
        GADict dict = Simple("TrueType", "DejaVuSans", fProgram);
        dict.Put(GName("FirstChar"), GANumber(Doc(), 32, kGADirect));
        dict.Put(GName("Widths"), Numbers({318}));
        if (!differences.empty()) {
            GADict encoding(Doc(), kGADirect);
            encoding.Put(GName("BaseEncoding"), Name("WinAnsiEncoding"));
            GAArray list(Doc(), kGADirect);
            for (const auto& d : differences) {
                list.Append(GANumber(Doc(), d.first, kGADirect));
                list.Append(Name(d.second));
            }
            encoding.Put(GName("Differences"), list);
            dict.Put(GName("Encoding"), encoding);
        }
        return dict;
    }
    // DejaVuSans over Identity-H with the ToUnicode CMap's body.
    GADict DejaVuComposite(const std::string& toUnicode) const {
        GADict font = Composite("DejaVuSans", "Identity-H");
        GAObject descendants;
        font.Get(descendants, GName("DescendantFonts"));
        GAObject cid;
        GAArray(descendants).Get(cid, 0);
        GADict(cid).Put(GName("FontDescriptor"), Descriptor(fProgram));
        GADict(cid).Put(GName("CIDToGIDMap"), Name("Identity"));
        if (!toUnicode.empty()) font.Put(GName("ToUnicode"), Stream(ToUnicodeText(toUnicode)));
        return font;
    }

    // A Type 3 font whose glyphs are filled squares (an empty procedure for
    // the name "blank").
    GADict Type3(const std::vector<std::pair<int, std::string>>& glyphs,
                 const std::map<std::string, std::string>& procedures = {}) const {
        GADict font(Doc(), kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name("Type3"));
        font.Put(GName("FontBBox"), Numbers({0, 0, 1000, 1000}));
        font.Put(GName("FontMatrix"), Numbers({0.001, 0, 0, 0.001, 0, 0}));
        font.Put(GName("FirstChar"), GANumber(Doc(), 0, kGADirect));
        font.Put(GName("LastChar"), GANumber(Doc(), 255, kGADirect));
        GAArray widths(Doc(), kGADirect);
        for (int i = 0; i < 256; ++i) widths.Append(GANumber(Doc(), 500, kGADirect));
        font.Put(GName("Widths"), widths);
        font.Put(GName("Resources"), GADict(Doc(), kGADirect));
        GADict procs(Doc(), kGADirect);
        GADict encoding(Doc(), kGADirect);
        encoding.Put(GName("Type"), Name("Encoding"));
        GAArray differences(Doc(), kGADirect);
        for (const auto& g : glyphs) {
            differences.Append(GANumber(Doc(), g.first, kGADirect));
            differences.Append(Name(g.second));
            auto own = procedures.find(g.second);
            procs.Put(GName(g.second.c_str()),
                      Stream(own != procedures.end() ? own->second
                                                     : g.second == "blank" ? "500 0 d0" : "500 0 d0 0 0 500 500 re f"));
        }
        encoding.Put(GName("Differences"), differences);
        font.Put(GName("Encoding"), encoding);
        font.Put(GName("CharProcs"), procs);
        return font;
    }

    std::string fProgram;
};

#define NEED_DEJAVU() \
    if (fProgram.empty()) GTEST_SKIP() << "DejaVuSans is not installed"

TEST_F(FontCodesTest, ASpaceWithABlankGlyphIsTheFontsOwn) {
    NEED_DEJAVU();
    FontRef font = Make(DejaVuSimple());
    EXPECT_EQ(font->GetSpaceCode(), CharacterCode::OfByte(32));
    EXPECT_FALSE(font->HasNoSpaceGlyph());
    EXPECT_EQ(font->GetHyphenCode(), CharacterCode::OfByte('-'));
    std::vector<CharacterCode> codes;
    ASSERT_TRUE(font->UnicodeToCodes(u"a b", codes));
    EXPECT_EQ(codes, (std::vector<CharacterCode>{CharacterCode::OfByte('a'), CharacterCode::OfByte(' '),
                                                 CharacterCode::OfByte('b')}));
    uni16string text;
    ASSERT_TRUE(font->CodesToUnicode(codes, text));
    EXPECT_EQ(text, u"a b");
}

TEST_F(FontCodesTest, AVisibleCode32WithoutSpaceGivesTheNoSpaceCode) {
    FontRef font = Make(Type3({{32, "square"}, {'a', "a"}, {'b', "b"}}));
    EXPECT_FALSE(Font::IsGlyphBlank(font->GetFontResource(), 32));
    EXPECT_TRUE(font->HasNoSpaceGlyph());
    EXPECT_EQ(font->GetSpaceCode(), NoSpace());
    std::vector<CharacterCode> a, b, codes;
    ASSERT_TRUE(font->UnicodeToCodes(u"a", a));
    ASSERT_TRUE(font->UnicodeToCodes(u"b", b));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_TRUE(font->UnicodeToCodes(u"a b", codes));
    EXPECT_EQ(codes, (std::vector<CharacterCode>{a[0], NoSpace(), b[0]}));
    // The no-space code reads back as U+0020.
    uni16string text;
    ASSERT_TRUE(font->CodesToUnicode(codes, text));
    EXPECT_EQ(text, u"a b");
    EXPECT_TRUE(font->IsPunctuationCode(NoSpace()));
}

TEST_F(FontCodesTest, ACompositeSpaceWithAnEmptyOutlineGivesTheNoSpaceCode) {
    NEED_DEJAVU();
    FontRef font = Make(DejaVuComposite("3 beginbfchar <0003> <0020> <0044> <0061> <0045> <0062> endbfchar"));
    EXPECT_EQ(font->GetSpaceCode(), NoSpace());
    EXPECT_TRUE(font->HasNoSpaceGlyph());
    std::vector<CharacterCode> codes;
    ASSERT_TRUE(font->UnicodeToCodes(u"a b", codes));
    EXPECT_EQ(codes, (std::vector<CharacterCode>{Two(0x44), NoSpace(), Two(0x45)}));
    uni16string text;
    ASSERT_TRUE(font->CodesToUnicode(codes, text));
    EXPECT_EQ(text, u"a b");
    // The space glyph's own code reads as the ToUnicode CMap has it.
    text.clear();
    ASSERT_TRUE(font->CodesToUnicode({Two(3)}, text));
    EXPECT_EQ(text, u" ");
    // Adding a code: the space without glyph is not added with it.
    font->AddUsedCode(Two(0x44));
    font->AddUsedCode(NoSpace());
    EXPECT_EQ(font->GetUsedCodeCount(), 1);
    font->FlushUsedCodes();
}

TEST_F(FontCodesTest, EmptyInputsSucceedWithNothing) {
    NEED_DEJAVU();
    for (FontRef font : {Make(DejaVuSimple()), Make(DejaVuComposite("1 beginbfchar <0044> <0061> endbfchar"))}) {
        std::vector<CharacterCode> codes;
        uni16string text;
        EXPECT_TRUE(font->UnicodeToCodes(u"", codes));
        EXPECT_TRUE(font->UnicodeToCodesAddingCodes(u"", codes));
        EXPECT_TRUE(font->CodesToUnicode({}, text));
        EXPECT_TRUE(codes.empty());
        EXPECT_TRUE(text.empty());
    }
}

TEST_F(FontCodesTest, AMissingCharacterGetsATwoByteCodeThatJoinsTheUsedCodes) {
    NEED_DEJAVU();
    // Code 0044 draws "a" and stands for the space.
    FontRef font = Make(DejaVuComposite("2 beginbfchar <0044> <0020> <0045> <0062> endbfchar"));
    EXPECT_EQ(font->GetSpaceCode(), Two(0x44));
    EXPECT_FALSE(font->HasNoSpaceGlyph());
    std::vector<CharacterCode> codes;
    EXPECT_FALSE(font->UnicodeToCodes(u"b\u4E00", codes));
    codes.clear();
    ASSERT_TRUE(font->UnicodeToCodesAddingCodes(u"b\u4E00b", codes));
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0], Two(0x45));
    EXPECT_EQ(codes[2], Two(0x45));
    EXPECT_EQ(codes[1].length, 2);
    EXPECT_NE(codes[1], Two(0x44));
    // The new code and, with the first used code, the space.
    EXPECT_TRUE(font->IsUsedCode(codes[1]));
    EXPECT_TRUE(font->IsUsedCode(Two(0x44)));
    EXPECT_EQ(font->GetUsedCodeCount(), 2);
    // The same character keeps its code, and the code reads back.
    std::vector<CharacterCode> again;
    ASSERT_TRUE(font->UnicodeToCodesAddingCodes(u"\u4E00", again));
    EXPECT_EQ(again, std::vector<CharacterCode>{codes[1]});
    uni16string text;
    ASSERT_TRUE(font->CodesToUnicode(codes, text));
    EXPECT_EQ(text, u"b\u4E00b");
    font->FlushUsedCodes();
    font->AddUsedCode(Two(0x45));
    EXPECT_EQ(font->GetUsedCodeCount(), 3);
    font->FlushUsedCodes();
    font->FlushUsedCodes();
}

TEST_F(FontCodesTest, ASimpleFontGivesNewCharactersBuilderCodesButUsesNone) {
    NEED_DEJAVU();
    FontRef font = Make(DejaVuSimple());
    std::vector<CharacterCode> codes;
    EXPECT_FALSE(font->UnicodeToCodes(u"\u4E00", codes));
    codes.clear();
    ASSERT_TRUE(font->UnicodeToCodesAddingCodes(u"a\u4E00", codes));
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0], CharacterCode::OfByte('a'));
    EXPECT_EQ(codes[1].length, 2);
    font->AddUsedCode(CharacterCode::OfByte('a'));
    EXPECT_EQ(font->GetUsedCodeCount(), 0);
    // A two-byte code of a simple font reads back through the builder only.
    uni16string text;
    ASSERT_TRUE(font->CodesToUnicode(codes, text));
    EXPECT_EQ(text, u"a\u4E00");
    text.clear();
    EXPECT_FALSE(font->CodesToUnicode({Two(0x1234)}, text));
}

TEST_F(FontCodesTest, PunctuationIsOneAsciiCharacterThatIsNoLetterOrDigit) {
    NEED_DEJAVU();
    FontRef font = Make(DejaVuSimple());
    const struct {
        uint8_t code;
        bool punctuation;
    } rows[] = {{',', true}, {'!', true}, {' ', true},  {'-', true},  {'a', false},
                {'Z', false}, {'7', false}, {0xE9, false}, {0x80, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(font->IsPunctuationCode(CharacterCode::OfByte(row.code)), row.punctuation);
    }
    EXPECT_FALSE(font->IsPunctuationCode(Two(0x2C)));
}

TEST_F(FontCodesTest, ASimpleFontsToUnicodeGivesCodesItsEncodingLacks) {
    NEED_DEJAVU();
    GADict dict = DejaVuSimple();
    // Code 0x81 has no WinAnsi character; the CMap gives it one.
    dict.Put(GName("ToUnicode"), Stream(ToUnicodeText("1 beginbfchar <81> <263A> endbfchar")));
    FontRef font = Make(dict);
    std::vector<CharacterCode> codes;
    ASSERT_TRUE(font->UnicodeToCodes(u"a\u263A", codes));
    EXPECT_EQ(codes, (std::vector<CharacterCode>{CharacterCode::OfByte('a'), CharacterCode::OfByte(0x81)}));
    uni16string text;
    ASSERT_TRUE(font->CodesToUnicode(codes, text));
    EXPECT_EQ(text, u"a\u263A");
}

TEST_F(FontCodesTest, HostileToUnicodeCMapsEndInAFalseResult) {
    NEED_DEJAVU();
    const char* bodies[] = {
        "1 beginbfrange <0050> <0040> <0061> endbfrange",
        "1 beginbfrange <0040> <00FFFF> <0061> endbfrange",
        "1 beginbfrange <0000> <FFFF> <FFFF> endbfrange",
        "1 beginbfrange <0000> <0002> [<0061> <0062> <0063> <0064>] endbfrange",
        "1 beginbfchar <0044> endbfchar",
        "2 beginbfchar <0044> <> <0045> <0062>",
        "1 beginbfrange <0044> <0045> [ endbfrange",
        "",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        FontRef font = Make(DejaVuComposite(body));
        std::vector<CharacterCode> codes;
        uni16string text;
        font->UnicodeToCodes(u"ab c", codes);
        font->UnicodeToCodesAddingCodes(u"ab\u4E00", codes);
        font->CodesToUnicode({Two(0), Two(0x44), Two(0xFFFF), CharacterCode::OfByte(1)}, text);
        font->IsPunctuationCode(Two(0x44));
        font->FlushUsedCodes();
    }
    // A ToUnicode entry that is no stream leaves a composite font without
    // a way to give codes.
    GADict dict = DejaVuComposite("");
    dict.Put(GName("ToUnicode"), Name("Identity"));
    FontRef font = Make(dict);
    std::vector<CharacterCode> codes;
    EXPECT_FALSE(font->UnicodeToCodesAddingCodes(u"a", codes));
    // A font without resource converts nothing.
    FontRef bare(new Font);
    EXPECT_FALSE(bare->UnicodeToCodes(u"a", codes));
    uni16string text;
    EXPECT_FALSE(bare->CodesToUnicode({CharacterCode::OfByte('a')}, text));
}

// Codes of the corpus where pdfminer's text is not ours, by font (no codes:
// every code of the font), and why.
struct PdfminerException {
    const char* file;
    int32_t number;
    std::vector<std::string> codes;
    const char* reason;
};
const PdfminerException kPdfminerExceptions[] = {
    // pdfminer's guesses where the file says nothing.
    {"javauninstall-7r.pdf", 9, {},
     "ToUnicode is the name Identity-H, no CMap: pdfminer takes each code for its own character"},
    {"SimFang-variant.pdf", 5, {"41"},
     "the Type 3 glyph name G065 is in no glyph list: pdfminer keeps StandardEncoding's character"},
    {"issue9655_reduced.pdf", 4, {},
     "the Type 3 glyph names Cxx are in no glyph list: pdfminer keeps StandardEncoding's characters"},
    {"simpletype3font.pdf", 8, {"61", "62"},
     "the Type 3 glyph names square and triangle: pdfminer keeps StandardEncoding's characters"},
    {"french_diacritics.pdf", 4, {},
     "Type 3 glyph names aNN: pdfminer keeps StandardEncoding's characters, where the glyph list reads the "
     "names that are ZapfDingbats names (a49, a194 ...) as dingbats and knows the rest (a232 ...) not at all"},
    {"issue5256.pdf", 7, {"20"}, "the Differences name code 32 .notdef: pdfminer keeps WinAnsiEncoding's space"},
    {"issue12823.pdf", 21, {"83", "b3"},
     "a Type 0 font whose descendant is null: pdfminer reads it as a simple font of one-byte codes"},
    // Symbolic TrueType fonts without Encoding whose programs have a
    // Macintosh table and no symbolic one: their codes go through that table
    // (mutool reads 0x27 as U+0027 and draws the bullet at 0xA5, pdftotext
    // reads 0x27 as we do), pdfminer reads StandardEncoding's names.
    {"issue1350.pdf", 7, {"27", "a5"}, "the Macintosh table's glyphs"},
    {"tracemonkey_freetext.pdf", 206, {"27"}, "the Macintosh table's glyph"},
    {"tracemonkey_freetext.pdf", 221, {"27"}, "the Macintosh table's glyph"},
    {"tracemonkey_freetext.pdf", 797, {"27"}, "the Macintosh table's glyph"},
    {"tracemonkey_with_editable_annotations.pdf", 206, {"27"}, "the Macintosh table's glyph"},
    {"tracemonkey_with_editable_annotations.pdf", 221, {"27"}, "the Macintosh table's glyph"},
    {"tracemonkey_with_editable_annotations.pdf", 797, {"27"}, "the Macintosh table's glyph"},
    // pdfminer's tables.
    {"XiaoBiaoSong.pdf", 4, {"ad"}, "pdfminer's WinAnsiEncoding puts the space at 0xAD, where the hyphen is"},
    {"issue11150_reduced.pdf", 6, {"71"},
     "Symbol without Encoding: pdfminer reads StandardEncoding's q, the font's own encoding has theta"},
};

const char* PdfminerExceptionFor(const std::string& file, int32_t number, const std::string& code) {
    for (const PdfminerException& e : kPdfminerExceptions)
        if (file == e.file && number == e.number &&
            (e.codes.empty() || std::find(e.codes.begin(), e.codes.end(), code) != e.codes.end()))
            return e.reason;
    return nullptr;
}

// pdfminer's text of each code that the corpus's text uses: agreement
// wherever pdfminer answers, but for the exceptions above, and the codes
// back from the text for fonts whose codes have one character each.
TEST_F(FontCodesTest, CorpusCodesAgreeWithPdfminer) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelFont/Tests/corpus_font_codes.py"),
                                      ovtest::CorpusDir()},
                                     listing),
              0);
    std::istringstream lines(listing);
    std::string line;
    FontCorpusDocument corpus;
    int fonts = 0, compared = 0, agreed = 0, excepted = 0, roundTrips = 0, sameCodes = 0;
    std::map<std::string, int> disagreeing;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string file, kind, entry;
        int32_t number = 0;
        fields >> file >> number >> kind;
        SCOPED_TRACE(file + " " + std::to_string(number) + " " + kind);
        GADoc& document = corpus.Open(file);
        if (!document.IsValid()) continue;
        FontRef font;
        try {
            GAObject object;
            document.GetObject(object, number);
            font = Make(GADict(object));
        } catch (const GException&) {
            continue;
        }
        ++fonts;
        std::vector<CharacterCode> codes;
        uni16string joined;
        std::map<uni16string, int> seen;
        bool oneEach = true;
        while (fields >> entry) {
            const size_t colon = entry.find(':');
            const std::string hex = entry.substr(0, colon), value = entry.substr(colon + 1);
            std::vector<uint8_t> bytes;
            for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            const CharacterCode code = CharacterCode::OfBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
            uni16string got;
            const bool converted = font->CodesToUnicode({code}, got);
            if (value == "-") {
                oneEach = false;
                continue;
            }
            uni16string want;
            for (size_t i = 0; i + 3 < value.size(); i += 4) want.push_back(static_cast<char16_t>(std::stoi(value.substr(i, 4), nullptr, 16)));
            ++compared;
            if (converted && got == want) {
                ++agreed;
            } else if (PdfminerExceptionFor(file, number, hex)) {
                ++excepted;
            } else {
                std::string ours = converted ? "" : "(failed) ";
                for (char16_t c : got) {
                    char digits[8];
                    std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(c));
                    ours += digits;
                }
                ADD_FAILURE() << "code " << hex << ": pdfminer " << value << ", ours " << ours;
                ++disagreeing[file];
            }
            if (!converted || got != want || want.size() != 1 || seen[want]++ ||
                (want == u" " && font->HasNoSpaceGlyph()))
                oneEach = false;
            codes.push_back(code);
            joined += want;
        }
        if (oneEach && !codes.empty()) {
            // A character may have codes besides the one the text used:
            // those must read as the same text.
            std::vector<CharacterCode> back;
            EXPECT_TRUE(font->UnicodeToCodes(joined, back));
            uni16string again;
            EXPECT_TRUE(font->CodesToUnicode(back, again));
            EXPECT_EQ(again, joined);
            ++roundTrips;
            if (back == codes) ++sameCodes;
        }
    }
    corpus.Close();
    for (const auto& d : disagreeing) std::printf("disagreeing %s: %d\n", d.first.c_str(), d.second);
    std::printf("fonts %d, codes compared %d, agreed %d, excepted %d, round trips %d (%d with the same codes)\n", fonts,
                compared, agreed, excepted, roundTrips, sameCodes);
    EXPECT_GE(fonts, 300);
    EXPECT_EQ(agreed + excepted, compared);
}

}  // namespace

namespace {

using KvelFont::Type3FontOutlineGetter;

// The box of a glyph outline in editor lengths (left, bottom, right, top);
// the database keeps rows as 30,000,000 - y and columns as x + 10,000,000.
std::vector<int32_t> EditorBox(const KvelObj::Compound& outline) {
    const KvelDB::Box box = KvelDB::boxof(&outline);
    return {box.left - 10000000, 30000000 - box.bottom, box.right - 10000000, 30000000 - box.top};
}

int CountOutlines(const KvelObj::Compound& outline) {
    int n = 0;
    for (auto it = outline.begin(); it != outline.end(); ++it) ++n;
    return n;
}

std::string Huge() { return "1" + std::string(30, '0'); }

TEST_F(FontCodesTest, Type3GlyphsGiveTheOutlinesOfWhatTheyFill) {
    const std::string mask = "500 0 d0 q 1000 0 0 1000 0 0 cm BI /IM true /W 2 /H 1 /BPC 1 ID \x7F EI Q";
    FontRef font = Make(Type3({{'a', "square"},
                               {'b', "mask"},
                               {'c', "gray"},
                               {'d', "two"},
                               {'e', "stroked"},
                               {'f', "far"},
                               {'g', "blank"},
                               {'h', "inverted"}},
                              {{"mask", mask},
                               {"inverted", "500 0 d0 q 1000 0 0 1000 0 0 cm BI /IM true /W 2 /H 1 /BPC 1 /D [1 0] ID "
                                            "\x7F EI Q"},
                               {"gray", "500 0 d0 q 10 0 0 10 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /G ID \x00 EI Q"},
                               {"two", "500 0 d0 0 0 100 100 re 200 0 m 300 0 l 300 100 l h f"},
                               {"stroked", "500 0 d0 10 w 0 0 100 100 re S"},
                               {"far", "500 0 d0 0 0 m " + Huge() + " 0 l " + Huge() + " " + Huge() + " l h f"}}));
    auto* type3 = dynamic_cast<GOType3FontResource*>(font->GetFontResource());
    ASSERT_NE(type3, nullptr);
    std::unique_ptr<KvelObj::Compound> square(Type3FontOutlineGetter::OutlineOfCode(*type3, 'a'));
    ASSERT_TRUE(square);
    EXPECT_EQ(CountOutlines(*square), 1);
    EXPECT_EQ(EditorBox(*square), (std::vector<int32_t>{0, 0, 500000, 500000}));
    // A 2 x 1 mask whose first pixel is 0: the left half of the unit
    // square, mapped by the image's matrix.
    std::unique_ptr<KvelObj::Compound> half(Type3FontOutlineGetter::OutlineOfCode(*type3, 'b'));
    ASSERT_TRUE(half);
    EXPECT_EQ(CountOutlines(*half), 1);
    EXPECT_EQ(EditorBox(*half), (std::vector<int32_t>{0, 0, 500000, 1000000}));
    // Under the Decode [1 0] the mask paints its ones: the right half.
    std::unique_ptr<KvelObj::Compound> inverted(Type3FontOutlineGetter::OutlineOfCode(*type3, 'h'));
    ASSERT_TRUE(inverted);
    EXPECT_EQ(CountOutlines(*inverted), 1);
    EXPECT_EQ(EditorBox(*inverted), (std::vector<int32_t>{500000, 0, 1000000, 1000000}));
    // An image that is no mask contributes nothing.
    std::unique_ptr<KvelObj::Compound> gray(Type3FontOutlineGetter::OutlineOfCode(*type3, 'c'));
    EXPECT_TRUE(!gray || gray->IsEmpty());
    EXPECT_TRUE(Font::IsGlyphBlank(type3, 'c'));
    std::unique_ptr<KvelObj::Compound> two(Type3FontOutlineGetter::OutlineOfCode(*type3, 'd'));
    ASSERT_TRUE(two);
    EXPECT_EQ(CountOutlines(*two), 2);
    EXPECT_EQ(EditorBox(*two), (std::vector<int32_t>{0, 0, 300000, 100000}));
    // Coordinates far outside the editor's range are kept inside it.
    std::unique_ptr<KvelObj::Compound> far(Type3FontOutlineGetter::OutlineOfCode(*type3, 'f'));
    ASSERT_TRUE(far);
    EXPECT_LE(EditorBox(*far)[2], KvelObj::PathBuilder::kAreaHigh);
    EXPECT_FALSE(Font::IsGlyphBlank(type3, 'a'));
    EXPECT_TRUE(Font::IsGlyphBlank(type3, 'g'));
    // No procedure for the code.
    EXPECT_EQ(Type3FontOutlineGetter::OutlineOfCode(*type3, 'z'), nullptr);
    EXPECT_TRUE(Font::IsGlyphBlank(type3, 'z'));
}

// A Type 3 font's procedures are its program: its ToUnicode CMap gives the
// text of glyph names that say nothing, and the codes back.
TEST_F(FontCodesTest, Type3FontsReadTheirToUnicode) {
    GADict dict = Type3({{'a', "g4227"}, {'b', "g5492"}});
    dict.Put(GName("ToUnicode"), Stream(ToUnicodeText("2 beginbfchar <61> <96C6> <62> <5668> endbfchar")));
    FontRef font = Make(dict);
    uni16string text;
    EXPECT_TRUE(font->CodesToUnicode({CharacterCode::OfByte('a'), CharacterCode::OfByte('b')}, text));
    EXPECT_EQ(text, u"\u96C6\u5668");
    std::vector<CharacterCode> codes;
    EXPECT_TRUE(font->UnicodeToCodes(u"\u5668\u96C6", codes));
    EXPECT_EQ(codes, (std::vector<CharacterCode>{CharacterCode::OfByte('b'), CharacterCode::OfByte('a')}));
}

TEST_F(FontCodesTest, Type3StrokesAreSpreadByHalfTheirWidth) {
    FontRef font = Make(Type3({{'a', "stroked"}, {'b', "both"}, {'c', "wide"}, {'d', "line"}, {'e', "round"},
                               {'f', "dashed"}, {'g', "undrawn"}},
                              {{"stroked", "500 0 d0 10 w 0 0 100 100 re S"},
                               {"both", "500 0 d0 10 w 0 0 100 100 re B"},
                               {"wide", "500 0 d0 " + Huge() + " w 0 0 100 100 re S"},
                               {"line", "500 0 d0 10 w 0 J 0 j 0 0 m 100 0 l S"},
                               {"round", "500 0 d0 10 w 1 J 1 j 0 0 m 100 0 l S"},
                               {"dashed", "500 0 d0 10 w 0 J [20 10] 0 d 0 0 m 100 0 l S"},
                               {"undrawn", "500 0 d0 10 w 0 J [0 0] 0 d 0 0 m 100 0 l S"}}));
    auto* type3 = dynamic_cast<GOType3FontResource*>(font->GetFontResource());
    ASSERT_NE(type3, nullptr);
    std::unique_ptr<KvelObj::Compound> stroke(Type3FontOutlineGetter::OutlineOfCode(*type3, 'a'));
    ASSERT_TRUE(stroke);
    // 5,000 on both sides of the square.
    EXPECT_EQ(EditorBox(*stroke), (std::vector<int32_t>{-5000, -5000, 105000, 105000}));
    // Stroked and filled: the stroke's outlines, then the square's.
    std::unique_ptr<KvelObj::Compound> both(Type3FontOutlineGetter::OutlineOfCode(*type3, 'b'));
    ASSERT_TRUE(both);
    const int strokeCount = CountOutlines(*stroke);
    ASSERT_EQ(CountOutlines(*both), strokeCount + 1);
    KvelObj::Outline* last = nullptr;
    for (KvelObj::Outline* o : *both) last = o;
    const KvelDB::Box box = KvelDB::boxof(last);
    EXPECT_EQ(box.right - box.left, 100000);
    // A line of width 10 with butt caps: 5,000 above and below.
    std::unique_ptr<KvelObj::Compound> line(Type3FontOutlineGetter::OutlineOfCode(*type3, 'd'));
    ASSERT_TRUE(line);
    const auto lineBox = EditorBox(*line);
    EXPECT_EQ(lineBox[1], -5000);
    EXPECT_EQ(lineBox[3], 5000);
    std::unique_ptr<KvelObj::Compound> round(Type3FontOutlineGetter::OutlineOfCode(*type3, 'e'));
    ASSERT_TRUE(round);
    EXPECT_NEAR(EditorBox(*round)[0], -5000, 2);
    // A width of 10^30 is kept within the working area.
    std::unique_ptr<KvelObj::Compound> wide(Type3FontOutlineGetter::OutlineOfCode(*type3, 'c'));
    // Dashes of 20 with gaps of 10 along 100: an outline for each dash, the
    // last one cut short by the end of the line.
    std::unique_ptr<KvelObj::Compound> dashed(Type3FontOutlineGetter::OutlineOfCode(*type3, 'f'));
    ASSERT_TRUE(dashed);
    std::vector<std::vector<int32_t>> dashes;
    for (KvelObj::Outline* o : *dashed) {
        const KvelDB::Box b = KvelDB::boxof(o);
        dashes.push_back({static_cast<int32_t>(b.left), static_cast<int32_t>(b.right)});
    }
    std::sort(dashes.begin(), dashes.end());
    // Database columns: measured from the first dash, placed by the box below.
    const int32_t origin = dashes.empty() ? 0 : dashes.front().front();
    for (auto& dash : dashes)
        for (int32_t& x : dash) x -= origin;
    EXPECT_EQ(dashes, (std::vector<std::vector<int32_t>>{{0, 20000}, {30000, 50000}, {60000, 80000}, {90000, 100000}}));
    EXPECT_EQ(EditorBox(*dashed), (std::vector<int32_t>{0, -5000, 100000, 5000}));
    // A pattern of nothing but zeros is not drawn: the line is stroked solid.
    std::unique_ptr<KvelObj::Compound> undrawn(Type3FontOutlineGetter::OutlineOfCode(*type3, 'g'));
    ASSERT_TRUE(undrawn);
    EXPECT_EQ(EditorBox(*undrawn), EditorBox(*line));
    EXPECT_EQ(CountOutlines(*undrawn), CountOutlines(*line));
}

TEST_F(FontCodesTest, Type3GlyphsThatDrawThemselvesEnd) {
    // A form that draws itself, from the glyph procedure.
    GAStream form = Stream("0 0 10 10 re f /Me Do");
    GADict formDict;
    form.GetDict(formDict);
    formDict.Put(GName("Type"), Name("XObject"));
    formDict.Put(GName("Subtype"), Name("Form"));
    formDict.Put(GName("BBox"), Numbers({0, 0, 100, 100}));
    GADict formResources(Doc(), kGADirect), formObjects(Doc(), kGADirect);
    formObjects.Put(GName("Me"), form);
    formResources.Put(GName("XObject"), formObjects);
    formDict.Put(GName("Resources"), formResources);
    GADict dict = Type3({{'a', "loop"}}, {{"loop", "500 0 d0 /Me Do"}});
    GADict resources(Doc(), kGADirect), objects(Doc(), kGADirect);
    objects.Put(GName("Me"), form);
    resources.Put(GName("XObject"), objects);
    dict.Put(GName("Resources"), resources);
    FontRef font = Make(dict);
    auto* type3 = dynamic_cast<GOType3FontResource*>(font->GetFontResource());
    ASSERT_NE(type3, nullptr);
    std::unique_ptr<KvelObj::Compound> outline(Type3FontOutlineGetter::OutlineOfCode(*type3, 'a'));
    Font::IsGlyphBlank(type3, 'a');
    std::vector<CharacterCode> codes;
    font->UnicodeToCodes(u"a a", codes);
}

}  // namespace

namespace {

using KvelFont::Type3FontOutlineGetter;

// An inked box in page points (left, bottom, right, top), from the pixels of
// a render at 72 dpi that are not white; empty when every pixel is white.
struct InkedBox {
    bool empty = true;
    double left = 0, bottom = 0, right = 0, top = 0;
};

// The inked box of a page of binary PBM (one bit a pixel, 1 for ink, rows
// padded to whole bytes), or false when the file is not one.
bool ReadInkedBox(const std::string& path, InkedBox& box) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0;
    in >> magic >> width >> height;
    in.get();
    if (!in || magic != "P4" || width <= 0 || height <= 0) return false;
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    std::vector<unsigned char> bits(rowBytes * height);
    in.read(reinterpret_cast<char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
    if (!in) return false;
    int left = width, right = -1, top = height, bottom = -1;
    for (int row = 0; row < height; ++row) {
        const unsigned char* p = &bits[static_cast<size_t>(row) * rowBytes];
        for (int column = 0; column < width; ++column)
            if (p[column / 8] & (0x80 >> (column % 8))) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    }
    box = InkedBox();
    if (right < 0) return true;
    box.empty = false;
    box.left = left;
    box.right = right + 1;
    // Row 0 is the top of the page.
    box.top = height - top;
    box.bottom = height - bottom - 1;
    return true;
}

// One glyph of the corpus as the test draws it: its font, its box on the
// page (in points, empty for an empty outline) and the page.
struct Type3GlyphPage {
    std::string file, kind, glyph;
    int32_t number = 0, code = 0;
    bool empty = true;
    double left = 0, bottom = 0, right = 0, top = 0;
    double size = 500, width = 0, height = 0, x = 0, y = 0;
};

// Glyphs of the corpus whose render is known to differ from their outline,
// and why.
struct Type3GlyphException {
    const char* file;
    int32_t number, code;
    const char* reason;
};
const Type3GlyphException kType3GlyphExceptions[] = {
    // A CCITT mask whose right column ends at 331.04 points: pdftoppm draws
    // the same procedure as page content to pixel 331 (and Ghostscript does
    // both ways), but as a Type 3 glyph a pixel short, to 330.
    {"bug1245391_reduced.pdf", 6, 192, "pdftoppm's glyph render a pixel short of its content render"},
};

// Every Type 3 glyph of the corpus drawn alone at 500 points on a page of
// its own (pikepdf copies its font), rendered by pdftoppm at 72 dpi in one
// run (one bit a pixel, which keeps the pages to some 30 MB): the inked box
// of the render agrees with the box of the glyph's outline within a pixel,
// and a glyph whose outline is empty renders blank. A glyph larger
// than 1,000 points at 500 points (fonts whose matrix is the identity) is
// drawn at the size that makes it 1,000 points. Glyphs that show text have
// no outline (text contributes none) and are not drawn; the glyphs of the
// exception table are drawn and reported, not compared.
TEST_F(FontCodesTest, CorpusType3GlyphsInkTheBoxesOfTheirOutlines) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    const std::string script = ovtest::SourceFile("editor/KvelFont/Tests/type3_glyph_pages.py");
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, "list", ovtest::CorpusDir()}, listing), 0);
    std::vector<Type3GlyphPage> pages;
    int textGlyphs = 0;
    {
        std::istringstream lines(listing);
        std::string line;
        FontCorpusDocument corpus;
        while (std::getline(lines, line)) {
            Type3GlyphPage page;
            std::istringstream fields(line);
            fields >> page.file >> page.number >> page.code >> page.kind >> page.glyph;
            SCOPED_TRACE(line);
            GADoc& document = corpus.Open(page.file);
            ASSERT_TRUE(document.IsValid());
            GAObject object;
            document.GetObject(object, page.number);
            FontRef font = Make(GADict(object));
            auto* type3 = dynamic_cast<GOType3FontResource*>(font->GetFontResource());
            ASSERT_NE(type3, nullptr);
            double m[6];
            type3->GetFontMatrix(m);
            // Boxes map to boxes under the matrices of the corpus.
            ASSERT_EQ(m[1], 0);
            ASSERT_EQ(m[2], 0);
            std::vector<double> box(4);
            std::unique_ptr<KvelObj::Compound> outline(Type3FontOutlineGetter::OutlineOfCode(*type3, page.code));
            page.empty = !outline || outline->IsEmpty();
            if (page.kind == "text") {
                EXPECT_TRUE(page.empty);
                ++textGlyphs;
                continue;
            }
            if (page.empty) {
                // Room for what the font's box says a glyph may cover.
                double fontBox[4] = {0, 0, 1, 1};
                type3->GetFontBBox(fontBox);
                for (int i = 0; i < 4; ++i) box[i] = fontBox[i];
            } else {
                const std::vector<int32_t> editor = EditorBox(*outline);
                for (int i = 0; i < 4; ++i) box[i] = editor[i] / 1000.0;
            }
            double x0 = m[0] * box[0] + m[4], x1 = m[0] * box[2] + m[4];
            double y0 = m[3] * box[1] + m[5], y1 = m[3] * box[3] + m[5];
            if (x0 > x1) std::swap(x0, x1);
            if (y0 > y1) std::swap(y0, y1);
            const double extent = 500 * std::max(x1 - x0, y1 - y0);
            if (extent > 1000) page.size = 500 * 1000 / extent;
            page.left = page.size * x0;
            page.right = page.size * x1;
            page.bottom = page.size * y0;
            page.top = page.size * y1;
            // The glyph 10 points inside the page's edges, its origin on
            // whole points.
            const double margin = 10;
            page.x = margin - std::floor(page.left);
            page.y = margin - std::floor(page.bottom);
            page.width = std::ceil(page.right + page.x) + margin;
            page.height = std::ceil(page.top + page.y) + margin;
            page.left += page.x;
            page.right += page.x;
            page.bottom += page.y;
            page.top += page.y;
            pages.push_back(page);
        }
        corpus.Close();
    }
    ASSERT_FALSE(pages.empty());
    ovtest::ScratchDir scratch;
    {
        std::ofstream requests(scratch.File("requests"));
        for (const Type3GlyphPage& p : pages)
            requests << p.file << ' ' << p.number << ' ' << p.code << ' ' << p.size << ' ' << p.width << ' '
                     << p.height << ' ' << p.x << ' ' << p.y << '\n';
    }
    std::string ignored;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, "pages", ovtest::CorpusDir(), scratch.File("requests"),
                                      scratch.File("glyphs.pdf")},
                                     ignored),
              0);
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "72", "-mono", scratch.File("glyphs.pdf"), scratch.File("page")}), 0);
    // pdftoppm numbers its pages with as many digits as the last one has.
    const int digits = static_cast<int>(std::to_string(pages.size()).size());
    int agreed = 0, excepted = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const Type3GlyphPage& p = pages[i];
        std::string number = std::to_string(i + 1);
        number.insert(0, static_cast<size_t>(digits) - number.size(), '0');
        InkedBox ink;
        ASSERT_TRUE(ReadInkedBox(scratch.File("page-" + number + ".pbm"), ink)) << number;
        bool same = ink.empty == p.empty;
        if (same && !p.empty)
            same = std::fabs(ink.left - p.left) <= 1 && std::fabs(ink.right - p.right) <= 1 &&
                   std::fabs(ink.bottom - p.bottom) <= 1 && std::fabs(ink.top - p.top) <= 1;
        const char* reason = nullptr;
        for (const Type3GlyphException& e : kType3GlyphExceptions)
            if (p.file == e.file && p.number == e.number && p.code == e.code) reason = e.reason;
        if (same && !reason) {
            ++agreed;
            continue;
        }
        std::printf("%s %d %d %s size %g: outline %s %.2f %.2f %.2f %.2f, ink %s %.0f %.0f %.0f %.0f%s%s\n",
                    p.file.c_str(), p.number, p.code, p.glyph.c_str(), p.size, p.empty ? "empty" : "", p.left,
                    p.bottom, p.right, p.top, ink.empty ? "blank" : "", ink.left, ink.bottom, ink.right, ink.top,
                    reason ? ": " : "", reason ? reason : "");
        if (reason)
            ++excepted;
        else
            ADD_FAILURE() << p.file << " " << p.number << " code " << p.code << " " << p.glyph;
    }
    std::printf("Type 3 glyphs %zu drawn (%d agreeing, %d excepted), %d showing text\n", pages.size(), agreed,
                excepted, textGlyphs);
    EXPECT_EQ(static_cast<size_t>(agreed + excepted), pages.size());
}

}  // namespace
