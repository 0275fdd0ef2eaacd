/*
 * Turns a group/key/text preferences module into the typed settings of a PDF report: fonts, areas,
 * colours, chapter columns, icon pages and item limits. Both constructors run the same load, which
 * checks the version, fills in defaults, reads the values into members and pads the column lists.
 * The order matters, because reading relies on the defaults being there and padding relies on the
 * columns having been read. Reads and default writes share one lookup that tries platform and
 * language variants of a key. After loading, the getters serve the cached members, while saving
 * and the item limits go back to the module itself.
 */
#include "GrReportLayout.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GASCIIEncoding.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GOCMYKValue.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOTintValue.h"
#include "GPrefFileModule.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GStringTable.h"
#include "GrPDFReportAltFontHolder.h"
#include "ReportItemLimiter.h"

namespace {

// These constants are the group names looked up in the layout file. Changing one makes settings
// stored under the old name invisible, and the defaults are then written into a second group.
const char* const kRLReport = "WayholdReport";
// This group has no entries in the defaults table, so its pages can read as -1 and its paths can
// stay unset.
const char* const kRLTemplates = "WayholdReportPDFTemplates";
const char* const kRLBody = "WayholdReportBody";
const char* const kRLChapterTitles = "WayholdReportChapterTitles";
const char* const kRLSubTitles = "WayholdReportSubTitles";
const char* const kRLTableHeaders = "WayholdReportTableHeaders";
const char* const kRLFooter = "WayholdReportFooter";
// Holds an area and three texts; ReadValues reads no text style from this group.
const char* const kRLPersonal = "WayholdReportFooterPersonal";
const char* const kRLFontName = "FontName";

// The groups of the chapters, the number of columns each must have.
const char* const kRLChapterGroups[GrReportLayout::kChapterCount] = {
    "WayholdReportVudurudizChapter",   "WayholdReportDocumentChapter", "WayholdReportVarnetWorkflowChapter",
    "WayholdReportOutputIntentsChapter", "WayholdReportPageBoxesChapter", "WayholdReportFontChapter",
    "WayholdReportImageChapter",       "WayholdReportOPIChapter",      "WayholdReportColorChapter",
    "WayholdReportColorRetouchChapter"};
// Indexed by Chapter, like the group names above. A column takes two numbers, so the image
// chapter's 14 columns need the 28 numbers of its default list.
const int32_t kRLColumnCounts[GrReportLayout::kChapterCount] = {4, 2, 2, 2, 3, 6, 14, 3, 3, 2};

// Positions must match the Icon enum, because ReadValues stores the page of entry i in
// fIconPages[i] and GetIconPage looks it up by that index.
const char* const kRLIconKeys[GrReportLayout::kIconCount] = {
    "FixBigIconPage",       "SignOffBigIconPage",   "WarningBigIconPage",   "ErrorBigIconPage",
    "FailureBigIconPage",   "FixSmallIconPage",     "SignOffSmallIconPage", "WarningSmallIconPage",
    "ErrorSmallIconPage",   "FailureSmallIconPage", "WebHelpLinkIconPage",  "ObjectLinkIconPage"};
// Positions must match CategoryColor. The order differs from that of the icons (error comes first
// here, fix there), so an index for one table doesn't fit the other.
const char* const kRLCategoryColorKeys[GrReportLayout::kCategoryColorCount] = {
    "ErrorColor", "WarningColor", "FixColor", "SignOffColor", "FailureColor", "NeutralColor"};
// Positions must match BoxColor, which is the index GetBoxColor takes.
const char* const kRLBoxColorKeys[GrReportLayout::kBoxColorCount] = {
    "MediaBoxColor", "CropBoxColor", "TrimBoxColor", "BleedBoxColor", "ArtBoxColor", "LabelBackgroundColor"};
// The position is the kind number handed to ReportItemLimiter::SetLimit, so reordering the keys
// would put limits on the wrong kinds of item.
const char* const kRLLimitKeys[ReportItemLimiter::kKindCount] = {
    "MaxNumFatalFailureItems", "MaxNumFailureItems", "MaxNumErrorItems",
    "MaxNumWarningItems",      "MaxNumFixItems",     "MaxNumInfoChapterItems"};

// One default of the layout file: the key gets `value` unless a variant of
// it is present; a null key stands for the font name of the group.
struct RLDefault {
    // The chapter entries below spell their group out as a literal. It has to equal the name in
    // kRLChapterGroups, or the default lands in a group that ReadValues doesn't read.
    const char* group;
    // Null where the default depends on the current language and so can't be a constant;
    // WriteDefaultLayout then asks RLFontName for the value.
    const char* key;
    const char* value;
};

// In the order the defaults are written.
const RLDefault kRLDefaults[] = {
    {kRLReport, "WebHelpURLTemplate", ""},
    {kRLReport, "IncludeWebHelpLinks", "true"},
    {kRLBody, "AreaLeftX", "40"},
    {kRLBody, "AreaBottomY", "100"},
    {kRLBody, "AreaRightX", "550"},
    {kRLBody, "AreaTopY", "685"},
    {kRLBody, "FontSize", "10"},
    {kRLBody, "FontLeading", "3"},
    {kRLBody, "FontColor", "0"},
    {kRLBody, nullptr, nullptr},
    {kRLChapterTitles, "FontSize", "10"},
    {kRLChapterTitles, "FontLeading", "0"},
    {kRLChapterTitles, "FontColor", "0"},
    {kRLChapterTitles, "NewPageForNewChapter", "true"},
    {kRLChapterTitles, "Alignment", "right"},
    {kRLChapterTitles, "LocationXY", "550 715"},
    {kRLChapterTitles, nullptr, nullptr},
    {kRLSubTitles, "HaveSubTitles", "true"},
    {kRLSubTitles, "FontSize", "10"},
    {kRLSubTitles, "FontLeading", "3"},
    {kRLSubTitles, "ExtraSpacingBefore", "10"},
    {kRLSubTitles, "ExtraSpacingAfter", "10"},
    {kRLSubTitles, "ErrorColor", "0"},
    {kRLSubTitles, "WarningColor", "0"},
    {kRLSubTitles, "FixColor", "0"},
    {kRLSubTitles, "SignOffColor", "0"},
    {kRLSubTitles, "FailureColor", "0"},
    {kRLSubTitles, "NeutralColor", "0"},
    {kRLSubTitles, nullptr, nullptr},
    {kRLTableHeaders, "FontSize", "10"},
    {kRLTableHeaders, "FontLeading", "3"},
    {kRLTableHeaders, "FontColor", "0"},
    {kRLTableHeaders, "AngleOfRotatedHeaders", "45"},
    {kRLTableHeaders, nullptr, nullptr},
    {kRLFooter, "AreaLeftX", "45"},
    {kRLFooter, "AreaBottomY", "10"},
    {kRLFooter, "AreaRightX", "290"},
    {kRLFooter, "AreaTopY", "100"},
    {kRLFooter, "FontSize", "10"},
    {kRLFooter, "FontLeading", "3"},
    {kRLFooter, "FontColor", "0"},
    {kRLFooter, nullptr, nullptr},
    {kRLPersonal, "AreaLeftX", "300"},
    {kRLPersonal, "AreaBottomY", "10"},
    {kRLPersonal, "AreaRightX", "550"},
    {kRLPersonal, "AreaTopY", "100"},
    {kRLPersonal, "GeneratedForName", ""},
    {kRLPersonal, "GeneratedForCompany", ""},
    {kRLPersonal, "GeneratedForExtra", ""},
    {"WayholdReportVudurudizChapter", "IncludeThisChapter", "true"},
    {"WayholdReportVudurudizChapter", "IncludeWhenEmpty", "true"},
    {"WayholdReportVudurudizChapter", "Columns", "40 55 55 70 70 85 85 550"},
    {"WayholdReportVudurudizChapter", "UseSignOffCategory", "false"},
    {"WayholdReportVudurudizChapter", "MaxNumFatalFailureItems", "-1"},
    {"WayholdReportVudurudizChapter", "MaxNumFailureItems", "-1"},
    {"WayholdReportVudurudizChapter", "MaxNumErrorItems", "-1"},
    {"WayholdReportVudurudizChapter", "MaxNumWarningItems", "-1"},
    {"WayholdReportVudurudizChapter", "MaxNumFixItems", "-1"},
    {"WayholdReportVudurudizChapter", "MaxNumInfoChapterItems", "-1"},
    {"WayholdReportDocumentChapter", "IncludeThisChapter", "true"},
    {"WayholdReportDocumentChapter", "Columns", "60 240 240 550"},
    {"WayholdReportDocumentChapter", "SpaceNeededToStartThisChapter", "0"},
    {"WayholdReportVarnetWorkflowChapter", "IncludeThisChapter", "true"},
    {"WayholdReportVarnetWorkflowChapter", "Columns", "60 240 240 550"},
    {"WayholdReportVarnetWorkflowChapter", "SpaceNeededToStartThisChapter", "0"},
    {"WayholdReportOutputIntentsChapter", "IncludeThisChapter", "true"},
    {"WayholdReportOutputIntentsChapter", "IncludeWhenEmpty", "true"},
    {"WayholdReportOutputIntentsChapter", "Columns", "60 240 240 550"},
    {"WayholdReportOutputIntentsChapter", "SpaceNeededToStartThisChapter", "0"},
    {"WayholdReportPageBoxesChapter", "IncludeThisChapter", "true"},
    {"WayholdReportPageBoxesChapter", "IncludeWhenEmpty", "true"},
    {"WayholdReportPageBoxesChapter", "Columns", "40 130 130 240 240 550"},
    {"WayholdReportPageBoxesChapter", "SpaceNeededToStartThisChapter", "0"},
    {"WayholdReportPageBoxesChapter", "MediaBoxColor", "0"},
    {"WayholdReportPageBoxesChapter", "CropBoxColor", "0"},
    {"WayholdReportPageBoxesChapter", "TrimBoxColor", "0"},
    {"WayholdReportPageBoxesChapter", "BleedBoxColor", "0"},
    {"WayholdReportPageBoxesChapter", "ArtBoxColor", "0"},
    {"WayholdReportPageBoxesChapter", "LabelBackgroundColor", "100"},
    {"WayholdReportFontChapter", "IncludeThisChapter", "true"},
    {"WayholdReportFontChapter", "IncludeWhenEmpty", "true"},
    {"WayholdReportFontChapter", "Columns", "40 60 60 280 280 360 360 440 440 480 480 550"},
    {"WayholdReportFontChapter", "SpaceNeededToStartThisChapter", "0"},
    {"WayholdReportImageChapter", "IncludeThisChapter", "true"},
    {"WayholdReportImageChapter", "IncludeWhenEmpty", "true"},
    {"WayholdReportImageChapter", "Columns",
     "30 50 50 110 110 180 180 250 250 320 320 370 370 410 410 434 434 455 455 475 475 500 500 520 520 540 540 550"},
    {"WayholdReportImageChapter", "SpaceNeededToStartThisChapter", "0"},
    {"WayholdReportOPIChapter", "IncludeThisChapter", "true"},
    {"WayholdReportOPIChapter", "IncludeWhenEmpty", "true"},
    {"WayholdReportOPIChapter", "Columns", "40 60 60 180 180 550"},
    {"WayholdReportOPIChapter", "SpaceNeededToStartThisChapter", "0"},
    {"WayholdReportColorChapter", "IncludeThisChapter", "true"},
    {"WayholdReportColorChapter", "IncludeWhenEmpty", "true"},
    {"WayholdReportColorChapter", "Columns", "40 60 60 180 180 550"},
    {"WayholdReportColorChapter", "SpaceNeededToStartThisChapter", "0"},
    {"WayholdReportColorChapter", "IncludeColorSwatches", "true"},
    {"WayholdReportColorRetouchChapter", "IncludeThisChapter", "true"},
    {"WayholdReportColorRetouchChapter", "Columns", "40 160 160 550"},
    {"WayholdReportColorRetouchChapter", "SpaceNeededToStartThisChapter", "0"},
};

// The language is fetched again on each call, so key lookups follow a change of the string
// language instead of keeping the one in force at load time.
GBuffer RLLanguage() {
    GString language;
    GStringTable::GetCurrentLanguage(language);
    return language.Converted(GASCIIEncoding::Instance());
}

// Builds the variant names of a key; an empty part simply adds nothing.
GBuffer RLJoin(const char* a, const GBuffer& b, const GBuffer& c) {
    GBuffer out(a);
    out.Append(b);
    out.Append(c);
    return out;
}

// The byte length is passed along, so the result doesn't depend on finding a terminator.
std::string RLAscii(const GString& text) {
    const GBuffer bytes = text.Converted(GASCIIEncoding::Instance());
    return std::string(bytes.CString(), static_cast<size_t>(bytes.Length()));
}

// A decimal number of the text; 0 for a text that is none and for an
// infinite or undefined result.
double RLParseNumber(const std::string& text) {
    // Parsing stops at the first character that doesn't fit, so "12pt" gives 12. If nothing was
    // consumed, end still equals start and the result is 0.
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(start, &end);
    // An overflowing text such as "1e999" comes back from strtod as infinity and is turned into 0
    // here, so later arithmetic on sizes and positions starts from finite numbers.
    if (end == start || !std::isfinite(value)) return 0;
    return value;
}

// Fifteen significant digits keep whole numbers short (40 gives "40") and hide binary rounding:
// 0.07 * 100 is slightly above 7 but is written as "7". The longest such text is well under 64
// characters.
GString RLNumberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return GString(text);
}

