// Pages of real files rendered by the engine against the peers: on the
// pages where Ghostscript and the third peer agree with each other (the
// consensus pages), the engine must agree with Ghostscript. Every page is
// compared; the table tells pages with images, soft masks and Type 3 text
// apart (render_page_kinds.py tells them). CI renders the first pages of the
// first files at 72 dpi in RGB and CMYK; with OV_RENDER_CORPUS_ALL=1 every
// such page at 72 and 150 dpi is rendered and the table of all of them is
// printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GException.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVDocumentTestSupport.h"
#include "GPathName.h"
#include "GORenderTestSupport.h"
#include "GprLayer.h"
#include "GprSimpleException.h"
#include "OvTestSupport.h"
#include "RenderOracle.h"

namespace {

using gorendertest::Agreement;
using gorendertest::Peer;
using gorendertest::Pnm;
using gorendertest::RenderPeer;

constexpr int32_t kCiPages = 30;
constexpr double kConsensus = 0.999;

struct PageKind {
    std::string path;
    int32_t number = 0;
    bool annotations = false;
    // What the page paints: "i" images, "s" soft masks, "t" Type 3 text.
    std::string kinds;
};

// The pages of the files with what they paint.
std::vector<PageKind> CorpusPages(const std::vector<std::string>& files, bool firstOnly, std::string& failure) {
    std::vector<std::string> args = {govdoctest::kPython,
                                     ovtest::SourceFile("engine/VisitorLayer/Tests/Support/render_page_kinds.py")};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    std::vector<PageKind> pages;
    if (ovtest::RunToolCapture(args, output) != 0) {
        failure = output;
        return pages;
    }
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<std::string> cols;
        for (std::string col; std::getline(fields, col, '\t');) cols.push_back(col);
        if (cols.size() != 6) continue;
        std::string kinds = std::string(cols[2] == "1" ? "i" : "") + (cols[3] == "1" ? "s" : "");
        if (cols[4] == "1") kinds += "t";
        PageKind page{cols[0], std::stoi(cols[1]), cols[5] == "1", kinds};
        if (firstOnly && page.number != 1) continue;
        pages.push_back(page);
    }
    return pages;
}

struct Row {
    std::string name;
    std::string kinds;
    int32_t number = 0;
    int32_t dpi = 0;
    bool cmyk = false;
    double peers = -1;  // gs against the third peer; -1 when not measured
    double ours = -1;   // the engine against gs; -1 when it did not render
    int32_t error = 0;
};

