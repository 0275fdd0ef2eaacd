// The page format, orientation, rotation and same-size checks run as a
// preflight run runs them: the pages and documents they report, what their
// messages show, their stored forms and the report lines of stored records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVAnnotationChecks.h"
#include "GOVCheckPageFormat.h"
#include "GOVCheckPageOrientation.h"
#include "GOVCheckPageRotation.h"
#include "GOVCheckPagesSameSize.h"
#include "GOVCheckScalingFactor.h"
#include "GOVCheckURL.h"
#include "GOVCheckXYScalingDifference.h"
#include "GOVDocumentTestSupport.h"
#include "GOVPageGeometryTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageOrientation.h"
#include "GOVSelectByPageSize.h"
#include "GOValueDict.h"
#include "GString.h"
#include "XAReportRecordCursor.h"

namespace {

// Handed to Report along with the check under test; the test that mixes several kinds of check
// passes 0 instead.
constexpr int32_t kGOVPGCFormatMessage = 4310293;
constexpr int32_t kGOVPGCOrientationMessage = 4310604;
constexpr int32_t kGOVPGCRotationMessage = 4310608;
constexpr int32_t kGOVPGCSameSizeMessage = 4310609;

// Sizes are strings so that values such as 620.2 reach the page dictionary exactly as written. The
// box starts at the origin, so its right and top edges are its width and height.
std::string GOVPGCBox(const std::string& width, const std::string& height, const std::string& more = "") {
    return "/MediaBox [0 0 " + width + " " + height + "] " + more;
}

typedef govgeometry::LineInterpreter GOVPGCInterpreter;

// Report turns a list of page dictionary strings into a document with one page for each, runs a
// check over it and returns what was hit. In the result, pages lists page numbers counted from 1
// and separated by spaces, and documentHits counts hits on the document itself. Tests of stored
// forms use Dict and need no pages.
class GOVPageGeometryChecksTest : public govgeometry::GeometryTest {
protected:
    // Builds a new document on every call, so one list of pages can serve several checks without
    // one run affecting the next.
    govgeometry::Reported Report(const GOVisitorBase& check, const std::vector<std::string>& pages, int32_t message) {
        std::unique_ptr<GODocument> document = Pages(pages);
        return Run(check, *document, message);
    }
    // Every call gives a new, empty dictionary in the fixture's document, so what is found in it
    // later was put there by the object under test.
    GOValueDict Dict() {
        GOValueDict stored;
        stored.SetDict(GADict(Doc(), kGADirect));
        return stored;
    }
};

TEST_F(GOVPageGeometryChecksTest, PageFormatReportsWidthsOffTheGrid) {
    // Columns of 200 with gaps of 10 allow widths of 200, 410 and 620. 620.2 is within the
    // tolerance of 0.25, 199.5 is half a point off and 300 falls between two fits. The height flag
    // is 0, so the 99 is not tested.
    GOVCheckPageFormat columns(200, 10, 1, 0, 1, 0, 0.25, GOPage::kMediaBox);
    const std::vector<std::string> pages = {GOVPGCBox("200", "99"), GOVPGCBox("410", "99"), GOVPGCBox("620.2", "99"),
                                            GOVPGCBox("300", "99"), GOVPGCBox("199.5", "99")};
    EXPECT_EQ(Report(columns, pages, kGOVPGCFormatMessage).pages, "4 5");
    // With both flags 0 nothing is tested, and even the widths reported above pass.
    GOVCheckPageFormat off(200, 10, 200, 10, 0, 0, 0.25, GOPage::kMediaBox);
    EXPECT_EQ(Report(off, pages, kGOVPGCFormatMessage).pages, "");
}

TEST_F(GOVPageGeometryChecksTest, PageFormatTestsTurnedPagesAsShown) {
    // Rows of 200 and 10: the height 300 misses them, the width 410 fits.
    GOVCheckPageFormat rows(1, 0, 200, 10, 0, 1, 0.25, GOPage::kMediaBox);
    // A quarter turn either way shows the page 300 wide and 410 high, and 410 is two rows and a
    // gap. Rotation 180 keeps the height at 300, so page 4 is reported like page 1.
    EXPECT_EQ(Report(rows,
                     {GOVPGCBox("410", "300"), GOVPGCBox("410", "300", "/Rotate 90"),
                      GOVPGCBox("410", "300", "/Rotate -90"), GOVPGCBox("410", "300", "/Rotate 180")},
                     kGOVPGCFormatMessage)
                  .pages,
              "1 4");
}

TEST_F(GOVPageGeometryChecksTest, PageFormatMessageNamesWhatIsChecked) {
    // Width alone and height alone have their own text, and checking both has a third. With
    // neither flag set the text for both is used.
    const struct {
        int32_t width;
        int32_t height;
        const char* which;
    } cases[] = {{1, 0, "#4310294"}, {0, 1, "#4310295"}, {1, 1, "#4310603"}, {0, 0, "#4310603"}};
    for (const auto& c : cases) {
        GOVCheckPageFormat check(50, 5, 60, 6, c.width, c.height, 0.25, GOPage::kTrimBox);
        // Logging is switched on before the configuration is prepared, and the placeholder is then
        // read from that configuration.
        check.EnableLogging(true);
        check.PrepareConfiguration();
        EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "ColumnsOrRows"), c.which);
    }
}

