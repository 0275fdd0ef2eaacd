// The page box difference, media box origin and objects-outside-a-box
// checks, and the selection of pages with transparent objects: what they
// report, under which identity and texts, their stored forms and the report
// lines of stored records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GPathName.h"
#include "GOVActor.h"
#include "GOVCheckDiffPageBoxes.h"
#include "GOVCheckMediaBoxOrigin.h"
#include "GOVCheckObjectOutsideBox.h"
#include "GOVDefaultRemove.h"
#include "GOVDocumentTestSupport.h"
#include "GOVPageGeometryTestSupport.h"
#include "GOVPageTestPages.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVSelectTransparentPages.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "GrReportDatabase.h"
#include "OvTestSupport.h"
#include "XAReportRecordCursor.h"

namespace {

// Each id has two uses here: it goes to Run next to the check it belongs to, and Text turns it
// into words so that the wording is pinned as well.
constexpr int32_t kGOVDiffMessage = 4310941;
constexpr int32_t kGOVOriginMessage = 4310942;
constexpr int32_t kGOVOutsideMessage = 4310943;

// Placeholders such as %BoxType% come back unfilled, so a test compares the raw template here and
// the values for it through Pending.
std::string Text(int32_t id) {
    GString text;
    GStringTable::GetString(id, text);
    return govdoctest::UTF8(text);
}

// Stands in for the current interpreter and records what the checks write. Three kinds of output
// go through Keep, which drops counts, pages and boxes, so a test sees the severity and the text
// but not which method was called.
class GOVDiffLines : public GODBInterpreter {
public:
    void WriteLine(int32_t severity, const GString& text, int32_t, int32_t) override { Keep(severity, text); }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override { Keep(severity, text); }
    void WriteObjectLine(int32_t severity, const GString& text, int32_t, int32_t, const Box&, int32_t) override {
        Keep(severity, text);
    }
    // In the order of the calls, each as the severity, a space and the text, for example "301001
    // Object completely outside custom box".
    std::vector<std::string> lines;

private:
    void Keep(int32_t severity, const GString& text) {
        lines.push_back(std::to_string(severity) + " " + govdoctest::UTF8(text));
    }
};

}  // namespace

// The helpers build small files from page dictionaries, run one check over them and hand back
// plain strings or page numbers to compare.
class GOVPageBoxDifferenceChecksTest : public govgeometry::GeometryTest {
protected:
    // The pages come back as one string of numbers counted from 1, "2 3" for the second and third
    // page and "" for none. The document lives just for this call, so a test that also needs the
    // document hits calls Run itself.
    std::string Reported(const GOVisitorBase& check, const std::vector<std::string>& pages, int32_t message) {
        std::unique_ptr<GODocument> document = Pages(pages);
        return Run(check, *document, message).pages;
    }
    std::unique_ptr<GODocument> Content(const std::vector<govpages::PageSpec>& pages) {
        return Open("content" + std::to_string(fCount++) + ".pdf", govpages::Objects(pages));
    }
    // The values the check puts on its message for the run.
    std::string Pending(GOVisitorBase& check, const char* name) {
        // Logging needs a current database, so a local one is made current for this call. The
        // scope is declared after the database and therefore ends before it, and the returned
        // string is built before either goes.
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        check.EnableLogging(true);
        check.PrepareConfiguration();
        return govdoctest::Pending(check.GetConfiguration(), name);
    }
    GOValueDict Stored() { return GOValueDict(GADict(Doc(), kGADirect)); }
};

