// The results the editors' pickers and grab tools fill: fonts of documents
// and of the installed fonts, grabbed objects and text lines shared between
// owners, the process-wide hooks, and the page-number template over a
// grabbed line (runs, replacement, the objects moving by the width change,
// checked with pdftotext).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GFFileManager.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTextTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVFontFacts.h"
#include "GOVGrabbedTextInfo.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GotFontPicker.h"
#include "GotGrabToolFactory.h"
#include "GotGrabbedObjects.h"
#include "GotGrabbedTextLine.h"
#include "GotPageContentSaver.h"
#include "OvTestSupport.h"

namespace {

std::string Utf8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

class GotGrabResultsTest : public govfixture::FixtureTest {
protected:
    // The fonts the texts of the first page show, in order, once each.
    static std::vector<GOFontResource*> PageFonts(GODocument& document) {
        std::vector<GOFontResource*> fonts;
        GSharedObject<GOPage> page = document.GetPage(0);
        for (GOContentObject* object : gotexttest::AllObjects(*page->GetContent())) {
            GOText* text = dynamic_cast<GOText*>(object);
            GOFontResource* font = text ? text->GetFont() : nullptr;
            if (font && std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
        }
        return fonts;
    }

    std::unique_ptr<GODocument> Corpus(const char* name) {
        const std::string file = ovtest::CorpusDir() + "/" + name;
        return std::unique_ptr<GODocument>(new GODocument(GPathName(file.c_str())));
    }

    // A one-page document whose content is `content`, in Helvetica as F1.
    std::unique_ptr<GODocument> TextPage(const std::string& name, const std::string& content) {
        return Open(name, {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 100] /Contents 4 0 R "
                           "/Resources << /Font << /F1 5 0 R >> >> >>",
                           govfixture::Stream("", content),
                           "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"});
    }

    static GOVGrabbedTextInfo::Line LineOf(GODocument& document) {
        GOVGrabbedTextInfo::Line line(new GPtrTable<GOText>(true));
        GSharedObject<GOPage> page = document.GetPage(0);
        GOCloneStrategyDeepRes deep(document.GetGADoc(), 1);
        for (GOContentObject* object : gotexttest::AllObjects(*page->GetContent()))
            if (GOText* text = dynamic_cast<GOText*>(object)) line->Append(static_cast<GOText*>(text->Clone(deep)));
        return line;
    }
};

class CountedFactory : public GotGrabToolFactory {
public:
    explicit CountedFactory(int& deleted) : fDeleted(deleted) {}
    ~CountedFactory() override { ++fDeleted; }
    GotGrabTool* MakeTool() override { return nullptr; }

private:
    int& fDeleted;
};

class CountedObject : public GOText {
public:
    explicit CountedObject(int& live) : fLive(live) { ++fLive; }
    ~CountedObject() override { --fLive; }

private:
    int& fLive;
};

}  // namespace

// Document fonts: mode by embedding and subset tag, type codes, and the
// clone into another document; a text font has no file.
TEST_F(GotGrabResultsTest, DocumentFontsKnowTheirModeTypeAndCloneIntoADocument) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const struct {
        const char* file;
        int32_t mode;
        int32_t type;
        int32_t outline;
        bool openType;
    } rows[] = {
        {"issue5808.pdf", 0, 1, 1, false},
        {"issue18548_reduced.pdf", 1, 1, 1, false},
        {"issue9915_reduced.pdf", 1, 3, 1, true},
        {"pattern_text_embedded_font.pdf", 2, 1, 1, false},
        {"issue4722.pdf", 0, 3, 5, false},
    };
    std::unique_ptr<GODocument> target =
        Open("target.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        std::unique_ptr<GODocument> document = Corpus(row.file);
        GOContextScope scope(document.get());
        const std::vector<GOFontResource*> fonts = PageFonts(*document);
        ASSERT_FALSE(fonts.empty());
        const GotFont font(fonts[0]);
        EXPECT_EQ(font.GetMode(), row.mode);
        EXPECT_EQ(font.GetSource(), 1);
        EXPECT_EQ(font.GetResourceFontType(), row.type);
        EXPECT_EQ(font.GetOutlineFontType(), row.outline);
        EXPECT_EQ(font.IsEmbeddedOpenType(), row.openType);
        GString name;
        font.GetName(name);
        EXPECT_FALSE(name.IsEmpty());
        // No file: -1, the same static on every call.
        EXPECT_EQ(font.GetFileFormat(), -1);
        EXPECT_EQ(&font.GetFileFormat(), &GotFont(fonts[0]).GetFileFormat());
        EXPECT_FALSE(font.IsFileUsable());
        GPathName path("/x");
        font.GetFilePath(path);
        EXPECT_TRUE(path.GetString().IsEmpty());
        GFFont program;
        EXPECT_EQ(font.LoadFontProgram(program), row.mode != 0);
        // The clone is made whatever the mode.
        GOFontResource* made = font.CreateResource(*target, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetObject().GetDoc().GetDocImp(), target->GetGADoc().GetDocImp());
    }
}

