// The PDF/X-3 device-colour fix: by the colour of the output intent, the
// device colours a page or form paints with get default colour spaces of
// the configured ICC profiles (qpdf reads "DefaultRGB" ... back with the
// profile's "N"), a page that inherits its resources keeps what it
// inherited, and the stored code follows the settings version. The fix of
// default spaces by use, which the device-colour fix writes through: its
// decisions per family on pages, inheriting pages and forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GMemoryInStream.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOOutputIntent.h"
#include "GOPDFXSupport.h"
#include "GOVChangeDefaultColors.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GOVChangePDFX3DeviceColors.h"
#include "GOContext.h"
#include "GOPage.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GOVFixtureSupport.h"
#include "GOVActor.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVisitorTestSupport.h"
#include "OvTestSupport.h"


namespace {

// The same CMYK file serves as an output intent and as a configured space. SetUp of both fixtures
// skips the test when one of these three files is absent, so the tests can open them without
// checking.
const char kGOVX3TCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kGOVX3TRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kGOVX3TGray[] = "/usr/share/color/icc/Gray.icc";

// The tests call Get() on the returned temporary while building a fix. That temporary dies at the
// end of the declaration, so don't keep the raw pointer in a local; keep the shared object instead
// if a test needs the space later.
GSharedObject<GOColorSpaceResource> GOVX3TSpace(const char* path) {
    return GOPDFXSupport::ReadICCProfileFile(GPathName(path), GOPDFXSupport::kAnyColorModel);
}

// Call it between Open and the run, because the fix decides by the colour of the output intent it
// finds. The profile stream is created in the GADoc of the same document.
void GOVX3TAddIntent(GODocument& document, const char* profile) {
    GOOutputIntent* intent = document.AddOutputIntent();
    intent->SetSubtype(GString("GTS_PDFX"));
    intent->SetDestOutputProfile(govfixture::StreamOfFile(document.GetGADoc(), profile));
}

// The names of a resources' ColorSpace entries with the "N" of their ICC
// stream, as qpdf reads them: "DefaultRGB:3".
std::vector<std::string> GOVX3TDefaults(const ovtest::Json& json, const ovtest::Json* resources) {
    // Null resources, resources without a ColorSpace entry and a ColorSpace without defaults give
    // the same empty list. A test that must know the resources exist has to assert that
    // separately.
    std::vector<std::string> out;
    resources = govfixture::QpdfResolve(json, resources);
    if (!resources) return out;
    const ovtest::Json* spaces = govfixture::QpdfResolve(json, resources->Find("/ColorSpace"));
    if (!spaces) return out;
    for (const auto& member : spaces->members) {
        // rfind with position 0 is a prefix test, so other entries, such as the /DN of a DeviceN
        // row, are passed over.
        if (member.first.rfind("/Default", 0) != 0) continue;
        const ovtest::Json* array = govfixture::QpdfResolve(json, &member.second);
        std::string n = "?";
        // An ICC space is the two-item array [/ICCBased stream]. Any other shape keeps the "?", so
        // a wrong default shows up as "DefaultRGB:?" in the failed comparison instead of vanishing
        // from the list.
        if (array && array->items.size() == 2) {
            const ovtest::Json* dict = govfixture::QpdfResolve(json, &array->items[1]);
            if (dict && dict->Find("/N")) n = govfixture::JsonText(dict->At("/N"));
        }
        // Drops the leading slash of the name: "/DefaultRGB" with an N of 3 becomes
        // "DefaultRGB:3". The order is that of the JSON members, and the expected lists are
        // written in it.
        out.push_back(member.first.substr(1) + ":" + n);
    }
    return out;
}

// The fix over every page as a run walks them.
void GOVX3TRun(const GOVChangePDFX3DeviceColors& fix, GODocument& document) {
    // The chain gets a clone, so the caller's fix is not the object that visits the pages. Check
    // the result in the saved file, not in the state of the fix passed in.
    GOVTable chain;
    chain.Append(fix.Clone());
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
}

// The first page of the saved file as qpdf reads it (objects are numbered
// anew when a document is saved).
const ovtest::Json* GOVX3TFirstPage(const ovtest::Json& json) {
    // Goes from the catalog over Pages to the first of the Kids. A step that finds nothing gives
    // null, which the tests assert on. The first kid is taken to be a page itself, so a fixture
    // with nested Pages nodes would need a deeper walk.
    const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
    const ovtest::Json* pages = catalog ? govfixture::QpdfResolve(json, catalog->Find("/Pages")) : nullptr;
    const ovtest::Json* kids = pages ? govfixture::QpdfResolve(json, pages->Find("/Kids")) : nullptr;
    return kids && !kids->items.empty() ? govfixture::QpdfResolve(json, &kids->items[0]) : nullptr;
}

// Fixture for the device-colour tests. A GTEST_SKIP in SetUp returns from it at once and keeps the
// test body from running, so a machine without the profiles or qpdf reports skipped tests and no
// failures.
class GOVPDFX3DeviceColorsTest : public govfixture::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        for (const char* p : {kGOVX3TCMYK, kGOVX3TRGB, kGOVX3TGray})
            if (!std::filesystem::exists(p)) GTEST_SKIP() << "needs " << p;
        if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    }
};

}  // namespace

