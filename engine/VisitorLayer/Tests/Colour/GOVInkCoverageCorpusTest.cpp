// The ink of rendered corpus pages against Ghostscript at 72 dpi over the
// MediaBox: each process ink's mean (its ink_cov device), the share of
// pixels carrying each ink (its inkcov device, which counts inked pixels),
// the total of every plate with the spots (its tiffsep plates), and which
// pages the ink-coverage check flags at "> 250 %" with windows of 2 x 2
// pixels against a numpy model of those windows over its pamcmyk32 raster.
// Pages painted in DeviceCMYK, Separation and DeviceN only are held to 0.5
// points, pages that paint in DeviceGray besides to 2; on pages whose other
// colours are converted to CMYK the peer's conversion differs from the
// engine's device formulas (see below), so their figures are printed and
// counted only; with RGB and CMYK profiles set they are held (the last test). CI runs a fixed list of pages;
// OV_INK_CORPUS_ALL=1 runs every page of every corpus file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GCColorManipulation.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVCheckInkCoverage.h"
#include "GOVDocumentTestSupport.h"
#include "GOVSelectOperator.h"
#include "GOVSelectOptionalContent.h"
#include "GPathName.h"
#include "GprLayer.h"
#include "GprRenderedImage.h"
#include "OvTestSupport.h"
#include "GORenderTestSupport.h"
#include "RenderOracle.h"

