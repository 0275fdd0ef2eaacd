// The page box change: given rectangles within the tolerance left alone,
// missing boxes added, boxes grown by margins, mirrored on even pages,
// copied from other boxes and fitted to the selection; the largest and
// smallest page size; removal; pages that do not differ; user units that
// are no usable factor and boxes beyond every limit; the stored versions;
// and, over the corpus, the boxes written compared with pdfinfo and the
// files checked by qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAArray.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "XAReportRecordCursor.h"
#include "GException.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVChangePageBox.h"
#include "GOVDocumentSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVPageTestPages.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GValue.h"
#include "OvTestSupport.h"

namespace {

using GOVCPBRect = GOVChangePageBox::Rect;

std::string GOVCPBText(const GOVCPBRect& r) {
    char text[160];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", r.left, r.bottom, r.right, r.top);
    return text;
}

// 10^308 written out: PDF numbers have no exponents.
std::string GOVCPBHuge() { return "1" + std::string(308, '0') + ".0"; }

// Keeps the lines written to it.
class GOVCPBLines : public GODBInterpreter {
public:
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + govdoctest::UTF8(text) + " x" + std::to_string(count));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + govdoctest::UTF8(text));
    }
    void WriteObjectLine(int32_t, const GString&, int32_t, int32_t, const Box&, int32_t) override {}
    std::vector<std::string> lines;
};

class GOVChangePageBoxTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> Pages(const std::vector<govpages::PageSpec>& pages) {
        return Open("boxes" + std::to_string(fCount++) + ".pdf", govpages::Objects(pages));
    }
    // Runs the fix with logging on; the number of hits it recorded.
    static size_t Run(GOVisitorBase& fix, GODocument& document) {
        govdoctest::RunVisitorOverPages(fix, document);
        size_t hits = 0;
        for (const std::string& value : govdoctest::Logged(fix))
            if (value.compare(0, 10, "Instances=") == 0) ++hits;
        return hits;
    }
    static size_t Failures(GOVChangePageBox& fix) {
        size_t hits = 0;
        for (const std::string& value : govdoctest::Logged(fix, fix.GetFailureConfiguration()))
            if (value.compare(0, 10, "Instances=") == 0) ++hits;
        return hits;
    }
    static std::string Box(GODocument& document, int32_t page, int32_t type) {
        GSharedObject<GOPage> p = document.GetPage(page);
        return GOVCPBText(p->GetBox(type, false));
    }
    static bool Has(GODocument& document, int32_t page, int32_t type) { return document.GetPage(page)->HasBox(type); }
    template <class T>
    static void Set(GOVisitorBase& visitor, const char* name, const T& value) {
        visitor.ReplaceParameter(GBuffer(name), GValue(value));
        visitor.ApplyParameters();
    }
    // The boxes pdfinfo reads on the file's first page.
    static std::string PdfinfoBox(const std::string& file, const std::string& name) {
        std::string output;
        ovtest::RunToolCapture({"pdfinfo", "-box", file}, output);
        std::istringstream numbers(govdoctest::ToolLine(output, name));
        GOVCPBRect r;
        if (!(numbers >> r.left >> r.bottom >> r.right >> r.top)) return "none";
        return GOVCPBText(r);
    }
    static bool QpdfClean(const std::string& file) {
        std::string output;
        const int status = ovtest::RunToolCapture({"qpdf", "--check", file}, output);
        return status == 0 || status == 3;
    }
    int fCount = 0;
};