// Each row paints one small page and compares the defaults its resources have after the run. A
// default is expected for a painted family when its colour differs from the intent's and a space
// is configured for it, with gray on a CMYK intent as the exception that gets none.
TEST_F(GOVPDFX3DeviceColorsTest, DeviceColoursThatDoNotMatchTheOutputIntentGetDefaults) {
    struct Row {
        const char* name;
        const char* intent;  // profile of the output intent, or null
        // Uppercase operators (RG, G) set the stroke colour and lowercase ones (rg, g, k) the
        // fill. Rows that set both end with B, which strokes and fills, so both families are
        // painted with.
        const char* content;
        // A false flag passes null for that family. The second row shows the effect: RGB differs
        // from the CMYK intent, but with no RGB space to write the page stays without a default.
        bool gray, rgb, cmyk;  // spaces configured
        std::vector<std::string> expected;
    };
    // On the gray intent, "1 0 0 RG" and "0 0 1 0 k" both differ from it and give two defaults,
    // while the gray space is configured but not written. On the RGB intent the same happens with
    // RGB left out.
    const Row rows[] = {
        {"RGB on CMYK", kGOVX3TCMYK, "1 0 0 rg 0 0 10 10 re f", true, true, true, {"DefaultRGB:3"}},
        {"RGB on CMYK without an RGB space", kGOVX3TCMYK, "1 0 0 rg 0 0 10 10 re f", true, false, true, {}},
        {"gray on CMYK", kGOVX3TCMYK, "0.5 g 0 0 10 10 re f", true, true, true, {}},
        {"RGB and CMYK on gray", kGOVX3TGray, "1 0 0 RG 0 0 1 0 k 0 0 10 10 re B", true, true, true,
         {"DefaultCMYK:4", "DefaultRGB:3"}},
        {"gray and CMYK on RGB", kGOVX3TRGB, "0.5 G 0 0 1 0 k 0 0 10 10 re B", true, true, true,
         {"DefaultCMYK:4", "DefaultGray:1"}},
        {"no output intent", nullptr, "1 0 0 rg 0 0 10 10 re f", true, true, true, {}},
    };
    // Numbers the files x3-0.pdf, x3-1.pdf and so on, so that no row opens or saves over the file
    // of another.
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = "x3-" + std::to_string(index++) + ".pdf";
        // The strings become objects 1, 2, 3 and so on by position, which is what the references
        // inside them count on: the fourth one is the "4 0 R" of /Contents. Inserting a string
        // means renumbering the references.
        std::unique_ptr<GODocument> document =
            Open(name, {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << >> >>",
                        govfixture::Stream("", row.content)});
        if (row.intent) GOVX3TAddIntent(*document, row.intent);
        GOVChangePDFX3DeviceColors fix(row.gray ? GOVX3TSpace(kGOVX3TGray).Get() : nullptr,
                                       row.rgb ? GOVX3TSpace(kGOVX3TRGB).Get() : nullptr,
                                       row.cmyk ? GOVX3TSpace(kGOVX3TCMYK).Get() : nullptr, 3);
        GOVX3TRun(fix, *document);
        const std::string saved = Save(*document, "saved-" + name);
        // qpdf exits with 0 when it finds neither errors nor warnings, so a file it can merely
        // repair fails here too.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        const ovtest::Json json = govfixture::QpdfJson(saved);
        const ovtest::Json* page = GOVX3TFirstPage(json);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GOVX3TDefaults(json, page->Find("/Resources")), row.expected);
    }
}