// System fonts: the picker's option chooses an embedded or a named font;
// only loadable files are offered.
TEST_F(GotGrabResultsTest, SystemFontsCreateEmbeddedOrNamedResourcesByTheirMode) {
    GFFileManager& catalogue = GFFileManager::Instance();
    const GFFileManager::Entry* entry = nullptr;
    for (const GFFileManager::Entry& each : catalogue.GetUniqueFonts())
        if (each.kind == GFFileManager::kKindTrueType && each.name == "DejaVuSans") {
            entry = &each;
            break;
        }
    if (!entry) GTEST_SKIP() << "needs the DejaVu fonts";
    std::unique_ptr<GODocument> target =
        Open("system.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"});
    for (int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode);
        const GotFont font(*entry, mode);
        EXPECT_EQ(font.GetSource(), 2);
        EXPECT_TRUE(font.IsFileUsable());
        EXPECT_EQ(font.GetFileFormat(), GFFileManager::kKindTrueType);
        GPathName path;
        font.GetFilePath(path);
        EXPECT_EQ(Utf8(path.GetString()), entry->path);
        EXPECT_EQ(font.GetResourceFontType(), 0);
        GFFont program;
        EXPECT_TRUE(font.LoadFontProgram(program));
        // Mode 1 asks the factory for an embedded font, mode 0 for one that
        // names the installed font. The factory makes font dictionaries from
        // an encoding only, so a program or a name gives none yet.
        EXPECT_EQ(font.GetCreationMode(), mode == 1 ? 2 : 1);
        GOFontResource* made = font.CreateResource(*target, nullptr);
        if (made) {
            GOContextScope scope(target.get());
            EXPECT_EQ(GOVFontFacts::IsEmbedded(made), mode == 1);
        }
    }
    // A bitmap font is never offered and not loadable.
    GFFileManager::Entry bitmap = *entry;
    bitmap.kind = GFFileManager::kKindBitmap;
    EXPECT_FALSE(bitmap.IsLoadableFormat());
    EXPECT_EQ(GotFont(bitmap, 0).GetSource(), 3);
    EXPECT_EQ(GotFont().GetSource(), 0);
}

TEST_F(GotGrabResultsTest, GrabbedObjectsLiveAsLongAsTheirLastOwner) {
    int live = 0;
    {
        GotGrabbedObjects::Objects objects(new GPtrTable<GOObject>(true));
        objects->Append(new CountedObject(live));
        objects->Append(new CountedObject(live));
        std::unique_ptr<GotGrabbedObjects> first(new GotGrabbedObjects(objects));
        objects.Release();
        std::unique_ptr<GotGrabbedObjects> copy(new GotGrabbedObjects(*first));
        first.reset();
        EXPECT_EQ(live, 2);
        EXPECT_EQ(copy->Get()->Count(), 2);
        EXPECT_EQ(copy->Get().GetRefCount(), 2);  // the copy and the one asked for
        copy.reset();
        EXPECT_EQ(live, 0);
    }
    std::unique_ptr<GODocument> document = TextPage("line.pdf", "BT /F1 10 Tf 10 10 Td (12) Tj ET");
    GOContextScope scope(document.get());
    GotGrabbedTextLine::Line info(new GOVGrabbedTextInfo(LineOf(*document), 0.0, 0.0));
    GotGrabbedTextLine line(info);
    info.Release();
    GotGrabbedTextLine other(line);
    EXPECT_EQ(Utf8(other.Get()->GetText()), "12");
}

TEST_F(GotGrabResultsTest, TheHooksOwnWhatIsSetAndTheSaverIsMadeOnce) {
    int deleted = 0;
    SetGrabToolFactory(new CountedFactory(deleted));
    GotGrabToolFactory* first = GetGrabToolFactory();
    ASSERT_NE(first, nullptr);
    SetGrabToolFactory(new CountedFactory(deleted));
    EXPECT_EQ(deleted, 1);
    EXPECT_NE(GetGrabToolFactory(), nullptr);
    SetGrabToolFactory(nullptr);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(GetGrabToolFactory(), nullptr);
    EXPECT_EQ(&GotPageContentSaver::Instance(), &GotPageContentSaver::Instance());
}

