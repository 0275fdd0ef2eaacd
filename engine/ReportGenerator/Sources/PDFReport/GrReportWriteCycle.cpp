/*
 * Turns the generator's sorted items into the chapters of a PDF report. Run creates the page, link
 * and chapter writers, Prepare sets the footer and the starting state, and HandleItem then picks a
 * chapter and section for an item and calls the matching writer. Moving to a later chapter first
 * settles the earlier ones, which is how the page boxes and workflow chapters and an empty
 * preflight chapter get written in number order. fChapter, fSection and fStarted carry the state
 * from item to item, and fChapter also decides the title and table header of a new page. The Color
 * methods need the writers that Run creates.
 */
#include "GrReportWriteCycle.h"

#include <algorithm>
#include <memory>

#include "GBuffer.h"
#include "GName.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOElement.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPointBase.h"
#include "GProgressStep.h"
#include "GRangeSet.h"
#include "GRectBase.h"
#include "GStringTable.h"
#include "GmProfile.h"
#include "GTable.h"
#include "GrRecordConfiguration.h"
#include "GrReportCategory.h"
#include "GrReportGenerator.h"
#include "GrReportGeneratorColor.h"
#include "GrReportItem.h"
#include "GrReportLayout.h"
#include "GcpVudurudizData.h"
#include "GrReportGeneralChapters.h"
#include "GrReportLinks.h"
#include "GrReportObjectInfoChapters.h"
#include "GrReportPageBoxesChapter.h"
#include "GrReportPageLayout.h"
#include "GrReportPrivateData.h"
#include "GrWarningLevel.h"
#include "GtxTextBlock.h"
#include "ReportCertifyStatus.h"
#include "ReportFontManager.h"
#include "GrSystemFallbackFonts.h"

namespace {

// Ids for GStringTable. The texts chosen in Prepare take different numbers of substitutions, so an
// id and its Substitute call have to change together.
constexpr int32_t kGrWCErrorsOnPages = 45011;
constexpr int32_t kGrWCErrorsOnPage = 45012;
constexpr int32_t kGrWCErrorsInDocument = 45013;
constexpr int32_t kGrWCErrorsOnPagesAndDocument = 45014;
constexpr int32_t kGrWCErrorsOnPageAndDocument = 45015;
constexpr int32_t kGrWCWarnings = 45016;
constexpr int32_t kGrWCFixes = 45017;
constexpr int32_t kGrWCNothingFound = 45019;
constexpr int32_t kGrWCNonCriticalFailures = 45020;
constexpr int32_t kGrWCCriticalFailures = 45021;
constexpr int32_t kGrWCSignedOff = 45022;
constexpr int32_t kGrWCVudurudizedOn = 45033;
constexpr int32_t kGrWCVudurudizedBy = 45034;
constexpr int32_t kGrWCVudurudizedPowered = 45035;
constexpr int32_t kGrWCVudurudizedByPowered = 45036;
constexpr int32_t kGrWCProfile = 45038;
// Passed to FormatPageSet as the limit for the page list in an error heading.
constexpr int32_t kGrWCPageSetLimit = 10;
// Chapter numbers index both fStarted and the table in LayoutChapter, and chapters are settled in
// ascending number. Renumbering one therefore means changing that table as well.
constexpr int32_t kColorChapter = 7;
constexpr int32_t kPageBoxesChapter = 3;
constexpr int32_t kFileInfoChapter = 1;
constexpr int32_t kWorkflowChapter = 2;
constexpr int32_t kOutputIntentsChapter = 9;
constexpr int32_t kGrWCFillNonZero = 2;

// Per section: its big icon and its colour.
const int32_t kGrWCSectionIcons[6] = {GrReportLayout::kErrorBigIcon,   GrReportLayout::kWarningBigIcon,
                                      GrReportLayout::kFixBigIcon,     GrReportLayout::kSignOffBigIcon,
                                      GrReportLayout::kWarningBigIcon, GrReportLayout::kFailureBigIcon};
// Indexed by section, like the icons above: 0 errors, 1 warnings, 2 fixes, 3 sign-offs, 4
// non-critical failures, 5 critical failures. kNoSection is 7 and would read past the end, so it
// must be filtered out before a heading is written.
const int32_t kGrWCSectionColors[6] = {GrReportLayout::kErrorColor,   GrReportLayout::kWarningColor,
                                       GrReportLayout::kFixColor,     GrReportLayout::kSignOffColor,
                                       GrReportLayout::kWarningColor, GrReportLayout::kFailureColor};

// Column tables hold start and end pairs, so column n starts at index 2n and ends at 2n + 1. With
// four entries, column 1 starts at index 2, while column 2 would need index 4 and gets the
// fallback.
double GrWCColumnStart(const GTable<double>& columns, int32_t column, double fallback) {
    return 2 * column < columns.Count() ? columns[2 * column] : fallback;
}

// The end is tested on its own, so a table with an odd count can give a column's start from the
// table and its end from the fallback.
double GrWCColumnEnd(const GTable<double>& columns, int32_t column, double fallback) {
    return 2 * column + 1 < columns.Count() ? columns[2 * column + 1] : fallback;
}

// An item without a warning level counts as level 0, which matches neither the error level 3 nor
// the warning level 2.
int32_t GrWCLevel(const GrReportItem& item) {
    const GrWarningLevel* level = item.GetConfiguration().GetWarningLevel();
    return level ? level->GetLevel() : 0;
}

}  // namespace

