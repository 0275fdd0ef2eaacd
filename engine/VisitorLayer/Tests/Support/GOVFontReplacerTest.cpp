// Font replacers and their factories, and the system font picker: texts
// switched to one font resource or re-encoded for an installed program, with
// the failures that leave a text as it was; and a corpus page re-encoded,
// saved and read back by pdffonts, pdftotext and qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAStream.h"
#include "GFFileManager.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOSimpleFontResource.h"
#include "GOText.h"
#include "GOTextTestSupport.h"
#include "GOVFontPickerTool.h"
#include "GOVFontReplacer.h"
#include "GOVMessageTables.h"
#include "GObserver.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

std::string GOVFRTStd(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// An installed program by PostScript name (of that kind, when given), or an
// empty font.
GFFont GOVFRTInstalled(const std::string& name, int32_t kind = -1) {
    // The first matching file wins, as several can carry one name. A negative kind accepts any
    // kind usable for text; without a match the caller gets an empty font and has to test for it.
    for (const GFFileManager::Entry& entry : GFFileManager::Instance().GetAllFiles())
        if (entry.name == name && GFFileManager::IsKindUsableForText(entry.kind) && (kind < 0 || entry.kind == kind))
            return entry.LoadFont();
    return GFFont();
}

class GOVFontReplacerTest : public gotexttest::TextTest {
protected:
    void SetUp() override {
        gotexttest::TextTest::SetUp();
        // The tests compare the wording of failure messages, so the message tables have to be
        // registered first.
        GOVMessageTables::Register();
    }

    // The horizontal distance between the text's start and end points, or -1 when the text has
    // none to give.
    double Width(const GOText& text) {
        GOTextBase::Point start, end;
        return text.GetStartAndEndPoints(start, end) ? end.x - start.x : -1;
    }
};

}  // namespace

TEST_F(GOVFontReplacerTest, TheFactoriesChooseTheReplacerFromTheSettings) {
    // No program: failing, for every text.
    std::unique_ptr<GOVFontReplacer> none = GOVMakeFontReplacer(GString("Nowhere"), GFFont(), 2, 1, 1, 1, 0);
    // The cast gives null for any other class, so this checks which kind of replacer the factory
    // chose.
    ASSERT_NE(dynamic_cast<GOVFailingFontReplacer*>(none.get()), nullptr);
    GOText text(GBuffer("AB"), SimpleFont({}));
    GString message;
    EXPECT_FALSE(none->Replace(&text, message));
    EXPECT_EQ(GOVFRTStd(message), "Font does not exist");
    // Asked after the failed Replace: the text has not been switched, so it still counts as
    // needing a new font.
    EXPECT_TRUE(none->NeedsReplace(&text));
    // The replacer is a temporary that lives until the end of this statement, so its message has
    // to be read within it. A null resource gives the same message as an empty program.
    EXPECT_EQ(dynamic_cast<GOVFailingFontReplacer*>(GOVMakeFontReplacerForResource(nullptr, 1, 1, 0).get())
                  ->GetMessage(),
              GString("Font does not exist"));

    const GFFont sans = GOVFRTInstalled("DejaVuSans");
    // The checks above need no installed font and therefore come before the skip.
    if (sans.IsEmpty()) GTEST_SKIP() << "needs the DejaVu fonts";
    EXPECT_TRUE(sans.IsUsable());
    // How the settings show up in these rows: a of 2 embeds and 1 does not; b and c together
    // choose the mode, 1 and 1 giving 0, 1 and 0 giving 1, 0 and 1 giving 2; d is strictness and e
    // the permission to change the width.
    const struct {
        int32_t a, b, c, d, e;
        bool embed;
        int32_t mode;
        bool strict, widths;
    } rows[] = {
        {2, 1, 1, 1, 0, true, 0, true, false},
        {1, 1, 0, 0, 1, false, 1, false, true},
        {2, 0, 1, 1, 0, true, 2, true, false},
    };
    for (const auto& r : rows) {
        std::unique_ptr<GOVFontReplacer> made = GOVMakeFontReplacer(GString("DejaVuSans"), sans, r.a, r.b, r.c, r.d, r.e);
        auto* smart = dynamic_cast<GOVSmartFontReplacer*>(made.get());
        ASSERT_NE(smart, nullptr);
        EXPECT_EQ(smart->GetEmbed(), r.embed);
        EXPECT_EQ(smart->GetMode(), r.mode);
        EXPECT_EQ(smart->IsStrict(), r.strict);
        EXPECT_EQ(smart->GetAllowWidthChange(), r.widths);
    }

    // From a resource: a subset is switched to as it is, strict for b = 0; a
    // font without a program only by a strict single replacer for b = 0.
    GOFontResource* subset = SimpleFont({}, "WinAnsiEncoding", "ABCDEF+Subsetted");
    // With a name that matches no installed font there is no program to re-encode for, so b = 1
    // ends in the failing replacer, while b = 0 can still switch to the resource itself.
    GOFontResource* bare = SimpleFont({}, "WinAnsiEncoding", "NoSuchFontAnywhere");
    const struct {
        GOFontResource* font;
        int32_t b;
        const char* kind;
        bool strict;
    } resources[] = {
        {subset, 1, "single", false}, {subset, 0, "single", true}, {bare, 0, "single", true}, {bare, 1, "failing", false},
    };
    for (const auto& r : resources) {
        std::unique_ptr<GOVFontReplacer> made = GOVMakeFontReplacerForResource(r.font, 1, r.b, 1);
        // The kind is told by which cast succeeds; a replacer of neither class reads as other and
        // fails the comparison below.
        const std::string kind = dynamic_cast<GOVSingleFontReplacer*>(made.get())    ? "single"
                                 : dynamic_cast<GOVFailingFontReplacer*>(made.get()) ? "failing"
                                                                                      : "other";
        EXPECT_EQ(kind, r.kind) << r.b;
        if (kind == "single") {
            EXPECT_EQ(made->IsStrict(), r.strict);
            EXPECT_TRUE(made->GetAllowWidthChange());
        }
    }
}

