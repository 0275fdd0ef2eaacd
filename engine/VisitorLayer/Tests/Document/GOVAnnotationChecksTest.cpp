// The annotation checks and fixes: flags, print setting, area, type and
// appearances, over small fixtures and over the corpus's annotation files,
// where qpdf's JSON (Subtype, F) is the oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOAnnotation.h"
#include "GOPage.h"
#include "GOVAnnotationChecks.h"
#include "GOVDocumentSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorExHandler.h"
#include "GOVisitorTestSupport.h"
#include "OvTestSupport.h"

namespace {

class GOVAnnotationChecksTest : public govfixture::FixtureTest {};

size_t AnnotHits(GOVisitorBase& visitor, GrRecordConfiguration* configuration = nullptr) {
    return govdoctest::LoggedValues(visitor, "Instances", configuration).size();
}

// A one-page document whose page (with `page` added to its dictionary)
// holds the annotations given.
std::vector<std::string> AnnotObjects(const std::vector<std::string>& annotations, const std::string& page = "",
                                      const std::string& catalog = "", const std::string& more = "") {
    std::string kids;
    for (size_t i = 0; i < annotations.size(); ++i) kids += std::to_string(4 + i) + " 0 R ";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", govfixture::kPagesObject,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [" + kids + "] " + page + " >>"};
    objects.insert(objects.end(), annotations.begin(), annotations.end());
    if (!more.empty()) objects.push_back(more);
    return objects;
}

std::string AnnotDict(const char* subtype, const std::string& extra, const char* rect = "[10 10 20 20]") {
    return std::string("<< /Type /Annot /Subtype /") + subtype + " /Rect " + rect + " " + extra + " >>";
}

int32_t AnnotFlagsOf(GODocument& document, int32_t index) {
    GSharedObject<GOPage> page = document.GetPage(0);
    return page->GetAnnotations()[index]->GetAnnotFlags();
}

}  // namespace