TEST_F(GOVPageBoxDifferenceChecksTest, BleedAgainstTrimWithinOneThousandthOfAPoint) {
    // Bleed box 612 by 858.9, trim box 595 by 841.9: the difference is 17 both ways, and the media
    // box is large enough to hold both.
    const std::string inLarger = "/MediaBox [-20 -20 620 870] /BleedBox [-8.5 -8.5 603.5 850.4] /TrimBox [0 0 595 841.9]";
    // The same bleed and trim boxes, but the media box ends at the trim box. Cut to it, the bleed
    // box measures 595 by 841.9 and the difference is 0 instead of 17, which is why page 2 is the
    // one reported.
    const std::string mediaIsTrim = "/MediaBox [0 0 595 841.9] /BleedBox [-8.5 -8.5 603.5 850.4] /TrimBox [0 0 595 841.9]";
    GOVCheckDiffPageBoxes exact(GOPage::kBleedBox, GOPage::kTrimBox, GOVCheckDiffPageBoxes::Size(17, 17));
    EXPECT_EQ(exact.GetIdentityCode(), 1204);
    std::unique_ptr<GODocument> document = Pages({inLarger, mediaIsTrim});
    const govgeometry::Reported reported = Run(exact, *document, kGOVDiffMessage);
    EXPECT_EQ(reported.pages, "2");
    EXPECT_EQ(reported.documentHits, 0);
    // The width is 0.1 off and the height is right; one wrong direction is enough for a hit.
    GOVCheckDiffPageBoxes wider(GOPage::kBleedBox, GOPage::kTrimBox, GOVCheckDiffPageBoxes::Size(17.1, 17));
    EXPECT_EQ(Reported(wider, {inLarger}, kGOVDiffMessage), "1");
    // Within 0.001 of the required difference is no difference.
    GOVCheckDiffPageBoxes close(GOPage::kBleedBox, GOPage::kTrimBox, GOVCheckDiffPageBoxes::Size(17.0009, 16.9991));
    // Both directions are 0.0009 off, one above and one below the real 17.
    EXPECT_EQ(Reported(close, {inLarger}, kGOVDiffMessage), "");
    // Now the width is 0.0011 off, just past the tolerance.
    GOVCheckDiffPageBoxes beyond(GOPage::kBleedBox, GOPage::kTrimBox, GOVCheckDiffPageBoxes::Size(17.0011, 17));
    EXPECT_EQ(Reported(beyond, {inLarger}, kGOVDiffMessage), "1");
    // Neither box: both are the crop box.
    GOVCheckDiffPageBoxes none(GOPage::kBleedBox, GOPage::kTrimBox, GOVCheckDiffPageBoxes::Size(0, 0));
    EXPECT_EQ(Reported(none, {"/MediaBox [0 0 612 792] /CropBox [10 10 600 780]"}, kGOVDiffMessage), "");
}

TEST_F(GOVPageBoxDifferenceChecksTest, IdentitiesTextsAndStoredForm) {
    GOVCheckDiffPageBoxes bleedTrim(GOPage::kBleedBox, GOPage::kTrimBox, GOVCheckDiffPageBoxes::Size(0, 0));
    // A value with a leading # is a string id instead of text. The ids differ by position: the
    // first box uses the bare word, "crop", and the second the full "art box", so that the filled
    // message reads "between crop and art box".
    EXPECT_EQ(Pending(bleedTrim, "FirstCurrentBoxType"), "#410127");
    EXPECT_EQ(Pending(bleedTrim, "SecondCurrentBoxType"), "#4308608");
    GOVCheckDiffPageBoxes cropArt(GOPage::kCropBox, GOPage::kArtBox, GOVCheckDiffPageBoxes::Size(1, 2));
    // The pair of boxes decides the identity: crop and art give 1203, while the bleed and trim
    // pair gives 1204.
    EXPECT_EQ(cropArt.GetIdentityCode(), 1203);
    EXPECT_EQ(Pending(cropArt, "FirstCurrentBoxType"), "#410124");
    EXPECT_EQ(Pending(cropArt, "SecondCurrentBoxType"), "#4308607");
    EXPECT_EQ(Text(410124) + " / " + Text(4308607), "crop / art box");
    EXPECT_EQ(Text(kGOVDiffMessage), "Difference between %FirstCurrentBoxType% and %SecondCurrentBoxType% is incorrect");
    GString name;
    cropArt.GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Check for differences in page boxes");
    for (int32_t identity : {1203, 1204}) {
        std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(identity));
        ASSERT_NE(prototype, nullptr) << identity;
        EXPECT_EQ(prototype->GetCertifyCategory(), 32u);
    }

    // Stored and read back; the identity follows the boxes read.
    GOValueDict stored = Stored();
    // The target starts as 1203 with a difference of 1 by 2, so 1204 and a width of 0 can only
    // come from the stored values.
    bleedTrim.SaveParameters(stored);
    cropArt.LoadParameters(stored);
    EXPECT_EQ(cropArt.GetIdentityCode(), 1204);
    EXPECT_EQ(cropArt.GetDifference().width, 0);
    EXPECT_TRUE(govdoctest::StoredVersions(stored).empty());
    // Named values: each of its type; the identity and the test follow them.
    cropArt.ReplaceParameter(GBuffer("PageBoxType1"), GValue(int32_t(1)));
    cropArt.ReplaceParameter(GBuffer("Difference"), GValue(GOVCheckDiffPageBoxes::Size(3, 4)));
    // A double is the wrong type for a box kind and is not taken over: the second box stays the
    // trim box that was loaded above.
    cropArt.ReplaceParameter(GBuffer("PageBoxType2"), GValue(2.0));
    // The replaced values are applied before the getters are read; with the media box as the first
    // box the identity goes from 1204 back to 1203.
    cropArt.ApplyParameters();
    EXPECT_EQ(cropArt.GetIdentityCode(), 1203);
    EXPECT_EQ(cropArt.GetPageBoxType2(), GOPage::kTrimBox);
    // 600 - 597 = 3 and 800 - 796 = 4, the difference asked for. On the next page the height
    // differs by 3 only.
    EXPECT_EQ(Reported(cropArt, {"/MediaBox [0 0 600 800] /TrimBox [0 0 597 796]"}, kGOVDiffMessage), "");
    EXPECT_EQ(Reported(cropArt, {"/MediaBox [0 0 600 800] /TrimBox [0 0 597 797]"}, kGOVDiffMessage), "1");
}

