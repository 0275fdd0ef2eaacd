// The selection and check of default colour spaces and of device colours
// against the output intent, over small one-page files: default spaces on
// and off the page, pattern and soft-mask content, each kind of output
// intent under PDF/X and PDF/A, and the stored settings of a PDF/A rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GODocument.h"
#include "GOVWalkTestSupport.h"
#include "GPathName.h"
#include "GADoc.h"
#include "GOOutputIntent.h"
#include "GOVCheckDefaultColors.h"
#include "GOVColorRuleTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectDefaultColors.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GValue.h"
#include "OvTestSupport.h"

namespace {

// The profiles are read from these absolute paths on the host, so the tests depend on the three
// files being installed there.
const char kGOVDCCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kGOVDCRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kGOVDCGray[] = "/usr/share/color/icc/Gray.icc";
// In the default-space tests this array goes in as object 5, which the resource strings name as 5
// 0 R.
const char* const kGOVDCCalRGB = "[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]";

// The profile decides which device space the intent stands for; the subtype only names the kind of
// intent. It changes the open document, so it has to run after Load and before the check walks the
// file.
void GOVDCAddIntent(GODocument& document, const char* subtype, const char* profile) {
    GOOutputIntent* intent = document.AddOutputIntent();
    intent->SetSubtype(GString(subtype));
    intent->SetDestOutputProfile(govfixture::StreamOfFile(document.GetGADoc(), profile));
}

}  // namespace

// Adds nothing to the base fixture; the tests get their own suite name from it.
class GOVDefaultColorsTest : public govcolortest::ColorRuleTest {};

// Both classes are built without a standard here, which is the default-colour mode. In the first
// case two paths are painted, but only the red one falls under DefaultRGB; the gray one has no
// DefaultGray, so the count is 1. The last case expects 0 although DefaultRGB stands in the
// resources of the pattern cell and of the mask's group.
TEST_F(GOVDefaultColorsTest, ObjectsInADefaultSpaceAreReported) {
    struct Case {
        const char* name;
        std::string resources;
        std::string content;
        // Further objects of the file, numbered from 5 in this order; the references in resources
        // rely on that.
        std::vector<std::string> more;
        // Expected both as the hits of the check and as the number of paths the selection picks.
        int32_t hits;
    } cases[] = {
        {"default RGB on the page", "/ColorSpace << /DefaultRGB 5 0 R >>", "1 0 0 rg 0 0 5 5 re f 0.5 g 0 0 5 5 re f",
         {kGOVDCCalRGB}, 1},
        {"no default", "", "1 0 0 rg 0 0 5 5 re f", {}, 0},
        {"a separation over RGB", "/ColorSpace << /DefaultRGB 5 0 R /Sp [/Separation /Spot /DeviceRGB 6 0 R] >>",
         "/Sp cs 1 scn 0 0 5 5 re f",
         {kGOVDCCalRGB, "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>"}, 1},
        // The cells of a pattern and a soft mask paint where they are used.
        {"pattern and soft mask content",
         "/Pattern << /P0 6 0 R >> /ExtGState << /G0 << /SMask << /S "
         "/Luminosity /G 7 0 R >> >> >>",
         "/Pattern cs /P0 scn 0 0 5 5 re f /G0 gs 0.5 g 0 0 5 5 re f",
         {kGOVDCCalRGB,
          govfixture::Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 5 5] /XStep 5 /YStep 5 "
                             "/Resources << /ColorSpace << /DefaultRGB 5 0 R >> >>",
                             "1 0 0 rg 0 0 5 5 re f"),
          govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 5 5] /Group << /S /Transparency /CS "
                             "/DeviceGray >> /Resources << /ColorSpace << /DefaultRGB 5 0 R >> >>",
                             "1 0 0 rg 0 0 5 5 re f")},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.resources, c.content, c.more);
        GOVCheckDefaultColors check;
        EXPECT_EQ(Hits(check), c.hits);
        GOVSelectDefaultColors select;
        // The path count serves the failure message: it tells a walk that met no paths from a
        // selection that refused them.
        int32_t selected = 0, paths = 0;
        govcolortest::ObjectWalk walk;
        // The lambda captures the counters and the selection by reference, so they must outlive
        // the walk below.
        walk.onPath = [&](GOPath* path) {
            ++paths;
            selected += select.SelectPath(path);
        };
        Walk(walk);
        EXPECT_EQ(selected, c.hits) << paths;
    }
}

