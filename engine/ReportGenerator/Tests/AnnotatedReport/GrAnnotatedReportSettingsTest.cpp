// The settings of the annotated report: which layout files are annotated
// layouts, the defaults that loading completes (and that flushing writes
// back only into a layout that lacked them), and the typed questions with
// their fall-backs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "GADocSaveParams.h"
#include "GAutoPtr.h"
#include "GOCMYKValue.h"
#include "GOColorValue.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOPath.h"
#include "GOTintValue.h"
#include "GOVFamilyTestSupport.h"
#include "GPrefFileModule.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrAnnotatedReportSettings.h"
#include "GrPDFReportTestSupport.h"
#include "ReportItemLimiter.h"

namespace {

using grtest::U8;

typedef std::initializer_list<std::pair<const char*, const char*>> Entries;

class GrAnnotatedReportSettingsTest : public grtest::PDFReportTest {
protected:
    // A layout file: the "WayholdReport" entries, then the settings'.
    std::string Layout(const std::string& name, Entries report, Entries settings) {
        const std::string path = fDir.File(name);
        GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
        for (const auto& e : report) module.Set(GBuffer("WayholdReport"), GBuffer(e.first), Utf8(e.second));
        for (const auto& e : settings) module.Set(GBuffer("AnnotatedReportSettings"), GBuffer(e.first), Utf8(e.second));
        module.Save();
        return path;
    }
    static GString Utf8(const char* text) { return GString(GBuffer(text), GUTF8Encoding::Instance()); }
    std::string AnnotatedLayout(const std::string& name, Entries settings, const char* version = "2") {
        return Layout(name, {{"ReportLayoutVersion", version}, {"ReportLayoutType", "AnnotatedReport"},
                             {"ReportLayoutName", "Annotated layout"}},
                      settings);
    }
    GAutoPtr<GrAnnotatedReportSettings> Load(const std::string& path) {
        return GrAnnotatedReportSettings::Load(GPathName(path.c_str()));
    }
    static std::string Components(const GOColorSpec& color) {
        GTable<double> values;
        if (color.GetValue()) color.GetValue()->AppendComponents(values);
        std::string text = std::to_string(color.GetValue() ? color.GetValue()->GetKind() : -1) + ":";
        for (int32_t i = 0; i < values.Count(); ++i) text += " " + govfamily::ChangeLog::Number(values[i]);
        return text;
    }
    static std::string Rgb(const GORGBValue& value) {
        GTable<double> values;
        value.AppendComponents(values);
        std::string text;
        for (int32_t i = 0; i < values.Count(); ++i) text += (i ? " " : "") + govfamily::ChangeLog::Number(values[i]);
        return text;
    }
};

// Version 2 and the type "AnnotatedReport" make an annotated layout, with
// its name; version 3, no version, another type or another extension do
// not, and the name is emptied.
TEST_F(GrAnnotatedReportSettingsTest, WhichFilesAreAnnotatedLayouts) {
    const struct {
        std::string path;
        bool layout;
    } cases[] = {
        {AnnotatedLayout("two.prefs", {}), true},
        {AnnotatedLayout("three.prefs", {}, "3"), false},
        {Layout("none.prefs", {{"ReportLayoutType", "AnnotatedReport"}}, {}), false},
        {AnnotatedLayout("empty.prefs", {}, ""), false},
        {Layout("pdf.prefs", {{"ReportLayoutVersion", "2"}, {"ReportLayoutType", "PDFReport"}}, {}), false},
        {AnnotatedLayout("two.txt", {}), false},
        {fDir.File("missing.prefs"), false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GString name("stale");
        EXPECT_EQ(IsAnnotatedReportLayout(GPathName(c.path.c_str()), name), c.layout);
        EXPECT_EQ(U8(name), c.layout ? "Annotated layout" : "");
    }
}

// A layout of a later version is read as the defaults under the name
// "DefaultReportLayout" and never written; an older one keeps its values.
TEST_F(GrAnnotatedReportSettingsTest, LaterVersionsGiveTheDefaultsAndStayAsTheyWere) {
    const std::string later = AnnotatedLayout("later.prefs", {{"BookmarksView", "PagesView"}}, "3");
    const std::string before = ovtest::ReadFileBytes(later);
    {
        GAutoPtr<GrAnnotatedReportSettings> settings = Load(later);
        EXPECT_EQ(U8(settings->LayoutName()), "DefaultReportLayout");
        EXPECT_EQ(settings->BookmarksView(), 0);
        settings->Flush();
    }
    EXPECT_EQ(ovtest::ReadFileBytes(later), before);

    GAutoPtr<GrAnnotatedReportSettings> older =
        Load(AnnotatedLayout("older.prefs", {{"BookmarksView", "PagesView"}}, "1"));
    EXPECT_EQ(older->BookmarksView(), 1);
    EXPECT_EQ(U8(older->LayoutName()), "Annotated layout");
}

// Flushing writes a layout only when loading added a default; a layout
// with every written default, and the password in it, stays byte for byte.
TEST_F(GrAnnotatedReportSettingsTest, FlushWritesOnlyTheDefaultsThatWereMissing) {
    const std::string partial = AnnotatedLayout("partial.prefs", {{"ReportPassword", "gehe\xC3\xAFm"}});
    {
        GAutoPtr<GrAnnotatedReportSettings> settings = Load(partial);
        settings->Flush();
    }
    GPrefFileModule written(GPathName(partial.c_str()), GUnicodeEncoding::Instance());
    const GBuffer group("AnnotatedReportSettings");
    const Entries defaults = {{"BookmarksView", "ReportItemsView"}, {"TransparencyColor", "0 10 0"},
                              {"AddSummaryAnnotation", "true"},     {"InitiallyOpenSummaryAnnotation", "true"},
                              {"SummaryAnnotationColor", "100 100 0"}, {"ViewingOnly", "false"},
                              {"MustAddURI", "true"}};
    for (const auto& d : defaults) EXPECT_EQ(U8(written.Get(group, GBuffer(d.first))), d.second) << d.first;
    EXPECT_EQ(U8(written.Get(group, GBuffer("ReportPassword"))), "gehe\xC3\xAFm");
    // Only the written defaults are added.
    EXPECT_FALSE(written.Has(group, GBuffer("Security")));

    const std::string complete = ovtest::ReadFileBytes(partial);
    {
        GAutoPtr<GrAnnotatedReportSettings> settings = Load(partial);
        EXPECT_EQ(std::string(settings->ReportPassword().CString(), settings->ReportPassword().Length()),
                  "gehe\xC3\xAFm");
        settings->Flush();
    }
    EXPECT_EQ(ovtest::ReadFileBytes(partial), complete);

    // A default under a variant of the key counts as present.
    const std::string variant =
        AnnotatedLayout("variant.prefs", {{"Win32BookmarksView", "PagesView"}, {"BookmarksViewenUS", "x"}});
    GAutoPtr<GrAnnotatedReportSettings> settings = Load(variant);
    EXPECT_EQ(settings->BookmarksView(), 1);
    EXPECT_FALSE(settings->GetModule().Has(group, GBuffer("BookmarksView")));
}

// Without a layout file every question has its default, and nothing is
// written anywhere.
TEST_F(GrAnnotatedReportSettingsTest, WithoutALayoutEveryDefault) {
    GAutoPtr<GrAnnotatedReportSettings> settings = Load(fDir.File("missing.prefs"));
    EXPECT_EQ(settings->BookmarksView(), 0);
    EXPECT_EQ(Components(settings->TransparencyColor()), "0: 0 0.1 0");
    EXPECT_TRUE(settings->AddSummaryAnnotation());
    EXPECT_TRUE(settings->InitiallyOpenSummaryAnnotation());
    EXPECT_EQ(Rgb(settings->SummaryAnnotationColor()), "1 1 0");
    EXPECT_FALSE(settings->ChangeSecurity());
    EXPECT_EQ(settings->Security(), 0);
    EXPECT_TRUE(settings->ReportPassword().IsEmpty());
    EXPECT_FALSE(settings->ViewingOnly());
    EXPECT_TRUE(settings->MustAddURI());
    EXPECT_EQ(settings->SummaryAnnotationIconPageIndex(), 0);
    EXPECT_FALSE(settings->MustResample());
    EXPECT_EQ(settings->ResampleMethod(), 0);
    EXPECT_EQ(settings->NewDPI(), 150);
    EXPECT_FALSE(settings->ThresholdEnabled());
    EXPECT_EQ(settings->Threshold(), 450);
    EXPECT_FALSE(settings->MustConvertToRGB());
    EXPECT_EQ(settings->CertifiedReportSave(), 0);
    EXPECT_FALSE(settings->PreventArchiveVarnetWFHistory());
    settings->Flush();
    EXPECT_FALSE(Exists(GPathName(fDir.File("missing.prefs").c_str())));
}

// Choices compare the whole word, letter case included; anything else is 0.
TEST_F(GrAnnotatedReportSettingsTest, ChoicesByTheirWords) {
    const struct {
        const char* key;
        const char* word;
        int32_t expected;
    } cases[] = {
        {"BookmarksView", "PagesView", 1},
        {"BookmarksView", "pagesview", 0},
        {"BookmarksView", "ReportItemsView", 0},
        {"Security", "EditingNotAllowed", 1},
        {"Security", "LowResolutionPrintingAllowed", 0},
        {"Security", "Other", 0},
        {"CertifiedReportSave", "CertifiedFullSave", 1},
        {"CertifiedReportSave", "CertifiedIncrementalSave", 0},
        {"ResampleMethod", "Subsampling", 1},
        {"ResampleMethod", "BicubicDownsampling", 2},
        {"ResampleMethod", "BilinearDownsampling", 3},
        {"ResampleMethod", "BSplineBicubicDownsampling", 4},
        {"ResampleMethod", "BlockAverageDownsampling", 5},
        {"ResampleMethod", "Bicubic", 0},
    };
    int32_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.word);
        GAutoPtr<GrAnnotatedReportSettings> settings =
            Load(AnnotatedLayout("choice" + std::to_string(n++) + ".prefs", {{c.key, c.word}}));
        const std::string key = c.key;
        const int32_t got = key == "BookmarksView"         ? settings->BookmarksView()
                            : key == "Security"            ? settings->Security()
                            : key == "CertifiedReportSave" ? settings->CertifiedReportSave()
                                                           : settings->ResampleMethod();
        EXPECT_EQ(got, c.expected);
    }
}