// The page has no /Resources of its own and takes the font and the form from the Pages node. Page
// and form each paint with RGB on a CMYK intent, so both need a default, and the page must gain it
// without losing /T1 and /F1.
TEST_F(GOVPDFX3DeviceColorsTest, FormsGetTheirOwnDefaultsAndInheritedResourcesStay) {
    std::unique_ptr<GODocument> document =
        Open("x3-form.pdf",
             {"<< /Type /Catalog /Pages 2 0 R >>",
              "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /XObject << /F1 5 0 R >> "
              "/Font << /T1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
              govfixture::Stream("", "0 1 0 rg 0 0 5 5 re f /F1 Do BT /T1 12 Tf (a) Tj ET"),
              govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << >>",
                                 "0 0 1 rg 0 0 10 10 re f")});
    GOVX3TAddIntent(*document, kGOVX3TCMYK);
    GOVChangePDFX3DeviceColors fix(nullptr, GOVX3TSpace(kGOVX3TRGB).Get(), nullptr, 1);
    GOVX3TRun(fix, *document);
    const std::string saved = Save(*document, "saved-x3-form.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const ovtest::Json json = govfixture::QpdfJson(saved);
    const ovtest::Json* page = GOVX3TFirstPage(json);
    ASSERT_NE(page, nullptr);
    // Find looks at the page's own dictionary and not at its parent. A result that is not null
    // therefore shows that the page now has resources of its own.
    const ovtest::Json* resources = govfixture::QpdfResolve(json, page->Find("/Resources"));
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(GOVX3TDefaults(json, resources), std::vector<std::string>({"DefaultRGB:3"}));
    // What the page inherited is still there for its content.
    EXPECT_NE(resources->Find("/Font"), nullptr);
    EXPECT_NE(resources->Find("/XObject"), nullptr);
    // The form is looked up under its source name /F1, so this also checks that the name the page
    // content uses still leads to it.
    const ovtest::Json* form = govfixture::QpdfResolve(
        json, govfixture::QpdfResolve(json, resources->Find("/XObject"))->Find("/F1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(GOVX3TDefaults(json, form->Find("/Resources")), std::vector<std::string>({"DefaultRGB:3"}));
    // Both spaces are the one copy made in this run.
    EXPECT_EQ(govfixture::JsonText(govfixture::QpdfResolve(json, resources->Find("/ColorSpace"))->At("/DefaultRGB")),
              govfixture::JsonText(govfixture::QpdfResolve(json, govfixture::QpdfResolve(json, form->Find("/Resources"))
                                                                     ->Find("/ColorSpace"))
                                       ->At("/DefaultRGB")));
}

// Besides the direct call on a device space, this covers how the code is stored: which version
// goes with it, that it survives saving and loading, and what loading an older version does to a
// code already set.
TEST_F(GOVPDFX3DeviceColorsTest, AShadingSpaceIsNoTilingPatternAndSettingsFollowTheCode) {
    GOVChangePDFX3DeviceColors fix;
    EXPECT_EQ(fix.ChangeColorSpaceResource(GOObjectFactory::GetInstance()->GetDeviceRGBSpace()), 0);
    struct Row {
        int32_t code;
        // The version SaveIdentity is expected to store for that code: 1 for code 0 and 2 for code
        // 3. Loading must give the same code back in both cases.
        int32_t version;
    };
    for (const Row& row : {Row{0, 1}, Row{3, 2}}) {
        govtest::GOVTStoredAction holder;
        GOVChangePDFX3DeviceColors saved(nullptr, nullptr, nullptr, row.code);
        saved.SaveIdentity(holder.values);
        EXPECT_EQ(govdoctest::StoredVersions(holder.values), std::vector<int32_t>({row.version}));
        GOVChangePDFX3DeviceColors loaded;
        loaded.LoadIdentity(holder.values);
        EXPECT_EQ(loaded.GetCode(), row.code);
    }
    // Version 1 reads no code.
    govtest::GOVTStoredAction holder;
    // Builds version 1 settings by hand, with a 3 under key 1. The fix that loads them starts with
    // code 2, so the expected 0 can come neither from the stored value nor from the constructor:
    // loading version 1 resets the code.
    GTable<int32_t> versions;
    versions.Append(1);
    holder.values.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    holder.values.PutLong(1, 3);
    GOVChangePDFX3DeviceColors loaded(nullptr, nullptr, nullptr, 2);
    loaded.LoadParameters(holder.values);
    EXPECT_EQ(loaded.GetCode(), 0);
    // The registry is asked by identity alone, and the cast proves that the object it makes has
    // the right class. The unique_ptr owns that object.
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangePDFX3DeviceColors::kIdentity));
    EXPECT_NE(dynamic_cast<GOVChangePDFX3DeviceColors*>(made.get()), nullptr);
}

