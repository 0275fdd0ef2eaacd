// The font manager over small font dictionaries of its own document, fonts
// made from installed fonts, and horizontal copies of vertical fonts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "FontInfoManager.h"
#include "FontManager.h"
#include "FontScratchHome.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GRectBase.h"
#include "OvTestSupport.h"

namespace {

using KvelFont::Font;
using KvelFont::FontManager;
using KvelFont::FontRef;

// Gives each test a fresh manager and helpers that build small font dictionaries in the manager's
// own document. Register() turns such a dictionary into a font. The named fonts need not be
// installed, so these tests do not depend on the machine.
class FontManagerTest : public ::testing::Test {
protected:
    // The manager comes last because it needs the library to be running. If GOInitialize() fails,
    // the assertion ends the set-up, and GoogleTest skips the test body but still calls
    // TearDown().
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fManager.reset(new FontManager);
    }
    // Takes things down in the reverse order: the manager, which works on a document of the
    // library, has to be gone before GOTerminate(). Resetting it is harmless when a test has
    // already done so.
    void TearDown() override {
        KvelFont::FontInfoManager::Destroy();
        fManager.reset();
        GOTerminate();
        // Empty hooks go in, so that those of this test do not stay in place for the next one.
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // Asks the manager on each call, so after SetDocument() the helpers build in the new document.
    // It must not be called once fManager has been reset.
    const GADoc& Doc() const { return fManager->GetDocument()->GetGADoc(); }
    GAName Name(const std::string& text) const { return GAName(Doc(), GBuffer(text.c_str()), kGADirect); }
    // The FontName is the same made-up one whatever BaseFont the caller uses. The embedded program
    // is plain text and not a font, which is enough for tests that only ask whether a program is
    // there.
    GADict Descriptor(bool embedded) const {
        GADict descriptor(Doc(), kGADirect);
        descriptor.Put(GName("Type"), Name("FontDescriptor"));
        descriptor.Put(GName("FontName"), Name("NoSuchFontAnywhere"));
        if (embedded) {
            // A PDF stream has to be an indirect object, unlike the direct dictionary that refers
            // to it.
            GAStream file(Doc(), GADict(Doc(), kGADirect), GBuffer("not really a program"), GTable<GAFilter>(),
                          kGAIndirect);
            descriptor.Put(GName("FontFile2"), file);
        }
        return descriptor;
    }
    // Each call makes a new indirect dictionary. Two calls with the same arguments therefore give
    // two different fonts, while registering one dictionary twice gives the same font.
    GADict Simple(const std::string& baseFont, bool embedded) const {
        GADict font(Doc(), kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name("TrueType"));
        font.Put(GName("BaseFont"), Name(baseFont));
        font.Put(GName("Encoding"), Name("WinAnsiEncoding"));
        font.Put(GName("FontDescriptor"), Descriptor(embedded));
        return font;
    }
    // Builds a Type0 font with a single CIDFontType2 descendant. The empty W2 array has no widths
    // to tell; it is there so that a test can see whether the vertical metrics were kept or
    // removed.
    GADict Composite(const std::string& baseFont, const std::string& cmap) const {
        GADict font(Doc(), kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name("Type0"));
        font.Put(GName("BaseFont"), Name(baseFont));
        font.Put(GName("Encoding"), Name(cmap));
        GADict cid(Doc(), kGADirect);
        cid.Put(GName("Type"), Name("Font"));
        cid.Put(GName("Subtype"), Name("CIDFontType2"));
        cid.Put(GName("BaseFont"), Name(baseFont));
        cid.Put(GName("FontDescriptor"), Descriptor(false));
        GAArray w2(Doc(), kGADirect);
        cid.Put(GName("W2"), w2);
        GAArray descendants(Doc(), kGADirect);
        descendants.Append(cid);
        font.Put(GName("DescendantFonts"), descendants);
        return font;
    }
    // Wraps the dictionary in a font resource and asks the manager for its font, which is a new
    // one or the one already made for that dictionary.
    FontRef Register(const GADict& dict) {
        return fManager->GetFontForResource(GOObjectFactory::GetInstance()->CreateFontResource(dict));
    }

    std::unique_ptr<FontManager> fManager;
};

TEST_F(FontManagerTest, FontsOfResourcesCountDownFromMinusOne) {
    const GADict a = Simple("Alpha", false), b = Simple("Beta", false);
    FontRef first = Register(a);
    FontRef second = Register(b);
    ASSERT_TRUE(first && second);
    // Identifiers go down in the order of registration: Alpha gets -1 and Beta -2, so -3 is still
    // unknown below. This keeps them apart from the positive identifiers of the catalogue.
    EXPECT_EQ(first->GetId(), -1);
    EXPECT_EQ(second->GetId(), -2);
    // Registering the same dictionary again uses up no identifier.
    EXPECT_EQ(Register(a), first);
    EXPECT_EQ(first->GetManager(), fManager.get());
    EXPECT_FALSE(first->IsCreatedByManager());
    EXPECT_EQ(fManager->GetFontById(-2, Font::kHorizontal), second);
    EXPECT_FALSE(fManager->GetFontById(-3, Font::kHorizontal));
    EXPECT_FALSE(fManager->GetFontById(0, Font::kHorizontal));
    // No catalogue: a positive identifier has no name.
    EXPECT_FALSE(fManager->GetFontById(5, Font::kHorizontal));
    std::set<std::pair<std::string, int32_t>> listed;
    fManager->ListFonts(listed);
    EXPECT_EQ(listed, (std::set<std::pair<std::string, int32_t>>{{"Alpha", -1}, {"Beta", -2}}));
    EXPECT_EQ(fManager->GetIdentifier(*second), -2);
}

TEST_F(FontManagerTest, ACompositeFontIsNamedAfterItsFamily) {
    // The CMap name is cut from the end together with a dash before it, if there is one, so both
    // spellings give "Family".
    EXPECT_EQ(Register(Composite("Family-Identity-H", "Identity-H"))->GetName(), "Family");
    EXPECT_EQ(Register(Composite("FamilyIdentity-H", "Identity-H"))->GetName(), "Family");
    // At the start, the CMap's name is the font's own.
    EXPECT_EQ(Register(Composite("Identity-HFamily", "Identity-H"))->GetName(), "Identity-HFamily");
    // The subset prefix and the CMap name are both removed: "ABCDEF+Other-Identity-H" becomes
    // "Other".
    EXPECT_EQ(Register(Composite("ABCDEF+Other-Identity-H", "Identity-H"))->GetName(), "Other");
}

TEST_F(FontManagerTest, FindFontByNamePrefersCreatedThenFullEmbeddedThenFullFonts) {
    FontRef subset = Register(Simple("ABCDEF+Face", true));
    EXPECT_TRUE(FontManager::IsSubset(*subset));
    // The name is compared without its subset prefix, so "ABCDEF+Face" answers to "Face" as long
    // as nothing better is registered. Each font added below ranks higher than those before it and
    // takes over the answer.
    EXPECT_EQ(fManager->FindFontByName("Face", Font::kHorizontal), subset);
    // The writing mode has to match as well as the name.
    EXPECT_FALSE(fManager->FindFontByName("Face", Font::kVertical));
    EXPECT_FALSE(fManager->FindFontByName("Unknown", Font::kHorizontal));
    FontRef named = Register(Simple("Face", false));
    EXPECT_EQ(fManager->FindFontByName("Face", Font::kHorizontal), named);
    FontRef full = Register(Simple("Face", true));
    EXPECT_TRUE(FontManager::IsEmbedded(*full));
    EXPECT_FALSE(FontManager::IsSubset(*full));
    EXPECT_EQ(fManager->FindFontByName("Face", Font::kHorizontal), full);
    FontRef created = Register(Simple("Face", false));
    // Set by hand, so the highest rank can be tested without an installed font.
    created->SetCreatedByManager(true);
    EXPECT_EQ(fManager->FindFontByName("Face", Font::kHorizontal), created);

    // A subset's menu entry is the full font's.
    subset->SetRelatedFont(FontRef());
    // No catalogue is running, so the identifier is 0. The call is made for its side effect: it
    // links the subset to the font that now ranks first for its name, which is why the link was
    // emptied just before.
    EXPECT_EQ(fManager->GetCatalogueId(subset), 0);
    EXPECT_EQ(subset->GetRelatedFont(), created);
}

TEST_F(FontManagerTest, HorizontalCopiesOfVerticalCompositeFonts) {
    FontRef horizontal = Register(Composite("Plain-Identity-H", "Identity-H"));
    // A font that is horizontal from the start has no counterpart, so the result is empty. The
    // copy made below differs in this: asked the same way, it returns itself.
    EXPECT_FALSE(fManager->GetHorizontalFont(horizontal, false));
    // Kept in a variable so that the source dictionary can be examined after the copy has been
    // made.
    const GADict dict = Composite("Upright-Identity-V", "Identity-V");
    FontRef vertical = Register(dict);
    ASSERT_EQ(vertical->GetWritingMode(), Font::kVertical);
    FontRef copy = fManager->GetHorizontalFont(vertical, false);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, vertical);
    EXPECT_EQ(copy->GetWritingMode(), Font::kHorizontal);
    EXPECT_EQ(copy->GetName(), "Upright");
    // The second request gives the same copy again, so a vertical font does not gather several of
    // them.
    EXPECT_EQ(fManager->GetHorizontalFont(vertical, false), copy);
    // With true as the second argument the way leads back, from the copy to the vertical font it
    // came from.
    EXPECT_EQ(fManager->GetHorizontalFont(copy, true), vertical);
    EXPECT_EQ(fManager->GetHorizontalFont(copy, false), copy);
    // The copy's descendant lost its vertical metrics, the source's kept them.
    auto descendantOf = [](const GADict& font) {
        // Follows DescendantFonts to its first entry, the dictionary that holds the W2 array.
        GAArray descendants;
        font.GetArray(descendants, GName("DescendantFonts"));
        GAObject first;
        descendants.Get(first, 0);
        return GADict(first);
    };
    EXPECT_TRUE(descendantOf(dict).Has(GName("W2")));
    EXPECT_FALSE(descendantOf(GADict(copy->GetFontResource()->GetObject())).Has(GName("W2")));
    std::string encoding;
    // Making the copy must not switch the source to the horizontal CMap.
    EXPECT_TRUE(gofont::GetName(dict, "Encoding", encoding));
    EXPECT_EQ(encoding, "Identity-V");
}