TEST_F(GOVPageGeometryChecksTest, PortraitCheckReportsLandscapePagesOnly) {
    GOVCheckPageOrientation portrait(GOVCheckPageOrientation::kAllPortrait, GOPage::kMediaBox);
    // A square page is neither portrait nor landscape, so neither check reports page 1. Page 4 is
    // 842 wide but shown turned by 90, so it counts as portrait.
    const std::vector<std::string> pages = {GOVPGCBox("500", "500"), GOVPGCBox("842", "595"), GOVPGCBox("595", "842"),
                                            GOVPGCBox("842", "595", "/Rotate 90")};
    EXPECT_EQ(Report(portrait, pages, kGOVPGCOrientationMessage).pages, "2");
    GOVCheckPageOrientation landscape(GOVCheckPageOrientation::kAllLandscape, GOPage::kMediaBox);
    EXPECT_EQ(Report(landscape, pages, kGOVPGCOrientationMessage).pages, "3 4");
}

TEST_F(GOVPageGeometryChecksTest, SameOrientationReportsTheDocumentOnce) {
    GOVCheckPageOrientation same(GOVCheckPageOrientation::kSameOrientation, GOPage::kMediaBox);
    // Squares take no side: one portrait page among squares is not a mixture.
    const govgeometry::Reported squares =
        Report(same, {GOVPGCBox("595", "842"), GOVPGCBox("500", "500"), GOVPGCBox("600", "600")}, kGOVPGCOrientationMessage);
    EXPECT_EQ(squares.pages, "");
    EXPECT_EQ(squares.documentHits, 0);
    const govgeometry::Reported mixed =
        Report(same, {GOVPGCBox("595", "842"), GOVPGCBox("842", "595"), GOVPGCBox("842", "595")}, kGOVPGCOrientationMessage);
    EXPECT_EQ(mixed.pages, "");
    // Two pages differ from the first, yet there is a single hit, on the document and not on the
    // pages.
    EXPECT_EQ(mixed.documentHits, 1);
    // The trim box decides, as the prototype has it.
    const auto* prototype = GOVRegistry::Find(GOVCheckPageOrientation::kIdentity);
    // An ASSERT rather than an EXPECT, since the pointer is dereferenced next.
    ASSERT_NE(prototype, nullptr);
    // Both media boxes are portrait. Only the 300 x 200 trim box of page 1 is landscape, so the
    // hit shows that the trim box is used where there is one; page 2 has none and still counts as
    // portrait.
    EXPECT_EQ(Report(*prototype, {GOVPGCBox("595", "842", "/TrimBox [0 0 300 200]"), GOVPGCBox("595", "842")},
                     kGOVPGCOrientationMessage)
                  .documentHits,
              1);
}

