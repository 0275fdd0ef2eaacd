// Objects judged by the matrix they are painted under, by their size and
// by the safe type zone: turns near and away from the axes, tolerances,
// forms that turn back or flip, patterns; shear; sizes under /Rotate; the
// zone's margins, mirroring and rotation; the checks built on them with
// their stored and named values and report lines; and hostile matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GMatrixBase.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVCheckFlipped.h"
#include "GOVCheckRotated.h"
#include "GOVCheckSafeTypeZone.h"
#include "GOVCheckSkewed.h"
#include "GOVDefaultSelect.h"
#include "GOVDocumentSupport.h"
#include "GOVSelect.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVPageGeometryTestSupport.h"
#include "GOVPageTestPages.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectFlipped.h"
#include "GOVSelectNotInSafeTypeZone.h"
#include "GOVSelectRotated.h"
#include "GOVSelectSize.h"
#include "GOVSelectSkewed.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

typedef GMatrixBase<double> GOVOGMatrix;

// Dividing by 180/pi gives radians, and the rows follow the PDF order a b c d e f. A turn of 30
// gives 0.866 0.5 -0.5 0.866, counterclockwise. For 90 the cosine comes out near 6e-17 rather than
// 0, so quarter turns reach the selectors with a tiny error.
GOVOGMatrix GOVOGTurn(double degrees) {
    const double r = degrees / 57.29577951308232;
    return GOVOGMatrix(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0);
}

// Fixed notation is needed because PDF numbers have no exponent form. The buffer suits the small
// values used here; snprintf would cut off longer text, so huge matrices are spelled out as
// strings by the test that needs them.
std::string GOVOGCm(const GOVOGMatrix& m) {
    char text[160];
    std::snprintf(text, sizeof text, "%.9f %.9f %.9f %.9f %.9f %.9f cm", m.a, m.b, m.c, m.d, m.e, m.f);
    return text;
}

// A 10 by 10 square painted under the matrix.
std::string GOVOGSquare(const GOVOGMatrix& m) { return "q " + GOVOGCm(m) + " 0 0 10 10 re f Q\n"; }