// Separates the numbers with one space, the form GetNumberListSetting splits again; an empty table
// gives an empty text.
GString RLNumberListText(const GTable<double>& values) {
    GString text;
    for (int32_t i = 0; i < values.Count(); ++i) {
        if (i > 0) text += GString(" ");
        text += RLNumberText(values[i]);
    }
    return text;
}

// Maps 0..100 to 0..1 and clamps what lies outside: 50 gives 0.5, 150 gives 1 and -5 gives 0.
double RLPercent(double n) { return n > 100 ? 1 : (n < 0 ? 0 : n / 100); }

// Without an object factory the colour still gets its tint value, but with a null colour space.
void RLGray(GOColorSpec& out, double tint) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    out.Set(factory ? factory->GetDeviceGraySpace() : nullptr, new GOTintValue(tint));
}

// The font depends on the current string language, so the default can differ between two runs on
// the same layout.
GString RLFontName() {
    GString language;
    GStringTable::GetCurrentLanguage(language);
    return ReportFontNameForLanguage(language);
}

}  // namespace

GrReportLayout::GrReportLayout(GPrefMemoryModule* module, bool owned) : fModule(module), fOwnsModule(owned) {
    // The array has no initializer in the class, so it is set to -1, meaning no page, before
    // loading.
    for (int32_t& page : fIconPages) page = -1;
    fWritable = true;
    LoadLayout();
}

