/*
 * Checks what reaches the engine's page content when changed pictures, paths and texts are written
 * back. The fixture opens a generated one-page PDF, takes its first content together with the
 * engine content behind it, and picks out the picture and the square by the engine objects they
 * are bound to. A test then changes a document object, calls Write and inspects the bound engine
 * object, which must change only as far as the edit demands. The picture test also saves and
 * renders the page where the tools exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ContentWriterTestSupport.h"
#include "DocumentSave.h"
#include "ErrorAggregator.h"
#include "GOClipPath.h"
#include "GOImage.h"
#include "GOLineState.h"
#include "GOPath.h"
#include "GOText.h"
#include "PdfContentCreator.h"
#include "PdfPaintWriter.h"
#include "PicturePaint.h"

namespace shape_writing_test {

using namespace KvelDoc;
using content_writer_test::RenderFirstPage;
using content_writer_test::SaveEngineDocument;
using content_writer_test::WriterOnePage;
using content_writer_test::WriterStream;

// A red 2 x 2 image placed at (10, 10) 50 points wide, a blue square, and a
// text drawn at half width.
std::string ImageSquareAndText() {
    // The length is given because the pixels contain zero bytes, at which a plain C string would
    // end. Four pixels of three bytes make 12.
    const std::string pixels("\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00", 12);
    return WriterOnePage(
        "q 50 0 0 50 10 10 cm /Im0 Do Q 0 0 1 rg 100 100 40 40 re f "
        "BT /F1 12 Tf 50 Tz 10 150 Td (Hello) Tj ET",
        "/XObject << /Im0 5 0 R >> /Font << /F1 6 0 R >>",
        {WriterStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                      pixels),
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
}

class ShapeWritingTest : public content_writer_test::WriterFixture {
protected:
    void SetUp() override {
        content_writer_test::WriterFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it opens a file.
        if (IsSkipped()) return;
        fDocument = OpenPdf("shapes.pdf", ImageSquareAndText());
        ASSERT_TRUE(fDocument);
        fContent = FirstContent(*fDocument);
        fTarget = EngineContent(*fContent);
        for (Path* path : ObjectsOf<Path>(*fContent)) {
            // Picture and square are both Path objects, and the binding tells them apart: the
            // picture has its image as auxiliary object, the square has a path as engine object.
            const auto binding = GetPdfContentObject(*path);
            if (dynamic_cast<GOImage*>(binding->GetAuxiliaryObject()) != nullptr) fPicture = path;
            if (dynamic_cast<GOPath*>(binding->GetEngineObject()) != nullptr) fSquare = path;
        }
        ASSERT_NE(fPicture, nullptr);
        ASSERT_NE(fSquare, nullptr);
    }
    void Write() {
        PdfPatternCache patterns;
        CreatePdfContent(*fTarget, *fContent, patterns, false, false, KvelObj::Transformation());
    }
    bool Reported(int32_t kind) { return content_writer_test::ReportedSaveError(*fDocument, kind); }

    std::unique_ptr<Document> fDocument;
    std::shared_ptr<PageContent> fContent;
    // This and the two pointers below own nothing; they are valid only while fDocument and
    // fContent live.
    GOContent* fTarget = nullptr;
    Path* fPicture = nullptr;
    Path* fSquare = nullptr;
};

TEST_F(ShapeWritingTest, AMovedPictureIsItsImageUnderAClipOfItsOutline) {
    const int32_t count = fTarget->GetCount();
    // The picture's placement in page space: 50 points square at (10, 10).
    {
        const auto factory = fPicture->FillPaint()->CreateFactory();
        // Lengths are in thousandths of a point: 50000 is the width of 50 points and 10000 the
        // offset of 10.
        factory->GetTransformation() = KvelObj::Transformation(50000, 0, 0, 50000, 10000, 10000);
        fPicture->SetFillPaint(factory->CreatePaint());
    }
    fPicture->SetTransformation(
        [&] {
            KvelObj::Transformation moved(1, 0, 0, 1, 40000, 0);
            moved *= fPicture->GetTransformation();
            return moved;
        }(),
        Transformable::kEverything);
    Write();
    // No path for an unstroked picture: the image alone, clipped.
    EXPECT_EQ(GetPdfContentObject(*fPicture)->GetEngineObject(), nullptr);
    // A new paint is a new image, in the place of the old one.
    auto* image = dynamic_cast<GOImage*>(GetPdfContentObject(*fPicture)->GetAuxiliaryObject());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetParent(), fTarget);
    EXPECT_EQ(fTarget->GetCount(), count);
    EXPECT_NE(dynamic_cast<GOClipPath*>(image->GetClip()), nullptr);
    // The checks on the engine objects are done by now; only the rendering needs the tools, so the
    // test ends here without being marked as skipped.
    if (!ovtest::HaveTool("pdftoppm") || !ovtest::HaveTool("qpdf")) return;
    const std::string path = fEngine.Scratch().File("moved.pdf");
    ASSERT_TRUE(SaveEngineDocument(*fDocument, path));
    const auto render = RenderFirstPage(path, fEngine.Scratch().File("moved"));
    ASSERT_GT(render.width, 0);
    // Moved by 40 points, the picture covers x from 50 to 100 instead of 10 to 60. So x = 20,
    // inside the old place, must be white and x = 80 red.
    EXPECT_EQ(render.At(20, 30), 0xFFFFFF);
    EXPECT_EQ(render.At(80, 30), 0xFF0000);
}

TEST_F(ShapeWritingTest, APictureStrokeIsReportedAndNotWritten) {
    auto* element = dynamic_cast<GOPath*>(GetPdfContentObject(*fSquare)->GetEngineObject());
    // The picture's fill paint is an image, which makes it a stroke paint that the writer has to
    // refuse. The square keeps its fill and its engine path, and only the stroke is dropped.
    fSquare->SetStrokePaint(fPicture->FillPaint());
    fSquare->SetLineWidth(2000);
    Write();
    EXPECT_TRUE(Reported(SaveException::kImageInStroke));
    EXPECT_EQ(GetPdfContentObject(*fSquare)->GetEngineObject(), element);
    EXPECT_FALSE(element->IsStroked());
    EXPECT_TRUE(element->IsFilled());
}

TEST_F(ShapeWritingTest, ChangingOnlyTheFillKeepsGeometryStrokeAndMatrix) {
    auto* element = dynamic_cast<GOPath*>(GetPdfContentObject(*fSquare)->GetEngineObject());
    GMatrixBase<double> before;
    element->GetMatrix(before);
    const int32_t subPaths = element->GetSubPathCount();
    const double width = element->GetLineWidth();
    fSquare->SetFillRule(Fillable::kEvenOdd);
    Write();
    GMatrixBase<double> after;
    element->GetMatrix(after);
    // Compared exactly, without a tolerance: a matrix that was recomputed instead of left alone
    // could differ in the last digits.
    EXPECT_EQ(after.a, before.a);
    EXPECT_EQ(after.e, before.e);
    EXPECT_EQ(element->GetSubPathCount(), subPaths);
    EXPECT_EQ(element->GetLineWidth(), width);
    EXPECT_FALSE(element->IsStroked());
    EXPECT_EQ(element->GetFillRule(), GOLineState::kEvenOdd);
}

TEST_F(ShapeWritingTest, ATextAtHalfWidthKeepsItsTextMatrix) {
    const auto texts = ObjectsOf<KvelDoc::Text>(*fContent);
    if (texts.empty()) GTEST_SKIP() << "no font for the text";
    auto* engine = dynamic_cast<GOText*>(GetPdfContentObject(*texts[0])->GetEngineObject());
    ASSERT_NE(engine, nullptr);
    ASSERT_DOUBLE_EQ(engine->GetHorizontalScaling(), 0.5);
    const GMatrixBase<double> before = engine->GetTextMatrix();
    // The document's matrix has the horizontal scaling multiplied in, while the engine keeps the
    // two apart. With an engine value of 1 the document holds 0.5, and writing has to divide by
    // the scaling again, or the text would become half as wide with each save.
    EXPECT_DOUBLE_EQ(texts[0]->GetTextMatrix().a, before.a * 0.5);
    // Nothing on the text was altered, so it is marked as changed by hand to make Write deal with
    // it.
    GetPdfContentObject(*texts[0])->SetChanges(0x002);
    Write();
    const GMatrixBase<double> after = engine->GetTextMatrix();
    EXPECT_DOUBLE_EQ(after.a, before.a);
    EXPECT_DOUBLE_EQ(after.d, before.d);
    EXPECT_NEAR(after.e, before.e, 1e-9);
}

}  // namespace shape_writing_test
