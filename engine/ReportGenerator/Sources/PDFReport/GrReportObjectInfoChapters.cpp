/*
 * Turns the entries of a report item into table text and writes that text down the page. Small
 * helpers read one value by key and format it, the static cell and pair builders put those strings
 * together without touching a page, and the Write methods pass them to the page layout. The
 * layout's current y is the shared state: each row starts there and leaves it just below its
 * lowest line, so calls must come in reading order with the header first. Fonts and images give
 * one row per entry, while OPI references and layers give a run of label and value rows followed
 * by a blank line.
 */
#include "GrReportObjectInfoChapters.h"

#include <algorithm>

#include "GMatrixBase.h"
#include "GName.h"
#include "GOElement.h"
#include "GOText.h"
#include "GPointBase.h"
#include "GStringTable.h"
#include "GrReportItem.h"
#include "GrReportLayout.h"
#include "GrReportLinks.h"
#include "GrReportPageLayout.h"
#include "GrValue.h"
#include "GrValueStringID.h"
#include "GrValueSupport.h"
#include "GtxTextBlock.h"

namespace {

// These ids are looked up through GrOIText. The ids written as plain numbers in the row builders
// below go through the same lookup.
constexpr int32_t kGrOIYes = 45040;
constexpr int32_t kGrOINo = 45041;
constexpr int32_t kGrOIPage = 45048;
constexpr int32_t kGrOIOpenType = 45067;
constexpr int32_t kGrOIOPIType = 45082;
constexpr int32_t kGrOILayerOnPage = 45182;
constexpr int32_t kGrOILayerType = 45181;
constexpr int32_t kGrOIDpi = 45184;
constexpr int32_t kGrOIPixels = 45186;

// Report text ids of the values, whatever their language block.
constexpr int32_t kGrOITextBlock = 1000000;
// Compared with the result of GrOITextID, which has the block removed: 300519 and 2300519 both
// reduce to 300519, so one constant serves every block.
constexpr int32_t kGrOIOPI13 = 300519;
constexpr int32_t kGrOIOPI20 = 300520;
constexpr int32_t kGrOIOPIBoth = 300521;
constexpr int32_t kGrOICTLayer = 307006;
constexpr int32_t kGrOILWLayer = 307007;

// Listed in column order, not in numeric order: the id at index i heads the cell that FontCells
// appends at index i, so 45063 stands last, above the encoding. Change both together.
const int32_t kGrOIFontHeader[5] = {45061, 45062, 45064, 45065, 45063};
// Headers of table columns 7 to 13, set at an angle. The first stands above the angle cell and the
// other six above the flags of kGrOIImageFlags, in that order.
const int32_t kGrOIImageFlagHeader[7] = {45116, 45117, 45118, 45119, 45120, 45121, 45122};
// Headers of table columns 1 to 6, in the order of the first six cells of ImageCells; the last one
// is the page label.
const int32_t kGrOIImageHeader[6] = {45111, 45112, 45113, 45114, 45115, 45048};
// The order here fixes the order of the last six image cells and must match entries 1 to 6 of
// kGrOIImageFlagHeader.
const char* const kGrOIImageFlags[6] = {"IsSkewed",          "IsFlipped",
                                        "HasCustomTransfer", "HasCustomHalftone",
                                        "HasCustomBlackGeneration", "HasCustomUnderColorRemoval"};

// How one OPI value is found and formatted; style and precision go unchanged to FormatValue. The
// label is either a text id or one of the two negative markers below, which have no key because
// GrOIAddOPIRow picks their two keys itself.
struct GrOIOPIRow {
    int32_t label;
    const char* key;
    int32_t style;
    int32_t precision;
};
// Label 0: the paired rows written from two values.
constexpr int32_t kGrOIColorPair = -1;
constexpr int32_t kGrOIImageTypePair = -2;
// The order of the entries is the order of the printed rows. An entry whose value is absent leaves
// no gap, since its row is skipped altogether.
const GrOIOPIRow kGrOIOPI13Rows[] = {
    {45083, "FileSpecification", 0, -1}, {45084, "CropRectangleFor1pt3", 3, 0}, {45085, "CropFixed", 3, 2},
    {45086, "Position", 4, 2},           {kGrOIColorPair, nullptr, 1, 2},      {45088, "ColorType", 0, -1},
    {45089, "ColorTint", 0, -1},         {45090, "Comments", 0, -1},            {kGrOIImageTypePair, nullptr, 1, 0},
    {45092, "IsOverprint", 0, -1},       {45093, "Resolution", 3, 2},           {45094, "PixelSize", 3, 0},
    {45095, "Transparancy", 0, -1}};
// The 2.0 rows: their label alone and, after the 1.3 rows, with "(2.0)".
const struct {
    // The text id to print comes from one of these two fields, so the label inside `row` stays 0.
    // It must not equal a pair marker, or the row would be built from the 1.3 pair keys.
    int32_t label;
    int32_t bothLabel;
    GrOIOPIRow row;
} kGrOIOPI20Rows[] = {{45083, 45100, {0, "FileSpecificationFor2pt0", 0, -1}},
                      {45094, 45103, {0, "ProxyPixelSize", 3, 0}},
                      {45084, 45101, {0, "CropRectangleFor2pt0", 3, 0}},
                      {45096, 45104, {0, "IncludedImageSize", 3, 0}},
                      {45097, 45105, {0, "IncludedImageQuality", 0, -1}},
                      {45098, 45106, {0, "InksType", 0, -1}},
                      {45092, 45102, {0, "IsOverprintFor2pt0", 0, -1}},
                      {45099, 45107, {0, "MainImage", 0, -1}}};

GString GrOIText(int32_t id) { return GStringTable::GetString(id); }

// Text given by id is tried first and a plain string second. When neither is found the result
// stays empty, which still fills a cell and keeps the following cells in their columns.
GString GrOIString(const GrReportItem& item, int32_t entry, const char* key) {
    GString out;
    if (!GrValueSupport::GetStringIDText(item, entry, GName(key), out)) GrValueSupport::GetString(item, entry, GName(key), out);
    return out;
}

// The success result is ignored on purpose of the default: a flag the entry lacks counts as false.
bool GrOIBool(const GrReportItem& item, int32_t entry, const char* key) {
    bool out = false;
    GrValueSupport::GetBool(item, entry, GName(key), out);
    return out;
}

GString GrOINumber(double x, int32_t precision) {
    GString out;
    GrValueSupport::FormatNumber(x, precision, out);
    return out;
}

// A missing value prints as the number 0, not as an empty cell. Callers that want no row at all
// must test GrOIPresent first.
GString GrOIInteger(const GrReportItem& item, int32_t entry, const char* key) {
    int32_t value = 0;
    GrValueSupport::GetInteger(item, entry, GName(key), value);
    return GrOINumber(value, -1);
}

// Both numbers get the same precision and are joined by an "x". Without a value both stay 0, so
// the cell shows a size of zero instead of staying empty.
GString GrOISizeText(const GrReportItem& item, int32_t entry, const char* key, int32_t precision) {
    double width = 0;
    double height = 0;
    GrValueSupport::GetSize(item, entry, GName(key), width, height);
    GString out = GrOINumber(width, precision);
    out += GString("x");
    out += GrOINumber(height, precision);
    return out;
}

// The report text id of a value without its language block; 0 without one.
int32_t GrOITextID(const GrReportItem& item, int32_t entry, const char* key) {
    int32_t status = 0;
    // The cast below depends on asking for kStringID here and on testing the status as well as the
    // pointer.
    const GrValue* value = item.GetTypedValue(entry, GName(key), GrValue::kStringID, status);
    if (!value || status != GrReportItem::kHasValue) return 0;
    return static_cast<const GrValueStringID*>(value)->GetID() % kGrOITextBlock;
}

// Gives null unless the status is kHasValue, even if the item returned a pointer. The row builders
// use this to leave out rows, where the readers above would supply a default.
const GrValue* GrOIPresent(const GrReportItem& item, int32_t entry, const char* key) {
    int32_t status = 0;
    const GrValue* value = item.GetValueStatus(entry, GName(key), status);
    return status == GrReportItem::kHasValue ? value : nullptr;
}

// Rows are a flat list with labels at even and values at odd indexes. WritePairs walks it in steps
// of two, so both halves must be appended together.
void GrOIAppend(GTable<GString>& rows, const GString& label, const GString& value) {
    rows.Append(label);
    rows.Append(value);
}

// Appends one label and value pair, or nothing when the value is absent. The label is passed apart
// from the row because the 2.0 rows have two possible labels for the same key.
void GrOIAddOPIRow(const GrReportItem& item, int32_t entry, int32_t label, const GrOIOPIRow& row,
                   GTable<GString>& rows) {
    GString text;
    if (row.label == kGrOIColorPair || row.label == kGrOIImageTypePair) {
        const bool color = row.label == kGrOIColorPair;
        const GrValue* first = GrOIPresent(item, entry, color ? "ColorValues" : "ImageSamplesPerPixel");
        const GrValue* second = GrOIPresent(item, entry, color ? "ColorName" : "ImageBitsPerSample");
        // A pair is printed only when complete; one value alone drops the whole row.
        if (!first || !second) return;
        GString part;
        text = GString("[");
        GrValueSupport::FormatValue(*first, part, row.style, row.precision);
        text += part;
        text += GString(" ");
        GrValueSupport::FormatValue(*second, part, row.style, row.precision);
        text += part;
        text += GString("]");
        // The `label` argument holds only the marker here, so the real text id is chosen at this
        // point.
        GrOIAppend(rows, GrOIText(color ? 45087 : 45091), text);
        return;
    }
    const GrValue* value = GrOIPresent(item, entry, row.key);
    if (!value) return;
    GrValueSupport::FormatValue(*value, text, row.style, row.precision);
    GrOIAppend(rows, GrOIText(label), text);
}

const GTable<double>& GrOIColumns(const GrReportLayout& layout, int32_t chapter) {
    return layout.GetChapter(chapter).columns;
}

// Columns are stored as start and end pairs: column 7 starts at index 14 and ends at index 15. A
// layout with fewer columns yields the fallback instead of an access past the end.
double GrOIColumnStart(const GTable<double>& columns, int32_t column, double fallback) {
    return 2 * column < columns.Count() ? columns[2 * column] : fallback;
}

// Moves placed texts down by dy.
void GrOIMoveDown(const GtxTextBlock::Placed& placed, double dy) {
    if (dy == 0) return;
    for (GOTextBase* base : placed) {
        auto* text = dynamic_cast<GOText*>(base);
        if (!text) continue;
        GMatrixBase<double> matrix;
        text->GetMatrix(matrix);
        // Page y grows upwards, so the shift is negative: a dy of 12 lowers the text by 12, and a
        // negative dy raises it.
        matrix.Concat(GMatrixBase<double>(1, 0, 0, 1, 0, -dy));
        text->SetMatrix(matrix);
    }
}

}  // namespace