TEST_F(GOVPageGeometryChecksTest, RotationCheckComparesAnglesBroughtToAFullTurn) {
    // Brought into one turn, the angles are 270, 0 for the page without a key, 270, 90 and 127.
    // The check for 270 thus passes pages 1 and 3, and the check for 0 passes only page 2.
    const std::vector<std::string> pages = {"/Rotate -90", "", "/Rotate 270", "/Rotate 90", "/Rotate 2147483647"};
    EXPECT_EQ(Report(GOVCheckPageRotation(270), pages, kGOVPGCRotationMessage).pages, "2 4 5");
    EXPECT_EQ(Report(GOVCheckPageRotation(0), pages, kGOVPGCRotationMessage).pages, "1 3 4 5");
    GString description;
    // The description keeps the angle as it was given: -90 is not shown as 270, although pages are
    // compared by the reduced angle.
    GOVCheckPageRotation(-90).GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Check if page rotation angle is -90 degrees");
}

// Checks whose hits are pages, images or annotations, run after a
// selection of everything: the document itself is never a hit, whatever
// configuration the check records under.
TEST_F(GOVPageGeometryChecksTest, PageAndObjectChecksNeverReportTheDocument) {
    const std::string inside = "/Annots [<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] >>]";
    // The checks are of different classes, so the table holds them through their base. A UserUnit
    // of 1 is reported when it is written out, whereas a page without the key is not. In the third
    // rotation row -270 equals 90, which leaves only page 2.
    const struct {
        std::shared_ptr<GOVisitorBase> check;
        std::vector<std::string> pages;
        const char* reported;
    } cases[] = {
        {std::make_shared<GOVCheckScalingFactor>(), {""}, ""},
        {std::make_shared<GOVCheckScalingFactor>(), {"/UserUnit 2"}, "1"},
        {std::make_shared<GOVCheckScalingFactor>(), {"", "/UserUnit 2", "/UserUnit 1"}, "2 3"},
        {std::make_shared<GOVCheckPageRotation>(0), {""}, ""},
        {std::make_shared<GOVCheckPageRotation>(0), {"/Rotate 90"}, "1"},
        {std::make_shared<GOVCheckPageRotation>(90), {"/Rotate 90", "", "/Rotate -270"}, "2"},
        {std::make_shared<GOVCheckXYScalingDifference>(15), {""}, ""},
        {std::make_shared<GOVCheckAnnotInArea>(0), {""}, ""},
        {std::make_shared<GOVCheckAnnotInArea>(0), {"", inside}, "2"},
        {std::make_shared<GOVCheckAnnotInArea>(1), {inside}, "1"},
        {std::make_shared<GOVCheckURL>(), {""}, ""},
    };
    for (const auto& c : cases) {
        // The name goes into the failure text, as the rows have no other label.
        GString name;
        c.check->GetName(name);
        const govgeometry::Reported reported = Report(*c.check, c.pages, 0);
        EXPECT_EQ(reported.pages, c.reported) << govdoctest::UTF8(name);
        EXPECT_EQ(reported.documentHits, 0) << govdoctest::UTF8(name);
    }
}

TEST_F(GOVPageGeometryChecksTest, SameSizeAllowsOnePoint) {
    GOVCheckPagesSameSize same(GOPage::kMediaBox);
    // Compared with the 595 x 842 of page 1, page 2 is 0.8 wider and passes, page 3 is 1.2 wider
    // and page 4 is 1.2 higher. Page 3 differs from page 2 by only 0.4 and is still reported, so
    // neighbours are not what is compared. An empty box counts as a different size.
    EXPECT_EQ(Report(same, {GOVPGCBox("595", "842"), GOVPGCBox("595.8", "842"), GOVPGCBox("596.2", "842"),
                            GOVPGCBox("595", "843.2"), GOVPGCBox("0", "0")},
                     kGOVPGCSameSizeMessage)
                  .pages,
              "3 4 5");
    // The crop box is cut to the media box.
    GOVCheckPagesSameSize crop(GOPage::kCropBox);
    // As written, the second crop box is 645 wide. Without its part left of the media box it is
    // 595, the same as on page 1.
    EXPECT_EQ(Report(crop, {GOVPGCBox("595", "842"), GOVPGCBox("595", "842", "/CropBox [-50 0 595 842]")},
                     kGOVPGCSameSizeMessage)
                  .pages,
              "");
}

