// The font of a text object over small font dictionaries of an in-memory
// document, and the font error's texts.
#include <gtest/gtest.h>

#include "FontResourceTest.h"
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "Font.h"
#include "FontError.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GException.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOInitialize.h"
#include "GOType0FontResource.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GPathName.h"
#include "GOObjectFactory.h"
#include "OvTestSupport.h"
#include "FontCorpusDocument.h"
#include "PdfGeometry.h"
#include "PushedResources.h"
#include "ResourceLocations.h"
#include "Uni16Conversions.h"

namespace {

using KvelFont::CharacterCode;
using KvelFont::Font;
using KvelSys::Core::uni16string;

// Works on a Font directly, without a font manager. The fixture opens its own document, and the
// dictionary makers build into it.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
    }
    // The document is closed and its handle dropped while the layer still runs, before
    // GOTerminate. The validity check covers a SetUp that stopped before the document was opened.
    void TearDown() override {
        if (fDoc.IsValid()) fDoc.Close();
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GANumber Num(double v) const { return GANumber(fDoc, v, kGADirect); }
    // Keeps the order of a PDF rectangle: left, bottom, right, top. The expected rectangles in the
    // tests are written left, top, right, bottom instead.
    GAArray Box(double l, double b, double r, double t) const {
        GAArray box(fDoc, kGADirect);
        for (double v : {l, b, r, t}) box.Append(Num(v));
        return box;
    }
    // Takes the box as a plain object, so a test can also pass an array that is too short or holds
    // something other than numbers.
    GADict Descriptor(const GAObject& box) const {
        GADict descriptor(fDoc, kGADirect);
        descriptor.Put(GName("Type"), Name("FontDescriptor"));
        descriptor.Put(GName("FontName"), Name("NoSuchFontAnywhere"));
        descriptor.Put(GName("FontBBox"), box);
        return descriptor;
    }
    // A simple font of the subtype without a program.
    GADict SimpleFont(const char* subtype, const GAObject& box) const {
        GADict font(fDoc, kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name(subtype));
        font.Put(GName("BaseFont"), Name("NoSuchFontAnywhere"));
        font.Put(GName("Encoding"), Name("WinAnsiEncoding"));
        if (std::string(subtype) == "Type3") {
            font.Put(GName("FontBBox"), box);
            GAArray matrix(fDoc, kGADirect);
            for (double v : {0.002, 0.0, 0.0, 0.002, 0.0, 0.0}) matrix.Append(Num(v));
            font.Put(GName("FontMatrix"), matrix);
            font.Put(GName("CharProcs"), GADict(fDoc, kGADirect));
        } else {
            font.Put(GName("FontDescriptor"), Descriptor(box));
        }
        return font;
    }
    // The box goes into the descriptor of the descendant, because a Type0 dictionary has no
    // descriptor of its own. The writing mode follows from the CMap name, as in Identity-H or
    // Identity-V.
    GADict CompositeFont(const char* descendantSubtype, const char* cmap, const GAObject& box) const {
        GADict font(fDoc, kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name("Type0"));
        font.Put(GName("BaseFont"), Name("NoSuchCIDFont"));
        font.Put(GName("Encoding"), Name(cmap));
        GADict cid(fDoc, kGADirect);
        cid.Put(GName("Type"), Name("Font"));
        cid.Put(GName("Subtype"), Name(descendantSubtype));
        cid.Put(GName("BaseFont"), Name("NoSuchCIDFont"));
        cid.Put(GName("FontDescriptor"), Descriptor(box));
        GAArray descendants(fDoc, kGADirect);
        descendants.Append(cid);
        font.Put(GName("DescendantFonts"), descendants);
        return font;
    }
    // The name set here is independent of BaseFont in the dictionary; it is the one a FontError
    // later reports.
    boost::intrusive_ptr<Font> MakeFont(const GADict& dict, const char* name = "NoSuchFontAnywhere") {
        boost::intrusive_ptr<Font> font(new Font);
        font->SetFontResource(GOObjectFactory::GetInstance()->CreateFontResource(dict));
        font->SetName(name);
        return font;
    }

    GADoc fDoc;
};

