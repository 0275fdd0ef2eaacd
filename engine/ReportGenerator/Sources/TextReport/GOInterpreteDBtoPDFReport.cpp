/*
 * Writes the results of a check as one text file per report section: a language line, a title, a
 * column layout, then rows of quoted cells. OpenSectionFiles binds the writers to their paths and
 * writes the headers, the Add and Report methods turn facts into rows, and CloseSectionFiles
 * closes the files and deletes sections that are not to be kept. The empty marks and the layer and
 * workflow flags carry what that last step needs to know. WriteWorkflowSection writes its section
 * whole, header included, and has to run while the files are open.
 */
#include "GOInterpreteDBtoPDFReport.h"

#include "GASCIIEncoding.h"
#include "GException.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GRangeSet.h"
#include "GStringTable.h"
#include "GText2BinStream.h"
#include "GUnicodeEncoding.h"
#include "ReportCertifyStatus.h"

namespace {

// The section file names, one engine text per section.
constexpr int32_t kPDFRFirstSectionName = 300001;

// Indexed by section number, like the layouts below, so both lists must keep the order of the
// section constants.
constexpr int32_t kPDFRTitles[GOInterpreteDBtoPDFReport::kSectionCount] = {301003, 302001, 307101, 303001,
                                                                            304001, 305001, 306001, 307001};

// The engine's errors: no temporary folder; a parameter without value.
constexpr int32_t kPDFRNoTemporaryFolder = 40010;
constexpr int32_t kPDFRInvalidParameter = 40017;

// Captions.
constexpr int32_t kPDFRSeverity = 301004;
constexpr int32_t kPDFRDescription = 301005;
constexpr int32_t kPDFRItem = 302002;
constexpr int32_t kPDFRValue = 302003;
constexpr int32_t kPDFRColorItem = 304002;
constexpr int32_t kPDFRColorValue = 304003;
constexpr int32_t kPDFRFirstImageCaption = 305002;
constexpr int32_t kPDFRImageCaptions = 12;
constexpr int32_t kPDFROpiItem = 306002;
constexpr int32_t kPDFROpiValue = 306003;
constexpr int32_t kPDFRLayerItem = 307002;
constexpr int32_t kPDFRLayerValue = 307003;
// Listed one by one because these ids are not consecutive; the image captions are, and need just a
// first id and a count.
const int32_t kPDFRFontCaptions[] = {303002, 303003, 303004, 309206, 303006};

// The workflow section.
constexpr int32_t kPDFRIncomingHeading = 307103;
constexpr int32_t kPDFROutgoingHeading = 307104;
constexpr int32_t kPDFRNotCertified = 307107;
constexpr int32_t kPDFRActionHeading = 307123;
constexpr int32_t kPDFRProfileStatus = 307129;
constexpr int32_t kPDFRDocumentStatus = 307130;
constexpr int32_t kPDFRNoOutgoing = 307141;
constexpr int32_t kPDFRProfileName = 4100;
constexpr int32_t kPDFRProfileAuthor = 4101;
constexpr int32_t kPDFRProfileCompany = 4102;

// The first number of each line tells how many numbers follow it, and the section's caption row
// has as many cells: "3 0 20 160" goes with the three cells of a workflow row.
const char* const kPDFRLayouts[GOInterpreteDBtoPDFReport::kSectionCount] = {
    "2 0 80", "2 0 160", "3 0 20 160", "5 0 190 250 325 400", "2 0 140",
    "12 0 65 144 229 328 358 390 406 422 438 454 470", "2 0 140", "2 0 140"};

GString PDFRText(int32_t id) { return GStringTable::GetString(id); }

GString PDFRNumber(double value, int32_t decimals) { return GString(value, decimals); }

// A rectangle number of a link record: the double cut to an integer, kept
// in range for a stored value of any size.
GString PDFRRectNumber(double value) {
    // Both tests are negated so that a NaN, which fails any comparison, is caught by the first
    // one; casting a NaN or an out-of-range double to int32_t is undefined. Within range the cast
    // cuts toward zero: 12.9 gives 12 and -12.9 gives -12.
    if (!(value > -2147483648.0)) return GString(INT32_MIN);
    if (!(value < 2147483647.0)) return GString(INT32_MAX);
    return GString(static_cast<int32_t>(value));
}

GString PDFRFlag(bool set) { return GString(set ? "+" : "-"); }

}  // namespace

