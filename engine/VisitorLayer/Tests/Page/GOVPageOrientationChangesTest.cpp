// The page rotation and orientation fixes run as a preflight run runs them:
// the /Rotate each page ends with, what is reported, the stored forms, and
// the saved files as qpdf checks them and pdftoppm draws them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVChangeApplyPageRotation.h"
#include "GOVChangePageOrientation.h"
#include "GOVChangePageRotation.h"
#include "GOVDocumentTestSupport.h"
#include "GOVPageGeometryTestSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "OvTestSupport.h"

namespace {

// Runs the rotation and orientation fixes over small documents and checks the /Rotate values left
// in the pages together with what was reported. Run puts a copy of the fix behind a select-all
// operator, changes the document in place and returns the pages with hits apart from the hits of
// the document, since the rotation fix reports by page and the orientation fix once for the
// document. A second run on the same document shows whether anything is left to do. The two
// numbers are the messages by which Run finds the configuration of a fix among those recorded.
constexpr int32_t kGOVPOCRotationMessage = 4310610;
constexpr int32_t kGOVPOCOrientationMessage = 4310611;

std::string GOVPOCBox(const std::string& width, const std::string& height, const std::string& more = "") {
    return "/MediaBox [0 0 " + width + " " + height + "] " + more;
}

class GOVPageOrientationChangesTest : public govgeometry::GeometryTest {
protected:
    // The /Rotate of every page, as stored, after the run.
    static std::string Rotations(GODocument& document) {
        // The values are given as stored and not brought to a full turn, so 450 and 90 stay
        // distinguishable.
        std::string out;
        for (int32_t i = 0; i < document.GetPageCount(); ++i)
            out += (i ? " " : "") + std::to_string(document.GetPage(i)->GetRotate());
        return out;
    }
    // Width and height of the first page as pdftoppm draws the saved file.
    std::string Drawn(GODocument& document) {
        // The counter is shared with Pages and goes up with each name, so no file of a test
        // overwrites an earlier one.
        const std::string path = Save(document, "drawn" + std::to_string(fCount++) + ".pdf");
        ovtest::ToolStreams streams;
        streams.output = path + ".check";
        // The error output goes into the same file, so a failed check shows the complaints of qpdf
        // in the test message.
        streams.errorsToOutput = true;
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}, streams), 0) << ovtest::ReadFileBytes(streams.output);
        const std::string prefix = fScratch.File("drawn" + std::to_string(fCount++));
        // At 9 dots per inch a sheet of 842 x 595 points becomes about 105 x 74 pixels, which is
        // enough to tell the orientation and quick to draw.
        EXPECT_EQ(ovtest::RunTool({"pdftoppm", "-r", "9", "-gray", "-singlefile", "-f", "1", "-l", "1", path, prefix}),
                  0);
        std::istringstream header(ovtest::ReadFileBytes(prefix + ".pgm"));
        std::string magic;
        int width = 0, height = 0;
        // A PGM file starts with its magic word, the width and the height. If they can't be read
        // both numbers are 0 and the answer is "square", which no caller expects.
        header >> magic >> width >> height;
        return width > height ? "landscape" : width < height ? "portrait" : "square";
    }
    GOValueDict Dict() {
        GOValueDict stored;
        stored.SetDict(GADict(Doc(), kGADirect));
        return stored;
    }
};

