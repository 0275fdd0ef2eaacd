/*
 * Groups pages by their set of page boxes and writes one block per distinct set, so pages with
 * equal boxes share one block. Collect has to see the items first: it reads the boxes of each
 * entry and adds the page number to the group of that set. Write then starts the chapter through
 * the callback and goes through the groups. Each block holds two diagrams side by side, a table of
 * sizes, the page list, the media box origin and the rotation. All of it is placed from the page
 * layout's current y, which moves down after each piece.
 */
#include "GrReportPageBoxesChapter.h"

#include <algorithm>
#include <utility>

#include "GName.h"
#include "GOContent.h"
#include "GOPage.h"
#include "GRectBase.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUnits.h"
#include "GrReportItem.h"
#include "GrReportLayout.h"
#include "GrReportPageLayout.h"
#include "GrValue.h"
#include "GrValueNumber.h"
#include "GrValueRect.h"
#include "GrValueWithUnit.h"
#include "GtxTextBlock.h"
#include "PageBoxDiagram.h"
#include "ReportCertifyStatus.h"

namespace {

constexpr int32_t kGrPBDefinedBoxes = 45317;
constexpr int32_t kGrPBEffectiveBoxes = 45318;
constexpr int32_t kGrPBDefinedForPage = 45324;
constexpr int32_t kGrPBDefinedForPages = 45325;
constexpr int32_t kGrPBMediaStartsAt = 45329;
constexpr int32_t kGrPBPageBox = 45330;
constexpr int32_t kGrPBDefinedSize = 45331;
constexpr int32_t kGrPBEffectiveSize = 45332;
constexpr int32_t kGrPBSize = 45333;
constexpr int32_t kGrPBNotDefined = 45334;
constexpr int32_t kGrPBLengthPrecision = 2;

// The slots of the occurrence's keys.
const struct {
    // Ties the key of each box in an entry to its slot. The printed order does not depend on this
    // table.
    const char* key;
    int32_t slot;
} kGrPBKeys[PageBoxSet::kSlotCount] = {{"ArtBox", PageBoxSet::kArtBox},
                                       {"BleedBox", PageBoxSet::kBleedBox},
                                       {"CropBox", PageBoxSet::kCropBox},
                                       {"MediaBox", PageBoxSet::kMediaBox},
                                       {"TrimBox", PageBoxSet::kTrimBox}};

// The table rows: label text and slot.
const struct {
    // The order here is the printed order of the size table, media box first; it may change
    // without touching the slots.
    int32_t text;
    int32_t slot;
} kGrPBRows[PageBoxSet::kSlotCount] = {{45335, PageBoxSet::kMediaBox},
                                       {45336, PageBoxSet::kCropBox},
                                       {45337, PageBoxSet::kTrimBox},
                                       {45338, PageBoxSet::kBleedBox},
                                       {45339, PageBoxSet::kArtBox}};

}  // namespace

// The callback is stored and called once by each Write. Layout and pages are held by reference and
// must outlive the chapter.
GrReportPageBoxesChapter::GrReportPageBoxesChapter(const GrReportLayout& layout, GrReportPageLayout& pages,
                                                   std::function<void()> startChapter)
    : fLayout(layout), fPages(pages), fStartChapter(std::move(startChapter)), fGroups(7) {}

PageBoxSet GrReportPageBoxesChapter::ReadPageBoxSet(const GrReportItem& item, int32_t entry) {
    PageBoxSet boxes;
    for (const auto& key : kGrPBKeys) {
        const GrValue* value = item.GetValue(entry, GName(key.key));
        // A box may come bare or wrapped in a value with a unit. The wrapper is taken off first,
        // so that the kind test below sees the rectangle itself.
        const auto* unit = value && value->GetKind() == GrValue::kWithUnit ? static_cast<const GrValueWithUnit*>(value)
                                                                            : nullptr;
        if (unit) value = unit->GetInner();
        if (value && value->GetKind() == GrValue::kRect)
            boxes.SetBox(key.slot, static_cast<const GrValueRect*>(value)->GetRect());
    }
    const GrValue* rotate = item.GetValue(entry, GName("Rotate"));
    // The number is cut to a whole one. Without a numeric value SetRotation is not called and the
    // set keeps its initial rotation.
    if (rotate && rotate->GetKind() == GrValue::kNumber)
        boxes.SetRotation(static_cast<int32_t>(static_cast<const GrValueNumber*>(rotate)->GetValue()));
    return boxes;
}

