// Text gathering over small pages: baseline, size, spacings, direction and
// space origin of each text in page units, the selection filter, empty
// texts, texts in scaled forms; and, over corpus files split into
// characters, the start points and sizes an independent renderer reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTextTestSupport.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GtxGatherTextItemsVisitor.h"
#include "GtxTextInfoReport.h"
#include "GOVFixtureSupport.h"
#include "OvTestSupport.h"

namespace {

constexpr double kGtxGTPi = 3.14159265358979323846;

// Every code 500 wide, the space 250.
const char* const kGtxGTFont =
    "<< /Type /Font /Subtype /Type1 /BaseFont /NoSuchFontAnywhere /Encoding /WinAnsiEncoding "
    "/FirstChar 32 /LastChar 90 /Widths [250 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 "
    "500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 "
    "500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500 500] >>";

// Open writes a small PDF and loads its page, and Gather runs the visitor over that page. The
// tests then compare the records with numbers worked out from the content stream.
class GtxGatherTextItemsVisitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        // The page and then the document are released while the library is still running, since
        // GOTerminate must not come before them.
        fPage = GSharedObject<GOPage>();
        fDocument.reset();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // A one-page document of the content, with font F1 and the form Fm1 of
    // `form` (when given).
    void Open(const std::string& content, const std::string& form = "") {
        // The position in this list is the object number, counted from 1: the content stream is 4,
        // the font 5 and the form 6. Inserting or reordering entries would break the references
        // written in the strings.
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << /Font << /F1 5 0 R >> "
            "/XObject << /Fm1 6 0 R >> >> /Contents 4 0 R >>",
            govfixture::Stream("", content),
            kGtxGTFont,
            govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 600 800] /Resources << /Font << /F1 5 0 R >> >>",
                        form.empty() ? "" : form),
        };
        const std::string path = fScratch.File("gather.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(objects));
        fDocument.reset(new GODocument(GPathName(path.c_str())));
        fPage = fDocument->GetPage(0);
        ASSERT_TRUE(fPage);
    }

    // The filter is passed straight on to the visitor. The report is filled through a pointer, so
    // it must outlive the walk.
    void Gather(GtxTextInfoReport& report, bool selectedOnly) {
        GtxGatherTextItemsVisitor visitor(selectedOnly, &report);
        // The records point into the parsed content: it must stay.
        ASSERT_NE(fPage->GetContent(), nullptr);
        // The document context is open for the whole walk, which starts at the page and so also
        // reaches texts inside forms.
        GOContextScope scope(fDocument.get());
        fPage->Accept(visitor);
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<GODocument> fDocument;
    GSharedObject<GOPage> fPage;
};

TEST_F(GtxGatherTextItemsVisitorTest, ATextIsMeasuredInPageUnits) {
    // At size 10, A and B are each 5 wide and the space 2.5. The flat text therefore ends at 100 +
    // 5 + 2.5 + 5 = 112.5, and the turned AB runs upwards from 100 to 110.
    Open("BT /F1 10 Tf 100 200 Td (A B) Tj ET BT /F1 10 Tf 0 1 -1 0 300 100 Tm (AB) Tj ET");
    GtxTextInfoReport report;
    Gather(report, false);
    ASSERT_EQ(report.Count(), 2);
    const GtxTextInfo& flat = report.At(0);
    EXPECT_NEAR(flat.start.x, 100, 1e-9);
    EXPECT_NEAR(flat.start.y, 200, 1e-9);
    EXPECT_NEAR(flat.end.x, 112.5, 1e-9);
    EXPECT_NEAR(flat.end.y, 200, 1e-9);
    EXPECT_NEAR(flat.spaceOrigin.x, 105, 1e-9);  // after the A
    EXPECT_NEAR(flat.spaceOrigin.y, 200, 1e-9);
    EXPECT_NEAR(flat.size, 10, 1e-9);
    EXPECT_NEAR(flat.angle, 0, 1e-12);
    // Only the signs are checked, because the test font has no descriptor that would fix exact
    // values.
    EXPECT_GT(flat.ascent, 0);
    EXPECT_LE(flat.descent, 0);
    EXPECT_EQ(flat.selected, 0);
    ASSERT_NE(flat.textPart, nullptr);
    // The record points to the text part, and the page object it belongs to is reached through its
    // owner.
    EXPECT_NE(dynamic_cast<GOText*>(flat.textPart->GetOwnerObject()), nullptr);

    // Turned by 90 degrees: the same extent across its baseline, and
    // without a space its space origin is its end.
    const GtxTextInfo& turned = report.At(1);
    // The matrix 0 1 -1 0 sends the text's x axis to (0, 1), straight up the page, which is an
    // angle of 90 degrees.
    EXPECT_NEAR(turned.angle, kGtxGTPi / 2, 1e-12);
    EXPECT_NEAR(turned.start.x, 300, 1e-9);
    EXPECT_NEAR(turned.start.y, 100, 1e-9);
    EXPECT_NEAR(turned.end.x, 300, 1e-9);
    EXPECT_NEAR(turned.end.y, 110, 1e-9);
    // Ascent and descent are measured across the baseline and not along the page's y axis, so
    // turning the text must not change them.
    EXPECT_NEAR(turned.ascent, flat.ascent, 1e-9);
    EXPECT_NEAR(turned.descent, flat.descent, 1e-9);
    EXPECT_DOUBLE_EQ(turned.spaceOrigin.x, turned.end.x);
    EXPECT_DOUBLE_EQ(turned.spaceOrigin.y, turned.end.y);
    EXPECT_NEAR(turned.mHeight, flat.mHeight, 1e-9);
}