// Colours: 1, 3 or 4 percentages (clamped) are gray, RGB and CMYK; any
// other count is gray 0. The note's colour is RGB or yellow.
TEST_F(GrAnnotatedReportSettingsTest, ColoursAndTheNotesRgbColour) {
    const struct {
        const char* text;
        const char* transparency;
        const char* note;
    } cases[] = {
        {"100", "2: 1", "1 1 0"},
        {"50 60", "2: 0", "1 1 0"},
        {"0 100 0", "0: 0 1 0", "0 1 0"},
        {"150 -20 50", "0: 1 0 0.5", "1 0 0.5"},
        {"0 0 100 0", "1: 0 0 1 0", "1 1 0"},
        {"1 2 3 4 5", "2: 0", "1 1 0"},
    };
    int32_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GAutoPtr<GrAnnotatedReportSettings> settings =
            Load(AnnotatedLayout("colour" + std::to_string(n++) + ".prefs",
                                 {{"TransparencyColor", c.text}, {"SummaryAnnotationColor", c.text}}));
        EXPECT_EQ(Components(settings->TransparencyColor()), c.transparency);
        EXPECT_EQ(Rgb(settings->SummaryAnnotationColor()), c.note);
    }
}

// An empty web address or title gives the built-in address and text 46030;
// given ones pass as they are, the address as ASCII bytes.
TEST_F(GrAnnotatedReportSettingsTest, WebLinkFallBacks) {
    GAutoPtr<GrAnnotatedReportSettings> empty =
        Load(AnnotatedLayout("empty.prefs", {{"URI", ""}, {"URIDescription", ""}}));
    EXPECT_EQ(empty->URI(), GBuffer(GrAnnotatedReportSettings::kBuiltInURI));
    EXPECT_EQ(U8(empty->URIDescription()), U8(GStringTable::GetString(46030)));
    EXPECT_FALSE(empty->URIDescription().IsEmpty());
    GAutoPtr<GrAnnotatedReportSettings> given =
        Load(AnnotatedLayout("given.prefs", {{"URI", "http://example.org/a"}, {"URIDescription", "Our site"}}));
    EXPECT_EQ(given->URI(), GBuffer("http://example.org/a"));
    EXPECT_EQ(U8(given->URIDescription()), "Our site");
}

