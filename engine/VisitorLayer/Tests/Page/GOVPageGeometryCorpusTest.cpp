// Over the corpus the size and rotation selections pick each page by the
// size and rotation that pdfinfo gives it, and the orientation selections
// agree with the page as pdfinfo shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GException.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVPageGeometryTestSupport.h"
#include "GOVSelectByPageOrientation.h"
#include "GOVSelectByPageSize.h"
#include "GOVSelectPageRotation.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

namespace {

// Holds the page selections to what pdfinfo prints for every corpus file. The lines of pdfinfo
// become a map by page number counted from 1; each page the model opens is then looked up there
// and put to a rotation, a size and an orientation selection built from the expected values.
// Mismatches are collected as text instead of failing on the spot, and a closing count guards
// against a run that compared next to nothing. A field still at -1 is one that pdfinfo did not
// print, and such a page is passed over.
struct GOVPGCPage {
    double width = -1;
    double height = -1;
    int32_t rotation = -1;
};

// "Page    3 size:  612 x 792 pts" and "Page    3 rot:   90" by page.
std::map<int32_t, GOVPGCPage> GOVPGCPdfinfo(const std::string& path) {
    std::map<int32_t, GOVPGCPage> pages;
    std::string output;
    // With a page range pdfinfo prints one size line and one rotation line for each page. A failed
    // run gives an empty map, which makes the test pass over the file.
    if (ovtest::RunToolCapture({"pdfinfo", "-f", "1", "-l", "100000", path}, output) != 0) return pages;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // The blank after "Page" keeps out the "Pages:" line with the page count.
        if (line.compare(0, 5, "Page ") != 0) continue;
        std::istringstream words(line.substr(5));
        int32_t number = 0;
        std::string what;
        if (!(words >> number >> what)) continue;
        if (what == "size:") {
            std::string by;
            // The two lines of a page fill the same map entry, and whichever comes first creates
            // it. The word "by" swallows the "x" between the two numbers.
            words >> pages[number].width >> by >> pages[number].height;
        } else if (what == "rot:") {
            words >> pages[number].rotation;
        }
    }
    return pages;
}

class GOVPageGeometryCorpusTest : public govgeometry::GeometryTest {};

TEST_F(GOVPageGeometryCorpusTest, SizesRotationsAndOrientationsAgreeWithPdfinfo) {
    const std::vector<std::string> paths = ovtest::CorpusPdfFiles();
    if (paths.empty() || !ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs the corpus and pdfinfo";
    int32_t compared = 0;
    std::vector<std::string> differences;
    for (const std::string& path : paths) {
        const std::map<int32_t, GOVPGCPage> expected = GOVPGCPdfinfo(path);
        if (expected.empty()) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(path.c_str())));
        } catch (const GException&) {
            continue;
        }
        const std::string name = path.substr(path.rfind('/') + 1);
        const int32_t count = document->GetPageCount();
        // At most 200 pages of a file are compared. The model counts pages from 0 and pdfinfo from
        // 1, hence the i + 1.
        for (int32_t i = 0; i < count && i < 200; ++i) {
            auto found = expected.find(i + 1);
            if (found == expected.end() || found->second.rotation < 0 || found->second.width < 0) continue;
            const GOVPGCPage& page = found->second;
            GSharedObject<GOPage> mine;
            try {
                mine = document->GetPage(i);
            } catch (const GException&) {
                continue;
            }
            // pdfinfo shows an angle that is no multiple of 90 as 0.
            if (!mine || mine->GetRotate() % 90 != 0) continue;
            // pdfinfo replaces an empty media box by a Letter sheet and a crop
            // box outside the media box by the media box; this model keeps
            // what the file says.
            const GRectBase<double> media = mine->GetBox(GOPage::kMediaBox, false);
            const GRectBase<double> crop = mine->GetBox(GOPage::kCropBox, true);
            if (!(media.right - media.left > 0 && media.top - media.bottom > 0) ||
                !(crop.right - crop.left > 0 && crop.top - crop.bottom > 0))
                continue;
            const std::string where = name + " page " + std::to_string(i + 1) + ": ";
            GOVSelectPageRotation rotation(page.rotation);
            if (!rotation.SelectBeginPage(mine.Get()))
                differences.push_back(where + "rotation " + std::to_string(mine->GetRotate()) + ", not " +
                                      std::to_string(page.rotation));
            GOVSelectByPageSize size(1, GOPage::kCropBox);
            // Without this the selection would take its reference from a page instead of the size
            // that pdfinfo gave.
            size.SetFirstPageAsReference(false);
            size.SetSize(GOVSelectByPageSize::Size(page.width, page.height));
            if (!size.SelectBeginPage(mine.Get())) {
                differences.push_back(where + "size " + std::to_string(crop.right - crop.left) + " x " +
                                      std::to_string(crop.top - crop.bottom));
            }
            // The size from pdfinfo is that of the unturned page. 612 x 792 with rotation 90 is
            // shown as 792 x 612, so the portrait selection must refuse it.
            const bool turned = page.rotation % 180 != 0;
            const double shownWidth = turned ? page.height : page.width;
            const double shownHeight = turned ? page.width : page.height;
            // Nearly square pages are left out, because the rounding of the printed numbers could
            // tip them either way.
            if (std::fabs(shownWidth - shownHeight) > 0.01) {
                GOVSelectByPageOrientation portrait(GOVSelectByPageOrientation::kSelectPortrait, GOPage::kCropBox);
                if (portrait.SelectBeginPage(mine.Get()) != (shownHeight > shownWidth))
                    differences.push_back(where + "orientation");
            }
            ++compared;
        }
    }
    // This counts pages against files: with 41 files at least 21 pages must have been compared.
    EXPECT_GT(compared, static_cast<int32_t>(paths.size()) / 2);
    std::string shown;
    for (size_t i = 0; i < differences.size() && i < 30; ++i) shown += differences[i] + "\n";
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences:\n" << shown;
}

}  // namespace
