/*
 * Flows text down a body area: y falls from the body's top, and text that does not fit above the
 * bottom closes the current page and starts another. The first StartNewPage also builds the
 * template page at index 0 of the report, with icons, fonts and footer, and the pages after it
 * copy its entries. The text blocks in fStyles exist only from then on, so the writing methods
 * need a started page. WriteTableRow and WriteParagraph return the y they reached and leave the
 * step below it to the caller; the label, header and full-width writers take that step themselves.
 */
#include "GrReportPageLayout.h"

#include <algorithm>

#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAObject.h"
#include "GAShallowCloneStrategy.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOCloneStrategyShallow.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOFontResource.h"
#include "GOText.h"
#include "GOVChangePosition.h"
#include "GStringTable.h"
#include "GrPDFReportAltFontHolder.h"
#include "GrSystemFallbackFonts.h"
#include "GtxTextBlock.h"
#include "ReportFontManager.h"

namespace {

constexpr int32_t kGrPLItemText = 45046;
constexpr int32_t kGrPLValueText = 45047;
constexpr int32_t kGrPLGeneratedForText = 45032;
// Start of the running minimum over a row's cells; it lies above any page coordinate, so the first
// cell's y replaces it.
constexpr double kGrPLRowStart = 1e37;

// The page settings of the icons, in the order of the layout's icons.
const GrReportLayout::Icon kGrPLIcons[] = {
    GrReportLayout::kFixBigIcon,      GrReportLayout::kSignOffBigIcon,   GrReportLayout::kWarningBigIcon,
    GrReportLayout::kErrorBigIcon,    GrReportLayout::kFailureBigIcon,   GrReportLayout::kFixSmallIcon,
    GrReportLayout::kSignOffSmallIcon, GrReportLayout::kWarningSmallIcon, GrReportLayout::kErrorSmallIcon,
    GrReportLayout::kFailureSmallIcon, GrReportLayout::kWebHelpLinkIcon,  GrReportLayout::kObjectLinkIcon};

bool GrPLFileExists(const GPathName& path) {
    return !path.GetString().IsEmpty() && GFileSystem::FileExistsNoThrow(path);
}

// Template paths name the same file when their texts are equal: the file
// system tells case apart.
bool GrPLSameFile(const GPathName& a, const GPathName& b) {
    return !a.GetString().IsEmpty() && a.GetString() == b.GetString();
}

// A template page whose content was not read completely would never be
// written back, so the report text of every page would be lost.
bool GrPLContentIsComplete(GOPage& page) {
    GOContent* content = page.GetContent();
    return content && content->IsLoaded() && !content->HasProblemCode(GOContentParser::kProblemElementSkipped);
}

}  // namespace

// The page number counts from 1 while GetPage counts from 0. The search ends at the first graphic
// element, so further elements on that page are ignored. The caller owns the clone.
GOElement* LoadTemplateIcon(GODocument& icons, int32_t pageNumber, GOCloneStrategy& strategy) {
    if (pageNumber < 1 || pageNumber > icons.GetPageCount()) return nullptr;
    const GSharedObject<GOPage> page = icons.GetPage(pageNumber - 1);
    GOContent* content = page->GetContent();
    for (int32_t i = 0; content && i < content->GetCount(); ++i) {
        if (auto* element = dynamic_cast<GOElement*>(content->GetAt(i)))
            return dynamic_cast<GOElement*>(element->Clone(strategy));
    }
    return nullptr;
}