// The two fixes set or clear their bits and report only real changes.
TEST_F(GOVAnnotationChecksTest, FlagFixes) {
    struct {
        const char* name;
        const char* flags;  // the "/F" entry, empty for none
        int32_t bits;
        bool set;
        int32_t result;
        int32_t after;
    } const cases[] = {
        {"no bits change nothing", "/F 4", 0, true, 0, 4},
        {"every bit there already", "/F 6", 6, true, 0, 6},
        {"set on an annotation without F", "", 0x84, true, 3, 0x84},
        {"clear", "/F 7", 3, false, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = Open("flags.pdf", AnnotObjects({AnnotDict("Text", c.flags)}));
        GOVChangeAnnotFlags fix(c.bits, c.set);
        GSharedObject<GOPage> page = document->GetPage(0);
        EXPECT_EQ(fix.ChangeAnnotation(page->GetAnnotations()[0]), c.result);
        EXPECT_EQ(AnnotFlagsOf(*document, 0), c.after);
    }
    // The print setting: an annotation without F gets F 4; clearing it
    // leaves the other bits.
    std::unique_ptr<GODocument> document =
        Open("print.pdf", AnnotObjects({AnnotDict("Text", ""), AnnotDict("Text", "/F 6")}));
    GOVChangeAnnotPrintSetting print(true);
    govdoctest::RunVisitorOverPages(print, *document);
    EXPECT_EQ(AnnotFlagsOf(*document, 0), 4);
    EXPECT_EQ(AnnotFlagsOf(*document, 1), 6);
    EXPECT_EQ(AnnotHits(print), 1u);
    EXPECT_EQ(govdoctest::Pending(print.GetConfiguration(), "AnnotPrintSetting"), "#4309400");
    GOVChangeAnnotPrintSetting clear(false);
    govdoctest::RunVisitorOverPages(clear, *document);
    EXPECT_EQ(AnnotFlagsOf(*document, 0), 0);
    EXPECT_EQ(AnnotFlagsOf(*document, 1), 2);
}

// The flags check lists the offending bits from 1 to 256 in order, and
// selects by the bits it loaded.
TEST_F(GOVAnnotationChecksTest, FlagCheckListsOffendingBits) {
    std::unique_ptr<GODocument> document =
        Open("flagcheck.pdf", AnnotObjects({AnnotDict("Text", ""), AnnotDict("Text", "/F 3")}));
    GOVCheckAnnotFlags check(0x203, true);
    govdoctest::RunVisitorOverPages(check, *document);
    // The second lacks bit 10 only, which lies above the listed range.
    EXPECT_EQ(govdoctest::LoggedValues(check, "AnnotationFlags"), (std::vector<std::string>{"[#4310465,#4310466]", "[]"}));

    GOVCheckAnnotFlags off;  // registration: Invisible must be off
    govdoctest::RunVisitorOverPages(off, *document);
    EXPECT_EQ(govdoctest::LoggedValues(off, "AnnotationFlags"), std::vector<std::string>{"[#4310465]"});

    govtest::GOVTStoredAction stored;
    stored.values.PutLong(1, 2);
    stored.values.PutBool(2, false);
    GOVCheckAnnotFlags loaded(0x1, false);
    loaded.LoadParameters(stored.values);
    GString message;
    EXPECT_TRUE(loaded.IsReady(message));
    govdoctest::RunVisitorOverPages(loaded, *document);
    EXPECT_EQ(govdoctest::LoggedValues(loaded, "AnnotationFlags"), std::vector<std::string>{"[#4310466]"});
}

// Settings read back as stored; a stored action without its keys is
// refused, since it would act against its intent on every annotation.
TEST_F(GOVAnnotationChecksTest, StoredSettingsWithoutTheirKeysAreRefused) {
    govtest::GOVTStoredAction empty;
    GString message;
    GOVChangeAnnotPrintSetting print(true);
    print.LoadParameters(empty.values);
    EXPECT_FALSE(print.GetSetPrint());
    EXPECT_FALSE(print.IsReady(message));
    EXPECT_NE(govdoctest::UTF8(message).find("Incomplete"), std::string::npos);
    print.SetParameter(GBuffer("SetPrint"), GValue(true));
    print.ApplyParameters();
    EXPECT_TRUE(print.IsReady(message));

    GOVCheckAnnotationType type;
    type.LoadParameters(empty.values);
    EXPECT_EQ(type.GetMask(), 0);
    EXPECT_FALSE(type.IsReady(message));

    GOVChangeAnnotFlags flags(4, true);
    flags.LoadParameters(empty.values);
    EXPECT_EQ(flags.GetFlagBits(), 0);
    EXPECT_FALSE(flags.IsReady(message));
    GOVCheckAnnotPrintSetting check(true);
    check.LoadParameters(empty.values);
    EXPECT_FALSE(check.IsReady(message));

    // Saved and loaded again, every one is ready with its settings.
    govtest::GOVTStoredAction stored;
    GOVChangeAnnotPrintSetting off(false);
    off.SaveParameters(stored.values);
    GOVChangeAnnotPrintSetting back(true);
    back.LoadParameters(stored.values);
    EXPECT_FALSE(back.GetSetPrint());
    EXPECT_TRUE(back.IsReady(message));
}

// Parameters: the print-setting check and the type check publish theirs,
// the flags fix never does; the print-setting fix's clones do.
TEST_F(GOVAnnotationChecksTest, PublishedParameters) {
    GOVChangeAnnotFlags flags(4, true);
    EXPECT_EQ(flags.FindParameter(GBuffer("FlagBits")), nullptr);
    GOVChangeAnnotPrintSetting print(true);
    EXPECT_EQ(print.FindParameter(GBuffer("SetPrint")), nullptr);
    std::unique_ptr<GOVisitorBase> clone(print.Clone());
    EXPECT_NE(clone->FindParameter(GBuffer("SetPrint")), nullptr);
    GOVCheckAnnotPrintSetting check(false);
    ASSERT_NE(check.FindParameter(GBuffer("PrintSet")), nullptr);
    check.SetParameter(GBuffer("PrintSet"), GValue(int32_t(1)));  // another type: ignored
    check.ApplyParameters();
    EXPECT_FALSE(check.GetPrintSet());
    GOVCheckAnnotationType type(0x2);
    EXPECT_NE(type.FindParameter(GBuffer("Type")), nullptr);
}

// Stored type masks by their version marker, and the marker written.
TEST_F(GOVAnnotationChecksTest, TypeMaskVersions) {
    struct {
        int32_t stored;
        int32_t version;  // 0: no marker
        int32_t loaded;
    } const loads[] = {
        {0x1ffffff, 0, 0xffff},         {0x4000ffff, 0, 0x41ffffff}, {0x1ffffff, 2, 0x7ffff},
        {0x40000001, 2, 0x41f80001},    {0x1ffffff, 3, 0x1ffffff},   {0x80000, 3, 0x80000},
    };
    for (const auto& c : loads) {
        SCOPED_TRACE(c.stored);
        govtest::GOVTStoredAction stored;
        stored.values.PutLong(1, c.stored);
        if (c.version) GOVDocumentSupport::StoreVersion(stored.values, c.version);
        GOVCheckAnnotationType check;
        check.LoadParameters(stored.values);
        EXPECT_EQ(check.GetMask(), c.loaded);
    }
    struct {
        int32_t mask;
        std::vector<int32_t> marker;
    } const saves[] = {{0x4fffffff, {1}}, {0x80000, {3}}, {0x2, {1}}, {0x10002, {2}}, {0x41f80000, {2}}};
    for (const auto& c : saves) {
        SCOPED_TRACE(c.mask);
        govtest::GOVTStoredAction stored;
        GOVCheckAnnotationType check(c.mask);
        check.SaveIdentity(stored.values);
        EXPECT_EQ(govdoctest::StoredVersions(stored.values), c.marker);
        GOVCheckAnnotationType back(0);
        back.LoadIdentity(stored.values);
        EXPECT_EQ(back.GetMask(), c.mask);
    }
}

// Mode 0 uses the bleed, trim or art box; mode 1 the trim or art box; a
// box that is a line still meets what lies on it.
TEST_F(GOVAnnotationChecksTest, AnnotationsInArea) {
    struct {
        const char* name;
        int32_t mode;
        const char* boxes;
        const char* rect;
        int32_t box;
        const char* logged;  // the value logged, empty for no hit
    } const cases[] = {
        {"art box by default", 0, "", "[10 10 20 20]", GOPage::kArtBox, "#1130000"},
        {"bleed box first", 0, "/BleedBox [50 50 60 60] /TrimBox [0 0 100 100]", "[10 10 20 20]", GOPage::kBleedBox,
         ""},
        {"touching edges", 0, "/TrimBox [20 20 30 30]", "[10 10 20 20]", GOPage::kTrimBox, "#1130000"},
        {"trim box in mode 1", 1, "/TrimBox [0 0 50 50] /ArtBox [90 90 95 95]", "[10 10 20 20]", GOPage::kTrimBox,
         "#4308608"},
        {"art box in mode 1", 1, "/ArtBox [0 0 50 50]", "[10 10 20 20]", GOPage::kArtBox, "#4308607"},
        {"a zero-height box", 1, "/TrimBox [0 30 100 30]", "[10 30.2 20 40]", GOPage::kTrimBox, "#4308608"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document =
            Open("area.pdf", AnnotObjects({AnnotDict("Text", "", c.rect)}, c.boxes));
        GOVCheckAnnotInArea check(c.mode);
        govdoctest::RunVisitorOverPages(check, *document);
        EXPECT_EQ(check.GetBoxCode(), c.box);
        const std::string name = c.mode == 1 ? "PageBox" : "AnnotationType";
        const std::vector<std::string> logged =
            govdoctest::LoggedValues(check, name, c.mode == 1 ? nullptr : check.GetTypedConfiguration());
        EXPECT_EQ(logged, *c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
    }
    GOVCheckAnnotInArea other(7);
    EXPECT_NE(other.GetIdentityCode(), GOVCheckAnnotInArea::kIdentityPrintable);
    EXPECT_NE(other.GetIdentityCode(), GOVCheckAnnotInArea::kIdentityArtOrTrim);
}

// Appearance dictionaries with more than a normal stream are reported, and
// a form that asks for appearances.
TEST_F(GOVAnnotationChecksTest, Appearances) {
    const std::string stream = govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");
    std::unique_ptr<GODocument> document = Open(
        "ap.pdf", AnnotObjects({AnnotDict("Square", "/AP << /N 7 0 R /D 7 0 R >>"), AnnotDict("Square", "/AP << /N 7 0 R >>"),
                                AnnotDict("Widget", "/AP << /N << /On 7 0 R /Off 7 0 R >> >>")},
                               "", "/AcroForm << /Fields [] /NeedAppearances true >>", stream));
    GOVCheckAppearances check;
    check.LinkNew();
    govdoctest::RunVisitorOverPages(check, *document);
    EXPECT_EQ(AnnotHits(check, check.GetAnnotationConfiguration()), 2u);
    EXPECT_EQ(AnnotHits(check, check.GetFormConfiguration()), 1u);
    EXPECT_TRUE(check.HasFailed());

    // An /AP that is no dictionary is not reported, nor a NeedAppearances
    // of another type. (The model's walk refuses to load such appearances,
    // so the check is asked directly.)
    std::unique_ptr<GODocument> other = Open(
        "ap2.pdf", AnnotObjects({AnnotDict("Square", "/AP (none)")}, "", "/AcroForm << /NeedAppearances 1 >>"));
    GOVCheckAppearances direct;
    direct.LinkNew();
    direct.EnableLogging(true);
    direct.PrepareConfiguration();
    other->PushSelection(true);
    direct.LogAnnotation(other->GetPage(0)->GetAnnotations()[0]);
    direct.LogDocument(other.get());
    other->Pop();
    EXPECT_EQ(AnnotHits(direct, direct.GetAnnotationConfiguration()), 0u);
    EXPECT_EQ(AnnotHits(direct, direct.GetFormConfiguration()), 0u);
    EXPECT_FALSE(direct.HasFailed());
}

// The normal appearance of a Widget of a Btn field is a dictionary of
// appearance states, that of every other annotation a stream (ISO 19005-1
// 6.5.3 with Corrigendum 2). The field type may stand in a parent field; a
// parent chain that loops ends.
TEST_F(GOVAnnotationChecksTest, ButtonWidgetsHaveAppearanceStates) {
    const std::string stream = govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");
    const std::string states = "/AP << /N << /On 5 0 R /Off 5 0 R >> >>";
    const std::string single = "/AP << /N 5 0 R >>";
    const struct {
        const char* name;
        const char* subtype;
        std::string extra;
        size_t hits;
    } cases[] = {
        {"check box with states", "Widget", "/FT /Btn " + states, 0},
        {"check box with a stream", "Widget", "/FT /Btn " + single, 1},
        {"states with an inherited Btn", "Widget", "/Parent << /Parent << /FT /Btn >> >> " + states, 0},
        {"stream with an inherited Btn", "Widget", "/Parent << /FT /Btn >> " + single, 1},
        {"own type before the parent's", "Widget", "/FT /Tx /Parent << /FT /Btn >> " + states, 1},
        {"text field with a stream", "Widget", "/FT /Tx " + single, 0},
        {"text field with states", "Widget", "/FT /Tx " + states, 1},
        {"widget of no field with a stream", "Widget", single, 0},
        {"widget whose parent is itself", "Widget", "/Parent 4 0 R " + single, 0},
        {"Btn on another subtype", "Square", "/FT /Btn " + states, 1},
        {"states and a down appearance", "Widget", "/FT /Btn /AP << /N << /On 5 0 R >> /D << /On 5 0 R >> >>", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document =
            Open("btn.pdf", AnnotObjects({AnnotDict(c.subtype, c.extra)}, "", "", stream));
        GOVCheckAppearances check;
        check.LinkNew();
        govdoctest::RunVisitorOverPages(check, *document);
        EXPECT_EQ(AnnotHits(check, check.GetAnnotationConfiguration()), c.hits);
        EXPECT_EQ(check.HasFailed(), c.hits != 0);
    }
}

// Annotations that must have an appearance dictionary and have none: PDF/A-1
// asks it of widgets, PDF/A-2 of every annotation but Popup and Link; one
// whose Rect is a point is never reported, nor the document or a page.
TEST_F(GOVAnnotationChecksTest, AnnotationsWithoutAppearanceDictionary) {
    const std::string stream = govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");
    const struct {
        const char* name;
        const char* subtype;
        std::string extra;
        const char* rect;
        bool reportedForPDFA1;
        bool reportedForPDFA2;
    } cases[] = {
        {"widget without", "Widget", "/FT /Tx", "[10 10 20 20]", true, true},
        {"widget with", "Widget", "/FT /Tx /AP << /N 5 0 R >>", "[10 10 20 20]", false, false},
        {"widget whose AP is no dictionary", "Widget", "/FT /Tx /AP 5 0 R", "[10 10 20 20]", true, true},
        {"widget of no size", "Widget", "/FT /Sig", "[0 0 0 0]", false, false},
        {"widget of no width", "Widget", "/FT /Tx", "[10 10 10 20]", true, true},
        {"square without", "Square", "", "[10 10 20 20]", false, true},
        {"square of no size", "Square", "", "[15 15 15 15]", false, false},
        {"link without", "Link", "", "[10 10 20 20]", false, false},
        {"popup without", "Popup", "", "[10 10 20 20]", false, false},
    };
    for (const bool every : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (every ? " (PDF/A-2)" : " (PDF/A-1)"));
            std::unique_ptr<GODocument> document =
                Open("noap.pdf", AnnotObjects({AnnotDict(c.subtype, c.extra, c.rect)}, "", "", stream));
            GOVCheckAppearancePresent check(every);
            check.LinkNew();
            govdoctest::RunVisitorOverPages(check, *document);
            const bool reported = every ? c.reportedForPDFA2 : c.reportedForPDFA1;
            EXPECT_EQ(govdoctest::LoggedValues(check, "AnnotationName"),
                      reported ? std::vector<std::string>{c.subtype} : std::vector<std::string>{});
            EXPECT_EQ(check.HasFailed(), reported);
        }
    }
    // The rule set travels with the stored settings; none stored is the
    // widgets' rule.
    govtest::GOVTStoredAction stored;
    GOVCheckAppearancePresent every(true);
    every.SaveParameters(stored.values);
    GOVCheckAppearancePresent back(false);
    back.LoadParameters(stored.values);
    EXPECT_TRUE(back.GetEveryAnnotation());
    GOVCheckAppearancePresent fresh(true);
    govtest::GOVTStoredAction empty;
    fresh.LoadParameters(empty.values);
    EXPECT_FALSE(fresh.GetEveryAnnotation());
}

// One bad annotation first (an entry of "Annots" that is no dictionary, an
// annotation without a subtype, one whose /AP is no dictionary) hides none
// after it: the type and appearance checks still meet the good one, the
// type check reports the one without a subtype as of no known kind, and
// what could not be read is recorded as the check's failure.
TEST_F(GOVAnnotationChecksTest, ABadAnnotationFirstHidesNoneAfterIt) {
    const std::string stream = govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");
    const std::string good = AnnotDict("Square", "/AP << /N 6 0 R /D 6 0 R >>");
    const struct {
        const char* name;
        std::string bad;
        std::vector<std::string> types;  // logged by the type check, sorted
        size_t failures;                 // recorded by the appearance check
    } cases[] = {
        {"no dictionary", "5", {"Square"}, 1},
        {"no subtype", "<< /Type /Annot /Rect [10 10 20 20] >>", {"#4303018", "Square"}, 0},
        {"no appearance dictionary", AnnotDict("Circle", "/AP 5"), {"Circle", "Square"}, 1},
        {"no rect", "<< /Type /Annot /Subtype /Popup >>", {"Popup", "Square"}, 0},
        {"a rect of two numbers", "<< /Type /Annot /Subtype /Popup /Rect [1 2] >>", {"Popup", "Square"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = Open("bad.pdf", AnnotObjects({c.bad, good}, "", "", stream));
        GOVCheckAppearances appearances;
        appearances.LinkNew();
        govdoctest::RunVisitorOverPages(appearances, *document);
        EXPECT_EQ(AnnotHits(appearances, appearances.GetAnnotationConfiguration()), 1u);
        auto* handler = static_cast<GOVisitorExHandler*>(appearances.GetExceptionHandler());
        EXPECT_EQ(govdoctest::LoggedValues(appearances, "FailureDescription", handler->GetFailureConfiguration()).size(),
                  c.failures);

        GOVCheckAnnotationType types;
        govdoctest::RunVisitorOverPages(types, *document);
        std::vector<std::string> logged = govdoctest::LoggedValues(types, "AnnotationName");
        std::sort(logged.begin(), logged.end());
        EXPECT_EQ(logged, c.types);
    }
}

// Each annotation is judged on its own: one without a Rect between two
// Squares of one box and a Stamp takes none of them with it.
TEST_F(GOVAnnotationChecksTest, AnAnnotationWithoutARectTakesNoneAfterIt) {
    std::unique_ptr<GODocument> document =
        Open("norect.pdf", AnnotObjects({AnnotDict("Square", ""), "<< /Type /Annot /Subtype /Popup >>",
                                         AnnotDict("Square", ""), AnnotDict("Stamp", "", "[30 30 40 40]")}));
    GOVCheckAnnotationType types;
    govdoctest::RunVisitorOverPages(types, *document);
    std::vector<std::string> logged = govdoctest::LoggedValues(types, "AnnotationName");
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(logged, (std::vector<std::string>{"Popup", "Square", "Square", "Stamp"}));
}

// Every subtype of ISO 32000-2 12.5.6 is named: by its PDF name in the type
// check and by its display text in the area check, also those without a
// code of their own; only other names are "Custom".
TEST_F(GOVAnnotationChecksTest, StandardSubtypesAreNamed) {
    const struct {
        const char* subtype;
        const char* type;  // logged by the type check
        const char* area;  // logged by the area check
    } cases[] = {
        {"Redact", "Redact", "#1130026"},
        {"RichMedia", "RichMedia", "#1130027"},
        {"Projection", "Projection", "#1130028"},
        {"3D", "3D", "#1130025"},
        {"Watermark", "Watermark", "#1130024"},
        {"TrapNet", "TrapNet", "#1130018"},
        {"PrinterMark", "PrinterMark", "#1130017"},
        {"Screen", "Screen", "#1130023"},
        {"Movie", "Movie", "#1130015"},
        {"Sound", "Sound", "#1130014"},
        {"FileAttachment", "FileAttachment", "#1130013"},
        {"Caret", "Caret", "#1130022"},
        {"Ink", "Ink", "#1130011"},
        {"Polygon", "Polygon", "#1130020"},
        {"Squiggly", "Squiggly", "#1130008"},
        {"Whatever", "#4303018", "#1130019"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtype);
        std::unique_ptr<GODocument> document = Open("types.pdf", AnnotObjects({AnnotDict(c.subtype, "")}));
        GOVCheckAnnotationType types;
        govdoctest::RunVisitorOverPages(types, *document);
        EXPECT_EQ(govdoctest::LoggedValues(types, "AnnotationName"), std::vector<std::string>{c.type});
        GOVCheckAnnotInArea area(0);
        govdoctest::RunVisitorOverPages(area, *document);
        EXPECT_EQ(govdoctest::LoggedValues(area, "AnnotationType", area.GetTypedConfiguration()),
                  std::vector<std::string>{c.area});
    }
    // The display texts.
    for (const auto& name : {std::make_pair("Redact", "Redaction"), std::make_pair("RichMedia", "Rich media"),
                             std::make_pair("Projection", "Projection"), std::make_pair("Whatever", "Custom")})
        EXPECT_EQ(GOAnnotation::GetSubtypeDisplayName(GString(name.first)), GString(name.second)) << name.first;
}

// The corpus's annotation files: the checks find what qpdf's JSON shows
// (Subtype and F); after the fixes qpdf finds no error and reads the flags
// as set.
TEST_F(GOVAnnotationChecksTest, CorpusAnnotationsAgreeWithQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    std::vector<std::string> files;
    for (const std::string& file : ovtest::CorpusPdfFiles())
        if (file.find("/annotation-") != std::string::npos) files.push_back(file);
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // What qpdf shows: subtype and flags of every page's annotations.
        struct Shown {
            std::string subtype;
            int32_t flags;
        };
        std::vector<Shown> shown;
        const ovtest::Json json = govfixture::QpdfJson(file);
        for (const ovtest::Json& page : json.At("pages").items) {
            const ovtest::Json* dict = govfixture::QpdfObject(json, page.At("object").text);
            const ovtest::Json* annots = dict ? govfixture::QpdfResolve(json, dict->Find("/Annots")) : nullptr;
            for (size_t i = 0; annots && i < annots->items.size(); ++i) {
                const ovtest::Json* annot = govfixture::QpdfResolve(json, &annots->items[i]);
                const ovtest::Json* subtype = annot->Find("/Subtype");
                const ovtest::Json* flags = annot->Find("/F");
                shown.push_back({subtype ? subtype->text.substr(1) : "", flags ? int32_t(flags->number) : 0});
            }
        }
        // Types, with the masks of the two older versions.
        for (int32_t version : {1, 2}) {
            govtest::GOVTStoredAction stored;
            stored.values.PutLong(1, 0x1ffffff);
            GOVDocumentSupport::StoreVersion(stored.values, version);
            GOVCheckAnnotationType check;
            check.LoadParameters(stored.values);
            std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
            govdoctest::RunVisitorOverPages(check, *document);
            std::vector<std::string> expected;
            for (const Shown& s : shown)
                if (GOAnnotation::SubtypeCode(GBuffer(s.subtype.c_str())) & check.GetMask()) expected.push_back(s.subtype);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(govdoctest::LoggedValues(check, "AnnotationName"), expected) << version;
        }
        // Flags: every bit that is on is listed.
        {
            GOVCheckAnnotFlags check(0x1ff, false);
            std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
            govdoctest::RunVisitorOverPages(check, *document);
            std::vector<std::string> expected;
            for (const Shown& s : shown) {
                if (!(s.flags & 0x1ff)) continue;
                std::string list = "[";
                for (int32_t bit = 0; bit < 9; ++bit)
                    if (s.flags & (1 << bit)) list += std::string(list.size() > 1 ? "," : "") + "#" + std::to_string(4310465 + bit);
                expected.push_back(list + "]");
            }
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(govdoctest::LoggedValues(check, "AnnotationFlags"), expected);
        }
        // Print setting, both ways.
        for (bool print : {true, false}) {
            GOVCheckAnnotPrintSetting check(print);
            std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
            govdoctest::RunVisitorOverPages(check, *document);
            size_t expected = 0;
            for (const Shown& s : shown) expected += ((s.flags & 4) != 0) == print;
            EXPECT_EQ(AnnotHits(check), expected) << print;
        }
        // The fixes: Locked set, Print cleared; qpdf reads them back.
        std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
        GOVChangeAnnotFlags locked(0x80, true);
        govdoctest::RunVisitorOverPages(locked, *document);
        GOVChangeAnnotPrintSetting noPrint(false);
        govdoctest::RunVisitorOverPages(noPrint, *document);
        const std::string saved = Save(*document, "annotations-fixed.pdf");
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
        const ovtest::Json after = govfixture::QpdfJson(saved);
        size_t index = 0;
        for (const ovtest::Json& page : after.At("pages").items) {
            const ovtest::Json* dict = govfixture::QpdfObject(after, page.At("object").text);
            const ovtest::Json* annots = dict ? govfixture::QpdfResolve(after, dict->Find("/Annots")) : nullptr;
            for (size_t i = 0; annots && i < annots->items.size(); ++i, ++index) {
                const ovtest::Json* annot = govfixture::QpdfResolve(after, &annots->items[i]);
                ASSERT_LT(index, shown.size());
                ASSERT_NE(annot->Find("/F"), nullptr);
                EXPECT_EQ(int32_t(annot->At("/F").number), (shown[index].flags | 0x80) & ~4);
            }
        }
        EXPECT_EQ(index, shown.size());
    }
}

TEST_F(GOVAnnotationChecksTest, Registration) {
    govdoctest::ExpectPrototype(GOVChangeAnnotFlags::kIdentity, "Change annotation flags", 0xc00u);
    govdoctest::ExpectPrototype(GOVChangeAnnotPrintSetting::kIdentity, "Change annotations' print setting", 0xc00u);
    govdoctest::ExpectPrototype(GOVCheckAnnotFlags::kIdentity, "Check annotation flags settings", 0xc00u);
    govdoctest::ExpectPrototype(GOVCheckAnnotPrintSetting::kIdentity, "Check annotations' print setting", 0xc00u);
    govdoctest::ExpectPrototype(GOVCheckAnnotInArea::kIdentityPrintable, "Check for annotations inside printable area",
                                0x420u);
    govdoctest::ExpectPrototype(GOVCheckAnnotInArea::kIdentityArtOrTrim,
                                "Check for annotations inside art box or trim box", 0x420u);
    govdoctest::ExpectPrototype(GOVCheckAnnotationType::kIdentity, "Check annotations' type", 0xc00u);
    govdoctest::ExpectPrototype(GOVCheckAppearances::kIdentity,
                                "Check appearances of annotations and interactive form fields", 0xe3fe0c00u);
    govdoctest::ExpectPrototype(GOVCheckAppearancePresent::kIdentity,
                                "Check for annotations without an appearance dictionary", 0xe3fe0c00u);
}