// The generator, colour writer, report and layout are kept as references and must outlive the
// cycle; the setting is copied.
GrReportWriteCycle::GrReportWriteCycle(GrReportGenerator& generator, GrReportGeneratorColor& colour,
                                       GODocument& report, const GrReportLayout& layout, const Setting& setting)
    : fGenerator(generator), fColour(colour), fReport(report), fLayout(layout), fSetting(setting) {}

// The writers go in reverse order of their dependence: those built on fPages and fLinks first,
// then the links, then the pages, and last the font manager, to which fPages was given a raw
// pointer.
GrReportWriteCycle::~GrReportWriteCycle() {
    GrSystemFallbackFonts::Forget(fReport.GetGADoc());
    fGeneral.reset();
    fObjectInfo.reset();
    fPageBoxes.reset();
    fLinks.reset();
    fPages.reset();
    fFonts.reset();
}

// Maps a report chapter number to the layout's own chapter id. Any number outside 0 to 9,
// kNoChapter included, falls back to the preflight chapter, so a lookup still gets a valid id.
int32_t GrReportWriteCycle::LayoutChapter(int32_t chapter) {
    static const int32_t kChapters[kChapterCount] = {
        GrReportLayout::kPreflightChapter, GrReportLayout::kDocumentChapter,  GrReportLayout::kWorkflowChapter,
        GrReportLayout::kPageBoxesChapter, GrReportLayout::kFontChapter,      GrReportLayout::kImageChapter,
        GrReportLayout::kOPIChapter,       GrReportLayout::kColorChapter,     GrReportLayout::kColorRetouchChapter,
        GrReportLayout::kOutputIntentsChapter};
    return chapter >= 0 && chapter < kChapterCount ? kChapters[chapter] : GrReportLayout::kPreflightChapter;
}

bool GrReportWriteCycle::Includes(int32_t chapter) const {
    return fLayout.GetChapter(LayoutChapter(chapter)).include;
}

// fPages exists only once Run has begun, so before that the answer is false and GetTemplatePage
// returns an empty object.
bool GrReportWriteCycle::HasTemplatePage() const { return fPages && fPages->HasTemplatePage(); }

GSharedObject<GOPage> GrReportWriteCycle::GetTemplatePage() const {
    return fPages ? fPages->GetTemplatePage() : GSharedObject<GOPage>();
}

// Looks through the items ahead of the main walk because the footer needs the host, flavour and
// time before the first page is started. The search ends at the first engine item for which
// ReadEngineFlavorInfo returns true.
void GrReportWriteCycle::ReadEngineInfo() {
    GBuffer rawTime;
    for (int32_t i = 0; i < fGenerator.GetItemCount(); ++i) {
        GrReportItem& item = *fGenerator.GetItem(i);
        if (item.GetCategory() != GrReportCategory::kEngineFlavorInfo) continue;
        if (ReadEngineFlavorInfo(item, fHost, fFlavor, fExtendedFlavor, fTimeText, rawTime)) return;
    }
}