// In these rows #4304006 goes with gray, #4304007 with RGB and #4304008 with CMYK, while #4304010
// is logged when PDF/A finds no intent. Gray under an RGB intent separates the standards: it is
// reported for PDF/X and accepted for PDF/A. With no intent it is the other way round.
TEST_F(GOVDefaultColorsTest, DeviceColoursAreJudgedAgainstTheOutputIntent) {
    const std::string rgbAndCMYK = "1 0 0 rg 0 0 5 5 re f 0 0 0 1 k 0 0 5 5 re f";
    const std::string allThree = rgbAndCMYK + " 0.5 g 0 0 5 5 re f";
    struct Case {
        const char* name;
        const char* subtype;
        const char* profile;  // null: no output intent
        // Goes to both the check and the selection; 1 and 3 are the PDF/X rows, 6 and 7 the PDF/A
        // rows.
        int32_t standard;
        std::string content;
        // Several wrong spaces share one logged string. Under the gray intent, red, CMYK black and
        // gray are painted, and the single entry lists CMYK before RGB although RGB is painted
        // first.
        std::vector<std::string> device;  // empty: no hit
        std::string intent;
    } cases[] = {
        {"CMYK intent", "GTS_PDFX", kGOVDCCMYK, 1, rgbAndCMYK, {"#4304007"}, "#4304008"},
        {"RGB intent, gray under PDF/X", "GTS_PDFX", kGOVDCRGB, 1, "0.5 g 0 0 5 5 re f", {"#4304006"}, "#4304007"},
        {"RGB intent, gray under PDF/A", "GTS_PDFA1", kGOVDCRGB, 6, "0.5 g 0 0 5 5 re f", {}, ""},
        {"RGB intent, CMYK under PDF/A", "GTS_PDFA1", kGOVDCRGB, 7, rgbAndCMYK, {"#4304008"}, "#4304007"},
        {"gray intent", "GTS_PDFX", kGOVDCGray, 3, allThree, {"[#4304008,#4304007]"}, "#4304006"},
        {"PDF/A without intent", nullptr, nullptr, 7, "0.5 g 0 0 5 5 re f", {"#4304006"}, "#4304010"},
        {"PDF/X without intent", nullptr, nullptr, 1, "0.5 g 0 0 5 5 re f", {}, ""},
        {"a separation over RGB", "GTS_PDFX", kGOVDCCMYK, 1, "/Sp cs 1 scn 0 0 5 5 re f", {"#4304007"}, "#4304008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The separation is in the resources of all cases, but a space that paints nothing does
        // not count: the PDF/A row without intent logs gray alone, not the RGB beneath /Sp.
        Load("/ColorSpace << /Sp [/Separation /Spot /DeviceRGB 5 0 R] >>", c.content,
             {"<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>"});
        if (c.profile) GOVDCAddIntent(*fDoc, c.subtype, c.profile);
        GOVCheckDefaultColors check(c.standard);
        check.LinkNew();
        // The page is the unit reported, so two wrong spaces on it still make one hit.
        EXPECT_EQ(Hits(check), c.device.empty() ? 0 : 1);
        EXPECT_EQ(govdoctest::LoggedValues(check, "DeviceColor"), c.device);
        // An empty string in the table means that nothing was logged, hence an empty vector and
        // not one holding an empty string.
        EXPECT_EQ(govdoctest::LoggedValues(check, "OutputIntentColor"),
                  c.intent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.intent});
        EXPECT_EQ(check.HasFailed(), !c.device.empty());
        // The selection picks the same page.
        GOVSelectDefaultColors select(c.standard);
        // The selection is given the document before the page, since the intent that the page is
        // judged against belongs to the document.
        select.SelectDocument(fDoc.get());
        GSharedObject<GOPage> page = fDoc->GetPage(0);
        EXPECT_EQ(select.SelectBeginPage(page.Get()), !c.device.empty());
    }
}