// fBody is a copy of the layout's body area because its bottom may be raised here; the page breaks
// go by the copy.
GrReportPageLayout::GrReportPageLayout(GODocument& report, const GrReportLayout& layout, const GPathName& layoutPath)
    : fReport(report),
      fLayout(layout),
      fBody(layout.GetBodyArea()),
      fLayoutPath(layoutPath),
      fIconClone(new GOCloneStrategyShallow()) {
    // Rows fit while their last baseline is on or above the bottom, so a
    // bottom on the footer's top leaves the last line's descenders on the
    // footer's first line.
    double footerTop = layout.GetFooterArea().top;
    // One non-empty generated-for text is enough to bring in the personal footer, and the higher
    // of the two footer tops then counts.
    bool personal = false;
    for (int32_t i = 0; i < 3; ++i) personal = personal || !layout.GetGeneratedFor(i).IsEmpty();
    if (personal) footerTop = std::max(footerTop, layout.GetPersonalFooterArea().top);
    const double blank = layout.GetBodyStyle().fontSize + layout.GetBodyStyle().fontLeading;
    // With a footer top of 60, font size 10 and leading 2, a body bottom of 50 is raised to 72,
    // while one of 90 stays. A footer whose top plus the blank line is not below the body's top
    // leaves the body alone, since raising the bottom would leave no room for text.
    if (footerTop + blank < fBody.top) fBody.bottom = std::max(fBody.bottom, footerTop + blank);
}

// The text blocks go before the pages they were pointed at. The icons and then the template
// document follow as members, in reverse order of declaration.
GrReportPageLayout::~GrReportPageLayout() {
    for (auto& style : fStyles) style.reset();
    fCurrentPage = nullptr;
    fTemplatePage = nullptr;
}

// With the layout at /layouts/a.xml, "icons.pdf" becomes /layouts/icons.pdf. GrPLSameFile compares
// plain texts, so the paths given to it must all come through here.
GPathName GrReportPageLayout::ResolveTemplatePath(const GPathName& path) const {
    if (path.GetString().IsEmpty() || !path.IsRelative()) return path;
    GPathName resolved = fLayoutPath.GetParent();
    resolved.Append(path);
    return resolved;
}

const GrReportLayout::TextStyle& GrReportPageLayout::GetTextStyle(int32_t style) const {
    switch (style) {
        case kChapterTitleStyle: return fLayout.GetChapterTitleStyle();
        case kSubTitleStyle: return fLayout.GetSubTitleStyle();
        case kTableHeaderStyle: return fLayout.GetTableHeaderStyle();
        default: return fLayout.GetBodyStyle();
    }
}

// The document is handed out through the reference as soon as it is open, so the caller owns it
// even when a later icon throws. If opening itself fails, the caller's pointer stays as it was.
void GrReportPageLayout::LoadIcons(GODocument*& iconDocument) {
    const GPathName path = ResolveTemplatePath(fLayout.GetIconTemplatesPath());
    if (!GrPLFileExists(path)) return;
    try {
        iconDocument = new GODocument(path);
        GOCloneStrategyMergeRes merge(fReport.GetGADoc());
        for (GrReportLayout::Icon icon : kGrPLIcons)
            fIcons[icon].reset(LoadTemplateIcon(*iconDocument, fLayout.GetIconPage(icon), merge));
    } catch (const GException&) {
        // The icons loaded so far stay; the others are missing.
    }
}

// The caller owns the returned document. With `fromIcons` true it is the icon document passed in,
// and the caller must give up its other hold on it. A missing file, a page number out of range,
// incomplete content or an exception all lead to the blank page.
GODocument* GrReportPageLayout::OpenPageTemplate(GODocument* iconDocument, const GPathName& iconPath,
                                                 bool& fromIcons, GSharedObject<GOPage>& page) {
    fromIcons = false;
    fTemplateIsBlank = false;
    const GPathName path = ResolveTemplatePath(fLayout.GetPageTemplatePath());
    if (GrPLFileExists(path)) {
        GODocument* document = nullptr;
        try {
            if (iconDocument && GrPLSameFile(path, iconPath)) {
                document = iconDocument;
                fromIcons = true;
            } else {
                document = new GODocument(path);
            }
            const int32_t index = fLayout.GetPageTemplatePage() - 1;
            if (index >= 0 && index < document->GetPageCount()) {
                page = document->GetPage(index);
                if (GrPLContentIsComplete(*page)) return document;
            }
        } catch (const GException&) {
            // An unreadable template gives the blank page.
        }
        // The page reference goes before its document is deleted. An icon document is not deleted,
        // because the caller still owns it, and clearing `fromIcons` tells the caller so.
        page = nullptr;
        if (!fromIcons) delete document;
        fromIcons = false;
    }
    fTemplateIsBlank = true;
    GODocument* blank = new GODocument(true);
    blank->InsertNewPage(0, GRectBase<double>(0, 0, kBlankWidth, kBlankHeight));
    page = blank->GetPage(0);
    return blank;
}