// Keeps references only; layout, pages and links must outlive this object.
GrReportObjectInfoChapters::GrReportObjectInfoChapters(const GrReportLayout& layout, GrReportPageLayout& pages,
                                                       GrReportLinks& links)
    : fLayout(layout), fPages(pages), fLinks(links) {}

// The default case covers the layer chapter and also any number that is none of the three above.
const char* GrReportObjectInfoChapters::MainKey(int32_t chapter) {
    switch (chapter) {
        case kFontChapter: return "FontName";
        case kImageChapter: return "ImageType";
        case kOPIChapter: return "OPIType";
        default: return "LayerType";
    }
}

// Appends exactly five cells on every path, in the order of kGrOIFontHeader. A cell left out would
// shift the following ones under the wrong header.
GTable<GString> GrReportObjectInfoChapters::FontCells(const GrReportItem& item, int32_t entry) {
    GTable<GString> cells;
    cells.Append(GrOIString(item, entry, "FontName"));
    cells.Append(GrOIString(item, entry, "FontType"));
    // An OpenType flag without embedding still means not embedded.
    if (!GrOIBool(item, entry, "IsEmbedded"))
        cells.Append(GString("-"));
    else if (GrOIBool(item, entry, "IsOpenTypeEmbedded"))
        cells.Append(GrOIText(kGrOIOpenType));
    else
        cells.Append(GrOIString(item, entry, "BaseFontType"));
    cells.Append(GrOIText(GrOIBool(item, entry, "IsSubset") ? kGrOIYes : kGrOINo));
    cells.Append(GrOIString(item, entry, "EncodingType"));
    return cells;
}

