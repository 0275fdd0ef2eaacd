// The checks and selections that judge an object by the graphics state it
// is painted under, over small one-page files (qpdf accepts each):
// overprint and overprint mode, halftones, black generation, under-colour
// removal, transfer functions and halftone phases; the document-level scans
// of the ExtGStates the page tree reaches, hostile page trees and
// ExtGStates, and the ExtGStates of the corpus against a walk of qpdf's
// JSON (GOVGraphicsStateOracle.py).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPath.h"
#include "GOTypeSet.h"
#include "GOVPurposeCheck.h"
#include "GADictIterator.h"
#include "GANumber.h"
#include "GODBInterpreter.h"
#include "GUTF8Encoding.h"
#include "XAReportRecordCursor.h"
#include "GAVisitor.h"
#include "GAVisitPageTree.h"
#include "GAPartialProcessingStrategy.h"
#include "GException.h"
#include "GExtGStateFunction.h"
#include "GName.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GOPage.h"
#include "GOVCheckBlackGeneration.h"
#include "GOVCheckHalftone.h"
#include "GOVCheckHalftonePhase.h"
#include "GOVCheckOverprint.h"
#include "GOVCheckOverprintMode.h"
#include "GOVCheckTransfer.h"
#include "GOVCheckUnderColorRemoval.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByOverprint.h"
#include "GOVSelectHalftonePhase.h"
#include "GOVSelectOPM.h"
#include "GOVSelectTransfer.h"
#include "GOVWalkTestSupport.h"
#include "GOValueDict.h"
#include "GValue.h"
#include "GrRecordContext.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

namespace {

// A 1 by 1 gray image XObject.
const std::string kImage =
    Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray",
           std::string("\x80", 1));
// One pixel of 8-bit gray is exactly one data byte. The space after \x80 has to stay: it ends the
// escape, and the E of EI is a hex digit that would otherwise be taken into it.
const char* const kInlineImage = "q 10 0 0 10 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /G ID \x80 EI Q";

// Tests call Make first, which replaces fDoc; Hits and FirstElement then work on that latest file.
// An element fetched before another Make belongs to the earlier document, so it has to be fetched
// again.
class GOVGraphicsStateTest : public govfixture::FixtureTest {
protected:
    // A one-page file: objects 1 to 3 the catalog, pages and page (with
    // "/XObject << /Im 5 0 R >>" added to the resources), 4 the content,
    // 5 the image and the extra objects from 6 on.
    void Make(const std::string& resources, const std::string& content, const std::vector<std::string>& extra = {},
              const std::string& pageExtra = "") {
        // The position in this list decides the object number. A body inserted before the image
        // would break the references to 4 and 5 that the page carries, and the "6 0 R" that tests
        // write for their first extra object.
        std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject,
                                           Page(resources + " /XObject << /Im 5 0 R >>", 4, pageExtra),
                                           Stream("", content), kImage};
        bodies.insert(bodies.end(), extra.begin(), extra.end());
        const std::string path = fScratch.File("state.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        // A file qpdf complains about fails the test without ending it, and the content is printed
        // to tell which case of a table was malformed.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0) << content;
        fDoc.reset(new GODocument(GPathName(path.c_str())));
    }
    // The hits of the visitor over the file.
    int Hits(GOVisitorBase& visitor) {
        // The visitor is prepared before the walk and its log is read after it, so the count
        // covers what this walk logged.
        visitor.PrepareRun();
        govdoctest::RunVisitorOverPages(visitor, *fDoc);
        int hits = 0;
        // Counts the logged values that begin with the ten characters "Instances=", one per value;
        // the number behind the equals sign is not added up.
        for (const std::string& value : govdoctest::Logged(visitor)) hits += value.compare(0, 10, "Instances=") == 0;
        return hits;
    }
    // Lets a test pass a temporary check. Inside, the named parameter is an lvalue, so the call
    // goes to the overload above and does not recurse.
    int Hits(GOVisitorBase&& visitor) { return Hits(visitor); }
    // The first content object of the page, as an element.
    GOElement* FirstElement() {
        // The page is kept in the fixture so that it outlives this call, because the caller gets
        // only a plain pointer into its content. The result is null when the first object is not a
        // GOElement, hence the assertions in the tests.
        fPage = fDoc->GetPage(0);
        return dynamic_cast<GOElement*>(fPage->GetContent()->GetAt(0));
    }
    // The pending value of the visitor's configuration under the name.
    static std::string Pending(GOVisitorBase& visitor, const char* name) {
        visitor.EnableLogging(true);
        visitor.PrepareConfiguration();
        return govdoctest::Pending(visitor.GetConfiguration(), name);
    }
    // The string number of the configuration's context as decimal text, or "none" when the visitor
    // has no configuration, so that both outcomes compare as plain strings.
    static std::string Message(GOVisitorBase& visitor) {
        visitor.EnableLogging(true);
        visitor.PrepareConfiguration();
        GrRecordConfiguration* configuration = visitor.GetConfiguration();
        return configuration ? std::to_string(configuration->GetContext()->GetStringID()) : "none";
    }

    std::unique_ptr<GODocument> fDoc;
    GSharedObject<GOPage> fPage;
};

// The entries become the single state G0, which has an effect on painting only once the content
// runs "/G0 gs".
std::string State(const std::string& entries) { return "/ExtGState << /G0 << " + entries + " >> >>"; }

}  // namespace

// ---- overprint