TEST_F(GOVPageGeometryChecksTest, PrototypesCarryTheirNamesArgumentsAndCategories) {
    // The first argument is the number the registry finds the prototype under, as the lookups
    // below show for 3123 and 3164.
    govdoctest::ExpectPrototype(3123, "Check page format", 0x20);
    govdoctest::ExpectPrototype(3164, "Check page orientation", 0x0C01FFE0u);
    govdoctest::ExpectPrototype(4501, "Check page rotation angle", 0x0C01FFE0u);
    govdoctest::ExpectPrototype(1164, "Check pages have same size", 0x20);
    const auto* format = dynamic_cast<const GOVCheckPageFormat*>(GOVRegistry::Find(3123));
    ASSERT_NE(format, nullptr);
    EXPECT_DOUBLE_EQ(format->GetColumnWidth(), 1);
    EXPECT_DOUBLE_EQ(format->GetRowHeight(), 1);
    EXPECT_TRUE(format->GetCheckWidth());
    EXPECT_TRUE(format->GetCheckHeight());
    const auto* orientation = dynamic_cast<const GOVCheckPageOrientation*>(GOVRegistry::Find(3164));
    ASSERT_NE(orientation, nullptr);
    // 971 stands for the same orientation throughout; 970 is what a check for all landscape reads
    // back in the next test.
    EXPECT_EQ(orientation->GetPurpose(), 971);
    EXPECT_EQ(orientation->GetReferenceBox(), GOPage::kTrimBox);
    // The same-orientation prototype carries no selection, unlike the portrait and landscape
    // checks, whose selection is rebuilt on loading.
    EXPECT_EQ(orientation->GetSelection(), nullptr);
}

TEST_F(GOVPageGeometryChecksTest, StoredFormsReadBackAndRebuildTheSelection) {
    GOVCheckPageFormat format(20, 2, 30, 3, 1, 0, 0.5, GOPage::kBleedBox);
    GOValueDict formatStored = Dict();
    format.SaveParameters(formatStored);
    // Starts as true, so the false expected afterwards must have been read from key 5 and cannot
    // be a leftover.
    bool height = true;
    ASSERT_TRUE(formatStored.GetBool(5, height));
    EXPECT_FALSE(height);
    // The flags are the reverse of the stored ones and the box and spacings differ, so a value
    // that was not loaded would show.
    GOVCheckPageFormat formatBack(1, 0, 1, 0, 0, 1, 0.25, 1);
    formatBack.LoadParameters(formatStored);
    EXPECT_TRUE(formatBack.GetCheckWidth());
    EXPECT_FALSE(formatBack.GetCheckHeight());
    EXPECT_EQ(formatBack.GetPageBox(), GOPage::kBleedBox);
    EXPECT_DOUBLE_EQ(formatBack.GetColumnSpacing(), 2);
    // The stored object had a tolerance of 0.5, but 0.25 is expected after loading: the tolerance
    // does not travel with the stored form.
    EXPECT_DOUBLE_EQ(formatBack.GetTolerance(), 0.25);

    GOVCheckPageOrientation media(GOVCheckPageOrientation::kAllLandscape, GOPage::kMediaBox);
    GOValueDict mediaStored = Dict();
    media.SaveParameters(mediaStored);
    // The media box as reference gives version 1; the crop box further down gives version 2.
    EXPECT_EQ(govdoctest::StoredVersions(mediaStored), std::vector<int32_t>({1}));
    GOVCheckPageOrientation back(GOVCheckPageOrientation::kSameOrientation, GOPage::kTrimBox);
    back.LoadParameters(mediaStored);
    EXPECT_EQ(back.GetPurpose(), 970);
    EXPECT_EQ(back.GetReferenceBox(), GOPage::kMediaBox);
    const auto* selection = dynamic_cast<const GOVSelectByPageOrientation*>(back.GetSelection());
    ASSERT_NE(selection, nullptr);
    // The selection picks the offenders, so a check that wants landscape pages selects the
    // portrait ones.
    EXPECT_EQ(selection->GetAction(), GOVSelectByPageOrientation::kSelectPortrait);
    GOVCheckPageOrientation crop(GOVCheckPageOrientation::kAllPortrait, GOPage::kCropBox);
    GOValueDict cropStored = Dict();
    crop.SaveParameters(cropStored);
    EXPECT_EQ(govdoctest::StoredVersions(cropStored), std::vector<int32_t>({2}));
    back.LoadParameters(cropStored);
    EXPECT_EQ(back.GetReferenceBox(), GOPage::kCropBox);
    // Fetched again because the second load rebuilds the selection; the pointer obtained before it
    // must not be used any more.
    selection = dynamic_cast<const GOVSelectByPageOrientation*>(back.GetSelection());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetAction(), GOVSelectByPageOrientation::kSelectLandscape);
    EXPECT_EQ(selection->GetReferenceBox(), GOPage::kCropBox);

    GOVCheckPageRotation rotation(180);
    GOValueDict rotationStored = Dict();
    rotation.SaveParameters(rotationStored);
    GOVCheckPageRotation rotationBack(0);
    rotationBack.LoadParameters(rotationStored);
    EXPECT_EQ(rotationBack.GetRotation(), 180);

    // A missing box reads as the media box.
    GOVCheckPagesSameSize same(GOPage::kTrimBox);
    GOValueDict empty = Dict();
    same.LoadParameters(empty);
    EXPECT_EQ(same.GetBoxType(), GOPage::kMediaBox);
    GOVCheckPagesSameSize art(GOPage::kArtBox);
    GOValueDict artStored = Dict();
    art.SaveParameters(artStored);
    same.LoadParameters(artStored);
    EXPECT_EQ(same.GetBoxType(), GOPage::kArtBox);
    // The box has to reach the selection as well as the check, because it is the selection that
    // measures the pages.
    const auto* size = dynamic_cast<const GOVSelectByPageSize*>(same.GetSelection());
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetBoxType(), GOPage::kArtBox);
    EXPECT_EQ(size->GetSelectType(), 0);
}

