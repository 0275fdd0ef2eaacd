// Over the corpus: the regions of the page boxes are the boxes pdfinfo
// shows, and the pages found empty render blank with pdftoppm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GException.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVPageTestPages.h"
#include "GOVScope.h"
#include "GOVSelectEmptyPageObj.h"
#include "GOVSelectInRegion.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

namespace {

typedef GRectBase<double> Rect;

// The boxes pdfinfo -box shows for the first page, by box code.
std::map<int32_t, Rect> GOVContentPdfinfoBoxes(const std::string& path) {
    std::map<int32_t, Rect> boxes;
    std::string output;
    if (ovtest::RunToolCapture({"pdfinfo", "-box", path}, output) != 0) return boxes;
    const std::map<std::string, int32_t> codes = {{"MediaBox:", 1}, {"CropBox:", 2}, {"ArtBox:", 3},
                                                  {"TrimBox:", 4},  {"BleedBox:", 5}};
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        Rect r;
        if (!(words >> key)) continue;
        const auto code = codes.find(key);
        if (code != codes.end() && (words >> r.left >> r.bottom >> r.right >> r.top)) boxes[code->second] = r;
    }
    return boxes;
}

bool GOVContentWithin(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.bottom >= outer.bottom && inner.right <= outer.right &&
           inner.top <= outer.top;
}

bool GOVContentSame(const Rect& a, const Rect& b) {
    return std::fabs(a.left - b.left) <= 0.01 && std::fabs(a.bottom - b.bottom) <= 0.01 &&
           std::fabs(a.right - b.right) <= 0.01 && std::fabs(a.top - b.top) <= 0.01;
}

// Whether the page renders with every pixel white (annotations hidden).
// False when it cannot be rendered.
bool GOVContentRendersBlank(const std::string& path, int32_t page, const std::string& scratch, bool& rendered) {
    const std::string stem = scratch + "/blank";
    const std::string number = std::to_string(page);
    rendered = ovtest::RunTool({"pdftoppm", "-q", "-gray", "-r", "10", "-hide-annotations", "-singlefile", "-f",
                                number, "-l", number, path, stem}) == 0;
    if (!rendered) return false;
    const std::string image = ovtest::ReadFileBytes(stem + ".pgm");
    std::remove((stem + ".pgm").c_str());
    // "P5 w h 255" then the samples.
    std::istringstream header(image);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    if (!(header >> magic >> width >> height >> depth) || magic != "P5" || depth != 255) {
        rendered = false;
        return false;
    }
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    if (image.size() < start + static_cast<size_t>(width) * height) {
        rendered = false;
        return false;
    }
    for (size_t i = start; i < image.size(); ++i)
        if (static_cast<unsigned char>(image[i]) != 255) return false;
    return true;
}

}  // namespace

class GOVPageContentCorpusTest : public govdoctest::DocumentTest {
protected:
    static std::unique_ptr<GODocument> Open(const std::string& path) {
        try {
            return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
        } catch (const GException&) {
            return nullptr;
        }
    }
    ovtest::ScratchDir fScratch;
};

TEST_F(GOVPageContentCorpusTest, PageBoxRegionsAreTheBoxesPdfinfoShows) {
    const std::vector<std::string> paths = ovtest::CorpusPdfFiles();
    if (paths.empty() || !ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs the corpus and pdfinfo";
    int32_t compared = 0;
    std::vector<std::string> differences;
    for (const std::string& path : paths) {
        const std::map<int32_t, Rect> shown = GOVContentPdfinfoBoxes(path);
        if (shown.size() != 5) continue;
        std::unique_ptr<GODocument> document = Open(path);
        if (!document || document->GetPageCount() < 1) continue;
        GSharedObject<GOPage> page;
        try {
            page = document->GetPage(0);
        } catch (const GException&) {
            continue;
        }
        if (!page) continue;
        const std::string name = path.substr(path.rfind('/') + 1);
        const Rect media = page->GetBox(GOPage::kMediaBox, false);
        const Rect crop = page->GetBox(GOPage::kCropBox, false);
        for (int32_t box = GOPage::kMediaBox; box <= GOPage::kBleedBox; ++box) {
            GOVSelectInRegion region(box, true, true, false);
            bool empty = true;
            const Rect mine = region.ComputeRegion(page.Get(), empty);
            // pdfinfo cuts the crop box to the media box and the other boxes
            // to the crop box; the region is the box as the file gives it.
            if (empty || !GOVContentWithin(mine, box == GOPage::kCropBox ? media : crop) || !GOVContentWithin(crop, media))
                continue;
            if (!(media.right > media.left && media.top > media.bottom)) continue;
            ++compared;
            if (!GOVContentSame(mine, shown.at(box))) {
                char text[200];
                std::snprintf(text, sizeof text, "%s box %d: %g %g %g %g", name.c_str(), box, mine.left, mine.bottom,
                              mine.right, mine.top);
                differences.push_back(text);
            }
        }
    }
    EXPECT_GT(compared, static_cast<int32_t>(paths.size()) * 2);
    std::string listed;
    for (size_t i = 0; i < differences.size() && i < 20; ++i) listed += differences[i] + "\n";
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences:\n" << listed;
}

TEST_F(GOVPageContentCorpusTest, PagesFoundEmptyRenderBlank) {
    const std::vector<std::string> paths = ovtest::CorpusPdfFiles();
    if (paths.empty() || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs the corpus and pdftoppm";
    int32_t empty = 0, drawn = 0, blankButNotEmpty = 0;
    std::vector<std::string> wrong;
    for (const std::string& path : paths) {
        std::unique_ptr<GODocument> document = Open(path);
        if (!document) continue;
        int32_t count = 0;
        try {
            count = document->GetPageCount();
        } catch (const GException&) {
            continue;
        }
        if (count < 1 || count > 40) continue;
        std::shared_ptr<govpages::Noted> noted;
        try {
            noted = govpages::RunWithProbe(*document, {new GOVSelectEmptyPageObj(false, GOPage::kMediaBox)});
        } catch (const GException&) {
            continue;
        }
        const std::string name = path.substr(path.rfind('/') + 1);
        for (size_t i = 0; i < noted->pages.size() && i < 3; ++i) {
            bool rendered = false;
            const bool blank = GOVContentRendersBlank(path, static_cast<int32_t>(i) + 1, fScratch.Path(), rendered);
            if (!rendered) continue;
            if (noted->pages[i]) {
                ++empty;
                if (!blank) wrong.push_back(name + " page " + std::to_string(i + 1) + " found empty, draws");
            } else {
                ++drawn;
                // Content that paints nothing visible (white, clipped away,
                // off the page) is content all the same.
                if (blank) ++blankButNotEmpty;
            }
        }
    }
    EXPECT_GT(empty, 0);
    EXPECT_GT(drawn, 100);
    EXPECT_LT(blankButNotEmpty, drawn / 4);
    std::string listed;
    for (size_t i = 0; i < wrong.size() && i < 20; ++i) listed += wrong[i] + "\n";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pages:\n" << listed;
    std::printf("empty %d, with content %d (blank among them %d)\n", empty, drawn, blankButNotEmpty);
}
