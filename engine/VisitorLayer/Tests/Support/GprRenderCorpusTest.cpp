// Pages of real files rendered by the engine against the peers: on the
// pages where Ghostscript and the third peer agree with each other (the
// consensus pages), the engine must agree with Ghostscript. Every page is
// compared; the table tells pages with images, soft masks and Type 3 text
// apart (render_page_kinds.py tells them). CI renders the first pages of the
// first files at 72 dpi in RGB and CMYK; with OV_RENDER_CORPUS_ALL=1 every
// such page at 72 and 150 dpi is rendered and the table of all of them is
// printed. Every page of every file, as it prints, is held against both
// peers by the slices of GprRenderEveryPageTest below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GException.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVDocumentTestSupport.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GORenderTestSupport.h"
#include "GprLayer.h"
#include "GprRenderedImage.h"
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

namespace {

// Whether pixel (x, y) of `a` has a pixel within 8/255 on every channel in
// the 3 x 3 neighbourhood of `b`.
bool Near(const Pnm& a, const Pnm& b, int32_t x, int32_t y) {
    for (int32_t ny = std::max(0, y - 1); ny <= std::min(b.height - 1, y + 1); ++ny)
        for (int32_t nx = std::max(0, x - 1); nx <= std::min(b.width - 1, x + 1); ++nx) {
            bool close = true;
            for (int32_t k = 0; k < a.depth && close; ++k)
                close = std::abs(int32_t{a.pixels[(static_cast<size_t>(y) * a.width + x) * a.depth + k]} -
                                 int32_t{b.pixels[(static_cast<size_t>(ny) * b.width + nx) * b.depth + k]}) <= 8;
            if (close) return true;
        }
    return false;
}

// The engine's agreement with Ghostscript on the pixels where Ghostscript
// and the third peer agree (where they do not, Ghostscript converts
// DeviceRGB through profiles of its own).
double AgreementWherePeersAgree(const Pnm& ours, const Pnm& gs, const Pnm& mutool) {
    const int32_t w = std::min({ours.width, gs.width, mutool.width});
    const int32_t h = std::min({ours.height, gs.height, mutool.height});
    int64_t common = 0, agreeing = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!Near(gs, mutool, x, y) || !Near(mutool, gs, x, y)) continue;
            ++common;
            if (Near(ours, gs, x, y) && Near(gs, ours, x, y)) ++agreeing;
        }
    return common ? static_cast<double>(agreeing) / common : 0;
}

}  // namespace

// Blend modes and knockout groups, in RGB, agree with both peers; the
// overprint files agree with Ghostscript's CMYK overprint.
TEST_F(GprRenderCorpusTest, TransparencyAndOverprintAgreeWithThePeers) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(ovtest::HaveTool("gs") && ovtest::HaveTool("mutool")) << "needs Ghostscript and mutool";
    struct FileCase {
        const char* file;
        int32_t pages;
        bool cmyk;
        double minimum;
        int32_t first = 1;  // the first page compared
    };
    const std::vector<FileCase> cases = {
        {"blendmode.pdf", 1, false, 0.995},           {"knockout_groups_test.pdf", 3, false, 0.995},
        {"knockout_inner_backdrop.pdf", 1, false, 0.995}, {"knockout_isolated_overlap.pdf", 1, false, 0.995},
        {"knockout_nested_group_alpha.pdf", 1, false, 0.995}, {"issue10529.pdf", 1, true, 0.999},
        {"issue16176.pdf", 1, true, 0.999},
        // Page 3 paints a Separation through a sampled tint transform: the
        // peers paint it in its alternate CMYK.
        {"issue6127.pdf", 3, true, 0.999, 3}};
    ovtest::ScratchDir scratch;
    for (const FileCase& c : cases) {
        const std::string path = corpus + "/" + c.file;
        GODocument document{GPathName(path.c_str())};
        for (int32_t number = c.first; number <= c.pages; ++number) {
            SCOPED_TRACE(std::string(c.file) + " " + std::to_string(number));
            Pnm gs, mutool, ours;
            ASSERT_TRUE(RenderPeer(Peer::kGhostscript, path, number, 72, c.cmyk, scratch.File("gs"), gs));
            ASSERT_TRUE(RenderPeer(Peer::kMutool, path, number, 72, c.cmyk, scratch.File("mu"), mutool));
            GOContextScope documentScope(&document);
            GSharedObject<GOPage> page = document.GetPage(number - 1);
            ASSERT_TRUE(page);
            GOContextScope pageScope(page.Get());
            int32_t error = 0;
            ASSERT_TRUE(renderedtest::RenderOurs(*page, 72, c.cmyk, ours, &error)) << error;
            if (c.cmyk) {
                const double share = AgreementWherePeersAgree(ours, gs, mutool);
                std::printf("%s %d CMYK: %.4f %% with Ghostscript where the peers agree\n", c.file, number,
                            100 * share);
                EXPECT_GE(share, c.minimum);
            } else {
                const double withGs = Agreement(gs, ours);
                const double withMutool = Agreement(mutool, ours);
                const double peers = Agreement(gs, mutool);
                std::printf("%s %d RGB: %.4f %% with Ghostscript, %.4f %% with mutool (peers %.4f %%)\n", c.file,
                            number, 100 * withGs, 100 * withMutool, 100 * peers);
                EXPECT_GE(withGs, c.minimum);
                // Where the peers differ (a knockout page at 90 %) only
                // Ghostscript is held.
                if (peers >= c.minimum) {
                    EXPECT_GE(withMutool, c.minimum);
                }
            }
        }
    }
}