// Builds thirteen cells, written from table column 1: six plain values, the angle, then the six
// flags. WriteImageHeader places its headers by the same column numbers.
GTable<GString> GrReportObjectInfoChapters::ImageCells(const GrReportItem& item, int32_t entry) {
    GTable<GString> cells;
    cells.Append(GrOIString(item, entry, "ImageType"));
    GString space;
    // The cell is appended below even when there is no colour space, so that the resolution cells
    // keep their columns.
    if (const GrValue* value = GrOIPresent(item, entry, "MainColorSpace")) GrValueSupport::ValueToText(*value, space, -1);
    cells.Append(space);
    cells.Append(GrOISizeText(item, entry, "PhysicalResolution", 0));
    cells.Append(GrOISizeText(item, entry, "EffectiveResolution", 1));
    cells.Append(GrOIInteger(item, entry, "BitsPerChannel"));
    // Entry pages count from 0 and the report counts from 1, so page index 4 prints as 5.
    cells.Append(GrOINumber(item.GetEntryPage(entry) + 1, -1));
    double angle = 0;
    GrValueSupport::GetNumber(item, entry, GName("Angle"), angle);
    cells.Append(GrOINumber(angle, 1));
    for (const char* flag : kGrOIImageFlags) cells.Append(GrValueSupport::PlusMinusText(GrOIBool(item, entry, flag)));
    return cells;
}