namespace {

// The corpus pages CI measures (page numbers from 1): every page of the
// corpus that paints in DeviceCMYK, Separation and DeviceN only, pages that
// paint in DeviceGray besides, and pages whose colours are converted.
const struct {
    const char* file;
    int32_t page;
} kPages[] = {
    {"cmykjpeg.pdf", 1}, {"complex_ttf_font.pdf", 1}, {"issue20513.pdf", 1}, {"issue269_1.pdf", 1},
    {"issue6127.pdf", 1}, {"issue6127.pdf", 2}, {"issue925.pdf", 1}, {"type4psfunc.pdf", 1},
    {"issue6127.pdf", 3}, {"issue15053.pdf", 1}, {"issue20930.pdf", 1}, {"issue6132.pdf", 1},
    {"ArabicCIDTrueType.pdf", 1}, {"bitmap-refine.pdf", 1}, {"bitmap-halftone-template1.pdf", 1},
    {"bug2055455.pdf", 1}, {"issue12963.pdf", 2}, {"issue17871_top_right.pdf", 1}, {"issue19474.pdf", 4},
    {"issue2099-1.pdf", 1}, {"issue2391-1.pdf", 1}, {"jbig2_file_header.pdf", 1},
    {"bitmap-symbol-symhuff-texthuff.pdf", 1}, {"bitmap-stripe-single.pdf", 1},
    {"annotation-line.pdf", 1}, {"blendmode.pdf", 1}, {"calrgb.pdf", 1}, {"canvas.pdf", 1}, {"colorkeymask.pdf", 1},
    {"colorspace_cos.pdf", 1}, {"knockout_groups_test.pdf", 1}, {"function_based_shading.pdf", 1},
    {"coons-allflags-withfunction.pdf", 1}, {"issue840.pdf", 1}, {"issue7847_radial.pdf", 1},
    {"issue12295.pdf", 1}, {"issue17730.pdf", 1}, {"pattern_text_embedded_font.pdf", 1},
    {"image-rotated-black-white-ratio.pdf", 1}, {"pdkids.pdf", 1}};

// Pages with converted colours that CI measures through the profiles besides
// those above: the device formulas put each of them more than 5 points
// from the peer's total, the profiles within 5 (or the bound below).
const struct {
    const char* file;
    int32_t page;
} kProfilePages[] = {
    {"issue1350.pdf", 1},    {"issue11913.pdf", 1},
    {"issue16742.pdf", 1},   {"issue17679_2.pdf", 1},
    {"issue16038.pdf", 1},   {"knockout_inner_backdrop.pdf", 1},
};

// Plain pages whose total differs from the plates' by more than 0.5 points,
// with the bound they keep and why.
const struct {
    const char* page;
    double total;
    const char* why;
} kTotalDifferences[] = {
    {"issue269_1.pdf 1", 1.1,
     "100 x 100 points of thin filled curves: the peer inks more edge pixels at 72 dpi than the engine's scan "
     "conversion; each plate stays within 0.5 points"},
};

// Pages (of every corpus file) whose totals or inks through the profiles
// differ from the peer's by more than 5 points although the rasters agree
// on all but a few pixels, with the bound they keep and why.
const struct {
    const char* page;
    double bound;
    const char* why;
} kProfileDifferences[] = {
    {"XiaoBiaoSong.pdf 1", 8,
     "the text, not the conversion: its two symbolic TrueType fonts are not embedded and show two-byte Chinese codes "
     "through WinAnsiEncoding; the engine draws every code with the standard sans serif, the peer reads the codes "
     "through its substitute's standard encoding, which leaves most of them blank, so the engine's text inks 2.3 "
     "times the peer's pixels in rich black (the plain fills convert alike; mutool draws the Chinese instead)"},
    {"issue16038.pdf 1", 14,
     "the stripes, not the conversion: a tiling pattern of 2.99 points whose cell strokes 0.4-point lines on its "
     "top and bottom edges; both peers repeat a cell of whole pixels in which each edge line takes a row of its "
     "own (stripes two pixels high), the engine paints the one line where two cells meet in one row, so it inks "
     "two thirds of the peer's blue"},
};

// What this engine measures on a page (percentages).
struct Ours {
    bool rendered = false;
    double ink[4] = {0, 0, 0, 0};
    double share[4] = {0, 0, 0, 0};
    double total = 0;
    int32_t spots = 0;
    int32_t error = 0;     // the engine exception of a page not rendered
    int32_t flagged = -1;  // the check at "> 250" with windows of 2 x 2 pixels: 1 hit, 0 none, -1 failed
    int32_t windowMax = -1;  // the largest total of a window of 2 x 2 pixels, as the oracle takes it
};

// What Ghostscript measures; a value below 0 when it could not.
struct Theirs {
    // 1: painted in DeviceCMYK, Separation and DeviceN only; 2: in DeviceGray
    // besides, which the peer maps to its black ink alone; 0: other colours.
    int32_t kind = 0;
    double ink[4] = {-1, -1, -1, -1};
    double share[4] = {-1, -1, -1, -1};
    double total = -1;
    int32_t windowMax = -1;
};

class GOVInkCoverageCorpusTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        govdoctest::DocumentTest::SetUp();
        ASSERT_TRUE(GprLayerStart());
    }
    void TearDown() override {
        GprLayerStop();
        govdoctest::DocumentTest::TearDown();
    }

    static Ours Measure(GODocument& document, int32_t index) {
        Ours ours;
        GOContextScope documentScope(&document);
        GSharedObject<GOPage> page = document.GetPage(index);
        if (!page) return ours;
        try {
            GOContextScope pageScope(page.Get());
            {
                // What the check renders: what the default layer
                // configuration shows, as the peer draws it.
                GOVSelectOptionalContent visible(GOVSelectOptionalContent::kVisibleByDefault,
                                                 GOVSelectOptionalContent::kContent);
                visible.SelectDocument(&document);
                page->Accept(visible);
                GOVSelectOperator pop(GOVSelectOperator::kPop);
                struct Pop {
                    GOPage& page;
                    GOVSelectOperator& pop;
                    ~Pop() {
                        try {
                            page.Accept(pop);
                        } catch (...) {
                        }
                    }
                } popWhenDone{*page, pop};
                GprRenderedImage render(*page, page->GetBox(GOPage::kMediaBox, false), 72);
                const int32_t stride = 4 + render.GetChannelSet().GetSpotCount();
                ours.spots = stride - 4;
                const int64_t pixels = render.PixelCount();
                double sums[4] = {0, 0, 0, 0};
                int64_t inked[4] = {0, 0, 0, 0};
                double total = 0;
                GTable<double> values;
                std::vector<double> pixelSums;
                pixelSums.reserve(static_cast<size_t>(pixels));
                for (int64_t first = 0; first < pixels; first += 65536) {
                    const int64_t end = std::min<int64_t>(pixels, first + 65536);
                    render.ReadComponents(first, end, values);
                    for (int32_t i = 0; i + stride <= values.Count(); i += stride) {
                        pixelSums.push_back(0);
                        for (int32_t k = 0; k < stride; ++k) {
                            const double v = values[i + k];
                            // The window model's raster holds the process plates.
                            if (k < 4) pixelSums.back() += std::round(v * 255) / 255;
                            total += v;
                            if (k >= 4) continue;
                            sums[k] += v;
                            // An ink the 8-bit raster would keep.
                            if (v * 255 >= 0.5) ++inked[k];
                        }
                    }
                }
                for (int32_t k = 0; k < 4; ++k) {
                    ours.ink[k] = 100 * sums[k] / pixels;
                    ours.share[k] = 100.0 * inked[k] / pixels;
                }
                ours.total = 100 * total / pixels;
                const int32_t width = render.GetDeviceRect().x1 - render.GetDeviceRect().x0;
                const int32_t height = width > 0 ? static_cast<int32_t>(pixelSums.size() / width) : 0;
                double largest = -1;
                for (int32_t y = 0; y + 1 < height; ++y) {
                    for (int32_t x = 0; x + 1 < width; ++x) {
                        const size_t at = static_cast<size_t>(y) * width + x;
                        largest = std::max(largest, 0.25 * (pixelSums[at] + pixelSums[at + 1] + pixelSums[at + width] +
                                                            pixelSums[at + width + 1]));
                    }
                }
                if (largest >= 0) ours.windowMax = static_cast<int32_t>(std::floor(100.0 * largest + 0.0005));
                ours.rendered = true;
            }
            GOVCheckInkCoverage check(250, 6, 0.0, 1);
            check.SetLevel(3);
            check.SetFailureLevel(3);
            check.EnableLogging(true);
            check.PrepareConfiguration();
            check.LogPage(page.Get());
            ours.flagged = check.GetRects().Count() > 0 ? 1 : 0;
        } catch (const GException& exception) {
            // A page this engine cannot render is not compared.
            ours.error = exception.GetID();
        }
        return ours;
    }
};