GrReportLayout::GrReportLayout(GPrefFileModule* module, bool owned) : fModule(module), fOwnsModule(owned) {
    for (int32_t& page : fIconPages) page = -1;
    // Must come before LoadLayout, which may replace and, if owned, delete the file module this
    // check needs.
    fWritable = IsLayoutWritable(*module);
    LoadLayout();
}

GrReportLayout::~GrReportLayout() {
    // A module that isn't owned must outlive this object, because SaveLayout, ApplyItemLimits and
    // GetModule still use it after loading.
    if (fOwnsModule) delete fModule;
}

void GrReportLayout::ReplaceModule(GPrefModule* module, bool owned) {
    // The pointer comparison keeps a module from being deleted when it is passed in again, for
    // instance just to change its ownership. References obtained earlier from GetModule dangle
    // once the old module is deleted.
    if (fOwnsModule && fModule != module) delete fModule;
    fModule = module;
    fOwnsModule = owned;
}

void GrReportLayout::LoadLayout() {
    const GBuffer group(kRLReport);
    // The fallback is the largest int32_t, so an absent version fails the same test as one that is
    // too new. Versions of 1 and below keep the module.
    if (GetIntSetting(*fModule, group, GBuffer("ReportLayoutVersion"), 2147483647) > 1) {
        // Not a layout of this version: the report is made with the defaults.
        ReplaceModule(new GPrefMemoryModule(), true);
        // Just the name is set here. The new module holds no version, so another LoadLayout would
        // replace it once more.
        fModule->Set(group, GBuffer("ReportLayoutName"), GString("DefaultReportLayout"));
    }
    // Without this step an absent flag would read as false and an absent number as 0, which would
    // drop chapters and give text of size 0.
    WriteDefaultLayout();
    ReadValues();
    PadColumns();
}