// Adds to the groups already there, so it may be called for several items before Write. If page
// indexes 0 and 2 have the same boxes and index 1 differs, the groups are pages 1 and 3, and page
// 2.
void GrReportPageBoxesChapter::Collect(const GrReportItem& item) {
    for (int32_t i = 0; i < item.GetEntryCount(); ++i) {
        const PageBoxSet boxes = ReadPageBoxSet(item, i);
        const int32_t page = item.GetEntryPage(i) + 1;
        if (GRangeSet* pages = fGroups.Lookup(boxes)) {
            // The lookup gives a pointer to the stored set, so the page is added in place and
            // nothing has to be set again.
            pages->AddValue(page);
        } else {
            GRangeSet fresh;
            fresh.AddValue(page);
            fGroups.Set(boxes, fresh);
        }
    }
}

// Page y grows upwards, hence top minus bottom for the height. A box from 10 to 110 across has a
// width of 100 before it is converted to the report unit.
GString GrReportPageBoxesChapter::SizeText(const GRectBase<double>& rect) {
    GString out = GStringTable::GetString(kGrPBSize);
    out.Substitute(GUnits::FormatLengthWithUnit(rect.right - rect.left, kGrPBLengthPrecision),
                   GUnits::FormatLengthWithUnit(rect.top - rect.bottom, kGrPBLengthPrecision));
    return out;
}

GString GrReportPageBoxesChapter::PagesText(const GRangeSet& pages) {
    GString list;
    pages.Format(list, 0, GString(","), GString("-"));
    const bool one = pages.Count() == 1;
    GString out = GStringTable::GetString(one ? kGrPBDefinedForPage : kGrPBDefinedForPages);
    out.Substitute(list);
    return out;
}

// The chapter is started even when there are no groups.
void GrReportPageBoxesChapter::Write() {
    fStartChapter();
    int32_t remaining = fGroups.Count();
    for (int32_t i = fGroups.FirstEntry(); i >= 0; i = fGroups.NextEntry(i)) {
        WriteGroup(fGroups.KeyAt(i), fGroups.ValueAt(i));
        // Leaves before the spacing below, so the last group is not followed by an empty page or a
        // gap. Three groups get two separations.
        if (--remaining == 0) break;
        if (fLayout.GetNewPageForNewChapter()) {
            fPages.StartNewPage(true);
        } else {
            const GrReportLayout::TextStyle& title = fLayout.GetChapterTitleStyle();
            fPages.SetCurrentY(fPages.GetCurrentY() - title.fontSize - title.fontLeading);
            // The space is tested after the gap has been taken off y, so the gap counts towards
            // what the next group needs.
            if (!fPages.HasSpaceForChapter(fLayout.GetChapter(GrReportLayout::kPageBoxesChapter).spaceNeeded))
                fPages.StartNewPage(true);
        }
    }
}

// Writes across the full body width and moves y below the text, so consecutive calls stack.
void GrReportPageBoxesChapter::WriteBodyParagraph(const GString& text) {
    const GrReportLayout::Area& body = fPages.GetBody();
    const double reached = fPages.WriteParagraph(text, GrReportPageLayout::kBodyStyle, body.left, body.right,
                                                 body.bottom);
    fPages.SetCurrentY(reached - fPages.GetStyle(GrReportPageLayout::kBodyStyle)->LineGap());
}