// The corpus pages to measure (every page of every file with
// OV_INK_CORPUS_ALL, else the fixed list), their documents and what the
// oracle measures on them.
struct CorpusRun {
    const bool all = std::getenv("OV_INK_CORPUS_ALL") != nullptr;
    ovtest::ScratchDir scratch;
    std::vector<std::pair<std::string, int32_t>> pages;
    std::map<std::string, std::unique_ptr<GODocument>> documents;
    std::map<std::pair<std::string, int32_t>, Theirs> theirs;
};

void MeasureTheirs(CorpusRun& run, bool profilePages = false) {
    const bool all = run.all;
    const ovtest::ScratchDir& scratch = run.scratch;
    std::vector<std::pair<std::string, int32_t>>& pages = run.pages;
    std::map<std::string, std::unique_ptr<GODocument>>& documents = run.documents;
    std::map<std::pair<std::string, int32_t>, Theirs>& theirs = run.theirs;
    // The pages to measure, as "path\tpage" lines for the oracle.
    std::vector<std::pair<std::string, int32_t>> files;
    if (all) {
        std::string listing;
        ovtest::RunToolCapture({"ls", ovtest::CorpusDir()}, listing);
        std::istringstream names(listing);
        std::string name;
        while (std::getline(names, name))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) files.emplace_back(name, 0);
    } else {
        for (const auto& page : kPages) files.emplace_back(page.file, page.page);
        if (profilePages)
            for (const auto& page : kProfilePages) files.emplace_back(page.file, page.page);
    }
    for (const auto& file : files) {
        const std::string path = ovtest::CorpusDir() + "/" + file.first;
        try {
            if (!documents.count(path)) documents[path].reset(new GODocument(GPathName(path.c_str())));
            const int32_t count = documents[path]->GetPageCount();
            if (file.second == 0) {
                for (int32_t i = 0; i < count; ++i) pages.emplace_back(path, i);
            } else if (file.second <= count) {
                pages.emplace_back(path, file.second - 1);
            }
        } catch (const GException&) {
            // A file this engine cannot open is another test's concern.
        }
    }
    {
        std::ofstream list(scratch.File("pages.txt"));
        for (const auto& page : pages) list << page.first << "\t" << page.second + 1 << "\n";
    }
    std::string output;
    if (ovtest::RunToolCapture({govdoctest::kPython,
                                      ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVInkCoverageOracle.py"),
                                      scratch.File("pages.txt")},
                                     output) != 0) {
        ADD_FAILURE() << output;
        return;
    }
    {
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string path, field;
            int32_t number = 0;
            std::getline(fields, path, '\t');
            std::getline(fields, field, '\t');
            number = std::atoi(field.c_str());
            Theirs t;
            std::getline(fields, field, '\t');
            t.kind = std::atoi(field.c_str());
            auto next = [&fields, &field]() {
                std::getline(fields, field, '\t');
                return field == "-" ? -1.0 : std::atof(field.c_str());
            };
            for (double& v : t.ink) v = next();
            for (double& v : t.share) v = next();
            t.total = next();
            t.windowMax = static_cast<int32_t>(next());
            theirs[{path, number - 1}] = t;
        }
    }
}

}  // namespace