TEST_F(GOVFontReplacerTest, AVerticalTextKeepsItsFontAgainstAHorizontalTarget) {
    GOFontResource* vertical = CompositeFont(Name("Identity-V"), {});
    ASSERT_EQ(vertical->GetWritingMode(), 1);
    // The length is passed because the first byte is zero and would end a C string. Under
    // Identity-V the two bytes form one character code.
    GOText text(GBuffer("\x00\x01", 2), vertical);
    GOVSingleFontReplacer replacer(SimpleFont({}));
    GString message;
    // Needing a replacement and being replaceable are separate questions: the font differs, so the
    // first answer is true, but the writing modes do not fit and Replace refuses with the font
    // left in place.
    EXPECT_TRUE(replacer.NeedsReplace(&text));
    EXPECT_FALSE(replacer.Replace(&text, message));
    EXPECT_EQ(GOVFRTStd(message), "Incompatible writing mode");
    EXPECT_EQ(text.GetFont(), vertical);
    // A horizontal text of the same widths is switched.
    GOFontResource* target = SimpleFont({});
    // Both fonts are made by SimpleFont without widths of their own, so AB is as wide in one as in
    // the other and the switch is accepted.
    GOText horizontal(GBuffer("AB"), SimpleFont({}));
    GOVSingleFontReplacer same(target);
    EXPECT_TRUE(same.Replace(&horizontal, message));
    EXPECT_EQ(horizontal.GetFont(), target);
    EXPECT_FALSE(same.NeedsReplace(&horizontal));
}

