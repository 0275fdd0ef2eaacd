// The page-box selections over small files whose pages carry the boxes of
// each case, their stored forms, and hostile boxes (huge, unbounded,
// inverted) that must still give every selection a definite answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "GADict.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBox.h"
#include "GOVSelectByPageBoxProps.h"
#include "GOVSelectDiffPageBoxes.h"
#include "GOVSelectMediaBoxOrigin.h"
#include "GOValueDict.h"
#include "GException.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

namespace {

// 10^308 written out: PDF numbers have no exponents.
std::string GOVPBSHuge() { return "1" + std::string(308, '0') + ".0"; }

using GOVPBSSize = GOVSelectByPageBox::Size;
using GOVPBSRect = GOVSelectByPageBox::Rect;

// A file of one page per entry; each entry is what the page dictionary
// holds besides its type and parent. `parent` goes into the pages node.
std::vector<std::string> GOVPBSObjects(const std::vector<std::string>& pages, const std::string& parent = "") {
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(i + 3) + " 0 R ";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                                            " " + parent + " >>"};
    for (const std::string& page : pages) objects.push_back("<< /Type /Page /Parent 2 0 R " + page + " >>");
    return objects;
}

class GOVPageBoxSelectionsTest : public govfixture::FixtureTest {
protected:
    // The answer of the selection for each page, as "1" and "0", and
    // whether each page's objects get the same answer.
    template <class Select>
    std::string Picked(Select& select, const std::vector<std::string>& pages, const std::string& parent = "",
                       std::string* objects = nullptr) {
        std::unique_ptr<GODocument> document = Open("boxes.pdf", GOVPBSObjects(pages, parent));
        std::string out;
        select.SelectDocument(document.get());
        for (int32_t i = 0; i < document->GetPageCount(); ++i) {
            GSharedObject<GOPage> page = document->GetPage(i);
            out += select.SelectBeginPage(page.Get()) ? "1" : "0";
            if (objects) *objects += select.SelectObject(nullptr) ? "1" : "0";
        }
        return out;
    }
};

TEST_F(GOVPageBoxSelectionsTest, SizeTestComparesWidthAndHeightWithinTheTolerance) {
    GOVSelectByPageBox equal(1, 1, GOPage::kMediaBox, GOVPBSSize(595, 842), 5, false);
    EXPECT_EQ(Picked(equal, {"/MediaBox [0 0 598 840]", "/MediaBox [0 0 601 842]", "/MediaBox [10 10 605 852]"}),
              "101");
    GOVSelectByPageBox inverted(1, 1, GOPage::kMediaBox, GOVPBSSize(595, 842), 5, true);
    EXPECT_EQ(Picked(inverted, {"/MediaBox [0 0 598 840]", "/MediaBox [0 0 601 842]"}), "01");
    // "smaller than" 595 with tolerance 5: 589 passes, 590 does not; the
    // height is compared "not equal to" 0.
    GOVSelectByPageBox smaller(2, 0, GOPage::kMediaBox, GOVPBSSize(595, 0), 5, false);
    EXPECT_EQ(Picked(smaller, {"/MediaBox [0 0 589 100]", "/MediaBox [0 0 590 100]"}), "10");
    // "smaller than or equal to": 600 passes, 600.1 does not.
    GOVSelectByPageBox most(3, 3, GOPage::kMediaBox, GOVPBSSize(595, 842), 5, false);
    EXPECT_EQ(Picked(most, {"/MediaBox [0 0 600 800]", "/MediaBox [0 0 600.1 800]"}), "10");
}

TEST_F(GOVPageBoxSelectionsTest, ThePrototypePicksBoxesAboveFivePointsEachWay) {
    const GOVSelectByPageBox* prototype = dynamic_cast<const GOVSelectByPageBox*>(GOVRegistry::Find(4220));
    ASSERT_NE(prototype, nullptr);
    std::unique_ptr<GOVSelectByPageBox> select(static_cast<GOVSelectByPageBox*>(prototype->Clone()));
    EXPECT_EQ(Picked(*select, {"/MediaBox [0 0 5 100]", "/MediaBox [0 0 6 6]", "/MediaBox [0 0 100 5]",
                               "/MediaBox [0 0 595 842]"}),
              "0101");
    govdoctest::ExpectPrototype(4220, "Select by page size", 0x20);
    govdoctest::ExpectPrototype(3118, "Select page by its page box properties", 0x20);
    govdoctest::ExpectPrototype(4228, "Select pages with differing page boxes", 0x20);
    govdoctest::ExpectPrototype(4510, "Select by media box origin", 0x20);
}