TEST_F(FontTest, TypesFollowTheResourceAndACompositeFontsDescendant) {
    // A composite font takes its type from its descendant: CIDFontType0 gives Type 1 and
    // CIDFontType2 gives TrueType. With an unknown descendant such as CIDFontType9 the answer
    // falls back to Type 0.
    const struct {
        bool composite;
        const char* subtype;
        KvelFont::FontType type;
    } cases[] = {
        {false, "Type1", KvelFont::kFontType1},          {false, "TrueType", KvelFont::kFontTrueType},
        {false, "Type3", KvelFont::kFontType3},          {false, "MMType1", KvelFont::kFontMultipleMaster},
        {true, "CIDFontType0", KvelFont::kFontType1},    {true, "CIDFontType2", KvelFont::kFontTrueType},
        {true, "CIDFontType9", KvelFont::kFontType0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtype);
        const GAArray box = Box(0, 0, 1000, 1000);
        auto font = MakeFont(c.composite ? CompositeFont(c.subtype, "Identity-H", box) : SimpleFont(c.subtype, box));
        EXPECT_EQ(font->GetFontType(), c.type);
        EXPECT_EQ(font->IsComposite(), c.composite);
        EXPECT_EQ(font->GetWritingMode(), Font::kHorizontal);
    }
    // A font that was never given a resource still has to answer, with a null resource and the
    // type for other fonts.
    Font empty;
    EXPECT_EQ(empty.GetFontResource(), nullptr);
    EXPECT_EQ(empty.GetFontType(), KvelFont::kFontOther);
}

TEST_F(FontTest, OnlyAVerticalCompositeFontsBoxIsMoved) {
    // A direct array belongs to one dictionary: each font gets its own.
    auto box = [this] { return Box(-100, -250, 900, 750.5); };
    auto vertical = MakeFont(CompositeFont("CIDFontType2", "Identity-V", box()));
    EXPECT_EQ(vertical->GetWritingMode(), Font::kVertical);
    // Rectangles are in thousandths of the box's units. Left goes from -100000 to -600000 and top
    // from 750500 to -249500, a move of 500 units left and 1000 down. The box is 1000.5 high, so
    // the downward move is not simply its height.
    EXPECT_EQ(vertical->GetFontBBox(), KvelObj::Rectangle::FromCorners(-600000, -249500, 400000, -1250000));
    auto horizontal = MakeFont(CompositeFont("CIDFontType2", "Identity-H", box()));
    EXPECT_EQ(horizontal->GetFontBBox(), KvelObj::Rectangle::FromCorners(-100000, 750500, 900000, -250000));
    auto simple = MakeFont(SimpleFont("TrueType", box()));
    EXPECT_EQ(simple->GetFontBBox(), KvelObj::Rectangle::FromCorners(-100000, 750500, 900000, -250000));
    auto type3 = MakeFont(SimpleFont("Type3", box()));
    EXPECT_EQ(type3->GetFontBBox(), KvelObj::Rectangle::FromCorners(-100000, 750500, 900000, -250000));
    // A missing box stays zero; so does a box that is not four numbers.
    GADict bare = SimpleFont("Type1", Box(0, 0, 1, 1));
    bare.Remove(GName("FontDescriptor"));
    EXPECT_EQ(MakeFont(bare)->GetFontBBox(), KvelObj::Rectangle());
    GAArray three(fDoc, kGADirect);
    for (double v : {1.0, 2.0, 3.0}) three.Append(Num(v));
    EXPECT_EQ(MakeFont(SimpleFont("Type1", three))->GetFontBBox(), KvelObj::Rectangle());
}