TEST_F(GOVPageBoxDifferenceChecksTest, MediaBoxOriginWithinOneThousandth) {
    GOVCheckMediaBoxOrigin check;
    EXPECT_EQ(check.GetIdentityCode(), 4502);
    std::unique_ptr<GODocument> document =
        Pages({"/MediaBox [0.0005 0 612 792]", "/MediaBox [1 0 613 792]", "/MediaBox [0 -0.002 612 792]",
               "/MediaBox [0 0 612 792]"});
    // Page 1 is 0.0005 off and passes. Page 2 is off in x by 1 and page 3 in y by -0.002, so
    // either coordinate is enough, and the sign does not matter.
    const govgeometry::Reported reported = Run(check, *document, kGOVOriginMessage);
    EXPECT_EQ(reported.pages, "2 3");
    // The document itself is no hit.
    EXPECT_EQ(reported.documentHits, 0);
    EXPECT_EQ(Text(kGOVOriginMessage), "Media box origin is not at coordinates 0,0");
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(GOVCheckMediaBoxOrigin::kIdentity));
    ASSERT_NE(prototype, nullptr);
    GString name;
    prototype->GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Check media box origin");
}

TEST_F(GOVPageBoxDifferenceChecksTest, ObjectsCompletelyOutsideTheBox) {
    const std::string page = "/MediaBox [0 0 200 200]";
    // The page spans 0 to 200 both ways, and each square below is 20 points wide, so its right
    // edge is 20 past its first number.
    const std::vector<govpages::PageSpec> pages = {
        {page, "-50 10 20 20 re f"},                       // left of the media box
        {page, "-10 10 20 20 re f"},                       // across its edge
        {page, "q -50 10 20 20 re W n 10 10 20 20 re f Q"}, // only a clip outside
        {page, "10 10 20 20 re f"},
    };
    GOVCheckObjectOutsideBox check(GOPage::kMediaBox);
    EXPECT_EQ(check.GetIdentityCode(), 3108);
    // 16416 is 0x4020, the 32 that the box difference check has plus one further bit.
    EXPECT_EQ(check.GetCertifyCategory(), 16416u);
    std::unique_ptr<GODocument> document = Content(pages);
    const govgeometry::Reported reported = Run(check, *document, kGOVOutsideMessage);
    EXPECT_EQ(reported.pages, "1");
    EXPECT_EQ(reported.documentHits, 0);
    EXPECT_EQ(Pending(check, "BoxType"), "#4308605");
    EXPECT_EQ(Text(kGOVOutsideMessage), "Graphic element lies completely outside %BoxType%");
    // A custom rectangle.
    GOVCheckObjectOutsideBox custom(GOVCheckObjectOutsideBox::kCustomBox);
    // On page 2 the square spans x from -10 to 10 and on page 4 from 10 to 30, so both still touch
    // this box. Page 1 ends at -30 and stays the one hit.
    custom.SetBox(GRectBase<double>(0, 0, 15, 15));
    EXPECT_EQ(Pending(custom, "BoxType"), "#4310944");
    document = Content(pages);
    EXPECT_EQ(Run(custom, *document, kGOVOutsideMessage).pages, "1");
    // A path that its clip hides entirely paints nothing, anywhere.
    custom.SetBox(GRectBase<double>(100, 100, 150, 150));
    document = Content(pages);
    // The squares of pages 1, 2 and 4 end at 30 or before, clear of 100. Page 3 is missing because
    // its square from 10 to 30 and its clip from -50 to -30 share no area.
    EXPECT_EQ(Run(custom, *document, kGOVOutsideMessage).pages, "1 2 4");

    // An element outside the box in an annotation's appearance: not reported.
    const std::vector<std::string> annotated = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [<< /Type /Annot /Subtype /Square /Rect "
        "[-60 0 -10 50] /AP << /N 4 0 R >> >>] >>",
        govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "0 0 50 50 re f")};
    // The page has no content of its own, so a hit could only come from the appearance, whose
    // rectangle ends at x = -10.
    document = Open("annotated.pdf", annotated);
    EXPECT_EQ(Run(check, *document, kGOVOutsideMessage).pages, "");
}