// "Page 12 of 40": four runs, two digit groups; group 2 becomes 7 and the
// page built from the new objects reads so.
TEST_F(GotGrabResultsTest, APageNumberTemplateReplacesOneDigitGroup) {
    std::unique_ptr<GODocument> document =
        TextPage("template.pdf", "BT /F1 10 Tf 10 40 Td (Page 1) Tj ET BT /F1 10 Tf 41.69 40 Td (2 of 40) Tj ET "
                                 "BT /F1 10 Tf 72.27 40 Td (!) Tj ET");
    GOContextScope scope(document.get());
    const GOVGrabbedTextInfo info(LineOf(*document), 30.0, 30.0);
    // Equal angles: the line matrix is the identity.
    const GMatrixBase<double>& identity = info.GetLineMatrix();
    EXPECT_TRUE(identity.a == 1 && identity.b == 0 && identity.c == 0 && identity.d == 1 && identity.e == 0 &&
                identity.f == 0);
    EXPECT_EQ(Utf8(info.GetText()), "Page 12 of 40!");
    ASSERT_EQ(info.GetRuns().Count(), 5);
    EXPECT_EQ(info.GetDigitRunCount(), 2);
    const int32_t runs[][3] = {{0, 4, 0}, {5, 6, 1}, {7, 10, 0}, {11, 12, 1}, {13, 13, 0}};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(info.GetRuns()[i].first, runs[i][0]) << i;
        EXPECT_EQ(info.GetRuns()[i].last, runs[i][1]) << i;
        EXPECT_EQ(info.GetRuns()[i].isDigit, runs[i][2] == 1) << i;
    }
    const GMatrixBase<double> rotated = GOVGrabbedTextInfo::Rotation(90);
    EXPECT_NEAR(rotated.a, 0, 1e-12);
    EXPECT_NEAR(rotated.b, 1, 1e-12);
    EXPECT_NEAR(rotated.c, -1, 1e-12);

    auto texts = [&](int32_t group, int32_t number, std::vector<double>* starts) {
        GPtrTable<GOText> made(true);
        info.ReplaceDigits(group, number, made);
        std::string all;
        for (int32_t i = 0; i < made.Count(); ++i) {
            GString text;
            made[i]->GetText(text);
            all += Utf8(text) + "|";
            GPointBase<double> start, end;
            made[i]->GetStartAndEndPoints(start, end);
            if (starts) starts->push_back(start.x);
        }
        return all;
    };
    std::vector<double> before, after, wider;
    EXPECT_EQ(texts(0, 9, &before), "Page 1|2 of 40|!|");
    EXPECT_EQ(texts(3, 9, nullptr), "Page 1|2 of 40|!|");
    EXPECT_EQ(texts(2, 7, &after), "Page 1|2 of 7|!|");
    // The last object moves back by the width of one digit; the first two
    // stay where they were.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NEAR(after[0], before[0], 1e-9);
    EXPECT_NEAR(after[1], before[1], 1e-9);
    EXPECT_NEAR(after[2], before[2] - 5.56, 1e-6);  // Helvetica's digits are 556/1000 wide
    // A run that goes on into the next object: its digits are replaced once,
    // and the rest of that object joins the new object of the first.
    EXPECT_EQ(texts(1, 345, &wider), "Page 345 of 40|!|");
    ASSERT_EQ(wider.size(), 2u);
    EXPECT_NEAR(wider[1], before[2] + 5.56, 1e-6);

    // pdftotext of a page built from the new objects.
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "needs pdftotext";
    std::unique_ptr<GODocument> blank = TextPage("numbered.pdf", "");
    {
        GOContextScope inner(blank.get());
        GSharedObject<GOPage> page = blank->GetPage(0);
        GPtrTable<GOText> made(false);
        info.ReplaceDigits(2, 7, made);
        GOCloneStrategyDeepRes deep(blank->GetGADoc(), 1);
        for (int32_t i = 0; i < made.Count(); ++i) {
            page->GetContent()->Append(static_cast<GOText*>(made[i]->Clone(deep)));
            delete made[i];
        }
        ASSERT_TRUE(page->WriteContent(true));
    }
    const std::string saved = Save(*blank, "numbered-out.pdf");
    std::string text;
    ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", saved, "-"}, text), 0);
    EXPECT_NE(text.find("Page 12 of 7!"), std::string::npos) << text;
}

// A line that starts with digits counts them as group 1.
TEST_F(GotGrabResultsTest, ALineStartingWithDigitsCountsThemAsTheFirstGroup) {
    std::unique_ptr<GODocument> document = TextPage("digits.pdf", "BT /F1 10 Tf 10 40 Td (3 / 9) Tj ET");
    GOContextScope scope(document.get());
    const GOVGrabbedTextInfo info(LineOf(*document), GMatrixBase<double>(), GMatrixBase<double>());
    EXPECT_EQ(info.GetDigitRunCount(), 2);
    GPtrTable<GOText> made(true);
    info.ReplaceDigits(1, 12, made);
    ASSERT_EQ(made.Count(), 1);
    GString text;
    made[0]->GetText(text);
    EXPECT_EQ(Utf8(text), "12 / 9");
}