TEST_F(FontManagerTest, FinalisingClearsTheAddedCodesOfCreatedFonts) {
    FontRef read = Register(Simple("Read", false));
    FontRef created = Register(Simple("Created", false));
    // Only this font is marked for finalising. The code added to the other one has to survive, as
    // the counts at the end show.
    created->SetToBeFinalised(true);
    // The list holds copies of the references, but they point to the same two fonts, so the codes
    // arrive in read and created.
    for (FontRef font : {read, created}) font->AddCode(KvelFont::CharacterCode::OfByte(65));
    fManager->FinaliseCreatedFonts();
    EXPECT_EQ(read->GetAddedCodeCount(), 1);
    EXPECT_EQ(created->GetAddedCodeCount(), 0);
}

TEST_F(FontManagerTest, ImportedAndEquivalentFontsLiveInTheWorkingDocument) {
    GADoc other;
    other.Open();
    GADict foreign(other, kGAIndirect);
    foreign.Put(GName("Type"), GAName(other, GBuffer("Font"), kGADirect));
    foreign.Put(GName("Subtype"), GAName(other, GBuffer("Type1"), kGADirect));
    foreign.Put(GName("BaseFont"), GAName(other, GBuffer("Helvetica"), kGADirect));
    // A font without a manager, whose dictionary belongs to a different document.
    Font outside;
    outside.SetFontResource(GOObjectFactory::GetInstance()->CreateFontResource(foreign));
    FontRef imported = fManager->ImportFont(outside);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->GetName(), "Helvetica");
    // Compares the documents underneath. The "Probe" dictionary serves only to reach the working
    // document, where Simple() creates it.
    EXPECT_EQ(GADict(imported->GetFontResource()->GetObject()).GetDoc().GetDocImp(), Simple("Probe", false).GetDoc().GetDocImp());
    FontRef equivalent = fManager->GetEquivalentFont(outside);
    ASSERT_TRUE(equivalent);
    EXPECT_EQ(equivalent->GetName(), "Helvetica");
    // A font that already belongs to this manager is its own equivalent, so no second copy is
    // made.
    EXPECT_EQ(fManager->GetEquivalentFont(*imported), imported);
    // The resource refers to a dictionary in the other document, so it is released before that
    // document closes. The imported font does not need it, having its dictionary in the working
    // document.
    outside.SetFontResource(nullptr);
    other.Close();
}

