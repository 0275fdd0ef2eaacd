// "Add page number": a grabbed sample with one digit run replaced by each
// page's number, placed by the chosen position (turned with a rotated
// page), the old number removed only inside the number's area, pages
// without text there skipped when only renumbering, the white background
// under the number, and the stored versions of the positions. Saved files
// are checked with qpdf and read back with pdftotext.
#include "GOVAddPageNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GOCloneStrategyDeepRes.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

std::string Utf8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

const char* const kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

class GOVAddPageNumberTest : public govfixture::FixtureTest {
protected:
    // Pages (objects 3 on) with the given contents and extra page entries,
    // all sharing Helvetica as F1.
    std::unique_ptr<GODocument> Pages(const std::string& name, const std::vector<std::string>& contents,
                                      const std::string& extra = "") {
        const int n = static_cast<int>(contents.size());
        std::string kids;
        for (int i = 0; i < n; ++i) kids += std::to_string(3 + i) + " 0 R ";
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                           "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>"};
        for (int i = 0; i < n; ++i)
            bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] " + extra + " /Contents " +
                             std::to_string(3 + n + i) + " 0 R /Resources << /Font << /F1 " +
                             std::to_string(3 + 2 * n) + " 0 R >> >> >>");
        for (int i = 0; i < n; ++i) bodies.push_back(govfixture::Stream("", contents[i]));
        bodies.push_back(kFont);
        return Open(name, bodies);
    }

    // The sample "Page 5 of 20" grabbed from a page of its own.
    GOVAddPageNumber::Sample Sample() {
        fSampleDocument = Pages("sample.pdf", {"BT /F1 10 Tf 50 50 Td (Page 5 of 20) Tj ET"});
        GOContextScope scope(fSampleDocument.get());
        GOVGrabbedTextInfo::Line line(new GPtrTable<GOText>(true));
        GSharedObject<GOPage> page = fSampleDocument->GetPage(0);
        GOCloneStrategyDeepRes deep(fSampleDocument->GetGADoc(), 1);
        GOContent* content = page->GetContent();
        for (int32_t i = 0; i < content->GetCount(); ++i)
            if (auto* text = dynamic_cast<GOText*>(content->GetAt(i)))
                line->Append(static_cast<GOText*>(text->Clone(deep)));
        return GOVAddPageNumber::Sample(new GOVGrabbedTextInfo(line, GMatrixBase<double>(), GMatrixBase<double>()));
    }

    static void Run(GODocument& document, const GOVAddPageNumber& action) {
        // The actor expands the action into its program.
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        chain.Append(action.Clone());
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }

    struct Shown {
        std::string text;
        GRectBase<double> box;
        GMatrixBase<double> matrix;
        bool added = false;
    };

    // The texts on a page in content order, with whether they were added last.
    static std::vector<Shown> Texts(GODocument& document, int32_t index) {
        std::vector<Shown> out;
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(index);
        GOContent* content = page->GetContent();
        for (int32_t i = 0; content && i < content->GetCount(); ++i) {
            auto* text = dynamic_cast<GOText*>(content->GetAt(i));
            if (!text) continue;
            Shown shown;
            GString value;
            text->GetText(value);
            shown.text = Utf8(value);
            text->GetBoundingBox(shown.box);
            text->GetMatrix(shown.matrix);
            shown.added = (text->GetFlags() & GOVSetLastAdded::kLastAddedFlag) != 0;
            out.push_back(shown);
        }
        return out;
    }

    // What the run wrote on a page after its `original` texts, joined. (The
    // last-added mark lives only as long as the page's objects are loaded.)
    static std::string Added(GODocument& document, int32_t index, size_t original = 0) {
        std::string out;
        const std::vector<Shown> texts = Texts(document, index);
        for (size_t i = original; i < texts.size(); ++i) out += texts[i].text;
        return out;
    }

    static GRectBase<double> AddedBox(GODocument& document, int32_t index) {
        const std::vector<Shown> texts = Texts(document, index);
        return texts.empty() ? GRectBase<double>() : texts.back().box;
    }

    std::unique_ptr<GODocument> fSampleDocument;
};

}  // namespace