// Re-encoded for an installed program: a width change of 4 is accepted, one
// of 6 is not unless allowed; two texts share the one new font resource;
// a switched text needs no replacing again.
TEST_F(GOVFontReplacerTest, SmartReplacementTestsTheWidthAndSharesTheFontResource) {
    const GFFont sans = GOVFRTInstalled("DejaVuSans");
    if (sans.IsEmpty()) GTEST_SKIP() << "needs the DejaVu fonts";
    double w0 = 0, w1y = 0, vx = 0, vy = 0;
    // The program's own width for A is the base. A row's old font gives A this width plus the
    // difference, so the change that a replacement would cause is known beforehand.
    GFGlyphMetrics(sans).Get(sans.GlyphByUnicode('A'), w0, w1y, vx, vy);
    const struct {
        double difference;
        bool allow;
        bool replaced;
        const char* message;
    } rows[] = {
        {4, false, true, ""},
        {-4, false, true, ""},
        {6, false, false, "text width changed"},
        {6, true, true, "text width changed"},
    };
    for (const auto& r : rows) {
        std::unique_ptr<GOVFontReplacer> replacer = GOVMakeFontReplacer(GString("DejaVuSans"), sans, 2, 1, 1, 1, r.allow);
        GOFontResource* old = SimpleFont({{'A', w0 + r.difference}});
        GOText text(GBuffer("A"), old);
        // Glyph widths are in thousandths of the font size, so at size 1000 a difference of 6 in
        // the font is a difference of 6 in the text.
        text.SetFontSize(1000);
        GString message;
        EXPECT_EQ(replacer->Replace(&text, message), r.replaced) << r.difference;
        // In the last row the message is set although the text was replaced: the permission
        // changes the result, not the report. Success has to be read from the return value, not
        // from an empty message.
        EXPECT_EQ(GOVFRTStd(message), r.message) << r.difference;
        EXPECT_EQ(text.GetFont() != old, r.replaced) << r.difference;
        if (r.replaced) {
            // A replaced text takes the program's width whatever the old font said, with a
            // tolerance of 1; a refused one must keep its old width almost exactly.
            EXPECT_NEAR(Width(text), w0, 1);
            EXPECT_FALSE(replacer->NeedsReplace(&text));
        } else {
            EXPECT_NEAR(Width(text), w0 + r.difference, 1e-9);
            GBuffer bytes;
            // The bytes are checked as well as the font, since codes written for the new encoding
            // would be wrong under the old font.
            text.GetString(0, bytes);
            EXPECT_EQ(bytes, GBuffer("A"));
        }
    }

    std::unique_ptr<GOVFontReplacer> replacer = GOVMakeFontReplacer(GString("DejaVuSans"), sans, 2, 1, 1, 0, 1);
    GOText first(GBuffer("AB"), SimpleFont({}));
    // Brings a character that the first text lacks, and still has to end up with the same font
    // resource.
    GOText second(GBuffer("A\xe9"), SimpleFont({}));  // A, e acute in WinAnsi
    GString message;
    ASSERT_TRUE(replacer->Replace(&first, message));
    ASSERT_TRUE(replacer->Replace(&second, message));
    EXPECT_EQ(first.GetFont(), second.GetFont());
    EXPECT_EQ(static_cast<GOVSmartFontReplacer*>(replacer.get())->GetFontResourceCount(fDoc.GetDocImp()), 1);
    GString text;
    // Read back as characters, because the re-encoded text need not use the same byte codes; the
    // expected c3 a9 is the accented e in UTF-8.
    second.GetText(text);
    EXPECT_EQ(GOVFRTStd(text), "A\xc3\xa9");

    // Another document gets a font resource of its own for the same encoding.
    GADoc other;
    other.Open();
    {
        // The inner block lets the dictionary, the text and the replacer go before the document
        // they refer to is closed.
        GADict dict(other, kGAIndirect);
        dict.Put(GName("Type"), GAName(other, GBuffer("Font"), kGADirect));
        dict.Put(GName("Subtype"), GAName(other, GBuffer("Type1"), kGADirect));
        dict.Put(GName("BaseFont"), GAName(other, GBuffer("Helvetica"), kGADirect));
        dict.Put(GName("Encoding"), GAName(other, GBuffer("WinAnsiEncoding"), kGADirect));
        GOText third(GBuffer("BA"), fFactory->CreateFontResource(dict));
        ASSERT_TRUE(replacer->Replace(&third, message));
        EXPECT_NE(third.GetFont(), first.GetFont());
        EXPECT_EQ(third.GetFont()->GetDocument().GetDocImp(), other.GetDocImp());
        auto* smart = static_cast<GOVSmartFontReplacer*>(replacer.get());
        // Resources are counted per document: one in each, although a single replacer made both.
        EXPECT_EQ(smart->GetFontResourceCount(other.GetDocImp()), 1);
        EXPECT_EQ(smart->GetFontResourceCount(fDoc.GetDocImp()), 1);
        // Destroyed by hand while both documents are still open, as it has made font resources in
        // each of them.
        replacer.reset();
    }
    other.Close();
}

