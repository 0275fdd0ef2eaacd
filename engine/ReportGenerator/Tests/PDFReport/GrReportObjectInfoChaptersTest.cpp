// The font, image, OPI and layer chapters over information items: the rows
// of each kind with their values, flags and object links, the OPI rows by
// version, the layer rows by kind, occurrences without a type, and the
// image header that starts a new page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GrReportChaptersTestSupport.h"
#include "GrReportItem.h"
#include "GrReportObjectInfoChapters.h"
#include "GrValueBool.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"

namespace {

using grtest::U8;

std::shared_ptr<GrValue> Str(const char* text) { return std::make_shared<GrValueString>(GString(text)); }
std::shared_ptr<GrValue> Flag(bool value) { return std::make_shared<GrValueBool>(value); }
std::shared_ptr<GrValue> Number(double value) { return std::make_shared<GrValueNumber>(value); }
std::shared_ptr<GrValue> Size(double w, double h) { return std::make_shared<GrValueSize>(w, h); }
// OPIType and LayerType go in as string IDs, while the other texts in these tests are plain
// strings. The tests choose the expected rows by this ID.
std::shared_ptr<GrValue> TextID(int32_t id) { return std::make_shared<GrValueStringID>(id); }

// The three type names are the same in each record, so rows made from these records differ only by
// name, page and the three flags.
grtest::InfoRecord Font(int32_t page, const char* name, bool embedded, bool openType, bool subset) {
    return {page,
            {{"FontName", Str(name)},
             {"FontType", Str("Type 1")},
             {"BaseFontType", Str("Type 1C")},
             {"EncodingType", Str("Custom")},
             {"IsEmbedded", Flag(embedded)},
             {"IsOpenTypeEmbedded", Flag(openType)},
             {"IsSubset", Flag(subset)}}};
}

// Two values do not come out as they go in: 299.96 must be shown as 300 and the angle 12.34 as
// 12.3. One argument sets all six flags, so a test can check the flag columns in a loop.
grtest::InfoRecord Image(int32_t page, bool flags) {
    return {page,
            {{"ImageType", Str("JPEG")},
             {"PhysicalResolution", Size(640, 480)},
             {"EffectiveResolution", Size(300, 299.96)},
             {"BitsPerChannel", Number(8)},
             {"Angle", Number(12.34)},
             {"IsSkewed", Flag(flags)},
             {"IsFlipped", Flag(flags)},
             {"HasCustomTransfer", Flag(flags)},
             {"HasCustomHalftone", Flag(flags)},
             {"HasCustomBlackGeneration", Flag(flags)},
             {"HasCustomUnderColorRemoval", Flag(flags)}}};
}

}  // namespace

class GrReportObjectInfoChaptersTest : public grtest::InfoChapterTest {
protected:
    static int PageCount(const std::string& path) {
        GODocument document{GPathName(path.c_str())};
        return document.GetPageCount();
    }
    // One item of the category holding the records.
    GrReportItem& Item(int32_t category, const std::vector<grtest::InfoRecord>& records) {
        // Builds an item without running a report: a configuration in the main database carries
        // the category by name as a constant, and each record becomes one entry of the item.
        // Entries keep the order of the records, so the position in the list is the entry number
        // the tests pass to the chapter's methods.
        GrReportDatabase* database = fHolder->GetMain(true);
        GrRecordConfiguration* configuration = database->GetConfigurationStore().CreateConfiguration(1, false);
        configuration->GetConstants()->SetOwnedValue(
            GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(category)))));
        fItems.emplace_back(new GrReportItem(*configuration, GRectBase<double>()));
        for (const grtest::InfoRecord& record : records) {
            GrRecordObject object(GAutoPtr<GrObjectID>(new GrAnyObjectID(1)));
            // The values are shared pointers and one list may stand in several records, as in the
            // OPI test, so each record object gets its own clone.
            for (const auto& value : record.values) object.SetValue(GName(value.first), value.second->Clone());
            fItems.back()->AddEntry(object, record.page);
        }
        return *fItems.back();
    }
    // Owns the items handed out by Item. The vector holds pointers, so a returned reference stays
    // valid when a later call makes it grow, up to the end of the test.
    std::vector<std::unique_ptr<GrReportItem>> fItems;
};