void GrReportPageLayout::LoadTemplateFonts(std::unique_ptr<GODocument>& iconDocument, const GPathName& iconPath,
                                           const GPathName& pagePath) {
    const GPathName path = ResolveTemplatePath(fLayout.GetFontTemplatesPath());
    if (!fFontManager || !GrPLFileExists(path)) return;
    try {
        // A document already open for another template is handed over: its
        // pages have been copied, and the manager keeps what it reads.
        std::unique_ptr<GODocument>* owner = nullptr;
        // Holds a document opened only for the fonts; when the font page number is out of range,
        // it is deleted on leaving the block.
        std::unique_ptr<GODocument> opened;
        // The blank flag matters when the page template could not be used: the path may still
        // equal the font path, but fTemplateDocument then holds the blank page and not that file.
        if (iconDocument && GrPLSameFile(path, iconPath))
            owner = &iconDocument;
        else if (fTemplateDocument && !fTemplateIsBlank && GrPLSameFile(path, pagePath))
            owner = &fTemplateDocument;
        else if (fTemplateDocument && fTemplateFromIcons && GrPLSameFile(path, iconPath))
            owner = &fTemplateDocument;
        else {
            opened.reset(new GODocument(path));
            owner = &opened;
        }
        const int32_t page = fLayout.GetFontTemplatesPage();
        if (page >= 1 && page <= (*owner)->GetPageCount()) fFontManager->LoadFontTemplates(owner->release(), true);
    } catch (const GException&) {
        // The report does without template fonts.
    }
}

// A deep copy brings the template page over from another document; a shallow one lets the report's
// pages share the template page's content and resources.
void GrReportPageLayout::CopyPageEntries(const GOPage& from, GOPage& to, bool deep) {
    GADeepCloneStrategy deepClone;
    GAShallowCloneStrategy shallowClone;
    GACloneStrategy& strategy = deep ? static_cast<GACloneStrategy&>(deepClone) : shallowClone;
    const GADict& target = to.GetDict();
    GADictIterator entries(from.GetDict());
    GName key("");
    GAObject value;
    while (entries.Next(key, value)) {
        // The target keeps the parent it got when it was inserted. The source's parent belongs to
        // another place in a page tree, and cloning it deeply could pull that tree along.
        if (key == GName("Parent")) continue;
        GAObject copy(value);
        copy.Clone(strategy, target.GetDoc());
        target.Put(key, copy);
    }
    // Annotations are per page: a shared array would show the first page's
    // links on every page.
    GAObject annots;
    target.Get(annots, GName("Annots"));
    if (annots.IsValid()) {
        GAObject own(annots);
        own.Clone(deepClone, target.GetDoc());
        target.Put(GName("Annots"), own);
    }
    // The entries were replaced directly in the dictionary, so content the page object may have
    // read before no longer matches them.
    to.ForgetContent();
}

// The order matters: icons first, as the page template may sit in the same file; the page copy
// before the fonts, as loading them may give the template document away; the fonts before the
// footer, which is written with one of them.
void GrReportPageLayout::PrepareTemplatePage() {
    if (fTemplatePage) return;
    const GPathName iconPath = ResolveTemplatePath(fLayout.GetIconTemplatesPath());
    GODocument* iconDocument = nullptr;
    LoadIcons(iconDocument);
    std::unique_ptr<GODocument> ownIcons(iconDocument);

    bool fromIcons = false;
    GSharedObject<GOPage> source;
    GODocument* templateDocument = OpenPageTemplate(iconDocument, iconPath, fromIcons, source);
    // Both owners would otherwise delete the same document.
    if (fromIcons) ownIcons.release();
    fTemplateDocument.reset(templateDocument);
    fTemplateFromIcons = fromIcons;

    fReport.InsertNewPage(0, source->GetBox(GOPage::kMediaBox, false));
    fTemplatePage = fReport.GetPage(0);
    CopyPageEntries(*source, *fTemplatePage, true);
    // Lets go of the source page before LoadTemplateFonts may hand its document to the font
    // manager.
    source = nullptr;

    LoadTemplateFonts(ownIcons, iconPath, ResolveTemplatePath(fLayout.GetPageTemplatePath()));
    // Must follow the order of the Font enum, which puts the subtitle before the chapter title,
    // unlike the Style enum.
    const GString* names[kFontCount] = {&fLayout.GetBodyStyle().fontName, &fLayout.GetSubTitleStyle().fontName,
                                        &fLayout.GetChapterTitleStyle().fontName, &fLayout.GetFooterStyle().fontName,
                                        &fLayout.GetTableHeaderStyle().fontName};
    for (int32_t i = 0; i < kFontCount; ++i) fFonts[i] = fFontManager ? fFontManager->GetFont(*names[i], true) : nullptr;
    WriteFooter();
}