TEST_F(GOVFontReplacerTest, AFailedReplacementLeavesTheTextAsItWas) {
    const GFFont sans = GOVFRTInstalled("DejaVuSans");
    // This font is optional: if it is missing, only the part that embeds it is left out, whereas
    // without DejaVu the whole test is skipped.
    const GFFont type1 = GOVFRTInstalled("NimbusSans-Regular", GFFileManager::kKindType1);
    if (sans.IsEmpty()) GTEST_SKIP() << "needs the DejaVu fonts";
    // A failing case: a is the factory's first setting, and the loop below passes the same values
    // for the others.
    struct Case {
        const char* name;
        GFFont font;
        int32_t a;
        const char* bytes;
        const char* message;
    };
    // A referenced program is found installed: the text takes the new font,
    // which carries no program.
    {
        std::unique_ptr<GOVFontReplacer> replacer = GOVMakeFontReplacer(GString("Target"), sans, 1, 1, 1, 0, 1);
        GOFontResource* old = SimpleFont({});
        GOText text(GBuffer("AB"), old);
        GString message;
        EXPECT_TRUE(replacer->Replace(&text, message));
        EXPECT_NE(text.GetFont(), old);
        GAStream program;
        // Setting a = 1 only names the program, so the new font has no font file to hand out.
        EXPECT_FALSE(text.GetFont()->GetFontFileStream(program));
    }
    // The bytes begin with an A that converts well and end with one that does not, so the failure
    // comes part of the way through and must still leave the whole text as it was.
    std::vector<Case> cases = {
        // A code without a character.
        {"no Unicode", sans, 2, "A\x01", "Could not convert char codes to unicode"},
    };
    // A Type 1 program is embedded in its three parts, its glyphs named by
    // the program's own names.
    if (!type1.IsEmpty() && type1.IsKindOf("FontType1")) {
        std::unique_ptr<GOVFontReplacer> replacer = GOVMakeFontReplacer(GString("Target"), type1, 2, 1, 1, 0, 1);
        GOFontResource* old = SimpleFont({});
        GOText text(GBuffer("AB"), old);
        GString message;
        EXPECT_TRUE(replacer->Replace(&text, message)) << GOVFRTStd(message);
        ASSERT_NE(text.GetFont(), old);
        GAStream program;
        ASSERT_TRUE(text.GetFont()->GetFontFileStream(program));
        GADict fileDict;
        program.GetDict(fileDict);
        // Length2 gives the size of the encrypted middle part of a Type 1 program, so its presence
        // shows that the parts were told apart.
        EXPECT_TRUE(fileDict.Has(GName("Length2")));
        auto* simple = dynamic_cast<GOSimpleFontResource*>(text.GetFont());
        ASSERT_NE(simple, nullptr);
        GBuffer bytes;
        // The codes are taken from the text, not assumed to be those of A and B, because the new
        // encoding may number them otherwise. The first must name the glyph A, the second must
        // have a glyph.
        text.GetString(0, bytes);
        ASSERT_EQ(bytes.Length(), 2);
        EXPECT_EQ(simple->GetGlyphName(bytes[0]), "A");
        EXPECT_FALSE(simple->IsGlyphMissing(bytes[1]));
    }
    for (const Case& c : cases) {
        std::unique_ptr<GOVFontReplacer> replacer = GOVMakeFontReplacer(GString("Target"), c.font, c.a, 1, 1, 0, 1);
        GOFontResource* old = SimpleFont({});
        GOText text(GBuffer(c.bytes), old);
        // Starts with an old message to show that Replace overwrites what the caller passes in.
        GString message("stale");
        EXPECT_FALSE(replacer->Replace(&text, message)) << c.name;
        EXPECT_EQ(GOVFRTStd(message), c.message) << c.name;
        EXPECT_EQ(text.GetFont(), old) << c.name;
        GBuffer bytes;
        text.GetString(0, bytes);
        EXPECT_EQ(bytes, GBuffer(c.bytes)) << c.name;
    }
    // Composite encodings are not built: asking only for them fails.
    std::unique_ptr<GOVFontReplacer> composite = GOVMakeFontReplacer(GString("DejaVuSans"), sans, 2, 0, 1, 0, 1);
    // AB converts to Unicode without trouble, so the failure belongs to the second step, from
    // Unicode to codes, and has another message than the case above.
    GOText text(GBuffer("AB"), SimpleFont({}));
    GString message;
    EXPECT_FALSE(composite->Replace(&text, message));
    EXPECT_EQ(GOVFRTStd(message), "Could not convert unicode to char codes");
}