TEST_F(GOVChangePageBoxTest, AGivenRectangleWithinTheToleranceIsNotWrittenButAMissingBoxIs) {
    std::unique_ptr<GODocument> near = Pages({{"/MediaBox [0 0 612 792] /CropBox [0 0 612.05 792]", ""}});
    GOVChangePageBox crop(2, 0, 0, 612, 792, 0, 0, 0.1, 1, 0);
    EXPECT_EQ(crop.GetIdentityCode(), 1045);
    EXPECT_EQ(Run(crop, *near), 0u);
    EXPECT_EQ(Box(*near, 0, GOPage::kCropBox), "0.00 0.00 612.05 792.00");

    std::unique_ptr<GODocument> missing = Pages({{"/MediaBox [0 0 612 792]", ""}});
    GOVChangePageBox add(2, 0, 0, 612, 792, 0, 0, 0.1, 1, 0);
    EXPECT_FALSE(Has(*missing, 0, GOPage::kCropBox));
    // One hit for the page, one with the dimensions.
    EXPECT_EQ(Run(add, *missing), 2u);
    EXPECT_TRUE(Has(*missing, 0, GOPage::kCropBox));
    EXPECT_EQ(Box(*missing, 0, GOPage::kCropBox), "0.00 0.00 612.00 792.00");
    const std::string saved = Save(*missing, "added.pdf");
    EXPECT_TRUE(QpdfClean(saved));
    EXPECT_EQ(PdfinfoBox(saved, "CropBox"), "0.00 0.00 612.00 792.00");

    // A rectangle without extent is refused before any run.
    GOVChangePageBox empty(2, 0, 0, 0, 792, 0, 0, 0.1, 1, 0);
    GString message;
    EXPECT_FALSE(empty.IsReady(message));
}

TEST_F(GOVChangePageBoxTest, MarginsAndTheirStoredVersions) {
    std::unique_ptr<GODocument> document = Pages({{"/MediaBox [0 0 612 792] /TrimBox [10 10 600 780]", ""}});
    GOVChangePageBox trim(4, 0, 0, 612, 792, 0, 0, 0.1, 1, 0);
    trim.SetType(GOVChangePageBox::kResize, 1);
    trim.SetResize(3, 3, 3, 3);
    // One hit for the page, one with the margins.
    EXPECT_EQ(Run(trim, *document), 2u);
    EXPECT_EQ(Box(*document, 0, GOPage::kTrimBox), "7.00 7.00 603.00 783.00");
    GString description;
    trim.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description).find("Resize trim box by ("), 0u) << govdoctest::UTF8(description);

    GOValueDict stored(GADict(Doc(), kGADirect));
    trim.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{2});
    GPointBase<double> size;
    ASSERT_TRUE(stored.GetPoint(6, size));
    EXPECT_EQ(size.x, 3);
    EXPECT_EQ(size.y, 3);
    EXPECT_FALSE(stored.Has(19));
    Set(trim, "IgnoreUserUnit", false);
    GOValueDict units(GADict(Doc(), kGADirect));
    trim.SaveParameters(units);
    EXPECT_EQ(govdoctest::StoredVersions(units), std::vector<int32_t>{3});

    trim.SetResize(3, 5, 3, 3);
    GOValueDict asymmetric(GADict(Doc(), kGADirect));
    trim.SaveParameters(asymmetric);
    EXPECT_EQ(govdoctest::StoredVersions(asymmetric), std::vector<int32_t>{6});
    EXPECT_FALSE(asymmetric.Has(6));
    GOVChangePageBox back(4, 0, 0, 1, 1, 0, 0, 0.5, 0, 1);
    back.LoadParameters(asymmetric);
    EXPECT_EQ(back.GetType(), GOVChangePageBox::kResize);
    EXPECT_EQ(back.GetPrecision(), 0.1);
    EXPECT_FALSE(back.GetIgnoreUserUnit());
    GOValueDict again(GADict(Doc(), kGADirect));
    back.SaveParameters(again);
    double right = 0;
    ASSERT_TRUE(again.GetDouble(21, right));
    EXPECT_EQ(right, 5);

    // Version 1: key 6 gives all four margins and the later settings take
    // the values that version implied.
    GOValueDict old(GADict(Doc(), kGADirect));
    GOVDocumentSupport::StoreVersion(old, 1);
    old.PutLong(1, 2);
    old.PutLong(2, 4);
    old.PutPoint(6, GPointBase<double>(2, 4));
    GOVChangePageBox first(4, 0, 0, 1, 1, 3, 1, 0.5, 0, 0);
    first.LoadParameters(old);
    EXPECT_EQ(first.GetTransformType(), 0);
    EXPECT_FALSE(first.GetMirrorMargins());
    EXPECT_TRUE(first.GetAddMissingBox());
    EXPECT_TRUE(first.GetAdjustBoxes());
    EXPECT_EQ(first.GetPrecision(), 0.1);
    // A version this class does not know leaves everything alone.
    GOValueDict newer(GADict(Doc(), kGADirect));
    GOVDocumentSupport::StoreVersion(newer, 7);
    newer.PutLong(1, 3);
    first.LoadParameters(newer);
    EXPECT_EQ(first.GetType(), GOVChangePageBox::kResize);
}