TEST_F(FontManagerTest, FontsMoveWithTheDocument) {
    FontRef font = Register(Simple("Mover", false));
    GODocument target(true);
    fManager->SetDocument(&target);
    EXPECT_EQ(fManager->GetDocument(), &target);
    ASSERT_TRUE(font->GetFontResource());
    // The font object stays the same while its resource is replaced by one in the target document.
    EXPECT_EQ(GADict(font->GetFontResource()->GetObject()).GetDoc().GetDocImp(), target.GetGADoc().GetDocImp());
    // The manager has to know the font under its new dictionary too; otherwise registering it
    // would make a second font.
    EXPECT_EQ(Register(GADict(font->GetFontResource()->GetObject())), font);
    // The target is a local object and ends with this test body, before TearDown() runs. The
    // manager that points to it has to go first.
    fManager.reset();
}

// Adds a scratch home for the catalogue and for saved files, and can write a font into a real file
// for other tools to read. Tests that need an installed font skip themselves when it is missing.
class FontManagerSystemTest : public FontManagerTest {
protected:
    // Draws the font's code on the first page of the working document and
    // saves it; the listing of pdffonts (empty without the tools), after
    // qpdf found the file sound.
    std::string WriteOnePage(const GADict& font, const char* code, const std::string& name) {
        GODocument& document = *fManager->GetDocument();
        document.InsertNewPage(0, GRectBase<double>(0, 0, 200, 200));
        GSharedObject<GOPage> page = document.GetPage(0);
        GADoc& doc = document.GetGADoc();
        // The name F1 has to agree with the one in the content stream below, which finds its font
        // through this dictionary.
        GADict fonts(doc, kGADirect);
        fonts.Put(GName("F1"), font);
        GADict resources(doc, kGADirect);
        resources.Put(GName("Font"), fonts);
        page->GetDict().Put(GName("Resources"), resources);
        // The caller passes the code as a complete PDF string with its delimiters, such as
        // "<002B>" for a two-byte code or "(z)" for a single byte. It is drawn at size 24 from the
        // point 20, 100, inside the page of 200 by 200.
        const std::string content = std::string("BT /F1 24 Tf 20 100 Td ") + code + " Tj ET";
        page->GetDict().Put(GName("Contents"), GAStream(doc, GADict(doc, kGADirect), GBuffer(content.c_str()),
                                                        GTable<GAFilter>(), kGAIndirect));
        const std::string path = fScratch.File(name);
        doc.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        // The tools are optional. Without qpdf the check is left out, and without pdffonts the
        // listing stays empty, which callers take as the sign to stop.
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
        }
        std::string listed;
        if (ovtest::HaveTool("pdffonts")) {
            EXPECT_EQ(ovtest::RunToolCapture({"pdffonts", path}, listed), 0);
        }
        return listed;
    }
    // Captures the start-up messages and drops them, since these tests do not look at the log.
    void StartCatalogue() {
        testing::internal::CaptureStderr();
        KvelFont::FontInfoManager::Create();
        testing::internal::GetCapturedStderr();
    }
    // Destroying the catalogue can log as well, so the whole base TearDown() runs inside a
    // capture.
    void TearDown() override {
        testing::internal::CaptureStderr();
        FontManagerTest::TearDown();
        testing::internal::GetCapturedStderr();
    }

    kvelfonttest::FontScratchHome fScratch;
};

