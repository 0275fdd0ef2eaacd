// The measuring visitors over small files written object by object: empty
// and disjoint results, unbounded shadings, clips (selected or not), forms
// whose BBox cuts their content, forms that fail, forms used twice. Over
// the corpus, the fixed box cut to the CropBox must enclose every pixel
// that pdftoppm inks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GOForm.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOVBoundingBoxes.h"
#include "GOVCollectVisitors.h"
#include "GORenderTestSupport.h"
#include "GOVWalkTestSupport.h"
#include "GrRecordContext.h"
#include "GException.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;
using govwalktest::RectText;

namespace {

typedef GRectBase<double> Box;

const char* const kShading =
    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function << /FunctionType 2 /Domain [0 1] "
    "/C0 [1 0 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >>";

bool IsPath(GOObject* object) { return dynamic_cast<GOPath*>(object) != nullptr; }

}  // namespace

class GOVBoundingBoxesTest : public govfixture::FixtureTest {
protected:
    // Opens a one-page file with the content and keeps its page.
    GOPage& Load(const std::string& name, const std::string& resources, const std::string& content,
                 const std::vector<std::string>& more = {}) {
        std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(resources, 4),
                                           Stream("", content)};
        bodies.insert(bodies.end(), more.begin(), more.end());
        fDoc = Open(name, bodies);
        fPage = fDoc->GetPage(0);
        return *fPage;
    }
    void Select(std::function<bool(GOObject*)> pick) {
        govwalktest::SelectionMarker marker(pick);
        govwalktest::Walk(*fDoc, *fPage, marker);
    }
    std::string Fixed(bool selectedOnly, bool clipAware, std::string* common = nullptr) {
        GOVGetFixedBoundingBox visitor(selectedOnly, false, nullptr, nullptr);
        visitor.SetClipAware(clipAware);
        govwalktest::Walk(*fDoc, *fPage, visitor);
        Box box;
        EXPECT_TRUE(visitor.GetBoundingBox(box));
        if (common) {
            Box c;
            visitor.GetCommonBox(c);
            *common = RectText(c);
        }
        return RectText(box);
    }
    std::string Clipped(bool selectedOnly, bool clipToPage) {
        Box result;
        GOVGetClippedBoundingBox visitor(selectedOnly, clipToPage, &result);
        govwalktest::Walk(*fDoc, *fPage, visitor);
        return RectText(result);
    }

    std::unique_ptr<GODocument> fDoc;
    GSharedObject<GOPage> fPage;
};

TEST_F(GOVBoundingBoxesTest, AnEmptyPageLeavesTheBoxEmptyAndTheCommonBoxUnlimited) {
    Load("empty.pdf", "", "");
    Box callerBox, callerCommon(1, 2, 3, 4);
    GOVGetFixedBoundingBox visitor(false, false, &callerBox, &callerCommon);
    govwalktest::Walk(*fDoc, *fPage, visitor);
    Box box, common;
    EXPECT_TRUE(visitor.GetBoundingBox(box));
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_TRUE(visitor.GetCommonBox(common));
    EXPECT_TRUE(common.IsInfinite());
    EXPECT_EQ(RectText(callerCommon), "1 2 3 4");
}

TEST_F(GOVBoundingBoxesTest, DisjointObjectsMakeTheCommonBoxEmptyForGood) {
    Load("disjoint.pdf", "", "0 0 10 10 re f 50 50 10 10 re f 0 0 100 100 re f");
    Box callerBox, callerCommon(-1000, -1000, 1000, 1000);
    GOVGetFixedBoundingBox visitor(false, false, &callerBox, &callerCommon);
    govwalktest::Walk(*fDoc, *fPage, visitor);
    Box box, common;
    visitor.GetBoundingBox(box);
    EXPECT_TRUE(visitor.GetCommonBox(common));
    EXPECT_EQ(RectText(box), "0 0 100 100");
    EXPECT_TRUE(common.IsEmpty());
    EXPECT_EQ(RectText(callerBox), "0 0 100 100");
    EXPECT_TRUE(callerCommon.IsEmpty());
}

TEST_F(GOVBoundingBoxesTest, AnUnclippedShadingIsIgnoredByTheFixedBoxAndUnlimitsTheClippedOne) {
    Load("sh.pdf", "/Shading << /Sh 5 0 R >>", "10 10 20 20 re f /Sh sh q 5 5 50 50 re W n /Sh sh Q", {kShading});
    // The clipped shading counts with its clip's box.
    EXPECT_EQ(Fixed(false, false), "5 5 55 55");
    EXPECT_EQ(Fixed(false, true), "5 5 55 55");
    // Unless the CropBox limits it, the clipped result is unlimited.
    Box open;
    GOVGetClippedBoundingBox unclipped(false, false, &open);
    govwalktest::Walk(*fDoc, *fPage, unclipped);
    EXPECT_TRUE(open.IsInfinite());
    EXPECT_EQ(Clipped(false, true), "0 0 200 200");
}