// Each spot colorant's plate (ink = 1 - v/255) matches Ghostscript's
// separation of the same name: a page of Separation and DeviceN colours
// with overprint, and the corpus page of three spots. (The corpus's other
// spot pages draw text in unembedded CIDFonts.)
TEST_F(GprRenderCorpusTest, SpotPlatesMatchGhostscriptSeparations) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!govdoctest::HavePython("PIL, pikepdf")) GTEST_SKIP() << "needs PIL and pikepdf";
    ASSERT_TRUE(ovtest::HaveTool("gs")) << "needs Ghostscript";
    ovtest::ScratchDir scratch;
    const std::string script = ovtest::SourceFile("engine/VisitorLayer/Tests/Support/spot_plates.py");
    const std::string fixture = scratch.File("spots.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, script, "fixture", fixture}), 0);
    const std::vector<std::pair<std::string, int32_t>> pages = {{fixture, 1}, {corpus + "/colorspace_cos.pdf", 1}};
    std::vector<std::string> args = {govdoctest::kPython, script, "72"};
    int32_t plates = 0;
    for (const auto& entry : pages) {
        SCOPED_TRACE(entry.first + " " + std::to_string(entry.second));
        const std::string path = entry.first;
        GODocument document{GPathName(path.c_str())};
        GOContextScope documentScope(&document);
        GSharedObject<GOPage> page = document.GetPage(entry.second - 1);
        ASSERT_TRUE(page);
        GOContextScope pageScope(page.Get());
        ASSERT_EQ(page->GetRotate() % 360, 0) << entry.first;
        renderedtest::SelectAll(*page);
        GprRenderedImage image(*page, page->GetBox(2, true), 72);
        GTable<GprSpotChannel> spots;
        GTable<double> values;
        try {
            spots = image.GetSpotChannels();
            image.ReadComponents(0, image.PixelCount(), values);
        } catch (const GException& e) {
            FAIL() << "engine exception " << e.GetID();
        }
        const int32_t width = image.GetDeviceRect().x1 - image.GetDeviceRect().x0;
        const int32_t height = image.GetDeviceRect().y1 - image.GetDeviceRect().y0;
        const int32_t channels = 4 + spots.Count();
        ASSERT_EQ(values.Count(), static_cast<int64_t>(image.PixelCount()) * channels);
        for (int32_t s = 0; s < spots.Count(); ++s) {
            const std::string name(reinterpret_cast<const char*>(spots[s].name.Data()),
                                   static_cast<size_t>(spots[s].name.Length()));
            std::string pgm = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
            for (int64_t p = 0; p < image.PixelCount(); ++p) {
                const double ink = std::min(1.0, std::max(0.0, values[p * channels + 4 + s]));
                pgm += static_cast<char>(static_cast<uint8_t>(255 - static_cast<int32_t>(ink * 255 + 0.5)));
            }
            const std::string file = scratch.File("plate" + std::to_string(plates) + ".pgm");
            FILE* out = std::fopen(file.c_str(), "wb");
            ASSERT_TRUE(out);
            std::fwrite(pgm.data(), 1, pgm.size(), out);
            std::fclose(out);
            args.push_back(path + "=" + std::to_string(entry.second) + "=" + name + "=" + file);
            ++plates;
        }
    }
    ASSERT_GT(plates, 0);
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0) << output;
    std::istringstream lines(output);
    int32_t compared = 0;
    for (std::string line; std::getline(lines, line);) {
        std::printf("%s\n", line.c_str());
        std::istringstream fields(line);
        std::string file, number, name, share;
        fields >> file >> number >> name >> share;
        ASSERT_NE(share, "error") << line;
        EXPECT_GE(std::stod(share), 0.999) << line;
        ++compared;
    }
    EXPECT_EQ(compared, plates);
}