std::string Percent(double v) {
    if (v < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", 100 * v);
    return text;
}

class GprRenderCorpusTest : public govdoctest::DocumentTest {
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

// render_corpus_table.py runs it over the whole corpus and keeps the table.
TEST_F(GprRenderCorpusTest, ConsensusPagesAgreeWithGhostscript) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    ASSERT_TRUE(ovtest::HaveTool("gs")) << "the render comparison needs Ghostscript";
    ASSERT_TRUE(ovtest::HaveTool("mutool")) << "the render comparison needs mutool";
    const char* all = std::getenv("OV_RENDER_CORPUS_ALL");
    const bool whole = all && std::string(all) == "1";
    std::string failure;
    std::vector<PageKind> pages = CorpusPages(ovtest::CorpusPdfFiles(), !whole, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_FALSE(pages.empty());
    // The third peer draws annotations: without it no consensus.
    pages.erase(std::remove_if(pages.begin(), pages.end(), [](const PageKind& p) { return p.annotations; }),
                pages.end());
    if (!whole && pages.size() > static_cast<size_t>(kCiPages)) pages.resize(kCiPages);
    const std::vector<int32_t> resolutions = whole ? std::vector<int32_t>{72, 150} : std::vector<int32_t>{72};
    ovtest::ScratchDir scratch;
    std::vector<Row> rows;
    for (const PageKind& kind : pages) {
        const std::string name = kind.path.substr(kind.path.rfind('/') + 1);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(kind.path.c_str())));
        } catch (...) {
            continue;
        }
        for (int32_t dpi : resolutions) {
            for (bool cmyk : {false, true}) {
                Row row{name, kind.kinds, kind.number, dpi, cmyk};
                Pnm gs, mutool, ours;
                const std::string prefix = scratch.File("peer");
                if (!RenderPeer(Peer::kGhostscript, kind.path, kind.number, dpi, cmyk, prefix + "-gs", gs)) continue;
                if (RenderPeer(Peer::kMutool, kind.path, kind.number, dpi, cmyk, prefix + "-mu", mutool))
                    row.peers = Agreement(gs, mutool);
                try {
                    GOContextScope documentScope(document.get());
                    GSharedObject<GOPage> page = document->GetPage(kind.number - 1);
                    if (page) {
                        GOContextScope pageScope(page.Get());
                        if (renderedtest::RenderOurs(*page, dpi, cmyk, ours, &row.error)) row.ours = Agreement(gs, ours);
                    }
                } catch (const GException& e) {
                    row.error = e.GetID();
                }
                rows.push_back(row);
            }
        }
    }
    // The table; then the thresholds on the consensus pages.
    std::map<std::string, std::pair<int32_t, int32_t>> consensus;  // mode → (pages, pages at 99.9 %)
    // The same for the pages with images, soft masks or Type 3 text.
    std::map<std::string, std::pair<int32_t, int32_t>> consensusWithKinds;
    std::vector<std::string> below;
    std::vector<std::string> missingGlyphs;
    std::printf("page\tkinds\tdpi\tmode\tgs~mutool\tours~gs\terror\n");
    for (const Row& row : rows) {
        const std::string mode = std::to_string(row.dpi) + (row.cmyk ? " CMYK" : " RGB");
        std::printf("%s %d\t%s\t%d\t%s\t%s\t%s\t%d\n", row.name.c_str(), row.number,
                    row.kinds.empty() ? "-" : row.kinds.c_str(), row.dpi, row.cmyk ? "CMYK" : "RGB",
                    Percent(row.peers).c_str(), Percent(row.ours).c_str(), row.error);
        // A glyph without an outline (an unembedded font the machine has no
        // program for) ends the rendering: listed, not compared.
        if (row.error == kGprFontMissingGlyphs) {
            missingGlyphs.push_back(row.name + " " + std::to_string(row.number) + " " + mode);
            continue;
        }
        if (row.peers < kConsensus) continue;
        auto& count = consensus[mode];
        ++count.first;
        if (row.ours >= kConsensus) ++count.second;
        if (!row.kinds.empty()) {
            auto& painted = consensusWithKinds[mode];
            ++painted.first;
            if (row.ours >= kConsensus) ++painted.second;
        }
        if (row.ours < 0.99)
            below.push_back(row.name + " " + std::to_string(row.number) + " " + mode + ": " + Percent(row.ours) +
                            (row.error ? " (error " + std::to_string(row.error) + ")" : ""));
    }
    for (const auto& entry : consensus) {
        std::printf("%s: %d consensus pages, %d at 99.9 %%\n", entry.first.c_str(), entry.second.first,
                    entry.second.second);
        EXPECT_GE(entry.second.second, 0.95 * entry.second.first) << entry.first;
    }
    for (const auto& entry : consensusWithKinds)
        std::printf("%s: %d consensus pages with images, soft masks or Type 3 text, %d at 99.9 %%\n",
                    entry.first.c_str(), entry.second.first, entry.second.second);
    for (const std::string& page : below) ADD_FAILURE() << "below 99 %: " << page;
    std::printf("%zu renderings end in missing glyphs (%d):\n", missingGlyphs.size(), kGprFontMissingGlyphs);
    for (const std::string& page : missingGlyphs) std::printf("  %s\n", page.c_str());
    EXPECT_FALSE(consensus.empty());
}

}  // namespace