TEST_F(GOVInkCoverageCorpusTest, InksAgreeWithGhostscript) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "needs gs";
    CorpusRun run;
    MeasureTheirs(run);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
    const bool all = run.all;
    const auto& pages = run.pages;
    auto& documents = run.documents;
    const auto& theirs = run.theirs;
    int32_t compared = 0, plainPages = 0, grayPages = 0, windowPages = 0, convertedNear = 0;
    for (const auto& key : pages) {
        const std::string name = key.first.substr(key.first.rfind('/') + 1) + " " + std::to_string(key.second + 1);
        SCOPED_TRACE(name);
        const auto found = theirs.find(key);
        if (found == theirs.end() || found->second.total < 0) continue;
        const Theirs& t = found->second;
        const Ours ours = Measure(*documents[key.first], key.second);
        if (!ours.rendered) {
            std::printf("[ink corpus] %s kind=%d not rendered (%d)\n", name.c_str(), t.kind, ours.error);
            continue;
        }
        ++compared;
        plainPages += t.kind == 1;
        grayPages += t.kind == 2;
        char figures[512];
        std::snprintf(figures, sizeof figures, "%s kind=%d spots=%d ink %.2f/%.2f %.2f/%.2f %.2f/%.2f %.2f/%.2f total %.2f/%.2f share K %.2f/%.2f",
                      name.c_str(), t.kind, ours.spots, ours.ink[0], t.ink[0], ours.ink[1], t.ink[1], ours.ink[2],
                      t.ink[2], ours.ink[3], t.ink[3], ours.total, t.total, ours.share[3], t.share[3]);
        std::printf("[ink corpus] %s\n", figures);
        if (t.kind == 0) {
            // The peer's CMYK devices convert other colours through their
            // own colour profiles, the engine's render by the device rules
            // while no profiles are set: the inks of such pages differ
            // by the conversion, not by the coverage. Counted and shown only.
            bool near = std::abs(ours.total - t.total) <= 2.0;
            for (int32_t k = 0; k < 4 && ours.spots == 0; ++k) near = near && std::abs(ours.ink[k] - t.ink[k]) <= 2.0;
            convertedNear += near;
            continue;
        }
        // Spots are folded into the process plates by the peer's CMYK
        // devices, so the process means and shares hold only without spot
        // channels; the total of the plates holds always. Gray is converted
        // to black ink by both, but by each one's own rule.
        const double tolerance = t.kind == 1 ? 0.5 : 2.0;
        if (ours.spots == 0) {
            for (int32_t k = 0; k < 4; ++k) {
                EXPECT_NEAR(ours.ink[k], t.ink[k], tolerance) << "ink of plate " << k;
                EXPECT_NEAR(ours.share[k], t.share[k], 1.0) << "share of plate " << k;
            }
        }
        double totalTolerance = tolerance;
        for (const auto& difference : kTotalDifferences)
            if (name == difference.page) totalTolerance = difference.total;
        EXPECT_NEAR(ours.total, t.total, totalTolerance) << "total with spots";
        // The window model on pages without converted colours, leaving aside
        // pages whose largest window is within 5 points of the reference
        // (edge pixels differ).
        if (t.kind == 1 && t.windowMax >= 0 && std::abs(t.windowMax - 250) > 5 && ours.flagged >= 0) {
            ++windowPages;
            EXPECT_EQ(ours.flagged, t.windowMax > 250 ? 1 : 0) << "largest window " << t.windowMax;
        }
    }
    std::printf("[ink corpus] %d pages compared, %d in process and spot inks, %d with gray besides, %d judged by their "
                "windows, %d of %d converted within 2 points\n",
                compared, plainPages, grayPages, windowPages, convertedNear, compared - plainPages - grayPages);
    EXPECT_GE(compared, all ? 100 : 30);
}

