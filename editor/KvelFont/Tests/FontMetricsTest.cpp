// The metrics of fonts over small font dictionaries: widths, boxes,
// vertical metrics, and ascent and descent stated or measured (DejaVuSans,
// read by fontTools, is the oracle of the measured values).
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "Compound.h"
#include "FontManager.h"
#include "FontResourceTest.h"
#include "FontScratchHome.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GException.h"
#include "GFFont.h"
#include "GPathName.h"
#include "PdfGeometry.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "OvTestSupport.h"

namespace {

using KvelFont::CharacterCode;
using KvelFont::Font;
using KvelFont::FontManager;
using KvelFont::FontRef;

// The fixture adds nothing to FontResourceTest; it gives these tests a suite name of their own.
// The tests build a font dictionary, register it and compare what the font answers with numbers
// worked out by hand. Lengths on the font are thousandths of a glyph unit, so a 278 in Widths is
// expected as 278000 and a whole em as 1000000.
class FontMetricsTest : public FontResourceTest {};


// The array and its numbers are direct objects, so the result can be put into a dictionary or
// nested in another array as it stands. An empty list gives an empty array.
GAArray Numbers(const GADoc& doc, std::initializer_list<double> values) {
    GAArray array(doc, kGADirect);
    for (double v : values) array.Append(GANumber(doc, v, kGADirect));
    return array;
}

// DejaVuSans with its hhea descent changed, or empty without fontTools.
std::string DejaVuWithDescent(const std::string& path, int descent) {
    // The source font, the descent and the target path reach the script as sys.argv[1] to
    // sys.argv[3], so none of them needs quoting inside the Python text.
    const std::string script =
        "import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\n"
        "f['hhea'].descent = int(sys.argv[2])\nf.save(sys.argv[3])\n";
    // A failed import of fontTools or a missing source font ends the script with a nonzero status.
    // The empty string then tells the calling test to skip.
    if (ovtest::RunTool({"/usr/bin/python3", "-c", script, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         std::to_string(descent), path}) != 0)
        return std::string();
    // Binary mode and stream buffer iterators keep the font's bytes exact; formatted extraction
    // would drop bytes that look like white space. A file that cannot be opened gives the same
    // empty string as a failed tool.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(FontMetricsTest, ASpaceWithoutGlyphIsAFifthOfTheEm) {
    GADict dict = Simple("Type1", "NoSuchFontAnywhere");
    dict.Put(GName("FirstChar"), GANumber(Doc(), 32, kGADirect));
    // Widths counts from FirstChar, so code 32 gets 0 and code 33 gets 278. The zero width is what
    // leaves the space without a glyph here, and code 33 shows that its neighbour still reads its
    // own entry.
    dict.Put(GName("Widths"), Numbers(Doc(), {0, 278}));
    FontRef font = Register(dict);
    EXPECT_TRUE(font->HasNoSpaceGlyph());
    const CharacterCode space = font->GetSpaceCode();
    EXPECT_EQ(space, CharacterCode::OfByte(32));
    EXPECT_EQ(font->GetGlyphWidth(space), 200000);
    // The made-up space advances by the same fifth of an em in vertical writing, negative because
    // that writing runs downward. Its box is empty, so the advance cannot have been taken from the
    // box.
    EXPECT_EQ(font->GetVerticalAdvance(space), -200000);
    EXPECT_EQ(font->GetGlyphBBox(space), KvelObj::Rectangle());
    EXPECT_EQ(font->GetGlyphWidth(CharacterCode::OfByte(33)), 278000);
}

TEST_F(FontMetricsTest, LongerCodesOfASimpleFontTakeTheNotdefGlyph) {
    GADict dict = Simple("Type1", "NoSuchFontAnywhere");
    dict.Put(GName("FirstChar"), GANumber(Doc(), 0, kGADirect));
    dict.Put(GName("Widths"), Numbers(Doc(), {321, 400}));
    FontRef font = Register(dict);
    // The last byte is 1, a code with a width of its own (400). Reading 321, the width of code 0,
    // therefore shows that the two-byte code is not cut down to its last byte.
    const uint8_t two[2] = {0, 1};
    ASSERT_EQ(font->GetNotdefCode(), CharacterCode::OfByte(0));
    EXPECT_EQ(font->GetGlyphWidth(CharacterCode::OfBytes(two, 2)), 321000);
    EXPECT_EQ(font->GetGlyphBBox(CharacterCode::OfBytes(two, 2)), font->GetGlyphBBox(CharacterCode::OfByte(0)));
}

TEST_F(FontMetricsTest, AWidthIsReadOnceAndCached) {
    GADict dict = Simple("Type1", "NoSuchFontAnywhere");
    dict.Put(GName("FirstChar"), GANumber(Doc(), 65, kGADirect));
    dict.Put(GName("Widths"), Numbers(Doc(), {600}));
    FontRef font = Register(dict);
    // This first question is what fills the font's cache, so it has to come before the dictionary
    // is changed.
    EXPECT_EQ(font->GetGlyphWidth(CharacterCode::OfByte(65)), 600000);
    // The resource would now read another width.
    dict.Put(GName("Widths"), Numbers(Doc(), {900}));
    // Releasing the resource's data makes it forget the old Widths. If the font asked it again,
    // the answer would be 900000; the unchanged 600000 must come from the font itself.
    font->GetFontResource()->ReleaseFontData();
    EXPECT_EQ(font->GetGlyphWidth(CharacterCode::OfByte(65)), 600000);
}

// A glyph's box is read once; once the font stands for another resource it
// is the new program's box.
TEST_F(FontMetricsTest, AGlyphBoxIsKeptUntilTheFontStandsForAnotherResource) {
    const std::string regular = ovtest::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const std::string bold = ovtest::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    if (regular.empty() || bold.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
    const CharacterCode a = CharacterCode::OfByte('A');
    FontRef font = Register(Simple("TrueType", "DejaVuSans", regular));
    // The box is copied by value, so it stays a fixed point of comparison while the font's own
    // state changes below.
    const KvelObj::Rectangle first = font->GetGlyphBBox(a);
    EXPECT_GT(first.width.value, 0);
    EXPECT_EQ(font->GetGlyphBBox(a), first);
    // The bold box is learnt through a second font, whose cache has no part in the first one's. If
    // both boxes of "A" were equal, the change of resource below would prove nothing, hence the
    // assertion.
    FontRef other = Register(Simple("TrueType", "DejaVuSans-Bold", bold));
    const KvelObj::Rectangle wider = other->GetGlyphBBox(a);
    ASSERT_NE(wider, first);
    // Both fonts now share one resource. The box cached from the regular program has to be dropped
    // at this call, or the next line would still see the old one.
    font->SetFontResource(other->GetFontResource());
    EXPECT_EQ(font->GetGlyphBBox(a), wider);
    // Without a resource there is nothing to measure, and the answer is an empty rectangle rather
    // than the last box read.
    font->SetFontResource(nullptr);
    EXPECT_EQ(font->GetGlyphBBox(a), KvelObj::Rectangle());
}

TEST_F(FontMetricsTest, AZeroCIDWidthFallsBackToCIDZero) {
    GADict dict = Composite("NoSuchFontAnywhere", "Identity-H");
    GADict cid;
    GAArray descendants;
    ASSERT_TRUE(gofont::GetArrayOf(dict, "DescendantFonts", descendants));
    GAObject first;
    descendants.Get(first, 0);
    // The handle stands for the descendant dictionary itself, so the W put into it below becomes
    // part of the composite font.
    cid = GADict(first);
    // W alternates a starting CID with an array of widths. The appends build 0 [555] 5 [0]: CID 0
    // is 555 wide and CID 5 has a stated width of zero.
    GAArray w = Numbers(Doc(), {0});
    w.Append(Numbers(Doc(), {555}));
    w.Append(GANumber(Doc(), 5, kGADirect));
    w.Append(Numbers(Doc(), {0}));
    cid.Put(GName("W"), w);
    FontRef font = Register(dict);
    // Identity-H reads two bytes as one CID, high byte first, so {0, 5} is CID 5.
    const uint8_t five[2] = {0, 5};
    const uint8_t zero[2] = {0, 0};
    EXPECT_EQ(font->GetGlyphWidth(CharacterCode::OfBytes(zero, 2)), 555000);
    EXPECT_EQ(font->GetGlyphWidth(CharacterCode::OfBytes(five, 2)), 555000);
    // A code the CMap does not decode has no width.
    EXPECT_EQ(font->GetGlyphWidth(CharacterCode::OfByte(5)), 0);
    // The zero width does not touch the vertical metrics: the origin stays at the zero point, and
    // the advance is a whole em downward, the -1000 that PDF gives as the default in DW2.
    EXPECT_EQ(font->GetVerticalOrigin(CharacterCode::OfBytes(five, 2)), KvelObj::Point());
    EXPECT_EQ(font->GetVerticalAdvance(CharacterCode::OfBytes(five, 2)), -1000000);
}

TEST_F(FontMetricsTest, ABoxWithAnInfiniteSideHasNoVerticalAdvance) {
    GADict dict = Simple("Type1", "NoSuchFontAnywhere");
    GADict descriptor = Descriptor("");
    // The vertical advance of this simple font is minus the height of its font box. With an
    // infinite bottom that height is no usable length, and the answer is 0.
    descriptor.Put(GName("FontBBox"), Numbers(Doc(), {0, -std::numeric_limits<double>::infinity(), 1000, 900}));
    dict.Put(GName("FontDescriptor"), descriptor);
    EXPECT_EQ(Register(dict)->GetVerticalAdvance(CharacterCode::OfByte(65)), 0);
    GADict finite = Simple("Type1", "NoSuchFontAnywhere");
    GADict box = Descriptor("");
    // The same box with a finite bottom is the control: 900 - (-200) = 1100 glyph units, so the
    // advance is -1100000.
    box.Put(GName("FontBBox"), Numbers(Doc(), {0, -200, 1000, 900}));
    finite.Put(GName("FontDescriptor"), box);
    EXPECT_EQ(Register(finite)->GetVerticalAdvance(CharacterCode::OfByte(65)), -1100000);
}

TEST_F(FontMetricsTest, AscentAndDescentStatedOrMeasured) {
    kvelfonttest::FontScratchHome scratch;
    // The two programs differ in the hhea descent alone, so a different answer from the fonts
    // comes from its sign.
    const std::string normal = DejaVuWithDescent(scratch.File("normal.ttf"), -483);
    const std::string positive = DejaVuWithDescent(scratch.File("positive.ttf"), 100);
    if (normal.empty() || positive.empty()) GTEST_SKIP() << "fontTools is missing";
    FontRef stated = Register(Simple("TrueType", "MetricsStated", normal));
    // hhea ascent 1901 and descent -483 at 2048 units per em.
    EXPECT_EQ(stated->GetAscent(), KvelObj::RoundToCoordinate(1901 * 1000000.0 / 2048));
    EXPECT_EQ(stated->GetDescent(), KvelObj::RoundToCoordinate(-483 * 1000000.0 / 2048));
    // The glyph "one" reaches from 0 to 1493.
    EXPECT_EQ(stated->GetMeasuredAscent(), KvelObj::RoundToCoordinate(1493 * 1000000.0 / 2048));

    // A positive descent gives way to minus half the comma's height (-238
    // to 254).
    FontRef comma = Register(Simple("TrueType", "MetricsComma", positive));
    // The two edges are rounded one by one and then subtracted, as a box in coordinates would have
    // it. To the nearest coordinate that is 124023 + 116211 = 240234, so the expected descent is
    // -120117.
    const int32_t height =
        KvelObj::RoundToCoordinate(254 * 1000000.0 / 2048) - KvelObj::RoundToCoordinate(-238 * 1000000.0 / 2048);
    EXPECT_EQ(comma->GetDescent(), -(height / 2));

    // Without program nor comma: the bottom of the font box (a font without
    // program has no glyph boxes to measure either).
    GADict bare = Simple("Type1", "NoSuchFontAnywhere");
    GADict encoding(Doc(), kGADirect);
    // Code 44 is the comma in the usual encodings. Naming it "period" takes the comma out of the
    // font, so the descent cannot be measured from that glyph.
    GAArray differences = Numbers(Doc(), {44});
    differences.Append(GAName(Doc(), GBuffer("period"), kGADirect));
    encoding.Put(GName("Differences"), differences);
    bare.Put(GName("Encoding"), encoding);
    GADict descriptor = Descriptor("");
    // The box's edges differ from the numbers used above, so -210000 and 880000 can be told from a
    // measured result.
    descriptor.Put(GName("FontBBox"), Numbers(Doc(), {0, -210, 1000, 880}));
    bare.Put(GName("FontDescriptor"), descriptor);
    FontRef boxed = Register(bare);
    EXPECT_EQ(boxed->GetDescent(), -210000);
    // Nor any glyph to measure: the top of the font box.
    EXPECT_EQ(boxed->GetAscent(), 880000);
}

}  // namespace

namespace {

class FontMeasuredAscentTest : public FontResourceTest {
protected:
    // The library is initialised ahead of the base fixture's set-up, which then runs on a ready
    // library. The function-local static makes this happen on the first test and not again for
    // later ones; the comma expression turns the call into a value for it.
    void SetUp() override {
        static const bool ready = (KvelObj::Initialize(), true);
        (void)ready;
        FontResourceTest::SetUp();
    }
};

// DejaVuSans cut down to "Z" (and .notdef); prints Z's bottom and top in
// font units. Empty without fontTools.
std::string ZOnly(const std::string& path, std::string& bounds) {
    // The subset is made in place, so the "Z" that is measured is the one of the saved font. Its
    // bottom, its top and the units per em are printed on one line, in the order in which the test
    // reads them back.
    const std::string script =
        "import sys\nfrom fontTools.ttLib import TTFont\nfrom fontTools import subset\n"
        "f = TTFont(sys.argv[1])\n"
        "s = subset.Subsetter(subset.Options(notdef_outline=True))\n"
        "s.populate(unicodes=[0x5A])\ns.subset(f)\nf.save(sys.argv[2])\n"
        "g = f['glyf']['Z']\nprint(g.yMin, g.yMax, f['head'].unitsPerEm)\n";
    if (ovtest::RunToolCapture({"/usr/bin/python3", "-c", script, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", path},
                               bounds) != 0)
        return std::string();
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(FontMeasuredAscentTest, AFontOfZAloneMeasuresFromZ) {
    kvelfonttest::FontScratchHome scratch;
    std::string bounds;
    const std::string program = ZOnly(scratch.File("z.ttf"), bounds);
    if (program.empty()) GTEST_SKIP() << "fontTools is missing";
    // A listing that cannot be read leaves units at 0, and the assertion then stops the test
    // before the divisions by it.
    int bottom = 0, top = 0, units = 0;
    std::istringstream(bounds) >> bottom >> top >> units;
    ASSERT_GT(units, 0);
    FontRef font = Register(Simple("TrueType", "ZOnlySans", program));
    // Every other character of the measuring string has no glyph.
    EXPECT_TRUE(font->IsGlyphMissing(CharacterCode::OfByte('1')));
    EXPECT_FALSE(font->IsGlyphMissing(CharacterCode::OfByte('Z')));
    // The measure is the glyph's height, top less bottom, not its top alone. For "one" in the
    // earlier test the two agree, because its bottom is 0.
    EXPECT_EQ(font->GetMeasuredAscent(), KvelObj::RoundToCoordinate(top * 1000000.0 / units) -
                                             KvelObj::RoundToCoordinate(bottom * 1000000.0 / units));
}

}  // namespace

namespace {

// Over every font of the corpus: the widths are the Widths and W values
// that qpdf shows, and a composite font's ascent and descent are its
// descendant's descriptor's where it states them (a simple font's come from
// its program, a positive descent is measured).
TEST_F(FontMeasuredAscentTest, CorpusWidthsAndStatedMetricsAgreeWithQpdf) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelFont/Tests/corpus_font_widths.py"),
                                      ovtest::CorpusDir(), "40"},
                                     listing),
              0);
    // A line holds a file, an object number and a kind, followed by a code and a width or by one
    // metric. Document and font are carried over from line to line and replaced when the file or
    // the object number changes.
    std::istringstream lines(listing);
    std::string line, openName, openKey;
    GADoc document;
    boost::intrusive_ptr<Font> font;
    int widths = 0, metrics = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string file, kind;
        int32_t number = 0;
        fields >> file >> number >> kind;
        SCOPED_TRACE(line);
        if (file != openName) {
            // The font holds a resource of the open document, so it is let go before the document
            // is switched.
            font.reset();
            openKey.clear();
        }
        SwitchCorpusDocument(file, openName, document);
        if (!document.IsValid()) continue;
        const std::string key = file + " " + std::to_string(number);
        if (key != openKey) {
            // The key is noted before the font is loaded. A font that fails is therefore not tried
            // again for its remaining lines, which the check for a null font passes over.
            openKey = key;
            font.reset();
            try {
                GAObject object;
                document.GetObject(object, number);
                font.reset(new Font);
                font->SetFontResource(GOObjectFactory::GetInstance()->CreateFontResource(GADict(object)));
            } catch (const GException&) {
                font.reset();
            }
        }
        if (!font || !font->GetFontResource()) continue;
        if (kind == "simple" || kind == "cid") {
            int32_t code = 0;
            double width = 0;
            fields >> code >> width;
            // A CID goes in with its high byte first: 291 becomes {1, 35}. A simple font's code is
            // one byte.
            const uint8_t two[2] = {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
            const CharacterCode c =
                kind == "simple" ? CharacterCode::OfByte(static_cast<uint8_t>(code)) : CharacterCode::OfBytes(two, 2);
            // The space of a font without space glyph is synthetic; a zero
            // CID width falls back to CID 0's.
            if ((font->HasNoSpaceGlyph() && c == font->GetSpaceCode()) || (kind == "cid" && width == 0)) continue;
            EXPECT_EQ(font->GetGlyphWidth(c), KvelFont::PdfLengthToLength(width));
            ++widths;
        } else {
            double value = 0;
            fields >> value;
            // A stated 0 counts as no ascent. Likewise a descent of zero or above is left out
            // below, because the font then measures its own value and has no reason to agree with
            // the listing.
            if (kind == "ascent" && value != 0) {
                EXPECT_EQ(font->GetAscent(), KvelFont::PdfLengthToLength(value));
                ++metrics;
            } else if (kind == "descent" && value < 0) {
                EXPECT_EQ(font->GetDescent(), KvelFont::PdfLengthToLength(value));
                ++metrics;
            }
        }
    }
    // The font goes first here too, while its document is still open.
    font.reset();
    if (document.IsValid()) document.Close();
    std::printf("widths compared %d, ascents and descents %d\n", widths, metrics);
    // Documents and fonts that cannot be loaded are skipped silently in the loop. These floors
    // make the test fail if so many are skipped that hardly anything was compared.
    EXPECT_GE(widths, 3000);
    EXPECT_GE(metrics, 100);
}

}  // namespace