TEST_F(GrReportObjectInfoChaptersTest, FontCellsShowEmbeddingAndSubset) {
    GrReportItem& item = Item(GrReportCategory::kFontInfo, {Font(0, "Alpha", true, false, true),
                                                            Font(0, "Beta", false, true, false),
                                                            Font(1, "Gamma", true, true, false)});
    // The embedding cell depends on two flags. Entry 0 is embedded and not OpenType, so it shows
    // the base font type "Type 1C"; entry 1 is not embedded and shows "-" although its OpenType
    // flag is set; entry 2 has both flags and shows "OpenType".
    const struct {
        int32_t entry;
        const char* embedded;
        const char* subset;
    } cases[] = {{0, "Type 1C", "yes"}, {1, "-", "no"}, {2, "OpenType", "no"}};
    for (const auto& c : cases) {
        const GTable<GString> cells = GrReportObjectInfoChapters::FontCells(item, c.entry);
        // A fatal check, because the lines below index cells up to 4.
        ASSERT_EQ(cells.Count(), 5);
        EXPECT_EQ(U8(cells[1]), "Type 1");
        EXPECT_EQ(U8(cells[2]), c.embedded) << c.entry;
        EXPECT_EQ(U8(cells[3]), c.subset) << c.entry;
        EXPECT_EQ(U8(cells[4]), "Custom");
    }
}

TEST_F(GrReportObjectInfoChaptersTest, ImageCellsShowSizesAngleAndFlags) {
    GrReportItem& item = Item(GrReportCategory::kImageInfo, {Image(2, false), Image(0, true)});
    const GTable<GString> off = GrReportObjectInfoChapters::ImageCells(item, 0);
    ASSERT_EQ(off.Count(), 13);
    EXPECT_EQ(U8(off[0]), "JPEG");
    EXPECT_EQ(U8(off[2]), "640x480");
    EXPECT_EQ(U8(off[3]), "300x300");
    EXPECT_EQ(U8(off[4]), "8");
    // The record was made with page index 2, and the cell shows the page counted from 1.
    EXPECT_EQ(U8(off[5]), "3");
    EXPECT_EQ(U8(off[6]), "12.3");
    // Cells 0 to 6 hold values and cells 7 to 12 the six flags, which makes the 13 checked above.
    // A false flag is written as "-" and a true one as "+".
    for (int32_t i = 7; i < 13; ++i) EXPECT_EQ(U8(off[i]), "-") << i;
    const GTable<GString> on = GrReportObjectInfoChapters::ImageCells(item, 1);
    for (int32_t i = 7; i < 13; ++i) EXPECT_EQ(U8(on[i]), "+") << i;
}

TEST_F(GrReportObjectInfoChaptersTest, OPIRowsFollowTheVersion) {
    const std::vector<std::pair<const char*, std::shared_ptr<GrValue>>> values = {
        {"FileSpecification", Str("a.tif")},
        {"ColorValues", Str("0.5")},
        {"ColorName", Str("Red")},
        {"FileSpecificationFor2pt0", Str("b.tif")},
        {"ProxyPixelSize", Size(100, 200)},
        {"PixelSize", Size(10, 20)}};
    // The three records share the same six values and differ only in OPIType, so a difference
    // between their rows comes from the type alone.
    grtest::InfoRecord v20{0, values};
    v20.values.push_back({"OPIType", TextID(4300520)});
    grtest::InfoRecord both{0, values};
    both.values.push_back({"OPIType", TextID(4300521)});
    grtest::InfoRecord none{0, values};
    GrReportItem& item = Item(GrReportCategory::kOPIInfo, {v20, both, none});
    // One table serves all three calls with no clearing in between. The comparison of the complete
    // second list passes only if no row of the first call is left in it.
    GTable<GString> rows;
    GrReportObjectInfoChapters::OPIRows(item, 0, rows);
    const std::vector<std::string> only20 = grtest::RowTexts(rows);
    ASSERT_EQ(only20.size(), 3u) << ::testing::PrintToString(only20);
    // For this type the values come from FileSpecificationFor2pt0 and ProxyPixelSize, and the
    // labels carry no "(2.0)". The suffix appears when both sets of rows are listed, as for the
    // next entry.
    EXPECT_EQ(only20[1], "File | b.tif");
    EXPECT_EQ(only20[2], "Size | [100 200]");
    GrReportObjectInfoChapters::OPIRows(item, 1, rows);
    const std::vector<std::string> mixed = grtest::RowTexts(rows);
    // Row 0 is compared with itself, which leaves the wording of the type row open. The number of
    // rows and the rows 1 to 5 are fixed, including the colour row joined from "0.5" and "Red".
    EXPECT_EQ(mixed, (std::vector<std::string>{mixed[0], "File | a.tif", "Color | [0.5 Red]",
                                               "Size | [10 20]", "File (2.0) | b.tif", "Size (2.0) | [100 200]"}));
    GrReportObjectInfoChapters::OPIRows(item, 2, rows);
    const std::vector<std::string> untyped = grtest::RowTexts(rows);
    ASSERT_FALSE(untyped.empty());
    EXPECT_EQ(untyped[0], "Type | -");
    // Without a type, the rows after the first are the same as for the record that lists both
    // sets.
    EXPECT_EQ(std::vector<std::string>(untyped.begin() + 1, untyped.end()),
              std::vector<std::string>(mixed.begin() + 1, mixed.end()));
}