TEST_F(GOVChangePageBoxTest, MirroredMarginsOnTheSecondPage) {
    const govpages::PageSpec page{"/MediaBox [0 0 612 792] /TrimBox [20 0 580 792]", ""};
    std::unique_ptr<GODocument> document = Pages({page, page});
    GOVChangePageBox trim(4, 20, 0, 580, 792, 0, 1, 0.1, 1, 0);
    EXPECT_EQ(Run(trim, *document), 2u);
    EXPECT_EQ(Box(*document, 0, GOPage::kTrimBox), "20.00 0.00 580.00 792.00");
    EXPECT_EQ(Box(*document, 1, GOPage::kTrimBox), "32.00 0.00 592.00 792.00");
}

TEST_F(GOVChangePageBoxTest, LargestAndSmallestPageSize) {
    std::unique_ptr<GODocument> document = Pages({{"/MediaBox [0 0 595 842]", ""},
                                                  {"/MediaBox [0 0 612 792]", ""},
                                                  {"/MediaBox [10 10 622 852]", ""}});
    GOVChangePageBox largest(GOVChangePageBox::kLargest, GOPage::kMediaBox, 0, 0.1, 0, 1, 0);
    EXPECT_EQ(largest.GetIdentityCode(), GOVChangePageBox::kLargestIdentity);
    Run(largest, *document);
    EXPECT_EQ(GOVCPBText(largest.GetNewPageBoxRect()), "0.00 0.00 612.00 842.00");
    EXPECT_EQ(Box(*document, 0, GOPage::kMediaBox), "0.00 0.00 612.00 842.00");
    EXPECT_EQ(Box(*document, 1, GOPage::kMediaBox), "0.00 0.00 612.00 842.00");
    // Already 612 by 842: its origin does not count.
    EXPECT_EQ(Box(*document, 2, GOPage::kMediaBox), "10.00 10.00 622.00 852.00");

    std::unique_ptr<GODocument> sizes = Pages({{"/MediaBox [0 0 595 842]", ""}, {"/MediaBox [0 0 612 792]", ""}});
    GOVChangePageBox smallest(GOVChangePageBox::kSmallest, GOPage::kMediaBox, 0, 0.1, 0, 1, 0);
    Run(smallest, *sizes);
    EXPECT_EQ(Box(*sizes, 0, GOPage::kMediaBox), "0.00 0.00 595.00 792.00");
    EXPECT_EQ(Box(*sizes, 1, GOPage::kMediaBox), "0.00 0.00 595.00 792.00");
}

TEST_F(GOVChangePageBoxTest, RemovalAndPagesThatDoNotDiffer) {
    std::unique_ptr<GODocument> document =
        Pages({{"/MediaBox [0 0 612 792]", ""}, {"/MediaBox [0 0 612 792] /TrimBox [5 5 600 780]", ""}});
    GOVChangePageBox remove(GOVChangePageBox::kRemove, GOPage::kTrimBox, 4, 0.1, 1, 1, 0);
    EXPECT_EQ(remove.GetIdentityCode(), 3131);
    EXPECT_EQ(remove.GetTransformType(), 0);
    EXPECT_EQ(Run(remove, *document), 1u);
    EXPECT_FALSE(Has(*document, 0, GOPage::kTrimBox));
    EXPECT_FALSE(Has(*document, 1, GOPage::kTrimBox));

    std::unique_ptr<GODocument> same = Pages(govpages::Plain(3));
    GOVChangePageBox resize(1, 0, 0, 500, 700, 0, 0, 0.1, 1, 0);
    resize.SetOnlyIfPagesDiffer(true);
    EXPECT_EQ(Run(resize, same.operator*()), 0u);
    for (int32_t p = 0; p < 3; ++p) EXPECT_EQ(Box(*same, p, GOPage::kMediaBox), "0.00 0.00 612.00 792.00");
    std::unique_ptr<GODocument> differ = Pages({{"/MediaBox [0 0 612 792]", ""}, {"/MediaBox [0 0 595 842]", ""}});
    GOVChangePageBox equalise(1, 0, 0, 500, 700, 0, 0, 0.1, 1, 0);
    equalise.SetOnlyIfPagesDiffer(true);
    Run(equalise, *differ);
    EXPECT_EQ(Box(*differ, 1, GOPage::kMediaBox), "0.00 0.00 500.00 700.00");
    GOValueDict stored(GADict(Doc(), kGADirect));
    equalise.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{5});
}