// Draws one block from the current y. The order matters: the effective diagram may change the
// page, and everything after it must follow onto that page.
void GrReportPageBoxesChapter::WriteGroup(const PageBoxSet& boxes, const GRangeSet& pages) {
    const GrReportLayout::Area& body = fPages.GetBody();
    const GrReportLayout::TextStyle& bodyStyle = fLayout.GetBodyStyle();
    const double blank = bodyStyle.fontSize + bodyStyle.fontLeading;
    const double middle = (body.left + body.right) / 2;

    GTable<GString> headers;
    headers.Append(GStringTable::GetString(kGrPBDefinedBoxes));
    headers.Append(GStringTable::GetString(kGrPBEffectiveBoxes));
    GTable<double> halves;
    // Two columns with a gap of 10 between them: a body from 50 to 550 has its middle at 300 and
    // gives 50 to 295 and 305 to 550. The diagrams below use the same edges, so each stands under
    // its header.
    for (double x : {body.left, middle - 5, middle + 5, body.right}) halves.Append(x);
    const double reached = fPages.WriteTableRow(headers, halves, 0, GrReportPageLayout::kTableHeaderStyle, 1);
    fPages.SetCurrentY(reached - fPages.GetStyle(GrReportPageLayout::kTableHeaderStyle)->LineGap() - blank);

    // The first five colours are indexed by box slot; index 5 is the text colour and index 6 the
    // label background.
    PageBoxDiagramColors colours;
    colours[PageBoxSet::kArtBox] = fLayout.GetBoxColor(GrReportLayout::kArtBoxColor);
    colours[PageBoxSet::kBleedBox] = fLayout.GetBoxColor(GrReportLayout::kBleedBoxColor);
    colours[PageBoxSet::kCropBox] = fLayout.GetBoxColor(GrReportLayout::kCropBoxColor);
    colours[PageBoxSet::kMediaBox] = fLayout.GetBoxColor(GrReportLayout::kMediaBoxColor);
    colours[PageBoxSet::kTrimBox] = fLayout.GetBoxColor(GrReportLayout::kTrimBoxColor);
    colours[5] = bodyStyle.fontColor;
    colours[6] = fLayout.GetBoxColor(GrReportLayout::kLabelBackgroundColor);
    GOFontResource* font = fPages.GetFont(GrReportPageLayout::kBodyFont);

    double effectiveLowest = fPages.GetCurrentY();
    // Page, content and y are read at each call, not captured beforehand, so the second call draws
    // on the new page.
    const auto drawEffective = [&](bool scaleToFit) {
        const GRectBase<double> box(middle + 5, body.bottom, body.right, fPages.GetCurrentY());
        return PageBoxDiagram(boxes, true)
            .Draw(*fPages.GetCurrentPage()->GetContent(), box, scaleToFit, font, bodyStyle.fontSize, colours,
                  effectiveLowest);
    };
    // The first try keeps the diagram unscaled. If it fails, the diagram moves to a new page and
    // is scaled to fit there.
    if (!drawEffective(false)) {
        fPages.StartNewPage(true);
        drawEffective(true);
    }
    // The current y has not moved since the effective diagram, so both start at the same height on
    // the same page. This one is scaled to fit at once and does not change the page.
    double definedLowest = fPages.GetCurrentY();
    PageBoxDiagram(boxes, false)
        .Draw(*fPages.GetCurrentPage()->GetContent(),
              GRectBase<double>(body.left, body.bottom, middle - 5, fPages.GetCurrentY()), true, font,
              bodyStyle.fontSize, colours, definedLowest);
    // The smaller y is the lower one: with 400 and 380 the table starts two blank lines below 380,
    // clear of both diagrams.
    fPages.SetCurrentY(std::min(effectiveLowest, definedLowest) - 2 * blank);

    const GTable<double>& columns = fLayout.GetChapter(GrReportLayout::kPageBoxesChapter).columns;
    GTable<GString> cells;
    cells.Append(GStringTable::GetString(kGrPBPageBox));
    cells.Append(GStringTable::GetString(kGrPBDefinedSize));
    cells.Append(GStringTable::GetString(kGrPBEffectiveSize));
    const double headerReached = fPages.WriteTableRow(cells, columns, 0, GrReportPageLayout::kTableHeaderStyle, 0);
    fPages.SetCurrentY(headerReached - fPages.GetStyle(GrReportPageLayout::kTableHeaderStyle)->LineGap());
    for (const auto& row : kGrPBRows) {
        cells.RemoveAll();
        cells.Append(GStringTable::GetString(row.text));
        // A box the page lacks is shown as not defined in this column, while the next column still
        // gives the size of its effective box.
        cells.Append(boxes.IsPresent(row.slot) ? SizeText(boxes.GetBox(row.slot))
                                               : GStringTable::GetString(kGrPBNotDefined));
        cells.Append(SizeText(boxes.GetEffectiveBox(row.slot)));
        const double rowReached = fPages.WriteTableRow(cells, columns, 0, GrReportPageLayout::kBodyStyle, 0);
        fPages.SetCurrentY(rowReached - fPages.GetStyle(GrReportPageLayout::kBodyStyle)->LineGap());
    }
    fPages.SetCurrentY(fPages.GetCurrentY() - blank);

    WriteBodyParagraph(PagesText(pages));
    const GRectBase<double> media = boxes.GetBox(PageBoxSet::kMediaBox);
    GString origin = GStringTable::GetString(kGrPBMediaStartsAt);
    origin.Substitute(GUnits::FormatLength(media.left, kGrPBLengthPrecision),
                      GUnits::FormatLength(media.bottom, kGrPBLengthPrecision));
    // The two coordinates are formatted without a unit, so its name is added once, after the
    // sentence.
    origin += GString(" ");
    origin += GUnits::CurrentName();
    WriteBodyParagraph(origin);
    WriteBodyParagraph(RotationText(boxes.GetRotation()));
}
