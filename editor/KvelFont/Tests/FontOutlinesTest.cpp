// Glyph outlines of fonts over small font dictionaries and over the fonts
// of the corpus, against the boxes fontTools' bounds pen gives for the same
// programs; and the replacements of glyphs a font cannot draw.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Compound.h"
#include "FontError.h"
#include "FontManager.h"
#include "FontResourceTest.h"
#include "FontScratchHome.h"
#include "GAArray.h"
#include "GANumber.h"
#include "GException.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOSimpleFontResource.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

using KvelFont::CharacterCode;
using KvelFont::Font;
using KvelFont::FontRef;


// left, bottom, right, top in glyph units.
struct Box {
    // BoxNear compares the sides by index, so its own array has to keep this same order.
    double v[4];
};

class FontOutlinesTest : public FontResourceTest {
protected:
    // The static's initialiser runs on the first test of this fixture, ahead of the base set-up,
    // so that whatever the base class builds finds the library ready.
    void SetUp() override {
        static const bool ready = (KvelObj::Initialize(), true);
        (void)ready;
        FontResourceTest::SetUp();
    }
    GAArray Numbers(std::initializer_list<double> values) const {
        GAArray array(Doc(), kGADirect);
        for (double v : values) array.Append(GANumber(Doc(), v, kGADirect));
        return array;
    }
    // The font is a handle passed by value: the caller's dictionary itself is changed, and the
    // return value is there for chaining. The new descriptor takes the place of the one the
    // dictionary had, and with it of a program that one embedded.
    GADict WithBox(GADict font, std::initializer_list<double> box) const {
        GADict descriptor = Descriptor("");
        descriptor.Put(GName("FontBBox"), Numbers(box));
        font.Put(GName("FontDescriptor"), descriptor);
        return font;
    }
};


// The glyph boxes of the oracle's listing under the key, by glyph index;
// an empty glyph has none.
std::map<std::string, std::map<uint32_t, Box>> ParseBoxes(const std::string& listing,
                                                         std::map<std::string, std::string>* kinds = nullptr) {
    // Fonts are keyed by the first field of a line, and their glyphs by the second. An empty
    // listing, as Oracle returns on failure, gives an empty map, which the callers' assertions on
    // the size catch.
    std::map<std::string, std::map<uint32_t, Box>> boxes;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key, second;
        fields >> key >> second;
        if (second == "kind") {
            std::string kind;
            fields >> kind;
            if (kinds) (*kinds)[key] = kind;
            // Naming the key creates its entry, so a font with a kind line but no glyph boxes
            // still counts as a font of the listing.
            boxes[key];
            continue;
        }
        Box box{};
        // A line with fewer than four numbers belongs to a glyph without a box. It leaves no
        // entry, and the comparisons take a missing entry as nothing to compare.
        if (!(fields >> box.v[0] >> box.v[1] >> box.v[2] >> box.v[3])) continue;
        // The second field is a glyph index in decimal here. If an index comes twice, the later
        // box stands.
        boxes[key][static_cast<uint32_t>(std::stoul(second))] = box;
    }
    return boxes;
}

// The outline's box within one glyph unit of the oracle's.
::testing::AssertionResult BoxNear(const KvelObj::Compound* outline, const Box& want) {
    if (!outline) return ::testing::AssertionFailure() << "no outline";
    // Coordinates are thousandths of a glyph unit, hence the division by 1000. The right and top
    // sides are summed as doubles, so that a far origin plus a large extent cannot overflow the
    // integer coordinates.
    const KvelObj::Rectangle r = KvelObj::GetBoundingRectangle(outline);
    const double got[4] = {r.x.value / 1000.0, r.y.value / 1000.0,
                           (static_cast<double>(r.x.value) + r.width.value) / 1000.0,
                           (static_cast<double>(r.y.value) + r.height.value) / 1000.0};
    // The first side that is off ends the comparison; the message gives its index (0 left, 1
    // bottom, 2 right, 3 top) with both values.
    for (int i = 0; i < 4; ++i)
        if (std::fabs(got[i] - want.v[i]) > 1.0)
            return ::testing::AssertionFailure() << "side " << i << ": " << got[i] << " against " << want.v[i];
    return ::testing::AssertionSuccess();
}

// Runs the bounds script with the given arguments, a mode word first: "file" with a font's path or
// "corpus" with a directory and a number. A failed run gives an empty string, not an exception.
std::string Oracle(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"/usr/bin/python3", ovtest::SourceFile("editor/KvelFont/Tests/glyph_bounds.py")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string listing;
    if (ovtest::RunToolCapture(command, listing) != 0) return std::string();
    return listing;
}