TEST_F(FontTest, AnUnreadableBoxIsAFontErrorOfKindOne) {
    GAArray box = Box(0, 0, 1000, 1000);
    // Index 2 is the right edge. The array still has four entries, so it gets past the case of a
    // box with too few numbers, which would give a zero rectangle, and fails on reading the name
    // as a number.
    box.Put(2, Name("Wide"));
    auto font = MakeFont(SimpleFont("Type1", box), "Broken");
    try {
        font->GetFontBBox();
        FAIL() << "no error";
    } catch (const KvelDoc::FontError& error) {
        EXPECT_EQ(error.GetKind(), 1);
        EXPECT_EQ(error.GetCode(), 3);
        // No string table is pushed in this test, so the lookup gives back the keys themselves.
        // The test of the error's texts further down shows the same calls with a table in place.
        EXPECT_TRUE(error.GetMessageText() == u"FONT_ERROR_CORRUPT_POST_TABLE");
        EXPECT_TRUE(error.GetDescription() == u"FONT_ERROR_CORRUPT_POST_TABLE_TITLE");
        // The error carries the name given to SetName, not the BaseFont of the dictionary.
        EXPECT_TRUE(error.GetFontName() == u"Broken");
    }
    // The font is unchanged: the next reading fails the same way.
    EXPECT_THROW(font->GetFontBBox(), KvelDoc::FontError);
}

// Length is part of a code: a simple font answers with one zero byte, while a composite font under
// Identity-H, whose codes have two bytes, answers with two.
TEST_F(FontTest, NotdefCodes) {
    auto simple = MakeFont(SimpleFont("Type1", Box(0, 0, 1, 1)));
    EXPECT_EQ(simple->GetNotdefCode(), CharacterCode::OfByte(0));
    EXPECT_EQ(simple->GetNotdefCode().length, 1);
    auto composite = MakeFont(CompositeFont("CIDFontType0", "Identity-H", Box(0, 0, 1, 1)));
    const uint8_t zero[2] = {0, 0};
    EXPECT_EQ(composite->GetNotdefCode(), CharacterCode::OfBytes(zero, 2));
}

TEST_F(FontTest, MatrixAndAddedCodes) {
    auto type3 = MakeFont(SimpleFont("Type3", Box(0, 0, 1, 1)));
    // The matrix must come from the dictionary: 0.002 is twice the usual glyph scale of 0.001, so
    // a default answer would not match.
    EXPECT_EQ(type3->GetFontMatrix(), KvelObj::Transformation(0.002, 0, 0, 0.002, 0, 0));
    EXPECT_FALSE(type3->IsCreatedByManager());
    type3->SetEditPermission(false);
    EXPECT_EQ(type3->GetEditPermission(), 1);
    const uint8_t bytes[2] = {1, 2};
    type3->AddCode(CharacterCode::OfBytes(bytes, 2));
    type3->AddCode(CharacterCode::OfByte(7));
    // The count takes in codes of different lengths alike, here one of two bytes and one of a
    // single byte.
    EXPECT_EQ(type3->GetAddedCodeCount(), 2);
    type3->ClearAddedCodes();
    EXPECT_EQ(type3->GetAddedCodeCount(), 0);
}

TEST_F(FontTest, CloningResourcesMovesTheFontToTheClones) {
    auto font = MakeFont(SimpleFont("TrueType", Box(0, 0, 10, 10)));
    GOFontResource* original = font->GetFontResource();
    EXPECT_EQ(font->GetReencodedResource(), nullptr);
    // Even the resource that the font was just given does not count as used, since there is no
    // re-encoded copy at this point.
    EXPECT_FALSE(font->UsesResource(original));
    GADoc target;
    target.Open();
    {
        // The inner scope ends the strategy's life before the clone is examined and well before
        // the target document is closed.
        GOCloneStrategyDeepRes deep(target, 1);
        const int32_t generation = KvelFont::GetFontGeneration();
        font->CloneResources(deep);
        // Cloning raises the global generation by exactly one. The value is read just before the
        // call because the counter is shared by all fonts, and other tests may have moved it.
        EXPECT_EQ(KvelFont::GetFontGeneration(), generation + 1);
    }
    GOFontResource* clone = font->GetFontResource();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(font->GetFontType(), KvelFont::kFontTrueType);
    // The box is read through the clone now and is the same as before: 10 units give 10000.
    EXPECT_EQ(font->GetFontBBox(), KvelObj::Rectangle::FromCorners(0, 10000, 10000, 0));
    // Not to be finalised: no re-encoded copy is made or used.
    EXPECT_EQ(font->GetReencodedResource(), nullptr);
    EXPECT_FALSE(font->UsesResource(clone));
    target.Close();
}