void GrReportLayout::WriteDefaultLayout() {
    for (const RLDefault& entry : kRLDefaults) {
        // The font default is stored under "Win32" + FontName + language. A layout completed in
        // one language therefore gets a further font entry when loaded in another, unless it has a
        // FontName without a language.
        if (entry.key)
            SetDefaultSetting(*fModule, GBuffer(entry.group), GBuffer(entry.key), GString(entry.value));
        else
            SetDefaultSettingVariant(*fModule, GBuffer(entry.group), GBuffer(kRLFontName), RLFontName(), true, true);
    }
}

// Copies the settings into members once; later changes to the module don't reach the getters until
// the layout is loaded again.
void GrReportLayout::ReadValues() {
    const GPrefModule& m = *fModule;
    const GBuffer report(kRLReport);
    GetSetting(m, report, GBuffer("ReportLayoutName"), fLayoutName);
    GetSetting(m, report, GBuffer("WebHelpURLTemplate"), fWebHelpURLTemplate);
    fWebHelpURLTemplateEmpty = fWebHelpURLTemplate.IsEmpty();
    fIncludeWebHelpLinks = GetBoolSetting(m, report, GBuffer("IncludeWebHelpLinks"));

    const GBuffer templates(kRLTemplates);
    // An absent path leaves the member as it was, so on a repeated load the earlier path stays.
    GetPathSetting(m, templates, GBuffer("PageTemplatePath"), fPageTemplatePath);
    GetPathSetting(m, templates, GBuffer("IconTemplatesPath"), fIconTemplatesPath);
    GetPathSetting(m, templates, GBuffer("FontTemplatesPath"), fFontTemplatesPath);
    fPageTemplatePage = GetIntSetting(m, templates, GBuffer("PageTemplatePage"), -1);
    fFontTemplatesPage = GetIntSetting(m, templates, GBuffer("FontTemplatesPage"), -1);
    for (int32_t i = 0; i < kIconCount; ++i) fIconPages[i] = GetIntSetting(m, templates, GBuffer(kRLIconKeys[i]), -1);

    // Shared by the five groups with text. It expects font name, size, leading and colour under
    // the same key names in each group.
    auto style = [&m](const char* name, TextStyle& out) {
        const GBuffer group(name);
        GetSetting(m, group, GBuffer(kRLFontName), out.fontName);
        out.fontSize = GetNumberSetting(m, group, GBuffer("FontSize"));
        out.fontLeading = GetNumberSetting(m, group, GBuffer("FontLeading"));
        GetColorSetting(m, group, GBuffer("FontColor"), out.fontColor);
    };
    auto area = [&m](const char* name, Area& out) {
        const GBuffer group(name);
        out.left = GetNumberSetting(m, group, GBuffer("AreaLeftX"));
        out.bottom = GetNumberSetting(m, group, GBuffer("AreaBottomY"));
        out.right = GetNumberSetting(m, group, GBuffer("AreaRightX"));
        out.top = GetNumberSetting(m, group, GBuffer("AreaTopY"));
    };
    style(kRLBody, fBody);
    area(kRLBody, fBodyArea);

    const GBuffer titles(kRLChapterTitles);
    style(kRLChapterTitles, fChapterTitles);
    fNewPageForNewChapter = GetBoolSetting(m, titles, GBuffer("NewPageForNewChapter"));
    fChapterTitleAlignment = GetAlignmentSetting(m, titles, GBuffer("Alignment"));
    // The default "550 715" gives x = 550 and y = 715.
    GetPointSetting(m, titles, GBuffer("LocationXY"), fChapterTitleX, fChapterTitleY);

    const GBuffer subTitles(kRLSubTitles);
    // The defaults hold no FontColor for this group, so unless the layout sets one the style's
    // colour becomes gray 0. The colours by category are read separately below.
    style(kRLSubTitles, fSubTitles);
    fHaveSubTitles = GetBoolSetting(m, subTitles, GBuffer("HaveSubTitles"));
    fExtraSpacingBefore = GetNumberSetting(m, subTitles, GBuffer("ExtraSpacingBefore"));
    fExtraSpacingAfter = GetNumberSetting(m, subTitles, GBuffer("ExtraSpacingAfter"));
    for (int32_t i = 0; i < kCategoryColorCount; ++i)
        GetColorSetting(m, subTitles, GBuffer(kRLCategoryColorKeys[i]), fCategoryColors[i]);

    style(kRLTableHeaders, fTableHeaders);
    fHeaderAngle = GetNumberSetting(m, GBuffer(kRLTableHeaders), GBuffer("AngleOfRotatedHeaders"));
    style(kRLFooter, fFooter);
    area(kRLFooter, fFooterArea);
    area(kRLPersonal, fPersonalFooterArea);
    // The order is the index that GetGeneratedFor takes.
    const char* const generatedFor[3] = {"GeneratedForName", "GeneratedForCompany", "GeneratedForExtra"};
    for (int32_t i = 0; i < 3; ++i) GetSetting(m, GBuffer(kRLPersonal), GBuffer(generatedFor[i]), fGeneratedFor[i]);

    // One loop serves all chapters, so it also asks for keys that some chapters lack; the
    // assignments after it settle those cases.
    for (int32_t c = 0; c < kChapterCount; ++c) {
        const GBuffer group(kRLChapterGroups[c]);
        ChapterLayout& chapter = fChapters[c];
        chapter.include = GetBoolSetting(m, group, GBuffer("IncludeThisChapter"));
        chapter.includeWhenEmpty = GetBoolSetting(m, group, GBuffer("IncludeWhenEmpty"));
        GetNumberListSetting(m, group, GBuffer("Columns"), chapter.columns);
        chapter.spaceNeeded = GetNumberSetting(m, group, GBuffer("SpaceNeededToStartThisChapter"));
    }
    // These chapters have no such keys.
    fChapters[kDocumentChapter].includeWhenEmpty = true;
    // Assigned after the loop so that the fixed value wins even if a layout file contains the key.
    fChapters[kWorkflowChapter].includeWhenEmpty = false;
    fChapters[kColorRetouchChapter].includeWhenEmpty = false;
    fChapters[kPreflightChapter].spaceNeeded = 0;

    fUseSignOffCategory = GetBoolSetting(m, GBuffer(kRLChapterGroups[kPreflightChapter]), GBuffer("UseSignOffCategory"));
    for (int32_t i = 0; i < kBoxColorCount; ++i)
        GetColorSetting(m, GBuffer(kRLChapterGroups[kPageBoxesChapter]), GBuffer(kRLBoxColorKeys[i]), fBoxColors[i]);
    fIncludeColorSwatches =
        GetBoolSetting(m, GBuffer(kRLChapterGroups[kColorChapter]), GBuffer("IncludeColorSwatches"));
}