// A copy of DejaVuSans whose cmap sends the characters to the space glyph,
// or empty without fontTools.
std::string DejaVuBlanking(const std::string& path, const std::string& characters) {
    // The characters arrive as hexadecimal numbers separated by commas. Unicode subtables take all
    // of them; in other subtables only those below 256 are entered, so "41,3000,2002" changes just
    // 0x41 there. The outlines stay as they were, since only the mapping is edited.
    const std::string script =
        "import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\n"
        "for t in f['cmap'].tables:\n"
        "    for c in sys.argv[2].split(','):\n"
        "        if t.isUnicode() or int(c, 16) < 256: t.cmap[int(c, 16)] = 'space'\n"
        "f.save(sys.argv[3])\n";
    if (ovtest::RunTool({"/usr/bin/python3", "-c", script, kDejaVu, characters, path}) != 0) return std::string();
    return ovtest::ReadFileBytes(path);
}

// The codes 33 to 255 of a simple font over the program against the
// oracle's boxes of their glyphs; the number of glyphs compared.
int CompareCodesWithOracle(Font& font, const std::map<uint32_t, Box>& byGlyph) {
    // Mapping a code to a glyph index is a question to a simple font's resource. Another kind of
    // resource gives a count of 0, which falls short of the minimum the callers ask for.
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font.GetFontResource());
    if (!simple) return 0;
    int compared = 0;
    // The range starts after the space at 32, whose glyph is blank and is tested on its own.
    for (int code = 33; code < 256; ++code) {
        const uint32_t glyph = simple->GetGlyph(code);
        auto want = byGlyph.find(glyph);
        // Glyph 0 means that the code has no glyph in the program, and an index absent from the
        // listing has no box. Neither says anything about the outline, so they are not counted.
        if (glyph == 0 || want == byGlyph.end()) continue;
        SCOPED_TRACE(code);
        // Both flags start as the opposite of what is expected and the outline starts as null, so
        // the checks below pass only if the call wrote them.
        bool unavailable = true, missing = true;
        const KvelObj::Compound* outline = nullptr;
        EXPECT_TRUE(font.GetGlyphOutline(CharacterCode::OfByte(code), unavailable, missing, &outline));
        EXPECT_FALSE(missing);
        EXPECT_FALSE(unavailable);
        EXPECT_TRUE(BoxNear(outline, want->second));
        EXPECT_TRUE(font.HasGlyph(CharacterCode::OfByte(code)));
        ++compared;
    }
    return compared;
}

TEST_F(FontOutlinesTest, EmbeddedGlyphsAgreeWithFontTools) {
    const std::string program = ovtest::ReadFileBytes(kDejaVu);
    if (program.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
    const auto boxes = ParseBoxes(Oracle({"file", kDejaVu}));
    ASSERT_EQ(boxes.size(), 1u);
    // The space has its width, so it is the font's own blank space glyph.
    GADict dict = Simple("TrueType", "DejaVuSans", program);
    GAArray widths(Doc(), kGADirect);
    // One width for code 32 is enough. If the width were 0, as in ASyntheticSpaceHasNoOutline, the
    // space would be synthetic and would have no outline to ask for.
    widths.Append(GANumber(Doc(), 318, kGADirect));
    dict.Put(GName("FirstChar"), GANumber(Doc(), 32, kGADirect));
    dict.Put(GName("LastChar"), GANumber(Doc(), 32, kGADirect));
    dict.Put(GName("Widths"), widths);
    FontRef font = Register(dict);
    // The floor keeps the test from passing when codes no longer reach their glyphs and the loop
    // compares next to nothing.
    EXPECT_GE(CompareCodesWithOracle(*font, boxes.begin()->second), 180);

    // The space glyph is blank, not missing.
    bool unavailable = false, missing = true;
    const KvelObj::Compound* space = nullptr;
    ASSERT_TRUE(font->GetGlyphOutline(CharacterCode::OfByte(32), unavailable, missing, &space));
    EXPECT_FALSE(missing);
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->IsEmpty());

    // A two-byte code of a simple font is drawn as the .notdef code (code 0,
    // which this program's cmap sends to its blank glyph ".null").
    const uint8_t two[2] = {0, 65};
    const KvelObj::Compound* notdef = nullptr;
    ASSERT_TRUE(font->GetGlyphOutline(CharacterCode::OfBytes(two, 2), unavailable, missing, &notdef));
    EXPECT_TRUE(missing);
    ASSERT_EQ(font->GetNotdefCode(), CharacterCode::OfByte(0));
    // The pointers are compared, not the shapes: both codes are answered with the one outline the
    // font keeps for .notdef.
    EXPECT_EQ(notdef, font->GetGlyphOutline(CharacterCode::OfByte(0)));
    EXPECT_TRUE(font->IsGlyphMissing(CharacterCode::OfBytes(two, 2)));

    // The second request answers from the cache: the resource is not asked
    // again (its program is gone by now).
    const KvelObj::Compound* first = font->GetGlyphOutline(CharacterCode::OfByte(65));
    // Both steps are needed to take the program away. The new descriptor embeds none, and the
    // release drops what was already loaded; without the release, the resource could still answer
    // from memory.
    GADict(font->GetFontResource()->GetObject()).Put(GName("FontDescriptor"), Descriptor(""));
    font->GetFontResource()->ReleaseFontData();
    EXPECT_EQ(font->GetGlyphOutline(CharacterCode::OfByte(65)), first);
    EXPECT_FALSE(font->IsGlyphMissing(CharacterCode::OfByte(65)));
}

