// Pictures and stencil masks written again: every binding of a small page
// marked changed and the document saved, the saved page must look as the
// original did and keep its images, wherever the picture was placed and
// whatever masks it carried. Then the edits a stencil mask can take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ContentWriterTestSupport.h"
#include "DocumentSave.h"
#include "ErrorAggregator.h"
#include "GOImage.h"
#include "PdfContentCreator.h"
#include "PdfPaintWriter.h"
#include "PicturePaint.h"
#include "Transparency.h"
#include "WriteOptions.h"

namespace picture_rewrite_test {

using namespace KvelDoc;
using content_writer_test::RenderFirstPage;
using content_writer_test::WriterOnePage;
using content_writer_test::WriterStream;

// A 4 x 4 gray ramp, its rows alike.
std::string GrayRamp() { return std::string("\x00\x55\xAA\xFF\x00\x55\xAA\xFF\x00\x55\xAA\xFF\x00\x55\xAA\xFF", 16); }
// An 8 x 8 stencil: a checker of 2 x 2 cells, one byte a row.
std::string Checker() { return std::string("\xCC\xCC\x33\x33\xCC\xCC\x33\x33", 8); }
// Its alpha: the left half opaque.
std::string LeftHalf() {
    return std::string("\xFF\xFF\x00\x00\xFF\xFF\x00\x00\xFF\xFF\x00\x00\xFF\xFF\x00\x00", 16);
}

const std::string kGrayImage = "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray "
                               "/BitsPerComponent 8";
const std::string kStencil = "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1";

struct RewriteCase {
    const char* name;
    std::string pdf;
    int images;
    // A picture keeps its samples; a stencil's fill colour becomes a tint
    // of a separation, which renders a shade off.
    bool exactColours;
};

// The pixels that changed, away from the original's edges (where the clip
// of a rewritten outline may round a row the other way): by value within
// 2/255, or by whether they carry ink at all.
int OffPixels(const content_writer_test::WriterRender& before, const content_writer_test::WriterRender& after,
              bool exact) {
    const auto value = [](const content_writer_test::WriterRender& render, int x, int y, int channel) {
        const size_t at = (static_cast<size_t>(y) * render.width + x) * 3 + channel;
        return static_cast<int>(static_cast<unsigned char>(render.pixels[at]));
    };
    const auto inked = [&](const content_writer_test::WriterRender& render, int x, int y) {
        return value(render, x, y, 0) < 128 || value(render, x, y, 1) < 128 || value(render, x, y, 2) < 128;
    };
    int off = 0;
    for (int y = 1; y + 1 < before.height; ++y)
        for (int x = 1; x + 1 < before.width; ++x) {
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int channel = 0; channel < 3; ++channel)
                        edge = edge ||
                               std::abs(value(before, x + dx, y + dy, channel) - value(before, x, y, channel)) > 8;
            if (edge) continue;
            bool differs = inked(before, x, y) != inked(after, x, y);
            for (int channel = 0; channel < 3 && exact; ++channel)
                differs = differs || std::abs(value(before, x, y, channel) - value(after, x, y, channel)) > 2;
            off += differs;
        }
    return off;
}