// Clears `rows` first, so callers may reuse one table for all entries. The type row always comes
// first; the type then decides which of the two row tables follow.
void GrReportObjectInfoChapters::OPIRows(const GrReportItem& item, int32_t entry, GTable<GString>& rows) {
    rows.RemoveAll();
    const int32_t type = GrOITextID(item, entry, "OPIType");
    GString typeText = GrOIString(item, entry, "OPIType");
    // Without a type every row whose value is present follows.
    if (type == 0) typeText = GString("-");
    GrOIAppend(rows, GrOIText(kGrOIOPIType), typeText);
    // Type 300519 gives the 1.3 rows and 300520 the 2.0 rows with their plain labels. With 300521
    // or no type both tables run, and the second uses its other labels, so the file name appears
    // under 45083 and again under 45100. A type outside these leaves the type row alone.
    const bool v13 = type == kGrOIOPI13 || type == kGrOIOPIBoth || type == 0;
    const bool v20only = type == kGrOIOPI20;
    const bool both = type == kGrOIOPIBoth || type == 0;
    if (v13)
        for (const GrOIOPIRow& row : kGrOIOPI13Rows) GrOIAddOPIRow(item, entry, row.label, row, rows);
    if (v20only || both)
        for (const auto& row : kGrOIOPI20Rows)
            GrOIAddOPIRow(item, entry, both ? row.bothLabel : row.label, row.row, rows);
}