// Marked content that names a property list the page's resources lack
// keeps what it paints: the page renders as pdftoppm renders it, its tree
// holds both sections, and the missing resource is named once.
TEST_F(GprRenderCorpusTest, MarkedContentOfAMissingPropertyListIsPainted) {
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs pdftoppm";
    const std::string content =
        "/OC /MC0 BDC 0 0 1 rg 20 20 100 100 re f EMC /Span /MC0 BDC 1 0 0 rg 80 80 100 100 re f EMC";
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("missing-properties.pdf");
    std::ofstream(path, std::ios::binary) << ovtest::PdfOfBodies(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << >> /Contents 4 0 R >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"});
    GODocument document{GPathName(path.c_str())};
    GOContextScope documentScope(&document);
    GSharedObject<GOPage> page = document.GetPage(0);
    ASSERT_TRUE(page);
    GOContextScope pageScope(page.Get());
    GOContent* tree = page->GetContent();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->IsLoaded());
    EXPECT_EQ(tree->GetCount(), 2);
    ASSERT_EQ(tree->GetMissingProperties().size(), 1u);
    Pnm peer, ours;
    ASSERT_TRUE(RenderPeer(Peer::kPdftoppm, path, 1, 72, false, scratch.File("peer"), peer));
    int32_t error = 0;
    ASSERT_TRUE(renderedtest::RenderOurs(*page, 72, false, ours, &error)) << error;
    EXPECT_GE(Agreement(peer, ours), 0.999);
    int64_t painted = 0;
    for (size_t i = 0; i + 2 < ours.pixels.size(); i += 3)
        if (ours.pixels[i] < 128 || ours.pixels[i + 2] < 128) ++painted;
    EXPECT_GT(painted, 100 * 100) << "both squares are painted";
}

// The corpus pages that show fonts the file does not embed (pdffonts says
// "emb no" for the page), rendered at 72 dpi against Ghostscript and the
// third peer: every page renders without an engine error, and no page
// comes out blank where both peers draw something. The table gives each
// page's agreement with Ghostscript (pixels within 16 levels) and how many
// pages reach 99 %: 71 of the 95 pages here, where the rest differ for the
// peers' own reasons (colour of calibrated spaces, spot colours, CIDs that
// tell no characters drawn as glyphs of another font, fonts whose look no
// installed font has).
namespace {

constexpr int32_t kUnembeddedTolerance = 16;
constexpr double kUnembeddedAgreeing = 0.99;
// The pages that agree at least, with this machine's fonts.
constexpr int32_t kUnembeddedLeastAgreeing = 70;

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
double UnembeddedInkedShare(const Pnm& image) {
    if (image.depth <= 0 || image.pixels.empty()) return 0;
    int64_t inked = 0;
    const size_t count = image.pixels.size() / static_cast<size_t>(image.depth);
    for (size_t i = 0; i < count; ++i) {
        for (int32_t k = 0; k < image.depth; ++k) {
            if (image.pixels[i * image.depth + k] < 255 - kUnembeddedTolerance) {
                ++inked;
                break;
            }
        }
    }
    return static_cast<double>(inked) / static_cast<double>(count);
}

}  // namespace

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