// A default space stands for its device space wherever the device space
// paints: in paths and in images, inline or not, also in a file opened for
// reading, where the parser cannot put the default in an image's place.
// Device RGB under a CMYK intent is reported only without DefaultRGB.
TEST_F(GOVDefaultColorsTest, DefaultSpacesStandForTheDeviceSpacesOfImages) {
    // One RGB pixel at 8 bits per component takes three bytes, so the data is exactly one sample.
    const std::string image = govcolortest::ImageXObject(1, 1, "/DeviceRGB", 8, std::string(3, '\x80'));
    // The same pixel inline. The space before EI also ends the last hex escape; without it the
    // compiler would read the E as another hex digit.
    const std::string inlineImage = "q 5 0 0 5 0 0 cm BI /W 1 /H 1 /CS /RGB /BPC 8 ID \x80\x80\x80 EI Q";
    struct Case {
        const char* name;
        std::string resources;
        std::string content;
        bool hit;
    } cases[] = {
        {"path with DefaultRGB", "/ColorSpace << /DefaultRGB 5 0 R >>", "1 0 0 rg 0 0 5 5 re f", false},
        {"image with DefaultRGB", "/ColorSpace << /DefaultRGB 5 0 R >> /XObject << /Im0 6 0 R >>",
         "q 5 0 0 5 0 0 cm /Im0 Do Q", false},
        {"image without a default", "/XObject << /Im0 6 0 R >>", "q 5 0 0 5 0 0 cm /Im0 Do Q", true},
        {"inline image with DefaultRGB", "/ColorSpace << /DefaultRGB 5 0 R >>", inlineImage, false},
        {"inline image without a default", "", inlineImage, true},
        {"image with an ICC-based DefaultRGB", "/ColorSpace << /DefaultRGB [/ICCBased 7 0 R] >> /XObject << /Im0 6 0 R >>",
         "q 5 0 0 5 0 0 cm /Im0 Do Q", false},
    };
    // Gives each case a file name of its own, from images1.pdf on.
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The CMYK intent is the file's own: a file opened for reading takes
        // no new one.
        const std::string path = fScratch.File("images" + std::to_string(++n) + ".pdf");
        // Objects are numbered by their place in this list: 4 is the content, 5 the CalRGB array,
        // 6 the image, 7 the RGB profile and 8 the CMYK profile. The references in the table and
        // the catalog break if the order changes.
        govfixture::WriteFile(
            path, govfixture::PdfOfObjects(
                      {"<< /Type /Catalog /Pages 2 0 R /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFA1 "
                       "/OutputConditionIdentifier (CMYK) /DestOutputProfile 8 0 R >>] >>",
                       govfixture::kPagesObject, govwalktest::Page(c.resources, 4), govfixture::Stream("", c.content),
                       kGOVDCCalRGB, image, govfixture::Stream("/N 3", ovtest::ReadFileBytes(kGOVDCRGB)),
                       govfixture::Stream("/N 4", ovtest::ReadFileBytes(kGOVDCCMYK))}));
        for (bool readOnly : {false, true}) {
            SCOPED_TRACE(readOnly ? "read-only" : "writable");
            // Declared outside the branch so that it outlives the GODocument built on it.
            GADoc doc;
            if (readOnly) {
                doc = GADoc(GPathName(path.c_str()), GBuffer(), 0);
                fDoc.reset(new GODocument(doc, true));
            } else {
                fDoc.reset(new GODocument(GPathName(path.c_str())));
            }
            GOVCheckDefaultColors check(7);
            check.LinkNew();
            EXPECT_EQ(Hits(check), c.hit ? 1 : 0);
            EXPECT_EQ(check.HasFailed(), c.hit);
            // The GODocument has to go before the GADoc beneath it is closed.
            fDoc.reset();
            if (readOnly) doc.Close();
        }
    }
}