TEST_F(GOVPageBoxSelectionsTest, BoxesAreCutToTheMediaBoxAndFallBackAsPDFSays) {
    // A crop box reaching beyond the media box measures its part inside.
    GOVSelectByPageBox crop(1, 1, GOPage::kCropBox, GOVPBSSize(595, 842), 0, false);
    EXPECT_EQ(Picked(crop, {"/MediaBox [0 0 595 842] /CropBox [-20 -20 700 900]", "/MediaBox [0 0 700 900]"}), "10");
    // A missing trim box is the crop box, or the media box without one.
    GOVSelectByPageBox trim(1, 1, GOPage::kTrimBox, GOVPBSSize(500, 700), 0, false);
    EXPECT_EQ(Picked(trim, {"/MediaBox [0 0 595 842] /CropBox [0 0 500 700]", "/MediaBox [0 0 500 700]",
                            "/MediaBox [0 0 595 842]"}),
              "110");
    // The rectangle test: equal within the tolerance (relation 1), or not (0).
    GOVSelectByPageBox same(1, GOPage::kMediaBox, GOVPBSRect(0, 0, 595, 842), 5, false);
    EXPECT_EQ(Picked(same, {"/MediaBox [5 -5 600 847]", "/MediaBox [5.01 0 595 842]"}), "10");
    GOVSelectByPageBox differs(0, GOPage::kMediaBox, GOVPBSRect(0, 0, 595, 842), 5, false);
    EXPECT_EQ(Picked(differs, {"/MediaBox [5 -5 600 847]", "/MediaBox [5.01 0 595 842]"}), "01");
}

TEST_F(GOVPageBoxSelectionsTest, ThePageAnswerReachesItsObjects) {
    GOVSelectByPageBox equal(1, 1, GOPage::kMediaBox, GOVPBSSize(595, 842), 5, false);
    std::string objects;
    EXPECT_EQ(Picked(equal, {"/MediaBox [0 0 595 842]", "/MediaBox [0 0 100 100]"}, "", &objects), "10");
    EXPECT_EQ(objects, "10");
    // The document is never picked, whatever the last page said.
    std::unique_ptr<GODocument> document = Open("doc.pdf", GOVPBSObjects({"/MediaBox [0 0 595 842]"}));
    EXPECT_FALSE(equal.SelectDocument(document.get()));
    EXPECT_FALSE(equal.GetLastResult());

    GOVSelectByPageBoxProps pageOnly(true, 666, GOPage::kTrimBox, 1, 0, 1, false);
    objects.clear();
    EXPECT_EQ(Picked(pageOnly, {"/MediaBox [0 0 9 9] /TrimBox [1 1 8 8]"}, "", &objects), "1");
    EXPECT_EQ(objects, "0");
    GOVSelectByPageBoxProps withObjects(false, 666, GOPage::kTrimBox, 1, 0, 1, false);
    objects.clear();
    EXPECT_EQ(Picked(withObjects, {"/MediaBox [0 0 9 9] /TrimBox [1 1 8 8]"}, "", &objects), "1");
    EXPECT_EQ(objects, "1");
}