namespace {

// Keeps the hints in the order they arrive, so that a test can compare the exact sequence; the
// test clears the list before each step it examines.
class GOVFRTObserver : public GObserver {
public:
    void Update(GSubject*, int32_t hint) override { hints.push_back(hint); }
    std::vector<int32_t> hints;
};

// Counts the selections reported and remembers the flag of the latest font; a null font reads as a
// flag that is off.
class GOVFRTClient : public GotFontPickerClient {
public:
    void FontSelected(GotFontPickerTool*, const GotFont* font) override {
        ++calls;
        flag = font && font->GetFlag();
    }
    int calls = 0;
    bool flag = false;
};

// A global counter, because the factories are deleted inside Set and cannot be asked afterwards.
int gGOVFRTFactoriesDeleted = 0;

class GOVFRTFactory : public GOVFontPickerToolFactory {
public:
    ~GOVFRTFactory() override { ++gGOVFRTFactoriesDeleted; }
};

}  // namespace

// The system tool lists the installed outline fonts: every file, or one per
// PostScript name.
TEST_F(GOVFontReplacerTest, TheSystemToolListsInstalledOutlineFonts) {
    GOVFontPickerToolFactory factory;
    GotFontPickerToolHolder holder = factory.MakeSystemTool();
    ASSERT_TRUE(holder.IsOwned());
    // This factory has no tool for a document or a page; the holder returned for them is empty,
    // which callers have to expect.
    EXPECT_EQ(factory.MakeDocumentTool().Get(), nullptr);
    EXPECT_EQ(factory.MakePageTool().Get(), nullptr);
    // A plain pointer into the holder, which owns the tool: it must not be used once the holder is
    // gone.
    auto* tool = static_cast<GOVSystemFontPickerTool*>(holder.Get());
    GOVFRTObserver observer;
    tool->Attach(&observer);
    GOVFRTClient client;
    tool->SetClient(&client);

    const int32_t all = tool->GetFonts().Count();
    // The expected number is counted from the file manager with the same test of usability, so the
    // check holds for whatever fonts a machine has.
    int32_t usable = 0;
    for (const GFFileManager::Entry& entry : GFFileManager::Instance().GetAllFiles())
        usable += GFFileManager::IsKindUsableForText(entry.kind) ? 1 : 0;
    EXPECT_EQ(all, usable);
    if (all == 0) GTEST_SKIP() << "no installed fonts";

    observer.hints.clear();
    tool->SetUniqueOnly(false);  // unchanged: nobody is told
    EXPECT_TRUE(observer.hints.empty());
    tool->SetUniqueOnly(true);
    // Turning the setting on sends two hints, 10 and then 11; changing the option flag further
    // down sends 11 alone.
    EXPECT_EQ(observer.hints, (std::vector<int32_t>{10, 11}));
    std::vector<std::string> names;
    for (int32_t i = 0; i < tool->GetFonts().Count(); ++i) {
        GString name;
        tool->GetFonts()[i]->GetName(name);
        names.push_back(GOVFRTStd(name));
    }
    // Equality is allowed, since the installed files may all have different names already.
    EXPECT_LE(static_cast<int32_t>(names.size()), all);
    // Sorting puts equal names next to each other, so finding no equal neighbours means that no
    // name is listed twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());

    // The selection reaches the client at once, with the flag still off. Changing the option flag
    // then reports the selected font a second time, now with the flag on, so a client must expect
    // more than one call per choice.
    tool->SelectFont(*tool->GetFonts()[0]);
    EXPECT_EQ(client.calls, 1);
    EXPECT_FALSE(client.flag);
    observer.hints.clear();
    tool->SetOptionFlag(true);
    EXPECT_EQ(client.calls, 2);
    EXPECT_TRUE(client.flag);
    EXPECT_TRUE(tool->GetSelectedFont()->GetFlag());
    EXPECT_EQ(observer.hints, std::vector<int32_t>{11});
    EXPECT_FALSE(tool->GetSelectedFont()->GetFont().IsEmpty());
    // The observer was declared after the holder and is destroyed before the tool, so it is taken
    // off first.
    tool->Detach(&observer);

    // The process-wide factory: setting one deletes the one before.
    gGOVFRTFactoriesDeleted = 0;
    // Set takes over the pointer. The first call replaces a factory that the counter does not
    // cover, so the count reaches 1 only with the second call.
    GotFontPickerToolFactory::Set(new GOVFRTFactory());
    GotFontPickerToolFactory::Set(new GOVFRTFactory());
    EXPECT_EQ(gGOVFRTFactoriesDeleted, 1);
    // Null deletes the last factory and leaves none set, so no factory of this test stays behind
    // in the process.
    GotFontPickerToolFactory::Set(nullptr);
    EXPECT_EQ(gGOVFRTFactoriesDeleted, 2);
    EXPECT_EQ(GotFontPickerToolFactory::Get(), nullptr);
}