// The creation order matters: the page layout gets the font manager, the links need the pages, and
// the object information chapters need both. The three progress steps of 0.05, 0.9 and 0.05 add up
// to the whole.
void GrReportWriteCycle::Run() {
    fFonts.reset(new ReportFontManager(fReport.GetGADoc()));
    fPages.reset(new GrReportPageLayout(fReport, fLayout, fSetting.layoutPath));
    fPages->SetFontManager(fFonts.get());
    // A page can also start in the middle of a chapter, when a writer runs out of space. The
    // handler lets such a page get its title and table header from fChapter.
    fPages->SetPageStartedHandler([this](bool skipHeader) { PageStarted(skipHeader); });
    fLinks.reset(new GrReportLinks(fReport, fLayout, *fPages, fSetting.linkPath));
    fObjectInfo.reset(new GrReportObjectInfoChapters(fLayout, *fPages, *fLinks));
    fGeneral.reset(new GrReportGeneralChapters(fLayout, *fPages));
    // The page boxes writer opens its chapter through this callback, so title, bookmark and
    // fStarted are handled as for the other chapters.
    fPageBoxes.reset(new GrReportPageBoxesChapter(fLayout, *fPages, [this] { StartChapter(kPageBoxesChapter, true); }));

    GProgressStep whole(1.0);
    {
        GProgressStep preparation(0.05);
        Prepare();
    }
    {
        GProgressStep items(0.9);
        // The colour writer sees the whole item list before the walk, since HandleItem hands it
        // items one at a time.
        fColour.CollectColorSpaces(fGenerator.GetItems());
        const int32_t count = fGenerator.GetItemCount();
        for (int32_t i = 0; i < count; ++i) {
            // With no items the loop body doesn't run, so the division by count is never reached
            // with zero.
            GProgressStep one(1.0 / count);
            HandleItem(*fGenerator.GetItem(i));
        }
    }
    GProgressStep end(0.05);
    // kNoChapter is 11, above every chapter number, so FinishPendingChapters now goes through all
    // ten chapters and writes what is still due, for instance page boxes that no later chapter has
    // flushed.
    fChapter = kNoChapter;
    FinishPendingChapters();
    fPages->FinishPage();
    // Every text is drawn: the installed fallback fonts take the glyphs used.
    GrSystemFallbackFonts::Finish(fReport.GetGADoc());
}

// Must run after the writers are created and before the first item. The footer texts are set
// before any page is started here, and the engine texts read first are used again by the file
// information chapter.
void GrReportWriteCycle::Prepare() {
    ReadEngineInfo();
    GrReportPageLayout::FooterTexts footer;
    footer.reportFor = fSetting.reportFor;
    footer.generatedBy = fSetting.generatedBy;
    if (const GmProfile* profile = fGenerator.GetProfile()) {
        GString name;
        profile->GetName(name);
        if (!name.IsEmpty()) {
            footer.profile = GStringTable::GetString(kGrWCProfile);
            footer.profile.Substitute(name);
        }
    }
    // The footer line depends on the link path being set. Its text follows from which engine facts
    // are known: with a host but no flavour, kGrWCVudurudizedBy is chosen and filled with the time
    // and then the host.
    if (!fSetting.linkPath.GetString().IsEmpty()) {
        int32_t text = kGrWCVudurudizedOn;
        if (!fHost.IsEmpty() && !fFlavor.IsEmpty())
            text = kGrWCVudurudizedByPowered;
        else if (!fHost.IsEmpty())
            text = kGrWCVudurudizedBy;
        else if (!fFlavor.IsEmpty())
            text = kGrWCVudurudizedPowered;
        footer.vudurudized = GStringTable::GetString(text);
        if (text == kGrWCVudurudizedByPowered)
            footer.vudurudized.Substitute(fTimeText, fHost, fFlavor);
        else if (text == kGrWCVudurudizedBy)
            footer.vudurudized.Substitute(fTimeText, fHost);
        else if (text == kGrWCVudurudizedPowered)
            footer.vudurudized.Substitute(fTimeText, fFlavor);
        else
            footer.vudurudized.Substitute(fTimeText);
    }
    fPages->SetFooterTexts(footer);
    fLinks->PrepareHelpAddresses(fSetting.productName);

    // The state is reset before the page below is started: with fChapter at kNoChapter,
    // PageStarted writes neither a chapter title nor a table header on it.
    fChapter = kNoChapter;
    fSection = kNoSection;
    std::fill(std::begin(fStarted), std::end(fStarted), false);
    fPageBoxes->Clear();
    // When chapters share pages, the first page has to exist before anything is placed. Otherwise
    // StartChapter starts a page for each chapter.
    if (!fLayout.GetNewPageForNewChapter()) fPages->StartNewPage(false);
}