// Notes, after the steps before it, whether each element and clipping
// object is selected, in walk order: "1" or "0" per object, pages apart by
// "|".
class GOVOGProbe : public GOVDefaultSelect {
public:
    // The string is shared rather than owned alone, so a clone of the probe writes to the same
    // place and the caller can still read it once the chain is gone.
    explicit GOVOGProbe(std::shared_ptr<std::string> out) : fOut(out) { SetGroupingClass(kGroupAnywhere); }
    GOVisitorBase* Clone() const override { return new GOVOGProbe(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    // The old value of the counter is tested, so the first page adds no bar and each later one
    // adds it before its objects. The probe answers false because it only looks.
    bool SelectBeginPage(GOPage*) override {
        if (fPages++) *fOut += "|";
        return false;
    }
    // Reads the state left by the steps ahead of it, so the probe has to be the last step of its
    // chain.
    bool SelectElement(GOElement* element) override {
        *fOut += element->IsSelected() ? "1" : "0";
        return false;
    }

private:
    std::shared_ptr<std::string> fOut;
    // Pages begun so far by this copy of the probe.
    int fPages = 0;
};


// One dictionary serves both the pages and the form, so content in either can use the same names.
// The numbers 5 and 6 are right only when four objects come before the form; Pages rewrites them
// for longer documents.
const char* const kGOVOGResources =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /XObject << /Fm 5 0 R >> "
    "/Pattern << /P1 6 0 R >> >>";

}  // namespace

// Pages and Page build a document, Picked shows which objects a selection leaves selected, and
// Hits counts what a whole check records. Picked takes over the steps it is given, while Hits
// leaves the check with its caller.
class GOVObjectGeometryTest : public govfixture::FixtureTest {
protected:
    // One page per content, with a form (object 5, matrix `form`, content
    // `formContent`) and a tiling pattern (object 6, content
    // `patternContent`) at hand.
    std::unique_ptr<GODocument> Pages(const std::vector<govpages::PageSpec>& pages, const std::string& form = "1 0 0 1 0 0",
                                      const std::string& formContent = "", const std::string& patternContent = "") {
        // Works on a copy because the caller's list is const. A page that brings its own MediaBox
        // keeps it; the others get 200 by 200, the size the expected zones are worked out from.
        std::vector<govpages::PageSpec> all = pages;
        for (auto& page : all)
            if (page.dict.find("/MediaBox") == std::string::npos) page.dict += " /MediaBox [0 0 200 200]";
        // Objects 3 and 4 are the first page; the form and pattern follow the pages.
        std::vector<std::string> bodies = govpages::Objects(all, kGOVOGResources);
        // Object numbers start at 1, so the next body gets the current count plus one. This must
        // be read before the form is appended: with four bodies the form becomes 5 and the pattern
        // 6.
        const int formNumber = static_cast<int>(bodies.size()) + 1;
        bodies.push_back(govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [" + form +
                                                "] /Resources " + kGOVOGResources,
                                            formContent));
        // Paint type 1 means the pattern carries its own colours. Its resources are empty, so its
        // content can use only operators that need no named resource.
        bodies.push_back(govfixture::Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 "
                                            "10] /XStep 10 /YStep 10 /Resources << >>",
                                            patternContent));
        // The resources name objects 5 and 6; point them at the form and pattern.
        const std::string from5 = "/Fm 5 0 R", from6 = "/P1 6 0 R";
        // The key is part of both search and replacement text, so rewriting the form's reference
        // can never touch the pattern's, even when the form's new number is 6.
        const std::string to5 = "/Fm " + std::to_string(formNumber) + " 0 R";
        const std::string to6 = "/P1 " + std::to_string(formNumber + 1) + " 0 R";
        std::vector<std::string> fixed;
        // The search resumes behind the inserted text. With a single page the old and new text are
        // equal, both "/Fm 5 0 R", and searching again from the same position would never end.
        auto replace = [](std::string& body, const std::string& from, const std::string& to) {
            for (size_t at = body.find(from); at != std::string::npos; at = body.find(from, at + to.size()))
                body.replace(at, from.size(), to);
        };
        for (std::string body : bodies) {
            replace(body, from5, to5);
            replace(body, from6, to6);
            fixed.push_back(body);
        }
        // The counter gives each document its own file name, since one test may hold several open
        // at once.
        return Open("geometry" + std::to_string(fCount++) + ".pdf", fixed);
    }
    std::unique_ptr<GODocument> Page(const std::string& content, const std::string& dict = "") {
        // One page beside an identity form and a pattern, both with empty content. The content can
        // still name them, as the resources are the same.
        return Pages({govpages::PageSpec{dict, content}});
    }
    // What the steps (taken) left selected, element by element.
    static std::string Picked(GODocument& document, const std::vector<GOVisitorBase*>& steps) {
        // The steps run in the order given and the probe follows them. Each step must be newly
        // allocated for the call and not used by the caller afterwards.
        GOVTable chain;
        for (GOVisitorBase* step : steps) chain.Append(step);
        auto out = std::make_shared<std::string>();
        chain.Append(new GOVOGProbe(out));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        return *out;
    }
    // Opens a document for this one call. Tests that try several selections on the same content
    // open it once and use the overload above.
    std::string Picked(const std::string& content, GOVisitorBase* select, const std::string& dict = "") {
        std::unique_ptr<GODocument> document = Page(content, dict);
        return Picked(*document, {select});
    }
    // The hits a check records over every page.
    static size_t Hits(GOVisitorBase& check, GODocument& document) {
        // The check has to run before its log is read. Each logged value starting with the ten
        // characters "Instances=" counts as one hit; a shorter value simply compares unequal.
        govdoctest::RunVisitorOverPages(check, document);
        size_t hits = 0;
        for (const std::string& value : govdoctest::Logged(check))
            if (value.compare(0, 10, "Instances=") == 0) ++hits;
        return hits;
    }
    // A fresh, empty direct dictionary belonging to the fixture's document, so that records saved
    // in one test do not mix.
    GOValueDict Dict() {
        GOValueDict stored;
        stored.SetDict(GADict(Doc(), kGADirect));
        return stored;
    }
    int fCount = 0;
};

TEST_F(GOVObjectGeometryTest, RotatedFindsTurnsAwayFromTheAxesWithinItsTolerance) {
    // Without the allowance the angle is ignored and a turn off the axes is selected: 30 with
    // angle 7 still is. With it, only turns within the angle of an axis are: 85 is 5 from 90 and
    // passes 10, while 30 fails. In both modes 0.004 degrees counts as upright, and a negative
    // angle selects nothing.
    const struct {
        double degrees;
        int32_t angle;
        bool allow;
        bool selected;
    } cases[] = {
        {90, 0, false, false},    {30, 0, false, true},    {90.004, 0, false, false}, {0.01, 0, false, true},
        {0.004, 0, false, false}, {180, 0, false, false},  {-90, 0, false, false},    {30, 7, false, true},
        {5, 10, true, true},      {85, 10, true, true},    {30, 10, true, false},     {3, 5, true, true},
        {30, 5, true, false},     {92, 5, true, true},     {-3, 5, true, true},       {44, 60, true, true},
        {46, 60, true, true},     {0.004, 60, true, false}, {3, -5, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GOVSelectRotated::IsRotatedOnPage(GOVOGTurn(c.degrees), c.angle, c.allow), c.selected)
            << c.degrees << " " << c.angle << " " << c.allow;
        // An angle above 45 behaves as 45.
        if (c.angle > 45) {
            // No direction lies more than 45 degrees from its nearest axis, so a larger limit adds
            // nothing: 46 is only 44 away from 90.
            EXPECT_EQ(GOVSelectRotated::IsRotatedOnPage(GOVOGTurn(c.degrees), 45, c.allow), c.selected) << c.degrees;
        }
    }
    // A quarter turn of an image placed on a page, and one of 30 degrees.
    EXPECT_EQ(Picked("q 0 100 -100 0 150 0 cm 0 0 1 1 re f Q " + GOVOGSquare(GOVOGTurn(30)),
                     new GOVSelectRotated(0, false)),
              "01");
}