// Clears `rows` and starts with the page, so unlike the OPI chapter no separate page row is
// needed. The rows after the type depend on the kind of layer, and most also on whether their
// value is present.
void GrReportObjectInfoChapters::LayerRows(const GrReportItem& item, int32_t entry, GTable<GString>& rows) {
    rows.RemoveAll();
    GrOIAppend(rows, GrOIText(kGrOILayerOnPage), GrOINumber(item.GetEntryPage(entry) + 1, -1));
    const int32_t type = GrOITextID(item, entry, "LayerType");
    GrOIAppend(rows, GrOIText(kGrOILayerType), type ? GrOIString(item, entry, "LayerType") : GString("-"));
    // Without a type the rows of either kind follow when their values are present.
    const bool ct = type == kGrOICTLayer || type == 0;
    const bool lw = type == kGrOILWLayer || type == 0;
    if (lw && GrOIPresent(item, entry, "LayerSubtype"))
        GrOIAppend(rows, GrOIText(45193), GrOIString(item, entry, "LayerSubtype"));
    // Version and resolution do not depend on the layer type.
    if (GrOIPresent(item, entry, "VersionNumber"))
        GrOIAppend(rows, GrOIText(45192), GrOIInteger(item, entry, "VersionNumber"));
    double width = 0;
    double height = 0;
    // Here the result of GetSize decides whether the row exists, so a missing resolution prints
    // nothing instead of zeros. Width and height are used again for the dimensions below.
    if (GrValueSupport::GetSize(item, entry, GName("Resolution"), width, height)) {
        GString text = GrOIText(kGrOIDpi);
        text.Substitute(GrOINumber(width, 1), GrOINumber(height, 1));
        GrOIAppend(rows, GrOIText(45183), text);
    }
    if (ct) {
        if (GrValueSupport::GetSize(item, entry, GName("Dimensions"), width, height)) {
            GString text = GrOIText(kGrOIPixels);
            // The cast drops any fraction: 1024.9 prints as 1024.
            text.Substitute(GrOINumber(static_cast<int32_t>(width), -1), GrOINumber(static_cast<int32_t>(height), -1));
            GrOIAppend(rows, GrOIText(45185), text);
        }
        if (GrOIPresent(item, entry, "ColorType"))
            GrOIAppend(rows, GrOIText(45187), GrOIString(item, entry, "ColorType"));
        if (GrOIPresent(item, entry, "BitsPerChannel"))
            GrOIAppend(rows, GrOIText(45188), GrOIInteger(item, entry, "BitsPerChannel"));
    }
    // For a known LW type the counts are printed even when absent, then as 0. Without a type they
    // appear only if NumberOfSpotLayers is present, so that other layers do not get rows of zeros.
    if (lw && (type != 0 || GrOIPresent(item, entry, "NumberOfSpotLayers"))) {
        int32_t mixes = 0;
        GrValueSupport::GetInteger(item, entry, GName("NumberOfCMYKMixes"), mixes);
        // Two rows come out either way. With 2 CMYK mixes and 1 spot layer they are 45189 with 2
        // and 45190 with 1, and the spot mixes are not shown; with 0 CMYK mixes they are the spot
        // layers and the spot mixes.
        if (mixes != 0) {
            GrOIAppend(rows, GrOIText(45189), GrOINumber(mixes, -1));
            GrOIAppend(rows, GrOIText(45190), GrOIInteger(item, entry, "NumberOfSpotLayers"));
        } else {
            GrOIAppend(rows, GrOIText(45190), GrOIInteger(item, entry, "NumberOfSpotLayers"));
            GrOIAppend(rows, GrOIText(45191), GrOIInteger(item, entry, "NumberOfSpotMixes"));
        }
    }
}

// Writes the row before its link, because only then is it settled which page the row stands on.
void GrReportObjectInfoChapters::WriteRow(const GTable<GString>& cells, const GTable<double>& columns,
                                          int32_t firstColumn, const GrReportItem* linked, int32_t entry) {
    const double lowest = fPages.WriteTableRow(cells, columns, firstColumn, GrReportPageLayout::kBodyStyle, 0);
    // A row moved to a new page starts at that page's current y.
    const double top = fPages.GetCurrentY();
    // The link sits at the start of column 0, one font size below the row's top: a top of 500 with
    // size 9 gives y 491. The entry is passed as the occurrence, so the link belongs to this one
    // object and not to the whole item.
    if (linked)
        fLinks.WriteObjectLinks(*linked, entry,
                                GPointBase<double>(GrOIColumnStart(columns, 0, fPages.GetBody().left),
                                                   top - fLayout.GetBodyStyle().fontSize),
                                GrReportLinks::kLinkOnly);
    // This must come last, since the link position above still needs the y of the row's top.
    fPages.SetCurrentY(lowest - fPages.GetStyle(GrReportPageLayout::kBodyStyle)->LineGap());
}