TEST_F(FontManagerSystemTest, ACreatedFontIsEmbeddedInTheFileItIsWrittenTo) {
    // A font that is not installed gives an empty reference, which is used here to skip and below
    // as the expected result for an unknown name.
    FontRef font = fManager->CreateFontFromSystem("DejaVuSans", Font::kHorizontal);
    if (!font) GTEST_SKIP() << "DejaVuSans is not installed";
    EXPECT_TRUE(font->IsCreatedByManager());
    EXPECT_TRUE(font->IsToBeFinalised());
    EXPECT_EQ(font->GetName(), "DejaVuSans");
    EXPECT_EQ(fManager->FindFontByName("DejaVuSans", Font::kHorizontal), font);
    EXPECT_FALSE(fManager->CreateFontFromSystem("NoSuchFontAnywhere", Font::kHorizontal));

    // The created font is a composite one, so its code is written as two bytes in hexadecimal.
    const std::string listed = WriteOnePage(GADict(font->GetFontResource()->GetObject()), "<002B>", "created.pdf");
    if (listed.empty()) return;
    EXPECT_NE(listed.find("DejaVuSans"), std::string::npos) << listed;
    // pdffonts prints yes or no in its columns, the one for embedding among them.
    EXPECT_NE(listed.find(" yes "), std::string::npos) << listed;
}