TEST_F(GOVGraphicsStateTest, OverprintCheckReportsBySidesAndStates) {
    // Mode 667 reports what does not overprint and 666 what does. Sides 0 looks at the stroke, 1
    // at the fill and 2 at both. A side counts only if the operator paints it: with fill on and
    // stroke off, "B" is a hit in mode 667 and "f" is not. One object gives one hit even when both
    // sides offend.
    const struct {
        const char* name;
        const char* state;
        const char* paint;
        int32_t mode, sides;
        int want;
    } cases[] = {
        {"fill off, stroke off: one hit", "/op false /OP false", "B", 667, 2, 1},
        {"both on: no hit", "/op true /OP true", "B", 667, 2, 0},
        {"fill on, stroke off: the stroke is a hit", "/op true /OP false", "B", 667, 2, 1},
        {"fill on, only filled", "/op true /OP false", "f", 667, 2, 0},
        {"knockout of an overprinting fill", "/op true /OP false", "f", 666, 2, 1},
        {"knockout, nothing overprints", "/op false /OP false", "B", 666, 2, 0},
        {"stroke side only, filled path", "/op false /OP false", "f", 667, 0, 0},
        {"stroke side only, stroked path", "/op false /OP false", "S", 667, 0, 1},
        {"fill side only, stroke knocks out", "/op true /OP false", "B", 667, 1, 0},
    };
    for (const auto& c : cases) {
        // The state is set before the path is painted, since an object is judged by the graphics
        // state in force at its painting operator.
        Make(State(c.state), std::string("/G0 gs 0 0 1 0 k 10 10 50 50 re ") + c.paint);
        EXPECT_EQ(Hits(GOVCheckOverprint(c.mode, c.sides, 0x8c800)), c.want) << c.name;
    }
}

TEST_F(GOVGraphicsStateTest, OPWithoutLowerCaseOpSetsTheFillToo) {
    Make(State("/OP true"), "/G0 gs 10 10 50 50 re B");
    GOElement* path = FirstElement();
    ASSERT_TRUE(path);
    // The state names only OP, yet both getters answer true, so mode 667 finds no side that fails
    // to overprint.
    EXPECT_TRUE(path->GetFillOverprint());
    EXPECT_TRUE(path->GetStrokeOverprint());
    EXPECT_EQ(Hits(GOVCheckOverprint(667, 2, 0x8c800)), 0);

    // An explicit op takes the fill away from OP. The two runs below separate the sides: the fill,
    // side 1, is a hit and the stroke, side 0, is not.
    Make(State("/OP true /op false"), "/G0 gs 10 10 50 50 re B");
    path = FirstElement();
    ASSERT_TRUE(path);
    EXPECT_FALSE(path->GetFillOverprint());
    EXPECT_TRUE(path->GetStrokeOverprint());
    EXPECT_EQ(Hits(GOVCheckOverprint(667, 1, 0x8c800)), 1);
    EXPECT_EQ(Hits(GOVCheckOverprint(667, 0, 0x8c800)), 0);
}

TEST_F(GOVGraphicsStateTest, InlineImagesAreNeverReportedImageXObjectsAre) {
    // Both modes are tried with the setting that would make another object a hit, op false for 667
    // and op true for 666. Zero hits therefore come from the kind of object and not from its
    // state.
    Make(State("/op false"), std::string("/G0 gs ") + kInlineImage);
    EXPECT_EQ(Hits(GOVCheckOverprint(667, 2, 0x8c800)), 0);
    Make(State("/op true"), std::string("/G0 gs ") + kInlineImage);
    EXPECT_EQ(Hits(GOVCheckOverprint(666, 2, 0x8c800)), 0);
    // The same painting with an image XObject is a hit, which shows that the state itself would
    // have been reported.
    Make(State("/op false"), "/G0 gs q 10 0 0 10 0 0 cm /Im Do Q");
    EXPECT_EQ(Hits(GOVCheckOverprint(667, 2, 0x8c800)), 1);
    // Not asked for images, or only for their stroke.
    EXPECT_EQ(Hits(GOVCheckOverprint(667, 2, 0x800)), 0);
    EXPECT_EQ(Hits(GOVCheckOverprint(667, 0, 0x8c800)), 0);
}

TEST_F(GOVGraphicsStateTest, TheTextMaskNamesTextOtherMasksObject) {
    GOVCheckOverprint text(667, 2, 0x4000);
    EXPECT_EQ(Pending(text, "ObjectType"), "#4309507");
    EXPECT_EQ(Message(text), "4308430");
    GOVCheckOverprint all(666, 2, 0x8c800);
    EXPECT_EQ(Pending(all, "ObjectType"), "#4309506");
    EXPECT_EQ(Message(all), "4308429");
    // 0x4800 contains the text bit 0x4000 together with the path bit 0x800. The wording for text
    // is used for the text bit alone, so this mask gets the general one.
    GOVCheckOverprint paths(667, 1, 0x4800);
    EXPECT_EQ(Pending(paths, "ObjectType"), "#4309506");
}

TEST_F(GOVGraphicsStateTest, OverprintCheckIdentitiesSettingsAndValidation) {
    // The mode selects the identity, 667 giving 3135 and 666 giving 3136. The mask is printed in
    // decimal, so 0x4000 reads 16384.
    GOVCheckOverprint overprint(667, 1, 0x4000);
    EXPECT_EQ(overprint.GetIdentityCode(), 3135);
    EXPECT_EQ(overprint.DescribeArguments(), "(667, 1, 16384)");
    GOVCheckOverprint knockout(666, 0, 0x800);
    EXPECT_EQ(knockout.GetIdentityCode(), 3136);
    EXPECT_EQ(knockout.DescribeArguments(), "(666, 0, 2048)");
    GString message;
    EXPECT_TRUE(knockout.IsReady(message));
    // This check was built with sides 0, the stroke alone. Switching the stroke off leaves no side
    // to examine, and IsReady turns from true to false with a message.
    knockout.SetParameter(GBuffer("StrokeCheck"), GValue(false));
    knockout.SetParameter(GBuffer("ObjectType"), GValue(true));  // of another type: kept
    knockout.ApplyParameters();
    EXPECT_EQ(knockout.GetObjectType(), 0x800);
    EXPECT_FALSE(knockout.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: no fill or stroke selected");

    govtest::GOVTStoredAction holder;
    GOValueDict& stored = holder.Renew();
    overprint.SaveIdentity(stored);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(3135));
    ASSERT_TRUE(loaded);
    // The registry supplies an object with default settings; loading then has to replace them with
    // the stored side and mask, which the printed arguments confirm.
    loaded->LoadIdentity(stored);
    auto* copy = dynamic_cast<GOVCheckOverprint*>(loaded.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->DescribeArguments(), "(667, 1, 16384)");
    std::unique_ptr<GOVisitorBase> registered(GOVRegistry::Create(3136));
    ASSERT_TRUE(dynamic_cast<GOVCheckOverprint*>(registered.get()));
    // The registered default examines both sides with the mask 0x8c800, that is 524288 + 32768 +
    // 16384 + 2048 = 575488.
    EXPECT_EQ(dynamic_cast<GOVCheckOverprint*>(registered.get())->DescribeArguments(), "(666, 2, 575488)");
}