TEST_F(GOVBoundingBoxesTest, ClipsAndSelectionsDecideWhatTheClippedBoxCounts) {
    struct Case {
        const char* name;
        const char* content;
        std::function<bool(GOObject*)> pick;
        const char* clipped;
        const char* fixed;
    } cases[] = {
        {"outside its clip", "q 0 0 10 10 re W n 50 50 10 10 re f Q", nullptr, "0 0 0 0", "50 50 60 60"},
        {"second sub-path selected", "0 0 10 10 re 50 50 10 10 re f",
         [](GOObject* o) {
             auto* sub = dynamic_cast<GOSubPath*>(o);
             if (!sub) return false;
             Box box;
             sub->GetBoundingBox(box);
             return box.left >= 50;
         },
         "50 50 60 60", "0 0 0 0"},
        {"unselected clip", "q 0 0 10 10 re W n 0 0 100 100 re f Q", IsPath, "0 0 100 100", "0 0 100 100"},
        {"selected clip", "q 0 0 10 10 re W n 0 0 100 100 re f Q", [](GOObject*) { return true; }, "0 0 10 10",
         "0 0 100 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("clips.pdf", "", c.content);
        if (c.pick) Select(c.pick);
        EXPECT_EQ(Clipped(c.pick != nullptr, false), c.clipped);
        EXPECT_EQ(Fixed(c.pick != nullptr, false), c.fixed);
    }
}

TEST_F(GOVBoundingBoxesTest, AFormBBoxThatCutsItsContentLimitsBothBoxes) {
    Load("form.pdf", "/XObject << /Fm 5 0 R >>", "q 1 0 0 1 10 10 cm /Fm Do Q",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [2 0 0 2 0 0]", "0 0 100 100 re f")});
    EXPECT_EQ(Clipped(false, false), "10 10 110 110");
    EXPECT_EQ(Fixed(false, true), "10 10 110 110");
    EXPECT_EQ(Fixed(false, false), "10 10 210 210");
    // Clipped to the page, the CropBox cuts it further.
    EXPECT_EQ(Clipped(false, true), "10 10 110 110");
}

TEST_F(GOVBoundingBoxesTest, AFailedWalkLeavesNoStaleClipForTheNextPage) {
    // On the first page a form with a BBox holds a form whose BBox cannot
    // be read: the outer form's clip must stay in force for the rest of its
    // content, and nothing of it may reach the second page, measured by
    // the same visitor.
    fDoc = Open("failing-form.pdf",
                {kCatalog, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Fm 6 0 R >> >> "
                 "/Contents 5 0 R >>",
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 8 0 R >>",
                 Stream("", "/Fm Do"), Stream("/Type /XObject /Subtype /Form /BBox [0 0 30 30] "
                                              "/Resources << /XObject << /Bad 7 0 R >> >>",
                                              "/Bad Do 0 0 100 100 re f"),
                 Stream("/Type /XObject /Subtype /Form /BBox [0 0 (x) 10]", "0 0 10 10 re f"),
                 Stream("", "150 150 60 60 re f")});
    GSharedObject<GOPage> first = fDoc->GetPage(0);
    GSharedObject<GOPage> second = fDoc->GetPage(1);
    Box clippedBox;
    GOVGetClippedBoundingBox clipped(false, false, &clippedBox);
    Box fixedBox;
    GOVGetFixedBoundingBox fixed(false, false, &fixedBox, nullptr);
    fixed.SetClipAware(true);
    for (GOVisitor* visitor : std::initializer_list<GOVisitor*>{&clipped, &fixed})
        govwalktest::Walk(*fDoc, *first, *visitor);
    EXPECT_EQ(RectText(clippedBox), "0 0 30 30");
    EXPECT_EQ(RectText(fixedBox), "0 0 30 30");
    for (GOVisitor* visitor : std::initializer_list<GOVisitor*>{&clipped, &fixed})
        govwalktest::Walk(*fDoc, *second, *visitor);
    EXPECT_EQ(RectText(clippedBox), "0 0 210 210");
    EXPECT_EQ(RectText(fixedBox), "0 0 210 210");
}

TEST_F(GOVBoundingBoxesTest, AFormWhoseBBoxCannotBeReadAtTheTopOfAPageEndsNothingButItsOwnClip) {
    // The failure is recorded while the unreadable form stands for what it
    // draws: the record must do without the form's box, and the walk goes
    // on through the form's content and the rest of the page.
    Load("unreadable-top.pdf", "/XObject << /Bad 5 0 R >>", "/Bad Do 50 50 10 10 re f",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 (x) 10]", "0 0 10 10 re f")});
    EXPECT_EQ(Clipped(false, false), "0 0 60 60");
    EXPECT_EQ(Fixed(false, true), "0 0 60 60");
    EXPECT_EQ(Fixed(false, false), "0 0 60 60");
    size_t failures = 0;
    GTable<GrRecordConfiguration*> configurations;
    fDatabase.CollectConfigurations(configurations);
    for (int32_t i = 0; i < configurations.Count(); ++i)
        if (configurations[i]->GetContext()->GetStringID() == 4309100)
            failures += grtest::RecordsOf(fDatabase, configurations[i]).size();
    EXPECT_GT(failures, 0u);
}

TEST_F(GOVBoundingBoxesTest, AnElementOfAFormUsedTwiceIsListedTwice) {
    Load("twice.pdf", "/XObject << /Fm 5 0 R >>", "/Fm Do q 1 0 0 1 100 0 cm /Fm Do Q",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "5 5 10 10 re f")});
    Select([](GOObject*) { return true; });
    for (int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode);
        GTable<GOVObjectBox> boxes;
        GOVGetObjectBBoxes visitor(&boxes, mode);
        govwalktest::Walk(*fDoc, *fPage, visitor);
        std::vector<std::string> paths;
        for (int32_t i = 0; i < boxes.Count(); ++i)
            if (IsPath(boxes[i].element)) paths.push_back(RectText(boxes[i].box));
        const std::vector<std::string> want =
            mode == 1 ? std::vector<std::string>{"5 5 15 15", "105 5 115 15"}
                      : std::vector<std::string>{"5 5 15 15", "5 5 15 15"};
        EXPECT_EQ(paths, want);
    }
}