TEST_F(GOVPDFX3DeviceColorsTest, AType3FontsGlyphColoursGetDefaultsInItsResources) {
    // The page content sets no colour. The one device colour is the "1 0 0 rg" in the glyph
    // procedure, which may set colours because it begins with d0. The font has no /Resources at
    // first, so the fix has to create them to hold the default.
    std::unique_ptr<GODocument> document = Open(
        "x3-type3.pdf",
        {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /Font << /T3 5 0 R >> >> >>",
         govfixture::Stream("", "BT /T3 12 Tf 10 10 Td (a) Tj ET"),
         "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
         "/CharProcs << /a 6 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
         "/Widths [1000] >>",
         govfixture::Stream("", "1000 0 d0 1 0 0 rg 0 0 1000 1000 re f")});
    GOVX3TAddIntent(*document, kGOVX3TCMYK);
    GOVChangePDFX3DeviceColors fix(nullptr, GOVX3TSpace(kGOVX3TRGB).Get(), nullptr, 1);
    GOVX3TRun(fix, *document);
    const std::string saved = Save(*document, "saved-x3-type3.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const ovtest::Json json = govfixture::QpdfJson(saved);
    const ovtest::Json* page = GOVX3TFirstPage(json);
    ASSERT_NE(page, nullptr);
    const ovtest::Json* resources = govfixture::QpdfResolve(json, page->Find("/Resources"));
    const ovtest::Json* font =
        govfixture::QpdfResolve(json, govfixture::QpdfResolve(json, resources->Find("/Font"))->Find("/T3"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GOVX3TDefaults(json, font->Find("/Resources")), std::vector<std::string>({"DefaultRGB:3"}));
}

TEST_F(GOVPDFX3DeviceColorsTest, ATilingPatternsColoursGetDefaultsInItsResources) {
    // PaintType 1 means the pattern's own content sets its colours. The page just selects /P1 in
    // the Pattern space, so the "0 0 1 rg" of the cell is the use of RGB, and its default belongs
    // in the pattern's resources.
    std::unique_ptr<GODocument> document = Open(
        "x3-tiling.pdf",
        {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
         "/Resources << /Pattern << /P1 5 0 R >> >> >>",
         govfixture::Stream("", "/Pattern cs /P1 scn 0 0 50 50 re f"),
         govfixture::Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 "
                            "/YStep 10 /Resources << >>",
                            "0 0 1 rg 0 0 5 5 re f")});
    GOVX3TAddIntent(*document, kGOVX3TCMYK);
    GOVChangePDFX3DeviceColors fix(nullptr, GOVX3TSpace(kGOVX3TRGB).Get(), nullptr, 1);
    GOVX3TRun(fix, *document);
    const std::string saved = Save(*document, "saved-x3-tiling.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const ovtest::Json json = govfixture::QpdfJson(saved);
    const ovtest::Json* page = GOVX3TFirstPage(json);
    ASSERT_NE(page, nullptr);
    const ovtest::Json* resources = govfixture::QpdfResolve(json, page->Find("/Resources"));
    const ovtest::Json* pattern =
        govfixture::QpdfResolve(json, govfixture::QpdfResolve(json, resources->Find("/Pattern"))->Find("/P1"));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(GOVX3TDefaults(json, pattern->Find("/Resources")), std::vector<std::string>({"DefaultRGB:3"}));
}

namespace {

// Objects 5 to 7 are defaults a fixture may name: an RGB profile other than
// the tag's, the CMYK profile and the gray profile; 8 a tint transform.
std::vector<std::string> GOVDCTObjects(const std::string& pageResources, const std::string& content,
                                       const std::string& pagesResources = "") {
    // pageResources and pagesResources are whole "/Resources << ... >>" entries, or empty to leave
    // the entry out; an empty page entry makes the page inherit. A string appended by a test
    // becomes object 9. The tint transform maps one input to four CMYK values: 0.5 gives 0 0.5 0
    // 0.
    return {"<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 " + pagesResources + " >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R " + pageResources + " >>",
            govfixture::Stream("", content),
            govfixture::Stream("/N 3", ovtest::ReadFileBytes("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc")),
            govfixture::Stream("/N 4", ovtest::ReadFileBytes(kGOVX3TCMYK)),
            govfixture::Stream("/N 1", ovtest::ReadFileBytes(kGOVX3TGray)),
            "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 0 0] /N 1 >>"};
}

// Fixture for the fix of default spaces by use. Its Run works on the very fix the test holds, not
// on a clone, so the test can read the log and the configuration from it afterwards.
class GOVChangeDefaultColorsTest : public govfixture::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        for (const char* p : {kGOVX3TCMYK, kGOVX3TRGB, kGOVX3TGray})
            if (!std::filesystem::exists(p)) GTEST_SKIP() << "needs " << p;
        if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    }
    // Runs the fix over the document's pages and writes their content as
    // a run does; the hits it recorded.
    static int32_t Run(GOVChangeDefaultColors& fix, GODocument& document) {
        {
            // PrepareRun comes before any page is visited and runs inside a context scope for this
            // document. The inner block ends that scope before the visit starts.
            GOContextScope scope(&document);
            fix.PrepareRun();
        }
        govdoctest::RunVisitorOverPages(fix, document);
        // Content is written after all pages have been visited and before the test saves the
        // document. The checks on rewritten content, such as the replaced "/DefaultRGB cs", look
        // at the result of this step.
        for (int32_t p = 0; p < document.GetPageCount(); ++p) document.GetPage(p)->WriteContent(true);
        int32_t hits = 0;
        // The comparison adds 1 for each logged value that is exactly "Instances=0"; other logged
        // values don't count.
        for (const std::string& value : govdoctest::Logged(fix)) hits += value == "Instances=0";
        return hits;
    }
};

}  // namespace