// The classifier finds images behind patterns, soft masks of graphics
// states and Type 3 fonts.
TEST_F(GprRenderCorpusTest, PageKindsOfKnownFiles) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    const std::vector<std::pair<std::string, std::string>> known = {
        {"cmykjpeg.pdf", "i"}, {"colorkeymask.pdf", "i"}, {"issue16742.pdf", "s"}, {"simpletype3font.pdf", "t"}};
    std::vector<std::string> files;
    for (const auto& k : known) files.push_back(corpus + "/" + k.first);
    std::string failure;
    const std::vector<PageKind> pages = CorpusPages(files, true, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_EQ(pages.size(), known.size());
    for (size_t i = 0; i < known.size(); ++i) EXPECT_EQ(pages[i].kinds, known[i].second) << known[i].first;
}

// Every spot colorant's plate of every page with spot colours (images and
// soft masks included) agrees with Ghostscript's separation of it on at
// least 99.9 % of the pixels, at 72 dpi (and 150 dpi with
// OV_RENDER_CORPUS_ALL=1). Disabled with the consensus comparison.
TEST_F(GprRenderCorpusTest, DISABLED_SpotPlatesAgreeWithGhostscript) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    ASSERT_TRUE(ovtest::HaveTool("gs")) << "the plate comparison needs Ghostscript";
    const char* all = std::getenv("OV_RENDER_CORPUS_ALL");
    const bool whole = all && std::string(all) == "1";
    std::string failure;
    const std::vector<PageKind> pages = CorpusPages(ovtest::CorpusPdfFiles(), !whole, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    ovtest::ScratchDir scratch;
    int32_t plates = 0;
    for (int32_t dpi : whole ? std::vector<int32_t>{72, 150} : std::vector<int32_t>{72}) {
        std::vector<std::string> args = {govdoctest::kPython,
                                         ovtest::SourceFile("engine/VisitorLayer/Tests/Support/render_spot_plates.py"),
                                         std::to_string(dpi)};
        std::map<std::string, std::string> kinds;
        for (const PageKind& kind : pages) {
            const std::string name = kind.path.substr(kind.path.rfind('/') + 1);
            kinds[name + " " + std::to_string(kind.number)] = kind.kinds.empty() ? "-" : kind.kinds;
            std::unique_ptr<GODocument> document;
            try {
                document.reset(new GODocument(GPathName(kind.path.c_str())));
            } catch (...) {
                continue;
            }
            std::vector<std::pair<std::string, Pnm>> ours;
            try {
                GOContextScope documentScope(document.get());
                GSharedObject<GOPage> page = document->GetPage(kind.number - 1);
                if (!page) continue;
                GOContextScope pageScope(page.Get());
                if (!renderedtest::RenderOurSpotPlates(*page, dpi, ours)) continue;
            } catch (const GException&) {
                continue;
            }
            for (size_t k = 0; k < ours.size(); ++k) {
                const Pnm& plate = ours[k].second;
                const std::string file = scratch.File(name + "-" + std::to_string(kind.number) + "-" +
                                                      std::to_string(k) + ".pgm");
                std::FILE* out = std::fopen(file.c_str(), "wb");
                ASSERT_TRUE(out);
                std::fprintf(out, "P5\n%d %d\n255\n", plate.width, plate.height);
                std::fwrite(plate.pixels.data(), 1, plate.pixels.size(), out);
                std::fclose(out);
                args.push_back(kind.path + "=" + std::to_string(kind.number) + "=" + ours[k].first + "=" + file);
            }
        }
        std::string output;
        ASSERT_EQ(ovtest::RunToolCapture(args, output), 0) << output;
        std::istringstream lines(output);
        std::printf("page\tkinds\tdpi\tcolorant\tours~gs\n");
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string name, number, colorant, share;
            fields >> name >> number >> colorant >> share;
            std::printf("%s %s\t%s\t%d\t%s\t%s\n", name.c_str(), number.c_str(), kinds[name + " " + number].c_str(),
                        dpi, colorant.c_str(), share.c_str());
            ++plates;
            if (share == "error") {
                ADD_FAILURE() << line;
                continue;
            }
            EXPECT_GE(std::stod(share), kConsensus) << name << " " << number << " " << colorant << " at " << dpi;
        }
    }
    EXPECT_GT(plates, 0);
}