void GrReportPageLayout::WriteFooter() {
    const GrReportLayout::TextStyle& style = fLayout.GetFooterStyle();
    GtxTextBlock footer(&fReport, fTemplatePage->GetIndex(), fFonts[kFooterFont], style.fontSize, style.fontColor);
    footer.SetLineGap(style.fontLeading);
    footer.SetFontIterator(new GrReportFallbackFontIterator(fReport.GetGADoc()), true);
    const GrReportLayout::Area& area = fLayout.GetFooterArea();
    const GtxPlacementKind kind{1, 0};
    double y = area.top;
    bool first = true;
    for (const GString* text : {&fFooter.reportFor, &fFooter.profile, &fFooter.vudurudized, &fFooter.generatedBy}) {
        if (text->IsEmpty()) continue;
        // If a text ends at y 50 and the gap is 2, the next one starts at 48. Skipped empty texts
        // take no height, and the first text written starts at the area's top whichever it is.
        const double top = first ? area.top : y - footer.LineGap();
        footer.PlaceInBox(*text, kind, GtxTextBox{area.left, kNoBottom, area.right, top}, y);
        first = false;
    }
    bool personal = false;
    for (int32_t i = 0; i < 3; ++i) personal = personal || !fLayout.GetGeneratedFor(i).IsEmpty();
    if (personal) {
        const GrReportLayout::Area& own = fLayout.GetPersonalFooterArea();
        y = footer.PlaceLine(GStringTable::GetString(kGrPLGeneratedForText), 0, GtxPoint{own.left, own.top});
        for (int32_t i = 0; i < 3; ++i) {
            if (fLayout.GetGeneratedFor(i).IsEmpty()) continue;
            footer.PlaceInBox(fLayout.GetGeneratedFor(i), kind,
                              GtxTextBox{own.left, kNoBottom, own.right, y - footer.LineGap()}, y);
        }
    }
    // The footer must be in the page's entries before StartNewPage copies them; text still held
    // only by the content object would not reach the copies.
    fTemplatePage->WriteContent(true);
    fTemplatePage->ReleaseCaches();
}

// The blocks are made together on the first page and afterwards only pointed at the new one, so
// testing the body block answers for the rest.
void GrReportPageLayout::MakeStyles() {
    const int32_t index = fCurrentPage->GetIndex();
    if (fStyles[kBodyStyle]) {
        for (auto& style : fStyles) style->SetPageIndex(index);
        return;
    }
    // Translates a style index to a font index, as the two enums differ in order: style 1, the
    // chapter title, uses font 2.
    const int32_t fonts[kStyleCount] = {kBodyFont, kChapterTitleFont, kSubTitleFont, kTableHeaderFont};
    for (int32_t i = 0; i < kStyleCount; ++i) {
        const GrReportLayout::TextStyle& style = GetTextStyle(i);
        const GOColorSpec& colour =
            i == kSubTitleStyle ? fLayout.GetCategoryColor(GrReportLayout::kNeutralColor) : style.fontColor;
        fStyles[i].reset(new GtxTextBlock(&fReport, index, fFonts[fonts[i]], style.fontSize, colour));
        fStyles[i]->SetLineGap(style.fontLeading);
        fStyles[i]->SetFontIterator(new GrReportFallbackFontIterator(fReport.GetGADoc()), true);
    }
}