TEST_F(GOVObjectGeometryTest, HostileMatricesSelectNothingAndEndCleanly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN in either half of the first axis, NaN throughout, and a zero matrix whose axes have no
    // direction to measure.
    const GOVOGMatrix broken[] = {GOVOGMatrix(nan, 0, 0, 1, 0, 0), GOVOGMatrix(1, nan, 0, 1, 0, 0),
                                  GOVOGMatrix(0, 0, 0, 0, 0, 0), GOVOGMatrix(nan, nan, nan, nan, 0, 0)};
    for (const GOVOGMatrix& m : broken) {
        EXPECT_FALSE(GOVSelectRotated::IsRotatedOnPage(m, 0, false));
        EXPECT_FALSE(GOVSelectRotated::IsRotatedOnPage(m, 10, true));
        EXPECT_FALSE(GOVSelectSkewed::IsSkewed(m));
    }
    // Elements of 1e308 and matrices that overflow on the way to the page.
    const std::string big = "1" + std::string(308, '0');
    // 1e308 just fits a double, whose limit is near 1.8e308. The first square lies under two such
    // scalings, whose product overflows; the second has a single matrix of huge entries, where the
    // products of two entries overflow.
    std::unique_ptr<GODocument> document =
        Page("q " + big + " 0 0 " + big + " 0 0 cm " + big + " 0 0 " + big + " 0 0 cm 0 0 10 10 re f Q q " + big + " " +
             big + " " + big + " -" + big + " 0 0 cm 0 0 1 1 re f Q");
    // Only the absence of an exception is required here; what these three select on such values is
    // left open.
    EXPECT_NO_THROW(Picked(*document, {new GOVSelectRotated(0, false)}));
    EXPECT_NO_THROW(Picked(*document, {new GOVSelectSkewed()}));
    EXPECT_NO_THROW(Picked(*document, {new GOVSelectSize(1, 4, 10)}));
    // The first square is scaled by positive factors only. For the second, a*d - b*c is minus
    // 1e616 minus 1e616: negative, though too large for a double, so it counts as flipped.
    EXPECT_EQ(Picked(*document, {new GOVSelectFlipped()}), "01");
}

TEST_F(GOVObjectGeometryTest, TextTurnsWithItsTextMatrixAndFormsTurnItBack) {
    // 0.7071068 is the cosine and sine of 45 degrees. No cm operator is present, so the turn comes
    // from the text matrix alone.
    const std::string text = "BT /F1 12 Tf 0.7071068 0.7071068 -0.7071068 0.7071068 20 20 Tm (A) Tj ET";
    EXPECT_EQ(Picked(text, new GOVSelectRotated(0, false)), "1");
    // The same text inside a form turned by -45 degrees: the form itself is
    // upright, its text upright on the page.
    const GOVOGMatrix back = GOVOGTurn(-45);
    char form[120];
    std::snprintf(form, sizeof form, "%.9f %.9f %.9f %.9f 0 0", back.a, back.b, back.c, back.d);
    // The text is now the form's content. Minus 45 and 45 degrees cancel to within the rounding of
    // the written digits, which the tolerance absorbs.
    std::unique_ptr<GODocument> document = Pages({govpages::PageSpec{"", "/Fm Do"}}, form, text);
    // A form is noted before its content, so the first digit is the form and the second the text.
    EXPECT_EQ(Picked(*document, {new GOVSelectRotated(0, false)}), "00");
}