TEST_F(FontTest, AVerticalCopyIsMadeHorizontal) {
    auto font = MakeFont(CompositeFont("CIDFontType2", "Identity-V", Box(-100, -250, 900, 750)));
    auto* composite = dynamic_cast<GOType0FontResource*>(font->GetFontResource());
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(font->GetWritingMode(), Font::kVertical);
    // The change is made on the resource, not on the font. The font's writing mode and box must
    // follow it, so neither may be answered from a value kept since the earlier reading.
    EXPECT_TRUE(composite->MakeHorizontal());
    EXPECT_EQ(composite->GetCMapName(), "Identity-H");
    EXPECT_EQ(font->GetWritingMode(), Font::kHorizontal);
    // The box is back at the corners of the dictionary, without the shift that a vertical font
    // gets.
    EXPECT_EQ(font->GetFontBBox(), KvelObj::Rectangle::FromCorners(-100000, 750000, 900000, -250000));
    // A font that is already horizontal also answers true, so the result means that the font is
    // horizontal now, not that something was changed.
    EXPECT_TRUE(composite->MakeHorizontal());

    // A vertical CMap of the file's own is not rewritten.
    const std::string program =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Own-V def /WMode 1 def\n"
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
        "1 begincidrange <0000> <FFFF> 0 endcidrange endcmap end end\n";
    GADict dict(fDoc, kGADirect);
    dict.Put(GName("Type"), Name("CMap"));
    dict.Put(GName("CMapName"), Name("Own-V"));
    // The vertical mode is stated twice, here in the stream's dictionary and in the program above,
    // so both sources agree.
    dict.Put(GName("WMode"), Num(1));
    const GTable<GAFilter> none;
    const GAStream stream(fDoc, dict, GBuffer(program.data(), static_cast<int32_t>(program.size())), none,
                          kGAIndirect);
    GADict own = CompositeFont("CIDFontType2", "Identity-H", Box(0, 0, 1, 1));
    // Replaces the Identity-H that the maker put in, which turns the font vertical through the
    // embedded CMap.
    own.Put(GName("Encoding"), stream);
    auto ownFont = MakeFont(own);
    auto* ownComposite = dynamic_cast<GOType0FontResource*>(ownFont->GetFontResource());
    ASSERT_NE(ownComposite, nullptr);
    ASSERT_EQ(ownFont->GetWritingMode(), Font::kVertical);
    EXPECT_FALSE(ownComposite->MakeHorizontal());
    EXPECT_EQ(ownFont->GetWritingMode(), Font::kVertical);
}