// The normal appearance of an annotation paints under the intent of either
// PDF/A part: CMYK in it under an RGB intent is reported; its RGB is not,
// nor a CMYK rollover appearance.
TEST_F(GOVDefaultColorsTest, AnnotationAppearancesPaintUnderThePDFAIntent) {
    struct Case {
        const char* name;
        // Entries of the annotation's /AP dictionary; object 6 is the CMYK form and 7 the RGB
        // form.
        std::string appearances;
        int32_t standard;
        bool hit;
    } cases[] = {
        {"CMYK, PDF/A-2", "/N 6 0 R", 7, true},
        {"CMYK, PDF/A-1", "/N 6 0 R", 6, true},
        {"RGB", "/N 7 0 R", 7, false},
        {"CMYK rollover", "/N 7 0 R /R 6 0 R", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page itself paints only RGB, which fits the RGB intent, so a hit can come only from
        // the annotation, object 5.
        Load("", "1 0 0 rg 0 0 5 5 re f",
             {"<< /Type /Annot /Subtype /Square /Rect [0 0 20 20] /F 4 /AP << " + c.appearances + " >> >>",
              govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 1 0 0 k 0 0 20 20 re f"),
              govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 1 rg 0 0 20 20 re f")},
             "/Annots [5 0 R]");
        GOVDCAddIntent(*fDoc, "GTS_PDFA1", kGOVDCRGB);
        GOVCheckDefaultColors check(c.standard);
        check.LinkNew();
        EXPECT_EQ(Hits(check), c.hit ? 1 : 0);
        EXPECT_EQ(govdoctest::LoggedValues(check, "DeviceColor"),
                  c.hit ? std::vector<std::string>{"#4304008"} : std::vector<std::string>{});
    }
}

// Settings are saved from one object and loaded into a fresh one, so what is read back must come
// from the stored dictionary.
TEST_F(GOVDefaultColorsTest, APDFARuleKeepsItsStandard) {
    for (int32_t standard : {6, 7}) {
        GOVSelectDefaultColors select(standard);
        GOValueDict stored = Fresh();
        select.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{2});
        // The loaded object is made by its registry number, which must yield the selection class;
        // the cast below checks that.
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(3201));
        loaded->LoadIdentity(stored);
        auto* back = dynamic_cast<GOVSelectDefaultColors*>(loaded.get());
        // Stops the test here on a failed cast, as the following lines dereference the pointer.
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->GetCheckPDFX());
        EXPECT_EQ(back->GetStandard(), standard);
        // Switching the mode on keeps the rule's standard.
        back->ReplaceParameter(GBuffer("CheckPDFX3"), GValue(true));
        // Applied after the parameter is replaced; a 7 must still be 7 and not fall back to a
        // PDF/X value.
        back->ApplyParameters();
        EXPECT_EQ(back->GetStandard(), standard);
    }
    // PDF/X rules and the default-colour mode are stored as version 1.
    GOVSelectDefaultColors pdfx(3);
    GOValueDict stored = Fresh();
    pdfx.SaveIdentity(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    EXPECT_FALSE(stored.Has(2));
    GOVSelectDefaultColors read;
    read.LoadIdentity(stored);
    EXPECT_TRUE(read.GetCheckPDFX());
    // Version 1 carries the mode but not the standard: saved with 3, the rule comes back with the
    // mode on and the standard 0.
    EXPECT_EQ(read.GetStandard(), 0);
    // The check forwards its settings to its selection.
    GOVCheckDefaultColors check(7);
    GOValueDict checked = Fresh();
    check.SaveIdentity(checked);
    GOVCheckDefaultColors plain;
    plain.LoadIdentity(checked);
    // The plain check was built without a standard, so the 7 can only have reached its selection
    // through LoadIdentity.
    EXPECT_EQ(plain.GetDefaultColorsSelection()->GetStandard(), 7);
    EXPECT_NE(plain.FindParameter(GBuffer("CheckPDFX3")), nullptr);
    // The argument text follows the loaded standard, while a check in the default-colour mode
    // shows empty brackets.
    EXPECT_EQ(plain.DescribeArguments(), "(7)");
    EXPECT_EQ(GOVCheckDefaultColors().DescribeArguments(), "()");
}