TEST_F(FontManagerSystemTest, CatalogueIdentifiersAndTheirFonts) {
    FontRef missing = Register(Simple("DejaVuSans", false));
    // Without a catalogue the name is missing, and stays so.
    EXPECT_EQ(fManager->GetCatalogueId(missing), 0);
    StartCatalogue();
    // The 0 found before the catalogue started is remembered, so starting it later does not change
    // the answer for this font.
    EXPECT_EQ(fManager->GetCatalogueId(missing), 0);
    const int32_t identifier = KvelFont::FontInfoManager::Get()->FindFont("DejaVuSans");
    if (identifier == 0) GTEST_SKIP() << "DejaVuSans is not installed";
    // A new manager with a new font has no remembered answer and therefore finds the catalogue's
    // identifier. Its dictionary still lives in the document of fManager.
    FontManager fresh;
    FontRef named = fresh.GetFontForResource(GOObjectFactory::GetInstance()->CreateFontResource(
        Simple("DejaVuSans", false)));
    EXPECT_EQ(fresh.GetCatalogueId(named), identifier);

    // A catalogue font without an embedded full font is made from the system.
    FontRef byId = fManager->GetFontById(identifier, Font::kHorizontal);
    ASSERT_TRUE(byId);
    EXPECT_TRUE(byId->IsCreatedByManager());
    // The font made for the identifier is kept and returned again.
    EXPECT_EQ(fManager->GetFontById(identifier, Font::kHorizontal), byId);
    // The same identifier in the other writing mode leads to a vertical font, so the mode is part
    // of the request.
    FontRef vertical = fManager->GetFontById(identifier, Font::kVertical);
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->GetWritingMode(), Font::kVertical);
}

TEST_F(FontManagerTest, ReencodingWithoutCodesStillMakesANewCopy) {
    FontRef font = Register(Simple("NoSuchFontAnywhere", false));
    font->SetToBeFinalised(true);
    const int32_t generation = KvelFont::GetFontGeneration();
    EXPECT_FALSE(font->Reencode());  // no program to write
    // The generation goes up by one even though Reencode() returned false, so the return value
    // does not tell whether a new copy exists.
    EXPECT_EQ(KvelFont::GetFontGeneration(), generation + 1);
    GOFontResource* first = font->GetReencodedResource();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(GADict(first->GetObject()).IsSameObject(GADict(font->GetFontResource()->GetObject())));
    // Earlier copies stay known: after the second Reencode() the font still answers for the first
    // copy as well as for the second. Its original resource is not counted among them.
    EXPECT_TRUE(font->UsesResource(first));
    font->Reencode();
    GOFontResource* second = font->GetReencodedResource();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(GADict(second->GetObject()).IsSameObject(GADict(first->GetObject())));
    EXPECT_TRUE(font->UsesResource(first));
    EXPECT_TRUE(font->UsesResource(second));
    EXPECT_FALSE(font->UsesResource(font->GetFontResource()));
    font->SetToBeFinalised(false);
    // Without the mark for finalising no copy is handed out, although two have been made.
    EXPECT_EQ(font->GetReencodedResource(), nullptr);
}