TEST_F(GprRenderCorpusTest, PagesWithUnembeddedFontsRenderWhereThePeersDraw) {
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
            const double share = rendered ? Agreement(gs, ours, kUnembeddedTolerance) : 0;
            if (share >= kUnembeddedAgreeing) ++agreeing;
            std::printf("%s %d\t%.3f\t%s\t%.4f/%.4f/%.4f\t%d\n", name.c_str(), number, 100 * share,
                        third ? std::to_string(100 * Agreement(gs, mutool, kUnembeddedTolerance)).c_str() : "-", UnembeddedInkedShare(gs),
                        third ? UnembeddedInkedShare(mutool) : -1.0, rendered ? UnembeddedInkedShare(ours) : -1.0, error);
            EXPECT_TRUE(rendered) << "engine error " << error;
            if (rendered && third && UnembeddedInkedShare(gs) > 0 && UnembeddedInkedShare(mutool) > 0) {
                EXPECT_GT(UnembeddedInkedShare(ours), 0) << "blank";
            }
        }
    }
    std::printf("%d pages with unembedded fonts, %d agree with Ghostscript at %.0f %%\n", pages, agreeing,
                100 * kUnembeddedAgreeing);
    EXPECT_GT(pages, 0);
    EXPECT_GE(agreeing, kUnembeddedLeastAgreeing);
}

// Every page of every corpus file (at most 60 a file) at 72 dpi in RGB,
// the page as it prints, against Ghostscript (the crop box, no
// anti-aliasing) and mutool (no anti-aliasing), each peer once per file:
// where the peers agree (sides at most a pixel apart, 99 % of the pixels
// they share within 16 levels on every channel) the engine agrees with
// Ghostscript in the same way on 99 % of those pages at least, and every
// page it misses is one of the table's, with its reason. No page fails or comes out blank where both peers ink
// it, but for the table's. The corpus is split into slices, one test each.
namespace {

constexpr int32_t kEveryPageTolerance = 16;
constexpr double kEveryPageShare = 0.99;
constexpr int32_t kEveryPageSlices = 4;
constexpr int32_t kEveryPageMostPages = 60;

struct KnownPage {
    const char* page;  // "<file> <page>"
    const char* reason;
};
// Consensus pages the engine does not agree on.
const std::vector<KnownPage> kConsensusMisses = {};
// Pages both peers ink that the engine leaves blank.
const std::vector<KnownPage> kBlankPages = {};

const char* ReasonOf(const std::vector<KnownPage>& table, const std::string& page) {
    for (const KnownPage& known : table)
        if (page == known.page) return known.reason;
    return nullptr;
}

// The share of pixels within the tolerance on every channel at the same
// place, over the pixels both images have: mutool rounds a page side that
// is not a whole number of pixels up where Ghostscript rounds it to the
// nearest, so sides one pixel apart are the same page. 0 for images whose
// sides differ by more, or of other depths.
double SamePlaceAgreement(const Pnm& a, const Pnm& b) {
    if (a.depth != b.depth || a.pixels.empty() || b.pixels.empty() || std::abs(a.width - b.width) > 1 ||
        std::abs(a.height - b.height) > 1)
        return 0;
    const int32_t width = std::min(a.width, b.width);
    const int32_t height = std::min(a.height, b.height);
    int64_t same = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = &a.pixels[static_cast<size_t>(y) * a.width * a.depth];
        const uint8_t* q = &b.pixels[static_cast<size_t>(y) * b.width * b.depth];
        for (int32_t x = 0; x < width; ++x) {
            bool close = true;
            for (int32_t k = 0; k < a.depth && close; ++k)
                close = std::abs(int32_t{p[x * a.depth + k]} - int32_t{q[x * a.depth + k]}) <= kEveryPageTolerance;
            same += close ? 1 : 0;
        }
    }
    return static_cast<double>(same) / (static_cast<double>(width) * height);
}