TEST_F(GOVPageBoxSelectionsTest, BoxPropertiesByOption) {
    // 666: a crop box from the page tree counts; the other boxes only as the page's own.
    GOVSelectByPageBoxProps cropDefined(true, 666, GOPage::kCropBox, 1, 0, 1, false);
    EXPECT_EQ(Picked(cropDefined, {"", "/CropBox [0 0 50 50]"}, "/MediaBox [0 0 100 100] /CropBox [0 0 90 90]"), "11");
    GOVSelectByPageBoxProps trimMissing(true, 666, GOPage::kTrimBox, 1, 0, 1, true);
    EXPECT_EQ(Picked(trimMissing, {"", "/TrimBox [0 0 50 50]"}, "/MediaBox [0 0 100 100] /TrimBox [0 0 90 90]"),
              "10");
    // 667: crop and trim both defined and more than half a point apart.
    GOVSelectByPageBoxProps pair(true, 667, 101, 1, 0, 1, true);
    EXPECT_EQ(Picked(pair, {"/MediaBox [0 0 100 100] /CropBox [0 0 90 90] /TrimBox [0 0 90 90.4]",
                            "/MediaBox [0 0 100 100] /CropBox [0 0 90 90] /TrimBox [0 0 90 90.6]",
                            "/MediaBox [0 0 100 100] /TrimBox [0 0 50 50]"}),
              "010");
    GOVSelectByPageBoxProps otherPair(true, 667, 103, 1, 0, 1, true);
    EXPECT_EQ(Picked(otherPair, {"/MediaBox [0 0 100 100] /CropBox [0 0 90 90] /TrimBox [0 0 50 50]"}), "0");
    // 668: a crop box 1 point wider than the media box on the right; 0.5 point.
    GOVSelectByPageBoxProps outside(true, 668, GOPage::kCropBox, 1, 0, 1, true);
    EXPECT_EQ(Picked(outside, {"/MediaBox [0 0 595 842] /CropBox [0 0 596 842]",
                               "/MediaBox [0 0 595 842] /CropBox [0 0 595.5 842]",
                               "/MediaBox [0 0 595 842] /CropBox [-0.6 0 595 842]"}),
              "101");
    // 669: a bleed of 9 points on three sides and 8.4 or 8.6 on the fourth,
    // "more than or equal to" 9 points.
    GOVSelectByPageBoxProps bleed(true, 669, 1, GOPage::kTrimBox, 9, 5, true);
    EXPECT_EQ(Picked(bleed, {"/MediaBox [0 0 100 100] /BleedBox [1 1 99 99] /TrimBox [10 10 90 90.6]",
                             "/MediaBox [0 0 100 100] /BleedBox [1 1 99 99] /TrimBox [10 10 90 90.4]",
                             "/MediaBox [0 0 100 100] /BleedBox [1 1 99 99] /TrimBox [10 10 90 90]"}),
              "011");
    // An unknown option selects nothing.
    GOVSelectByPageBoxProps unknown(true, 700, 1, 1, 0, 1, true);
    EXPECT_EQ(Picked(unknown, {"/MediaBox [0 0 100 100]"}), "0");
}

TEST_F(GOVPageBoxSelectionsTest, SizeDifferencesAndTheMediaBoxOrigin) {
    const std::vector<std::string> page = {"/MediaBox [0 0 620 862] /TrimBox [10 10 605 852]"};
    GOVSelectDiffPageBoxes expected(GOPage::kMediaBox, GOPage::kTrimBox, GOVPBSSize(25, 20));
    EXPECT_EQ(Picked(expected, page), "0");
    GOVSelectDiffPageBoxes other(GOPage::kMediaBox, GOPage::kTrimBox, GOVPBSSize(20, 20));
    EXPECT_EQ(Picked(other, page), "1");
    GOVSelectMediaBoxOrigin origin;
    EXPECT_EQ(Picked(origin, {"/MediaBox [0 0.0001 595 842]", "/MediaBox [0 0 595 842]", "/MediaBox [-1 0 5 5]"}),
              "101");
}