TEST_F(GOVChangeDefaultColorsTest, EachFamilysDefaultFollowsItsUse) {
    const std::string rgbDefault = "/Resources << /ColorSpace << /DefaultRGB [/ICCBased 5 0 R] >> >>";
    const std::string cmykDefault = "/Resources << /ColorSpace << /DefaultCMYK [/ICCBased 6 0 R] >> >>";
    const std::string grayDefault = "/Resources << /ColorSpace << /DefaultGray [/ICCBased 7 0 R] >> >>";
    struct Row {
        const char* name;
        std::string resources;
        const char* content;
        // The first three say which families have a tag, that is, a space to write as default.
        // onlyIfAbsent makes the fix leave an existing default of a used family alone.
        bool gray, rgb, cmyk, onlyIfAbsent;
        std::vector<std::string> expected;
        // Whether the run records at least one hit. Removing a default that nothing uses changes
        // the file but is not reported, so this can be false although the page has changed.
        bool reported;
        const char* kept;  // a text the saved file still holds, or null
    };
    // In the row that replaces a default, object 5 and the tag are both RGB profiles with an N of
    // 3, so the list reads "DefaultRGB:3" before and after; the reported hit is what marks the
    // change. In the DeviceN row the page names no CMYK operator, and the alternate space alone
    // makes CMYK a used family.
    const Row rows[] = {
        {"used RGB without a default gets one", "/Resources << >>", "1 0 0 rg 0 0 10 10 re f", true, true, true, false,
         {"DefaultRGB:3"}, true, nullptr},
        {"an unused CMYK default goes silently", cmykDefault, "1 0 0 rg 0 0 10 10 re f", false, false, false, false,
         {}, false, nullptr},
        {"only if absent keeps a used gray default", grayDefault, "0.5 g 0 0 10 10 re f", true, true, true, true,
         {"DefaultGray:1"}, false, nullptr},
        {"a DeviceN over DeviceCMYK is a use of CMYK",
         "/Resources << /ColorSpace << /DN [/DeviceN [/Spot] /DeviceCMYK 8 0 R] >> >>",
         "/DN cs 1 scn 0 0 10 10 re f", false, false, true, false, {"DefaultCMYK:4"}, true, nullptr},
        {"no tags remove the default of a used family", rgbDefault, "1 0 0 rg 0 0 10 10 re f", false, false, false,
         false, {}, true, nullptr},
        {"a used default is replaced by the tag", rgbDefault, "1 0 0 rg 0 0 10 10 re f", false, true, false, false,
         {"DefaultRGB:3"}, true, nullptr},
        {"content naming a default that goes keeps its colour", rgbDefault, "/DefaultRGB cs 1 0 0 sc 0 0 10 10 re f",
         false, false, false, false, {}, true, "1 0 0 rg"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = "dc-" + std::to_string(index++) + ".pdf";
        std::unique_ptr<GODocument> document = Open(name, GOVDCTObjects(row.resources, row.content));
        GOVChangeDefaultColors fix(row.gray ? GOVX3TSpace(kGOVX3TGray).Get() : nullptr,
                                   row.rgb ? GOVX3TSpace(kGOVX3TRGB).Get() : nullptr,
                                   row.cmyk ? GOVX3TSpace(kGOVX3TCMYK).Get() : nullptr);
        fix.SetOnlyIfAbsent(row.onlyIfAbsent);
        EXPECT_EQ(Run(fix, *document) > 0, row.reported);
        // The string depends on the configuration and not on the document: one ID as soon as any
        // family has a tag, the other when all three are null and the fix can do no more than
        // remove.
        EXPECT_EQ(fix.GetConfiguration()->GetContext()->GetStringID(),
                  row.gray || row.rgb || row.cmyk ? 4308509 : 4310010);
        const std::string saved = Save(*document, "saved-" + name);
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        const ovtest::Json json = govfixture::QpdfJson(saved);
        const ovtest::Json* page = GOVX3TFirstPage(json);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GOVX3TDefaults(json, page->Find("/Resources")), row.expected);
        if (row.kept) {
            // The QDF form has uncompressed streams, so page content can be searched as plain
            // text. "/DefaultRGB cs 1 0 0 sc" must have become "1 0 0 rg", because the name would
            // lead nowhere once the default is removed.
            const std::string qdf = saved + ".qdf";
            ASSERT_EQ(ovtest::RunTool({"qpdf", "--qdf", "--object-streams=disable", saved, qdf}), 0);
            const std::string text = ovtest::ReadFileBytes(qdf);
            EXPECT_NE(text.find(row.kept), std::string::npos);
            EXPECT_EQ(text.find("/DefaultRGB cs"), std::string::npos);
        }
    }
}