void GrReportLayout::PadColumns() {
    for (int32_t c = 0; c < kChapterCount; ++c) {
        GTable<double>& columns = fChapters[c].columns;
        // A missing column starts where the one before ends and is 50 wide.
        while (columns.Count() < 2 * kRLColumnCounts[c]) {
            const double last = columns.IsEmpty() ? 0 : columns[columns.Count() - 1];
            // An odd count means the last column has a start but no end, so the end is added 50
            // further on. An even count means a new column begins, at the previous end.
            columns.Append(columns.Count() % 2 == 1 ? last + 50 : last);
        }
    }
}

void GrReportLayout::SaveLayout() {
    if (!fWritable) {
        fModule->SetModified(false);
        return;
    }
    try {
        // Only GException is swallowed; any other exception type reaches the caller.
        fModule->Save();
    } catch (const GException&) {
        // A layout that cannot be completed on disk still served the report.
    }
}

void GrReportLayout::ApplyItemLimits(ReportItemLimiter& limiter) const {
    const GBuffer group(kRLChapterGroups[kPreflightChapter]);
    for (int32_t kind = 0; kind < ReportItemLimiter::kKindCount; ++kind) {
        // Reads the module directly instead of a cached member. The defaults store -1 for all
        // these keys, so an untouched layout leaves the limiter's own settings in force, while
        // "20" under MaxNumErrorItems calls SetLimit(2, 20).
        const int32_t limit = GetIntSetting(*fModule, group, GBuffer(kRLLimitKeys[kind]), -1);
        if (limit != -1) limiter.SetLimit(kind, limit);
    }
}