GOInterpreteDBtoPDFReport::GOInterpreteDBtoPDFReport()
    : fEmptyMarks{0, 0, 0, 0, 0, 0, 0, 0},
      fLayersPresent(false),
      fKeepWorkflowSection(false),
      fSectionMask(0),
      fCurrentType(-1),
      fCurrentRecordIndex(-1),
      fCertifyStatus(nullptr) {}

GOInterpreteDBtoPDFReport::~GOInterpreteDBtoPDFReport() {
    // The writers go first, so that the files are closed before they are deleted; some platforms
    // refuse to delete an open file.
    for (auto& writer : fWriters) writer.reset();
    DeleteListedFiles();
}

void GOInterpreteDBtoPDFReport::DeleteListedFiles() {
    // Kept files stay on disk, but the list is emptied either way, so a later call no longer knows
    // of them.
    if (!fKeepSectionFiles) {
        for (int32_t i = 0; i < fSectionPaths.Count(); ++i) GFileSystem::DeleteNoThrow(fSectionPaths[i]);
    }
    fSectionPaths.RemoveAll();
}

void GOInterpreteDBtoPDFReport::MakeTemporarySectionPaths(GTable<GPathName>& out) {
    GPathName folder;
    GFileSystem::GetTemporaryFolder(folder);
    if (folder.GetString().IsEmpty()) throw GSimpleException(kPDFRNoTemporaryFolder);
    // The paths are gathered in a local table: a throw part way deletes the ones made so far and
    // leaves `out` as it was.
    GTable<GPathName> made;
    try {
        for (int32_t i = 0; i < kSectionCount; ++i) {
            GPathName templ = folder;
            // The name text is found by section number: section 2 takes text 300001 + 2 = 300003.
            GString leaf = PDFRText(kPDFRFirstSectionName + i);
            leaf.Append(GString("_XXXXX.tmp"));
            templ.AppendText(leaf);
            GPathName path;
            GFileSystem::MakeUniqueFileName(templ, path, nullptr, false);
            made.Append(path);
        }
    } catch (...) {
        for (int32_t i = 0; i < made.Count(); ++i) GFileSystem::DeleteNoThrow(made[i]);
        throw;
    }
    out = made;
}

void GOInterpreteDBtoPDFReport::OpenSectionFiles(const GTable<GPathName>& paths, int32_t sectionMask,
                                                 ReportCertifyStatus* status) {
    // Opening again first closes the files of an earlier run and, unless they are to be kept,
    // deletes them.
    for (auto& writer : fWriters) writer.reset();
    DeleteListedFiles();
    // Only the pointer is stored, so the record must live until the workflow section is written.
    // Null is allowed; the workflow file is then dropped at the close.
    fCertifyStatus = status;
    fCurrentType = -1;
    fCurrentRecordIndex = -1;
    // Decided from the flags as they stand now; a change to the record after the opening no longer
    // affects whether the section is kept.
    fKeepWorkflowSection = status && (status->incomingCertified || status->outgoingCertified);
    // Listed before they are opened, so a failure leaves nothing behind.
    for (int32_t i = 0; i < paths.Count(); ++i) fSectionPaths.Append(paths[i]);
    // With fewer paths than sections the remaining writers stay null, and the row methods skip a
    // section that has no writer.
    for (int32_t i = 0; i < kSectionCount && i < paths.Count(); ++i) {
        fWriters[i].reset(new GText2BinStream(new GFileOutStream(paths[i], true), GUnicodeEncoding::Instance()));
    }
    WriteSectionHeaders();
    // The captions written through row operations count as no rows.
    for (auto& mark : fEmptyMarks) mark = 1;
    // The caption of the layers section went through AddLayerFact, which raised this flag, so it
    // can be cleared only after the headers are written.
    fLayersPresent = false;
    fSectionMask = sectionMask;
}

