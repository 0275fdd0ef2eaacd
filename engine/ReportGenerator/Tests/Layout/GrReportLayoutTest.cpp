// Report layouts over preference files and in-memory modules: defaults,
// key variants by language, column padding, colours and item limits.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GPrefFileModule.h"
#include "GPrefMemoryModule.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUnicodeEncoding.h"
#include "GrReportStartUp.h"
#include "GrReportLayout.h"
#include "GrReportTestSupport.h"
#include "OvTestSupport.h"
#include "ReportItemLimiter.h"

namespace {

using grtest::U8;

// Checks how a GrReportLayout turns the text settings of a preference module into typed values,
// and how defaults find their way back into that module. A test either writes a preferences file
// into the scratch folder or fills a module in memory, hands the module to a layout, and compares
// getters or stored text with literals. The static setting helpers of the layout are also called
// directly on a bare module. The string table's current language is shared by the tests, because
// it decides which key variants are found. Text start-up must therefore come before a layout is
// built, and tear-down puts the language back to enUS.
class GrReportLayoutTest : public grtest::LayerTest {
protected:
    // The report fonts' names are texts of the report layer.
    void SetUp() override {
        LayerTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body but still call TearDown, so
        // the shutdown there runs even after a failed start-up.
        ASSERT_TRUE(GrReportStartUp());
    }
    void TearDown() override {
        // KeyVariantsByLanguage ends with jaJA selected. Without this reset a later test in the
        // same process could look up jaJA variants and no longer find "Helvetica" as the default
        // body font.
        GStringTable::SetLanguage(GString("enUS"));
        GrReportShutDown();
        LayerTest::TearDown();
    }

    // Holds borrowed pointers. The tests pass string literals, which outlive the call to
    // WritePrefs.
    struct Entry {
        const char* group;
        const char* key;
        const char* value;
    };
    // A preferences file of the entries, written as the engine writes one.
    std::string WritePrefs(const std::string& name, std::initializer_list<Entry> entries) {
        const std::string path = fDir.File(name);
        GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
        for (const Entry& e : entries) module.Set(GBuffer(e.group), GBuffer(e.key), GString(e.value));
        // The callers open the returned path with a module of their own, so the entries must be on
        // disk before this one goes out of scope.
        module.Save();
        return path;
    }
    // Returns a module made with new, which the tests pass straight to a GrReportLayout
    // constructor and never delete themselves.
    static GPrefMemoryModule* Module(std::initializer_list<std::pair<const char*, const char*>> keys,
                                     const char* group = "WayholdReport") {
        GPrefMemoryModule* module = new GPrefMemoryModule();
        // The version goes into "WayholdReport" whatever group the caller names. Without version 1
        // the layout would fall back to its defaults and the keys under test would have no effect.
        module->Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString("1"));
        for (const auto& key : keys) module->Set(GBuffer(group), GBuffer(key.first), GString(key.second));
        return module;
    }
    // Gives the component count followed by the values, so the text "0 100 100 0" in a setting
    // shows up here as "4 0.00 1.00 1.00 0.00". The count is "-" when the colour space or the
    // value is absent.
    static std::string Components(const GOColorSpec& color) {
        std::string text = color.HasColorSpace() && color.GetValue() ? std::to_string(color.GetValue()->GetComponentCount()) : "-";
        GTable<double> values;
        if (color.GetValue()) color.GetValue()->AppendComponents(values);
        // std::to_string writes six decimals, and the first four characters are kept. This cuts
        // and does not round: 0.25 gives "0.25", but 0.999 would give "0.99".
        for (int32_t i = 0; i < values.Count(); ++i) text += " " + std::to_string(values[i]).substr(0, 4);
        return text;
    }
    // The cast to int drops fractions, so this suits whole-number columns; 2.5 would read as "2".
    static std::string Columns(const GTable<double>& columns) {
        std::string text;
        for (int32_t i = 0; i < columns.Count(); ++i) text += (i ? " " : "") + std::to_string(int(columns[i]));
        return text;
    }

    // GoogleTest builds a new fixture object for each test, so file names need to be unique within
    // one test and not across the tests.
    ovtest::ScratchDir fDir;
};