// Only limits other than -1 reach the generator; 0 is a limit of zero.
TEST_F(GrAnnotatedReportSettingsTest, ItemLimits) {
    GAutoPtr<GrAnnotatedReportSettings> settings = Load(AnnotatedLayout(
        "limits.prefs", {{"MaxNumErrorItems", "-1"}, {"MaxNumWarningItems", "0"}, {"MaxNumFixItems", "7"}}));
    ReportItemLimiter limiter(nullptr);
    for (int32_t kind = 0; kind < ReportItemLimiter::kKindCount; ++kind) limiter.SetLimit(kind, 55);
    settings->ApplyItemLimits(limiter);
    const int32_t expected[ReportItemLimiter::kKindCount] = {55, 55, 55, 0, 7, 55};
    for (int32_t kind = 0; kind < ReportItemLimiter::kKindCount; ++kind)
        EXPECT_EQ(limiter.GetLimit(kind), expected[kind]) << kind;
}

// The icon is the first graphic element of the named page (a relative path
// from the layout's folder); page 0, no page number, a page past the count
// or a missing file give none.
TEST_F(GrAnnotatedReportSettingsTest, SummaryIcon) {
    mkdir(fDir.File("icons").c_str(), 0700);
    const std::string iconPath = fDir.File("icons/icon.pdf");
    {
        std::unique_ptr<GODocument> icon(govfamily::MakeDocument({"", "0 0 1 1 re f"}));
        icon->GetGADoc().Save(GADocSaveParams(0, GPathName(iconPath.c_str()), 0, 0));
    }
    std::unique_ptr<GODocument> target(MakeDocument(1));
    const struct {
        const char* path;
        const char* page;
        bool icon;
    } cases[] = {
        {"icons/icon.pdf", "2", true}, {"icons/icon.pdf", "1", false}, {"icons/icon.pdf", "0", false},
        {"icons/icon.pdf", nullptr, false}, {"icons/icon.pdf", "3", false}, {"icons/none.pdf", "2", false},
        {"", "2", false},
    };
    int32_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + (c.page ? c.page : "-"));
        const std::string layout = "icon" + std::to_string(n++) + ".prefs";
        GAutoPtr<GrAnnotatedReportSettings> settings =
            c.page ? Load(AnnotatedLayout(layout, {{"SummaryAnnotationIconPathName", c.path},
                                                   {"SummaryAnnotationIconPageIndex", c.page}}))
                   : Load(AnnotatedLayout(layout, {{"SummaryAnnotationIconPathName", c.path}}));
        GAutoPtr<GOContentObject> icon = settings->GetSummaryIcon(*target);
        EXPECT_EQ(icon.Get() != nullptr, c.icon);
        if (icon.Get()) {
            EXPECT_NE(dynamic_cast<GOPath*>(icon.Get()), nullptr);
        }
    }
    // The absolute path serves as well.
    GAutoPtr<GrAnnotatedReportSettings> absolute = Load(AnnotatedLayout(
        "absolute.prefs", {{"SummaryAnnotationIconPathName", iconPath.c_str()}, {"SummaryAnnotationIconPageIndex", "2"}}));
    EXPECT_NE(absolute->GetSummaryIcon(*target).Get(), nullptr);
}

}  // namespace