TEST_F(FontManagerSystemTest, AReencodedSimpleFontEmbedsTheGlyphsOfItsAddedCodes) {
    // A simple TrueType font embedding the whole program, for the text "A".
    GTable<int32_t> simpleTrueType;
    // Limits the factory to simple TrueType fonts, so that it does not choose a composite one.
    simpleTrueType.Append(GOObjectFactory::kFontTrueType);
    GOFontResource* made = GOObjectFactory::GetInstance()->CreateFontResourceByName(
        GString("DejaVuSans", GUTF8Encoding::Instance()), Doc(), 2, GString("A", GUTF8Encoding::Instance()),
        &simpleTrueType, 0, false);
    if (!made) GTEST_SKIP() << "DejaVuSans is not installed";
    const GADict dict(made->GetObject());
    FontRef font = fManager->GetFontForResource(made);
    ASSERT_FALSE(font->IsComposite());
    auto* source = dynamic_cast<GOSimpleFontResource*>(made);
    ASSERT_NE(source, nullptr);
    // The resource was made for the text "A" but its program also has a glyph for "z". Without
    // that, the added code could not be drawn from it.
    ASSERT_NE(source->GetGlyph('z'), 0u);
    font->SetToBeFinalised(true);
    font->AddCode(KvelFont::CharacterCode::OfByte('z'));
    // A code of two bytes cannot belong to a simple font. It must not make Reencode() fail, which
    // still returns true for the other code.
    const uint8_t wide[2] = {1, 2};
    font->AddCode(KvelFont::CharacterCode::OfBytes(wide, 2));  // reported and left out
    ASSERT_TRUE(font->Reencode());
    const GADict copy(font->GetReencodedResource()->GetObject());
    GADict descriptor;
    ASSERT_TRUE(gofont::GetDictOf(copy, "FontDescriptor", descriptor));
    EXPECT_TRUE(descriptor.Has(GName("FontFile2")));
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font->GetReencodedResource());
    ASSERT_NE(simple, nullptr);
    EXPECT_NE(simple->GetGlyph('z'), 0u);
    // The added code needs a width as well as a glyph, or text after it would be drawn on top of
    // it.
    EXPECT_GT(simple->GetWidth('z'), 0);
    // The font's own codes stay (those of printable ASCII characters, whose
    // glyph names every reader knows), and the source is untouched.
    for (int32_t code = 32; code < 127; ++code)
        if (source->GetGlyph(code) != 0) {
            // Codes without a glyph in the source are passed over, so only those it could already
            // draw have to keep theirs.
            EXPECT_EQ(simple->GetGlyph(code), source->GetGlyph(code)) << code;
        }
    EXPECT_FALSE(dict.IsSameObject(copy));
    std::string encoding;
    EXPECT_FALSE(gofont::GetName(copy, "Encoding", encoding));  // a dictionary naming its codes

    const std::string listed = WriteOnePage(copy, "(z)", "reencoded.pdf");
    if (listed.empty()) return;
    EXPECT_NE(listed.find(" yes "), std::string::npos) << listed;
}

TEST_F(FontManagerSystemTest, AReencodedCreatedCompositeFontKeepsItsProgram) {
    FontRef font = fManager->CreateFontFromSystem("DejaVuSans", Font::kHorizontal);
    if (!font) GTEST_SKIP() << "DejaVuSans is not installed";
    const uint8_t code[2] = {0, 0x24};
    // No call to SetToBeFinalised() is needed here, because a font created from the system carries
    // that mark from the start.
    font->AddCode(KvelFont::CharacterCode::OfBytes(code, 2));
    EXPECT_TRUE(font->Reencode());
    ASSERT_NE(font->GetReencodedResource(), nullptr);
    // Re-encoding keeps the kind of font: a composite font stays a Type0 font.
    EXPECT_EQ(font->GetReencodedResource()->GetFontType(), GOFontResource::kType0);
}

}  // namespace

// Checks the link from a font back to its manager when a reference keeps the font alive for longer
// than the manager.
TEST_F(FontManagerTest, FontsOutlivingTheirManagerForgetIt) {
    FontRef kept;
    {
        FontManager gone;
        // Shares the fixture's document, because Simple() builds its dictionaries there. The
        // document therefore lives on when this manager ends with the block.
        gone.SetDocument(fManager->GetDocument());
        kept = gone.GetFontForResource(GOObjectFactory::GetInstance()->CreateFontResource(Simple("Gamma", false)));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->GetManager(), &gone);
    }
    // A manager's address is never left in a font it made.
    EXPECT_EQ(kept->GetManager(), nullptr);
    // The font itself is still usable, as the reference holds it and its dictionary is in the
    // fixture's document.
    EXPECT_EQ(kept->GetName(), "Gamma");
}