// Boxes no sane file has: each selection answers, and answers alike twice.
TEST_F(GOVPageBoxSelectionsTest, HostileBoxesGetADefiniteAnswer) {
    const std::vector<std::string> pages = {
        "/MediaBox [-" + GOVPBSHuge() + " -" + GOVPBSHuge() + " " + GOVPBSHuge() + " " + GOVPBSHuge() + "]",
        "/MediaBox [595 842 0 0]",
        "/MediaBox [0 0 595 842] /CropBox [" + GOVPBSHuge() + " " + GOVPBSHuge() + " -" + GOVPBSHuge() + " -" + GOVPBSHuge() + "] /TrimBox [500 500 10 10]",
        "/MediaBox [0 0 " + GOVPBSHuge() + " " + GOVPBSHuge() + "] /BleedBox [-" + GOVPBSHuge() + " -" + GOVPBSHuge() + " " + GOVPBSHuge() + " " + GOVPBSHuge() + "] /TrimBox [0 0 " + GOVPBSHuge() + " " + GOVPBSHuge() + "]",
        "/MediaBox [0 0 0 0]",
        "/MediaBox [(a) /b 3]",
    };
    // Sides of 1e308 give an unbounded width, larger than anything; the
    // inverted media box is measured as stored, with a negative width; an
    // inverted box cut to the media box leaves nothing.
    GOVSelectByPageBox larger(4, 4, GOPage::kMediaBox, GOVPBSSize(1e6, 1e6), 0, false);
    EXPECT_EQ(Picked(larger, pages), "100100");
    GOVSelectByPageBox notEqual(0, 0, GOPage::kMediaBox, GOVPBSSize(595, 842), 0, false);
    EXPECT_EQ(Picked(notEqual, pages), "110111");
    GOVSelectByPageBox emptyCrop(1, 1, GOPage::kCropBox, GOVPBSSize(0, 0), 0, false);
    EXPECT_EQ(Picked(emptyCrop, pages), "011011");
    GOVSelectDiffPageBoxes diff(GOPage::kMediaBox, GOPage::kCropBox, GOVPBSSize(0, 0));
    EXPECT_EQ(Picked(diff, pages), "111000");
    for (int32_t option : {666, 667, 668, 669}) {
        for (int32_t compare : {1, 2, 3, 4, 5, 6}) {
            GOVSelectByPageBoxProps props(true, option, option == 667 ? 101 : GOPage::kCropBox, GOPage::kTrimBox, 9,
                                          compare, true);
            const std::string first = Picked(props, pages);
            EXPECT_EQ(Picked(props, pages), first) << option << " " << compare;
            EXPECT_EQ(first.size(), pages.size());
        }
    }
    GOVSelectMediaBoxOrigin origin;
    EXPECT_EQ(Picked(origin, pages), "110000");
}