TEST_F(GOVBoundingBoxesTest, CopiesKeepTheirSettingsAndStartWithoutClips) {
    Load("copy.pdf", "", "0 0 10 10 re f");
    Box box;
    GOVGetFixedBoundingBox original(false, false, &box, nullptr);
    original.SetClipAware(true);
    std::unique_ptr<GOVisitorBase> copy(original.Clone());
    govwalktest::Walk(*fDoc, *fPage, *copy);
    EXPECT_EQ(RectText(box), "0 0 10 10");
    EXPECT_EQ(copy->GetFamily(), GOVisitorBase::kFamilyInform);
    EXPECT_EQ(copy->GetChangeKinds(), 0);
}

namespace {

// The box in the pixels of a 72 dpi rendering of the page (top-left
// origin, the page's rotation applied), one pixel of slack around it.
struct InkWindow {
    double x0, y0, x1, y1;
};

InkWindow ToPixels(const Box& b, const Box& crop, int32_t rotate) {
    double x0, y0, x1, y1;
    switch (((rotate % 360) + 360) % 360) {
        case 90:
            x0 = b.bottom - crop.bottom, x1 = b.top - crop.bottom, y0 = b.left - crop.left, y1 = b.right - crop.left;
            break;
        case 180:
            x0 = crop.right - b.right, x1 = crop.right - b.left, y0 = b.bottom - crop.bottom, y1 = b.top - crop.bottom;
            break;
        case 270:
            x0 = crop.top - b.top, x1 = crop.top - b.bottom, y0 = crop.right - b.right, y1 = crop.right - b.left;
            break;
        default:
            x0 = b.left - crop.left, x1 = b.right - crop.left, y0 = crop.top - b.top, y1 = crop.top - b.bottom;
            break;
    }
    return InkWindow{std::floor(x0) - 1, std::floor(y0) - 1, std::ceil(x1) + 1, std::ceil(y1) + 1};
}

// The rendering of page `number` that pdftoppm wrote for `prefix`, whatever
// width it gave the page number.
bool ReadRendering(const std::string& prefix, int32_t number, gorendertest::Pnm& out) {
    for (int width = 1; width <= 4; ++width) {
        char name[32];
        std::snprintf(name, sizeof name, "-%0*d.pgm", width, number);
        if (gorendertest::ReadPnm(prefix + name, out)) return true;
    }
    return false;
}

// Pages whose ink the object model does not measure, with the reason: text
// whose glyphs cannot be measured yet, and content that the parser refuses
// by its rules (a malformed operator ends the parse there, and the walk that
// met the failure visits none of that content). Each stays listed only
// while it still fails.
const std::map<std::string, const char*> kUnmeasuredPages = {
    {"90ms_rksj_h_sample.pdf 1", "text in a CJK font without its program: its glyphs have no outlines to measure"},
    {"issue11555.pdf 1", "text in a CJK font without its program: its glyphs have no outlines to measure"},
    {"issue13343.pdf 1", "text in a CJK font without its program: its glyphs have no outlines to measure"},
    {"issue13343.pdf 2", "text in a CJK font without its program: its glyphs have no outlines to measure"},
    {"noembed-sjis.pdf 1", "text in a CJK font without its program: its glyphs have no outlines to measure"},
};

// Whether a text has glyphs (spaces aside) that its font cannot measure:
// their boxes are empty, and the text's box misses their ink.
bool HasUnmeasuredGlyphs(const GTable<GOVTextRecord>& texts) {
    for (int32_t t = 0; t < texts.Count(); ++t)
        for (int32_t c = 0; c < texts[t].chars.Count(); ++c) {
            const GOVCharRecord& ch = texts[t].chars[c];
            const bool empty = ch.right - ch.left < 0.01 || ch.top - ch.bottom < 0.01;
            // A space inks nothing: its box is rightly empty.
            if (empty && govdoctest::UTF8(ch.text) != " ") return true;
        }
    return false;
}

}  // namespace