TEST_F(GOVPageBoxDifferenceChecksTest, SelectObjectsLeavesTheElementsForTheRemoval) {
    GOVCheckObjectOutsideBox check(GOPage::kMediaBox);
    check.SetSelectObjects(true);
    EXPECT_EQ(check.DescribeArguments(), "(1) SelectObjects");
    // Two of the four paths lie outside: the first ends at x = -30 and the last starts at 300. The
    // second is inside and the third crosses the left edge.
    std::unique_ptr<GODocument> document =
        Content({{"/MediaBox [0 0 200 200]", "-50 10 20 20 re f 10 10 20 20 re f -10 50 20 20 re f 300 0 5 5 re f"}});
    // The order is what makes the removal work: everything is selected, the check narrows that to
    // the elements outside the box, and the last step removes what is still selected. A clone goes
    // in because the check itself is a local object.
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(check.Clone());
    chain.Append(new GOVDefaultRemove(false));
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    // Reading a saved copy shows what reached the file, not just the state in memory.
    const std::string saved = Save(*document, "removed.pdf");
    std::unique_ptr<GODocument> again(new GODocument(GPathName(saved.c_str())));
    auto lefts = std::make_shared<std::vector<double>>();
    GOVTable reading;
    // Used as a reader, not as a selection: it notes the left edge of each path in content order
    // and returns false, so nothing is picked. The lambda holds its own share of the vector.
    reading.Append(new govfixture::PickSelect([lefts](GOObject* object) {
        if (auto* path = dynamic_cast<GOPath*>(object)) {
            GRectBase<double> box;
            path->GetBoundingBox(box);
            lefts->push_back(box.left);
        }
        return false;
    }));
    actor.Run(again.get(), reading, GOVScope(GOVScope::kEveryPage));
    // The paths inside and across the box are left.
    EXPECT_EQ(*lefts, (std::vector<double>{10, -10}));

    // Stored form: keys 1 to 6, no version list.
    GOVCheckObjectOutsideBox custom(GOVCheckObjectOutsideBox::kCustomBox);
    custom.SetBox(GRectBase<double>(1, 2, 3, 4));
    custom.SetSelectObjects(true);
    GOValueDict stored = Stored();
    custom.SaveParameters(stored);
    double right = 0;
    EXPECT_TRUE(stored.GetDouble(3, right));
    EXPECT_EQ(right, 3);
    EXPECT_TRUE(govdoctest::StoredVersions(stored).empty());
    // Starts with a page box and without the selection flag, so the values checked below must come
    // from the store. A custom box reads back as page box -1.
    GOVCheckObjectOutsideBox read(GOPage::kTrimBox);
    read.LoadParameters(stored);
    EXPECT_EQ(read.GetPageBox(), -1);
    EXPECT_EQ(read.GetBox().top, 4);
    EXPECT_TRUE(read.GetSelectObjects());
}