TEST_F(GOVObjectGeometryTest, SkewedFindsAxesMoreThanADegreeFromPerpendicular) {
    // A shear of 0.02 tilts the second axis by 1.15 degrees and is selected; 0.017 tilts it by
    // 0.97 and is not. A turn and an uneven scale keep the axes perpendicular, and a first axis of
    // length zero forms no angle.
    const struct {
        GOVOGMatrix m;
        bool selected;
    } cases[] = {
        {GOVOGMatrix(1, 0, 0.02, 1, 0, 0), true},  {GOVOGMatrix(1, 0, 0.017, 1, 0, 0), false},
        {GOVOGMatrix(1, 0, 0.1, 1, 0, 0), true},   {GOVOGTurn(45), false},
        {GOVOGMatrix(0, 0, 0, 1, 0, 0), false},    {GOVOGMatrix(2, 0, 0, 5, 0, 0), false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GODocument> document = Page(GOVOGSquare(c.m));
        EXPECT_EQ(Picked(*document, {new GOVSelectSkewed()}), c.selected ? "1" : "0") << c.m.c;
    }
    // A shear made by the form around the square counts.
    std::unique_ptr<GODocument> sheared = Pages({govpages::PageSpec{"", "/Fm Do"}}, "1 0 0.05 1 0 0", "0 0 5 5 re f");
    // The square has no matrix of its own; the form's 0.05 tilts it by about 2.9 degrees. The form
    // object, first in the result, is not charged with its own Matrix entry.
    EXPECT_EQ(Picked(*sheared, {new GOVSelectSkewed()}), "01");
}

TEST_F(GOVObjectGeometryTest, FlippedJudgesTheObjectsOwnMatrix) {
    // Mirroring one axis makes a*d - b*c negative and is a flip. Mirroring both gives plus 1,
    // which is only a half turn, so the second case stays unselected. The offsets of 100 bring the
    // mirrored squares back onto the page.
    const struct {
        GOVOGMatrix m;
        const char* selected;
    } cases[] = {
        {GOVOGMatrix(-1, 0, 0, 1, 100, 0), "1"},
        {GOVOGMatrix(-1, 0, 0, -1, 100, 100), "0"},
        {GOVOGMatrix(1, 0, 0, -1, 0, 100), "1"},
        {GOVOGMatrix(1, 0, 0, 1, 0, 0), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Picked(GOVOGSquare(c.m), new GOVSelectFlipped()), std::string(c.selected));
    // A form that flips its flipped content back: the content is still
    // flipped, the form (placed upright) is not.
    std::unique_ptr<GODocument> document =
        Pages({govpages::PageSpec{"", "/Fm Do"}}, "-1 0 0 1 100 0", GOVOGSquare(GOVOGMatrix(-1, 0, 0, 1, 50, 0)));
    // On the page the two flips cancel, yet the content is still picked. This differs from the
    // turn selection, where a form's turn does cancel that of its text.
    EXPECT_EQ(Picked(*document, {new GOVSelectFlipped()}), "01");
}

TEST_F(GOVObjectGeometryTest, PatternContentIsLeftAloneButByTheFlip) {
    // The pattern holds a flipped, a turned, a sheared and a wide square.
    const std::string pattern = GOVOGSquare(GOVOGMatrix(-1, 0, 0, 1, 10, 0)) + GOVOGSquare(GOVOGTurn(30)) +
                                GOVOGSquare(GOVOGMatrix(1, 0, 0.5, 1, 0, 0)) + "0 0 100.005 3 re f";
    std::unique_ptr<GODocument> document =
        Pages({govpages::PageSpec{"", "/Pattern cs /P1 scn 0 0 100 100 re f"}}, "1 0 0 1 0 0", "", pattern);
    // The pattern's content is walked when the page's square takes its
    // colour, before the square itself.
    EXPECT_EQ(Picked(*document, {new GOVSelectFlipped()}), "10000");
    // The first four digits belong to the pattern and the last to the page's square. The square
    // turned by 30 degrees is second and stays unselected, although it would be picked if it stood
    // on the page.
    EXPECT_EQ(Picked(*document, {new GOVSelectRotated(0, false)}), "00000");
    EXPECT_EQ(Picked(*document, {new GOVSelectSkewed()}), "00000");
    // The pattern's last path is 100.005 wide and would count as equal to 100 on the page. Only
    // the page's own square, exactly 100 wide, may match.
    EXPECT_EQ(Picked(*document, {new GOVSelectSize(1, 3, 100)}), "00001");
}

TEST_F(GOVObjectGeometryTest, SizeComparesTheBoxOnThePageWithinAHundredthOfAPoint) {
    // Direction 1 is the width and 2 the height. Operators 1 to 6 act as less, at most, equal, not
    // equal, at least and greater, each allowing for the tolerance: 100.005 equals 100, but 99.985
    // is 0.015 off and does not. Operator 7 selects nothing. Directions 0 and 3 answer as if the
    // measure were 0, so less than 1 holds and at least 1 fails.
    const struct {
        int32_t direction, op;
        double size;
        const char* selected;  // for squares of 100.005, 100.5 and 99.985 by 50
    } cases[] = {
        {1, 3, 100, "100"}, {1, 4, 100, "011"}, {1, 1, 100.5, "101"}, {1, 2, 100.49, "111"},
        {1, 5, 100.51, "010"}, {1, 6, 100.0, "010"}, {2, 3, 50, "111"},  {2, 1, 50, "000"},
        {1, 7, 100, "000"},  {3, 1, 1, "111"},      {3, 5, 1, "000"},    {0, 3, 0, "111"},
    };
    const std::string content = "0 0 100.005 50 re f 0 0 100.5 50 re f 0 0 99.985 50 re f";
    std::unique_ptr<GODocument> document = Page(content);
    for (const auto& c : cases)
        EXPECT_EQ(Picked(*document, {new GOVSelectSize(c.direction, c.op, c.size)}), std::string(c.selected))
            << c.direction << " " << c.op << " " << c.size;
    // On a page turned by 90 degrees the box is measured as shown: a path
    // 100 high and 50 wide in user space is 100 wide.
    std::unique_ptr<GODocument> turned = Page("0 0 50 100 re f", "/Rotate 90");
    EXPECT_EQ(Picked(*turned, {new GOVSelectSize(1, 3, 100)}), "1");
    // Kept in a variable so the rotation can be switched off before Picked takes it over. Measured
    // in user space the same path is 50 wide and no longer matches.
    auto* unturned = new GOVSelectSize(1, 3, 100);
    unturned->SetUsePageRotation(false);
    EXPECT_EQ(Picked(*turned, {unturned}), "0");
    // A form scaled by 2 doubles what is inside it.
    std::unique_ptr<GODocument> scaled = Pages({govpages::PageSpec{"", "/Fm Do"}}, "2 0 0 2 0 0", "0 0 50 10 re f");
    // The path is 50 wide in the form and 100 on the page, so it matches while the form object
    // does not.
    EXPECT_EQ(Picked(*scaled, {new GOVSelectSize(1, 3, 100)}), "01");
}

TEST_F(GOVObjectGeometryTest, SizeStoresThePageRotationOnlyWhenOff) {
    GOVSelectSize size(2, 5, 12.5);
    GOValueDict stored = Dict();
    size.SaveParameters(stored);
    // With the page rotation on, the record stays at version 1 and has no key 4. Switching it off
    // is what raises the version to 2.
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    EXPECT_FALSE(stored.Has(4));
    size.SetUsePageRotation(false);
    GOValueDict off = Dict();
    size.SaveParameters(off);
    EXPECT_EQ(govdoctest::StoredVersions(off), std::vector<int32_t>{2});
    // Starts with values other than the stored ones, so each getter below proves that its value
    // was really read.
    GOVSelectSize back(1, 1, 0);
    back.LoadParameters(off);
    EXPECT_EQ(back.GetDirection(), 2);
    EXPECT_EQ(back.GetOperator(), 5);
    EXPECT_DOUBLE_EQ(back.GetSize(), 12.5);
    EXPECT_FALSE(back.GetUsePageRotation());
    // A version-1 record leaves the rotation on; a newer one only is not read.
    back.LoadParameters(stored);
    EXPECT_TRUE(back.GetUsePageRotation());
    GOValueDict newer = Dict();
    size.SaveParameters(newer);
    // Loading this record must leave direction 1 and size 3 as constructed, rather than take the 2
    // and 12.5 that were saved into it.
    GOVDocumentSupport::StoreVersion(newer, 7);
    GOVSelectSize untouched(1, 1, 3);
    untouched.LoadParameters(newer);
    EXPECT_EQ(untouched.GetDirection(), 1);
    EXPECT_DOUBLE_EQ(untouched.GetSize(), 3);
    // Named values of the wrong type are not taken.
    untouched.SetParameter(GBuffer("Size"), GValue(int32_t(9)));
    untouched.SetParameter(GBuffer("Direction"), GValue(int32_t(2)));
    untouched.ApplyParameters();
    EXPECT_DOUBLE_EQ(untouched.GetSize(), 3);
    EXPECT_EQ(untouched.GetDirection(), 2);
    GString description;
    GOVSelectSize(2, 3, 72).GetDescription(description);
    // The 28 characters end just before the number, so the way the size itself is written is not
    // fixed here.
    EXPECT_EQ(govdoctest::UTF8(description).substr(0, 28), "Select object with height = ");
}

TEST_F(GOVObjectGeometryTest, SafeTypeZoneSelectsWhatTouchesTheBoxButLeavesTheZone) {
    // Media box 200 x 200; squares inside, across the edge, outside; a text across the zone's edge.
    const std::string content =
        "10 10 20 20 re f 190 10 20 20 re f 300 300 10 10 re f BT /F1 12 Tf 175 100 Td (Ab) Tj ET 40 100 30 30 re f";
    // With no margins only the square from 190 to 210 crosses the edge; the one at 300 never
    // touches the box and stays out in every run. Margins of 25 shrink the zone to 25 through 175:
    // the square from 10 to 30 now crosses it, the text starts at 175 and runs beyond, and the
    // square from 40 to 70 stays inside.
    std::unique_ptr<GODocument> document = Page(content);
    EXPECT_EQ(Picked(*document, {new GOVSelectNotInSafeTypeZone(GOPage::kMediaBox, 0, 0, 0, 0, false, false)}),
              "01000");
    // Margins of 25: the square at 10 and the text now leave the zone too.
    EXPECT_EQ(Picked(*document, {new GOVSelectNotInSafeTypeZone(GOPage::kMediaBox, 25, 25, 25, 25, false, false)}),
              "11010");
    // Restricted to text, the paths are never selected.
    EXPECT_EQ(Picked(*document, {new GOVSelectNotInSafeTypeZone(GOPage::kMediaBox, 25, 25, 25, 25, false, true)}),
              "00010");
}

TEST_F(GOVObjectGeometryTest, SafeTypeZoneMirrorsEvenPagesAndFollowsTheRotation) {
    // The margins come in the order left, right, top, bottom, followed by mirroring and text only.
    // On the upright first page this gives left 20, bottom 7, right 200 - 10 = 190 and top 200 - 5
    // = 195.
    GOVSelectNotInSafeTypeZone mirrored(GOPage::kMediaBox, 20, 10, 5, 7, true, false);
    std::unique_ptr<GODocument> document =
        Pages({govpages::PageSpec{"", ""}, govpages::PageSpec{"", ""}, govpages::PageSpec{"/Rotate 90", ""},
               govpages::PageSpec{"/Rotate -90", ""}, govpages::PageSpec{"/Rotate 180", ""}});
    // PageRegions fills both the box and the zone; only the zone is printed, as left, bottom,
    // right, top in unrotated page coordinates.
    auto zone = [&](GOVSelectNotInSafeTypeZone& select, int32_t index) {
        GSharedObject<GOPage> page = document->GetPage(index);
        GRectBase<double> box, z;
        select.PageRegions(*page, box, z);
        char text[80];
        std::snprintf(text, sizeof text, "%g %g %g %g", z.left, z.bottom, z.right, z.top);
        return std::string(text);
    };
    EXPECT_EQ(zone(mirrored, 0), "20 7 190 195");
    // The second page is even: the zone starts 10 points from the left edge.
    EXPECT_EQ(zone(mirrored, 1), "10 7 180 195");
    // Mirroring is off, so the fourth page, though even, shows the effect of its rotation alone.
    GOVSelectNotInSafeTypeZone plain(GOPage::kMediaBox, 20, 10, 5, 7, false, false);
    // Turned by 90 degrees, the top margin moves the unrotated left edge.
    EXPECT_EQ(zone(plain, 2), "5 20 193 190");
    // Turned the other way, the bottom margin of 7 falls on the unrotated left edge and the top
    // margin of 5 on the right one, giving 195.
    EXPECT_EQ(zone(plain, 3), "7 10 195 180");
    // Upside down, opposite margins trade places: left takes the right margin of 10 and bottom
    // takes the top margin of 5.
    EXPECT_EQ(zone(plain, 4), "10 5 180 193");
    // All margins 0: the zone is the box.
    GOVSelectNotInSafeTypeZone none(GOPage::kMediaBox, 0, 0, 0, 0, false, false);
    EXPECT_EQ(zone(none, 2), "0 0 200 200");
}

TEST_F(GOVObjectGeometryTest, SafeTypeZoneCopiesOutliveTheProgramTheyCameFrom) {
    GOVSelectNotInSafeTypeZone zone(GOPage::kTrimBox, 10, 10, 10, 10, false, false);
    // The selection as constructed has no regions. They appear only in the steps it expands into.
    EXPECT_FALSE(zone.HasRegions());
    GOVisitorBase* copy = nullptr;
    {
        GTable<GOVisitorBase*> program;
        zone.AppendExpansion(program);
        ASSERT_EQ(program.Count(), 8);
        EXPECT_TRUE(static_cast<GOVSelectNotInSafeTypeZone*>(program[0])->HasRegions());
        // Cloned while the step is alive; afterwards the loop deletes the whole expansion, whose
        // table holds plain pointers. The clone is then the only object left to keep the regions
        // alive.
        copy = program[0]->Clone();
        for (int32_t i = 0; i < program.Count(); ++i) delete program[i];
    }
    // The copy still holds the regions it shared with the deleted hit tests.
    std::unique_ptr<GODocument> document = Page("0 0 10 10 re f");
    GSharedObject<GOPage> page = document->GetPage(0);
    // Beginning a page is the call that needs the regions, so it would fail here if the clone had
    // merely pointed into the deleted steps.
    EXPECT_FALSE(static_cast<GOVSelect*>(copy)->SelectBeginPage(page.Get()));
    delete copy;
}

TEST_F(GOVObjectGeometryTest, ChecksReportWhatTheirSelectionsPick) {
    // Takes the matrix by value and replaces its offset. From 100, 100 even the turned squares
    // stay well inside the page, so only the last path can leave the zone.
    auto at = [](GOVOGMatrix m) {
        m.e = m.f = 100;
        return m;
    };
    // Turned by 30 and 90 degrees, sheared, flipped, turned by 3 degrees,
    // a clipping path, and a square across the media box's edge.
    std::unique_ptr<GODocument> document =
        Page(GOVOGSquare(at(GOVOGTurn(30))) + GOVOGSquare(at(GOVOGTurn(90))) +
             GOVOGSquare(at(GOVOGMatrix(1, 0, 0.1, 1, 0, 0))) + GOVOGSquare(at(GOVOGMatrix(-1, 0, 0, 1, 0, 0))) +
             GOVOGSquare(at(GOVOGTurn(3))) + "q 150 150 20 20 re W n Q 190 100 20 20 re f");
    GOVCheckRotated rotated(0, 0);
    // The hits are the turns of 30 and 3 degrees. The quarter turn is on an axis, and the shear
    // leaves the first axis level.
    EXPECT_EQ(Hits(rotated, *document), 2u);
    // With the allowance on and a limit of 5 degrees, only the turn of 3 remains.
    GOVCheckRotated slight(5, 1);
    EXPECT_EQ(Hits(slight, *document), 1u);
    GOVCheckSkewed skewed;
    EXPECT_EQ(Hits(skewed, *document), 1u);
    GOVCheckFlipped flipped;
    EXPECT_EQ(Hits(flipped, *document), 1u);
    GOVCheckSafeTypeZone zone(GOPage::kMediaBox, 0, 0, 0, 0, false, false);
    EXPECT_EQ(Hits(zone, *document), 1u);
    // A turned page moves the top margin to the unrotated left side.
    std::unique_ptr<GODocument> turned = Page("30 50 20 20 re f 150 50 20 20 re f", "/Rotate 90");
    GOVCheckSafeTypeZone top(GOPage::kMediaBox, 0, 0, 40, 0, false, false);
    // The margin of 40 becomes a left limit at 40. The square from 30 to 50 crosses it, while the
    // one from 150 to 170 is inside.
    EXPECT_EQ(Hits(top, *turned), 1u);
}

TEST_F(GOVObjectGeometryTest, ChecksStoreAndPublishTheirSettings) {
    // Default settings are stored as a version 1 record without key 0; a check with an angle and
    // the allowance needs version 2.
    GOVCheckRotated defaults(0, 0);
    GOValueDict plain = Dict();
    defaults.SaveParameters(plain);
    EXPECT_EQ(govdoctest::StoredVersions(plain), std::vector<int32_t>{1});
    EXPECT_FALSE(plain.Has(0));
    GOVCheckRotated limited(7, 1);
    GOValueDict stored = Dict();
    limited.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{2});
    GOVCheckRotated back(0, 0);
    back.LoadParameters(stored);
    EXPECT_EQ(back.DescribeArguments(), "(7, 1)");
    // Loading the older record resets both settings to their defaults; the 7 and 1 read just
    // before must not survive.
    back.LoadParameters(plain);
    EXPECT_EQ(back.DescribeArguments(), "(0, 0)");
    back.SetParameter(GBuffer("Angle"), GValue(int32_t(12)));
    // An integer is not accepted for this setting, so after applying only the angle changes and
    // the description reads (12, 0).
    back.SetParameter(GBuffer("AllowRotation"), GValue(int32_t(1)));
    back.ApplyParameters();
    EXPECT_EQ(back.DescribeArguments(), "(12, 0)");
    std::unique_ptr<GOVisitorBase> clone(back.Clone());
    EXPECT_EQ(static_cast<GOVCheckRotated*>(clone.get())->DescribeArguments(), "(12, 0)");

    GOVCheckSafeTypeZone zone(GOPage::kTrimBox, 1.5, 2, 3, 4, true, false);
    GOValueDict zoneStored = Dict();
    zone.SaveParameters(zoneStored);
    // Starts at -1 so that the 0 checked below can only come from the record: key 2 is written
    // even though its value is 0.
    int32_t zero = -1;
    EXPECT_TRUE(zoneStored.GetLong(2, zero));
    EXPECT_EQ(zero, 0);
    // Box, margins, mirroring and text only all differ from the saved check, so a setting that was
    // not loaded would show.
    GOVCheckSafeTypeZone zoneBack(GOPage::kMediaBox, 0, 0, 0, 0, false, true);
    zoneBack.LoadParameters(zoneStored);
    EXPECT_EQ(zoneBack.GetPageBox(), GOPage::kTrimBox);
    EXPECT_DOUBLE_EQ(zoneBack.GetLeft(), 1.5);
    EXPECT_DOUBLE_EQ(zoneBack.GetBottom(), 4);
    EXPECT_TRUE(zoneBack.GetMirror());
    EXPECT_FALSE(zoneBack.GetTextOnly());

    for (const auto& row : std::vector<std::pair<int32_t, const char*>>{
             {1124, "Check for rotated objects"}, {1125, "Check for skewed objects"},
             {1127, "Check for flipped objects"}, {3117, "Check page safe type zone"},
             {2053, "Select size"}, {4226, "Select rotated objects"}, {4225, "Select skewed objects"},
             {4208, "Select flipped objects"}, {4230, "Select objects outside the safe type zone"}})
        EXPECT_NE(GOVRegistry::Find(row.first), nullptr) << row.first;
    govdoctest::ExpectPrototype(1124, "Check for rotated objects", 0x4000);
    govdoctest::ExpectPrototype(3117, "Check page safe type zone", 0x4020);
    govdoctest::ExpectPrototype(2053, "Select size", 0x4000);
    govdoctest::ExpectPrototype(4230, "Select objects outside the safe type zone", 0x4020);
}

TEST_F(GOVObjectGeometryTest, ObjectChecksWriteOneLinePerRecord) {
    govgeometry::LineInterpreter interpreter;
    // The local interpreter collects the written lines. The previous one must be put back before
    // this one goes out of scope, or the current pointer would dangle.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    // Key 7 holds the level and key 8 the count. In the expected lines level 13 gives 301001 and
    // level 14 gives 301002, and a count is shown only when above one, as in x2.
    auto record = [&](int32_t level, int32_t count) {
        GADict dict(Doc(), kGADirect);
        dict.Put(GName(XAReportRecordCursor::EncodeKey(7)), GANumber(Doc(), level, kGADirect));
        dict.Put(GName(XAReportRecordCursor::EncodeKey(8)), GANumber(Doc(), count, kGADirect));
        return dict;
    };
    XAReportRecordCursor cursor;
    cursor.SetRecord(record(13, 2), Doc());
    // The return value follows the record's level too: true for level 13 here, false for the level
    // 14 records below.
    EXPECT_TRUE(GOVCheckRotated(0, 0).WriteRecordReport(cursor));
    cursor.SetRecord(record(14, 1), Doc());
    EXPECT_FALSE(GOVCheckSkewed().WriteRecordReport(cursor));
    EXPECT_FALSE(GOVCheckFlipped().WriteRecordReport(cursor));
    EXPECT_FALSE(GOVCheckSafeTypeZone(1, 0, 0, 0, 0, false, false).WriteRecordReport(cursor));
    GODBInterpreter::ExchangeCurrent(previous);
    EXPECT_EQ(interpreter.lines, (std::vector<std::string>{"301001 x2 Image is rotated", "301002 Image is skewed",
                                                           "301002 Image is flipped horizontally",
                                                           "301002 Graphic element overlaps with page\xE2\x80\x99s safe "
                                                           "type zone"}));
}

TEST_F(GOVObjectGeometryTest, FormsNestedTenThousandDeepEndCleanly) {
    const int depth = 10000;
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject "
                                       "<< /F 5 0 R >> >> /Contents 4 0 R >>",
                                       govfixture::Stream("", "/F Do")};
    // Form i is object 5 + i and names object 6 + i as the next. The last one, object 10004, draws
    // only its square, so the chain ends there and does not loop.
    for (int i = 0; i < depth; ++i) {
        const std::string next = std::to_string(6 + i);
        // Each level turns by about 6.3 degrees and scales by about 0.906. Over ten thousand
        // levels the scale falls to around 1e-431, below what a double can hold, so deep matrices
        // collapse to zero as well as testing the nesting.
        bodies.push_back(govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [0.9 0.1 -0.1 "
                                            "0.9 1 1] /Resources << /XObject << /F " +
                                                next + " 0 R >> >>",
                                            i + 1 < depth ? "0 0 1 1 re f /F Do" : "0 0 1 1 re f"));
    }
    std::unique_ptr<GODocument> document = Open("deep.pdf", bodies);
    // Each selection walks the whole chain in a run of its own and is handed over to Picked. What
    // it selects is not compared; only finishing without an exception counts.
    for (GOVisitorBase* select : std::vector<GOVisitorBase*>{new GOVSelectRotated(0, false), new GOVSelectSkewed(),
                                                             new GOVSelectFlipped(), new GOVSelectSize(1, 1, 5)})
        EXPECT_NO_THROW(Picked(*document, {select}));
    GOVCheckRotated check(0, 0);
    EXPECT_NO_THROW(Hits(check, *document));
}