void GOInterpreteDBtoPDFReport::CloseSectionFiles() {
    bool existed[kSectionCount];
    static const int32_t kOrder[kSectionCount] = {kSectionErrors, kSectionFileInfo, kSectionFonts,
                                                  kSectionColors, kSectionImages, kSectionOpi,
                                                  kSectionLayers, kSectionWorkflow};
    for (int32_t section : kOrder) {
        // Noted before the writer is released, because the drops below ask whether the section was
        // open. On a second close nothing was open, so the layers and workflow entries are not
        // dropped twice.
        existed[section] = fWriters[section] != nullptr;
        fWriters[section].reset();
    }
    // Entries go from the highest index down, so the others keep their places.
    auto drop = [this](int32_t section) {
        // The path list may be shorter than the number of sections; then there is nothing to
        // delete for this one.
        if (section < fSectionPaths.Count()) {
            GFileSystem::DeleteNoThrow(fSectionPaths[section]);
            fSectionPaths.RemoveAt(section);
        }
    };
    if (existed[kSectionLayers] && !fLayersPresent) drop(kSectionLayers);
    // With a mask of 0 these four sections are kept even when empty. Otherwise a section goes only
    // when it got no row and its own bit is set; an empty section whose bit is clear stays.
    if (fSectionMask != 0) {
        static const int32_t kDroppable[][2] = {
            {kSectionOpi, kMaskOpi}, {kSectionImages, kMaskImages}, {kSectionColors, kMaskColors},
            {kSectionFonts, kMaskFonts}};
        for (const auto& entry : kDroppable) {
            if (fEmptyMarks[entry[0]] && (fSectionMask & entry[1])) {
                drop(entry[0]);
                // Without this a second close would drop the entry that has since moved into this
                // place.
                fEmptyMarks[entry[0]] = 0;
            }
        }
    }
    // The flag set at the opening decides here, not the empty mark. Once entries are removed, a
    // path's place in the list no longer has to equal its section number.
    if (existed[kSectionWorkflow] && !fKeepWorkflowSection) drop(kSectionWorkflow);
}

// --- Cells and rows -----------------------------------------------------

void GOInterpreteDBtoPDFReport::AppendCell(GString& row, const GString& text) {
    GString cell(text);
    // A copy is escaped, so the caller's text stays as it was. The tab follows each cell, the last
    // one of a row included.
    cell.Escape();
    row.Append(GString("\""));
    row.Append(cell);
    row.Append(GString("\"\t"));
}

void GOInterpreteDBtoPDFReport::AppendMessageCells(GString& row, const GString& severity, const GString& message) {
    AppendCell(row, severity);
    AppendCell(row, message);
}

// The count becomes part of the message cell, so the row keeps its two columns: "Font missing"
// with a count of 3 reads "Font missing (3x)".
void GOInterpreteDBtoPDFReport::AppendCountedMessageCells(GString& row, const GString& severity,
                                                          const GString& message, int32_t count) {
    AppendCell(row, severity);
    GString text(message);
    text.Append(GString(" ("));
    text.Append(GString(count));
    text.Append(GString("x)"));
    AppendCell(row, text);
}

// Adds two cells: the link and its fixed label. The link is the action prefix and three numbers
// parted by blanks, so column 1, type 20 and record 5 end it with "1 20 5".
void GOInterpreteDBtoPDFReport::AppendActionLinkCells(GString& row, int32_t column, int32_t type,
                                                      int32_t recordIndex) const {
    GString link(kLinkAction);
    for (int32_t n : {column, type, recordIndex}) {
        link.Append(GString(" "));
        link.Append(GString(n));
    }
    AppendCell(row, link);
    AppendCell(row, GString("Wayhold"));
}

void GOInterpreteDBtoPDFReport::AppendObjectLinkCell(GString& row, int32_t column, int32_t page, const Box& box) {
    GString link(kLinkObject);
    link.Append(GString(" "));
    link.Append(GString(column));
    link.Append(GString(" "));
    link.Append(GString(page));
    // The order in the link is left, bottom, right, top. Column 6, page 3 and the box 10.7, 20.2,
    // 100.9, 50 give "6 3 10 20 100 50" after the prefix.
    for (double n : {box.left, box.bottom, box.right, box.top}) {
        link.Append(GString(" "));
        link.Append(PDFRRectNumber(n));
    }
    AppendCell(row, link);
}