// A corpus page's simple-font texts re-encoded for an installed program and
// saved: pdffonts lists the new font, pdftotext reads the same text, qpdf
// finds the file sound, and all the texts share one new font resource.
TEST_F(GOVFontReplacerTest, ACorpusPageReEncodedReadsTheSame) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("pdffonts") || !ovtest::HaveTool("pdftotext") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus and poppler's tools and qpdf";
    ovtest::ScratchDir scratch;
    // Targets of about the widths of the texts' fonts, so that no text runs
    // off its page: a TrueType program and two OpenType CFF ones.
    const struct {
        const char* name;
        const char* font;
        int32_t kind;
    } rows[] = {
        {"bug1020858.pdf", "DejaVuSans", GFFileManager::kKindTrueType},
        {"issue13226.pdf", "NimbusRoman-Italic", GFFileManager::kKindOpenTypeCFF},
        {"blendmode.pdf", "NimbusSans-Regular", GFFileManager::kKindOpenTypeCFF},
    };
    for (const auto& row : rows) {
        const char* name = row.name;
        const GFFont program = GOVFRTInstalled(row.font, row.kind);
        if (program.IsEmpty()) {
            // A missing font fails its own row and the loop goes on, whereas missing tools or a
            // missing corpus skip the whole test.
            ADD_FAILURE() << row.font << " is not installed";
            continue;
        }
        const std::string source = corpus + "/" + name;
        const std::string target = scratch.File(std::string("new-") + name);
        std::string before, after, fonts;
        // The text is read from the untouched file by an outside tool, so the comparison does not
        // rest on the library's own reading of text.
        ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", source, "-"}, before), 0);
        {
            // The block limits the document's life to the editing and saving. Its locals go in
            // reverse order: the replacer, then the page, then the document, and the tools read
            // the saved file after that.
            GODocument document{GPathName(source.c_str())};
            GSharedObject<GOPage> page = document.GetPage(0);
            ASSERT_NE(page.Get(), nullptr);
            GOContent* content = page->GetContent();
            ASSERT_NE(content, nullptr);
            // Embedded, not strict and with width changes allowed, because the program's widths
            // only roughly match those of the page's fonts.
            std::unique_ptr<GOVFontReplacer> replacer =
                GOVMakeFontReplacer(GString(row.font), program, 2, 1, 1, 0, 1);
            int texts = 0;
            for (GOContentObject* object : gotexttest::AllObjects(*content)) {
                GOText* text = dynamic_cast<GOText*>(object);
                // Passes over objects that are not texts, for which the cast gives null, and texts
                // for which the replacer has nothing to do.
                if (!text || !replacer->NeedsReplace(text)) continue;
                GString message;
                EXPECT_TRUE(replacer->Replace(text, message)) << name << ": " << GOVFRTStd(message);
                EXPECT_FALSE(replacer->NeedsReplace(text));
                ++texts;
            }
            // Without a replaced text the page would be saved as it was, and equal texts before
            // and after would mean nothing.
            EXPECT_GT(texts, 0) << name;
            EXPECT_EQ(static_cast<GOVSmartFontReplacer*>(replacer.get())
                          ->GetFontResourceCount(document.GetGADoc().GetDocImp()),
                      1)
                << name;
            // The replacements exist only in the content objects so far; they have to be written
            // back to the page before the document is saved.
            ASSERT_TRUE(page->WriteContent(true)) << name;
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
        }
        ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", target}, fonts), 0) << name;
        // A search and not a comparison, since the output lists other columns and fonts, and a
        // subset's name carries a prefix.
        EXPECT_NE(fonts.find(row.font), std::string::npos) << fonts;
        ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", target, "-"}, after), 0) << name;
        // The whole output is compared, so a lost space or a moved line break counts as much as a
        // wrong character.
        EXPECT_EQ(after, before) << name;
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", target}), 0) << name;
    }
}