// With an RGB source profile and a CMYK target profile in the colour-
// management settings (colour management itself left off), the check
// measures RGB content as those profiles print it, rich black included, as
// the peer's devices do through their own profiles of the same kind: on the
// pages with converted colours whose CMYK rasters agree with the peer's, the
// page totals and each ink's mean agree within 5 points. The largest window
// of 2 x 2 pixels is shown beside the peer's (a few edge pixels decide it).
// Gray stays on the black ink, as both take it. CI adds the table of pages
// that the device formulas measure more than 5 points off.
TEST_F(GOVInkCoverageCorpusTest, ConvertedColoursAgreeWithGhostscriptThroughTheProfiles) {
    const char rgbProfile[] = "/usr/share/color/icc/sRGB.icc";
    const char cmykProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "needs gs";
    if (ovtest::ReadFileBytes(rgbProfile).empty() || ovtest::ReadFileBytes(cmykProfile).empty())
        GTEST_SKIP() << "needs the sRGB and the PostScript interpreter's CMYK profiles";
    CorpusRun run;
    MeasureTheirs(run, true);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
    const bool all = run.all;
    const auto& pages = run.pages;
    auto& documents = run.documents;
    const auto& theirs = run.theirs;
    int32_t converted = 0, held = 0, tabled = 0;
    for (const auto& key : pages) {
        const auto found = theirs.find(key);
        if (found == theirs.end() || found->second.total < 0 || found->second.kind != 0) continue;
        const Theirs& t = found->second;
        const std::string name = key.first.substr(key.first.rfind('/') + 1) + " " + std::to_string(key.second + 1);
        SCOPED_TRACE(name);
        // By the device formulas, as before any profile is set.
        const Ours device = Measure(*documents[key.first], key.second);
        GCColorManipulation& settings = GCColorManipulation::Instance();
        GCColorManipulation::Level level;
        for (int32_t stack : {GCColorManipulation::kObjects, GCColorManipulation::kImages}) {
            settings.SetProfile(3, 0, new GICCProfileReader(GPathName(rgbProfile)), stack);
            settings.SetProfileMode(3, 0, 1, stack);
            settings.SetProfile(4, 1, new GICCProfileReader(GPathName(cmykProfile)), stack);
            settings.SetProfileMode(4, 1, 1, stack);
        }
        const Ours ours = Measure(*documents[key.first], key.second);
        if (!ours.rendered || !device.rendered) {
            std::printf("[ink profiles] %s not rendered (%d)\n", name.c_str(), ours.error);
            continue;
        }
        ++converted;
        // Where the rasters differ beyond the conversion (what is drawn, or
        // how), the coverage is not the conversion's to answer for.
        gorendertest::Pnm mine, peer;
        double agreement = 0;
        {
            GOContextScope documentScope(documents[key.first].get());
            GSharedObject<GOPage> page = documents[key.first]->GetPage(key.second);
            GOContextScope pageScope(page.Get());
            if (page && renderedtest::RenderOurs(*page, 72, true, mine) &&
                gorendertest::RenderPeer(gorendertest::Peer::kGhostscript, key.first, key.second + 1, 72, true,
                                         run.scratch.File("cmyk"), peer))
                agreement = gorendertest::Agreement(mine, peer, 16);
        }
        std::printf("[ink profiles] %s spots=%d agreement %.3f total %.2f (device %.2f) / %.2f, window %d (device %d) / "
                    "%d, ink %.1f %.1f %.1f %.1f / %.1f %.1f %.1f %.1f\n",
                    name.c_str(), ours.spots, agreement, ours.total, device.total, t.total, ours.windowMax,
                    device.windowMax, t.windowMax, ours.ink[0], ours.ink[1], ours.ink[2], ours.ink[3], t.ink[0],
                    t.ink[1], t.ink[2], t.ink[3]);
        // A page whose rasters differ on more than a few pixels (gray
        // blended in an RGB page group, which the peer leaves on its black
        // ink; calibrated spaces, which have no profile here) is shown only.
        bool inTable = false;
        for (const auto& page : kProfilePages)
            inTable = inTable || name == std::string(page.file) + " " + std::to_string(page.page);
        if (inTable) {
            ++tabled;
            EXPECT_GE(agreement, 0.98) << "a page of the table whose raster no longer agrees";
            EXPECT_GT(std::abs(device.total - t.total), 5) << "the device formulas already agree";
        }
        if (agreement < 0.98) continue;
        ++held;
        double bound = 5.0;
        for (const auto& difference : kProfileDifferences)
            if (name == difference.page) bound = difference.bound;
        EXPECT_NEAR(ours.total, t.total, bound) << "page total";
        if (ours.spots == 0) {
            for (int32_t k = 0; k < 4; ++k) EXPECT_NEAR(ours.ink[k], t.ink[k], bound) << "ink of plate " << k;
        }
    }
    std::printf("[ink profiles] %d pages with converted colours, %d with agreeing rasters held to 5 points\n",
                converted, held);
    EXPECT_GE(held, all ? 10 : 5);
    EXPECT_EQ(tabled, static_cast<int32_t>(std::size(kProfilePages)));
}