std::vector<RewriteCase> RewriteCases() {
    return {
        // Placed through a form's matrix and a scaling around it: the image
        // keeps its place in the page, not in the form.
        {"picture in a scaled form",
         WriterOnePage("q 2 0 0 2 0 0 cm /Fm0 Do Q", "/XObject << /Fm0 5 0 R >>",
                       {WriterStream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 10 5] "
                                     "/Resources << /XObject << /Im0 6 0 R >> >>",
                                     "q 40 0 0 30 5 5 cm /Im0 Do Q"),
                        WriterStream(kGrayImage, GrayRamp())}),
         1, true},
        // An image whose soft mask is as large as it keeps the mask.
        {"picture with a soft mask",
         WriterOnePage("q 120 0 0 120 40 40 cm /Im0 Do Q", "/XObject << /Im0 5 0 R >>",
                       {WriterStream(kGrayImage + " /SMask 6 0 R", GrayRamp()),
                        WriterStream(kGrayImage, LeftHalf())}),
         2, true},
        // An image masked by a mask image keeps the mask: the picture is
        // written with the image it came from.
        {"picture with a mask image",
         WriterOnePage("q 120 0 0 120 40 40 cm /Im0 Do Q", "/XObject << /Im0 5 0 R >>",
                       {WriterStream(kGrayImage + " /Mask 6 0 R", GrayRamp()), WriterStream(kStencil, Checker())}),
         2, true},
        // Inks the editor cannot name: the picture keeps the image it came
        // from.
        {"picture of unnamed inks",
         WriterOnePage("q 120 0 0 120 40 40 cm /Im0 Do Q", "/XObject << /Im0 5 0 R >>",
                       {WriterStream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /BitsPerComponent 8 "
                                     "/ColorSpace [/DeviceN [/X /Y /Z] /DeviceRGB 6 0 R]",
                                     GrayRamp() + GrayRamp() + GrayRamp()),
                        WriterStream("/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1]", "{ }")}),
         1, true},
        // A stencil painting its fill colour, inverted by its Decode.
        {"stencil mask",
         WriterOnePage("q 0 g 80 0 0 80 20 60 cm /Im0 Do Q", "/XObject << /Im0 5 0 R >>",
                       {WriterStream(kStencil + " /Decode [1 0]", Checker())}),
         1, false},
        // An inline stencil becomes an image of the page's own.
        {"inline stencil mask",
         WriterOnePage("q 0 g 100 0 0 60 50 20 cm BI /W 8 /H 8 /IM true /BPC 1 ID " + Checker() + "\nEI Q"), 1,
         false},
        // A picture that is the luminosity of a soft mask: the mask group
        // keeps it, and the square it masks shows only its left half.
        {"picture in a soft mask's group",
         WriterOnePage("/GS0 gs 0 g 20 20 160 160 re f", "/ExtGState << /GS0 5 0 R >>",
                       {"<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 6 0 R >> >>",
                        WriterStream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] "
                                     "/Group << /S /Transparency /CS /DeviceGray >> "
                                     "/Resources << /XObject << /Im0 7 0 R >> >>",
                                     "q 160 0 0 160 20 20 cm /Im0 Do Q"),
                        WriterStream(kGrayImage, LeftHalf())}),
         1, false},
    };
}

class PictureRewriteTest : public content_writer_test::WriterFixture {
protected:
    void SetUp() override {
        content_writer_test::WriterFixture::SetUp();
        if (IsSkipped()) return;
        for (const char* tool : {"pdftoppm", "pdfimages"})
            if (!ovtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
    }

    static int ImageCount(const std::string& path) {
        std::string out;
        if (ovtest::RunToolCapture({"pdfimages", "-list", path}, out) != 0) return -1;
        int lines = 0;
        for (char c : out) lines += c == '\n';
        return lines - 2;
    }

    static void MarkEverythingChanged(Content& content) {
        if (const auto binding = content.GetSource()) binding->SetChanges(PdfContent::kModified);
        ForEachContentObject(content, [](ContentObject& object) {
            if (const auto binding = GetPdfContentObject(object)) binding->SetChanges(PdfContentObject::kAllChanges);
            return true;
        });
    }
};

TEST_F(PictureRewriteTest, EveryPictureRewrittenLooksAsBeforeAndKeepsItsImages) {
    int index = 0;
    for (const RewriteCase& sample : RewriteCases()) {
        SCOPED_TRACE(sample.name);
        const std::string stem = "case" + std::to_string(index++);
        const std::string original = fEngine.Scratch().File(stem + ".pdf");
        std::unique_ptr<Document> document = OpenPdf(stem + ".pdf", sample.pdf);
        ASSERT_TRUE(document);
        ASSERT_EQ(ImageCount(original), sample.images);
        MarkEverythingChanged(*FirstContent(*document));
        const std::string saved = fEngine.Scratch().File(stem + "-saved.pdf");
        ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(saved), WriteOptions()))
            << document_files_test::ErrorsOf(*document);
        document.reset();
        EXPECT_EQ(ImageCount(saved), sample.images);
        const auto before = RenderFirstPage(original, fEngine.Scratch().File(stem + "-a"));
        const auto after = RenderFirstPage(saved, fEngine.Scratch().File(stem + "-b"));
        ASSERT_GT(before.width, 0);
        ASSERT_EQ(after.pixels.size(), before.pixels.size());
        EXPECT_EQ(OffPixels(before, after, sample.exactColours), 0);
    }
}