// Result categories leave the switch with a section and are written to chapter 0 below.
// Information categories write or collect their item inside the switch and return.
void GrReportWriteCycle::HandleItem(GrReportItem& item) {
    const int32_t category = item.GetCategory();
    const int32_t level = GrWCLevel(item);
    int32_t section = kNoSection;
    switch (category) {
        case GrReportCategory::kFix: section = 2; break;
        // A check of level 3 goes to the errors and one of level 2 to the warnings. Any other
        // level stays in the current section, so it causes no new heading.
        case GrReportCategory::kCheck: section = level == 3 ? 0 : level == 2 ? 1 : fSection; break;
        case GrReportCategory::kFailure: section = 5; break;
        case GrReportCategory::kAnticipatedFailure:
            // An anticipated failure of any other level is dropped from the report altogether.
            if (level != 3 && level != 2) return;
            section = level == 3 ? 5 : 4;
            break;
        // Without a category of their own, sign-offs are listed among the warnings;
        // WriteResultItem makes the same choice for the small icon.
        case GrReportCategory::kSignOff: section = fLayout.GetUseSignOffCategory() ? 3 : 1; break;
        case GrReportCategory::kColorInfo:
            if (!Includes(kColorChapter)) return;
            // A single entry without a colour space means there is nothing to list, so the item
            // supplies the text of an empty chapter instead. The other information chapters make
            // the same test with their own keys.
            if (item.GetEntryCount() == 1 && !HasItemValue(item, GName("ColorSpace"))) {
                WriteEmptyInfoChapter(item, kColorChapter);
                return;
            }
            EnterChapter(kColorChapter);
            // Leaving the section makes the next result item write its heading again.
            fSection = kNoSection;
            fColour.WriteColorInfoOfItem(item);
            return;
        case GrReportCategory::kFontInfo: WriteObjectInfoItem(item, GrReportObjectInfoChapters::kFontChapter); return;
        case GrReportCategory::kImageInfo: WriteObjectInfoItem(item, GrReportObjectInfoChapters::kImageChapter); return;
        case GrReportCategory::kOPIInfo: WriteObjectInfoItem(item, GrReportObjectInfoChapters::kOPIChapter); return;
        case GrReportCategory::kColourRetouchInfo:
            WriteObjectInfoItem(item, GrReportObjectInfoChapters::kLayerChapter);
            return;
        case GrReportCategory::kGeneralDocInfo:
        case GrReportCategory::kEngineFlavorInfo:
            // The first such item writes the whole chapter.
            if (!Includes(kFileInfoChapter) || fStarted[kFileInfoChapter]) return;
            EnterChapter(kFileInfoChapter);
            fSection = kNoSection;
            WriteFileInformationChapter();
            return;
        case GrReportCategory::kOutputIntentInfo:
            if (!Includes(kOutputIntentsChapter)) return;
            if (item.GetEntryCount() == 1 && !HasItemValue(item, GName("SubType")) &&
                !HasItemValue(item, GName("Keys"))) {
                WriteEmptyInfoChapter(item, kOutputIntentsChapter);
                return;
            }
            EnterChapter(kOutputIntentsChapter);
            fSection = kNoSection;
            fGeneral->WriteOutputIntents(item);
            return;
        case GrReportCategory::kPageBoxInfo:
            // Page box items are only gathered here. The chapter is written by
            // FinishPendingChapters once a later chapter is entered or the walk ends.
            if (Includes(kPageBoxesChapter)) fPageBoxes->Collect(item);
            return;
        default:
            // The other information chapters write their own rows.
            return;
    }
    if (!Includes(0)) return;
    // The chapter comes before the section because StartChapter resets fSection; in the other
    // order the heading would land above the chapter title and be forgotten.
    EnterChapter(0);
    if (section != kNoSection) EnterSection(section);
    WriteResultItem(item, category);
}

// fChapter is set before the pending chapters are finished, since FinishPendingChapters takes it
// as its upper bound. Further items of the same chapter return at once, so title and bookmark are
// written once.
void GrReportWriteCycle::EnterChapter(int32_t chapter) {
    if (fChapter == chapter) return;
    fChapter = chapter;
    FinishPendingChapters();
    StartChapter(chapter, false);
}

// Settles each chapter below the current one that has not been started. Entering chapter 5 with
// only chapter 0 started goes through 1 to 4: page boxes are written if collected, the workflow if
// there is one, and the rest are just marked.
void GrReportWriteCycle::FinishPendingChapters() {
    const int32_t current = fChapter;
    // fChapter is moved to each pending chapter in the loop so that pages started there carry the
    // right title. The destructor puts the caller's chapter back on leaving.
    struct Restore {
        int32_t& chapter;
        int32_t saved;
        ~Restore() { chapter = saved; }
    } restore{fChapter, current};
    for (int32_t i = 0; i < std::min(current, kChapterCount); ++i) {
        // An excluded chapter is marked as started too, so later passes skip it.
        if (fStarted[i] || !Includes(i)) {
            fStarted[i] = true;
            continue;
        }
        fChapter = i;
        if (i == kPageBoxesChapter && fPageBoxes->HasGroups()) {
            fPageBoxes->Write();
        } else if (i == kWorkflowChapter) {
            // The workflow chapter has no items of its own; it comes from the generator's certify
            // information and is opened only when there is something to show.
            if (GrReportGeneralChapters::HasWorkflowChapter(fGenerator.GetCertifyInfo())) {
                StartChapter(kWorkflowChapter, true);
                fGeneral->WriteWorkflow(*fGenerator.GetCertifyInfo());
            }
        } else {
            WriteEmptyVudurudizChapter(i);
        }
        // Set even when nothing was written, which keeps a chapter from being considered again.
        fStarted[i] = true;
    }
}

