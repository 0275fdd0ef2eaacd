// The DeviceN colorant, process, NChannel, attribute and printing-order
// checks and the ICC profile version check, run over small one-page files
// that qpdf accepts, into the test's report database; their stored forms;
// the shared helpers; and hostile files that must end cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GODeviceNSpace.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GODefaultExHandler.h"
#include "GOVCheckDeviceNAttr.h"
#include "GOVCheckDeviceNColorants.h"
#include "GOVCheckDeviceNProcessCS.h"
#include "GOVCheckICCComponents.h"
#include "GOVCheckICCProfileVersion.h"
#include "GOVCheckICMPresent.h"
#include "GOVCheckNChannel.h"
#include "GOVCheckPrintingOrder.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectDeviceNColorants.h"
#include "GOVSelectDeviceNProcessCS.h"
#include "GOVSelectDeviceNWithAttr.h"
#include "GOVSelectHitElement.h"
#include "GOVWalkTestSupport.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::Page;

namespace {

// Object 5 is a tint transform (never evaluated by these rules).
const char* const kGOVDNTint = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>";

// The argument lands in a PDF literal string and is used as it stands, so a data colour space
// signature needs its full four characters: "RGB " carries a trailing blank. The result is a
// catalog entry, which Load splices into object 1; an empty intent leaves the catalog without
// /OutputIntents.
std::string GOVDNIntent(const char* profileCS) {
    return std::string(
               "/OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (Custom) "
               "/DestOutputProfileRef << /ProfileCS (") +
           profileCS + ") >> >>]";
}

// The names come with their slashes and blanks. The alternate space and the tint transform are
// fixed, so the result fits only a file whose object 5 is the tint transform. Without attributes
// the array has four elements; passing "<< >>" gives five with an empty dictionary, and the tests
// tell these two forms apart.
std::string GOVDNSpace(const std::string& names, const std::string& attributes = "") {
    return "[/DeviceN [" + names + "] /DeviceCMYK 5 0 R" + (attributes.empty() ? "" : " " + attributes) + "]";
}

// Selects space S<i> for filling and paints a small square. No colour operator follows cs, so the
// square is painted in the initial colour of the space. The index must be that of the space in the
// list given to Load.
std::string GOVDNFill(size_t i) { return "/S" + std::to_string(i) + " cs 0 0 10 10 re f "; }

// A file that cannot be opened gives an empty string and no error. The callers rely on this: they
// compare the size with 128, the length of an ICC header, and skip when it is smaller.
std::string GOVDNReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Builds a one-page file for each case, opens it and runs visitors over it. One document is held
// at a time: Load replaces it, so a reference returned earlier must not be used after the next
// Load, and Space needs a loaded document.
class GOVDeviceNChecksTest : public govfixture::FixtureTest {
protected:
    // Objects: 1 catalog, 2 pages, 3 page, 4 content, 5 tint transform, then
    // the spaces from 6 on (resources S0, S1, ...), then `more`.
    GODocument& Load(const std::vector<std::string>& spaces, const std::string& content, const std::string& intent = "",
                     const std::vector<std::string>& more = {}) {
        // The dictionary stays open here and is closed by the " >>" added in the Page call below.
        std::string resources = "/ColorSpace <<";
        // Five bodies come before the spaces, so space i is object 6 + i: with two spaces, S0 is 6
        // 0 R and S1 is 7 0 R.
        for (size_t i = 0; i < spaces.size(); ++i)
            resources += " /S" + std::to_string(i) + " " + std::to_string(6 + i) + " 0 R";
        // The position in this list is the object number, counted from 1. The references 2 0 R, 4
        // and 5 0 R in the bodies depend on this order, so a new fixed body can only go in if the
        // numbers in the tests move too.
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + intent + " >>", govfixture::kPagesObject,
                                           Page(resources + " >>", 4), Stream("", content), kGOVDNTint};
        bodies.insert(bodies.end(), spaces.begin(), spaces.end());
        // The extra bodies begin at object 6 + spaces.size(). A space that refers to one of them
        // has to reckon with the number of spaces: after one space the first extra is object 7,
        // after three it is object 9.
        bodies.insert(bodies.end(), more.begin(), more.end());
        const std::string path = fScratch.File("devicen.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        // qpdf returns 0 only when it finds neither errors nor warnings. EXPECT is used because
        // the ASSERT macros return void and cannot stand in a function that returns a reference.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0) << content;
        // Destroys the document of the previous case, if there was one, and hands ownership of the
        // new one to the fixture.
        fDoc.reset(new GODocument(GPathName(path.c_str())));
        return *fDoc;
    }
    // One filled path per space.
    GODocument& LoadSpaces(const std::vector<std::string>& spaces, const std::string& intent = "",
                           const std::vector<std::string>& more = {}) {
        std::string fills;
        for (size_t i = 0; i < spaces.size(); ++i) fills += GOVDNFill(i);
        // For two spaces the content reads "/S0 cs 0 0 10 10 re f /S1 cs 0 0 10 10 re f ", so each
        // space is met once, by a fill.
        return Load(spaces, fills, intent, more);
    }
    // The space of object `number` of the loaded file.
    GSharedObject<GOColorSpaceResource> Space(int32_t number) {
        // Reads from fDoc, so it gives the space of the file loaded last. Tests use it to ask a
        // selection or check about a space directly, beside the run over the pages.
        GAObject object;
        fDoc->GetGADoc().GetObject(object, number);
        // An exception while the space is made turns into a test failure and an empty handle, so
        // the remaining cases still run.
        try {
            return GSharedObject<GOColorSpaceResource>(GOObjectFactory::GetInstance()->CreateColorSpace(object, false));
        } catch (const GException& e) {
            ADD_FAILURE() << "exception " << e.GetID();
            return GSharedObject<GOColorSpaceResource>();
        }
    }
    // The hits recorded under the configuration (the visitor's own when null).
    int32_t Hits(GOVisitorBase& check, GrRecordConfiguration* configuration = nullptr) {
        int32_t hits = 0;
        // One hit logs several values; only the one that begins with "Instances=", ten characters,
        // is counted. The comparison yields 0 or 1 and is added as a number.
        for (const std::string& value : govdoctest::Logged(check, configuration))
            hits += value.compare(0, 10, "Instances=") == 0;
        return hits;
    }
    // PrepareRun has to come before the pages are visited. The result counts hits under the
    // visitor's own configuration only; a check that reports under several configurations is run
    // here and then asked again through Hits for each of them.
    int32_t Run(GOVisitorBase& check, GODocument& document) {
        check.PrepareRun();
        govdoctest::RunVisitorOverPages(check, document);
        return Hits(check);
    }
    // The dictionary belongs to Doc() and not to fDoc, so tests of stored forms can use it without
    // loading a file.
    GOValueDict Fresh() { return GOValueDict{GADict(Doc(), kGADirect)}; }
    std::unique_ptr<GODocument> fDoc;
};

// Whether a colorant counts as defined is settled by three sources: the /Colorants dictionary, the
// components of the space's own /Process, and the process colours of the output intent. The
// check's run and the selection asked directly must agree in each case.
TEST_F(GOVDeviceNChecksTest, UndefinedColorantsAgainstColorantsProcessAndIntent) {
    const std::string sep = "[/Separation /Varnish /DeviceCMYK 5 0 R]";
    // Red and Green show the sources at work: under an RGB intent they are defined, under CMYK
    // they are not, and under CMYK with a /Process that lists Red, Green and Blue they are defined
    // again. /None beside Cyan and Black does not count as undefined.
    struct Case {
        const char* name;
        std::string space;
        std::string intent;
        bool selected;
    } cases[] = {
        {"spot without Colorants", GOVDNSpace("/Cyan /Magenta /Varnish"), GOVDNIntent("CMYK"), true},
        {"spot in Colorants", GOVDNSpace("/Cyan /Magenta /Varnish", "<< /Colorants << /Varnish " + sep + " >> >>"),
         GOVDNIntent("CMYK"), false},
        {"RGB names under RGB", GOVDNSpace("/Red /Green"), GOVDNIntent("RGB "), false},
        {"RGB names under CMYK", GOVDNSpace("/Red /Green"), GOVDNIntent("CMYK"), true},
        {"no intent counts as CMYK", GOVDNSpace("/Cyan /Black /None"), "", false},
        {"no intent and RGB names", GOVDNSpace("/Red"), "", true},
        {"process components of its own",
         GOVDNSpace("/Red /Green", "<< /Process << /ColorSpace /DeviceRGB /Components [/Red /Green /Blue] >> >>"),
         GOVDNIntent("CMYK"), false},
        {"Indexed over DeviceN", "[/Indexed " + GOVDNSpace("/Varnish") + " 0 <00>]", GOVDNIntent("CMYK"), true},
    };
    for (const Case& c : cases) {
        GODocument& document = LoadSpaces({c.space}, c.intent);
        GOVCheckDeviceNColorants check;
        // LinkNew comes before the run in the tests here that read HasFailed afterwards; tests
        // that only count hits do without it.
        check.LinkNew();
        EXPECT_EQ(Run(check, document), c.selected ? 1 : 0) << c.name;
        EXPECT_EQ(check.HasFailed(), c.selected) << c.name;
        GOVSelectDeviceNColorants select;
        // The selection judges a space against the output intent, so it is given the document
        // before it is asked about one. Kind 5 is expected for the RGB intents and 4 otherwise,
        // which includes files with no intent at all.
        select.SelectDocument(&document);
        EXPECT_EQ(select.GetOutputIntentKind(), c.intent.find("RGB") != std::string::npos ? 5 : 4) << c.name;
        EXPECT_EQ(select.HasUndefinedColorant(Space(6).Get()), c.selected) << c.name;
    }
}

TEST_F(GOVDeviceNChecksTest, ProcessColorSpacesUnderThreeMessages) {
    // The components are the four CMYK names whatever the process space is, so the cases built
    // with this differ in /ColorSpace alone. Spot is undefined in all of them, yet they expect no
    // "missing" hit, because a /Process is present.
    auto withProcess = [](const std::string& process) {
        return GOVDNSpace("/Cyan /Spot", "<< /Subtype /NChannel /Process << /ColorSpace " + process +
                                             " /Components [/Cyan /Magenta /Yellow /Black] >> >>");
    };
    const std::string sep = "[/Separation /Spot /DeviceCMYK 5 0 R]";
    // `selected` is the answer of the selection, the three counts are the hits under each message.
    // They can differ: an NChannel space without /Process whose colorants are all defined is
    // selected, but gives no message and no failure.
    struct Case {
        const char* name;
        std::string space;
        std::string intent;
        bool selected;
        int32_t mismatch, invalid, missing;
    } cases[] = {
        {"DeviceRGB under CMYK", withProcess("/DeviceRGB"), GOVDNIntent("CMYK"), true, 1, 0, 0},
        {"DeviceCMYK under CMYK", withProcess("/DeviceCMYK"), GOVDNIntent("CMYK"), false, 0, 0, 0},
        {"DeviceGray under a gray intent", withProcess("/DeviceGray"), GOVDNIntent("GRAY"), false, 0, 0, 0},
        {"ICC array", withProcess("[/ICCBased 8 0 R]"), GOVDNIntent("CMYK"), true, 1, 0, 0},
        {"a number", withProcess("7"), GOVDNIntent("CMYK"), true, 0, 1, 0},
        {"no output intent", withProcess("/DeviceRGB"), "", false, 0, 0, 0},
        {"NChannel without process, undefined spot", GOVDNSpace("/Cyan /Spot", "<< /Subtype /NChannel >>"),
         GOVDNIntent("CMYK"), true, 0, 0, 1},
        {"NChannel without process, colorants all defined",
         GOVDNSpace("/Spot", "<< /Subtype /NChannel /Colorants << /Spot " + sep + " >> >>"), GOVDNIntent("CMYK"), true,
         0, 0, 0},
        {"DeviceN without process", GOVDNSpace("/Cyan /Spot", "<< >>"), GOVDNIntent("CMYK"), false, 0, 0, 0},
        {"Indexed over DeviceN", "[/Indexed " + withProcess("/DeviceGray") + " 0 <0000>]", GOVDNIntent("RGB "), true, 1,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Object 7 is a filler, 8 a profile stream.
        GODocument& document =
            LoadSpaces({c.space}, c.intent, {"null", Stream("/N 4 /Alternate /DeviceCMYK", "not a profile")});
        // Here too the selection needs the document first: without an output intent there is
        // nothing to compare with, and DeviceRGB as process space is then not selected.
        GOVSelectDeviceNProcessCS select;
        select.SelectDocument(&document);
        EXPECT_EQ(select.HasWrongProcessSpace(Space(6).Get()), c.selected) << c.name;
        GOVCheckDeviceNProcessCS check;
        check.LinkNew();
        // The count returned by Run is not used, since the hits lie under the three configurations
        // read next.
        Run(check, document);
        EXPECT_EQ(Hits(check, check.GetMismatchConfiguration()), c.mismatch) << c.name;
        EXPECT_EQ(Hits(check, check.GetInvalidConfiguration()), c.invalid) << c.name;
        EXPECT_EQ(Hits(check, check.GetMissingConfiguration()), c.missing) << c.name;
        // The failure state follows the recorded messages and not the selection, so a selected
        // space without a message leaves the check passed.
        EXPECT_EQ(check.HasFailed(), c.mismatch + c.invalid + c.missing > 0) << c.name;
    }
}

TEST_F(GOVDeviceNChecksTest, NChannelProcessDictionariesAndTheDescent) {
    // Spot is the only colorant and the subtype is NChannel throughout, which leaves the process
    // space and the component list as the things that vary.
    auto process = [](const std::string& space, const std::string& components) {
        return GOVDNSpace("/Spot", "<< /Subtype /NChannel /Process << /ColorSpace " + space + " /Components [" +
                                       components + "] >> >>");
    };
    const std::string cmyk = "/Cyan /Magenta /Yellow /Black";
    // Under DeviceCMYK a name counts as out of order when it is not at its own place: /Black alone
    // stands at place 0 and is a hit, while the first three names in order are not. A string at
    // place 0 is passed over without moving the others up, or /Magenta would then be misplaced.
    // The order is not judged for DeviceRGB, and an ICC process space is a hit even with the names
    // in order.
    struct Case {
        const char* name;
        std::string space;
        int32_t hits;
    } cases[] = {
        {"CMYK in order", process("/DeviceCMYK", cmyk), 0},
        {"CMYK out of order", process("/DeviceCMYK", "/Magenta /Cyan /Yellow /Black"), 1},
        {"three components", process("/DeviceCMYK", "/Cyan /Magenta /Yellow"), 0},
        {"a string first", process("/DeviceCMYK", "(Cyan) /Magenta /Yellow /Black"), 0},
        {"a fifth component", process("/DeviceCMYK", cmyk + " /Spot"), 0},
        {"an ICC process space", process("[/ICCBased 7 0 R]", cmyk), 1},
        {"DeviceRGB", process("/DeviceRGB", "/Blue /Green /Red"), 0},
        {"DeviceGray", process("/DeviceGray", "/Black"), 0},
        {"four elements", "[/DeviceN [/Spot] /DeviceCMYK 5 0 R]", 0},
        {"no process", GOVDNSpace("/Spot", "<< /Subtype /NChannel >>"), 0},
        {"Indexed over it", "[/Indexed " + process("/DeviceCMYK", "/Black") + " 0 <00>]", 1},
        {"Indexed over CMYK", "[/Indexed /DeviceCMYK 0 <00000000>]", 0},
        {"Separation", "[/Separation /Spot /DeviceCMYK 5 0 R]", 0},
    };
    for (const Case& c : cases) {
        // With one space loaded, the profile stream is object 7, the number used by the ICC case.
        GODocument& document = LoadSpaces({c.space}, "", {Stream("/N 4 /Alternate /DeviceCMYK", "not a profile")});
        GOVCheckNChannel check;
        EXPECT_EQ(Run(check, document), c.hits) << c.name;
        // The space answers the same question directly, and must agree with the run. The cast
        // gives null for Indexed and Separation spaces, which are then covered by the hit count
        // alone.
        auto* deviceN = dynamic_cast<GODeviceNSpace*>(Space(6).Get());
        if (deviceN) {
            EXPECT_EQ(deviceN->HasNonTrivialProcess(), c.hits == 1) << c.name;
        }
    }
    // Patterns: uncoloured tiling ones over DeviceN (directly and through
    // Indexed) are judged by that space; a coloured one, a shading pattern
    // over it and an uncoloured one over CMYK are not. Filled and stroked:
    // two hits.
    const std::string bad = process("/DeviceCMYK", "/Black /Cyan");
    const std::string tile =
        Stream("/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4", "0 0 2 2 re f");
    const std::string coloured =
        Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4", "0 0 2 2 re f");
    // The shading refers to object 6, so the DeviceN space has to stay first in the list of spaces
    // below.
    const std::string shading =
        "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace 6 0 R /Coords [0 0 1 0] "
        "/Function 5 0 R >> >>";
    // For an uncoloured pattern the colour comes from the operands of scn, read in the space under
    // /Pattern, so that underlying space is the one judged. A coloured pattern brings its own
    // colours and is chosen in plain /Pattern, which has no underlying space.
    struct PatternCase {
        const char* name;
        std::string content;
        int32_t hits;
    } patterns[] = {
        {"uncoloured over DeviceN", "/P0 cs /T scn 0 0 10 10 re f", 1},
        {"uncoloured over Indexed over DeviceN", "/P1 cs 0 /T scn 0 0 10 10 re f", 1},
        {"uncoloured over CMYK", "/P2 cs 0 0 0 1 /T scn 0 0 10 10 re f", 0},
        {"coloured", "/Pattern cs /C scn 0 0 10 10 re f", 0},
        {"shading pattern", "/Pattern cs /H scn 0 0 10 10 re f", 0},
        {"fill and stroke", "/S0 cs /S0 CS 0 0 10 10 re B", 2},
    };
    for (const PatternCase& c : patterns) {
        // The file is put together by hand because Load has no pattern resources. Objects 6 to 9
        // are these spaces, 10 the Indexed space, 11 the uncoloured tile, 12 the coloured one and
        // 13 the shading pattern; the resources and the reference 10 0 R rely on these numbers.
        const std::vector<std::string> spaces = {bad, "[/Pattern 6 0 R]", "[/Pattern 10 0 R]",
                                                 "[/Pattern /DeviceCMYK]"};
        std::string resources =
            "/ColorSpace << /S0 6 0 R /P0 7 0 R /P1 8 0 R /P2 9 0 R >> /Pattern << /T 11 0 R "
            "/C 12 0 R /H 13 0 R >>";
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                           Page(resources, 4), Stream("", c.content), kGOVDNTint};
        bodies.insert(bodies.end(), spaces.begin(), spaces.end());
        bodies.insert(bodies.end(), {"[/Indexed 6 0 R 0 <00>]", tile, coloured, shading});
        const std::string path = fScratch.File("patterns.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        // The test body returns void, so ASSERT can be used here and a file that qpdf rejects ends
        // the test.
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
        fDoc.reset(new GODocument(GPathName(path.c_str())));
        GOVCheckNChannel check;
        EXPECT_EQ(Run(check, *fDoc), c.hits) << c.name;
    }
}

TEST_F(GOVDeviceNChecksTest, DeviceNAttributesByTypeAndBits) {
    // Holds all three mixing hints in the type the check expects: two dictionaries and an array
    // for the order. It has neither /Process nor /Colorants, so cases that ask for those must fail
    // to match.
    const std::string hints = "/MixingHints << /Solidities << /Spot 0.5 >> /PrintingOrder [/Spot] /DotGain << >> >>";
    const std::string nchannel = GOVDNSpace("/Spot", "<< /Subtype /NChannel " + hints + " >>");
    const std::string plain = GOVDNSpace("/Spot", "<< " + hints + " >>");
    const std::string bare = GOVDNSpace("/Spot", "<< /Subtype /NChannel >>");
    // The types are exchanged here: the order is a dictionary and the solidities are an array. An
    // entry of the wrong type counts as absent.
    const std::string orderDict = GOVDNSpace("/Spot", "<< /MixingHints << /PrintingOrder << >> /Solidities [] >> >>");
    // Type 1 stands for plain DeviceN, 2 for NChannel and 3 for both. The attributes are bits, of
    // which 8 is the solidities, 16 the printing order and 32 the dot gain, and all bits asked for
    // must be present: 24 = 8 + 16 matches when both are there and fails when the solidities are
    // missing. With no bit set nothing matches.
    struct Case {
        const char* name;
        std::string space;
        int32_t type, attributes;
        bool matches;
    } cases[] = {
        {"NChannel with dot gain, registered check", nchannel, 2, 32, true},
        {"NChannel without mixing hints", bare, 2, 32, false},
        {"plain DeviceN under type 2", plain, 2, 32, false},
        {"plain DeviceN under type 1", plain, 1, 32, true},
        {"plain DeviceN under type 3", plain, 3, 32, true},
        {"NChannel under type 1", nchannel, 1, 32, false},
        {"attributes 0", nchannel, 3, 0, false},
        {"type outside 1 to 3", nchannel, 4, 32, false},
        {"printing order as a dictionary", orderDict, 3, 16, false},
        {"solidities as an array", orderDict, 3, 8, false},
        {"bits 8 and 16", plain, 3, 24, true},
        {"bits 8 and 16, solidities missing", GOVDNSpace("/Spot", "<< /MixingHints << /PrintingOrder [] >> >>"), 3, 24,
         false},
        {"mixing hints and process", plain, 3, 6, false},
        {"colorants wanted", plain, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GODocument& document = LoadSpaces({c.space});
        GOVSelectDeviceNWithAttr select(true, true, c.type, c.attributes);
        EXPECT_EQ(select.Matches(Space(6).Get()), c.matches) << c.name;
        // These two settings are put to the selection alone and not to a whole run of the check.
        if (c.attributes == 0 || c.type == 4) continue;
        GOVCheckDeviceNAttr check(c.type, c.attributes);
        EXPECT_EQ(Run(check, document), c.matches ? 1 : 0) << c.name;
    }
    // Fill and stroke off: invalid, and paths are not selected.
    GOVSelectDeviceNWithAttr none(false, false, 3, 32);
    GString message;
    EXPECT_FALSE(none.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: No fill or stroke selected");
    GODocument& document = LoadSpaces({nchannel});
    GOVCheckDeviceNAttr check(2, 32);
    // The space is one that gives a hit with the same type and attributes. Only fill and stroke
    // differ in the selection set here, so the zero below comes from them.
    check.SetSelection(new GOVSelectDeviceNWithAttr(false, false, 2, 32));
    EXPECT_EQ(Run(check, document), 0);
}

TEST_F(GOVDeviceNChecksTest, DeviceNAttributeCheckTextsValuesAndStoredForm) {
    GOVCheckDeviceNAttr registered(2, 32);
    GString text;
    registered.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Check if NChannel has dot gain");
    GOVCheckDeviceNAttr both(3, 16);
    both.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Check if DeviceN has printing order");
    // The attributes 3 set two bits at once, for which there is no single name, so the description
    // ends after "has " with its trailing blank.
    GOVCheckDeviceNAttr odd(1, 3);
    odd.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Check if DeviceN has ");

    GODocument& document =
        LoadSpaces({GOVDNSpace("/Spot", "<< /Subtype /NChannel /MixingHints << /DotGain << >> >> >>")});
    EXPECT_EQ(Run(registered, document), 1);
    // Both values are logged as "#" and a number of their own, not as the 2 and 32 the check was
    // made with.
    EXPECT_EQ(govdoctest::Pending(registered.GetConfiguration(), "DeviceNType"), "#4310332");
    EXPECT_EQ(govdoctest::Pending(registered.GetConfiguration(), "Attribute"), "#4310339");

    // Stored under keys 1 and 2; reading makes the selection again.
    GOValueDict stored = Fresh();
    GOVCheckDeviceNAttr source(1, 8);
    // The keys run against the order of the constructor arguments: key 1 holds the attributes,
    // here 8, and key 2 the type, here 1. Stored checks depend on this order.
    source.SaveParameters(stored);
    int32_t value = 0;
    EXPECT_TRUE(stored.GetLong(1, value));
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(stored.GetLong(2, value));
    EXPECT_EQ(value, 1);
    // Starts with other values than the stored ones, so the results show that both were read and
    // passed on to the selection.
    GOVCheckDeviceNAttr read(2, 32);
    read.LoadParameters(stored);
    EXPECT_EQ(read.GetAttrSelection().GetAttributes(), 8);
    EXPECT_EQ(read.GetAttrSelection().GetDeviceNType(), 1);
    // An edited check tests the edited attribute.
    read.SetParameter(GBuffer("Attribute"), GValue(int32_t(16)));
    read.ApplyParameters();
    EXPECT_EQ(read.GetAttrSelection().GetAttributes(), 16);
    read.SetParameter(GBuffer("Attribute"), GValue(true));
    read.ApplyParameters();
    EXPECT_EQ(read.GetAttribute(), 16);

    GOValueDict selectStored = Fresh();
    GOVSelectDeviceNWithAttr select(false, true, 3, 12);
    select.SaveParameters(selectStored);
    // Fill, type and attributes all differ from the stored selection, so they can only match after
    // a real read. In the other case below, an empty dictionary leaves the constructor's
    // attributes as they were.
    GOVSelectDeviceNWithAttr back(true, true, 1, 6);
    back.LoadParameters(selectStored);
    EXPECT_FALSE(back.GetFill());
    EXPECT_TRUE(back.GetStroke());
    EXPECT_EQ(back.GetDeviceNType(), 3);
    EXPECT_EQ(back.GetAttributes(), 12);
    GOVSelectDeviceNWithAttr kept(true, true, 1, 6);
    kept.LoadParameters(Fresh());
    EXPECT_EQ(kept.GetAttributes(), 6);
}

TEST_F(GOVDeviceNChecksTest, ICCVersionWordsPackAsBinaryCodedDecimal) {
    // The major number takes two decimal digits, the minor and bug fix numbers one each, and the
    // lower 16 bits stay zero: 12, 3, 4 becomes 0x12 0x34 0x0000. From major 80 on the top bit is
    // set, so the word has to be unsigned.
    struct Case {
        int32_t major, minor, bugFix;
        uint32_t word;
    } cases[] = {{2, 3, 0, 0x02300000u},  {4, 2, 0, 0x04200000u},  {10, 0, 0, 0x10000000u},
                 {12, 3, 4, 0x12340000u}, {99, 9, 9, 0x99990000u}, {80, 0, 0, 0x80000000u}};
    for (const Case& c : cases) EXPECT_EQ(MakeICCVersionWord(c.major, c.minor, c.bugFix), c.word) << c.major;
    // Packed and separate stored forms, read and written.
    struct Stored {
        int32_t major, minor, bugFix;
        std::vector<int32_t> versions;
    } forms[] = {{2, 3, 0, {1}}, {99, 9, 9, {1}}, {2, -1, -1, {2}}, {4, 2, -1, {2}}};
    for (const Stored& f : forms) {
        GOValueDict packed = Fresh();
        // A packed digit cannot be negative, so a missing part goes in as 0. The word is cast
        // because the dictionary stores signed numbers; 99.9.9 is stored as a negative one.
        packed.PutLong(1, static_cast<int32_t>(
                              MakeICCVersionWord(f.major, f.minor < 0 ? 0 : f.minor, f.bugFix < 0 ? 0 : f.bugFix)));
        GOValueDict source = Fresh();
        if (f.versions[0] == 1) {
            GTable<int32_t> one;
            one.Append(1);
            source = packed;
            // The version table tells the reader which form it has, since key 1 is a number in
            // both: the packed word in one, the plain major number in the other.
            source.PutLongTable(GOVisitorBase::kKeyVersions, one);
        } else {
            GTable<int32_t> two;
            two.Append(2);
            source.PutLongTable(GOVisitorBase::kKeyVersions, two);
            source.PutLong(1, f.major);
            source.PutLong(2, f.minor);
            source.PutLong(3, f.bugFix);
        }
        // No stored form has major 1, so a load that did nothing would be noticed.
        GOVCheckICCProfileVersion check(1, 1, 1);
        check.LoadParameters(source);
        EXPECT_EQ(check.GetMajorRevision(), f.major);
        EXPECT_EQ(check.GetMinorRevision(), f.minor);
        EXPECT_EQ(check.GetBugFixRevision(), f.bugFix);
        GOValueDict written = Fresh();
        // A check writes the form it was read from, so a stored packed check does not turn into
        // the separate form. Neither of the two gains an entry under key 4, which a newly made
        // check does write.
        check.SaveParameters(written);
        EXPECT_EQ(govdoctest::StoredVersions(written), f.versions) << f.major;
        int32_t first = 0;
        ASSERT_TRUE(written.GetLong(1, first));
        // Compared as unsigned, because the packed word of 99.9.9 comes back negative from the
        // signed entry.
        EXPECT_EQ(static_cast<uint32_t>(first),
                  f.versions[0] == 1 ? MakeICCVersionWord(f.major, f.minor, f.bugFix) : uint32_t(f.major));
        bool flag = false;
        EXPECT_FALSE(written.GetBool(4, flag));
    }
    // A new check writes the separate form with its flags.
    GOVCheckICCProfileVersion fresh(2, 3, 0);
    GOValueDict written = Fresh();
    fresh.SaveParameters(written);
    EXPECT_EQ(govdoctest::StoredVersions(written), std::vector<int32_t>{2});
    // Starts as true, so the false expected below must have come from the dictionary.
    bool flag = true;
    EXPECT_TRUE(written.GetBool(4, flag));
    EXPECT_FALSE(flag);
}

TEST_F(GOVDeviceNChecksTest, ICCVersionValidationMessages) {
    // The limits are those of the packed digits: the major number runs from 1 to 99, the other two
    // from 0 to 9. A part may be left out only from the end: 2 without more is valid elsewhere in
    // these tests, but 2, -1, 3 has a gap in the middle and is refused.
    struct Case {
        int32_t major, minor, bugFix;
        const char* message;
    } cases[] = {
        {2, 3, 0, ""},
        {0, 1, 0, "Line %1: Invalid ICC version (invalid major revision number)"},
        {100, 1, 0, "Line %1: Invalid ICC version (invalid major revision number)"},
        {2, 10, 0, "Line %1: Invalid ICC version (invalid minor revision number)"},
        {2, 1, 10, "Line %1: Invalid ICC version (invalid bug fix revision number)"},
        {2, -1, 3, "Line %1: Invalid ICC version (missing minor revision number)"},
    };
    for (const Case& c : cases) {
        GOVCheckICCProfileVersion check(c.major, c.minor, c.bugFix);
        GString message;
        // The check is ready exactly when the expected message is empty, so no refusal goes
        // without a text.
        EXPECT_EQ(check.IsReady(message), std::string(c.message).empty()) << c.message;
        EXPECT_EQ(govdoctest::UTF8(message), c.message);
    }
    // The text stops at the first part that is not given, so no "-1" or trailing point appears.
    EXPECT_EQ(govdoctest::UTF8(GOVCheckICCProfileVersion(2, -1, -1).VersionText()), "2");
    EXPECT_EQ(govdoctest::UTF8(GOVCheckICCProfileVersion(4, 2, -1).VersionText()), "4.2");
    EXPECT_EQ(govdoctest::UTF8(GOVCheckICCProfileVersion(2, 3, 0).VersionText()), "2.3.0");
}

TEST_F(GOVDeviceNChecksTest, ICCProfilesNewerThanTheConfiguredVersion) {
    const std::string source = "/usr/share/color/icc/sRGB.icc";
    std::string profile = GOVDNReadFile(source);
    // The size test also guards the writes to bytes 8 and 9 below, which need a whole header.
    // Without exiftool there would be no independent reading of the patched version.
    if (profile.size() < 128 || !ovtest::HaveTool("exiftool")) GTEST_SKIP() << "no sRGB profile or exiftool";
    struct Case {
        unsigned char major, minorBugFix;
        const char* version;
        bool newerThan230;
    } cases[] = {{0x02, 0x40, "2.4.0", true},
                 {0x02, 0x30, "2.3.0", false},
                 {0x02, 0x20, "2.2.0", false},
                 {0x04, 0x20, "4.2.0", true}};
    for (const Case& c : cases) {
        // In an ICC header byte 8 is the major version, and byte 9 holds the minor version in its
        // upper half and the bug fix in its lower: 0x02 0x40 is 2.4.0. The file is read back by
        // exiftool first, so the expected answers rest on a second reader.
        profile[8] = static_cast<char>(c.major);
        profile[9] = static_cast<char>(c.minorBugFix);
        const std::string path = fScratch.File("profile.icc");
        govfixture::WriteFile(path, profile);
        std::string output;
        ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-ProfileVersion", path}, output), 0);
        EXPECT_EQ(govdoctest::ToolLine(output, "Profile Version"), c.version);
        const std::string stream = Stream("/N 3", profile);
        // 6 the ICC space, 7 Indexed over it, 8 DeviceN with an ICC alternate,
        // 9 the profile; the page is a transparency group in the ICC space.
        const std::vector<std::string> spaces = {"[/ICCBased 9 0 R]", "[/Indexed 6 0 R 0 <000000>]",
                                                 "[/DeviceN [/Spot] 6 0 R 5 0 R]"};
        Load(spaces, "/S0 cs 0 0 10 10 re f", "", {stream});
        // Object 7 is judged through its base. Object 8 has the same ICC space as its alternate
        // and is not a hit for any version, so alternates are left alone.
        for (int32_t number : {6, 7, 8}) {
            GOVCheckICCProfileVersion check(2, 3, 0);
            EXPECT_EQ(check.IsNewer(Space(number).Get()), c.newerThan230 && number != 8) << c.version << number;
            // Parts that are not given are not compared: against plain 2, version 2.4.0 is not
            // newer and only 4.2.0 is. An equal version is not newer either, so nothing exceeds
            // 4.2.
            EXPECT_EQ(GOVCheckICCProfileVersion(2, -1, -1).IsNewer(Space(number).Get()), c.major == 4 && number != 8)
                << c.version;
            EXPECT_FALSE(GOVCheckICCProfileVersion(4, 2, -1).IsNewer(Space(number).Get()));
        }
        GOVCheckICCProfileVersion check(2, 3, 0);
        check.LinkNew();
        EXPECT_EQ(Run(check, *fDoc) > 0, c.newerThan230) << c.version;
        EXPECT_EQ(check.HasFailed(), c.newerThan230);
        // The logged version is the one the check was set to, not that of the profile: it is 2.3.0
        // for each of the four profiles.
        EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "ProfileVersion"), "2.3.0");
    }
    // A group colour space counts only on a transparency group.
    profile[8] = 0x04;
    // The content paints without choosing a colour space, so the ICC space of the group is the
    // only thing that can give a hit. Object 5 is the profile in these files and not the tint
    // transform.
    for (const char* subtype : {"/Transparency", "/Other"}) {
        std::vector<std::string> bodies = {
            "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
            std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << >> /Contents 4 0 R "
                        "/Group << /S ") +
                subtype + " /CS [/ICCBased 5 0 R] >> >>",
            Stream("", "0 0 10 10 re f"), Stream("/N 3", profile)};
        const std::string path = fScratch.File("group.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        fDoc.reset(new GODocument(GPathName(path.c_str())));
        GOVCheckICCProfileVersion check(2, 3, 0);
        EXPECT_EQ(Run(check, *fDoc), std::string(subtype) == "/Transparency" ? 1 : 0) << subtype;
    }
}

// The components of ICC data colour spaces, and spaces whose N is not
// their profile's: directly, through an Indexed base and as a page's
// blending space; an unknown data colour space or an unreadable profile is
// no hit.
TEST_F(GOVDeviceNChecksTest, ICCSpacesWhoseNIsNotTheirProfiles) {
    // The signature must have all four characters, so "RGB" without its blank gives 0 just as an
    // unknown one does. For the CLR family the first character is a hexadecimal digit with the
    // count: 2CLR gives 2, FCLR gives 15, and G is no such digit.
    for (const auto& row : std::vector<std::pair<const char*, int32_t>>{
             {"GRAY", 1}, {"RGB ", 3}, {"Lab ", 3}, {"CMYK", 4}, {"2CLR", 2}, {"FCLR", 15}, {"GCLR", 0}, {"abcd", 0}})
        EXPECT_EQ(GOVCheckICCComponents::ComponentsOf(GBuffer(row.first)), row.second) << row.first;
    EXPECT_EQ(GOVCheckICCComponents::ComponentsOf(GBuffer("RGB")), 0);
    const std::string rgb = GOVDNReadFile("/usr/share/color/icc/sRGB.icc");
    const std::string cmyk = GOVDNReadFile("/usr/share/color/icc/ghostscript/default_cmyk.icc");
    if (rgb.size() < 128 || cmyk.size() < 128) GTEST_SKIP() << "no sRGB or CMYK profile";
    std::string unknown = rgb;
    // Bytes 16 to 19 of the header are the data colour space. Four characters replace four, so the
    // rest of the profile keeps its place.
    unknown.replace(16, 4, "abcd");
    struct Case {
        const char* name;
        std::string profile;
        int32_t n;
        bool hit;
    } cases[] = {
        {"RGB with 3", rgb, 3, false},   {"RGB with 4", rgb, 4, true},   {"CMYK with 4", cmyk, 4, false},
        {"CMYK with 3", cmyk, 3, true},  {"unknown with 1", unknown, 1, false},
        {"no profile", "not a profile", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stream = Stream("/N " + std::to_string(c.n), c.profile);
        // 6 the ICC space, 7 Indexed over it, 8 the profile.
        Load({"[/ICCBased 8 0 R]", "[/Indexed 6 0 R 0 <" + std::string(2 * c.n, '0') + ">]"}, "/S0 cs 0 0 10 10 re f",
             "", {stream});
        for (int32_t number : {6, 7}) EXPECT_EQ(GOVCheckICCComponents::Mismatches(Space(number).Get()), c.hit) << number;
        GOVCheckICCComponents check;
        check.LinkNew();
        EXPECT_EQ(Run(check, *fDoc) > 0, c.hit);
        EXPECT_EQ(check.HasFailed(), c.hit);
        // The same space as the blending space of a transparency group.
        const std::string path = fScratch.File("group.pdf");
        // In this file the profile is object 5, and the fill uses no ICC space, so exactly one hit
        // is expected and it comes from the group.
        govfixture::WriteFile(path, govfixture::PdfOfObjects(
                                        {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << >> "
                                         "/Contents 4 0 R /Group << /S /Transparency /CS [/ICCBased 5 0 R] >> >>",
                                         Stream("", "0 0 10 10 re f"), stream}));
        fDoc.reset(new GODocument(GPathName(path.c_str())));
        GOVCheckICCComponents group;
        EXPECT_EQ(Run(group, *fDoc), c.hit ? 1 : 0);
    }
    govdoctest::ExpectPrototype(GOVCheckICCComponents::kIdentity, "Check components of ICC profiles", 0x1000u);
}

TEST_F(GOVDeviceNChecksTest, ColorManagementPresenceCarriesItsFailureConfiguration) {
    GOVCheckICMPresent check;
    EXPECT_TRUE(check.LogsSelectedObjectsOnly());
    GODocument& document = LoadSpaces({"/DeviceRGB"});
    EXPECT_EQ(Run(check, document), 0);
    // This has to stop the test when it fails: Hits reads a null configuration as the visitor's
    // own, so the count below would be taken from the wrong place and still look right.
    ASSERT_NE(check.GetFailureConfiguration(), nullptr);
    EXPECT_EQ(Hits(check, check.GetFailureConfiguration()), 0);
    GString name;
    check.GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Check for color management presence");
}

TEST_F(GOVDeviceNChecksTest, PrintingOrdersMustAgreeAndListEveryColorant) {
    // Takes the colorants and the printing order separately, so that an order can leave a colorant
    // out or name one the space does not have.
    auto ordered = [](const std::string& names, const std::string& order) {
        return GOVDNSpace(names, "<< /MixingHints << /PrintingOrder [" + order + "] >> >>");
    };
    // `missing` counts painted objects whose order leaves out a colorant of their space, so two
    // fills give 2. Names in the order that are no colorants are ignored in that count.
    // Consistency is judged over all orders of the document and also between names that are not
    // neighbours: [Magenta Yellow Cyan] contradicts [Cyan Magenta]. One order can contradict
    // itself: in [A B A], A comes both before and after B.
    struct Case {
        const char* name;
        std::vector<std::string> spaces;
        int32_t missing;
        bool consistent;
    } cases[] = {
        {"[Cyan Magenta Spot1] with [Cyan Spot1]",
         {ordered("/Cyan /Magenta /Spot1", "/Cyan /Magenta /Spot1"), ordered("/Cyan /Spot1", "/Cyan /Spot1")},
         0,
         true},
        {"[Cyan Magenta] with [Magenta Cyan]",
         {ordered("/Cyan /Magenta", "/Cyan /Magenta"), ordered("/Cyan /Magenta", "/Magenta /Cyan")},
         0,
         false},
        {"[Cyan Magenta] with [Magenta Yellow Cyan]",
         {ordered("/Cyan /Magenta", "/Cyan /Magenta"), ordered("/Cyan /Magenta /Yellow", "/Magenta /Yellow /Cyan")},
         0,
         false},
        {"a missing colorant, two objects",
         {ordered("/Cyan /Spot1", "/Cyan"), ordered("/Cyan /Spot1", "/Cyan")},
         2,
         true},
        {"foreign names", {ordered("/Cyan", "/Cyan /Other /Third"), ordered("/Other", "/Other /Third")}, 0, true},
        {"[A B A]", {ordered("/A /B", "/A /B /A")}, 0, false},
        {"[A A] is no contradiction", {ordered("/A", "/A /A"), ordered("/A /B", "/A /B")}, 0, true},
        {"elements that are no names", {ordered("/A /B", "/A 1 (x) /B")}, 0, true},
        {"no mixing hints", {GOVDNSpace("/A"), ordered("/A", "/A")}, 0, true},
    };
    // The missing colorants are recorded per object, the contradiction once for the document.
    // Either of them alone makes the check fail.
    for (const Case& c : cases) {
        GODocument& document = LoadSpaces(c.spaces);
        GOVCheckPrintingOrder check;
        check.LinkNew();
        Run(check, document);
        EXPECT_EQ(check.IsOrderConsistent(), c.consistent) << c.name;
        EXPECT_EQ(Hits(check, check.GetMissingConfiguration()), c.missing) << c.name;
        EXPECT_EQ(Hits(check, check.GetInconsistentConfiguration()), c.consistent ? 0 : 1) << c.name;
        EXPECT_EQ(check.HasFailed(), c.missing > 0 || !c.consistent) << c.name;
        // A copy starts over.
        GOVCheckPrintingOrder copy(check);
        EXPECT_TRUE(copy.IsOrderConsistent());
    }
}

TEST_F(GOVDeviceNChecksTest, HostileSpacesAndOrdersEndCleanly) {
    // An Indexed space whose base is the Indexed space itself, and a longer
    // loop through an uncoloured pattern space.
    const std::string selfIndexed = "[/Indexed 6 0 R 0 <00>]";
    GODocument& document = LoadSpaces({selfIndexed, "[/Indexed [/Pattern 6 0 R] 0 <00>]"});
    for (int32_t number : {6, 7}) {
        GSharedObject<GOColorSpaceResource> space = Space(number);
        GOVCheckNChannel nchannel;
        // There is no result to compare; the call has to return. The questions put to the other
        // classes below must be answered with no for both spaces.
        nchannel.CheckColorSpace(space.Get());
        EXPECT_FALSE(GOVSelectDeviceNWithAttr(true, true, 3, 1).Matches(space.Get()));
        GOVSelectDeviceNColorants colorants;
        EXPECT_FALSE(colorants.HasUndefinedColorant(space.Get()));
        EXPECT_FALSE(GOVCheckICCProfileVersion(2, 3, 0).IsNewer(space.Get()));
    }
    // The same loops are now met through the content of the page. What counts is that each run
    // returns, so the hits are not compared.
    for (GOVisitorBase* check :
         std::vector<GOVisitorBase*>{new GOVCheckNChannel(), new GOVCheckPrintingOrder(),
                                     new GOVCheckDeviceNColorants(), new GOVCheckDeviceNProcessCS()}) {
        Run(*check, document);
        delete check;
    }
    GOVCheckNChannel nchannel;
    // A missing space is a permitted argument here and must be passed over.
    nchannel.CheckColorSpace(nullptr);

    // One printing order of 100000 names that comes back on itself, twice.
    std::string order;
    // The names N0 to N49999 come twice in a row, so N0 stands both before and after N49999 and
    // the order contradicts itself.
    for (int32_t i = 0; i < 100000; ++i) order += "/N" + std::to_string(i % 50000) + " ";
    const std::string space = GOVDNSpace("/N0", "<< /MixingHints << /PrintingOrder [" + order + "] >> >>");
    GODocument& big = LoadSpaces({space, space});
    GOVCheckPrintingOrder check;
    Run(check, big);
    EXPECT_FALSE(check.IsOrderConsistent());
    // The same long order twice agrees with itself.
    std::string straight;
    // Here the 100000 names are all different, so nothing contradicts. Comparing every pair would
    // take about five thousand million steps, and following the order by recursion could go 100000
    // levels deep, so the length tests the method as well as the answer.
    for (int32_t i = 0; i < 100000; ++i) straight += "/N" + std::to_string(i) + " ";
    const std::string again = GOVDNSpace("/N0", "<< /MixingHints << /PrintingOrder [" + straight + "] >> >>");
    GODocument& twice = LoadSpaces({again, again});
    GOVCheckPrintingOrder agreeing;
    Run(agreeing, twice);
    EXPECT_TRUE(agreeing.IsOrderConsistent());
}

TEST_F(GOVDeviceNChecksTest, HitTypeFromFlagsInvertsSetHitType) {
    // Covering outweighs the other two flags and gives 4. Otherwise the code is 0 for inside or 2
    // for not inside, plus 1 when overlapping: not inside but overlapping gives 2 + 1 = 3.
    struct Case {
        bool inside, overlapping, covering;
        int32_t code;
    } cases[] = {{true, false, false, 0}, {true, true, false, 1},  {false, false, false, 2}, {false, true, false, 3},
                 {true, true, true, 4},   {false, false, true, 4}, {true, false, true, 4},   {false, true, true, 4}};
    for (const Case& c : cases) EXPECT_EQ(HitTypeFromFlags(c.inside, c.overlapping, c.covering), c.code);
    // Goes the other way, from code to flags and back, so each of the five codes must survive
    // being set and read.
    for (int32_t code = 0; code <= 4; ++code) {
        GOVSelectHitElement select;
        select.SetHitType(code);
        EXPECT_EQ(select.GetHitType(), code);
    }
}

TEST_F(GOVDeviceNChecksTest, PrototypesAreRegisteredUnderTheirIdentities) {
    struct Case {
        int32_t identity;
        const char* name;
    } cases[] = {
        {4372, "Select undefined DeviceN colorants"},
        {4370, "Check DeviceN colorants"},
        {4373, "Select incorrectly defined process color spaces in DeviceN"},
        {4371, "Check DeviceN for process color spaces"},
        {4337, "Check for NChannel colors with non-trivial process dictionary"},
        {4376, "Select DeviceN with attributes"},
        {4400, "Check DeviceN attributes"},
        {4328, "Check ICC profile version"},
        {3166, "Check for color management presence"},
        {4383, "Check if DeviceN printing order is consistent"},
    };
    for (const Case& c : cases) {
        // The registry hands back a new object that the caller owns. An unknown identity would
        // give an empty pointer, and ASSERT then ends the test before the name is asked for.
        std::unique_ptr<GOVisitorBase> visitor(GOVRegistry::Create(c.identity));
        ASSERT_TRUE(visitor) << c.identity;
        GString name;
        visitor->GetName(name);
        EXPECT_EQ(govdoctest::UTF8(name), c.name);
    }
    // The loop above has already shown that 4328 and 4400 can be created. The casts are unchecked
    // and rest on the identity belonging to that class; the texts expected are the arguments the
    // registered checks are made with.
    std::unique_ptr<GOVisitorBase> version(GOVRegistry::Create(4328));
    EXPECT_EQ(static_cast<GOVCheckICCProfileVersion*>(version.get())->DescribeArguments(), "(2, 3, 0)");
    std::unique_ptr<GOVisitorBase> attr(GOVRegistry::Create(4400));
    EXPECT_EQ(static_cast<GOVCheckDeviceNAttr*>(attr.get())->DescribeArguments(), "(2, 32)");
}