TEST_F(GOVChangePageBoxTest, OtherBoxesAndTheSelection) {
    std::unique_ptr<GODocument> document =
        Pages({{"/MediaBox [0 0 612 792] /TrimBox [30 40 500 600]", "100 100 50 60 re f 300 300 10 10 re f"},
               {"/MediaBox [0 0 612 792]", "0 0 10 10 re f"}});
    GOVChangePageBox copy(2, 0, 0, 612, 792, 0, 0, 0.1, 1, 0);
    copy.SetType(GOVChangePageBox::kOtherBox, GOPage::kTrimBox);
    Run(copy, *document);
    EXPECT_EQ(Box(*document, 0, GOPage::kCropBox), "30.00 40.00 500.00 600.00");

    // Fitted to the one selected rectangle of page 1, 2 points around it;
    // page 2 holds no selected object and keeps its box.
    GOVTable chain;
    chain.Append(new govfixture::PickSelect([](GOObject* object) {
        auto* path = dynamic_cast<GOPath*>(object);
        if (!path) return false;
        GRectBase<double> box;
        path->GetBoundingBox(box);
        return box.left == 100;
    }));
    auto* fit = new GOVChangePageBox(4, 0, 0, 612, 792, 0, 0, 0.1, 1, 0);
    fit->SetType(GOVChangePageBox::kSelection, GOPage::kMediaBox);
    fit->SetAround(2, 2, 2, 2);
    chain.Append(fit);
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(Box(*document, 0, GOPage::kTrimBox), "98.00 98.00 152.00 162.00");
    EXPECT_FALSE(Has(*document, 1, GOPage::kTrimBox));
}