TEST_F(FontOutlinesTest, InstalledCFFGlyphsAgreeWithFontTools) {
    const char path[] = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
    const std::string program = ovtest::ReadFileBytes(path);
    if (program.empty()) GTEST_SKIP() << "NimbusSans is not installed";
    const auto boxes = ParseBoxes(Oracle({"file", path}));
    ASSERT_EQ(boxes.size(), 1u);
    // The dictionary says TrueType although the program's outlines are CFF. The glyphs are still
    // expected to match, so the outlines have to follow the program and not the subtype.
    FontRef font = Register(Simple("TrueType", "NimbusSans-Regular", program));
    EXPECT_GE(CompareCodesWithOracle(*font, boxes.begin()->second), 150);
}

TEST_F(FontOutlinesTest, BlankGlyphsOfWhiteSpaceOnly) {
    kvelfonttest::FontScratchHome scratch;
    // U+0041 is "A", U+3000 the ideographic space and U+2002 the en space. All three now lead to
    // the same blank glyph, so any difference in the answers comes from the character and not from
    // the outline.
    const std::string program = DejaVuBlanking(scratch.File("blank.ttf"), "41,3000,2002");
    if (program.empty()) GTEST_SKIP() << "fontTools is missing";
    GADict dict = Simple("TrueType", "BlankingSans", program);
    GADict encoding(Doc(), kGADirect);
    // Differences counts up from 1, so code 1 is the ideographic space and code 2 the en space.
    // "A" keeps its place at code 65 through WinAnsiEncoding.
    GAArray differences = Numbers({1});
    differences.Append(GAName(Doc(), GBuffer("ideographicspace"), kGADirect));
    differences.Append(GAName(Doc(), GBuffer("enspace"), kGADirect));
    encoding.Put(GName("BaseEncoding"), Name("WinAnsiEncoding"));
    encoding.Put(GName("Differences"), differences);
    dict.Put(GName("Encoding"), encoding);
    FontRef font = Register(dict);
    for (int code : {1, 2}) {
        SCOPED_TRACE(code);
        bool unavailable = false, missing = true;
        const KvelObj::Compound* outline = nullptr;
        ASSERT_TRUE(font->GetGlyphOutline(CharacterCode::OfByte(code), unavailable, missing, &outline));
        // A blank glyph is the right picture of a white space character, so the outline is there
        // but empty, and the code does not count as missing.
        EXPECT_FALSE(missing);
        ASSERT_TRUE(outline);
        EXPECT_TRUE(outline->IsEmpty());
    }
    // "A" on the blank glyph is taken as missing: the .notdef glyph stands
    // for it.
    const auto boxes = ParseBoxes(Oracle({"file", kDejaVu}));
    bool unavailable = true, missing = false;
    const KvelObj::Compound* outline = nullptr;
    ASSERT_TRUE(font->GetGlyphOutline(CharacterCode::OfByte('A'), unavailable, missing, &outline));
    EXPECT_TRUE(missing);
    EXPECT_FALSE(unavailable);
    EXPECT_TRUE(BoxNear(outline, boxes.begin()->second.at(0)));
    // An outline was returned for this code, yet it is the .notdef glyph's. HasGlyph speaks of the
    // code's own glyph and so answers false.
    EXPECT_FALSE(font->HasGlyph(CharacterCode::OfByte('A')));
}

TEST_F(FontOutlinesTest, ASyntheticSpaceHasNoOutline) {
    GADict dict = Simple("Type1", "NoSuchFontAnywhere");
    dict.Put(GName("FirstChar"), GANumber(Doc(), 32, kGADirect));
    dict.Put(GName("Widths"), Numbers({0, 278}));
    FontRef font = Register(dict);
    ASSERT_TRUE(font->HasNoSpaceGlyph());
    bool unavailable = false, missing = false;
    const KvelObj::Compound* outline = nullptr;
    // The call returns false and leaves the outline null. That differs from the font's own blank
    // space glyph, for which it returns true with an empty outline.
    EXPECT_FALSE(font->GetGlyphOutline(font->GetSpaceCode(), unavailable, missing, &outline));
    EXPECT_EQ(outline, nullptr);
}