// Only the first pair gets the link, so a block of many rows shows one icon. Pass null for a block
// without a link. A label without a value at the end of the list is not written.
void GrReportObjectInfoChapters::WritePairs(const GTable<GString>& rows, const GTable<double>& columns,
                                            int32_t firstColumn, const GrReportItem* linked, int32_t entry) {
    for (int32_t i = 0; i + 1 < rows.Count(); i += 2) {
        GTable<GString> cells;
        cells.Append(rows[i]);
        cells.Append(rows[i + 1]);
        WriteRow(cells, columns, firstColumn, i == 0 ? linked : nullptr, entry);
    }
}

// Moves y without looking at the lower edge of the body; a change of page is left to the next row
// written.
void GrReportObjectInfoChapters::BlankLine() {
    const GrReportLayout::TextStyle& body = fLayout.GetBodyStyle();
    fPages.SetCurrentY(fPages.GetCurrentY() - body.fontSize - body.fontLeading);
}

void GrReportObjectInfoChapters::WriteTableHeader(int32_t chapter) {
    GTable<GString> cells;
    int32_t first = 1;
    // The chapter constants of this class and those of GrReportLayout are separate sets. The
    // switch maps one to the other; do not pass `chapter` to the layout directly.
    int32_t layoutChapter = GrReportLayout::kFontChapter;
    switch (chapter) {
        case kFontChapter:
            for (int32_t id : kGrOIFontHeader) cells.Append(GrOIText(id));
            break;
        case kImageChapter: WriteImageHeader(); return;
        case kOPIChapter: layoutChapter = GrReportLayout::kOPIChapter; break;
        case kLayerChapter:
            layoutChapter = GrReportLayout::kColorRetouchChapter;
            // Layer rows carry no object link and start in column 0, so their header does too. The
            // other chapters keep column 0 free for the icon.
            first = 0;
            break;
        default: return;
    }
    // OPI and layer tables share the general item and value header, and `cells` stays empty for
    // them.
    if (chapter != kFontChapter) {
        fPages.WriteItemValueHeader(GrOIColumns(fLayout, layoutChapter), first);
        return;
    }
    const double lowest = fPages.WriteTableRow(cells, GrOIColumns(fLayout, layoutChapter), first,
                                               GrReportPageLayout::kTableHeaderStyle, 0);
    fPages.SetCurrentY(lowest - fPages.GetStyle(GrReportPageLayout::kTableHeaderStyle)->LineGap());
}