TEST_F(GOVPageBoxDifferenceChecksTest, StoredRecordsBecomeReportLines) {
    GOVDiffLines interpreter;
    // The previous interpreter is kept and put back before the comparison, because this one is a
    // local object.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    auto record = [&](int32_t level, int32_t pageIndex) {
        // Field 7 is the level: 13 gives severity 301001 and a true result, 14 gives 301002 and
        // false. Field 20 is the page index from 0, so 2 is printed as page 3.
        GADict dict(Doc(), kGADirect);
        dict.Put(key(7), GANumber(Doc(), level, kGADirect));
        dict.Put(key(20), GANumber(Doc(), pageIndex, kGADirect));
        return dict;
    };
    XAReportRecordCursor cursor;
    cursor.SetRecord(record(13, 2), Doc());
    EXPECT_TRUE(GOVCheckDiffPageBoxes(5, 4, GOVCheckDiffPageBoxes::Size(0, 0)).WriteRecordReport(cursor));
    cursor.SetRecord(record(14, 0), Doc());
    // Crop and art box get the wording with both full names, while bleed and trim box above share
    // the word "box". The next call reads the same record, since the cursor has not moved.
    EXPECT_FALSE(GOVCheckDiffPageBoxes(2, 3, GOVCheckDiffPageBoxes::Size(0, 0)).WriteRecordReport(cursor));
    EXPECT_FALSE(GOVCheckObjectOutsideBox(GOPage::kBleedBox).WriteRecordReport(cursor));
    cursor.SetRecord(record(13, 0), Doc());
    EXPECT_TRUE(GOVCheckObjectOutsideBox(GOVCheckObjectOutsideBox::kCustomBox).WriteRecordReport(cursor));
    GODBInterpreter::ExchangeCurrent(previous);
    EXPECT_EQ(interpreter.lines, (std::vector<std::string>{
                                     "301001 Difference between bleed and trim box on page 3 is incorrect",
                                     "301002 Difference between crop box and art box on page 1 is incorrect",
                                     "301002 Object completely outside bleed box",
                                     "301001 Object completely outside custom box"}));
}

TEST_F(GOVPageBoxDifferenceChecksTest, PagesWithTransparentObjects) {
    const std::vector<govpages::PageSpec> pages = {
        {"/MediaBox [0 0 200 200]", "/G0 gs 0 0 10 10 re f 20 20 5 5 re f"},
        {"/MediaBox [0 0 200 200]", "0 0 10 10 re f"},
        {"/MediaBox [0 0 200 200]", "/G1 gs 0 0 10 10 re f"},
    };
    // Catalog and page tree are objects 1 and 2, and three pages with their contents take 3 to 8,
    // so the two extra graphics states are 9 and 10.
    std::unique_ptr<GODocument> document = Open(
        "transparent.pdf",
        govpages::Objects(pages, "<< /ExtGState << /G0 9 0 R /G1 10 0 R >> >>",
                          {"<< /Type /ExtGState /ca 0.5 >>", "<< /Type /ExtGState /ca 1 /BM /Normal >>"}));
    std::shared_ptr<govpages::Noted> noted = govpages::RunWithProbe(*document, {new GOVSelectTransparentPages()});
    EXPECT_EQ(govpages::SelectedPages(*noted), std::vector<int>{1});
    // Page 1 counts both paths, because the fill opacity of 0.5 stays in force after the first.
    // Page 3 also names a graphics state, but opacity 1 with the normal blend mode is opaque.
    EXPECT_EQ(noted->selectedElements, (std::vector<int>{2, 0, 0}));
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(GOVSelectTransparentPages::kIdentity));
    ASSERT_NE(prototype, nullptr);
    GString name;
    prototype->GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Select pages with transparent objects");
    EXPECT_EQ(prototype->GetCertifyCategory(), 0x1F000u);
}