// The run chosen by the sequence takes the page's index plus the offset; a
// sequence of 0 or past the runs copies the sample unchanged.
TEST_F(GOVAddPageNumberTest, TheChosenDigitRunTakesThePageNumber) {
    const struct {
        int32_t sequence;
        int32_t offset;
        int32_t page;
        const char* expected;
    } rows[] = {{1, 1, 2, "Page 3 of 20"}, {2, 1, 2, "Page 5 of 3"},   {1, 0, 0, "Page 0 of 20"},
                {1, 1, 0, "Page 1 of 20"}, {3, 1, 1, "Page 5 of 20"}, {0, 1, 1, "Page 5 of 20"},
                {-1, 1, 1, "Page 5 of 20"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        std::unique_ptr<GODocument> document = Pages("numbers.pdf", {"", "", ""});
        GOVAddPageNumber action;
        action.SetSample(Sample());
        action.SetVariableNumberSequence(row.sequence);
        action.SetPageNumberOffset(row.offset);
        Run(*document, action);
        EXPECT_EQ(Added(*document, row.page), row.expected);
    }
    std::unique_ptr<GODocument> document = Pages("saved.pdf", {"", "", ""});
    GOVAddPageNumber action;
    action.SetSample(Sample());
    Run(*document, action);
    const std::string saved = Save(*document, "saved-out.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
    if (!ovtest::HaveTool("pdftotext")) return;
    std::string text;
    ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", "-f", "3", "-l", "3", saved, "-"}, text), 0);
    EXPECT_NE(text.find("Page 3 of 20"), std::string::npos) << text;
}

// Left: the number's lower left corner 10 points right of and above the
// CropBox's; on a page shown turned by 90 degrees the number turns with it
// and the offsets follow the displayed orientation.
TEST_F(GOVAddPageNumberTest, ThePositionFollowsTheCropBoxAndTheRotation) {
    std::unique_ptr<GODocument> plain = Pages("left.pdf", {""}, "/CropBox [20 30 380 290]");
    GOVAddPageNumber action;
    action.SetSample(Sample());
    Run(*plain, action);
    const GRectBase<double> box = AddedBox(*plain, 0);
    EXPECT_NEAR(box.left, 30, 1e-6);
    EXPECT_NEAR(box.bottom, 40, 1e-6);

    std::unique_ptr<GODocument> turned = Pages("turned.pdf", {""}, "/CropBox [20 30 380 290] /Rotate 90");
    Run(*turned, action);
    const std::vector<Shown> texts = Texts(*turned, 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].matrix.a, 0, 1e-9);
    EXPECT_NEAR(texts[0].matrix.b, 1, 1e-9);
    EXPECT_NEAR(texts[0].matrix.c, -1, 1e-9);
    // Shown turned clockwise, the CropBox's displayed lower left corner is
    // its user-space lower right one.
    EXPECT_NEAR(texts[0].box.right, 370, 1e-6);
    EXPECT_NEAR(texts[0].box.bottom, 40, 1e-6);
    EXPECT_GT(texts[0].box.top - texts[0].box.bottom, texts[0].box.right - texts[0].box.left);
}

// The old number inside the enlarged box goes, text elsewhere stays; with
// a background the white rectangle lies directly under the new number.
TEST_F(GOVAddPageNumberTest, RemovingTheOldNumberKeepsTextOutsideItsArea) {
    std::unique_ptr<GODocument> document =
        Pages("old.pdf", {"BT /F1 10 Tf 12 12 Td (Page 7) Tj ET BT /F1 10 Tf 200 200 Td (Title) Tj ET"});
    GOVAddPageNumber action;
    action.SetSample(Sample());
    action.SetRemoveOldNumber(true);
    action.SetAddBackground(true);
    Run(*document, action);
    const std::vector<Shown> texts = Texts(*document, 0);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Title");
    EXPECT_FALSE(texts[0].added);
    EXPECT_EQ(texts[1].text, "Page 1 of 20");
    EXPECT_TRUE(texts[1].added);
    GOContextScope scope(document.get());
    GSharedObject<GOPage> page = document->GetPage(0);
    GOContent* content = page->GetContent();
    ASSERT_EQ(content->GetCount(), 3);
    auto* background = dynamic_cast<GOPath*>(content->GetAt(1));
    ASSERT_NE(background, nullptr);
    GRectBase<double> rect;
    background->GetBoundingBox(rect);
    EXPECT_NEAR(rect.left, 10 - 5.67, 1e-6);
    EXPECT_NEAR(rect.bottom, 10 - 5.67, 1e-6);
    const std::string saved = Save(*document, "old-out.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
}

// Renumbering only: a page without text in the area gets no number.
TEST_F(GOVAddPageNumberTest, RenumberingOnlySkipsPagesWithoutTextThere) {
    std::unique_ptr<GODocument> document =
        Pages("renumber.pdf", {"BT /F1 10 Tf 12 12 Td (Page 7) Tj ET", "BT /F1 10 Tf 200 200 Td (Title) Tj ET"});
    GOVAddPageNumber action;
    action.SetSample(Sample());
    action.SetRenumberOnly(true);
    Run(*document, action);
    EXPECT_EQ(Added(*document, 0, 1), "Page 1 of 20");
    EXPECT_EQ(Texts(*document, 0).size(), 2u);
    EXPECT_EQ(Added(*document, 1, 1), "");
    EXPECT_EQ(Texts(*document, 1).size(), 1u);
}

// Default positions store version 1 with the common anchor; a changed
// custom position (or Alignment 0) stores version 2 as texts that load back.
TEST_F(GOVAddPageNumberTest, TheStoredVersionDependsOnThePositions) {
    std::unique_ptr<GODocument> document = Pages("stored.pdf", {""});
    GOVAddPageNumber plain;
    GOValueDict first(GADict(document->GetGADoc(), kGADirect));
    plain.SaveParameters(first);
    EXPECT_EQ(govdoctest::StoredVersions(first), std::vector<int32_t>{1});
    int32_t anchor = 0;
    EXPECT_TRUE(first.GetLong(8, anchor));
    EXPECT_EQ(anchor, 1);
    EXPECT_FALSE(first.Has(15));
    EXPECT_FALSE(first.Has(GOVAddPageNumber::kObjectsKey));

    GOVAddPageNumber custom;
    custom.SetPosition(GOVAddPageNumber::kCustom, GOVPlacement(4, 4, 5, 3, -7));
    GOValueDict second(GADict(document->GetGADoc(), kGADirect));
    custom.SaveParameters(second);
    EXPECT_EQ(govdoctest::StoredVersions(second), std::vector<int32_t>{2});
    EXPECT_TRUE(second.Has(18));
    EXPECT_FALSE(second.Has(8));
    GOVAddPageNumber loaded;
    loaded.LoadParameters(second);
    const GOVPlacement& back = loaded.GetPosition(GOVAddPageNumber::kCustom);
    EXPECT_EQ(back.GetReferenceBox(), 5);
    EXPECT_EQ(back.GetObjectsAnchor(), 4);
    EXPECT_EQ(back.GetYOffset(), -7);

    GOVAddPageNumber zero;
    zero.SetAlignment(GOVAddPageNumber::kCustom);
    GOValueDict third(GADict(document->GetGADoc(), kGADirect));
    zero.SaveParameters(third);
    EXPECT_EQ(govdoctest::StoredVersions(third), std::vector<int32_t>{2});
}

TEST_F(GOVAddPageNumberTest, NoSampleIsRefusedAndCopiesShareTheSample) {
    GOVAddPageNumber empty;
    GString message;
    EXPECT_FALSE(empty.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1:No sample was grabbed");
    GOVAddPageNumber action;
    action.SetSample(Sample());
    std::unique_ptr<GOVisitorBase> copy(action.Clone());
    EXPECT_EQ(static_cast<GOVAddPageNumber*>(copy.get())->GetSample().Get(), action.GetSample().Get());
    EXPECT_TRUE(copy->IsReady(message));
    EXPECT_FALSE(action.UsesEmbeddedSubsetFont());
    govdoctest::ExpectPrototype(2015, "Add page number", 0x0C01F080);
}

// A sample whose text has no font shows no digits to replace: its copy
// keeps the bytes whatever the sequence asks for, and a run over pages
// goes through (a text without font is not written into the content).
TEST_F(GOVAddPageNumberTest, ASampleWithoutFontIsCopiedUnchanged) {
    GOVGrabbedTextInfo::Line line(new GPtrTable<GOText>(true));
    GOText* bare = new GOText();
    bare->AddString(GBuffer("Page 5"), bare->GetTextMatrix());
    line->Append(bare);
    GOVAddPageNumber action;
    action.SetSample(GOVAddPageNumber::Sample(new GOVGrabbedTextInfo(line, GMatrixBase<double>(), GMatrixBase<double>())));
    EXPECT_EQ(action.GetSample()->GetDigitRunCount(), 0);
    for (int32_t sequence : {0, 1, 2}) {
        SCOPED_TRACE(sequence);
        GPtrTable<GOText> made(true);
        action.GetSample()->ReplaceDigits(sequence, 3, made);
        ASSERT_EQ(made.Count(), 1);
        GBuffer bytes;
        made[0]->GetBytes(bytes);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Length()), "Page 5");
        std::unique_ptr<GODocument> document = Pages("bare.pdf", {"", ""});
        action.SetVariableNumberSequence(sequence);
        Run(*document, action);
        const std::string saved = Save(*document, "bare-out.pdf");
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        }
    }
}