TEST_F(GOVGraphicsStateTest, SelectionByOverprintSides) {
    // For each side 1 asks for overprint on, 0 for off, and 999 leaves the side unexamined. An
    // examined side that the object does not paint is no match: a path that is only filled fails
    // the stroke test although OP is true, and so does an image.
    const struct {
        const char* name;
        const char* state;
        const char* content;
        int32_t fill, stroke;
        bool want;
    } cases[] = {
        {"stroke side only: a filled-only path", "/op true /OP true", "10 10 50 50 re f", 999, 1, false},
        {"stroke side only: a stroked path", "/op false /OP true", "10 10 50 50 re S", 999, 1, true},
        {"stroke side only: an image", "/op true /OP true", "q 10 0 0 10 0 0 cm /Im Do Q", 999, 1, false},
        {"fill side: an image", "/op true", "q 10 0 0 10 0 0 cm /Im Do Q", 1, 999, true},
        {"fill side: an inline image", "/op true", kInlineImage, 1, 999, true},
        {"both sides must match", "/op true /OP false", "10 10 50 50 re B", 1, 1, false},
        {"both sides knock out", "/op false /OP false", "10 10 50 50 re B", 0, 0, true},
    };
    for (const auto& c : cases) {
        Make(State(c.state), std::string("/G0 gs ") + c.content);
        GOElement* element = FirstElement();
        ASSERT_TRUE(element) << c.name;
        GOVSelectByOverprint select(c.fill, c.stroke);
        bool got = false;
        // The cases hold only paths, image XObjects and inline images. The last branch casts to an
        // inline image without a test, so a case with another kind of element needs its own branch
        // here.
        if (auto* path = dynamic_cast<GOPath*>(element))
            got = select.SelectPath(path);
        else
            got = element->GetTypeSet().Intersects(GOTypeSet(GOImage::kKind))
                      ? select.SelectImage(static_cast<GOImage*>(element))
                      : select.SelectInlineImage(static_cast<GOInlineImage*>(element));
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST_F(GOVGraphicsStateTest, SelectionByOverprintStorageAndTexts) {
    GOVSelectByOverprint select(0, 999);
    EXPECT_EQ(select.GetIdentityCode(), 2103);
    EXPECT_EQ(select.DescribeArguments(), "(0, 999)");
    GString text;
    select.GetDescription(text);
    // With the stroke unexamined the text ends in a blank, which is part of the expected string.
    EXPECT_EQ(govdoctest::UTF8(text), "Select if fill overprint is off ");
    GOVSelectByOverprint both(1, 0);
    // The same string object is passed again, and the comparison holds only because the
    // description replaces the earlier content instead of adding to it.
    both.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select if fill overprint is on, stroke overprint off");
    GOVSelectByOverprint neither(999, 999);
    GString message;
    EXPECT_FALSE(neither.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Nothing selected");

    govtest::GOVTStoredAction holder;
    GOValueDict& stored = holder.Renew();
    select.SaveParameters(stored);
    int32_t bits = -1;
    ASSERT_TRUE(stored.GetLong(1, bits));
    EXPECT_EQ(bits, 2 | 4);  // fill examined and off; stroke not examined
    // Starts from 1 and 1, the opposite of what was stored for the fill, so that neither value can
    // be right by default.
    GOVSelectByOverprint loaded(1, 1);
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.DescribeArguments(), "(0, 999)");
}

TEST_F(GOVGraphicsStateTest, OverprintModeSelectionAndCheck) {
    // SelectFill only: a stroke that overprints over a fill that does not
    // is no candidate.
    Make(State("/op false /OP true /OPM 1"), "/G0 gs 10 10 50 50 re B");
    auto* path = dynamic_cast<GOPath*>(FirstElement());
    ASSERT_TRUE(path);
    // The fill does not overprint here, so the mode is of no interest for it although OPM is 1.
    // The next line asks about the stroke, which does overprint under mode 1, and matches. With
    // the last argument true a differing mode is wanted, so the same stroke is turned down.
    EXPECT_FALSE(GOVSelectOPM(true, false, 1, false).SelectPath(path));
    EXPECT_TRUE(GOVSelectOPM(false, true, 1, false).SelectPath(path));
    EXPECT_FALSE(GOVSelectOPM(false, true, 1, true).SelectPath(path));

    // opm is the mode the check demands. A hit needs an object that overprints under the other
    // mode: OPM 1 against a demanded 0 counts, but not when op and OP are both false.
    const struct {
        const char* state;
        int32_t opm;
        int want;
    } cases[] = {
        {"/op true /OPM 1", 0, 1}, {"/op true /OPM 0", 0, 0}, {"/op false /OP false /OPM 1", 0, 0},
        {"/op true /OPM 0", 1, 1}, {"/OP true /OPM 1", 1, 0},
    };
    for (const auto& c : cases) {
        // The page paints a path and an image under the same state, and each is judged separately,
        // so a matching case gives two hits.
        Make(State(c.state), "/G0 gs 10 10 50 50 re f q 10 0 0 10 0 0 cm /Im Do Q");
        GOVCheckOverprintMode check(1, 1, c.opm);
        // The tests that read HasFailed after a run link the check first; the result is then read
        // from the same object that was run.
        check.LinkNew();
        EXPECT_EQ(Hits(check), 2 * c.want) << c.state << " opm " << c.opm;
        EXPECT_EQ(check.HasFailed(), c.want > 0) << c.state;
        EXPECT_EQ(Pending(check, "OPMState"), c.opm == 0 ? "#4310346" : "#4310347");
    }
}

TEST_F(GOVGraphicsStateTest, AnEditedOverprintModeCheckJudgesByItsNewSettings) {
    Make(State("/op true /OPM 0"), "/G0 gs 10 10 50 50 re f");
    GOVCheckOverprintMode check(1, 1, 0);
    EXPECT_EQ(Hits(check), 0);
    // The check hands the demanded mode on to a selection it owns. Applying the parameter has to
    // reach that selection too, or the check would show the new mode and go on judging by the old
    // one.
    check.SetParameter(GBuffer("OPMState"), GValue(int32_t(1)));
    check.ApplyParameters();
    ASSERT_TRUE(check.GetModeSelection());
    EXPECT_EQ(check.GetModeSelection()->GetOPMState(), 1);
    // The copy takes over the edited setting: OPM 0 against a demanded 1 now gives a hit where the
    // first run, demanding 0, had none.
    GOVCheckOverprintMode edited(check);
    EXPECT_EQ(Hits(edited), 1);
}

TEST_F(GOVGraphicsStateTest, OverprintModeStoredVersions) {
    // The stored version depends on the settings: 1 for both sides with an equal mode, 2 for both
    // sides with a differing mode, and 3 as soon as a single side is selected, whichever
    // comparison is used.
    const struct {
        bool fill, stroke, notEqual;
        int32_t version;
    } cases[] = {{true, true, false, 1}, {true, true, true, 2}, {true, false, false, 3}, {false, true, true, 3}};
    for (const auto& c : cases) {
        govtest::GOVTStoredAction holder;
        GOValueDict& stored = holder.Renew();
        GOVSelectOPM select(c.fill, c.stroke, 1, c.notEqual);
        select.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{c.version});
        // Begins with mode 0 and the opposite comparison, so both must come from the stored values
        // for the expectations below to hold.
        GOVSelectOPM loaded(false, false, 0, !c.notEqual);
        loaded.LoadIdentity(stored);
        EXPECT_EQ(loaded.GetSelectFill(), c.fill);
        EXPECT_EQ(loaded.GetSelectStroke(), c.stroke);
        EXPECT_EQ(loaded.GetOPMState(), 1);
        EXPECT_EQ(loaded.GetSelectIfNotEqual(), c.notEqual);
    }
    // The check: version 1 with both sides, which reads both sides back.
    govtest::GOVTStoredAction holder;
    GOValueDict& stored = holder.Renew();
    GOVCheckOverprintMode check(1, 1, 1);
    check.SaveIdentity(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    // Differs from the stored check in its first and last argument. Loading must correct these and
    // also the selection inside the check, which is examined separately below.
    GOVCheckOverprintMode loaded(0, 1, 0);
    loaded.LoadIdentity(stored);
    EXPECT_EQ(loaded.DescribeArguments(), "(1, 1, 1)");
    ASSERT_TRUE(loaded.GetModeSelection());
    EXPECT_TRUE(loaded.GetModeSelection()->GetSelectFill());
    EXPECT_EQ(loaded.GetModeSelection()->GetOPMState(), 1);
}

// ---- halftone, black generation, under-colour removal

TEST_F(GOVGraphicsStateTest, AHalftoneIsCustomForEveryElementAndLineArt) {
    const std::string screen = "/HT << /Type /Halftone /HalftoneType 1 /Frequency 60 /Angle 45 /SpotFunction /Round >>";
    Make(State(screen), "/G0 gs 10 10 50 50 re f");
    // Indexed by purpose: 0 takes every element, 1 text and line art, 2 images. A filled path
    // therefore counts for 0 and 1 but not for 2.
    const int want[] = {1, 1, 0};
    for (int32_t purpose = 0; purpose <= 2; ++purpose)
        EXPECT_EQ(Hits(GOVCheckHalftone(purpose)), want[purpose]) << purpose;
    // A shading operator only for purpose 0.
    Make(State(screen) +
             " /Shading << /Sh << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] "
             "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >>",
         "/G0 gs /Sh sh");
    EXPECT_EQ(Hits(GOVCheckHalftone(0)), 1);
    EXPECT_EQ(Hits(GOVCheckHalftone(1)), 0);
    // A halftone given by name counts, for line art as for every element;
    // null sets none.
    Make(State("/HT /Default"), "/G0 gs 10 10 50 50 re f");
    for (int32_t purpose = 0; purpose <= 2; ++purpose)
        EXPECT_EQ(Hits(GOVCheckHalftone(purpose)), want[purpose]) << "/Default " << purpose;
    Make(State("/HT /Default"), std::string("/G0 gs ") + kInlineImage);
    // The same halftone under an image swaps the last two purposes compared with the path.
    const int image[] = {1, 0, 1};
    for (int32_t purpose = 0; purpose <= 2; ++purpose)
        EXPECT_EQ(Hits(GOVCheckHalftone(purpose)), image[purpose]) << "/Default image " << purpose;
    Make(State("/HT null"), "/G0 gs 10 10 50 50 re f");
    EXPECT_EQ(Hits(GOVCheckHalftone(0)), 0);
    Make(State(screen), "/G0 gs 10 10 50 50 re f");
    // A purpose outside 0 to 2 finds nothing, even though this state does set a custom halftone.
    EXPECT_EQ(Hits(GOVCheckHalftone(7)), 0);
}

TEST_F(GOVGraphicsStateTest, BlackGenerationTakesBG2OverBG) {
    const std::string bg = "/BG << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";
    // The upper end of the domain serves as a marker: 2 for BG2 and 1 for BG. Reading
    // GetDomain()[1] tells which of the two functions the element ended up with.
    const std::string bg2 = "/BG2 << /FunctionType 2 /Domain [0 2] /C0 [0] /C1 [1] /N 1 >>";
    Make(State(bg + " " + bg2), "/G0 gs 10 10 50 50 re f");
    GOElement* element = FirstElement();
    ASSERT_TRUE(element && element->GetBlackGeneration());
    EXPECT_EQ(element->GetBlackGeneration()->GetDomain()[1], 2);
    EXPECT_EQ(Hits(GOVCheckBlackGeneration(0)), 1);
    // With BG2 gone the element falls back to BG, and the marker reads 1.
    Make(State(bg), "/G0 gs 10 10 50 50 re f");
    element = FirstElement();
    ASSERT_TRUE(element && element->GetBlackGeneration());
    EXPECT_EQ(element->GetBlackGeneration()->GetDomain()[1], 1);
    EXPECT_EQ(Hits(GOVCheckBlackGeneration(1)), 1);
    EXPECT_EQ(Hits(GOVCheckBlackGeneration(2)), 0);
}

TEST_F(GOVGraphicsStateTest, AnInlineImageUnderUnderColourRemoval) {
    Make(State("/UCR << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"), std::string("/G0 gs ") + kInlineImage);
    // Indexed by the purpose and not by the order of the loop, which runs 0, 2, 1. The inline
    // image counts for every element and for images, but not for line art.
    const int want[] = {1, 0, 1};
    for (int32_t purpose : {0, 2, 1}) EXPECT_EQ(Hits(GOVCheckUnderColorRemoval(purpose)), want[purpose]) << purpose;
}

TEST_F(GOVGraphicsStateTest, PurposeChecksIdentitiesMessagesAndStorage) {
    // The first four rows are groups of three identities, one for each purpose from 0 to 2.
    // Purposes 1 and 2 share a message and differ only in the object type filled into it, while
    // purpose 0 has a message of its own and no object type, like the last two checks.
    const struct {
        int32_t identity;
        const char* message;
        const char* objectType;
    } cases[] = {
        {1171, "4301134", "none"}, {1172, "4301102", "#4309550"}, {1173, "4301102", "#4309404"},
        {1174, "4301136", "none"}, {1175, "4301106", "#4309550"}, {1176, "4301106", "#4309404"},
        {1177, "4301138", "none"}, {1178, "4301110", "#4309550"}, {1179, "4301110", "#4309404"},
        {1168, "4301132", "none"}, {1169, "4301098", "#4309550"}, {1170, "4301098", "#4309404"},
        {4329, "4309955", "none"}, {4415, "4309956", "none"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GOVisitorBase> check(GOVRegistry::Create(c.identity));
        ASSERT_TRUE(dynamic_cast<GOVPurposeCheck*>(check.get())) << c.identity;
        EXPECT_EQ(Message(*check), c.message) << c.identity;
        EXPECT_EQ(Pending(*check, "ObjectType"), c.objectType) << c.identity;
    }
    // A purpose outside the range of a check has no identity and gives -1. Transfer checks know
    // the purposes 0 to 4, so 5 is the first one beyond them.
    EXPECT_EQ(GOVCheckHalftone(3).GetIdentityCode(), -1);
    EXPECT_EQ(GOVCheckTransfer(5).GetIdentityCode(), -1);
    // The stored check has no values; its selection follows its identity.
    govtest::GOVTStoredAction holder;
    GOValueDict& stored = holder.Renew();
    GOVCheckBlackGeneration(2).SaveIdentity(stored);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(1174));
    loaded->LoadIdentity(stored);
    // The object was created as 1174, purpose 0. Loading makes it 1176, which is purpose 2 of the
    // same group, 1174 + 2.
    EXPECT_EQ(loaded->GetIdentityCode(), 1176);
    EXPECT_EQ(dynamic_cast<GOVPurposeCheck*>(loaded.get())->GetPurpose(), 2);
    std::unique_ptr<GOVisitorBase> select(GOVRegistry::Create(4197));
    ASSERT_TRUE(select);
    EXPECT_EQ(select->GetFamily(), GOVisitorBase::kFamilySelect);
}

// ---- transfer functions and halftone phases

TEST_F(GOVGraphicsStateTest, EveryTransferPurposeOverStatesAndUsedExtGStates) {
    // want is indexed by purpose. Purposes 0 to 2 judge painted elements: all, text and line art,
    // images. Purposes 3 and 4 judge the states found in the document, so they also report one
    // that is never applied. Purpose 4 leaves out /Default, but only under TR2; under TR the same
    // name counts. An array of four functions behaves like a single one.
    const struct {
        const char* name;
        std::string resources;
        const char* content;
        int want[5];
    } cases[] = {
        {"TR applied to a path", State("/TR /Identity"), "/G0 gs 10 10 50 50 re f", {1, 1, 0, 1, 1}},
        {"TR applied to an image", State("/TR /Identity"), "/G0 gs q 10 0 0 10 0 0 cm /Im Do Q", {1, 0, 1, 1, 1}},
        {"TR2 /Default", State("/TR2 /Default"), "/G0 gs 10 10 50 50 re f", {0, 0, 0, 1, 0}},
        {"TR /Default", State("/TR /Default"), "/G0 gs 10 10 50 50 re f", {0, 0, 0, 1, 1}},
        {"TR2 null", State("/TR2 null"), "/G0 gs 10 10 50 50 re f", {0, 0, 0, 0, 0}},
        {"in the resources, never applied", State("/TR /Identity"), "10 10 50 50 re f", {0, 0, 0, 1, 1}},
        {"four functions",
         State("/TR [/Identity /Identity /Identity /Identity]"),
         "/G0 gs 0 0 1 1 re f",
         {1, 1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        Make(c.resources, c.content);
        for (int32_t purpose = 0; purpose <= 4; ++purpose) {
            GOVCheckTransfer check(purpose);
            check.LinkNew();
            EXPECT_EQ(Hits(check), c.want[purpose]) << c.name << " purpose " << purpose;
            EXPECT_EQ(check.HasFailed(), c.want[purpose] > 0) << c.name << " purpose " << purpose;
            // Only the element purposes record an element hit. Purposes 3 and 4 can fail without
            // one: for /TR /Identity on a path, purpose 3 reports HasFailed but no element.
            EXPECT_EQ(check.GetElementHitRecorded(), purpose <= 2 && c.want[purpose] > 0) << c.name;
        }
    }
}

TEST_F(GOVGraphicsStateTest, TransferSelectionStoresVersionOneUpToPurposeThree) {
    for (int32_t purpose = 0; purpose <= 4; ++purpose) {
        govtest::GOVTStoredAction holder;
        GOValueDict& stored = holder.Renew();
        GOVSelectTransfer select(purpose);
        select.SaveIdentity(stored);
        // The version rises only where it has to: the purposes 0 to 3 are stored as version 1, and
        // purpose 4 needs version 2.
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{purpose <= 3 ? 1 : 2}) << purpose;
        GOVSelectTransfer loaded(0);
        loaded.LoadIdentity(stored);
        EXPECT_EQ(loaded.GetPurpose(), purpose);
    }
    GOVSelectTransfer select(0);
    // A value of the wrong type leaves the purpose at 0, while the integer given next is accepted.
    select.SetParameter(GBuffer("Purpose"), GValue(true));
    select.ApplyParameters();
    EXPECT_EQ(select.GetPurpose(), 0);
    select.SetParameter(GBuffer("Purpose"), GValue(int32_t(3)));
    select.ApplyParameters();
    EXPECT_EQ(select.GetPurpose(), 3);
}

TEST_F(GOVGraphicsStateTest, HalftonePhaseOfElementsAndOfTheDocument) {
    // Only the second coordinate differs from zero, which is enough to make the phase of the path
    // count.
    Make(State("/HTP [0 5]"), "/G0 gs 10 10 50 50 re f");
    GOVCheckHalftonePhase check;
    check.LinkNew();
    EXPECT_EQ(Hits(check), 2);  // the path and the document
    EXPECT_TRUE(check.HasFailed());

    // A phase of 0, 0 shifts nothing, so the path is no hit. The document scan goes by the entry
    // being there and still reports one.
    Make(State("/HTP [0 0]"), "/G0 gs 10 10 50 50 re f");
    EXPECT_EQ(Hits(GOVCheckHalftonePhase()), 1);  // the document alone

    Make(State("/HTP [3 0]"), "/G0 gs 10 10 50 50 re f q 10 0 0 10 0 0 cm /Im Do Q");
    GOVCheckHalftonePhase paths;
    // Setting a purpose narrows the check to one kind of element, here paths, and switches off the
    // document's own hit. Of the path, the image and the document, one hit remains.
    paths.SetParameter(GBuffer("Purpose"), GValue(int32_t(0x800)));
    paths.ApplyParameters();
    ASSERT_TRUE(paths.GetPhaseSelection());
    EXPECT_EQ(paths.GetPhaseSelection()->GetPurpose(), 0x800);
    EXPECT_EQ(Hits(paths), 1);  // the path; never the document
    GOVCheckHalftonePhase images;
    // The same page asked about images alone: the image is the one hit.
    images.SetParameter(GBuffer("Purpose"), GValue(int32_t(0x8000)));
    images.ApplyParameters();
    EXPECT_EQ(Hits(images), 1);

    govtest::GOVTStoredAction holder;
    GOValueDict& stored = holder.Renew();
    paths.SaveIdentity(stored);
    int32_t purpose = 0;
    // The purpose is stored in field 1 as the same mask that was set as the parameter.
    ASSERT_TRUE(stored.GetLong(1, purpose));
    EXPECT_EQ(purpose, 0x800);
    EXPECT_EQ(Message(paths), "4308458");
}

TEST_F(GOVGraphicsStateTest, TheTransferScanLeavesOutJTPAndParent) {
    // Object 6: a page outside the tree whose ExtGState sets a transfer
    // function and a halftone phase; the annotation reaches it through
    // /P and /Parent, and a job ticket holds another.
    const std::string offTree =
        "<< /Type /Page /MediaBox [0 0 10 10] /Resources << " + State("/TR /Identity /HTP [1 1]") + " >> >>";
    // The transfer scan does not follow P, Parent and JT. The dictionary under JT is a proper
    // ExtGState, so only the key it hangs from keeps it out of the count.
    const std::string annot =
        "/Annots [<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /P 6 0 R /Parent 6 0 R "
        "/JT << /Type /ExtGState /TR /Identity >> >>]";
    Make("", "0 0 1 1 re f", {offTree}, annot);
    EXPECT_EQ(GOVSelectTransfer::CountDocumentTransfers(fDoc->GetGADoc(), false), 0);
    EXPECT_EQ(Hits(GOVCheckTransfer(3)), 0);
    // The halftone-phase scan walks everything the tree reaches.
    EXPECT_GT(GOVSelectHalftonePhase::CountDocumentPhases(fDoc->GetGADoc()), 0);
    // Another key of the annotation is followed.
    Make("", "0 0 1 1 re f", {offTree},
         "/Annots [<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /Other << /Type /ExtGState /TR /Identity >> >>]");
    // Exactly one: the dictionary under Other is found, while object 6 is still in the file but
    // nothing refers to it any more.
    EXPECT_EQ(GOVSelectTransfer::CountDocumentTransfers(fDoc->GetGADoc(), false), 1);
}

// ---- report lines

namespace {

std::string GOVGSText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// Keeps the lines: "<severity> [p<page>] <text>".
class GOVGSInterpreter : public GODBInterpreter {
public:
    // Writes no page number, in contrast to the counted object line below. The presence of " p2 "
    // in an expected line thus also tells which of the two methods the check called.
    void WriteLine(int32_t severity, const GString& text, int32_t, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + GOVGSText(text));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + GOVGSText(text));
    }
    void WriteCountedObjectLine(int32_t severity, const GString& text, int32_t, int32_t, int32_t page, const Box&,
                                int32_t) override {
        lines.push_back(std::to_string(severity) + " p" + std::to_string(page) + " " + GOVGSText(text));
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(GOVGraphicsStateTest, ReportLinesOfTheRecords) {
    GOVGSInterpreter interpreter;
    // Makes the collecting interpreter the current one, so that what the checks write while
    // reporting ends up in its lines.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    const GADoc doc = Doc();
    // A record of the level (13 a warning), on page 2, with the object
    // kinds in field 17 when given.
    auto record = [&doc](int32_t level, int32_t kinds) {
        GADict dict(doc, kGADirect);
        dict.Put(GName("7"), GANumber(doc, level, kGADirect));
        // Keys are single characters counting on from the digits: A is 10, so H is 10 + 7 = 17. A
        // negative kinds leaves the entry out, as for checks whose text does not depend on it.
        if (kinds >= 0) dict.Put(GName("H"), GANumber(doc, kinds, kGADirect));  // field 17
        GAArray area(doc, kGADirect);
        area.Append(GAName(doc, GBuffer("1"), kGADirect));
        for (double v : {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 10.0, 10.0}) area.Append(GANumber(doc, v, kGADirect));
        dict.Put(GName("9"), area);
        return dict;
    };
    // Level 13 gives severity 301001 and the return value true, level 14 gives 301002 and false.
    // The last two transfer rows, 4329 and 4415, concern the whole document, so their lines carry
    // no page although their records hold the same area as the others.
    const struct {
        int32_t identity;
        GADict record;
        const char* line;
        bool warning;
    } cases[] = {
        {3135, record(13, 0x4000), "301001 p2 Text does not overprint", true},
        {3136, record(14, 0x8c800), "301002 p2 Object does not knock out", false},
        {1171, record(13, -1), "301001 p2 Custom halftone is used", true},
        {1176, record(14, -1), "301002 p2 Custom black generation function is used for image", false},
        {1178, record(13, -1), "301001 p2 Custom undercolor removal function is used for text or line art", true},
        {1169, record(13, -1), "301001 p2 Custom transfer function is used for text or line art", true},
        {4329, record(13, -1), "301001 Transfer functions are used", true},
        {4415, record(14, -1), "301002 Non-default transfer functions are used", false},
        {3162, record(13, -1), "301001 p2 Object uses a halftone", true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GOVisitorBase> check(GOVRegistry::Create(c.identity));
        ASSERT_TRUE(check) << c.identity;
        XAReportRecordCursor cursor;
        cursor.SetRecord(c.record, doc);
        // The interpreter is shared by all cases, and the comparison is with a list of exactly one
        // line, so the previous case's line must go first.
        interpreter.lines.clear();
        EXPECT_EQ(check->WriteRecordReport(cursor), c.warning) << c.identity;
        EXPECT_EQ(interpreter.lines, std::vector<std::string>{c.line}) << c.identity;
    }
    GODBInterpreter::ExchangeCurrent(previous);
}

// ---- hostile files

namespace {

// Counts the pages a page-tree walk hands over.
class GOVPageCounter : public GAVisitor {
public:
    // Every Resources key counts as one page. That works because the page-tree nodes in these
    // tests have no Resources of their own.
    void VisitKey(const GName& key) override { pages += key == GName("Resources"); }
    int pages = 0;
};

}  // namespace

TEST_F(GOVGraphicsStateTest, APageTreeThatRefersBackEnds) {
    // The root lists itself and a node that lists the root again.
    const std::string pages = "<< /Type /Pages /Kids [3 0 R 2 0 R 6 0 R 3 0 R] /Count 1 >>";
    // Built without Make, which has a fixed page tree and expects qpdf to accept the file. Object
    // 2 lists itself, and object 6 leads back to object 2 and to itself.
    std::vector<std::string> bodies = {kCatalog,
                                       pages,
                                       Page(State("/TR /Identity"), 4),
                                       Stream("", "0 0 1 1 re f"),
                                       kImage,
                                       "<< /Type /Pages /Kids [2 0 R 6 0 R] /Parent 2 0 R /Count 0 >>"};
    const std::string path = fScratch.File("cycle.pdf");
    govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
    std::unique_ptr<GODocument> document;
    try {
        document.reset(new GODocument(GPathName(path.c_str())));
    } catch (GException&) {
        // Refusing such a file with an exception is a valid outcome, and then there is no tree
        // left to walk.
        GTEST_SKIP() << "the document model refuses the file";
    }
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GADict root;
    catalog.GetDict(root, GName("Pages"));
    GOVPageCounter counter;
    GAPartialProcessingStrategy strategy;
    GAVisitPageTree::Walk(root, counter, strategy);
    // Page 3 is listed twice in the root and could be reached again through every loop, yet it is
    // handed over once. The single transfer state below follows from the same rule.
    EXPECT_EQ(counter.pages, 1);
    EXPECT_EQ(GOVSelectTransfer::CountDocumentTransfers(document->GetGADoc(), false), 1);
    // No particular count is demanded here; the point is that the scan returns at all from the
    // loops.
    EXPECT_GE(GOVSelectHalftonePhase::CountDocumentPhases(document->GetGADoc()), 0);
}

TEST_F(GOVGraphicsStateTest, AVeryDeepPageTreeIsCutAtTheLimit) {
    // A chain of Pages nodes, each the only kid of the one before.
    GADoc doc = fDocument->GetGADoc();
    // The tree is built in memory from the leaf outwards: each round wraps the current node in a
    // new parent, so the node left at the end is the root and the page lies 3 * kDepthLimit levels
    // below it.
    GADict page(doc, kGADirect);
    page.Put(GName("Type"), GAName(doc, GBuffer("Page"), kGADirect));
    page.Put(GName("Resources"), GADict(doc, kGADirect));
    GADict node = page;
    for (int i = 0; i < 3 * GAVisitPageTree::kDepthLimit; ++i) {
        GADict parent(doc, kGADirect);
        parent.Put(GName("Type"), GAName(doc, GBuffer("Pages"), kGADirect));
        GAArray kids(doc, kGADirect);
        kids.Append(node);
        parent.Put(GName("Kids"), kids);
        node = parent;
    }
    GOVPageCounter counter;
    GAPartialProcessingStrategy strategy;
    GAVisitPageTree::Walk(node, counter, strategy);
    // The page lies far below the limit, so it is not reached. The walk still ends normally and
    // reports no error.
    EXPECT_EQ(counter.pages, 0);
}

TEST_F(GOVGraphicsStateTest, AnExtGStateThatRefersToItselfThroughItsSoftMask) {
    // Object 6 is the state itself, and its SMask refers to object 6 again, so whatever follows
    // the soft mask comes back to where it started.
    Make("/ExtGState << /G0 6 0 R >>", "/G0 gs 10 10 50 50 re f",
         {"<< /Type /ExtGState /TR /Identity /HTP [1 1] /SMask 6 0 R >>"});
    // Only a count above zero is asked for, together with the scan coming to an end.
    EXPECT_GT(GOVSelectTransfer::CountDocumentTransfers(fDoc->GetGADoc(), false), 0);
    EXPECT_GT(GOVSelectHalftonePhase::CountDocumentPhases(fDoc->GetGADoc()), 0);
    std::vector<std::unique_ptr<GOVisitorBase>> checks;
    checks.emplace_back(new GOVCheckTransfer(0));
    checks.emplace_back(new GOVCheckTransfer(3));
    checks.emplace_back(new GOVCheckHalftonePhase());
    checks.emplace_back(new GOVCheckOverprint(667, 2, 0x8c800));
    checks.emplace_back(new GOVCheckOverprintMode(1, 1, 0));
    for (auto& check : checks) {
        // The number of hits is not compared. Each check has to come back, either normally or with
        // a GException; another kind of exception would escape and fail the test.
        try {
            Hits(*check);
        } catch (GException&) {
            // A clear engine failure is an acceptable end.
        }
    }
    // This one runs outside the loop and must succeed: the state sets /TR /Identity, which is not
    // a default, so purpose 4 reports the document once.
    EXPECT_EQ(Hits(GOVCheckTransfer(4)), 1);
}

TEST_F(GOVGraphicsStateTest, AHundredThousandExtGStatesOnAPage) {
    std::string resources = "/ExtGState <<";
    // Each state is a separate direct dictionary, so none can be taken for a repeat of another,
    // and the scan has to count all of them.
    for (int i = 0; i < 100000; ++i) resources += " /G" + std::to_string(i) + " << /TR /Identity >>";
    resources += " >>";
    Make(resources, "/G7 gs 0 0 1 1 re f");
    EXPECT_EQ(GOVSelectTransfer::CountDocumentTransfers(fDoc->GetGADoc(), false), 100000);
    // Only G7 is applied, and to a single path, so the element check has one hit however many
    // states the resources hold.
    EXPECT_EQ(Hits(GOVCheckTransfer(0)), 1);
    // The document check reports once for the document and not once for each state.
    EXPECT_EQ(Hits(GOVCheckTransfer(4)), 1);
}

// ---- the corpus

namespace {

// The keys of the distinct ExtGState dictionaries a scan meets.
class GOVExtGStateKeys : public GExtGStateFunction {
public:
    void HandleExtGState(const GADict& state) override {
        // Pages often share a state, and the scan may hand over the same object several times.
        // insert returns false in second for an object already known, and its keys are then not
        // counted again.
        if (!seen.insert(state.GetObjectImp()).second) return;
        // Counts the presence of a key whatever its value is, so one dictionary adds at most 1 to
        // each key.
        for (const char* key : {"OP", "op", "OPM", "HT", "BG", "BG2", "UCR", "UCR2", "TR", "TR2", "HTP"})
            if (state.Has(GName(key))) ++counts[key];
    }
    // Objects are told apart by address, which holds only while the document is open. The test
    // therefore uses a new collector for each file and lets it go before the document.
    std::set<const void*> seen;
    std::map<std::string, int> counts;
};

}  // namespace

TEST_F(GOVGraphicsStateTest, TheCorpusExtGStatesAgreeWithQpdf) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !govdoctest::HavePython("json")) GTEST_SKIP() << "needs qpdf and python";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    std::vector<std::string> args = {govdoctest::kPython,
                                     ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVGraphicsStateOracle.py")};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0) << output;
    std::map<std::string, std::map<std::string, int>> oracle;
    std::istringstream in(output);
    std::string name, key;
    std::string count;
    // Output comes as triples of file, key and count. The count is read as text and converted only
    // for rows with a real key, so a "-" row needs no number and adds no entry to the map.
    while (in >> name >> key >> count)
        if (key != "-") oracle[name][key] = std::stoi(count);
    int compared = 0, withStates = 0;
    for (const std::string& file : files) {
        // For a path without a slash rfind gives npos, and adding 1 wraps around to 0, so the
        // whole string is kept as the name.
        const std::string base = file.substr(file.rfind('/') + 1);
        // Uses count and not the index operator, which would insert an empty entry for a file the
        // oracle has no keys for.
        if (!oracle.count(base)) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
            GOVExtGStateKeys keys;
            GOVSelectTransfer::ScanDocumentExtGStates(document->GetGADoc(), keys);
            // Runs over the oracle's keys. A key the scan did not meet is created with 0 by the
            // index operator and so appears as a mismatch, not as a missing comparison.
            for (const auto& expected : oracle[base])
                EXPECT_EQ(keys.counts[expected.first], expected.second) << base << " " << expected.first;
            withStates += !keys.seen.empty();
            // Reached only when the file opened and was scanned without an exception. Refused
            // files are passed over, and the lower bounds below make sure that enough files remain
            // for the comparison to mean something.
            ++compared;
        } catch (GException&) {
            // A file the engine refuses (encrypted, damaged).
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_GT(withStates, 10);
}