// Broken dictionaries end in an answer or a FontError, never a crash.
TEST_F(FontTest, BrokenFontsEndInAFallbackOrAFontError) {
    // A null key marks the case in which DescendantFonts is removed; in the others the number 7
    // takes the place of the value under the key.
    const struct {
        const char* what;
        bool composite;
        const char* key;
    } cases[] = {
        {"descendant a number", true, "DescendantFonts"}, {"no descendant", true, nullptr},
        {"CMap a number", true, "Encoding"},              {"descriptor a number", false, "FontDescriptor"},
        {"encoding a number", false, "Encoding"},         {"subtype a number", false, "Subtype"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GADict dict = c.composite ? CompositeFont("CIDFontType2", "Identity-V", Box(0, 0, 1, 1))
                                  : SimpleFont("Type1", Box(0, 0, 1, 1));
        if (c.key)
            dict.Put(GName(c.key), Num(7));
        else
            dict.Remove(GName("DescendantFonts"));
        auto font = MakeFont(dict);
        try {
            // The getters run in this order until one throws, so those after it are not reached in
            // that case. The answers are not checked; an exception of another type would fail the
            // test.
            font->GetFontType();
            font->GetWritingMode();
            font->GetFontMatrix();
            font->GetNotdefCode();
            font->GetFontBBox();
        } catch (const KvelDoc::FontError&) {
        } catch (const GException&) {
        }
    }
}

// Over every font of the corpus: the type agrees with pdffonts' and the box
// with the FontBBox the file holds.
TEST_F(FontTest, CorpusTypesAndBoxesAgreeWithTheFiles) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    std::string listing;
    // The script prints one line per font with file, object number and kind, followed by the four
    // box numbers or by one word, none or bad. A failing script ends the test here.
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelFont/Tests/corpus_font_facts.py"),
                                      ovtest::CorpusDir()},
                                     listing),
              0);
    // pdffonts names the program's form too; the part before it is the type.
    const std::map<std::string, KvelFont::FontType> types = {
        {"Type_1", KvelFont::kFontType1},          {"Type_1C", KvelFont::kFontType1},
        {"Type_1C_(OT)", KvelFont::kFontType1},    {"Type_3", KvelFont::kFontType3},
        {"TrueType", KvelFont::kFontTrueType},     {"TrueType_(OT)", KvelFont::kFontTrueType},
        {"CID_Type_0", KvelFont::kFontType1},      {"CID_Type_0C", KvelFont::kFontType1},
        {"CID_Type_0C_(OT)", KvelFont::kFontType1}, {"CID_TrueType", KvelFont::kFontTrueType},
        {"CID_TrueType_(OT)", KvelFont::kFontTrueType}};
    std::istringstream lines(listing);
    std::string line;
    FontCorpusDocument corpus;
    int fonts = 0, boxes = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string file, kind, first;
        int32_t number = 0;
        fields >> file >> number >> kind >> first;
        SCOPED_TRACE(file + " " + std::to_string(number) + " " + kind);
        GADoc& document = corpus.Open(file);
        if (!document.IsValid()) continue;
        boost::intrusive_ptr<Font> font;
        try {
            GAObject object;
            document.GetObject(object, number);
            font = MakeFont(GADict(object));
        } catch (const GException&) {
            // An object that cannot be read, or is no dictionary, is left out of the count.
            continue;
        }
        ++fonts;
        auto expected = types.find(kind);
        if (expected != types.end()) {
            // A font whose dictionary says multiple master shows as Type 1.
            const KvelFont::FontType type = font->GetFontType();
            EXPECT_TRUE(type == expected->second ||
                        (expected->second == KvelFont::kFontType1 && type == KvelFont::kFontMultipleMaster))
                << type;
        }
        // The box is not readable as numbers, so reading it must throw. There is no rectangle to
        // compare, and the font is left out of the box count.
        if (first == "bad") {
            EXPECT_THROW(font->GetFontBBox(), KvelDoc::FontError);
            continue;
        }
        KvelObj::Rectangle want;
        if (first != "none") {
            // The first field has already been read as text, since it may be a word, so only the
            // other three are still in the stream. The numbers are compared unscaled, which means
            // the script prints them in the rectangle's thousandths.
            int32_t l = std::stoi(first), b = 0, r = 0, t = 0;
            fields >> b >> r >> t;
            want = KvelObj::Rectangle::FromCorners(l, t, r, b);
        }
        EXPECT_EQ(font->GetFontBBox(), want);
        ++boxes;
    }
    corpus.Close();
    std::printf("fonts %d, boxes compared %d\n", fonts, boxes);
    // Guards against an empty success: with no listing, or with documents that do not open, the
    // loop would compare nothing and still pass.
    EXPECT_GE(fonts, 300);
}