TEST_F(GrReportObjectInfoChaptersTest, LayerRowsFollowTheKind) {
    GrReportItem& item = Item(GrReportCategory::kColourRetouchInfo,
                              {{1,
                                {{"LayerType", TextID(4307007)},
                                 {"NumberOfCMYKMixes", Number(0)},
                                 {"NumberOfSpotLayers", Number(2)},
                                 {"NumberOfSpotMixes", Number(5)},
                                 {"Resolution", Size(300, 300)}}},
                               {0,
                                {{"LayerType", TextID(4307006)},
                                 {"Dimensions", Size(640, 480)},
                                 {"BitsPerChannel", Number(8)},
                                 {"NumberOfSpotLayers", Number(2)}}},
                               {0, {{"VersionNumber", Number(3)}}}});
    GTable<GString> rows;
    GrReportObjectInfoChapters::LayerRows(item, 0, rows);
    const std::vector<std::string> lw = grtest::RowTexts(rows);
    // Five rows: page, type, resolution, spot colors and spot tints. NumberOfCMYKMixes is 0 in
    // this record and gives no row.
    ASSERT_EQ(lw.size(), 5u) << ::testing::PrintToString(lw);
    EXPECT_EQ(lw[0], "Layer on Page | 2");
    EXPECT_EQ(lw[2], "Resolution | 300 x 300 dpi");
    EXPECT_EQ(lw[3], "Number of Spot Colors | 2");
    EXPECT_EQ(lw[4], "Number of Spot Tints | 5");
    GrReportObjectInfoChapters::LayerRows(item, 1, rows);
    const std::vector<std::string> ct = grtest::RowTexts(rows);
    // The page and type rows are skipped. NumberOfSpotLayers is 2 here as well, but this kind of
    // layer gets no row for it.
    EXPECT_EQ(std::vector<std::string>(ct.begin() + 2, ct.end()),
              (std::vector<std::string>{"Dimensions | 640 x 480 pixels", "Bits Per Sample | 8"}));
    GrReportObjectInfoChapters::LayerRows(item, 2, rows);
    // A record without LayerType still gets its page and type rows, with "-" as the type, and its
    // version.
    EXPECT_EQ(grtest::RowTexts(rows), (std::vector<std::string>{"Layer on Page | 1", "Type of Layer | -", "Version | 3"}));
}

TEST_F(GrReportObjectInfoChaptersTest, ChaptersAreWrittenWithTheirRowsAndLinks) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    std::vector<grtest::InfoRecord> images;
    // Enough rows that the image header must go to a later page.
    for (int32_t i = 0; i < 60; ++i) images.push_back(Image(i % 2, false));
    const std::string path = Write({{GrReportCategory::kFontInfo, {Font(0, "Alpha", true, false, true)}},
                                    {GrReportCategory::kImageInfo, images}});
    const auto lines = Lines(path);
    const std::string text = Joined(lines);
    EXPECT_TRUE(HasLine(lines, "Alpha Type 1 Type 1C yes Custom")) << text;
    // The cells of one table row are read back as one line, joined by single blanks. The "1" after
    // the 8 bits is page index 0.
    EXPECT_TRUE(HasLine(lines, "JPEG 640x480 300x300 8 1 12.3 - - - - - -")) << text;
    EXPECT_NE(text.find("PostScript font name"), std::string::npos) << text;
    EXPECT_NE(text.find("Size (pixels)"), std::string::npos) << text;
    // Rows with an empty cell that move to a new page still fill it.
    EXPECT_LE(PageCount(path), 5) << text;
}