// A page that inherits a default it does not use gets resources of its own
// without it (the inherited ones stay for other pages); a form placed on
// it decides for its own content.
TEST_F(GOVChangeDefaultColorsTest, InheritingPagesAndFormsDecideForTheirOwnContent) {
    // The empty page entry makes the page inherit DefaultRGB and /F1 from the Pages node. The page
    // itself paints with gray, so that default is unused there, while the form paints with RGB and
    // has empty resources of its own.
    std::vector<std::string> objects =
        GOVDCTObjects("", "0.5 g 0 0 5 5 re f /F1 Do",
                      "/Resources << /ColorSpace << /DefaultRGB [/ICCBased 5 0 R] >> /XObject << /F1 9 0 R >> >>");
    objects.push_back(govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << >>",
                                         "0 0 1 rg 0 0 10 10 re f"));
    std::unique_ptr<GODocument> document = Open("dc-inherit.pdf", objects);
    GOVChangeDefaultColors fix(nullptr, GOVX3TSpace(kGOVX3TRGB).Get(), nullptr);
    // One hit although two places change: the page loses an unused default, which is silent, and
    // the form gets one for a used family.
    EXPECT_EQ(Run(fix, *document), 1);  // the form
    const std::string saved = Save(*document, "saved-dc-inherit.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const ovtest::Json json = govfixture::QpdfJson(saved);
    const ovtest::Json* page = GOVX3TFirstPage(json);
    ASSERT_NE(page, nullptr);
    const ovtest::Json* resources = govfixture::QpdfResolve(json, page->Find("/Resources"));
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(GOVX3TDefaults(json, resources), std::vector<std::string>{});
    // The written content names the form anew: its one XObject.
    const ovtest::Json* xobjects = govfixture::QpdfResolve(json, resources->Find("/XObject"));
    // The assertion also guards the access to members[0] below.
    ASSERT_TRUE(xobjects && xobjects->members.size() == 1);
    const ovtest::Json* form = govfixture::QpdfResolve(json, &xobjects->members[0].second);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(GOVX3TDefaults(json, form->Find("/Resources")), std::vector<std::string>({"DefaultRGB:3"}));
    const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
    const ovtest::Json* pages = govfixture::QpdfResolve(json, catalog->Find("/Pages"));
    // The Pages node must still have its default, which shows that the page got separate resources
    // and the shared ones were not edited.
    EXPECT_EQ(GOVX3TDefaults(json, pages->Find("/Resources")), std::vector<std::string>({"DefaultRGB:3"}));
}