bool GrReportLayout::IsPDFReportLayout(const GPrefModule& module, GString& name) {
    const GBuffer group(kRLReport);
    GString type;
    GetSetting(module, group, GBuffer("ReportLayoutType"), type);
    GString version;
    // Stricter than LoadLayout, which also accepts versions below 1. An absent type counts as a
    // match because GetSetting empties the text.
    const bool isLayout = GetSetting(module, group, GBuffer("ReportLayoutVersion"), version) &&
                          GetIntSetting(module, group, GBuffer("ReportLayoutVersion"), 0) == 1 &&
                          (type.IsEmpty() || type == GString("PDFReport"));
    // Cleared first, so a caller's earlier name can't survive a negative answer.
    name.Clear();
    if (isLayout) GetSetting(module, group, GBuffer("ReportLayoutName"), name);
    return isLayout;
}

bool GrReportLayout::IsLayoutWritable(const GPrefFileModule& module) {
    try {
        const GPathName& path = module.GetPath();
        // An existing file decides by itself; the folder counts only when the file would have to
        // be created.
        if (GFileSystem::FileExists(path)) return GFileSystem::IsWritable(path);
        const GPathName folder = path.GetParent();
        return GFileSystem::FolderExists(folder) && GFileSystem::IsWritable(folder);
    } catch (const GException&) {
        // A path that can't be examined counts as read-only, so SaveLayout won't try to write to
        // it.
        return false;
    }
}