TEST_F(GOVPageBoxSelectionsTest, TheStoredFormKeepsVersionOneWhereItCan) {
    GOVSelectByPageBox sameInverted(1, 1, GOPage::kTrimBox, GOVPBSSize(595, 842), 3, true);
    GOValueDict first;
    first.SetDict(GADict(Doc(), kGADirect));
    sameInverted.SaveParameters(first);
    EXPECT_EQ(govdoctest::StoredVersions(first), std::vector<int32_t>({1}));
    EXPECT_FALSE(first.Has(7));
    EXPECT_FALSE(first.Has(8));
    GOVSelectByPageBox loaded(0, 0, GOPage::kMediaBox, GOVPBSSize(), 5, false);
    loaded.LoadParameters(first);
    EXPECT_EQ(loaded.GetPageBoxType(), GOPage::kTrimBox);
    EXPECT_EQ(loaded.GetSelectTypeWidth(), 1);
    EXPECT_EQ(loaded.GetSelectTypeHeight(), 1);
    EXPECT_TRUE(loaded.GetInvert());
    EXPECT_TRUE(loaded.GetCheckSize());
    EXPECT_DOUBLE_EQ(loaded.GetTolerance(), 3);
    EXPECT_DOUBLE_EQ(loaded.GetPageBoxSize().width, 595);
    EXPECT_DOUBLE_EQ(loaded.GetPageBoxSize().height, 842);

    GOVSelectByPageBox plain(1, 1, GOPage::kTrimBox, GOVPBSSize(595, 842), 3, false);
    GOValueDict second;
    second.SetDict(GADict(Doc(), kGADirect));
    plain.SaveParameters(second);
    EXPECT_EQ(govdoctest::StoredVersions(second), std::vector<int32_t>({2}));
    EXPECT_TRUE(second.Has(7));
    EXPECT_TRUE(second.Has(8));
    loaded.LoadParameters(second);
    EXPECT_FALSE(loaded.GetInvert());

    GOVSelectByPageBox mixed(2, 4, GOPage::kMediaBox, GOVPBSSize(3, 4), 1, true);
    GOValueDict third;
    third.SetDict(GADict(Doc(), kGADirect));
    mixed.SaveParameters(third);
    third.Remove(8);
    loaded.LoadParameters(third);
    EXPECT_EQ(loaded.GetSelectTypeWidth(), 2);
    EXPECT_EQ(loaded.GetSelectTypeHeight(), 4);
    EXPECT_TRUE(loaded.GetInvert());
    EXPECT_TRUE(loaded.GetCheckSize());
    EXPECT_DOUBLE_EQ(loaded.GetPageBoxSize().height, 4);
    GOVSelectByPageBox rect(0, GOPage::kBleedBox, GOVPBSRect(1, 2, 3, 4), 1, true);
    GOValueDict fourth;
    fourth.SetDict(GADict(Doc(), kGADirect));
    rect.SaveParameters(fourth);
    EXPECT_EQ(govdoctest::StoredVersions(fourth), std::vector<int32_t>({1}));
    loaded.LoadParameters(fourth);
    EXPECT_FALSE(loaded.GetCheckSize());
    EXPECT_EQ(loaded.GetSelectTypeHeight(), 0);
    EXPECT_DOUBLE_EQ(loaded.GetPageBoxRect().top, 4);

    GOVSelectByPageBoxProps props(false, 669, 2, 4, 9, 5, false);
    GOValueDict stored;
    stored.SetDict(GADict(Doc(), kGADirect));
    props.SaveParameters(stored);
    GOVSelectByPageBoxProps readBack(true, 666, 1, 1, 0, 1, true);
    readBack.LoadParameters(stored);
    EXPECT_EQ(readBack.GetSelectOption(), 669);
    EXPECT_EQ(readBack.GetPageBox(), 2);
    EXPECT_EQ(readBack.GetPageBox2(), 4);
    EXPECT_DOUBLE_EQ(readBack.GetPoints(), 9);
    EXPECT_EQ(readBack.GetCompareOperation(), 5);
    EXPECT_FALSE(readBack.GetSelectIfBoxNotDefined());
    EXPECT_FALSE(readBack.GetSelectPageObjOnly());
    // Without key 7 the objects are selected as well.
    GOVSelectByPageBoxProps pageOnly(true, 666, 1, 1, 0, 1, true);
    GOValueDict old;
    old.SetDict(GADict(Doc(), kGADirect));
    pageOnly.SaveParameters(old);
    old.Remove(7);
    GOVSelectByPageBoxProps fromOld(true, 666, 1, 1, 0, 1, true);
    fromOld.LoadParameters(old);
    EXPECT_FALSE(fromOld.GetSelectPageObjOnly());

    GOVSelectDiffPageBoxes diff(5, 4, GOVPBSSize(9, 8));
    GOValueDict diffStored;
    diffStored.SetDict(GADict(Doc(), kGADirect));
    diff.SaveParameters(diffStored);
    GOVSelectDiffPageBoxes diffBack(1, 1, GOVPBSSize());
    diffBack.LoadParameters(diffStored);
    EXPECT_EQ(diffBack.GetPageBoxType1(), 5);
    EXPECT_EQ(diffBack.GetPageBoxType2(), 4);
    EXPECT_DOUBLE_EQ(diffBack.GetDifference().height, 8);
}

TEST_F(GOVPageBoxSelectionsTest, NamedParametersAreTakenOnlyWithTheirType) {
    GOVSelectByPageBox select(1, 1, GOPage::kMediaBox, GOVPBSSize(595, 842), 5, false);
    select.SetParameter(GBuffer("Tolerance"), GValue(int32_t(2)));
    select.SetParameter(GBuffer("SelectTypeWidth"), GValue(int32_t(4)));
    select.SetParameter(GBuffer("PageBoxSize"), GValue(GOVPBSSize(10, 20)));
    select.ApplyParameters();
    EXPECT_DOUBLE_EQ(select.GetTolerance(), 5);
    EXPECT_EQ(select.GetSelectTypeWidth(), 4);
    EXPECT_DOUBLE_EQ(select.GetPageBoxSize().height, 20);
}

}  // namespace