// A file that holds only its version loads with every default, and saving
// it writes them all.
TEST_F(GrReportLayoutTest, AVersionOnlyFileLoadsAndSavesEveryDefault) {
    ASSERT_NE(GOObjectFactory::GetInstance(), nullptr);
    const std::string path = WritePrefs("layout.prefs", {{"WayholdReport", "ReportLayoutVersion", "1"}});
    {
        // The enclosing block ends the layout before the file is opened again below, so the second
        // half of the test sees what SaveLayout put on disk and not the layout's own state.
        GrReportLayout layout(new GPrefFileModule(GPathName(path.c_str()), GUnicodeEncoding::Instance()), true);
        EXPECT_TRUE(layout.IsWritable());
        EXPECT_TRUE(layout.GetLayoutName().IsEmpty());
        EXPECT_TRUE(layout.IsWebHelpURLTemplateEmpty());
        EXPECT_TRUE(layout.GetIncludeWebHelpLinks());
        // The file names no page, and both page getters report that as -1.
        EXPECT_EQ(layout.GetPageTemplatePage(), -1);
        EXPECT_EQ(layout.GetIconPage(GrReportLayout::kObjectLinkIcon), -1);
        EXPECT_EQ(layout.GetBodyArea().left, 40);
        EXPECT_EQ(layout.GetBodyArea().top, 685);
        EXPECT_EQ(layout.GetBodyStyle().fontSize, 10);
        EXPECT_EQ(U8(layout.GetBodyStyle().fontName), "Helvetica");
        EXPECT_EQ(Components(layout.GetBodyStyle().fontColor), "1 0.00");
        EXPECT_EQ(layout.GetChapterTitleStyle().fontLeading, 0);
        EXPECT_EQ(layout.GetChapterTitleAlignment(), GrReportLayout::kRight);
        EXPECT_EQ(layout.GetChapterTitleX(), 550);
        EXPECT_EQ(layout.GetChapterTitleY(), 715);
        EXPECT_TRUE(layout.GetNewPageForNewChapter());
        EXPECT_TRUE(layout.GetHaveSubTitles());
        EXPECT_EQ(layout.GetExtraSpacingAfter(), 10);
        EXPECT_EQ(layout.GetHeaderAngle(), 45);
        EXPECT_EQ(layout.GetFooterArea().right, 290);
        EXPECT_EQ(layout.GetPersonalFooterArea().left, 300);
        EXPECT_EQ(Components(layout.GetBoxColor(GrReportLayout::kLabelBackgroundColor)), "1 1.00");
        EXPECT_TRUE(layout.GetIncludeColorSwatches());
        EXPECT_FALSE(layout.GetUseSignOffCategory());
        // Columns are stored as pairs of start and end. These eight numbers are four columns: 40
        // to 55, 55 to 70, 70 to 85 and 85 to 550. The 28 numbers of the image chapter are
        // likewise 14 columns.
        EXPECT_EQ(Columns(layout.GetChapter(GrReportLayout::kPreflightChapter).columns), "40 55 55 70 70 85 85 550");
        EXPECT_EQ(layout.GetChapter(GrReportLayout::kImageChapter).columns.Count(), 28);
        EXPECT_TRUE(layout.GetChapter(GrReportLayout::kDocumentChapter).includeWhenEmpty);
        EXPECT_FALSE(layout.GetChapter(GrReportLayout::kWorkflowChapter).includeWhenEmpty);
        EXPECT_FALSE(layout.GetChapter(GrReportLayout::kColorRetouchChapter).includeWhenEmpty);
        EXPECT_TRUE(layout.GetChapter(GrReportLayout::kFontChapter).include);
        layout.SaveLayout();
    }
    GPrefFileModule saved(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    // The counts include keys that were already there, such as the version in "WayholdReport". A
    // default added to or dropped from the layout changes a number here, and a new group also
    // changes the total checked below.
    const std::map<std::string, int> keysPerGroup = {
        {"WayholdReport", 3},
        {"WayholdReportBody", 8},
        {"WayholdReportChapterTitles", 7},
        {"WayholdReportSubTitles", 12},
        {"WayholdReportTableHeaders", 5},
        {"WayholdReportFooter", 8},
        {"WayholdReportFooterPersonal", 7},
        {"WayholdReportVudurudizChapter", 10},
        {"WayholdReportDocumentChapter", 3},
        {"WayholdReportVarnetWorkflowChapter", 3},
        {"WayholdReportOutputIntentsChapter", 4},
        {"WayholdReportPageBoxesChapter", 10},
        {"WayholdReportFontChapter", 4},
        {"WayholdReportImageChapter", 4},
        {"WayholdReportOPIChapter", 4},
        {"WayholdReportColorChapter", 5},
        {"WayholdReportColorRetouchChapter", 3},
    };
    GTable<GBuffer> groups;
    saved.GetGroupNames(groups);
    EXPECT_EQ(groups.Count(), static_cast<int32_t>(keysPerGroup.size()));
    for (const auto& group : keysPerGroup) {
        GTable<GBuffer> keys;
        saved.GetKeys(GBuffer(group.first.c_str()), keys);
        EXPECT_EQ(keys.Count(), group.second) << group.first;
    }
    auto value = [&saved](const char* group, const char* key) { return U8(saved.Get(GBuffer(group), GBuffer(key))); };
    // The font name default is stored under its most specific variant, "Win32" + "FontName" +
    // "enUS", because enUS is the current language during the save.
    EXPECT_EQ(value("WayholdReportBody", "Win32FontNameenUS"), "Helvetica");
    EXPECT_EQ(value("WayholdReportChapterTitles", "LocationXY"), "550 715");
    EXPECT_EQ(value("WayholdReportChapterTitles", "Alignment"), "right");
    // -1 means the layout sets no limit of its own; ItemLimitsFromTheLayout shows the limiter then
    // keeping the value it had.
    EXPECT_EQ(value("WayholdReportVudurudizChapter", "MaxNumFixItems"), "-1");
    // Colours are saved as percentages. The single component 1.00 read from the layout above is
    // "100" in the file.
    EXPECT_EQ(value("WayholdReportPageBoxesChapter", "LabelBackgroundColor"), "100");
    EXPECT_EQ(value("WayholdReport", "IncludeWebHelpLinks"), "true");
    EXPECT_EQ(value("WayholdReportVudurudizChapter", "UseSignOffCategory"), "false");
}

// Version 2, no version, and a file that is no preferences file: the
// defaults under the name "DefaultReportLayout", and the file is left alone.
TEST_F(GrReportLayoutTest, OtherVersionsGiveTheDefaults) {
    // The font size 33 is a marker: reading 10 below proves that the body group was ignored as a
    // whole and not merely completed with defaults.
    const std::string paths[] = {
        WritePrefs("two.prefs", {{"WayholdReport", "ReportLayoutVersion", "2"}, {"WayholdReportBody", "FontSize", "33"}}),
        WritePrefs("none.prefs", {{"WayholdReportBody", "FontSize", "33"}})};
    for (const std::string& path : paths) {
        // Taken before the layout exists, so a write by the constructor would show up as well as
        // one by SaveLayout.
        const std::string before = ovtest::ReadFileBytes(path);
        GrReportLayout layout(new GPrefFileModule(GPathName(path.c_str()), GUnicodeEncoding::Instance()), true);
        EXPECT_EQ(U8(layout.GetLayoutName()), "DefaultReportLayout");
        EXPECT_EQ(layout.GetBodyStyle().fontSize, 10);
        layout.SaveLayout();
        EXPECT_EQ(ovtest::ReadFileBytes(path), before);
    }
    const std::string junk = fDir.File("junk.prefs");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the layout opens it.
    std::ofstream(junk) << "no preferences here\n";
    GrReportLayout layout(new GPrefFileModule(GPathName(junk.c_str()), GUnicodeEncoding::Instance()), true);
    EXPECT_EQ(U8(layout.GetLayoutName()), "DefaultReportLayout");
    EXPECT_EQ(layout.GetChapter(GrReportLayout::kOPIChapter).columns.Count(), 6);
}

// "Win32" + key + language is found only in its language; "Win32" + key in
// every one; a language variant before the plain key.
TEST_F(GrReportLayoutTest, KeyVariantsByLanguage) {
    // Creates the table for jaJA first, since SetLanguage must later return true for that
    // language.
    GStringTable::GetOrCreateTable(GString("jaJA"));
    GPrefMemoryModule module;
    const GBuffer body("WayholdReportBody");
    module.Set(body, GBuffer("Win32FontNamejaJA"), GString("JaFont"));
    module.Set(body, GBuffer("FontName"), GString("Plain"));
    GString text;
    ASSERT_TRUE(GrReportLayout::GetSetting(module, body, GBuffer("FontName"), text));
    // While enUS is current, the key ending in jaJA is no candidate, so the plain key answers.
    EXPECT_EQ(U8(text), "Plain");
    ASSERT_TRUE(GStringTable::SetLanguage(GString("jaJA")));
    GrReportLayout::GetSetting(module, body, GBuffer("FontName"), text);
    EXPECT_EQ(U8(text), "JaFont");
    GStringTable::SetLanguage(GString("enUS"));
    // Both new keys fit enUS, and the plain key is still there. The checks show "Win32FontName"
    // winning over "FontNameenUS", and after its removal "FontNameenUS" winning over "FontName".
    module.Set(body, GBuffer("Win32FontName"), GString("Everywhere"));
    module.Set(body, GBuffer("FontNameenUS"), GString("English"));
    GrReportLayout::GetSetting(module, body, GBuffer("FontName"), text);
    EXPECT_EQ(U8(text), "Everywhere");
    module.Remove(body, GBuffer("Win32FontName"));
    GrReportLayout::GetSetting(module, body, GBuffer("FontName"), text);
    EXPECT_EQ(U8(text), "English");
    EXPECT_FALSE(GrReportLayout::GetSetting(module, body, GBuffer("Missing"), text));

    // A default is written only when no variant is there.
    GrReportLayout::SetDefaultSetting(module, body, GBuffer("FontName"), GString("New"));
    GrReportLayout::GetSetting(module, body, GBuffer("FontName"), text);
    EXPECT_EQ(U8(text), "English");
    // The first flag adds the "Win32" prefix and the second the current language as suffix. With
    // both set, "Other" becomes "Win32OtherenUS"; with the second alone, "K" becomes "KenUS".
    GrReportLayout::SetDefaultSettingVariant(module, body, GBuffer("Other"), GString("V"), true, true);
    EXPECT_EQ(U8(module.Get(body, GBuffer("Win32OtherenUS"))), "V");
    GrReportLayout::SetDefaultSettingVariant(module, GBuffer("G"), GBuffer("K"), GString("W"), false, true);
    EXPECT_EQ(U8(module.Get(GBuffer("G"), GBuffer("KenUS"))), "W");

    // The Japanese report font is written for a new Japanese layout.
    ASSERT_TRUE(GStringTable::SetLanguage(GString("jaJA")));
    // SaveLayout is not called here, so finding the font in the module shows that construction
    // already writes the defaults into it. The language must be switched before this line.
    GrReportLayout layout(Module({}), true);
    EXPECT_EQ(U8(layout.GetModule().Get(body, GBuffer("Win32FontNamejaJA"))), "MS-PGothic");
    EXPECT_EQ(U8(layout.GetBodyStyle().fontName), "MS-PGothic");
}

// Short column tables are padded: each missing column starts where the one
// before ends and is 50 wide; longer tables stay.
TEST_F(GrReportLayoutTest, ColumnsArePadded) {
    // One column is given and 13 are added. The first runs from 200 to 250, and the last ends at
    // 200 + 13 * 50 = 850.
    GrReportLayout image(Module({{"Columns", "100 200"}}, "WayholdReportImageChapter"), true);
    EXPECT_EQ(Columns(image.GetChapter(GrReportLayout::kImageChapter).columns),
              "100 200 200 250 250 300 300 350 350 400 400 450 450 500 500 550 550 600 600 650 650 700 700 750 750 "
              "800 800 850");
    // An odd count leaves a column without its end. The start 10 gets the end 10 + 50 = 60, and
    // the second column follows from 60 to 110.
    GrReportLayout odd(Module({{"Columns", "10"}}, "WayholdReportDocumentChapter"), true);
    EXPECT_EQ(Columns(odd.GetChapter(GrReportLayout::kDocumentChapter).columns), "10 60 60 110");
    // With no numbers at all there is no earlier end to continue from, so the first column starts
    // at 0.
    GrReportLayout empty(Module({{"Columns", ""}}, "WayholdReportColorRetouchChapter"), true);
    EXPECT_EQ(Columns(empty.GetChapter(GrReportLayout::kColorRetouchChapter).columns), "0 50 50 100");
    GrReportLayout longer(Module({{"Columns", "1 2 3 4 5 6 7 8"}}, "WayholdReportOPIChapter"), true);
    EXPECT_EQ(Columns(longer.GetChapter(GrReportLayout::kOPIChapter).columns), "1 2 3 4 5 6 7 8");
}

// Colours by their number of percentages, clamped; alignments by exact
// text; numbers that are not, or not finite, read as 0.
TEST_F(GrReportLayoutTest, ValueKinds) {
    // One group carries all the cases. One, three or four numbers give that many components, with
    // 150 clamped to 1 and -5 to 0. Two or five numbers give a single component of 0.
    GrReportLayout layout(Module({{"ErrorColor", "0 100 100 0"},
                                  {"WarningColor", "20 30"},
                                  {"FixColor", "150 -5 50"},
                                  {"SignOffColor", "25"},
                                  {"FailureColor", "a b c d e"},
                                  {"FontSize", "1e999"},
                                  {"FontLeading", "nan"},
                                  {"ExtraSpacingBefore", "abc"},
                                  {"ExtraSpacingAfter", "2.5"}},
                                 "WayholdReportSubTitles"),
                          true);
    EXPECT_EQ(Components(layout.GetCategoryColor(GrReportLayout::kErrorColor)), "4 0.00 1.00 1.00 0.00");
    EXPECT_EQ(Components(layout.GetCategoryColor(GrReportLayout::kWarningColor)), "1 0.00");
    EXPECT_EQ(Components(layout.GetCategoryColor(GrReportLayout::kFixColor)), "3 1.00 0.00 0.50");
    EXPECT_EQ(Components(layout.GetCategoryColor(GrReportLayout::kSignOffColor)), "1 0.25");
    EXPECT_EQ(Components(layout.GetCategoryColor(GrReportLayout::kFailureColor)), "1 0.00");
    // "1e999" is beyond the range of a double and counts as not finite. A key that is present but
    // unreadable reads as 0; it does not bring back the default.
    EXPECT_EQ(layout.GetSubTitleStyle().fontSize, 0);
    EXPECT_EQ(layout.GetSubTitleStyle().fontLeading, 0);
    EXPECT_EQ(layout.GetExtraSpacingBefore(), 0);
    EXPECT_EQ(layout.GetExtraSpacingAfter(), 2.5);

    // The numbers are the alignment values themselves: 0 left, 1 center, 2 right. Unknown text,
    // another case and empty text all end at 0.
    const struct {
        const char* text;
        int32_t alignment;
    } alignments[] = {{"left", 0}, {"center", 1}, {"right", 2}, {"Right", 0}, {"", 0}, {"middle", 0}};
    for (const auto& a : alignments) {
        GrReportLayout aligned(Module({{"Alignment", a.text}}, "WayholdReportChapterTitles"), true);
        EXPECT_EQ(aligned.GetChapterTitleAlignment(), a.alignment) << a.text;
    }
    // A point with one number fills x, and the missing y reads as 0.
    GrReportLayout point(Module({{"LocationXY", "12"}}, "WayholdReportChapterTitles"), true);
    EXPECT_EQ(point.GetChapterTitleX(), 12);
    EXPECT_EQ(point.GetChapterTitleY(), 0);

    GPrefMemoryModule module;
    const GBuffer g("G");
    GTable<double> list;
    // The two values pin the number format: 0.1 stays short, without trailing digits, and 1e20 is
    // written with an exponent.
    list.Append(0.1);
    list.Append(1e20);
    GrReportLayout::SetDefaultNumberListSetting(module, g, GBuffer("List"), list);
    EXPECT_EQ(U8(module.Get(g, GBuffer("List"))), "0.1 1e+20");
    GrReportLayout::SetDefaultPointSetting(module, g, GBuffer("Point"), 1.5, -2);
    EXPECT_EQ(U8(module.Get(g, GBuffer("Point"))), "1.5 -2");
    GrReportLayout::SetDefaultAlignmentSetting(module, g, GBuffer("Align"), GrReportLayout::kCenter);
    EXPECT_EQ(U8(module.Get(g, GBuffer("Align"))), "center");
    GrReportLayout::SetDefaultBoolSetting(module, g, GBuffer("Flag"), false);
    EXPECT_EQ(U8(module.Get(g, GBuffer("Flag"))), "false");
    EXPECT_FALSE(GrReportLayout::GetBoolSetting(module, g, GBuffer("Flag")));
    GrReportLayout::SetDefaultIntSetting(module, g, GBuffer("Int"), -7);
    // The last argument is the fallback. The stored -7 wins over 3, while the absent key "None"
    // returns 3.
    EXPECT_EQ(GrReportLayout::GetIntSetting(module, g, GBuffer("Int"), 3), -7);
    EXPECT_EQ(GrReportLayout::GetIntSetting(module, g, GBuffer("None"), 3), 3);
    // Completes a round trip: "0 100 100 0" was read as the components 0, 1, 1, 0 and must be
    // written as the same text again.
    GrReportLayout::SetDefaultColorSetting(module, g, GBuffer("Color"),
                                           layout.GetCategoryColor(GrReportLayout::kErrorColor));
    EXPECT_EQ(U8(module.Get(g, GBuffer("Color"))), "0 100 100 0");
    // Filled beforehand to show that a missing key leaves the caller's path as it was.
    GPathName path("/kept");
    GrReportLayout::GetPathSetting(module, g, GBuffer("None"), path);
    EXPECT_EQ(U8(path.GetString()), "/kept");
}

// Which modules are PDF report layouts, with their names.
TEST_F(GrReportLayoutTest, PDFReportLayoutsAndTheirNames) {
    // A null entry leaves the key out, which differs from storing empty text. The last case shows
    // that "01" passes as version 1 and that an empty type counts like no type.
    const struct {
        const char* version;
        const char* type;
        bool result;
    } cases[] = {{"1", nullptr, true}, {"1", "PDFReport", true}, {"1", "Annotated", false},
                 {"2", nullptr, false}, {nullptr, nullptr, false}, {"01", "", true}};
    for (const auto& c : cases) {
        GPrefMemoryModule module;
        const GBuffer group("WayholdReport");
        if (c.version) module.Set(group, GBuffer("ReportLayoutVersion"), GString(c.version));
        if (c.type) module.Set(group, GBuffer("ReportLayoutType"), GString(c.type));
        module.Set(group, GBuffer("ReportLayoutName"), GString("Mine"));
        // Starts with old text because a rejected module must clear the name, even though "Mine"
        // is stored in it.
        GString name("stale");
        EXPECT_EQ(GrReportLayout::IsPDFReportLayout(module, name), c.result) << (c.version ? c.version : "-");
        EXPECT_EQ(U8(name), c.result ? "Mine" : "");
    }
}

// The preflight chapter's limits replace the limiter's where they are not -1.
TEST_F(GrReportLayoutTest, ItemLimitsFromTheLayout) {
    // The 0 is a real limit and must reach kOthers; only -1 leaves the limiter alone.
    GrReportLayout layout(Module({{"MaxNumErrorItems", "5"}, {"MaxNumInfoChapterItems", "0"}},
                                 "WayholdReportVudurudizChapter"),
                          true);
    ReportItemLimiter limiter(nullptr);
    // Set before ApplyItemLimits so that its survival can be seen: the layout has -1 for fixes,
    // and 7 remains. Warnings were set by neither side and stay at the limiter's own 1000.
    limiter.SetLimit(ReportItemLimiter::kFixes, 7);
    layout.ApplyItemLimits(limiter);
    EXPECT_EQ(limiter.GetLimit(ReportItemLimiter::kErrors), 5);
    EXPECT_EQ(limiter.GetLimit(ReportItemLimiter::kOthers), 0);
    EXPECT_EQ(limiter.GetLimit(ReportItemLimiter::kFixes), 7);
    EXPECT_EQ(limiter.GetLimit(ReportItemLimiter::kWarnings), 1000);
}

// A layout whose file may not be written is not saved.
TEST_F(GrReportLayoutTest, ALayoutThatCannotBeWrittenIsNotSaved) {
    // The folders in this path are never created, so the file could not be written there. The
    // second module names a file that exists.
    GPrefFileModule missingFolder(GPathName(fDir.File("no/such/folder/layout.prefs").c_str()),
                                  GUnicodeEncoding::Instance());
    EXPECT_FALSE(GrReportLayout::IsLayoutWritable(missingFolder));
    const std::string path = WritePrefs("fixed.prefs", {{"WayholdReport", "ReportLayoutVersion", "1"}});
    GPrefFileModule present(GPathName(path.c_str()), GUnicodeEncoding::Instance());
    EXPECT_TRUE(GrReportLayout::IsLayoutWritable(present));
}

}  // namespace