TEST(CharacterCodeTest, OrderIsShorterFirstThenUnsignedBytes) {
    const uint8_t a[2] = {0x00, 0xFF};
    const uint8_t b[2] = {0x80, 0x00};
    // The single byte FF sorts before 00 FF because it is shorter. Between two codes of equal
    // length 80 must come after 00, which a comparison of signed bytes would turn round.
    EXPECT_LT(CharacterCode::OfByte(0xFF), CharacterCode::OfBytes(a, 2));
    EXPECT_LT(CharacterCode::OfBytes(a, 2), CharacterCode::OfBytes(b, 2));
    // The order is strict, as ordered containers need: a code is not less than itself.
    EXPECT_FALSE(CharacterCode::OfBytes(b, 2) < CharacterCode::OfBytes(b, 2));
    EXPECT_NE(CharacterCode::OfByte(0), CharacterCode::OfBytes(a, 2));
}

TEST(PdfGeometryTest, MatricesAndRectangles) {
    const double m[6] = {1, 0, 0, -1, 12.5, -3};
    // Only the translation is scaled by 1000, 12.5 becoming 12500; the four linear entries stay as
    // they are.
    EXPECT_EQ(KvelFont::PdfMatrixToTransformation(m), KvelObj::Transformation(1, 0, 0, -1, 12500, -3000));
    const double box[4] = {0.0005, -0.0005, 10, 20};
    // Halves round away from zero: 0.0005 scales to 0.5 and gives 1, while -0.0005 gives -1.
    EXPECT_EQ(KvelFont::PdfRectToRectangle(box), KvelObj::Rectangle::FromCorners(1, 20000, 10000, -1));
    const double open[4] = {0, 0, std::numeric_limits<double>::infinity(), 10};
    // One edge that is not finite makes the whole rectangle zero, not just that edge.
    EXPECT_EQ(KvelFont::PdfRectToRectangle(open), KvelObj::Rectangle());
}

using kvelsystest::PushedResources;

TEST(FontErrorTest, KeysTitlesAndTheFontsName) {
    ovtest::ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.File("en.lproj").c_str(), 0755), 0);
    // The temporary stream is closed at the end of this statement, so the table is complete on
    // disk before the resources are pushed.
    std::ofstream(dir.File("en.lproj/KvelDoc.strings"))
        << "\"FONT_ERROR_UNSPECIFIED_ERROR_TITLE\" = \"Font __FONT_NAME__\";\n"
           "\"FONT_ERROR_UNSPECIFIED_ERROR\" = \"__FONT_NAME__ and __FONT_NAME__ fail\";\n";
    PushedResources resources(dir.Path());
    const KvelDoc::FontError error("Serif", 7);
    EXPECT_STREQ(KvelDoc::FontError::KeyOfKind(7), "FONT_ERROR_UNSPECIFIED_ERROR");
    EXPECT_STREQ(KvelDoc::FontError::KeyOfKind(0), "FONT_ERROR_MISSING_FONT_DATA");
    EXPECT_STREQ(KvelDoc::FontError::KeyOfKind(1), "FONT_ERROR_CORRUPT_POST_TABLE");
    EXPECT_TRUE(error.GetDescription() == u"Font Serif");
    // The placeholder is replaced at both places where it occurs, not only at the first.
    EXPECT_TRUE(error.GetMessageText() == u"Serif and Serif fail");
    EXPECT_STREQ(error.what(), "Serif and Serif fail");
    // The copy is made through the base type and must still be a FontError with its kind and name,
    // or the cast below gives null. The unique_ptr takes over the returned object.
    std::unique_ptr<KvelSys::Core::Error> copy(error.Clone());
    auto* fontCopy = dynamic_cast<KvelDoc::FontError*>(copy.get());
    ASSERT_NE(fontCopy, nullptr);
    EXPECT_EQ(fontCopy->GetKind(), 7);
    EXPECT_TRUE(fontCopy->GetDescription() == u"Font Serif");
    EXPECT_TRUE(fontCopy->GetFontName() == u"Serif");
}

}  // namespace