// Every page of the corpus: the fixed box of all objects, cut to the
// CropBox, holds every pixel that pdftoppm inks at 72 dpi. Each file is
// opened once and rendered once, all its pages together.
TEST_F(GOVBoundingBoxesTest, TheFixedBoxHoldsWhatTheCorpusPagesInk) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no pdftoppm";
    int32_t checked = 0, unmeasured = 0;
    std::vector<std::string> faults;
    for (const std::string& file : files) {
        const std::string name = file.substr(file.find_last_of('/') + 1);
        ovtest::ScratchDir scratch;
        const std::string prefix = scratch.File("p");
        if (ovtest::RunTool({"pdftoppm", "-r", "72", "-gray", "-aa", "no", "-aaVector", "no", "-hide-annotations",
                             file, prefix}) != 0)
            continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (GException&) {
            continue;
        }
        const int32_t count = document->GetPageCount();
        for (int32_t i = 0; i < count; ++i) {
            gorendertest::Pnm image;
            if (!ReadRendering(prefix, i + 1, image) || image.depth != 1) continue;
            GSharedObject<GOPage> page;
            Box box, crop;
            int32_t rotate = 0;
            try {
                page = document->GetPage(i);
                crop = page->GetBox(GOPage::kCropBox, true);
                rotate = page->GetRotate();
            } catch (GException&) {
                continue;
            }
            // The visitors' handlers take every failure of the walk: one
            // that escapes them ends the page's walk, and is a fault.
            const std::string where = name + " " + std::to_string(i + 1);
            try {
                GOVGetFixedBoundingBox visitor(false, false, &box, nullptr);
                govwalktest::Walk(*document, *page, visitor);
                GTable<GOVTextRecord> texts;
                GOVCollectChars chars(&texts);
                govwalktest::Walk(*document, *page, chars);
                if (HasUnmeasuredGlyphs(texts)) {
                    ++unmeasured;
                    continue;
                }
            } catch (GException& e) {
                faults.push_back(where + ": the walk ended with " + std::to_string(e.GetID()));
                continue;
            }
            // Pages whose rendering is not one point a pixel (a user unit)
            // cannot be compared pixel by pixel.
            const bool turned = rotate % 180 != 0;
            const double wide = turned ? crop.top - crop.bottom : crop.right - crop.left;
            const double high = turned ? crop.right - crop.left : crop.top - crop.bottom;
            if (std::fabs(image.width - wide) > 1.5 || std::fabs(image.height - high) > 1.5) continue;
            ++checked;
            box.Intersect(crop);
            const InkWindow window = ToPixels(box, crop, rotate);
            int64_t outside = 0;
            for (int32_t y = 0; y < image.height; ++y)
                for (int32_t x = 0; x < image.width; ++x) {
                    if (image.pixels[static_cast<size_t>(y) * image.width + x] == 255) continue;
                    const bool inside = !box.IsEmpty() && x >= window.x0 && x < window.x1 && y >= window.y0 && y < window.y1;
                    if (!inside) ++outside;
                }
            const bool known = kUnmeasuredPages.count(where) > 0;
            if (known && outside == 0) faults.push_back(where + ": listed as unmeasured but holds its ink now");
            if (outside > 0 && !known)
                faults.push_back(name + " " + std::to_string(i + 1) + ": " + std::to_string(outside) + " pixels outside " +
                                 RectText(box));
        }
    }
    EXPECT_GT(checked, 0);
    std::string list;
    for (const std::string& fault : faults) list += fault + "\n";
    EXPECT_TRUE(faults.empty()) << checked << " pages checked, " << unmeasured << " with unmeasured glyphs\n" << list;
}