// StartNewPage closes only the page before it, and the destructor writes nothing, so the report's
// last page needs a call of its own.
void GrReportPageLayout::FinishPage() {
    if (!fCurrentPage) return;
    fCurrentPage->WriteContent(true);
    // A finished page is not written on again; what it made of its entries goes.
    fCurrentPage->ReleaseCaches();
    fCurrentPage = nullptr;
}

void GrReportPageLayout::StartNewPage(bool skipHeader) {
    FinishPage();
    PrepareTemplatePage();
    // Read after PrepareTemplatePage, which inserts the template at 0 on the first call: in an
    // empty report the first written page gets index 1.
    const int32_t index = fReport.GetPageCount();
    fReport.InsertNewPage(index, fTemplatePage->GetBox(GOPage::kMediaBox, false));
    fCurrentPage = fReport.GetPage(index);
    CopyPageEntries(*fTemplatePage, *fCurrentPage, false);
    fLeftX = GetBody().left;
    fCurrentY = GetBody().top;
    MakeStyles();
    // Comes last because the handler may write with the styles and move the current y. What it
    // writes has to fit on the fresh page, or another page is started and the handler is called
    // again.
    if (fPageStarted) fPageStarted(skipHeader);
}

double GrReportPageLayout::WriteTableRow(const GTable<GString>& cells, const GTable<double>& columns,
                                         int32_t firstColumn, int32_t style, int32_t alignment) {
    GtxTextBlock& block = *fStyles[style];
    const GtxPlacementKind kind{1, alignment};
    // Columns are pairs of start and end: with {50, 200, 210, 400} and firstColumn 1, cell 0 spans
    // 210 to 400. A column beyond the table takes the body's edges. The top is read from fCurrentY
    // at the call, so the same lambda serves the new page.
    const auto columnBox = [&](int32_t i, double bottom) {
        const int32_t column = firstColumn + i;
        const double start = 2 * column < columns.Count() ? columns[2 * column] : GetBody().left;
        const double end = 2 * column + 1 < columns.Count() ? columns[2 * column + 1] : GetBody().right;
        return GtxTextBox{start, bottom, end, fCurrentY};
    };
    GtxTextBlock::Placed row;
    double lowest = kGrPLRowStart;
    bool fits = fCurrentY >= GetBody().bottom;
    for (int32_t i = 0; fits && i < cells.Count(); ++i) {
        GtxTextBlock::Placed placed;
        double reached = fCurrentY;
        fits = block.PlaceInBoxCollect(cells[i], kind, columnBox(i, GetBody().bottom), placed, reached);
        // Collected even when the cell did not fit, so that its partly placed text is taken back
        // too.
        row.insert(row.end(), placed.begin(), placed.end());
        if (fits) lowest = std::min(lowest, reached);
    }
    if (fits) return lowest;
    // Has to come before StartNewPage, which writes the old page out.
    block.RemovePlaced(row);
    StartNewPage(false);
    GtxTextBlock& fresh = *fStyles[style];
    lowest = kGrPLRowStart;
    for (int32_t i = 0; i < cells.Count(); ++i) {
        // An empty cell places nothing; its box bottom is no row's end.
        if (cells[i].IsEmpty()) continue;
        double reached = fCurrentY;
        // No bottom limit here: a row taller than the body runs below it instead of starting pages
        // without end.
        fresh.PlaceInBox(cells[i], kind, columnBox(i, kNoBottom), reached);
        lowest = std::min(lowest, reached);
    }
    return lowest;
}

// `bottom` limits only the attempt on the current page. After a break the text starts at the y the
// page handler left, in the same x range.
double GrReportPageLayout::WriteParagraph(const GString& text, int32_t style, double x0, double x1, double bottom) {
    const GtxPlacementKind kind{1, 0};
    double reached = fCurrentY;
    if (fCurrentY >= bottom) {
        GtxTextBlock::Placed placed;
        if (fStyles[style]->PlaceInBoxCollect(text, kind, GtxTextBox{x0, bottom, x1, fCurrentY}, placed, reached))
            return reached;
        fStyles[style]->RemovePlaced(placed);
    }
    StartNewPage(false);
    fStyles[style]->PlaceInBox(text, kind, GtxTextBox{x0, kNoBottom, x1, fCurrentY}, reached);
    return reached;
}