int32_t GrReportLayout::GetIconPage(int32_t icon) const {
    // Any index outside the enum gives -1, the same answer as an icon without a page.
    return icon >= 0 && icon < kIconCount ? fIconPages[icon] : -1;
}

bool GrReportLayout::FindSettingKey(const GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                    GBuffer& found) {
    const GBuffer language = RLLanguage();
    // The platform outranks the language: a "Win32FontName" entry wins over FontName with the
    // current language. The order here is the precedence, since the loop stops at the first hit.
    const GBuffer candidates[4] = {RLJoin("Win32", key, language), RLJoin("Win32", key, GBuffer()),
                                   RLJoin("", key, language), key};
    for (const GBuffer& candidate : candidates) {
        if (module.Has(group, candidate)) {
            found = candidate;
            return true;
        }
    }
    // `found` keeps its old content here, so callers must test the result before using it.
    return false;
}

bool GrReportLayout::GetSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key, GString& out) {
    GBuffer found;
    if (!FindSettingKey(module, group, key, found)) {
        out.Clear();
        return false;
    }
    out = module.Get(group, found);
    return true;
}

bool GrReportLayout::GetBoolSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key) {
    GString text;
    // The text has to equal "true"; an absent key, "1" or "yes" all read as false.
    return GetSetting(module, group, key, text) && text == GString("true");
}

int32_t GrReportLayout::GetIntSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                      int32_t defaultValue) {
    GString text;
    // The default covers an absent key only. A key that is present is converted whatever its text.
    if (!GetSetting(module, group, key, text)) return defaultValue;
    return text.ToInt();
}

double GrReportLayout::GetNumberSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                        double defaultValue) {
    GString text;
    if (!GetSetting(module, group, key, text)) return defaultValue;
    return RLParseNumber(RLAscii(text));
}

void GrReportLayout::GetNumberListSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                          GTable<double>& out) {
    // Emptied before the lookup, so an absent key yields an empty list and not the caller's old
    // numbers.
    out.RemoveAll();
    GString text;
    if (!GetSetting(module, group, key, text)) return;
    const std::string all = RLAscii(text);
    size_t start = 0;
    // For "60 240" the pieces start at 0 and 3; start then becomes 7, past the size of 6, and the
    // loop ends.
    while (start <= all.size()) {
        size_t end = all.find(' ', start);
        if (end == std::string::npos) end = all.size();
        // Empty pieces from leading, trailing or doubled spaces are skipped. A piece that isn't a
        // number is still added as 0, so the numbers after it keep their positions.
        if (end > start) out.Append(RLParseNumber(all.substr(start, end - start)));
        start = end + 1;
    }
}

void GrReportLayout::GetPointSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key, double& x,
                                     double& y) {
    GTable<double> numbers;
    GetNumberListSetting(module, group, key, numbers);
    x = numbers.Count() > 0 ? numbers[0] : 0;
    y = numbers.Count() > 1 ? numbers[1] : 0;
}