TEST_F(FontOutlinesTest, AGlyphNoFontCanDrawIsABox) {
    GADict dict = WithBox(Simple("TrueType", "NoSuchFontAnywhere"), {0, -200, 1000, 700});
    dict.Put(GName("FirstChar"), GANumber(Doc(), 65, kGADirect));
    // Counting from 65, the widths are 600 for code 65, 0 for 66, 50 for 67 and 130 for 68: one
    // that leaves room for the whole box, one for no box and two at the limits of its frame.
    dict.Put(GName("Widths"), Numbers({600, 0, 50, 130}));
    FontRef font = Register(dict);
    // The box is drawn only when neither the font nor a substitute has a program. A system that
    // matches unknown names to an installed font never gets that far.
    if (font->GetFontResource()->GetAvailability() != 0) GTEST_SKIP() << "an installed font answers for any name";
    ASSERT_FALSE(font->FindSubstituteFont());
    // The ascent is the height the box is drawn to, taken here from the top of the font box, so
    // the expected corners below depend on it.
    ASSERT_EQ(font->GetAscent(), 700000);
    EXPECT_FALSE(font->HasGlyph(CharacterCode::OfByte(65)));
    bool unavailable = false, missing = false;
    const KvelObj::Compound* box = nullptr;
    ASSERT_TRUE(font->GetGlyphOutline(CharacterCode::OfByte(65), unavailable, missing, &box));
    EXPECT_TRUE(unavailable);
    EXPECT_TRUE(missing);
    ASSERT_TRUE(box);
    std::vector<KvelObj::Rectangle> rectangles;
    for (const KvelObj::Outline* outline : *box) rectangles.push_back(KvelObj::GetBoundingRectangle(outline));
    ASSERT_EQ(rectangles.size(), 2u);
    // The outer rectangle keeps 50 units from each side of the area 600 wide and 700 high: 50 to
    // 550 across and 50 to 650 up. The inner one keeps 70, which leaves a frame 20 units thick.
    // Corners are given as left, top, right, bottom.
    EXPECT_EQ(rectangles[0], KvelObj::Rectangle::FromCorners(50000, 650000, 550000, 50000));
    EXPECT_EQ(rectangles[1], KvelObj::Rectangle::FromCorners(70000, 630000, 530000, 70000));
    // The box is kept with its missing flag.
    EXPECT_EQ(font->GetGlyphOutline(CharacterCode::OfByte(65)), box);
    EXPECT_TRUE(font->IsGlyphMissing(CharacterCode::OfByte(65)));

    // Width 0: no box at all.
    EXPECT_EQ(font->GetGlyphOutline(CharacterCode::OfByte(66)), nullptr);
    // The direct call agrees with the cached one: without a width there is nothing to frame, and
    // the result is null rather than an empty outline.
    EXPECT_EQ(font->MakeMissingGlyphBox(CharacterCode::OfByte(66)), nullptr);
    // Too narrow for its frame (50 < 2 × 50): none; too narrow for the inner
    // rectangle (130 < 2 × 70): the outer one alone.
    EXPECT_EQ(font->MakeMissingGlyphBox(CharacterCode::OfByte(67)), nullptr);
    // MakeMissingGlyphBox hands a new object to the caller, who has to delete it. The outlines
    // from GetGlyphOutline stay with the font and must not be deleted.
    std::unique_ptr<KvelObj::Compound> narrow(font->MakeMissingGlyphBox(CharacterCode::OfByte(68)));
    ASSERT_TRUE(narrow);
    int outlines = 0;
    for (const KvelObj::Outline* outline : *narrow) {
        // The outer rectangle ends at 130 - 50 = 80 units. The inner one would have to run from 70
        // to 60, so it is left out.
        EXPECT_EQ(KvelObj::GetBoundingRectangle(outline), KvelObj::Rectangle::FromCorners(50000, 650000, 80000, 50000));
        ++outlines;
    }
    EXPECT_EQ(outlines, 1);

    // A font without manager gets no replacement.
    Font bare;
    // The resource is the same as before; what this font lacks is the manager that registered the
    // other one.
    bare.SetFontResource(font->GetFontResource());
    bool bareUnavailable = false, bareMissing = false;
    const KvelObj::Compound* none = nullptr;
    // The call returns true with a null outline and without the missing flag. A caller therefore
    // has to check the pointer as well as the result.
    EXPECT_TRUE(bare.GetGlyphOutline(CharacterCode::OfByte(65), bareUnavailable, bareMissing, &none));
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(bareMissing);
}