// Expects fChapter to equal the chapter already, because the title is taken from fChapter and only
// the bookmark and the space check use the argument. With a new page per chapter, the title is
// written by PageStarted and not here.
void GrReportWriteCycle::StartChapter(int32_t chapter, bool skipHeader) {
    fStarted[chapter] = true;
    fSection = kNoSection;
    if (fLayout.GetNewPageForNewChapter()) {
        fPages->StartNewPage(skipHeader);
    } else {
        const GrReportLayout::TextStyle& title = fLayout.GetChapterTitleStyle();
        // Leaves one title line of space above the title, except at the top of the body. With a
        // font size of 14 and a leading of 4, a current y of 500 becomes 482.
        if (fPages->GetCurrentY() != fPages->GetBody().top)
            fPages->SetCurrentY(fPages->GetCurrentY() - title.fontSize - title.fontLeading);
        // Too little room for the title and the start of the chapter moves both to a new page.
        // PageStarted writes no title in this mode, so the call below is still the only one.
        if (!fPages->HasSpaceForChapter(fLayout.GetChapter(LayoutChapter(chapter)).spaceNeeded))
            fPages->StartNewPage(true);
        WriteChapterTitle();
    }
    fLinks->AddChapterBookmark(ChapterTitle(chapter));
}

// With a new page per chapter, the title stands at the layout's fixed position and leaves the
// current y alone. Otherwise it is written in the text flow and the current y drops by one more
// title line.
void GrReportWriteCycle::WriteChapterTitle() {
    const GString title = ChapterTitle(fChapter);
    GtxTextBlock& block = *fPages->GetStyle(GrReportPageLayout::kChapterTitleStyle);
    if (fLayout.GetNewPageForNewChapter()) {
        block.PlaceLine(title, fLayout.GetChapterTitleAlignment(),
                        GtxPoint{fLayout.GetChapterTitleX(), fLayout.GetChapterTitleY()});
        return;
    }
    const GrReportLayout::TextStyle& style = fLayout.GetChapterTitleStyle();
    fPages->WriteFullWidthLine(title, GrReportPageLayout::kChapterTitleStyle, 0);
    fPages->SetCurrentY(fPages->GetCurrentY() - style.fontSize - style.fontLeading);
}

// In new page mode the title is repeated on every page of a chapter. The test against
// kChapterCount leaves out pages started while fChapter is kNoChapter.
void GrReportWriteCycle::PageStarted(bool skipHeader) {
    if (fLayout.GetNewPageForNewChapter() && fChapter < kChapterCount) WriteChapterTitle();
    if (!skipHeader) WriteTableHeader();
}

void GrReportWriteCycle::WriteTableHeader() {
    // The object information chapters write their own headers.
    if (fChapter < kChapterCount) fObjectInfo->WriteTableHeader(fChapter);
    if (fChapter == kColorChapter)
        fPages->WriteItemValueHeader(fLayout.GetChapter(GrReportLayout::kColorChapter).columns, 1);
}

// Takes the place of EnterChapter for an item that only says nothing was found. Earlier chapters
// are settled even if the layout leaves the empty chapter out, so the order holds either way.
void GrReportWriteCycle::WriteEmptyInfoChapter(GrReportItem& item, int32_t chapter) {
    fChapter = chapter;
    fStarted[chapter] = true;
    FinishPendingChapters();
    if (!fLayout.GetChapter(LayoutChapter(chapter)).includeWhenEmpty) return;
    StartChapter(chapter, true);
    GString text;
    // Chapter 8 is not among these, so its line is written with an empty text.
    if ((chapter >= 4 && chapter <= 7) || chapter == 9) item.BuildText(text, 0);
    WriteSubTitleLine(text);
}

// Places the item's links in column 0, raised from the current y by one body leading, and leaves
// the current y unchanged for the text that follows.
void GrReportWriteCycle::ColorBeginItem(const GrReportItem& item, int32_t occurrence) {
    const GTable<double>& columns = fLayout.GetChapter(GrReportLayout::kColorChapter).columns;
    fLinks->WriteObjectLinks(item, occurrence,
                             GPointBase<double>(GrWCColumnStart(columns, 0, fPages->GetBody().left),
                                                fPages->GetCurrentY() + fLayout.GetBodyStyle().fontLeading),
                             GrReportLinks::kLinkOnly);
}