void GOInterpreteDBtoPDFReport::AppendHelpCells(GString&) const {
    // Rows carry no help links: the option that would add them is off, and
    // nothing turns it on.
}

void GOInterpreteDBtoPDFReport::WriteLineEnd(int32_t section) {
    // A bare line end leaves the empty mark alone, so a section that got nothing but line ends
    // still counts as empty.
    if (fWriters[section]) fWriters[section]->WriteLineEnd();
}

void GOInterpreteDBtoPDFReport::WriteRow(int32_t section, const GString& row) {
    if (!fWriters[section]) return;
    fWriters[section]->WriteString(row);
    fWriters[section]->WriteLineEnd();
    // This is what keeps an optional section at the close. A section without a writer returns
    // above with its mark unchanged.
    fEmptyMarks[section] = 0;
}

void GOInterpreteDBtoPDFReport::WriteCells(int32_t section, std::initializer_list<GString> cells) {
    GString row;
    for (const GString& cell : cells) AppendCell(row, cell);
    WriteRow(section, row);
}

void GOInterpreteDBtoPDFReport::WriteCellPair(int32_t section, const GString& label, const GString& value) {
    WriteCells(section, {label, value});
}

void GOInterpreteDBtoPDFReport::WriteSectionTitle(int32_t section, int32_t titleId) {
    if (!fWriters[section]) return;
    GString language;
    GStringTable::GetCurrentLanguage(language);
    // Written straight to the stream and not through WriteRow, so the language and title lines do
    // not count as rows.
    fWriters[section]->WriteString(language);
    fWriters[section]->WriteLineEnd();
    fWriters[section]->WriteString(PDFRText(titleId));
    fWriters[section]->WriteLineEnd();
}

void GOInterpreteDBtoPDFReport::WriteSectionHeaders() {
    for (int32_t section = 0; section < kSectionCount; ++section) {
        // WriteWorkflowSection writes its own title, layout and captions; handling it here as well
        // would put them into the file twice.
        if (section == kSectionWorkflow || !fWriters[section]) continue;
        WriteSectionTitle(section, kPDFRTitles[section]);
        fWriters[section]->WriteCString(kPDFRLayouts[section]);
        fWriters[section]->WriteLineEnd();
        switch (section) {
            case kSectionErrors: WriteCells(section, {PDFRText(kPDFRSeverity), PDFRText(kPDFRDescription)}); break;
            case kSectionFileInfo: WriteCells(section, {PDFRText(kPDFRItem), PDFRText(kPDFRValue)}); break;
            case kSectionFonts: {
                GString row;
                for (int32_t id : kPDFRFontCaptions) AppendCell(row, PDFRText(id));
                WriteRow(section, row);
                break;
            }
            // The caption takes the same path as the facts that follow, so it has the same two
            // cells; it also clears the empty mark, which OpenSectionFiles sets again afterwards.
            case kSectionColors: AddColorFact(kPDFRColorItem, kPDFRColorValue); break;
            case kSectionImages: {
                GString row;
                for (int32_t i = 0; i < kPDFRImageCaptions; ++i) AppendCell(row, PDFRText(kPDFRFirstImageCaption + i));
                WriteRow(section, row);
                break;
            }
            case kSectionOpi: AddOPIFact(kPDFROpiItem, kPDFROpiValue); break;
            case kSectionLayers: AddLayerFact(kPDFRLayerItem, kPDFRLayerValue); break;
            default: break;
        }
    }
}

// --- Information rows -----------------------------------------------------

void GOInterpreteDBtoPDFReport::RecordChanged(int32_t position) { fCurrentRecordIndex = position; }

void GOInterpreteDBtoPDFReport::AddPageRanges(const GString& label, const GRangeSet& ranges) {
    GString text;
    // The separators have blanks around them here, unlike the tight "a-b,c" form of FormatPageSet.
    ranges.Format(text, 0, GString(", "), GString(" - "));
    WriteCellPair(kSectionFileInfo, label, text);
}

void GOInterpreteDBtoPDFReport::AddNumberFact(const GString& label, int32_t value) {
    WriteCellPair(kSectionFileInfo, label, GString(value));
}