void GrReportPageLayout::WriteFullWidthLine(const GString& text, int32_t style, double extraGap) {
    const double reached = WriteParagraph(text, style, GetBody().left, GetBody().right, GetBody().bottom);
    // With 500 reached, a gap of 3 and an extra gap of 6, the next text starts at 491.
    fCurrentY = reached - fStyles[style]->LineGap() - extraGap;
}

double GrReportPageLayout::TextWidth(const GString& text, int32_t style) const {
    GtxTextBlock* block = fStyles[style].get();
    if (!block || text.IsEmpty()) return 0;
    GtxTextBlock::Runs runs;
    block->SplitIntoRuns(text, runs);
    if (runs.empty()) return 0;
    // Measured as the block measures a line: from the first run's start
    // point to the last run's end point.
    GOTextBase::Point start, end, unused;
    runs.front()->GetStartAndEndPoints(start, unused);
    runs.back()->GetStartAndEndPoints(unused, end);
    return end.x - start.x;
}

void GrReportPageLayout::WriteLabelValueRow(const GString& label, const GString& value, const GTable<double>& columns,
                                            int32_t firstColumn, const GString* empty) {
    GTable<GString> cells;
    cells.Append(label);
    cells.Append(value.IsEmpty() && empty ? *empty : value);
    const double lowest = WriteTableRow(cells, columns, firstColumn, kBodyStyle, 0);
    fCurrentY = lowest - fStyles[kBodyStyle]->LineGap();
}

void GrReportPageLayout::WriteItemValueHeader(const GTable<double>& columns, int32_t firstColumn) {
    GTable<GString> cells;
    cells.Append(GStringTable::GetString(kGrPLItemText));
    cells.Append(GStringTable::GetString(kGrPLValueText));
    const double lowest = WriteTableRow(cells, columns, firstColumn, kTableHeaderStyle, 0);
    fCurrentY = lowest - fStyles[kTableHeaderStyle]->LineGap();
}

// Needs a current page and a non-null element. A box with its corner at (10, 20) and a position of
// (100, 200) gives a shift of (90, 180); the box is then measured again for the result.
GRectBase<double> GrReportPageLayout::PlaceElement(const GPointBase<double>& position, GOElement* element) {
    std::unique_ptr<GOElement> held(element);
    GRectBase<double> box;
    element->GetBoundingBox(box);
    GOVChangePosition::MoveElement(*element, GPointBase<double>(position.x - box.left, position.y - box.bottom));
    element->GetBoundingBox(box);
    fCurrentPage->GetContent()->Append(held.release());
    return box;
}

GRectBase<double> GrReportPageLayout::IconBox(int32_t icon) const {
    GRectBase<double> box;
    if (fIcons[icon]) fIcons[icon]->GetBoundingBox(box);
    return box;
}

// Places a clone, so the loaded icon stays available for further placements. `placed` is left
// untouched when the result is false.
bool GrReportPageLayout::PlaceIcon(int32_t icon, const GPointBase<double>& position, GRectBase<double>& placed) {
    if (!fIcons[icon] || !fCurrentPage) return false;
    auto* copy = dynamic_cast<GOElement*>(fIcons[icon]->Clone(*fIconClone));
    if (!copy) return false;
    placed = PlaceElement(position, copy);
    return true;
}

// With a body from 780 down to 80 and the current y at 255, 175 of 700 is free, or 25 percent:
// enough for 25, not for 30. A body without height answers true, which also avoids dividing by
// zero.
bool GrReportPageLayout::HasSpaceForChapter(double needed) const {
    const GrReportLayout::Area& body = GetBody();
    const double height = body.top - body.bottom;
    if (height <= 0) return true;
    return (fCurrentY - body.bottom) * 100.0 / height >= needed;
}