TEST_F(GOVPageOrientationChangesTest, RotationIsWrittenOnlyWhereThePageShowsAnotherAngle) {
    std::unique_ptr<GODocument> document = Pages({"/Rotate 90", "/Rotate -270", "", "/Rotate 450"});
    const govgeometry::Reported reported = Run(GOVChangePageRotation(90), *document, kGOVPOCRotationMessage);
    EXPECT_EQ(Rotations(*document), "90 90 90 90");
    // Pages 2 and 4 already show a quarter turn, but they store -270 and 450, and the fix goes by
    // the stored number. Only page 1, which stores exactly 90, is left alone.
    EXPECT_EQ(reported.pages, "2 3 4");
    // An angle of -90 is written as 270, and the next run finds nothing to do.
    std::unique_ptr<GODocument> turned = Pages({"/Rotate -90", "/Rotate 0"});
    EXPECT_EQ(Run(GOVChangePageRotation(-90), *turned, kGOVPOCRotationMessage).pages, "1 2");
    EXPECT_EQ(Rotations(*turned), "270 270");
    // The wanted -90 is compared as 270, the form in which the first run wrote it. Otherwise every
    // run would report the same pages again.
    EXPECT_EQ(Run(GOVChangePageRotation(-90), *turned, kGOVPOCRotationMessage).pages, "");
    // Extreme stored angles are replaced.
    std::unique_ptr<GODocument> extreme = Pages({"/Rotate 2147483647", "/Rotate -2147483648"});
    Run(GOVChangePageRotation(180), *extreme, kGOVPOCRotationMessage);
    EXPECT_EQ(Rotations(*extreme), "180 180");
    GString description;
    GOVChangePageRotation(270).GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Set page rotation to 270 degrees");
}

TEST_F(GOVPageOrientationChangesTest, LandscapeWantedTurnsPortraitPages) {
    GOVChangePageOrientation landscape(GOVChangePageOrientation::kLandscape, GOPage::kMediaBox);
    std::unique_ptr<GODocument> document = Pages({GOVPOCBox("595", "842"), GOVPOCBox("842", "595", "/Rotate 90"),
                                                  GOVPOCBox("842", "595"), GOVPOCBox("500", "500")});
    const govgeometry::Reported reported = Run(landscape, *document, kGOVPOCOrientationMessage);
    // The portrait first page gets a quarter turn. The second is 842 x 595 shown upright by its
    // 90, and it goes back to 0 instead of on to 180. The third is landscape already and the
    // square page has no orientation to change.
    EXPECT_EQ(Rotations(*document), "90 0 0 0");
    // One hit for the document, none for the pages.
    EXPECT_EQ(reported.pages, "");
    EXPECT_EQ(reported.documentHits, 1);
    // The drawn check needs outside tools and is left out where they are missing; the checks above
    // hold without it.
    if (ovtest::HaveTool("pdftoppm") && ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(Drawn(*document), "landscape");
    }
}

TEST_F(GOVPageOrientationChangesTest, PortraitWantedTurnsLandscapePages) {
    GOVChangePageOrientation portrait(GOVChangePageOrientation::kPortrait, GOPage::kMediaBox);
    std::unique_ptr<GODocument> document =
        Pages({GOVPOCBox("842", "595"), GOVPOCBox("595", "842", "/Rotate 90"), GOVPOCBox("600", "600", "/Rotate 90")});
    EXPECT_EQ(Run(portrait, *document, kGOVPOCOrientationMessage).documentHits, 1);
    // A landscape page at 0 is turned to 270 here, while a portrait page that had to become
    // landscape got 90. The second page again goes back to 0, and the square page keeps its 90.
    EXPECT_EQ(Rotations(*document), "270 0 90");
    if (ovtest::HaveTool("pdftoppm") && ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(Drawn(*document), "portrait");
    }
    // Nothing to turn, nothing reported.
    std::unique_ptr<GODocument> upright = Pages({GOVPOCBox("595", "842"), GOVPOCBox("500", "500")});
    EXPECT_EQ(Run(portrait, *upright, kGOVPOCOrientationMessage).documentHits, 0);
    EXPECT_EQ(Rotations(*upright), "0 0");
}