// Leaves one empty body line between two items.
void GrReportWriteCycle::ColorEndItem() {
    const GrReportLayout::TextStyle& body = fLayout.GetBodyStyle();
    fPages->SetCurrentY(fPages->GetCurrentY() - body.fontSize - body.fontLeading);
}

// Runs from the start of column 1 to the right edge of the body, across the value column, and then
// moves the current y below the lowest line reached.
void GrReportWriteCycle::ColorWriteLine(const GString& text) {
    const GTable<double>& columns = fLayout.GetChapter(GrReportLayout::kColorChapter).columns;
    const GrReportLayout::Area& body = fPages->GetBody();
    const double reached = fPages->WriteParagraph(text, GrReportPageLayout::kBodyStyle,
                                                  GrWCColumnStart(columns, 1, body.left), body.right, body.bottom);
    fPages->SetCurrentY(reached - fPages->GetStyle(GrReportPageLayout::kBodyStyle)->LineGap());
}

void GrReportWriteCycle::ColorWriteRow(const GString& label, const GString& value) {
    fPages->WriteLabelValueRow(label, value, fLayout.GetChapter(GrReportLayout::kColorChapter).columns, 1);
}

// Falls back to a plain row when swatches are switched off or there is no colour space to fill the
// square with.
void GrReportWriteCycle::ColorWriteSwatchRow(const GString& label, const GString& value,
                                             GOColorSpaceResource* space) {
    if (!fLayout.GetIncludeColorSwatches() || !space) {
        ColorWriteRow(label, value);
        return;
    }
    const double size = fLayout.GetBodyStyle().fontSize;
    GTable<double> columns = fLayout.GetChapter(GrReportLayout::kColorChapter).columns;
    const double start = GrWCColumnStart(columns, 2, fPages->GetBody().left);
    // Index 4 is the start of column 2, the value column. With a start of 200 and a size of 10 the
    // value moves to 213, leaving the square 200 to 210 and a gap of 3. The table is a copy, so
    // the layout's own columns stay as they are.
    if (columns.Count() > 4) columns[4] = start + 1.3 * size;
    fPages->WriteLabelValueRow(label, value, columns, 1);
    // The row's lowest baseline lies one leading above the new current y.
    auto* square = new GOPath();
    auto* side = new GOSubPath();
    side->SetRectangle(GRectBase<double>(0, 0, size, size));
    square->AppendSubPath(side);
    square->SetStroked(true);
    square->SetFillRule(kGrWCFillNonZero);
    square->SetLineWidth(1.0);
    square->SetFillColor(GOColorSpec(space, space->CreateDefaultValue()));
    // The original square is freed on return; what goes on the page is the clone made with the
    // report's document.
    std::unique_ptr<GOPath> held(square);
    GOCloneStrategyDeepRes deep(fReport.GetGADoc(), 1);
    auto* copy = dynamic_cast<GOElement*>(square->Clone(deep));
    if (copy)
        fPages->PlaceElement(GPointBase<double>(start, fPages->GetCurrentY() + fLayout.GetBodyStyle().fontLeading),
                             copy);
}

// Writes a heading only when the section changes, so neighbouring items of one section share it.
void GrReportWriteCycle::EnterSection(int32_t section) {
    if (section == fSection) return;
    fSection = section;
    WriteSectionHeading(section);
}

// Only section 0 depends on the counts. Errors on pages 2 and 5 and in the document give
// kGrWCErrorsOnPagesAndDocument with the page list filled in; errors in the document alone give a
// text without a list.
GString GrReportWriteCycle::SectionHeading(int32_t section) const {
    static const int32_t kTexts[6] = {0, kGrWCWarnings, kGrWCFixes, kGrWCSignedOff, kGrWCNonCriticalFailures,
                                      kGrWCCriticalFailures};
    if (section != 0) return GStringTable::GetString(kTexts[section]);
    const ReportItemCounts& counts = fGenerator.GetCounts();
    const bool several = counts.pagesWithErrors.Count() > 1;
    int32_t text = kGrWCErrorsInDocument;
    if (counts.errorOnPage && counts.errorOnDocument)
        text = several ? kGrWCErrorsOnPagesAndDocument : kGrWCErrorsOnPageAndDocument;
    else if (counts.errorOnPage)
        text = several ? kGrWCErrorsOnPages : kGrWCErrorsOnPage;
    GString heading = GStringTable::GetString(text);
    if (text != kGrWCErrorsInDocument) heading.Substitute(FormatPageSet(counts.pagesWithErrors, kGrWCPageSetLimit));
    return heading;
}