// Places seven rotated headers and six upright ones so that all end on one common lower line. The
// rotated ones go first, because their depth decides whether the header fits on this page and
// where that line lies.
void GrReportObjectInfoChapters::WriteImageHeader() {
    const GTable<double>& columns = GrOIColumns(fLayout, GrReportLayout::kImageChapter);
    const GrReportLayout::Area& body = fPages.GetBody();
    GtxTextBlock* block = fPages.GetStyle(GrReportPageLayout::kTableHeaderStyle);
    // The placed texts are kept per header so that they can be taken back on a page change or
    // shifted once the lowest point is known.
    GtxTextBlock::Placed flags[7];
    double bottoms[7];
    double lowest = fPages.GetCurrentY();
    const auto place = [&](int32_t i) {
        block = fPages.GetStyle(GrReportPageLayout::kTableHeaderStyle);
        const GtxPoint anchor{GrOIColumnStart(columns, 7 + i, body.left), fPages.GetCurrentY()};
        bottoms[i] = block->PlaceRotatedLine(flags[i], GrOIText(kGrOIImageFlagHeader[i]), 0, anchor,
                                             fLayout.GetHeaderAngle());
        lowest = std::min(lowest, bottoms[i]);
    };
    // The headers go to a new page as soon as one would end below the body.
    bool restart = fPages.GetCurrentY() < body.bottom;
    int32_t written = 0;
    while (!restart && written < 7) {
        place(written++);
        restart = lowest < body.bottom;
    }
    if (restart) {
        // The headers already placed must be removed before the new page starts, or they would
        // remain on the old page as well. If y was below the body from the outset, `written` is 0
        // and there is nothing to remove.
        for (int32_t j = written - 1; j >= 0; --j) block->RemovePlaced(flags[j]);
        fPages.StartNewPage(true);
        // The old lowest point belongs to the page just left. The second pass does not test the
        // body edge again, so the header changes page at most once.
        lowest = fPages.GetCurrentY();
        for (int32_t j = 0; j < 7; ++j) place(j);
    }
    // Lines up the lower ends: with bottoms of 640 and 610 the lowest is 610, so the first header
    // moves down by 30 and the second stays.
    for (int32_t i = 0; i < 7; ++i) GrOIMoveDown(flags[i], bottoms[i] - lowest);
    block = fPages.GetStyle(GrReportPageLayout::kTableHeaderStyle);
    for (int32_t i = 0; i < 6; ++i) {
        GtxTextBlock::Placed placed;
        double reached = fPages.GetCurrentY();
        // Header i fills column 1 + i; for i = 0 the box runs from index 2 to index 3 of
        // `columns`. If the table ends early, the body's edges take their place.
        block->PlaceInBoxCollect(GrOIText(kGrOIImageHeader[i]), GtxPlacementKind{1, 0},
                                 GtxTextBox{GrOIColumnStart(columns, 1 + i, body.left), -199999,
                                            2 * (1 + i) + 1 < columns.Count() ? columns[2 * (1 + i) + 1] : body.right,
                                            body.top},
                                 placed, reached);
        // The upright headers are aligned with the rotated ones by the y they reached, so a header
        // of one line and one of two lines end at the same height.
        GrOIMoveDown(placed, reached - lowest);
    }
    fPages.SetCurrentY(lowest - block->LineGap());
}

// Rows start in column 1, because WriteRow puts the entry's link icon in column 0.
void GrReportObjectInfoChapters::WriteFontItem(const GrReportItem& item) {
    const GTable<double>& columns = GrOIColumns(fLayout, GrReportLayout::kFontChapter);
    for (int32_t i = 0; i < item.GetEntryCount(); ++i) WriteRow(FontCells(item, i), columns, 1, &item, i);
}

// Expects the header from WriteTableHeader with the same layout chapter, since both take their
// column positions from it.
void GrReportObjectInfoChapters::WriteImageItem(const GrReportItem& item) {
    const GTable<double>& columns = GrOIColumns(fLayout, GrReportLayout::kImageChapter);
    for (int32_t i = 0; i < item.GetEntryCount(); ++i) WriteRow(ImageCells(item, i), columns, 1, &item, i);
}

void GrReportObjectInfoChapters::WriteOPIItem(const GrReportItem& item) {
    const GTable<double>& columns = GrOIColumns(fLayout, GrReportLayout::kOPIChapter);
    GTable<GString> rows;
    for (int32_t i = 0; i < item.GetEntryCount(); ++i) {
        GTable<GString> page;
        GrOIAppend(page, GrOIText(kGrOIPage), GrOINumber(item.GetEntryPage(i) + 1, -1));
        // The page row is written apart from the others because OPIRows does not supply one. It
        // carries the link for the whole block, so the rows after it are written without.
        WritePairs(page, columns, 1, &item, i);
        OPIRows(item, i, rows);
        WritePairs(rows, columns, 1, nullptr, i);
        BlankLine();
    }
}

// Starts in column 0 to match the first column chosen in WriteTableHeader, and passes null because
// layer rows have no object link.
void GrReportObjectInfoChapters::WriteLayerItem(const GrReportItem& item) {
    const GTable<double>& columns = GrOIColumns(fLayout, GrReportLayout::kColorRetouchChapter);
    GTable<GString> rows;
    for (int32_t i = 0; i < item.GetEntryCount(); ++i) {
        LayerRows(item, i, rows);
        WritePairs(rows, columns, 0, nullptr, i);
        BlankLine();
    }
}
