// The page size, format, orientation and rotation selections: each over
// small files whose pages sit on either side of its limits, turned pages,
// their stored forms and named parameters, and hostile pages (extreme
// /Rotate values, a grid of vanishing columns, a zero-sized box).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVDocumentTestSupport.h"
#include "GOVPageGeometryTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageFormat.h"
#include "GOVSelectByPageOrientation.h"
#include "GOVSelectByPageSize.h"
#include "GOVSelectPageRotation.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GValue.h"

namespace {

using GOVPGSSize = GOVSelectByPageSize::Size;

// Puts small files written on the spot to each page selection and compares the answers as a string
// with one digit for each page, 1 for selected. Picked starts the selection on the document and
// then asks it about the pages in order, so a selection that remembers an earlier page, such as a
// reference size or a first orientation, is tested together with that memory. The later tests
// leave the pages aside and check the registered prototypes, the stored forms and the named
// parameters. A page entry without a media box gets one of 595 x 842, which many of the expected
// answers rest on.
constexpr const char* kGOVPGSA4 = "/MediaBox [0 0 595 842]";
constexpr const char* kGOVPGSLetter = "/MediaBox [0 0 612 792]";

// A page of the given width and height.
std::string GOVPGSBox(const std::string& width, const std::string& height, const std::string& more = "") {
    return "/MediaBox [0 0 " + width + " " + height + "] " + more;
}

class GOVPageGeometrySelectionsTest : public govgeometry::GeometryTest {};

TEST_F(GOVPageGeometrySelectionsTest, TheRegisteredSizeSelectionTakesTheFirstPageAsReference) {
    const auto* prototype = dynamic_cast<const GOVSelectByPageSize*>(GOVRegistry::Find(GOVSelectByPageSize::kIdentity));
    ASSERT_NE(prototype, nullptr);
    // The registered object is const and shared, so the test works on a copy. The dynamic_cast
    // above has proved the type, which makes the static_cast valid.
    std::unique_ptr<GOVSelectByPageSize> same(static_cast<GOVSelectByPageSize*>(prototype->Clone()));
    // The first page sets the reference of 595 x 842 and matches itself. The third page is 612
    // wide, 17 points off, and is refused.
    EXPECT_EQ(Picked(*same, {kGOVPGSA4, kGOVPGSA4, kGOVPGSLetter, kGOVPGSA4}), "1101");
    EXPECT_TRUE(same->GetReferenceTaken());
    EXPECT_DOUBLE_EQ(same->GetSize().width, 595);
    // Select type 0 turns the answer round and picks the pages that differ from the reference, so
    // the first page can't be picked.
    GOVSelectByPageSize other(0, GOPage::kMediaBox);
    EXPECT_EQ(Picked(other, {kGOVPGSA4, kGOVPGSA4, kGOVPGSLetter, kGOVPGSA4}), "0010");
    // A fresh copy of the prototype has taken no reference yet.
    std::unique_ptr<GOVisitorBase> fresh(prototype->Clone());
    EXPECT_FALSE(static_cast<GOVSelectByPageSize*>(fresh.get())->GetReferenceTaken());
}

TEST_F(GOVPageGeometrySelectionsTest, AGivenSizeMatchesWithinOnePointEachWay) {
    GOVSelectByPageSize size(1, GOPage::kMediaBox);
    size.SetFirstPageAsReference(false);
    size.SetSize(GOVPGSSize(595, 842));
    // 595.8 x 842.9 is less than a point off on both sides, and 596.5 is 1.5 off in width alone,
    // which is enough to refuse it. 594 x 843 is exactly one point off each way and still matches,
    // so the limit itself belongs to the range.
    EXPECT_EQ(Picked(size, {GOVPGSBox("595.8", "842.9"), GOVPGSBox("596.5", "842"), GOVPGSBox("594", "843")}), "101");
    // Measured on the trim box, cut to the media box.
    GOVSelectByPageSize trim(1, GOPage::kTrimBox);
    trim.SetFirstPageAsReference(false);
    trim.SetSize(GOVPGSSize(500, 700));
    // The second trim box reaches above the sheet. Cut to the media box it is 500 x 842, still 142
    // points from the wanted height.
    EXPECT_EQ(Picked(trim, {"/TrimBox [0 0 500 700]", "/TrimBox [0 0 500 900]"}), "10");
}

TEST_F(GOVPageGeometrySelectionsTest, WidthsOffTheColumnGridAreSelected) {
    // The arguments are column width and spacing, row height and spacing, the width and height
    // checks, the tolerance and the box. The widths that fit are 50n + 5(n - 1), that is 50, 105,
    // 160, 215 and so on.
    GOVSelectByPageFormat grid(50, 5, 1, 0, true, false, 0.25, GOPage::kMediaBox);
    const struct {
        const char* width;
        const char* picked;
    } cases[] = {{"50", "0"},  {"105", "0"}, {"160.2", "0"}, {"49.7", "1"},
                 {"80", "1"},  {"104.7", "1"}, {"45", "1"},  {"215.25", "0"}};
    // 160.2 is 0.2 from three columns and counts as fitting, while 49.7 and 104.7 are 0.3 short
    // and are selected. 215.25 lies right on the tolerance and still fits. 45 is narrower than a
    // single column and is selected too.
    for (const auto& c : cases) EXPECT_EQ(Picked(grid, {GOVPGSBox(c.width, "77.7")}), c.picked) << c.width;
    // Rows alone test the height; with both checks off nothing is selected.
    GOVSelectByPageFormat rows(1, 0, 100, 10, false, true, 0.25, GOPage::kMediaBox);
    // Two rows of 100 with a spacing of 10 make 210. A height of 215 is 5 points off and is
    // selected.
    EXPECT_EQ(Picked(rows, {GOVPGSBox("3", "210"), GOVPGSBox("3", "215")}), "01");
    GOVSelectByPageFormat none(50, 5, 100, 10, false, false, 0.25, GOPage::kMediaBox);
    // Both pages are off both grids, so the zeros come from the switched off checks and not from a
    // fit.
    EXPECT_EQ(Picked(none, {GOVPGSBox("3", "215"), GOVPGSBox("45", "7")}), "00");
    // A column width of 0 or a negative spacing tests nothing.
    GOVSelectByPageFormat zero(0, 5, 1, 0, true, false, 0.25, GOPage::kMediaBox);
    GOVSelectByPageFormat negative(50, -1, 1, 0, true, false, 0.25, GOPage::kMediaBox);
    // 80 doesn't fit the grid of 50 and 5 used above, so a 0 here shows that the width was not
    // tested at all.
    EXPECT_EQ(Picked(zero, {GOVPGSBox("80", "80")}), "0");
    EXPECT_EQ(Picked(negative, {GOVPGSBox("80", "80")}), "0");
}

TEST_F(GOVPageGeometrySelectionsTest, APageShownTurnedIsTestedAsShown) {
    // 105 wide fits the columns, 80 high does not.
    GOVSelectByPageFormat grid(50, 5, 1, 0, true, false, 0.25, GOPage::kMediaBox);
    const struct {
        const char* rotate;
        const char* picked;
    } cases[] = {{"0", "0"}, {"90", "1"}, {"180", "0"}, {"270", "1"}, {"-90", "1"}, {"-180", "0"}, {"450", "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(Picked(grid, {GOVPGSBox("105", "80", std::string("/Rotate ") + c.rotate)}), c.picked) << c.rotate;
}

TEST_F(GOVPageGeometrySelectionsTest, OrientationIsTheOneShown) {
    GOVSelectByPageOrientation portrait(GOVSelectByPageOrientation::kSelectPortrait, GOPage::kMediaBox);
    GOVSelectByPageOrientation landscape(GOVSelectByPageOrientation::kSelectLandscape, GOPage::kMediaBox);
    const std::vector<std::string> pages = {GOVPGSBox("842", "595", "/Rotate 90"), GOVPGSBox("842", "595"),
                                            GOVPGSBox("842", "595", "/Rotate -90"), GOVPGSBox("595", "842"),
                                            GOVPGSBox("500", "500")};
    // The first and third pages are 842 wide as stored but shown upright by their quarter turns.
    // The square page belongs to neither orientation, so both selections leave it out.
    EXPECT_EQ(Picked(portrait, pages), "10110");
    EXPECT_EQ(Picked(landscape, pages), "01000");
    // The reference box decides: a landscape trim box on a portrait sheet.
    GOVSelectByPageOrientation trim(GOVSelectByPageOrientation::kSelectLandscape, GOPage::kTrimBox);
    EXPECT_EQ(Picked(trim, {GOVPGSBox("595", "842", "/TrimBox [0 0 500 300]")}), "1");
    GOVSelectByPageOrientation unknown(7, GOPage::kMediaBox);
    // An action that is none of the known ones selects nothing and doesn't fall back to another.
    EXPECT_EQ(Picked(unknown, pages), "00000");
}

TEST_F(GOVPageGeometrySelectionsTest, OtherThanTheFirstSkipsSquarePagesBeforeIt) {
    GOVSelectByPageOrientation other(GOVSelectByPageOrientation::kSelectOtherThanFirst, GOPage::kMediaBox);
    // The first page makes portrait the orientation to differ from. The square page is neither
    // selected nor taken as a new reference, so only the landscape page is picked.
    EXPECT_EQ(Picked(other, {GOVPGSBox("595", "842"), GOVPGSBox("500", "500"), GOVPGSBox("842", "595"),
                             GOVPGSBox("595", "842")}),
              "0010");
    GOVSelectByPageOrientation squareFirst(GOVSelectByPageOrientation::kSelectOtherThanFirst, GOPage::kMediaBox);
    // A square first page leaves the reference open. The landscape page after it sets the
    // reference, and the portrait page is then the one that differs.
    EXPECT_EQ(Picked(squareFirst, {GOVPGSBox("500", "500"), GOVPGSBox("842", "595"), GOVPGSBox("595", "842")}),
              "001");
    EXPECT_EQ(squareFirst.GetFirstOrientation(), GOPage::kLandscape);
    // A copy starts again.
    GOVSelectByPageOrientation copy(squareFirst);
    // Square doubles as the mark that no first orientation has been taken yet.
    EXPECT_EQ(copy.GetFirstOrientation(), GOPage::kSquare);
}

TEST_F(GOVPageGeometrySelectionsTest, RotationAnglesAreComparedBroughtToAFullTurn) {
    GOVSelectPageRotation quarter(270);
    // -90 + 360 and 630 - 360 both give 270. A page without /Rotate counts as 0.
    EXPECT_EQ(Picked(quarter, {"/Rotate 270", "/Rotate -90", "/Rotate 630", "", "/Rotate 90"}), "11100");
    // The wanted angle is brought to a full turn as well: -180 matches pages stored with 180 and
    // with -180.
    GOVSelectPageRotation half(-180);
    EXPECT_EQ(Picked(half, {"/Rotate 180", "", "/Rotate -180"}), "101");
    GString description;
    quarter.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Select pages with a rotation angle of 270 degrees");
}

TEST_F(GOVPageGeometrySelectionsTest, ThePageAnswerReachesItsObjectsButNotTheDocument) {
    GOVSelectPageRotation rotation(90);
    std::unique_ptr<GODocument> document = Pages({"/Rotate 90"});
    EXPECT_EQ(Picked(rotation, *document), "1");
    // Picked has left the answer for the last page in the selection, and objects get that answer.
    // The null pointer shows that the object itself plays no part in it.
    EXPECT_TRUE(rotation.SelectObject(nullptr));
    EXPECT_FALSE(rotation.SelectEndDocument(document.get()));
    EXPECT_FALSE(rotation.SelectDocument(document.get()));
    // After the document calls the answer of the earlier page must be gone, or objects met before
    // the next page would inherit it.
    EXPECT_FALSE(rotation.SelectObject(nullptr));
}

TEST_F(GOVPageGeometrySelectionsTest, PrototypesCarryTheirNamesAndCategories) {
    govdoctest::ExpectPrototype(4212, "Select by page size", 0x20);
    govdoctest::ExpectPrototype(4223, "Select by page format", 0x0C01FFE0u);
    govdoctest::ExpectPrototype(4211, "Select by page orientation", 0x0C01FFE0u);
    govdoctest::ExpectPrototype(4500, "Select by page rotation angle", 0x0C01FFE0u);
    const auto* format = dynamic_cast<const GOVSelectByPageFormat*>(GOVRegistry::Find(4223));
    // Find gives a base pointer, so the cast also checks that the right class is registered under
    // this number. The assertion stops the test before a null pointer is used.
    ASSERT_NE(format, nullptr);
    EXPECT_DOUBLE_EQ(format->GetColumnWidth(), 1);
    EXPECT_TRUE(format->GetCheckWidth());
    EXPECT_TRUE(format->GetCheckHeight());
    EXPECT_DOUBLE_EQ(format->GetGridTolerance(), 0.25);
    const auto* orientation = dynamic_cast<const GOVSelectByPageOrientation*>(GOVRegistry::Find(4211));
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->GetAction(), 2);
    EXPECT_EQ(orientation->GetReferenceBox(), GOPage::kTrimBox);
}

TEST_F(GOVPageGeometrySelectionsTest, StoredFormsReadBack) {
    // Each call gives a new direct dictionary in the fixture's document, so no key of one stored
    // form can turn up in the next.
    auto dict = [&] {
        GOValueDict stored;
        stored.SetDict(GADict(Doc(), kGADirect));
        return stored;
    };
    GOVSelectByPageSize size(0, GOPage::kBleedBox);
    size.SetFirstPageAsReference(false);
    size.SetSize(GOVPGSSize(100, 200));
    GOValueDict sizeStored = dict();
    size.SaveParameters(sizeStored);
    // The object that reads back starts with another select type, so a value that is not loaded
    // shows up in the checks below.
    GOVSelectByPageSize sizeBack(1, 1);
    sizeBack.LoadParameters(sizeStored);
    EXPECT_FALSE(sizeBack.GetFirstPageAsReference());
    EXPECT_EQ(sizeBack.GetSelectType(), 0);
    EXPECT_DOUBLE_EQ(sizeBack.GetSize().height, 200);
    EXPECT_EQ(sizeBack.GetBoxType(), GOPage::kBleedBox);

    GOVSelectByPageFormat format(20, 2, 30, 3, false, true, 0.5, GOPage::kCropBox);
    GOValueDict formatStored = dict();
    format.SaveParameters(formatStored);
    // The flag starts as true, so the false checked below can only come from the dictionary.
    bool flag = true;
    ASSERT_TRUE(formatStored.GetBool(6, flag));
    EXPECT_FALSE(flag);  // key 6 is the width check
    GOVSelectByPageFormat formatBack(1, 0, 1, 0, true, false, 0.25, 1);
    formatBack.LoadParameters(formatStored);
    EXPECT_DOUBLE_EQ(formatBack.GetRowSpacing(), 3);
    EXPECT_FALSE(formatBack.GetCheckWidth());
    EXPECT_TRUE(formatBack.GetCheckHeight());
    EXPECT_EQ(formatBack.GetPageBox(), GOPage::kCropBox);
    // The saved object had a tolerance of 0.5. The reader keeps the 0.25 it was built with.
    EXPECT_DOUBLE_EQ(formatBack.GetGridTolerance(), 0.25);  // not stored

    // The media box stores version 1 with the action alone.
    GOVSelectByPageOrientation media(1, GOPage::kMediaBox);
    GOValueDict mediaStored = dict();
    media.SaveParameters(mediaStored);
    EXPECT_EQ(govdoctest::StoredVersions(mediaStored), std::vector<int32_t>({1}));
    EXPECT_FALSE(mediaStored.Has(2));
    // Starts with another action and another box on purpose. Version 1 has no key for the box, so
    // loading must set the media box and not keep the trim box.
    GOVSelectByPageOrientation back(2, GOPage::kTrimBox);
    back.LoadParameters(mediaStored);
    EXPECT_EQ(back.GetAction(), 1);
    EXPECT_EQ(back.GetReferenceBox(), GOPage::kMediaBox);
    GOVSelectByPageOrientation trim(0, GOPage::kTrimBox);
    GOValueDict trimStored = dict();
    trim.SaveParameters(trimStored);
    EXPECT_EQ(govdoctest::StoredVersions(trimStored), std::vector<int32_t>({2}));
    back.LoadParameters(trimStored);
    EXPECT_EQ(back.GetAction(), 0);
    EXPECT_EQ(back.GetReferenceBox(), GOPage::kTrimBox);
    // Version 1 without key 1 reads action 0.
    GOValueDict empty = dict();
    GOVSelectByPageOrientation noAction(2, GOPage::kTrimBox);
    // The dictionary has no version entry either and is read as version 1. Loading overwrites both
    // values the object was built with.
    noAction.LoadParameters(empty);
    EXPECT_EQ(noAction.GetAction(), 0);
    EXPECT_EQ(noAction.GetReferenceBox(), GOPage::kMediaBox);

    GOVSelectPageRotation rotation(-90);
    GOValueDict rotationStored = dict();
    rotation.SaveParameters(rotationStored);
    GOVSelectPageRotation rotationBack(0);
    rotationBack.LoadParameters(rotationStored);
    // The angle is stored as it was given; it is not brought to 270 first.
    EXPECT_EQ(rotationBack.GetRotate(), -90);
}

TEST_F(GOVPageGeometrySelectionsTest, NamedParametersAreTakenOnlyWithTheirType) {
    GOVSelectByPageSize size(1, GOPage::kMediaBox);
    // A plain integer is not accepted for BoxType, while a value made from a box constant is, as
    // the second round shows. SelectType does take a plain integer.
    size.SetParameter(GBuffer("BoxType"), GValue(int32_t(4)));
    size.SetParameter(GBuffer("SelectType"), GValue(int32_t(0)));
    size.ApplyParameters();
    EXPECT_EQ(size.GetBoxType(), GOPage::kMediaBox);
    EXPECT_EQ(size.GetSelectType(), 0);
    size.SetParameter(GBuffer("BoxType"), GValue(GOPage::kTrimBox));
    size.ApplyParameters();
    EXPECT_EQ(size.GetBoxType(), GOPage::kTrimBox);

    GOVSelectByPageFormat format(1, 0, 1, 0, true, true, 0.25, 1);
    // An integer is not converted for a parameter that holds a real number, so the column width
    // stays 1. The 40.0 given as a real number is taken.
    format.SetParameter(GBuffer("ColumnWidth"), GValue(int32_t(50)));
    format.SetParameter(GBuffer("RowHeight"), GValue(40.0));
    format.SetParameter(GBuffer("CheckWidth"), GValue(false));
    format.ApplyParameters();
    EXPECT_DOUBLE_EQ(format.GetColumnWidth(), 1);
    EXPECT_DOUBLE_EQ(format.GetRowHeight(), 40);
    EXPECT_FALSE(format.GetCheckWidth());

    GOVSelectByPageOrientation orientation(2, GOPage::kTrimBox);
    orientation.SetParameter(GBuffer("Action"), GValue(int32_t(1)));
    orientation.SetParameter(GBuffer("ReferenceBox"), GValue(int32_t(1)));
    orientation.ApplyParameters();
    EXPECT_EQ(orientation.GetAction(), 1);
    EXPECT_EQ(orientation.GetReferenceBox(), GOPage::kTrimBox);
}

TEST_F(GOVPageGeometrySelectionsTest, HostilePagesGetADefiniteAnswer) {
    const std::vector<std::string> extremes = {"/Rotate 2147483647", "/Rotate -2147483648", "/Rotate 1" + std::string(30, '0'),
                                               "/MediaBox [0 0 0 0]", "/MediaBox [10 10 10 10] /Rotate 90"};
    // Angles beyond the 32-bit range are kept at its ends.
    GOVSelectPageRotation rotation(127);
    // 2147483647 is 5965232 full turns and 127 degrees. The 1 with 30 zeros is held at the same
    // upper end and so gives 127 too.
    EXPECT_EQ(Picked(rotation, extremes), "10100");
    GOVSelectPageRotation opposite(-128);
    // -2147483648 leaves -128 after its full turns, so only the second page matches.
    EXPECT_EQ(Picked(opposite, extremes), "01000");
    GOVSelectByPageOrientation portrait(0, GOPage::kMediaBox);
    // The extreme angles show the A4 sheet turned; the empty boxes are square.
    EXPECT_EQ(Picked(portrait, extremes), "00000");
    // 595 / 1e-300 is about 6e302 columns, far beyond any integer type. The page must still come
    // out as fitting the grid.
    GOVSelectByPageFormat tiny(1e-300, 0, 1e-300, 0, true, true, 0.25, GOPage::kMediaBox);
    EXPECT_EQ(Picked(tiny, extremes), "00000");
    // A side too long for a number is no whole number of columns.
    const std::string huge = "1" + std::string(308, '0') + ".0";
    GOVSelectByPageFormat columns(1, 0, 1, 0, true, false, 0.25, GOPage::kMediaBox);
    EXPECT_EQ(Picked(columns, {"/MediaBox [-" + huge + " 0 " + huge + " 100]", GOVPGSBox("100", "100")}), "10");
    GOVSelectByPageSize size(0, GOPage::kMediaBox);
    // The first page gives the reference of 595 x 842. The next two have the same box whatever
    // their angle, and only the two empty boxes differ.
    EXPECT_EQ(Picked(size, extremes), "00011");
}

}  // namespace