namespace {

// pdfinfo -box: for each page (1-based) and box name, its four numbers.
std::map<std::pair<int32_t, std::string>, GOVPBSRect> GOVPBSPdfinfoBoxes(const std::string& output) {
    std::map<std::pair<int32_t, std::string>, GOVPBSRect> boxes;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        int32_t page = 0;
        char name[16] = {0};
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(line.c_str(), "Page %d %15[A-Za-z]: %lf %lf %lf %lf", &page, name, &x0, &y0, &x1, &y1) == 6)
            boxes[{page, name}] = GOVPBSRect(x0, y0, x1, y1);
    }
    return boxes;
}

}  // namespace

// Over the corpus, what the selections measure of each box (cut to the
// media box) has the width and height pdfinfo -box gives. Where the two
// read a broken box by different rules they are left out: pdfinfo turns an
// inverted box round, passes over one without area, gives a page without a usable media box (none, or
// one without area) the Letter size, and replaces a box lying wholly
// outside the media box, which measures nothing here.
TEST_F(GOVPageBoxSelectionsTest, CorpusBoxSizesAgreeWithPdfinfo) {
    const std::vector<std::string> paths = ovtest::CorpusPdfFiles();
    if (paths.empty() || !ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs the corpus and pdfinfo";
    const struct {
        int32_t type;
        const char* name;
    } kinds[] = {{GOPage::kMediaBox, "MediaBox"},
                 {GOPage::kCropBox, "CropBox"},
                 {GOPage::kBleedBox, "BleedBox"},
                 {GOPage::kTrimBox, "TrimBox"},
                 {GOPage::kArtBox, "ArtBox"}};
    int32_t compared = 0, leftOut = 0;
    std::vector<std::string> differences;
    for (const std::string& path : paths) {
        std::unique_ptr<GODocument> document;
        int32_t count = 0;
        try {
            document.reset(new GODocument(GPathName(path.c_str())));
            count = std::min<int32_t>(document->GetPageCount(), 200);
        } catch (const GException&) {
            continue;
        }
        if (count <= 0) continue;
        std::string output;
        if (ovtest::RunToolCapture({"pdfinfo", "-box", "-f", "1", "-l", std::to_string(count), path}, output) != 0)
            continue;
        const auto theirs = GOVPBSPdfinfoBoxes(output);
        for (int32_t p = 0; p < count; ++p) {
            GSharedObject<GOPage> page;
            try {
                page = document->GetPage(p);
            } catch (const GException&) {
                continue;
            }
            const GOVPBSRect media = page->GetBox(GOPage::kMediaBox, false);
            if (!page->HasBox(GOPage::kMediaBox) || !(media.left < media.right) || !(media.bottom < media.top)) {
                ++leftOut;
                continue;
            }
            for (const auto& kind : kinds) {
                const auto found = theirs.find({p + 1, kind.name});
                if (found == theirs.end()) continue;
                const GOVPBSRect stored = page->GetBox(kind.type, false);
                if (!(stored.left < stored.right) || !(stored.bottom < stored.top) || !stored.Intersects(media)) {
                    ++leftOut;
                    continue;
                }
                const GOVPBSRect ours = GOVSelectByPageBox::MeasuredBox(page.Get(), kind.type);
                const double dw = GOVSelectByPageBox::Width(ours) - (found->second.right - found->second.left);
                const double dh = GOVSelectByPageBox::Height(ours) - (found->second.top - found->second.bottom);
                ++compared;
                if (std::fabs(dw) > 0.011 || std::fabs(dh) > 0.011)
                    differences.push_back(path + " page " + std::to_string(p + 1) + " " + kind.name + ": " +
                                          std::to_string(GOVSelectByPageBox::Width(ours)) + " x " +
                                          std::to_string(GOVSelectByPageBox::Height(ours)));
            }
        }
    }
    EXPECT_GT(compared, 500);
    EXPECT_LT(leftOut, compared / 10 + 1);
    for (const std::string& difference : differences) ADD_FAILURE() << difference;
}