bool Inked(const Pnm& image) {
    for (uint8_t v : image.pixels)
        if (v < 255 - kEveryPageTolerance) return true;
    return false;
}

struct SliceCount {
    int32_t pages = 0;
    int32_t consensus = 0;
    int32_t agreeing = 0;
};

}  // namespace

class GprRenderEveryPageTest : public GprRenderCorpusTest {
protected:
    SliceCount CheckSlice(int32_t slice) {
        SliceCount count;
        const std::string corpus = ovtest::CorpusDir();
        if (corpus.empty()) return count;
        const std::vector<std::string> files = ovtest::CorpusPdfFiles();
        ovtest::ScratchDir scratch;
        for (size_t i = static_cast<size_t>(slice); i < files.size(); i += kEveryPageSlices) {
            const std::string& path = files[i];
            const std::string name = path.substr(path.rfind('/') + 1);
            std::unique_ptr<GODocument> document;
            int32_t pages = 0;
            try {
                document.reset(new GODocument(GPathName(path.c_str())));
                pages = std::min(document->GetPageCount(), kEveryPageMostPages);
            } catch (const GException&) {
                // A file the engine cannot open is the open tests' concern.
            }
            if (pages <= 0) continue;
            const std::string gsPrefix = scratch.File("gs" + std::to_string(i));
            const std::string muPrefix = scratch.File("mu" + std::to_string(i));
            ovtest::RunTool({"timeout", "120", "gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=ppmraw",
                             "-r72", "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1", "-dUseCropBox",
                             "-dLastPage=" + std::to_string(pages), "-sOutputFile=" + gsPrefix + "-%d.ppm", path});
            ovtest::RunTool({"timeout", "120", "mutool", "draw", "-q", "-A", "0", "-r", "72", "-o",
                             muPrefix + "-%d.ppm", path, "1-" + std::to_string(pages)});
            for (int32_t number = 1; number <= pages; ++number) {
                const std::string page = name + " " + std::to_string(number);
                const std::string gsFile = gsPrefix + "-" + std::to_string(number) + ".ppm";
                const std::string muFile = muPrefix + "-" + std::to_string(number) + ".ppm";
                Pnm gs, mutool, ours;
                const bool haveGs = gorendertest::ReadPnm(gsFile, gs);
                const bool haveMutool = gorendertest::ReadPnm(muFile, mutool);
                std::remove(gsFile.c_str());
                std::remove(muFile.c_str());
                if (!haveGs) continue;
                ++count.pages;
                int32_t error = -1;
                bool rendered = false;
                try {
                    GOContextScope documentScope(document.get());
                    GSharedObject<GOPage> object = document->GetPage(number - 1);
                    if (object) {
                        GOContextScope pageScope(object.Get());
                        rendered = renderedtest::RenderOurs(*object, 72, false, ours, &error, GprAnnotations::kPrinted);
                    }
                } catch (const GException& e) {
                    error = e.GetID();
                }
                const bool bothInk = haveMutool && Inked(gs) && Inked(mutool);
                if (bothInk && (!rendered || !Inked(ours))) {
                    if (const char* reason = ReasonOf(kBlankPages, page))
                        std::printf("blank\t%s\t%s\n", page.c_str(), reason);
                    else
                        ADD_FAILURE() << page << ": " << (rendered ? "blank" : "engine error " + std::to_string(error))
                                      << " where both peers ink it";
                } else if (ReasonOf(kBlankPages, page)) {
                    std::printf("%s now inks: off the table\n", page.c_str());
                }
                if (!haveMutool || SamePlaceAgreement(gs, mutool) < kEveryPageShare) continue;
                ++count.consensus;
                const double share = rendered ? SamePlaceAgreement(ours, gs) : 0;
                if (share >= kEveryPageShare) {
                    ++count.agreeing;
                    if (ReasonOf(kConsensusMisses, page)) std::printf("%s now agrees: off the table\n", page.c_str());
                    continue;
                }
                const char* reason = ReasonOf(kConsensusMisses, page);
                std::printf("miss\t%s\t%.3f %%\t%s\n", page.c_str(), 100 * share, reason ? reason : "(unknown)");
                if (!reason) ADD_FAILURE() << page << ": " << 100 * share << " % with Ghostscript where the peers agree";
            }
        }
        std::printf("slice %d of %d: %d pages, %d where the peers agree, the engine agrees on %d\n", slice + 1,
                    kEveryPageSlices, count.pages, count.consensus, count.agreeing);
        EXPECT_GT(count.pages, 0);
        EXPECT_GE(count.agreeing, kEveryPageShare * count.consensus);
        return count;
    }
    void SetUp() override {
        GprRenderCorpusTest::SetUp();
        if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
        ASSERT_TRUE(ovtest::HaveTool("gs") && ovtest::HaveTool("mutool")) << "needs Ghostscript and mutool";
    }
};