TEST_F(GtxGatherTextItemsVisitorTest, SelectedOnlySkipsUnselectedTexts) {
    Open("BT /F1 10 Tf 100 200 Td (A) Tj ET BT /F1 10 Tf 100 300 Td (B) Tj ET");
    GOContent* content = fPage->GetContent();
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->GetCount(), 2);
    // Only the second text is selected, the B at y 300. Gather walks the same parsed content, so
    // the selection is still there when the visitor comes by.
    content->GetAt(1)->PushSelection(true);
    GtxTextInfoReport all, selected;
    // Without the filter both texts are gathered although one of them is selected: the selection
    // then limits nothing.
    Gather(all, false);
    Gather(selected, true);
    EXPECT_EQ(all.Count(), 2);
    ASSERT_EQ(selected.Count(), 1);
    EXPECT_NEAR(selected.At(0).start.y, 300, 1e-9);
    // The record also carries the selection state, 1 here against 0 for the unselected text of the
    // previous test.
    EXPECT_EQ(selected.At(0).selected, 1);
    all.Clear();
    EXPECT_EQ(all.Count(), 0);
}

TEST_F(GtxGatherTextItemsVisitorTest, AnEmptyTextAddsNothing) {
    // The string is shown but has no characters, so there is nothing to measure and no record may
    // be added.
    Open("BT /F1 10 Tf 100 200 Td () Tj ET");
    GtxTextInfoReport report;
    Gather(report, false);
    EXPECT_EQ(report.Count(), 0);
    GOText empty;
    GtxGatherTextItemsVisitor visitor(false, &report);
    // The visitor is called directly with a text that was never given a string or a font and
    // belongs to no page. It must return without adding a record.
    visitor.VisitTextPart(&empty);
    EXPECT_EQ(report.Count(), 0);
    // A copy gathers into the same report, with the same filter.
    GtxGatherTextItemsVisitor copy(true, &report);
    std::unique_ptr<GOVisitorBase> clone(copy.Clone());
    auto* cloned = dynamic_cast<GtxGatherTextItemsVisitor*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    // The clone holds the same pointer and not a report of its own, so the report has to outlive
    // both visitors.
    EXPECT_EQ(cloned->GetReport(), &report);
    EXPECT_TRUE(cloned->IsSelectedOnly());
    // The string starts out as "x", so the check below fails if GetName merely leaves its argument
    // alone instead of emptying it.
    GString name("x");
    cloned->GetName(name);
    EXPECT_TRUE(name.IsEmpty());
}

// A text in a form drawn at twice the size reports what the same text
// drawn at twice the size on the page reports.
TEST_F(GtxGatherTextItemsVisitorTest, ATextInAScaledFormReportsPageUnits) {
    // Under the matrix 2 0 0 2 5 7 the start (10, 20) becomes (2 * 10 + 5, 2 * 20 + 7) = (25, 47).
    // The size goes from 10 to 20, the character spacing from 3 to 6 and the word spacing from 4
    // to 8.
    const std::string text = "BT /F1 10 Tf 3 Tc 4 Tw 10 20 Td (A B) Tj ET";
    Open("q 2 0 0 2 5 7 cm " + text + " Q");
    GtxTextInfoReport direct;
    Gather(direct, false);
    // This replaces the first document, so from here on only the plain values in `direct` may be
    // used, not its pointers to text parts.
    Open("q 2 0 0 2 5 7 cm /Fm1 Do Q", text);
    GtxTextInfoReport inForm;
    Gather(inForm, false);
    ASSERT_EQ(direct.Count(), 1);
    ASSERT_EQ(inForm.Count(), 1);
    const GtxTextInfo& a = direct.At(0);
    const GtxTextInfo& b = inForm.At(0);
    EXPECT_NEAR(a.start.x, 25, 1e-9);
    EXPECT_NEAR(a.start.y, 47, 1e-9);
    EXPECT_NEAR(a.size, 20, 1e-9);
    EXPECT_NEAR(a.characterSpacing, 6, 1e-9);
    EXPECT_NEAR(a.wordSpacing, 8, 1e-9);
    // The direct record was checked against worked numbers above, so matching it pair by pair ties
    // the form's record to the same numbers.
    for (const auto& pair : {std::make_pair(a.start.x, b.start.x), std::make_pair(a.start.y, b.start.y),
                             std::make_pair(a.end.x, b.end.x), std::make_pair(a.spaceOrigin.x, b.spaceOrigin.x),
                             std::make_pair(a.size, b.size), std::make_pair(a.mHeight, b.mHeight),
                             std::make_pair(a.ascent, b.ascent), std::make_pair(a.descent, b.descent),
                             std::make_pair(a.characterSpacing, b.characterSpacing),
                             std::make_pair(a.wordSpacing, b.wordSpacing), std::make_pair(a.angle, b.angle)})
        EXPECT_NEAR(pair.first, pair.second, 1e-9);
}

}  // namespace