// A /UserUnit that is no usable factor counts as 1; a real one divides the
// sizes measured in points; a box that would leave every limit is not
// written and the page is recorded as failed.
TEST_F(GOVChangePageBoxTest, UserUnitsAndBoxesBeyondEveryLimit) {
    struct Row {
        std::string unit;
        const char* first;
        const char* second;
        size_t failed;
    };
    const char* const unchanged = "0.00 0.00 612.00 792.00";
    const char* const smaller = "0.00 0.00 500.00 700.00";
    const std::vector<Row> rows = {{"0", unchanged, unchanged, 0},
                                   {"-1", unchanged, unchanged, 0},
                                   {"/NaN", unchanged, unchanged, 0},
                                   {"(NaN)", unchanged, unchanged, 0},
                                   {"0.5", smaller, "0.00 0.00 1000.00 1400.00", 0},
                                   {"2", "0.00 0.00 1224.00 1584.00", unchanged, 0},
                                   {"0.000001", smaller, unchanged, 1},
                                   // 1e-300 written out.
                                   {"0." + std::string(299, '0') + "1", smaller, unchanged, 1}};
    for (const Row& row : rows) {
        std::unique_ptr<GODocument> document =
            Pages({{"/MediaBox [0 0 500 700]", ""}, {std::string("/MediaBox [0 0 612 792] /UserUnit ") + row.unit, ""}});
        GOVChangePageBox largest(GOVChangePageBox::kLargest, GOPage::kMediaBox, 0, 0.1, 0, 0, 0);
        Run(largest, *document);
        EXPECT_EQ(Box(*document, 0, GOPage::kMediaBox), row.first) << row.unit.substr(0, 12);
        EXPECT_EQ(Box(*document, 1, GOPage::kMediaBox), row.second) << row.unit.substr(0, 12);
        EXPECT_EQ(Failures(largest), row.failed) << row.unit.substr(0, 12);
    }
    // A bare NaN is no PDF number: the page is read without that entry, as
    // readers read it, so the second page has no user unit and is the
    // largest.
    std::unique_ptr<GODocument> unreadable =
        Pages({{"/MediaBox [0 0 500 700]", ""}, {"/MediaBox [0 0 612 792] /UserUnit NaN", ""}});
    GOVTable chain;
    chain.Append(new GOVChangePageBox(GOVChangePageBox::kLargest, GOPage::kMediaBox, 0, 0.1, 0, 0, 0));
    GOVDefaultActor actor;
    actor.Run(unreadable.get(), chain, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(Box(*unreadable, 0, GOPage::kMediaBox), unchanged);
    EXPECT_EQ(Box(*unreadable, 1, GOPage::kMediaBox), unchanged);
    EXPECT_TRUE(unreadable->GetGADoc().WasRepaired());

    // The given rectangle is in points too; a change that would leave the
    // limit is a failure, not a change.
    std::unique_ptr<GODocument> tiny = Pages({{"/MediaBox [0 0 612 792] /UserUnit 0.000000000001", ""}});
    GOVChangePageBox given(1, 0, 0, 500, 700, 0, 0, 0.1, 1, 0);
    Set(given, "IgnoreUserUnit", false);
    EXPECT_EQ(Run(given, *tiny), 0u);
    EXPECT_EQ(Failures(given), 1u);
    EXPECT_EQ(Box(*tiny, 0, GOPage::kMediaBox), "0.00 0.00 612.00 792.00");
    // Margins are in the page's own units: a unit of 2 leaves them as given.
    std::unique_ptr<GODocument> doubled = Pages({{"/MediaBox [0 0 612 792] /UserUnit 2", ""}});
    GOVChangePageBox grow(1, 0, 0, 612, 792, 0, 0, 0.1, 1, 0);
    grow.SetType(GOVChangePageBox::kResize, 1);
    grow.SetResize(10, 10, 10, 10);
    Set(grow, "IgnoreUserUnit", false);
    Run(grow, *doubled);
    EXPECT_EQ(Box(*doubled, 0, GOPage::kMediaBox), "-10.00 -10.00 622.00 802.00");

    // Boxes of 1e308: margins and mirroring keep every box finite, the
    // largest size leaves the limit on every page, and the file stays sound.
    const std::string huge = GOVCPBHuge();
    const govpages::PageSpec page{"/MediaBox [-" + huge + " 0 " + huge + " " + huge + "] /TrimBox [0 0 10 10]", ""};
    std::unique_ptr<GODocument> document = Pages({page, page});
    GOVChangePageBox mirror(4, 0, 0, 10, 10, 0, 1, 0.1, 1, 0);
    mirror.SetType(GOVChangePageBox::kResize, 1);
    mirror.SetResize(1, 1, 1, 1);
    Run(mirror, *document);
    for (int32_t p = 0; p < 2; ++p) {
        const GOVCPBRect trim = document->GetPage(p)->GetBox(GOPage::kTrimBox, false);
        EXPECT_TRUE(std::isfinite(trim.left) && std::isfinite(trim.right)) << p;
    }
    GOVChangePageBox largest(GOVChangePageBox::kLargest, GOPage::kMediaBox, 0, 0.1, 0, 0, 0);
    Run(largest, *document);
    EXPECT_EQ(Failures(largest), 2u);
    EXPECT_TRUE(QpdfClean(Save(*document, "huge.pdf")));
}

TEST_F(GOVChangePageBoxTest, StoredRecordsBecomeReportLines) {
    GOVCPBLines interpreter;
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    GAArray size(Doc(), kGADirect);
    for (double value : {612.0, 842.36}) size.Append(GANumber(Doc(), value, kGADirect));
    GADict changed(Doc(), kGADirect);
    changed.Put(key(17), size);
    changed.Put(key(8), GANumber(Doc(), 3, kGADirect));
    XAReportRecordCursor cursor;
    cursor.SetRecord(changed, Doc());
    GOVChangePageBox trim(4, 0, 0, 612, 792, 0, 0, 0.1, 1, 0);
    EXPECT_TRUE(trim.WriteRecordReport(cursor));
    GOVChangePageBox largest(GOVChangePageBox::kLargest, GOPage::kMediaBox, 0, 0.1, 0, 1, 0);
    GADict once(Doc(), kGADirect);
    once.Put(key(17), size);
    cursor.SetRecord(once, Doc());
    EXPECT_TRUE(largest.WriteRecordReport(cursor));
    GADict removed(Doc(), kGADirect);
    removed.Put(key(17), GAString(Doc(), govdoctest::Text("bleed"), kGADirect));
    cursor.SetRecord(removed, Doc());
    GOVChangePageBox remove(GOVChangePageBox::kRemove, GOPage::kBleedBox, 0, 0.1, 1, 1, 0);
    EXPECT_TRUE(remove.WriteRecordReport(cursor));
    GODBInterpreter::ExchangeCurrent(previous);
    EXPECT_EQ(interpreter.lines, (std::vector<std::string>{"301000 Changed trim box to (612, 842.4) pt x3",
                                                           "301000 Changed page size to (612, 842.4) pt",
                                                           "301000 Removed bleed box"}));
}

// Over the corpus: the crop box grown by 3 points on every side, as pdfinfo
// reads it from the saved file, and the saved file checked by qpdf.
TEST_F(GOVChangePageBoxTest, CorpusCropBoxesAgreeWithPdfinfo) {
    if (!ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "pdfinfo or qpdf missing";
    const std::vector<std::string> all = ovtest::CorpusPdfFiles();
    if (all.empty()) GTEST_SKIP() << "no corpus";
    int32_t compared = 0;
    for (size_t i = 0; i < all.size(); i += 8) {
        const std::string& file = all[i];
        const std::string before = PdfinfoBox(file, "CropBox");
        if (before == "none") continue;  // a file pdfinfo cannot read
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
            if (document->GetPageCount() < 1) continue;
        } catch (...) {
            continue;  // a file the engine refuses to open (encrypted, damaged)
        }
        // pdfinfo shows the crop box cut to the media box, as the fix reads it.
        GOVCPBRect crop;
        std::istringstream numbers(before);
        numbers >> crop.left >> crop.bottom >> crop.right >> crop.top;
        GOVChangePageBox grow(2, 0, 0, 1, 1, 0, 0, 0.1, 1, 0);
        grow.SetType(GOVChangePageBox::kResize, 1);
        grow.SetResize(3, 3, 3, 3);
        try {
            Run(grow, *document);
        } catch (...) {
            ADD_FAILURE() << file << " cannot be walked";
            continue;
        }
        const std::string saved = Save(*document, "corpus" + std::to_string(i) + ".pdf");
        EXPECT_TRUE(QpdfClean(saved)) << file;
        const std::string expected =
            GOVCPBText(GOVCPBRect(crop.left - 3, crop.bottom - 3, crop.right + 3, crop.top + 3));
        const std::string after = PdfinfoBox(saved, "CropBox");
        const std::string mediaAfter = PdfinfoBox(saved, "MediaBox");
        // pdfinfo cuts the crop box to the media box, so a grown box that
        // leaves the media box reads as the media box's side.
        if (after != expected) {
            std::istringstream a(after), m(mediaAfter);
            GOVCPBRect got, mb;
            a >> got.left >> got.bottom >> got.right >> got.top;
            m >> mb.left >> mb.bottom >> mb.right >> mb.top;
            const GOVCPBRect cut(std::max(crop.left - 3, mb.left), std::max(crop.bottom - 3, mb.bottom),
                                 std::min(crop.right + 3, mb.right), std::min(crop.top + 3, mb.top));
            EXPECT_EQ(after, GOVCPBText(cut)) << file;
        }
        ++compared;
    }
    EXPECT_GT(compared, 5);
}

}  // namespace