TEST_F(GprRenderEveryPageTest, FirstSliceAgreesWhereThePeersAgree) { CheckSlice(0); }
TEST_F(GprRenderEveryPageTest, SecondSliceAgreesWhereThePeersAgree) { CheckSlice(1); }
TEST_F(GprRenderEveryPageTest, ThirdSliceAgreesWhereThePeersAgree) { CheckSlice(2); }
TEST_F(GprRenderEveryPageTest, FourthSliceAgreesWhereThePeersAgree) { CheckSlice(3); }

// Not a check of its own: with OV_RENDER_MEASURE_DIR set, every page of
// every corpus file (at most 60 a file) is rendered in RGB at 72 dpi, the
// page as it prints, into <dir>/ours/<file>-<page>.ppm, and a failed page
// into <file>-<page>.error with the exception's id, for
// scripts/render_measure.py to hold against the peers' renderings.
// OV_RENDER_MEASURE_SHARD "i/n" renders every n-th file from the i-th.
TEST_F(GprRenderCorpusTest, WritesEveryPageForTheMeasure) {
    const char* dir = std::getenv("OV_RENDER_MEASURE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "OV_RENDER_MEASURE_DIR not set";
    int32_t shard = 0, shards = 1;
    if (const char* s = std::getenv("OV_RENDER_MEASURE_SHARD")) std::sscanf(s, "%d/%d", &shard, &shards);
    const std::string out = std::string(dir) + "/ours";
    ASSERT_EQ(ovtest::RunTool({"mkdir", "-p", out}), 0);
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        if (shards > 0 && static_cast<int32_t>(i % shards) != shard) continue;
        const std::string& path = files[i];
        std::string name = path.substr(path.rfind('/') + 1);
        name = name.substr(0, name.size() - 4);
        std::unique_ptr<GODocument> document;
        int32_t count = 0;
        try {
            document.reset(new GODocument(GPathName(path.c_str())));
            count = std::min(document->GetPageCount(), 60);
        } catch (...) {
            continue;
        }
        for (int32_t number = 1; number <= count; ++number) {
            const std::string base = out + "/" + name + "-" + std::to_string(number);
            Pnm ours;
            int32_t error = -1;
            try {
                GOContextScope documentScope(document.get());
                GSharedObject<GOPage> page = document->GetPage(number - 1);
                if (page) {
                    GOContextScope pageScope(page.Get());
                    if (renderedtest::RenderOurs(*page, 72, false, ours, &error, GprAnnotations::kPrinted))
                        error = 0;
                }
            } catch (const GException& e) {
                error = e.GetID();
            }
            if (error != 0) {
                std::ofstream(base + ".error") << error << "\n";
                continue;
            }
            std::ofstream file(base + ".ppm", std::ios::binary);
            file << "P6\n" << ours.width << " " << ours.height << "\n255\n";
            file.write(reinterpret_cast<const char*>(ours.pixels.data()),
                       static_cast<std::streamsize>(ours.pixels.size()));
        }
    }
}