// A font whose program is not available borrows the substitute's glyph,
// scaled to its own width when the two differ by more than one part in ten
// thousand. "Helvetica-Narrow" has no program of its own; its equivalent is
// a font of the document here (DejaVuSans under that name).
TEST_F(FontOutlinesTest, ASubstituteGlyphIsScaledToTheWidth) {
    const std::string program = ovtest::ReadFileBytes(kDejaVu);
    if (program.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
    GADict theirDict = Simple("TrueType", "NimbusSansL-RegularCondensed", program);
    theirDict.Put(GName("FirstChar"), GANumber(Doc(), 65, kGADirect));
    // 1401 is the advance of "A" in units of 1/2048 em, about 684.08 glyph units. The dictionary
    // thus states the program's own width, and the equivalent font draws its "A" unscaled.
    theirDict.Put(GName("Widths"), Numbers({1401 * 1000.0 / 2048}));
    // The equivalent has to be registered before the fonts below look for a substitute, since they
    // are to find it among the document's fonts.
    FontRef equivalent = Register(theirDict);
    const CharacterCode a = CharacterCode::OfByte('A');
    const int32_t theirs = equivalent->GetGlyphWidth(a);
    ASSERT_GT(theirs, 0);
    const KvelObj::Rectangle theirBox = KvelObj::GetBoundingRectangle(equivalent->GetGlyphOutline(a));
    // Two ratios lie beyond the limit of one part in ten thousand, on either side, and one lies
    // within it. At a width of 684082 the differences are about 137, 34 and -205 thousandths of a
    // unit; the 34 leaves the glyph unscaled.
    for (double ratio : {1.0002, 1.00005, 0.9997}) {
        SCOPED_TRACE(ratio);
        GADict dict = Simple("Type1", "Helvetica-Narrow");
        dict.Put(GName("FirstChar"), GANumber(Doc(), 65, kGADirect));
        // The equivalent's width is in thousandths of a glyph unit, so it is divided by 1000 to
        // become a Widths value.
        dict.Put(GName("Widths"), Numbers({theirs * ratio / 1000.0}));
        FontRef font = Register(dict);
        if (font->GetFontResource()->GetAvailability() != 0) GTEST_SKIP() << "the engine installs a program";
        ASSERT_EQ(font->FindSubstituteFont(), equivalent);
        bool unavailable = true, missing = true;
        const KvelObj::Compound* outline = nullptr;
        ASSERT_TRUE(font->GetGlyphOutline(a, unavailable, missing, &outline));
        EXPECT_FALSE(missing);
        EXPECT_FALSE(unavailable);
        ASSERT_TRUE(outline);
        // The borrowed outline is a copy held by this font, even when no scaling is due; the
        // equivalent's own outline is not shared.
        EXPECT_NE(outline, equivalent->GetGlyphOutline(a));
        const KvelObj::Rectangle box = KvelObj::GetBoundingRectangle(outline);
        // The scale is taken from the width the font really has after rounding, not from the
        // ratio. The tolerance of 2 below allows for the rounding of the scaled sides.
        const double scale = ratio > 1.0001 || ratio < 0.9999 ? static_cast<double>(font->GetGlyphWidth(a)) / theirs : 1;
        EXPECT_NEAR(box.x.value, theirBox.x.value * scale, 2);
        EXPECT_NEAR(box.width.value, theirBox.width.value * scale, 2);
        // Scaling is horizontal only: the bottom and the height stay exactly those of the
        // equivalent.
        EXPECT_EQ(box.y.value, theirBox.y.value);
        EXPECT_EQ(box.height.value, theirBox.height.value);
        // The loop runs over the very same literal, so this comparison of doubles is exact. Within
        // the limit the box has to be identical, not merely near.
        if (ratio == 1.00005) {
            EXPECT_EQ(box, theirBox);
        }
    }
}

// What a font read of a glyph (its width, box and outline) belongs to the
// resource it stood for: once the font stands for another one, given to it
// or cloned from its own and then changed, it reads them again.
TEST_F(FontOutlinesTest, AFontThatStandsForAnotherResourceReadsItsGlyphsAgain) {
    const std::string regular = ovtest::ReadFileBytes(kDejaVu);
    const std::string bold = ovtest::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    if (regular.empty() || bold.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
    const CharacterCode a = CharacterCode::OfByte('A');
    // The dictionary is a handle, so the entries reach the caller's own dictionary and a caller
    // may ignore the returned handle, as the cloned case below does.
    const auto giveWidth = [&](GADict dict, double width) {
        dict.Put(GName("FirstChar"), GANumber(Doc(), 65, kGADirect));
        dict.Put(GName("Widths"), Numbers({width}));
        return dict;
    };
    struct Glyph {
        int32_t width;
        KvelObj::Rectangle box, outline;
    };
    // One call asks for the width, the box and the outline of "A", so each read fills the font's
    // cache for all three, and a value that was left stale shows up in the comparison.
    const auto read = [&](Font& font) {
        return Glyph{font.GetGlyphWidth(a), font.GetGlyphBBox(a), KvelObj::GetBoundingRectangle(font.GetGlyphOutline(a))};
    };
    const auto expectGlyph = [](const Glyph& got, const Glyph& wanted) {
        EXPECT_EQ(got.width, wanted.width);
        EXPECT_EQ(got.box, wanted.box);
        EXPECT_EQ(got.outline, wanted.outline);
    };
    // These are the values to reach: the bold program with a width of 774, read from a font that
    // is not changed afterwards.
    FontRef other = Register(giveWidth(Simple("TrueType", "DejaVuSans-Bold", bold), 774));
    const Glyph wanted = read(*other);
    for (const bool cloned : {false, true}) {
        SCOPED_TRACE(cloned ? "cloned, then changed" : "given another resource");
        FontRef font = Register(giveWidth(Simple("TrueType", "DejaVuSans", regular), 684));
        const Glyph first = read(*font);
        // All three values have to differ beforehand. One that was equal in both fonts could not
        // show whether it had been read again.
        ASSERT_NE(first.width, wanted.width);
        ASSERT_NE(first.box, wanted.box);
        ASSERT_NE(first.outline, wanted.outline);
        // Reading twice makes sure that the values are settled in the font before its resource is
        // replaced.
        expectGlyph(read(*font), first);
        if (!cloned) {
            font->SetFontResource(other->GetFontResource());
        } else {
            GOCloneStrategyDeepRes deep(Doc(), 1);
            // The object from before the cloning is kept to prove that the font now stands for a
            // copy. Without that, the changes below would be made to the original dictionary.
            const GAObject before = font->GetFontResource()->GetObject();
            font->CloneResources(deep);
            GADict clone(font->GetFontResource()->GetObject());
            ASSERT_FALSE(clone.IsSameObject(before));
            // The clone gets the bold font's width and program after the font has taken it over.
            // The font must not hold on to the values it read before the cloning, or it would
            // still answer with 684.
            giveWidth(clone, 774);
            clone.Put(GName("FontDescriptor"), Descriptor(bold));
            // The resource has to let go of its loaded data to see the new descriptor. A release
            // alone does not empty the font's own cache, so the new values also depend on the
            // cloning having done that.
            font->GetFontResource()->ReleaseFontData();
        }
        expectGlyph(read(*font), wanted);
    }
    FontRef font = Register(giveWidth(Simple("TrueType", "DejaVuSans", regular), 684));
    read(*font);
    // The third way to change the resource is to take it away. The glyph read just before must not
    // survive it: width 0, an empty box and a null outline.
    font->SetFontResource(nullptr);
    EXPECT_EQ(font->GetGlyphWidth(a), 0);
    EXPECT_EQ(font->GetGlyphBBox(a), KvelObj::Rectangle());
    EXPECT_EQ(font->GetGlyphOutline(a), nullptr);
}

// Over the embedded TrueType and CFF programs of the corpus: every glyph's
// outline has fontTools' box within one glyph unit.
TEST_F(FontOutlinesTest, CorpusGlyphsAgreeWithFontTools) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    std::map<std::string, std::string> kinds;
    const auto boxes = ParseBoxes(Oracle({"corpus", ovtest::CorpusDir(), "5"}), &kinds);
    // A failed or nearly empty listing ends the test here, before the loop could pass with little
    // to do.
    ASSERT_GE(kinds.size(), 100u);
    std::string openName;
    GADoc document;
    int fonts = 0, compared = 0;
    for (const auto& entry : boxes) {
        const std::string& key = entry.first;
        // A key is the file, a colon and the object number. The last colon is the one that counts,
        // so a file name may contain colons itself: "a:b.pdf:12" is object 12 of "a:b.pdf".
        const size_t colon = key.rfind(':');
        const std::string file = key.substr(0, colon);
        const int32_t number = std::stoi(key.substr(colon + 1));
        SCOPED_TRACE(key);
        SwitchCorpusDocument(file, openName, document);
        if (!document.IsValid()) continue;
        // The font lives for one turn of the loop. It is gone before the next turn switches the
        // document that its resource belongs to.
        Font font;
        try {
            GAObject object;
            document.GetObject(object, number);
            font.SetFontResource(GOObjectFactory::GetInstance()->CreateFontResource(GADict(object)));
        } catch (const GException&) {
            continue;
        }
        if (!font.GetFontResource()) continue;
        ++fonts;
        auto* simple = dynamic_cast<GOSimpleFontResource*>(font.GetFontResource());
        const bool composite = kinds[key] == "cid";
        // A composite font is asked for CIDs 0 to 4, each taken as the glyph index itself. A
        // simple font is asked for its 256 codes, which its resource maps to glyphs; a resource of
        // neither sort gives glyph 0 and compares nothing.
        for (uint32_t i = 0; i < (composite ? 5u : 256u); ++i) {
            const uint32_t glyph = composite ? i : simple ? simple->GetGlyph(static_cast<int32_t>(i)) : 0;
            auto want = entry.second.find(glyph);
            // Glyph 0 is compared for composite fonts, where CID 0 asks for it by number. For a
            // simple font it means a code without a glyph.
            if ((!composite && glyph == 0) || want == entry.second.end()) continue;
            const uint8_t bytes[2] = {static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
            const CharacterCode code =
                composite ? CharacterCode::OfBytes(bytes, 2) : CharacterCode::OfByte(static_cast<uint8_t>(i));
            SCOPED_TRACE(i);
            const KvelObj::Compound* outline = nullptr;
            try {
                outline = font.GetGlyphOutline(code);
            } catch (const KvelSys::Core::uni16string&) {
                // An engine error counts as a failure of this glyph, but the loop goes on, so one
                // run reports the other glyphs as well.
                ADD_FAILURE() << "engine exception";
                continue;
            }
            EXPECT_TRUE(BoxNear(outline, want->second));
            ++compared;
        }
    }
    if (document.IsValid()) document.Close();
    std::printf("fonts %d, glyphs compared %d\n", fonts, compared);
    // Fonts that do not load are passed over without a failure, so this floor is what shows that
    // the comparison took place.
    EXPECT_GE(compared, 400);
}

}  // namespace

namespace {

// An OpenType (CFF) program whose "A" is one contour of the given number of
// points: a saw-tooth top over a flat bottom; empty without fontTools.
std::string SawToothFont(const std::string& path, int points) {
    // The contour has exactly n points: the start, n - 2 teeth and the last corner. The teeth
    // stand a quarter unit apart and alternate between 600 and 700; the last corner drops to 0 at
    // (n - 3) / 4. A roundTolerance of 0 keeps the pen from rounding the quarter units to whole
    // ones.
    const std::string script =
        "import sys\n"
        "from fontTools.fontBuilder import FontBuilder\n"
        "from fontTools.pens.t2CharStringPen import T2CharStringPen\n"
        "n = int(sys.argv[1])\n"
        "fb = FontBuilder(1000, isTTF=False)\n"
        "fb.setupGlyphOrder(['.notdef', 'A'])\n"
        "fb.setupCharacterMap({65: 'A'})\n"
        "pen = T2CharStringPen(600, None, roundTolerance=0)\n"
        "pen.moveTo((0, 0))\n"
        "for i in range(n - 2): pen.lineTo((i * 0.25, 700 if i % 2 else 600))\n"
        "pen.lineTo(((n - 3) * 0.25, 0))\n"
        "pen.closePath()\n"
        "notdef = T2CharStringPen(600, None)\n"
        "notdef.moveTo((50, 0)); notdef.lineTo((550, 0)); notdef.lineTo((550, 700)); notdef.closePath()\n"
        "fb.setupCFF('SawTooth', {'FullName': 'SawTooth'}, {'.notdef': notdef.getCharString(), 'A': pen.getCharString()}, {})\n"
        "fb.setupHorizontalMetrics({'.notdef': (600, 0), 'A': (600, 0)})\n"
        "fb.setupHorizontalHeader(ascent=800, descent=-200)\n"
        "fb.setupNameTable({'familyName': 'SawTooth', 'styleName': 'Regular'})\n"
        "fb.setupOS2()\n"
        "fb.setupPost()\n"
        "fb.save(sys.argv[2])\n";
    if (ovtest::RunTool({"/usr/bin/python3", "-c", script, std::to_string(points), path}) != 0) return std::string();
    return ovtest::ReadFileBytes(path);
}

// Every question a font answers about a code; whatever the data, each ends
// in an answer or in a clear exception: the editor's text of an engine
// error, a font error, or a length beyond the editor's coordinates.
template <class Question>
void Ask(Question question) {
    // The answers themselves are not looked at; what counts is that the call ends. An exception of
    // another type passes through and fails the test.
    try {
        question();
    } catch (const KvelSys::Core::uni16string&) {
    } catch (const KvelDoc::FontError&) {
    } catch (const std::out_of_range&) {
    }
}

void AskEverything(Font& font, const CharacterCode& code) {
    // The questions are asked one by one, so an exception from one does not keep the others from
    // being asked.
    Ask([&] { font.GetGlyphWidth(code); });
    Ask([&] { font.GetGlyphBBox(code); });
    Ask([&] { font.GetVerticalOrigin(code); });
    Ask([&] { font.GetVerticalAdvance(code); });
    Ask([&] { font.GetAscent(); });
    Ask([&] { font.GetDescent(); });
    Ask([&] { font.GetMeasuredAscent(); });
    Ask([&] {
        bool unavailable = false, missing = false;
        const KvelObj::Compound* outline = nullptr;
        font.GetGlyphOutline(code, unavailable, missing, &outline);
        // A null outline is a valid answer and has no box. Measuring one that exists walks through
        // its points, so a broken outline would show here.
        if (outline) KvelObj::GetBoundingRectangle(outline);
    });
    Ask([&] { font.HasGlyph(code); });
    Ask([&] { std::unique_ptr<KvelObj::Compound> box(font.MakeMissingGlyphBox(code)); });
}

// The engine's rasteriser holds at most 65,535 points a glyph: a glyph of
// 100,000 ends in the engine's error, one of 20,000 becomes its outline.
TEST_F(FontOutlinesTest, OutlinesOfManyPointsEnd) {
    kvelfonttest::FontScratchHome scratch;
    const std::string huge = SawToothFont(scratch.File("huge.otf"), 100000);
    const std::string large = SawToothFont(scratch.File("large.otf"), 20000);
    if (huge.empty() || large.empty()) GTEST_SKIP() << "fontTools is missing";
    FontRef hugeFont = Register(Simple("TrueType", "SawToothHuge", huge));
    // The error reaches the caller of GetGlyphOutline as an exception, whereas HasGlyph on the
    // same code turns it into a plain false.
    EXPECT_THROW(hugeFont->GetGlyphOutline(CharacterCode::OfByte('A')), KvelSys::Core::uni16string);
    EXPECT_FALSE(hugeFont->HasGlyph(CharacterCode::OfByte('A')));
    FontRef font = Register(Simple("TrueType", "SawToothLarge", large));
    const KvelObj::Compound* outline = font->GetGlyphOutline(CharacterCode::OfByte('A'));
    ASSERT_TRUE(outline);
    // The program keeps the teeth's quarter units to within one unit.
    const KvelObj::Rectangle box = KvelObj::GetBoundingRectangle(outline);
    EXPECT_EQ(box.x.value, 0);
    EXPECT_EQ(box.y.value, 0);
    EXPECT_EQ(box.height.value, 700000);
    // The last tooth stands at (20000 - 3) × 0.25 = 4999.25 units, or 4999250 thousandths. The
    // tolerance of 1000 is one glyph unit.
    EXPECT_NEAR(box.width.value, (20000 - 3) * 250, 1000);
}

TEST_F(FontOutlinesTest, HostileFontsEndCleanly) {
    const double inf = std::numeric_limits<double>::infinity();
    // The dictionaries are gathered first, so that one loop at the end puts the same questions to
    // each of them.
    std::vector<GADict> fonts;
    // Widths that are no numbers, short, reversed or huge ranges.
    for (const char* w : {"name", "short", "reversed", "huge", "nested"}) {
        GADict dict = Composite("NoSuchFontAnywhere", "Identity-H");
        GAArray descendants;
        ASSERT_TRUE(gofont::GetArrayOf(dict, "DescendantFonts", descendants));
        GAObject first;
        descendants.Get(first, 0);
        GADict cid(first);
        GAArray array(Doc(), kGADirect);
        // The copy into a string makes the comparisons below go by text; comparing the pointer
        // with a literal would not.
        const std::string kind = w;
        if (kind == "name") {
            array.Append(GANumber(Doc(), 0, kGADirect));
            GAArray inner(Doc(), kGADirect);
            inner.Append(Name("x"));
            array.Append(inner);
        } else if (kind == "short") {
            // A starting CID with nothing after it: a reader that goes on to the next entry finds
            // the end of the array.
            array.Append(GANumber(Doc(), 3, kGADirect));
        } else if (kind == "reversed") {
            // Three plain numbers mean first CID, last CID and width. Here the range runs from 10
            // down to 2.
            array = Numbers({10, 2, 500});
        } else if (kind == "huge") {
            // The first range covers the whole span of unsigned 32-bit numbers, so a reader that
            // stored a width for each CID would run out of time or memory. The second range has a
            // negative start, an infinite end and a width far beyond the coordinates.
            array = Numbers({0, 4294967295.0, 100, -5, inf, 1e300});
        } else {
            array.Append(GANumber(Doc(), 1, kGADirect));
            array.Append(Numbers({inf, -inf, -300}));
        }
        // The descendant is changed through its handle, so the dictionary kept in the list carries
        // the new W.
        cid.Put(GName("W"), array);
        fonts.push_back(dict);
    }
    // Negative, infinite and absurd boxes.
    for (std::initializer_list<double> box : {std::initializer_list<double>{1000, 900, 0, -200},
                                              std::initializer_list<double>{0, -inf, inf, 900},
                                              std::initializer_list<double>{-1e30, -1e30, 1e30, 1e30}}) {
        GADict dict = WithBox(Simple("TrueType", "NoSuchFontAnywhere"), box);
        dict.Put(GName("FirstChar"), GANumber(Doc(), 65, kGADirect));
        // Codes 65, 66 and 67 get the negative, the infinite and the oversized width. They are the
        // codes asked for at the end, so each of these widths is met with each of the boxes.
        dict.Put(GName("Widths"), Numbers({-600, inf, 1e30}));
        fonts.push_back(dict);
    }
    // No descriptor at all, in a simple and in a composite font.
    GADict bare = Simple("TrueType", "NoSuchFontAnywhere");
    bare.Remove(GName("FontDescriptor"));
    fonts.push_back(bare);
    GADict composite = Composite("NoSuchFontAnywhere", "Identity-H");
    GAArray descendants;
    ASSERT_TRUE(gofont::GetArrayOf(composite, "DescendantFonts", descendants));
    GAObject first;
    descendants.Get(first, 0);
    // The temporary handle acts on the descendant inside the composite font, so the removal
    // outlasts the handle.
    GADict(first).Remove(GName("FontDescriptor"));
    fonts.push_back(composite);
    for (size_t i = 0; i < fonts.size(); ++i) {
        SCOPED_TRACE(i);
        FontRef font;
        // A dictionary that is refused with a GException has met a clear end already, and the loop
        // goes on to the next one.
        try {
            font = Register(fonts[i]);
        } catch (const GException&) {
            continue;
        }
        if (!font) continue;
        // CID 3 for the composite fonts, the very CID where the "short" array breaks off. For the
        // simple fonts it is a code longer than theirs, and the one-byte codes in turn are ones
        // that the composite fonts do not decode.
        const uint8_t cid[2] = {0, 3};
        for (const CharacterCode& code : {CharacterCode::OfByte(65), CharacterCode::OfByte(66), CharacterCode::OfByte(67),
                                          CharacterCode::OfBytes(cid, 2)})
            AskEverything(*font, code);
    }
}

}  // namespace