// Places the heading text first, since the icon is centred on the height the text turns out to
// have. Needs a section from 0 to 5.
void GrReportWriteCycle::WriteSectionHeading(int32_t section) {
    if (!fLayout.GetHaveSubTitles()) return;
    const GrReportLayout::Area& body = fPages->GetBody();
    const GTable<double>& columns = fLayout.GetChapter(GrReportLayout::kPreflightChapter).columns;
    GtxTextBlock& block = *fPages->GetStyle(GrReportPageLayout::kSubTitleStyle);
    block.SetColour(fLayout.GetCategoryColor(kGrWCSectionColors[section]));
    fPages->SetCurrentY(fPages->GetCurrentY() - fLayout.GetExtraSpacingBefore());
    const GString heading = SectionHeading(section);
    const double x0 = GrWCColumnStart(columns, 3, body.left);
    const double x1 = GrWCColumnEnd(columns, 3, body.right);
    const int32_t icon = kGrWCSectionIcons[section];
    double reached = fPages->GetCurrentY();
    if (fPages->HasIcon(icon)) {
        const GRectBase<double> box = fPages->IconBox(icon);
        const auto place = [&](double& iconBottom) {
            GtxTextBlock& style = *fPages->GetStyle(GrReportPageLayout::kSubTitleStyle);
            GtxTextBlock::Placed placed;
            style.PlaceInBoxCollect(heading, GtxPlacementKind{1, 0},
                                    GtxTextBox{x0, GrReportPageLayout::kNoBottom, x1, fPages->GetCurrentY()},
                                    placed, reached);
            // Centres the icon on the text. If the text runs from 500 down to 470 and the icon is
            // 20 high, its bottom is (970 - 20) / 2 = 475, so it covers 475 to 495 around the
            // middle at 485.
            iconBottom = (fPages->GetCurrentY() + reached - (box.top - box.bottom)) / 2;
            return placed;
        };
        double bottom = 0;
        GtxTextBlock::Placed placed = place(bottom);
        // If the icon would go below the body, the placed text is taken back and heading and icon
        // are set again on a new page, so they are not separated. The colour is set again since
        // the subtitle style is shared.
        if (bottom < body.bottom) {
            fPages->GetStyle(GrReportPageLayout::kSubTitleStyle)->RemovePlaced(placed);
            fPages->StartNewPage(true);
            fPages->GetStyle(GrReportPageLayout::kSubTitleStyle)
                ->SetColour(fLayout.GetCategoryColor(kGrWCSectionColors[section]));
            fPages->SetCurrentY(fPages->GetCurrentY() - fLayout.GetExtraSpacingBefore());
            place(bottom);
        }
        const double left = GrWCColumnStart(columns, 0, body.left);
        const double right = GrWCColumnEnd(columns, 2, left);
        GRectBase<double> placedBox;
        // Centres the icon between the start of column 0 and the end of column 2: from 50 to 110,
        // an icon 20 wide starts at 70.
        fPages->PlaceIcon(icon, GPointBase<double>((left + right - (box.right - box.left)) / 2, bottom), placedBox);
    } else {
        reached = fPages->WriteParagraph(heading, GrReportPageLayout::kSubTitleStyle, x0, x1, body.bottom);
    }
    fPages->SetCurrentY(reached - fPages->GetStyle(GrReportPageLayout::kSubTitleStyle)->LineGap() -
                        fLayout.GetExtraSpacingAfter());
}

// Sets the neutral colour first because the shared subtitle style may still have the colour of a
// section heading.
void GrReportWriteCycle::WriteSubTitleLine(const GString& text) {
    fPages->GetStyle(GrReportPageLayout::kSubTitleStyle)
        ->SetColour(fLayout.GetCategoryColor(GrReportLayout::kNeutralColor));
    fPages->SetCurrentY(fPages->GetCurrentY() - fLayout.GetExtraSpacingBefore());
    fPages->WriteFullWidthLine(text, GrReportPageLayout::kSubTitleStyle, fLayout.GetExtraSpacingAfter());
}

// Only the preflight chapter reports that nothing was found; for any other chapter this does
// nothing.
void GrReportWriteCycle::WriteEmptyVudurudizChapter(int32_t chapter) {
    if (chapter != 0 || !fLayout.GetChapter(GrReportLayout::kPreflightChapter).includeWhenEmpty) return;
    StartChapter(0, true);
    WriteSubTitleLine(GStringTable::GetString(kGrWCNothingFound));
}