class StencilEditTest : public content_writer_test::WriterFixture {
protected:
    void SetUp() override {
        content_writer_test::WriterFixture::SetUp();
        if (IsSkipped()) return;
        for (const RewriteCase& sample : RewriteCases())
            if (std::string(sample.name) == "stencil mask") fDocument = OpenPdf("stencil.pdf", sample.pdf);
        ASSERT_TRUE(fDocument);
        fContent = FirstContent(*fDocument);
        for (Path* path : ObjectsOf<Path>(*fContent))
            if (path->GetTransparency() && path->GetTransparency()->GetKind() == KvelBlend::Transparency::Stencil)
                fMasked = path;
        ASSERT_NE(fMasked, nullptr);
        fImage = dynamic_cast<GOImage*>(GetPdfContentObject(*fMasked)->GetAuxiliaryObject());
        ASSERT_NE(fImage, nullptr);
    }
    void Write() {
        PdfPatternCache patterns;
        CreatePdfContent(*EngineContent(*fContent), *fContent, patterns, false, false, KvelObj::Transformation());
    }
    bool Reported(int32_t kind) { return content_writer_test::ReportedSaveError(*fDocument, kind); }
    std::vector<double> Decode() {
        GTable<double> values;
        fImage->GetDecode(values);
        std::vector<double> out;
        for (int32_t i = 0; i < values.Count(); ++i) out.push_back(values[i]);
        return out;
    }

    std::unique_ptr<Document> fDocument;
    std::shared_ptr<PageContent> fContent;
    Path* fMasked = nullptr;
    GOImage* fImage = nullptr;
};

TEST_F(StencilEditTest, TheMaskIsReadInvertedAndItsInversionIsWritten) {
    const auto mask = KvelBlend::AsStencilMask(fMasked->GetTransparency());
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->IsInverted());
    // The mask's placement is the image's in page space, in thousandths.
    EXPECT_DOUBLE_EQ(mask->GetTransformation().a, 80000.0);
    EXPECT_DOUBLE_EQ(mask->GetTransformation().ty, 60000.0);
    mask->SetInverted(false);
    GetPdfContentObject(*fMasked)->SetChanges(0x020);
    Write();
    // The same image mask, its Decode turned.
    EXPECT_EQ(GetPdfContentObject(*fMasked)->GetAuxiliaryObject(), fImage);
    EXPECT_TRUE(fImage->IsImageMask());
    EXPECT_EQ(Decode(), (std::vector<double>{0.0, 1.0}));
}

TEST_F(StencilEditTest, APictureFillThroughAStencilIsReportedAndPaintsRegistration) {
    // Any picture paint that prints is refused: one on every separation.
    KvelPaint::ChannelMapping everywhere;
    everywhere.SetAll(true);
    const auto picture = std::make_shared<KvelPaint::PicturePaint>(KvelObj::Transformation(1000, 0, 0, 1000, 0, 0),
                                                                   nullptr, -1, everywhere, false);
    fMasked->SetFillPaint(picture);
    Write();
    EXPECT_TRUE(Reported(SaveException::kImageWithStencilMask));
    EXPECT_TRUE(fImage->IsImageMask());
    EXPECT_EQ(GetPdfContentObject(*fMasked)->GetChanges(), 0u);
}

TEST_F(StencilEditTest, AMovedStencilMovesItsImage) {
    KvelObj::Transformation moved(1, 0, 0, 1, 30000, 0);
    moved *= fMasked->GetTransformation();
    fMasked->SetTransformation(moved, Transformable::kEverything);
    Write();
    GMatrixBase<double> matrix;
    fImage->GetMatrix(matrix);
    EXPECT_NEAR(matrix.a, 80.0, 1e-6);
    EXPECT_NEAR(matrix.e, 50.0, 1e-6);
    EXPECT_NEAR(matrix.f, 60.0, 1e-6);
}

}  // namespace picture_rewrite_test