TEST_F(GOVChangeDefaultColorsTest, StoredTagsAndThePrototype) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeDefaultColors::kIdentity));
    auto* fix = dynamic_cast<GOVChangeDefaultColors*>(made.get());
    ASSERT_NE(fix, nullptr);
    // Indexes 0 to 2 are the three families; a fix fresh from the registry has no tag for any of
    // them.
    EXPECT_FALSE(fix->GetSpace(0) || fix->GetSpace(1) || fix->GetSpace(2));
    GString name;
    fix->GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Change default color spaces");
    EXPECT_EQ(fix->GetCertifyCategory(), 0x1000u);
    // An integer 1 is not taken as true: the parameter needs a boolean value, so the setting stays
    // false until the boolean is set below. SetParameter is followed by ApplyParameters each time
    // before the setting is read.
    fix->SetParameter(GBuffer("OnlyIfAbsent"), GValue(int32_t(1)));
    fix->ApplyParameters();
    EXPECT_FALSE(fix->GetOnlyIfAbsent());
    fix->SetParameter(GBuffer("OnlyIfAbsent"), GValue(true));
    fix->ApplyParameters();
    EXPECT_TRUE(fix->GetOnlyIfAbsent());
    govtest::GOVTStoredAction stored;
    fix->SaveIdentity(stored.values);
    // Starts as false so that the true checked below must come from the store, where the setting
    // is a boolean under key 1.
    bool onlyIfAbsent = false;
    EXPECT_TRUE(stored.values.GetBool(1, onlyIfAbsent));
    EXPECT_TRUE(onlyIfAbsent);
    GOVChangeDefaultColors loaded;
    loaded.LoadIdentity(stored.values);
    EXPECT_TRUE(loaded.GetOnlyIfAbsent());
}