// Writes the text before links and icon, then uses the current y as WriteParagraph left it, so all
// three line up. The current y moves below the text only at the end.
void GrReportWriteCycle::WriteResultItem(GrReportItem& item, int32_t category) {
    const GrReportLayout::Area& body = fPages->GetBody();
    const GTable<double>& columns = fLayout.GetChapter(GrReportLayout::kPreflightChapter).columns;
    GString text;
    item.GetText(text);
    const double reached = fPages->WriteParagraph(text, GrReportPageLayout::kBodyStyle,
                                                  GrWCColumnStart(columns, 3, body.left),
                                                  GrWCColumnEnd(columns, 3, body.right), body.bottom);
    const double after = reached - fPages->GetStyle(GrReportPageLayout::kBodyStyle)->LineGap();
    // One font size below the current y: with y at 500 and a size of 10, links and icon are placed
    // at 490.
    const double linkY = fPages->GetCurrentY() - fLayout.GetBodyStyle().fontSize;
    fLinks->WriteObjectLinks(item, -1, GPointBase<double>(GrWCColumnStart(columns, 0, body.left), linkY),
                             GrReportLinks::kLinkAndPrivate);
    fLinks->WriteHelpLink(item, GPointBase<double>(GrWCColumnStart(columns, 1, body.left), linkY));
    const int32_t level = GrWCLevel(item);
    int32_t icon = -1;
    switch (category) {
        case GrReportCategory::kFix: icon = GrReportLayout::kFixSmallIcon; break;
        case GrReportCategory::kFailure: icon = GrReportLayout::kFailureSmallIcon; break;
        case GrReportCategory::kSignOff:
            icon = fLayout.GetUseSignOffCategory() ? GrReportLayout::kSignOffSmallIcon : GrReportLayout::kWarningSmallIcon;
            break;
        default:
            // Checks and anticipated failures take their icon from the level; one that is neither
            // 2 nor 3 is written without an icon.
            icon = level == 2 ? GrReportLayout::kWarningSmallIcon : level == 3 ? GrReportLayout::kErrorSmallIcon : -1;
    }
    GRectBase<double> placed;
    if (icon >= 0) fPages->PlaceIcon(icon, GPointBase<double>(GrWCColumnStart(columns, 2, body.left), linkY), placed);
    fPages->SetCurrentY(after);
}

void GrReportWriteCycle::WriteObjectInfoItem(GrReportItem& item, int32_t chapter) {
    if (!Includes(chapter)) return;
    if (item.GetEntryCount() == 1 && !HasItemValue(item, GName(GrReportObjectInfoChapters::MainKey(chapter)))) {
        WriteEmptyInfoChapter(item, chapter);
        return;
    }
    // Has to be read before EnterChapter, which changes fChapter.
    const bool fresh = fChapter != chapter;
    EnterChapter(chapter);
    fSection = kNoSection;
    // A chapter that does not start its own page has its header below the title.
    if (fresh && !fLayout.GetNewPageForNewChapter()) fObjectInfo->WriteTableHeader(chapter);
    switch (chapter) {
        case GrReportObjectInfoChapters::kFontChapter: fObjectInfo->WriteFontItem(item); break;
        case GrReportObjectInfoChapters::kImageChapter: fObjectInfo->WriteImageItem(item); break;
        case GrReportObjectInfoChapters::kOPIChapter: fObjectInfo->WriteOPIItem(item); break;
        default: fObjectInfo->WriteLayerItem(item); break;
    }
}

// Gathers the facts of the run and the document items in one go, since HandleItem calls this for
// the first matching item and ignores later ones.
void GrReportWriteCycle::WriteFileInformationChapter() {
    GrReportGeneralChapters::RunFacts facts;
    facts.host = fHost;
    facts.flavor = fFlavor;
    facts.time = fTimeText;
    facts.application = fSetting.applicationText;
    facts.profile = fGenerator.GetProfile();
    // The workflow status can be read only from an open source document that holds a certified
    // profile; otherwise the certified facts keep their defaults.
    if (fSetting.source.IsValid()) {
        std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(fSetting.source));
        if (data && data->GetCertifiedProfile()) {
            facts.certified = true;
            facts.workflowStatus = GStringTable::GetString(CertifyStatusTextId(data->GetCertifiedStatus()));
        }
    }
    GrReportGeneralChapters::DocumentItems items;
    for (int32_t i = 0; i < fGenerator.GetItemCount(); ++i) {
        const GrReportItem& item = *fGenerator.GetItem(i);
        if (item.GetCategory() != GrReportCategory::kGeneralDocInfo) continue;
        // The first item with a key wins, and one item may fill several of these places. The
        // pointers refer to the generator's items and are not owned.
        if (!items.fileInfo && HasItemValue(item, GName("FileInfo"))) items.fileInfo = &item;
        if (!items.pageRange && HasItemValue(item, GName("PageRange"))) items.pageRange = &item;
        if (!items.compressed && HasItemValue(item, GName("IsCompressed"))) items.compressed = &item;
    }
    fGeneral->WriteFileInformation(facts, items);
}