TEST_F(GOVPageOrientationChangesTest, OnlyIfPagesDifferLeavesUniformDocumentsAlone) {
    GOVChangePageOrientation landscape(GOVChangePageOrientation::kLandscape, GOPage::kMediaBox);
    // With this set the fix first needs to know whether the pages differ, so the result for one
    // page depends on the whole document.
    landscape.SetOnlyIfPagesDiffer(true);
    std::unique_ptr<GODocument> portrait = Pages({GOVPOCBox("595", "842"), GOVPOCBox("595", "842")});
    EXPECT_EQ(Run(landscape, *portrait, kGOVPOCOrientationMessage).documentHits, 0);
    EXPECT_EQ(Rotations(*portrait), "0 0");
    std::unique_ptr<GODocument> single = Pages({GOVPOCBox("595", "842")});
    // A single page has nothing to differ from and stays portrait, though landscape is wanted.
    EXPECT_EQ(Run(landscape, *single, kGOVPOCOrientationMessage).documentHits, 0);
    EXPECT_EQ(Rotations(*single), "0");
    // A square page is an orientation of its own: the pages differ.
    std::unique_ptr<GODocument> mixed = Pages({GOVPOCBox("595", "842"), GOVPOCBox("500", "500")});
    EXPECT_EQ(Run(landscape, *mixed, kGOVPOCOrientationMessage).documentHits, 1);
    // The square page makes the document mixed and so lets the fix act, but only the portrait page
    // is turned.
    EXPECT_EQ(Rotations(*mixed), "90 0");
}

TEST_F(GOVPageOrientationChangesTest, PrevailingTurnsTheMinorityAndKeepsItsSetting) {
    GOVChangePageOrientation prevailing(GOVChangePageOrientation::kPrevailing, GOPage::kMediaBox);
    const std::string p = GOVPOCBox("595", "842"), l = GOVPOCBox("842", "595");
    std::unique_ptr<GODocument> three = Pages({p, l, p, l, p});
    std::unique_ptr<GOVisitorBase> copy(prevailing.Clone());
    EXPECT_EQ(Run(prevailing, *three, kGOVPOCOrientationMessage).documentHits, 1);
    // Three portrait pages outnumber two landscape ones, so pages 2 and 4 are turned to 270.
    EXPECT_EQ(Rotations(*three), "0 270 0 270 0");
    // As many of each: the landscape pages are turned.
    std::unique_ptr<GODocument> even = Pages({l, p, l, p});
    EXPECT_EQ(Run(prevailing, *even, kGOVPOCOrientationMessage).documentHits, 1);
    EXPECT_EQ(Rotations(*even), "270 0 270 0");
    // More landscape pages: the portrait ones are turned.
    std::unique_ptr<GODocument> wide = Pages({l, p, l});
    EXPECT_EQ(Run(prevailing, *wide, kGOVPOCOrientationMessage).documentHits, 1);
    // Two landscape pages against one portrait page: the middle page is turned, and by 90, as for
    // a fixed landscape setting.
    EXPECT_EQ(Rotations(*wide), "0 90 0");
    // One object over two documents chooses for each and keeps its setting.
    GOVChangePageOrientation same(GOVChangePageOrientation::kPrevailing, GOPage::kMediaBox);
    std::unique_ptr<GODocument> first = Pages({p, p, l});
    std::unique_ptr<GODocument> second = Pages({l, l, p});
    for (GODocument* document : {first.get(), second.get()}) {
        // Run would work on a fresh copy each time and hide anything carried over. Here the same
        // object makes both passes and is prepared again before each.
        same.EnableLogging(true);
        same.PrepareConfiguration();
        govdoctest::RunVisitorOverPages(same, *document);
    }
    EXPECT_EQ(Rotations(*first), "0 0 270");
    EXPECT_EQ(Rotations(*second), "0 0 90");
    // The choice made for a document is kept apart from the setting. The setting still says
    // prevailing, while the document orientation is the landscape chosen for the second file.
    EXPECT_EQ(same.GetWantedOrientation(), GOVChangePageOrientation::kPrevailing);
    EXPECT_EQ(same.GetDocumentOrientation(), GOVChangePageOrientation::kLandscape);
    GOValueDict stored = Dict();
    same.SaveParameters(stored);
    int32_t wanted = 0;
    // What is saved must be the setting as well. Storing the last choice would turn a prevailing
    // fix into a fixed landscape one when it is loaded again.
    ASSERT_TRUE(stored.GetLong(1, wanted));
    EXPECT_EQ(wanted, GOVChangePageOrientation::kPrevailing);
}