// Both arguments are text ids; a number that is to be shown as such belongs in AddNumberFact.
void GOInterpreteDBtoPDFReport::AddFact(int32_t labelId, int32_t valueId) {
    WriteCellPair(kSectionFileInfo, PDFRText(labelId), PDFRText(valueId));
}

void GOInterpreteDBtoPDFReport::ReportFontWithEncodingName(const GString& fontName, int32_t typeId,
                                                           const GBuffer& encodingName, int32_t embeddingBase,
                                                           int32_t embeddingOffset, int32_t subsetOffset,
                                                           int32_t column, int32_t page, const Box& box) {
    GString row;
    AppendCell(row, fontName);
    AppendCell(row, PDFRText(typeId));
    // The encoding name arrives as bytes and is read as ASCII, where ReportFont looks up a text by
    // id instead.
    AppendCell(row, GString(encodingName, GASCIIEncoding::Instance()));
    // Both embedding texts count from the same base: base 100 with the offsets 1 and 4 reads the
    // texts 101 and 104.
    AppendCell(row, PDFRText(embeddingBase + embeddingOffset));
    AppendCell(row, PDFRText(embeddingBase + subsetOffset));
    // The link is a sixth cell, after the five that have a caption.
    AppendObjectLinkCell(row, column, page, box);
    WriteRow(kSectionFonts, row);
}

void GOInterpreteDBtoPDFReport::ReportFont(const GString& fontName, int32_t typeId, int32_t encodingId,
                                           int32_t embeddingBase, int32_t embeddingOffset, int32_t subsetOffset,
                                           int32_t column, int32_t page, const Box& box) {
    GString row;
    AppendCell(row, fontName);
    AppendCell(row, PDFRText(typeId));
    AppendCell(row, PDFRText(encodingId));
    AppendCell(row, PDFRText(embeddingBase + embeddingOffset));
    AppendCell(row, PDFRText(embeddingBase + subsetOffset));
    AppendObjectLinkCell(row, column, page, box);
    WriteRow(kSectionFonts, row);
}

void GOInterpreteDBtoPDFReport::AddFontLine(const GString& fontName, int32_t typeId, int32_t textBase,
                                            int32_t offset1, int32_t offset2, int32_t kind, int32_t page,
                                            const Box& box) {
    // The empty name still makes an encoding cell, so the cells after it stay under their
    // captions. The kind becomes the first number of the object link.
    ReportFontWithEncodingName(fontName, typeId, GBuffer(), textBase, offset1, offset2, kind, page, box);
}

void GOInterpreteDBtoPDFReport::AddFontLine(const GString& fontName, int32_t typeId, int32_t textBase,
                                            int32_t offset1, int32_t offset2, int32_t offset3, int32_t kind,
                                            int32_t page, const Box& box) {
    // The arguments shift against the other overload: textBase is used as the id of the encoding
    // text and offset1 as the base to which offset2 and offset3 are added. 500, 600, 1 and 2 look
    // up the texts 500, 601 and 602.
    ReportFont(fontName, typeId, textBase, offset1, offset2, offset3, kind, page, box);
}

void GOInterpreteDBtoPDFReport::EndColorLine() { WriteLineEnd(kSectionColors); }

void GOInterpreteDBtoPDFReport::ReportColorNumbers(int32_t labelId, const double* values, int32_t count,
                                                   int32_t decimals) {
    // Checked before any text is built, so a refused call leaves no partial row in the file.
    if (!values || count < 1) throw GSimpleException(kPDFRInvalidParameter);
    // The numbers share one cell: 0.1 and 0.2 with one decimal read "[0.1, 0.2]".
    GString text("[");
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text.Append(GString(", "));
        text.Append(PDFRNumber(values[i], decimals));
    }
    text.Append(GString("]"));
    WriteCellPair(kSectionColors, PDFRText(labelId), text);
}

void GOInterpreteDBtoPDFReport::AddColorArray(int32_t labelId, const double* values, int32_t count,
                                              int32_t precision) {
    ReportColorNumbers(labelId, values, count, precision);
}