int32_t GrReportLayout::GetAlignmentSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key) {
    GString text;
    // The result can be ignored: an absent key empties the text, which then falls through to left
    // like any unknown word.
    GetSetting(module, group, key, text);
    if (text == GString("center")) return kCenter;
    if (text == GString("right")) return kRight;
    return kLeft;
}

void GrReportLayout::GetColorSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                     GOColorSpec& out) {
    GTable<double> n;
    GetNumberListSetting(module, group, key, n);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // The number of values alone selects the colour space: "100 0 50" becomes RGB 1, 0, 0.5.
    if (n.Count() == 3) {
        out.Set(factory ? factory->GetDeviceRGBSpace() : nullptr,
                new GORGBValue(RLPercent(n[0]), RLPercent(n[1]), RLPercent(n[2])));
    } else if (n.Count() == 4) {
        out.Set(factory ? factory->GetDeviceCMYKSpace() : nullptr,
                new GOCMYKValue(RLPercent(n[0]), RLPercent(n[1]), RLPercent(n[2]), RLPercent(n[3])));
    } else {
        // Lists of no, two or more than four numbers end up here as tint 0, so the colour is set
        // even when the key is absent.
        RLGray(out, n.Count() == 1 ? RLPercent(n[0]) : 0);
    }
}

void GrReportLayout::GetPathSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                    GPathName& path) {
    GString text;
    if (GetSetting(module, group, key, text)) path = GPathName(text);
}

void GrReportLayout::SetDefaultSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                       const GString& value) {
    GBuffer found;
    // Checking the variants matters: if "Win32FontSize" exists, no plain FontSize is added beside
    // it, and the lookup would not have preferred it anyway.
    if (!FindSettingKey(module, group, key, found)) module.Set(group, key, value);
}

void GrReportLayout::SetDefaultBoolSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                           bool value) {
    SetDefaultSetting(module, group, key, GString(value ? "true" : "false"));
}

void GrReportLayout::SetDefaultIntSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                          int32_t value) {
    // The text has to be one that GetIntSetting can convert back.
    SetDefaultSetting(module, group, key, GString(value));
}

void GrReportLayout::SetDefaultNumberSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                             double value) {
    SetDefaultSetting(module, group, key, RLNumberText(value));
}

void GrReportLayout::SetDefaultNumberListSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                                 const GTable<double>& values) {
    SetDefaultSetting(module, group, key, RLNumberListText(values));
}

void GrReportLayout::SetDefaultPointSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key, double x,
                                            double y) {
    GTable<double> point;
    point.Append(x);
    point.Append(y);
    // Goes through the list form, so 550 and 715 are stored as "550 715", which GetPointSetting
    // splits again.
    SetDefaultNumberListSetting(module, group, key, point);
}

void GrReportLayout::SetDefaultAlignmentSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                                int32_t alignment) {
    // Values outside the enum are written as "left", matching how GetAlignmentSetting treats
    // unknown words.
    SetDefaultSetting(module, group, key,
                      GString(alignment == kCenter ? "center" : (alignment == kRight ? "right" : "left")));
}

void GrReportLayout::SetDefaultColorSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                            const GOColorSpec& color) {
    GTable<double> components;
    // The colour space isn't stored; on reading, GetColorSetting infers it from the number of
    // components.
    if (const GOColorValue* value = color.GetValue()) value->AppendComponents(components);
    // Undone by RLPercent on reading: 0.5 is stored as "50" and comes back as 0.5.
    for (int32_t i = 0; i < components.Count(); ++i) components[i] *= 100;
    // A colour without a value or components is written as "0", so the key never gets an empty
    // list.
    if (components.IsEmpty()) components.Append(0);
    SetDefaultNumberListSetting(module, group, key, components);
}

void GrReportLayout::SetDefaultSettingVariant(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                              const GString& value, bool addPlatform, bool addLanguage) {
    GBuffer found;
    // Any of the four variants blocks the write, not just the exact name built below; a plain key
    // is enough to keep the specific one out.
    if (FindSettingKey(module, group, key, found)) return;
    // With both flags false the plain key is written; with both true the name is the first one
    // FindSettingKey tries, so the new value is found at once.
    module.Set(group, RLJoin(addPlatform ? "Win32" : "", key, addLanguage ? RLLanguage() : GBuffer()), value);
}