// The chain a profile builds: the prevailing orientation, then the fix that
// applies each page's rotation to its content and boxes. The turn must be
// made while the page passes, or the rotation fix after it finds nothing.
TEST_F(GOVPageOrientationChangesTest, ThePrevailingTurnIsAppliedByTheRotationFixAfterIt) {
    const std::string p = GOVPOCBox("595", "842"), l = GOVPOCBox("842", "595");
    std::unique_ptr<GODocument> document = Pages({p, l, p});
    GrReportDatabase database;
    // The scope makes this database the current one for the run. It is declared after the database
    // and so ends before it.
    GrReportDatabaseScope current(&database);
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    auto* orientation = new GOVChangePageOrientation(GOVChangePageOrientation::kPrevailing, GOPage::kMediaBox);
    orientation->SetOnlyIfPagesDiffer(true);
    chain.Append(orientation);
    // The order in the chain matters: this fix can only apply a rotation that the orientation fix
    // before it has already written to the page.
    chain.Append(new GOVChangeApplyPageRotation());
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(Rotations(*document), "0 0 0");
    // All rotations would also be 0 if neither fix had done anything. The orientation of the media
    // box is the real proof, as page 2 started at 842 x 595 and must now be upright by its box
    // alone.
    for (int32_t i = 0; i < document->GetPageCount(); ++i)
        EXPECT_EQ(document->GetPage(i)->GetOrientation(GOPage::kMediaBox), GOPage::kPortrait) << i;
}

TEST_F(GOVPageOrientationChangesTest, StoredFormsTakeTheLeastVersionThatHoldsThem) {
    struct Case {
        int32_t box;
        bool only;
        // Version 1 holds the orientation alone, version 2 adds the flag under key 2, and version
        // 3 adds the box under key 3.
        int32_t version;
    } cases[] = {{GOPage::kMediaBox, false, 1}, {GOPage::kMediaBox, true, 2}, {GOPage::kTrimBox, false, 3}};
    for (const Case& c : cases) {
        GOVChangePageOrientation fix(GOVChangePageOrientation::kLandscape, c.box);
        fix.SetOnlyIfPagesDiffer(c.only);
        GOValueDict stored = Dict();
        fix.SaveParameters(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({c.version}));
        EXPECT_EQ(stored.Has(3), c.version == 3);
        // Version 3 writes key 2 even though the flag is false in that case.
        EXPECT_EQ(stored.Has(2), c.version >= 2);
        GOVChangePageOrientation back(GOVChangePageOrientation::kPortrait, GOPage::kBleedBox);
        // The reader starts with the flag on and with another orientation and box. Loading version
        // 1 must therefore set the media box and clear the flag, although neither is in the
        // dictionary.
        back.SetOnlyIfPagesDiffer(true);
        back.LoadParameters(stored);
        EXPECT_EQ(back.GetWantedOrientation(), GOVChangePageOrientation::kLandscape);
        EXPECT_EQ(back.GetReferenceBox(), c.box);
        EXPECT_EQ(back.GetOnlyIfPagesDiffer(), c.only);
    }
    GOVChangePageRotation rotation(-90);
    GOValueDict stored = Dict();
    rotation.SaveParameters(stored);
    GOVChangePageRotation back(0);
    back.LoadParameters(stored);
    // The stored form keeps -90 as given, although a page would get 270 from it.
    EXPECT_EQ(back.GetRotate(), -90);
}

TEST_F(GOVPageOrientationChangesTest, PrototypesCarryTheirNamesAndArguments) {
    govdoctest::ExpectPrototype(4340, "Rotate page", 0x0C01FFE0u);
    govdoctest::ExpectPrototype(3165, "Change page orientation", 0x0C01FFE0u);
    const auto* rotation = dynamic_cast<const GOVChangePageRotation*>(GOVRegistry::Find(4340));
    // The cast checks the registered class, and the assertion keeps a null pointer from being used
    // in the lines after it.
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->GetRotate(), 90);
    const auto* orientation = dynamic_cast<const GOVChangePageOrientation*>(GOVRegistry::Find(3165));
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->GetWantedOrientation(), GOVChangePageOrientation::kPortrait);
    EXPECT_EQ(orientation->GetReferenceBox(), GOPage::kTrimBox);
    EXPECT_FALSE(orientation->GetOnlyIfPagesDiffer());
}

}  // namespace
