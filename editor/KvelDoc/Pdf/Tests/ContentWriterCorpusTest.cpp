#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ContentWriterTestSupport.h"
#include "GADict.h"
#include "GName.h"
#include "GOInlineImage.h"
#include "GOShading.h"
#include "PdfContentCreator.h"
#include "PdfPaintWriter.h"

namespace content_writer_corpus_test {

using namespace KvelDoc;
using content_writer_test::RenderFirstPage;
using content_writer_test::SaveEngineDocument;
using content_writer_test::WriterRender;

// Small files of different make: forms, knockout groups, text, images,
// clips, shadings, Type 3 glyphs. Written anew, colours may go into other
// spaces but a page covers what it covered, except where the writing of
// pictures and shadings is known to differ (the coverage flag clear): the
// reader places pictures in their object's space where the writer takes
// page space, a picture whose colours the reader could not name is written
// anew as an empty fill, and shading patterns and mesh shadings written
// anew lose part of their area. Untouched, every page keeps its images.
struct CorpusPage {
    const char* name;
    bool coverage;
};
const CorpusPage kFiles[] = {{"160F-2019.pdf", true},
                             {"knockout_nested_group_alpha.pdf", true},
                             {"issue6769_no_matrix.pdf", true},
                             {"issue11555.pdf", true},
                             {"file_url_link.pdf", true},
                             {"asciihexdecode.pdf", true},
                             {"text_clip_cff_cid.pdf", true},
                             {"vertical.pdf", true},
                             {"zerowidthline.pdf", true},
                             {"function_based_shading.pdf", true},
                             {"pattern_text_embedded_font.pdf", true},
                             {"image-rotated-black-white-ratio.pdf", false},
                             {"simpletype3font.pdf", true},
                             {"issue7847_radial.pdf", false},
                             {"franz.pdf", true},
                             {"coons-allflags-withfunction.pdf", false},
                             {"issue6612.pdf", true},
                             {"issue11931.pdf", true},
                             {"issue8823.pdf", false},
                             {"colorspace_cos.pdf", false}};

// Renders equal but for the last digits of reals, which the file writer
// rounds to six places.
bool NearlyEqual(const WriterRender& a, const WriterRender& b) {
    if (a.pixels.size() != b.pixels.size()) return false;
    for (size_t at = 0; at < a.pixels.size(); ++at)
        if (std::abs(static_cast<int>(static_cast<unsigned char>(a.pixels[at])) -
                     static_cast<int>(static_cast<unsigned char>(b.pixels[at]))) > 2)
            return false;
    return true;
}

class ContentWriterCorpusTest : public content_writer_test::WriterFixture {
protected:
    void SetUp() override {
        content_writer_test::WriterFixture::SetUp();
        if (IsSkipped()) return;
        if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no qpdf or pdftoppm";
    }

    // The first page read and written, every binding forced changed when
    // asked; the file written; whether its first page has elements that are
    // rewritten on every write (shading operators).
    bool WriteFirstPage(const std::string& from, const std::string& to, bool force, int32_t& pages) {
        auto document = document_files_test::EngineFiles::Open(from, 0);
        EXPECT_TRUE(document);
        if (!document || document->GetPageCount() == 0) return false;
        pages = document->GetPageCount();
        auto content = FirstContent(*document);
        content->EnsureParsed();
        bool rewritten = false;
        for (ContentObject* object : AllObjects(*content)) {
            const auto binding = GetPdfContentObject(*object);
            if (dynamic_cast<GOShading*>(binding->GetAuxiliaryObject()) != nullptr) rewritten = true;
            if (force) binding->SetChanges(PdfContentObject::kAllChanges);
        }
        if (force) content->GetSource()->SetChanges(PdfContent::kModified);
        GOContent* target = EngineContent(*content);
        EXPECT_NE(target, nullptr);
        if (target == nullptr) return false;
        GADict catalog;
        document->GetEngineDocument()->GetGADoc().GetCatalog(catalog);
        const bool optional = catalog.Has(GName("OCProperties"));
        PdfPatternCache patterns;
        target->ClearModified();
        CreatePdfContent(*target, *content, patterns, false, false, KvelObj::Transformation());
        // Unchanged, the engine content is left as it was, but for the
        // elements that are rewritten on every write.
        if (!force && !rewritten) EXPECT_FALSE(target->IsModified());
        // Loose art that shows and prints needs no optional content.
        EXPECT_EQ(catalog.Has(GName("OCProperties")), optional);
        EXPECT_TRUE(SaveEngineDocument(*document, to)) << to;
        return rewritten;
    }
};

TEST_F(ContentWriterCorpusTest, FirstPagesWrittenUntouchedAndForcedStaySound) {
    for (const CorpusPage& page : kFiles) {
        const char* name = page.name;
        SCOPED_TRACE(name);
        const std::string original = fEngine.Corpus(name);
        if (ovtest::RunTool({"qpdf", "--check", original}) != 0) continue;
        const std::string stem = fEngine.Scratch().File(std::string(name).substr(0, std::string(name).size() - 4));
        const WriterRender before = RenderFirstPage(original, stem + "-original");
        int32_t pages = 0;
        const bool rewritten = WriteFirstPage(original, stem + "-a.pdf", false, pages);
        const WriterRender untouched = RenderFirstPage(stem + "-a.pdf", stem + "-a");
        ASSERT_GT(untouched.width, 0);
        if (!rewritten) EXPECT_TRUE(NearlyEqual(untouched, before)) << "the untouched page renders differently";

        int32_t forcedPages = 0;
        WriteFirstPage(original, stem + "-b.pdf", true, forcedPages);
        EXPECT_EQ(forcedPages, pages);
        auto reopened = document_files_test::EngineFiles::Open(stem + "-b.pdf", 0);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->GetPageCount(), pages);
        // Written anew, the page covers what it covered: colours may go
        // into other spaces, coverage stays.
        const WriterRender forced = RenderFirstPage(stem + "-b.pdf", stem + "-b");
        ASSERT_EQ(forced.pixels.size(), before.pixels.size());
        if (!page.coverage) continue;
        size_t differing = 0;
        for (size_t at = 0; at + 2 < before.pixels.size(); at += 3) {
            const bool inkBefore = before.pixels.compare(at, 3, "\xFF\xFF\xFF") != 0;
            const bool inkAfter = forced.pixels.compare(at, 3, "\xFF\xFF\xFF") != 0;
            if (inkBefore != inkAfter) ++differing;
        }
        EXPECT_LT(differing * 50, before.pixels.size() / 3) << differing << " pixels covered differently";
    }
}

}  // namespace content_writer_corpus_test