void GOInterpreteDBtoPDFReport::AddColorReal(int32_t labelId, double value, int32_t precision) {
    WriteCellPair(kSectionColors, PDFRText(labelId), PDFRNumber(value, precision));
}

void GOInterpreteDBtoPDFReport::AddColorText(int32_t labelId, const GString& text) {
    WriteCellPair(kSectionColors, PDFRText(labelId), text);
}

void GOInterpreteDBtoPDFReport::AddColorPlaced(int32_t labelId, int32_t valueId, int32_t column, int32_t page,
                                               const Box& box) {
    GString row;
    AppendCell(row, PDFRText(labelId));
    AppendCell(row, PDFRText(valueId));
    // The link is a third cell beside the two captioned ones; the other colour rows end after the
    // value.
    AppendObjectLinkCell(row, column, page, box);
    WriteRow(kSectionColors, row);
}

void GOInterpreteDBtoPDFReport::AddColorFact(int32_t labelId, int32_t valueId) {
    WriteCellPair(kSectionColors, PDFRText(labelId), PDFRText(valueId));
}

void GOInterpreteDBtoPDFReport::ReportImage(int32_t typeId, int32_t spaceBase, int32_t spaceOffset,
                                            int32_t continuationOffset, double width, double height,
                                            double xResolution, double yResolution, double angle, bool flipped,
                                            bool skewed, bool customBlackGeneration, bool customUndercolorRemoval,
                                            bool customTransfer, bool customHalftone, int32_t column, int32_t page,
                                            const Box& box) {
    // The size is cut to whole numbers, as in "640x480", while both resolutions keep one decimal.
    GString size = PDFRRectNumber(width);
    size.Append(GString("x"));
    size.Append(PDFRRectNumber(height));
    GString resolution = PDFRNumber(xResolution, 1);
    resolution.Append(GString("x"));
    resolution.Append(PDFRNumber(yResolution, 1));
    GString row;
    // These twelve cells stand under the twelve image captions by position. Their order is not
    // that of the parameters: skewed comes before flipped, and transfer and halftone come before
    // black generation and undercolor removal.
    for (const GString& cell : {PDFRText(typeId), PDFRText(spaceBase + spaceOffset), size, resolution,
                                GString(page), PDFRNumber(angle, 1), PDFRFlag(skewed), PDFRFlag(flipped),
                                PDFRFlag(customTransfer), PDFRFlag(customHalftone), PDFRFlag(customBlackGeneration),
                                PDFRFlag(customUndercolorRemoval)}) {
        AppendCell(row, cell);
    }
    AppendObjectLinkCell(row, column, page, box);
    WriteRow(kSectionImages, row);
    // An offset of 0 or less means there is no second colour space text. Otherwise a second row
    // holds it in the colour space column, with empty cells filling the row up to twelve; that row
    // has no link cell.
    if (continuationOffset > 0) {
        GString more("... ");
        more.Append(PDFRText(spaceBase + continuationOffset));
        GString next;
        AppendCell(next, GString());
        AppendCell(next, more);
        for (int32_t i = 2; i < kPDFRImageCaptions; ++i) AppendCell(next, GString());
        WriteRow(kSectionImages, next);
    }
}

void GOInterpreteDBtoPDFReport::AddImageLine(int32_t typeId, int32_t textBase, int32_t offset1, int32_t offset2,
                                             int32_t width, int32_t height, double xResolution, double yResolution,
                                             double scale, int32_t properties, int32_t kind, int32_t page,
                                             const Box& box) {
    // Bits 0 to 5 stand for skewed, flipped, transfer, halftone, black generation and undercolor
    // removal, which is the order of the cells in the row. A value of 9 sets bits 0 and 3, so
    // skewed and halftone show "+".
    auto bit = [properties](int32_t n) { return (properties & (1 << n)) != 0; };
    // The bits are passed in the parameter order of ReportImage, which differs from their
    // numbering, and the scale argument is passed as its angle. As the flags are all bool, a
    // swapped pair would compile.
    ReportImage(typeId, textBase, offset1, offset2, width, height, xResolution, yResolution, scale, bit(1), bit(0),
                bit(4), bit(5), bit(2), bit(3), kind, page, box);
}

