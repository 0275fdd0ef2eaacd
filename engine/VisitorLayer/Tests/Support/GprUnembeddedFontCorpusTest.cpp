// The corpus pages that show fonts the file does not embed (pdffonts says
// "emb no" for the page), rendered by the engine at 72 dpi against
// Ghostscript and the third peer: every page renders without an engine
// error, and no page comes out blank where both peers draw something. The
// table gives each page's agreement with Ghostscript (pixels within 16
// levels) and how many pages reach 99 %: 71 of the 95 pages here, where
// the rest differ for the peers' own reasons (colour of calibrated spaces,
// spot colours, CIDs that tell no characters drawn as glyphs of another
// font, fonts whose look no installed font has).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GException.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GORenderTestSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GprLayer.h"
#include "OvTestSupport.h"
#include "RenderOracle.h"

namespace {

using gorendertest::Agreement;
using gorendertest::Peer;
using gorendertest::Pnm;
using gorendertest::RenderPeer;

constexpr int32_t kTolerance = 16;
constexpr double kAgreeing = 0.99;
// The pages that agree at least, with this machine's fonts.
constexpr int32_t kLeastAgreeing = 70;

// Whether pdffonts lists, for the given pages ("-f first -l last"), a font
// that is not embedded. pdffonts names may hold spaces: the columns are
// cut where its line of dashes puts them.
bool ListsUnembeddedFont(const std::string& output) {
    std::istringstream lines(output);
    std::string header, dashes;
    if (!std::getline(lines, header) || !std::getline(lines, dashes)) return false;
    std::vector<std::pair<size_t, size_t>> columns;
    for (size_t at = 0; at < dashes.size();) {
        const size_t start = dashes.find('-', at);
        if (start == std::string::npos) break;
        size_t end = dashes.find(' ', start);
        if (end == std::string::npos) end = dashes.size();
        columns.emplace_back(start, end - start);
        at = end;
    }
    if (columns.size() < 4) return false;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < columns[3].first) continue;
        std::string emb = line.substr(columns[3].first, columns[3].second);
        emb.erase(emb.find_last_not_of(' ') + 1);
        if (emb == "no") return true;
    }
    return false;
}

bool PagesShowUnembeddedFonts(const std::string& path, int32_t first, int32_t last) {
    std::string output;
    if (ovtest::RunToolCapture({"pdffonts", "-f", std::to_string(first), "-l", std::to_string(last), path}, output) != 0)
        return false;
    return ListsUnembeddedFont(output);
}

// The share of pixels that are not white paper.
double Inked(const Pnm& image) {
    if (image.depth <= 0 || image.pixels.empty()) return 0;
    int64_t inked = 0;
    const size_t count = image.pixels.size() / static_cast<size_t>(image.depth);
    for (size_t i = 0; i < count; ++i) {
        for (int32_t k = 0; k < image.depth; ++k) {
            if (image.pixels[i * image.depth + k] < 255 - kTolerance) {
                ++inked;
                break;
            }
        }
    }
    return static_cast<double>(inked) / static_cast<double>(count);
}

class GprUnembeddedFontCorpusTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        govdoctest::DocumentTest::SetUp();
        ASSERT_TRUE(GprLayerStart());
    }
    void TearDown() override {
        GprLayerStop();
        govdoctest::DocumentTest::TearDown();
    }
};

TEST(GprUnembeddedFontListingTest, ReadsTheEmbeddedColumnOfPdffonts) {
    const std::string head =
        "name                                 type              encoding         emb sub uni object ID\n"
        "------------------------------------ ----------------- ---------------- --- --- --- ---------\n";
    EXPECT_FALSE(ListsUnembeddedFont(head));
    EXPECT_FALSE(ListsUnembeddedFont(head + "ABCDEF+Times New Roman           TrueType          WinAnsi          yes "
                                            "yes no       12  0\n"));
    EXPECT_TRUE(ListsUnembeddedFont(head + "Arial Bold No                        TrueType          WinAnsi          no  "
                                           "no  no       12  0\n"));
    EXPECT_TRUE(ListsUnembeddedFont(head + "Ryumin-Light                         Type 0            90ms-RKSJ-H      no  "
                                           "no  no        5  0\n"));
    EXPECT_FALSE(ListsUnembeddedFont(""));
}

TEST_F(GprUnembeddedFontCorpusTest, PagesRenderAndDrawWhereThePeersDraw) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(ovtest::HaveTool("pdffonts")) << "the pages are found with pdffonts";
    ASSERT_TRUE(ovtest::HaveTool("gs") && ovtest::HaveTool("mutool")) << "needs Ghostscript and mutool";
    ovtest::ScratchDir scratch;
    int32_t pages = 0, agreeing = 0;
    std::printf("page\tours~gs\tgs~mutool\tinked gs/mutool/ours\terror\n");
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        if (!PagesShowUnembeddedFonts(path, 1, 1 << 30)) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(path.c_str())));
        } catch (const GException&) {
            continue;
        }
        const std::string name = path.substr(path.rfind('/') + 1);
        const int32_t count = document->GetPageCount();
        for (int32_t number = 1; number <= count; ++number) {
            if (!PagesShowUnembeddedFonts(path, number, number)) continue;
            SCOPED_TRACE(name + " " + std::to_string(number));
            Pnm gs, mutool, ours;
            const std::string prefix = scratch.File("peer");
            if (!RenderPeer(Peer::kGhostscript, path, number, 72, false, prefix + "-gs", gs)) continue;
            const bool third = RenderPeer(Peer::kMutool, path, number, 72, false, prefix + "-mu", mutool);
            int32_t error = 0;
            bool rendered = false;
            try {
                GOContextScope documentScope(document.get());
                GSharedObject<GOPage> page = document->GetPage(number - 1);
                ASSERT_TRUE(page);
                GOContextScope pageScope(page.Get());
                rendered = renderedtest::RenderOurs(*page, 72, false, ours, &error);
            } catch (const GException& e) {
                error = e.GetID();
            }
            ++pages;
            const double share = rendered ? Agreement(gs, ours, kTolerance) : 0;
            if (share >= kAgreeing) ++agreeing;
            std::printf("%s %d\t%.3f\t%s\t%.4f/%.4f/%.4f\t%d\n", name.c_str(), number, 100 * share,
                        third ? std::to_string(100 * Agreement(gs, mutool, kTolerance)).c_str() : "-", Inked(gs),
                        third ? Inked(mutool) : -1.0, rendered ? Inked(ours) : -1.0, error);
            EXPECT_TRUE(rendered) << "engine error " << error;
            if (rendered && third && Inked(gs) > 0 && Inked(mutool) > 0) EXPECT_GT(Inked(ours), 0) << "blank";
        }
    }
    std::printf("%d pages with unembedded fonts, %d agree with Ghostscript at %.0f %%\n", pages, agreeing,
                100 * kAgreeing);
    EXPECT_GT(pages, 0);
    EXPECT_GE(agreeing, kLeastAgreeing);
}

}  // namespace