TEST_F(GOVPageGeometryChecksTest, StoredRecordsBecomeReportLines) {
    GOVPGCInterpreter interpreter;
    // Makes the local interpreter the current one, so the report lines written below collect in
    // its lines member. The previous one is kept to be put back at the end.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    // Builds a record with a level under field 7, a count under field 8 and a purpose under field
    // 17. A purpose of 0 leaves field 17 out altogether, which differs from storing a zero.
    auto record = [&](int32_t level, int32_t count, int32_t purpose) {
        GADict dict(Doc(), kGADirect);
        dict.Put(key(7), GANumber(Doc(), level, kGADirect));
        dict.Put(key(8), GANumber(Doc(), count, kGADirect));
        if (purpose) dict.Put(key(17), GANumber(Doc(), purpose, kGADirect));
        return dict;
    };
    XAReportRecordCursor cursor;
    // Level 13 gives a line starting with 301001 and level 14 one with 301002. The count shows as
    // "x3" here and is left out of the lines for a count of 1.
    cursor.SetRecord(record(13, 3, 0), Doc());
    EXPECT_TRUE(GOVCheckPageFormat(1, 0, 1, 0, 1, 1, 0.25, 1).WriteRecordReport(cursor));
    // The record's purpose 970 wins over the 971 of the check that writes the line, so the text is
    // the one about landscape layout.
    cursor.SetRecord(record(14, 1, 970), Doc());
    // False does not mean that nothing was written: both orientation records return it and both
    // add a line to the list below.
    EXPECT_FALSE(GOVCheckPageOrientation(971, 4).WriteRecordReport(cursor));
    // Without a purpose in the record the check falls back on its own 971, which gives the line
    // about the same orientation.
    cursor.SetRecord(record(14, 1, 0), Doc());
    EXPECT_FALSE(GOVCheckPageOrientation(971, 4).WriteRecordReport(cursor));
    cursor.SetRecord(record(13, 1, 0), Doc());
    EXPECT_TRUE(GOVCheckPagesSameSize(1).WriteRecordReport(cursor));
    // Must happen before the local interpreter is destroyed, or the current one would point to a
    // dead object. The checks above are EXPECTs, which do not leave the test early, so a failure
    // still gets here.
    GODBInterpreter::ExchangeCurrent(previous);
    EXPECT_EQ(interpreter.lines,
              (std::vector<std::string>{"301001 x3 Page doesn't fit multiple of columns or rows",
                                        "301002 Not all pages have landscape layout",
                                        "301002 Not all pages have the same orientation",
                                        "301001 Not all pages in the document have the same size"}));
}

}  // namespace