void GOInterpreteDBtoPDFReport::EndOPILine() { WriteLineEnd(kSectionOpi); }

void GOInterpreteDBtoPDFReport::AddOPIFact(int32_t labelId, int32_t valueId) {
    WriteCellPair(kSectionOpi, PDFRText(labelId), PDFRText(valueId));
}

void GOInterpreteDBtoPDFReport::EndLayerLine() { WriteLineEnd(kSectionLayers); }

void GOInterpreteDBtoPDFReport::AddLayerText(int32_t labelId, const GString& text) {
    WriteCellPair(kSectionLayers, PDFRText(labelId), text);
    // The close looks at this flag alone for the layers section, not at the empty mark, so a
    // method that adds layer rows has to raise it.
    fLayersPresent = true;
}

void GOInterpreteDBtoPDFReport::AddLayerFact(int32_t labelId, int32_t valueId) {
    WriteCellPair(kSectionLayers, PDFRText(labelId), PDFRText(valueId));
    fLayersPresent = true;
}

// --- The workflow section -------------------------------------------------

void GOInterpreteDBtoPDFReport::WriteWorkflowSection() {
    constexpr int32_t s = kSectionWorkflow;
    // Without an open file or a record nothing is written, not even the title.
    if (!fWriters[s] || !fCertifyStatus) return;
    const ReportCertifyStatus& status = *fCertifyStatus;
    // The helpers share the three columns: a heading fills the first, a note the second, and a
    // value puts its label in the second and its text in the third. The unused cells are written
    // empty, so each row has three.
    auto heading = [this](int32_t id) {
        WriteLineEnd(s);
        WriteCells(s, {PDFRText(id), GString(), GString()});
    };
    auto value = [this](int32_t id, const GString& text) { WriteCells(s, {GString(), PDFRText(id), text}); };
    auto note = [this](const GString& text) { WriteCells(s, {GString(), text, GString()}); };
    // The document status is written above the profile comparison, and a blank line parts both
    // from the three profile texts.
    auto profile = [&](const GString& name, const GString& author, const GString& company,
                       const GString& documentStatus, const GString& profileStatus) {
        value(kPDFRProfileName, name);
        value(kPDFRProfileAuthor, author);
        value(kPDFRProfileCompany, company);
        WriteLineEnd(s);
        value(kPDFRDocumentStatus, documentStatus);
        value(kPDFRProfileStatus, profileStatus);
    };

    WriteSectionTitle(s, kPDFRTitles[s]);
    fWriters[s]->WriteCString(kPDFRLayouts[s]);
    fWriters[s]->WriteLineEnd();
    GString caption;
    for (const GString& cell : {GString(), PDFRText(kPDFRItem), PDFRText(kPDFRValue)}) AppendCell(caption, cell);
    // The caption is written without a line end of its own. The first heading begins with one,
    // which closes this line, so no blank line stands between them.
    fWriters[s]->WriteString(caption);

    heading(kPDFRIncomingHeading);
    if (status.incomingCertified) {
        profile(status.incomingProfileName, status.incomingProfileAuthor, status.incomingProfileCompany,
                status.incomingDocumentStatus, status.incomingProfileComparison);
    } else {
        note(PDFRText(kPDFRNotCertified));
    }
    // The row before has ended its own line, so this line end and the one at the start of the
    // heading leave two blank lines between the parts.
    WriteLineEnd(s);
    heading(kPDFRActionHeading);
    // The actions keep the order of the table; with none, the heading stands alone.
    for (int32_t i = 0; i < status.sessionActions.Count(); ++i) note(status.sessionActions[i]);
    WriteLineEnd(s);
    heading(kPDFROutgoingHeading);
    // Tested before the certification: while the outgoing document is pending or not made, only
    // the note is written, even if the record is marked as certified.
    if (!status.IsOutgoingGenerated()) {
        note(PDFRText(kPDFRNoOutgoing));
    } else if (status.outgoingCertified) {
        profile(status.outgoingProfileName, status.outgoingProfileAuthor, status.outgoingProfileCompany,
                status.outgoingDocumentStatus, status.outgoingProfileComparison);
    } else {
        note(PDFRText(kPDFRNotCertified));
    }
}
