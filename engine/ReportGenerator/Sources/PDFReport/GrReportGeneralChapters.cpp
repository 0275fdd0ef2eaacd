/*
 * Writes the general chapters of the report: processing and file information, the certification
 * workflow and the output intents. Each chapter is made in two stages. The row builders first
 * collect text into a flat table in which a label and its value follow each other, with special
 * marks in the label place for headings, gaps and free text. WriteRows then walks the table in
 * pairs and places each one on the page with the columns of the chapter. Builders therefore know
 * nothing of positions, and a new kind of row needs both a mark and a branch in WriteRows.
 */
#include "GrReportGeneralChapters.h"

#include "GName.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GmProfile.h"
#include "GrReportItem.h"
#include "GrReportLayout.h"
#include "GrReportPageLayout.h"
#include "GrValue.h"
#include "GrValueFileInfo.h"
#include "GrValueString.h"
#include "GrValueSupport.h"
#include "GrValueTable.h"
#include "GtxTextBlock.h"
#include "ReportCertifyStatus.h"

namespace {

constexpr int32_t kGrGCYes = 45040;
constexpr int32_t kGrGCNo = 45041;
constexpr int32_t kGrGCUnknown = 45240;

GString GrGCText(int32_t id) { return GStringTable::GetString(id); }

// An empty value shows as a dash, so the reader sees that the row was considered and had nothing
// to show.
GString GrGCOrDash(const GString& text) { return text.IsEmpty() ? GString("-") : text; }

// Appends exactly two strings. WriteRows reads the table two at a time, so a single append would
// turn every later label into a value.
void GrGCRow(GTable<GString>& rows, const GString& label, const GString& value) {
    rows.Append(label);
    rows.Append(value);
}

void GrGCRow(GTable<GString>& rows, int32_t label, const GString& value) { GrGCRow(rows, GrGCText(label), value); }

// The mark takes the label place and the text the value place, which keeps the pairs intact even
// for a mark without text.
void GrGCMark(GTable<GString>& rows, const GString& mark, const GString& text = GString()) {
    rows.Append(mark);
    rows.Append(text);
}

GString GrGCYesNo(bool value) { return GrGCText(value ? kGrGCYes : kGrGCNo); }

// A date that may break only between its UTC and its local part (see
// WriteRows): a time cut after its colons reads as two.
GString GrGCDate(const GString& date) {
    GString text = date;
    FormatUTCDate(text, true);
    return GrGCOrDash(text);
}

// The value's two parts around its first tab; false without one.
bool GrGCSplitAtTab(const GString& value, GString& head, GString& tail) {
    GString unicode(value);
    unicode.ConvertToUnicode();
    const int32_t at = unicode.FindChar(u'\t');
    if (at < 0) return false;
    head = unicode.Mid(0, at);
    tail = unicode.Mid(at + 1);
    return true;
}

GString GrGCValueText(const GrValue& value, int32_t style) {
    GString text;
    GrValueSupport::FormatValue(value, text, style, -1);
    return text;
}

// Folds the status and the pointer into one test: callers get null unless the item reports that it
// has a value for the key.
const GrValue* GrGCPresent(const GrReportItem& item, int32_t entry, const char* key) {
    int32_t status = 0;
    const GrValue* value = item.GetValueStatus(entry, GName(key), status);
    return status == GrReportItem::kHasValue ? value : nullptr;
}

// The kind is checked before the cast, so a value of another kind counts as absent.
const GrValueTable* GrGCList(const GrReportItem& item, int32_t entry, const char* key) {
    const GrValue* value = GrGCPresent(item, entry, key);
    return value && value->GetKind() == GrValue::kTable ? static_cast<const GrValueTable*>(value) : nullptr;
}

// The encryption kinds and their texts; every other kind is unknown.
const struct {
    int32_t kind;
    int32_t text;
} kGrGCEncryption[] = {{1, 45248}, {2, 45249}, {8, 45251}, {16, 45252}, {32, 45253}, {64, 45254}};

// Permission rows and the bit of the permission summary each reads: copying
// is bit 7 of the summary and access for disabled users bit 6.
const struct {
    int32_t text;
    int32_t bit;
} kGrGCPermissions[] = {{45285, 7}, {45284, 6}, {45286, 3}, {45287, 3}, {45288, 4}, {45289, 5}, {45290, 2}};

// Shared by the incoming and the outgoing half of the workflow chapter, so that both show the same
// rows in the same order.
void GrGCProfileHalf(GTable<GString>& rows, const GString& name, const GString& author, const GString& company,
                     const GString& documentStatus, const GString& profileStatus) {
    GrGCRow(rows, 45353, GrGCOrDash(name));
    GrGCRow(rows, 45354, GrGCOrDash(author));
    GrGCRow(rows, 45355, GrGCOrDash(company));
    GrGCMark(rows, GrReportGeneralChapters::BlankMark());
    GrGCRow(rows, 45356, GrGCOrDash(documentStatus));
    GrGCRow(rows, 45357, GrGCOrDash(profileStatus));
}

}  // namespace

// WriteRows recognizes a mark by comparing its text with the label. The leading tab sets the marks
// apart from ordinary labels.
const GString& GrReportGeneralChapters::HeadingMark() {
    static const GString mark("\t#heading");
    return mark;
}
const GString& GrReportGeneralChapters::BlankMark() {
    static const GString mark("\t#blank");
    return mark;
}
const GString& GrReportGeneralChapters::LineMark() {
    static const GString mark("\t#line");
    return mark;
}
const GString& GrReportGeneralChapters::ParagraphMark() {
    static const GString mark("\t#paragraph");
    return mark;
}

GrReportGeneralChapters::GrReportGeneralChapters(const GrReportLayout& layout, GrReportPageLayout& pages)
    : fLayout(layout), fPages(pages) {}

void GrReportGeneralChapters::ProcessingRows(const RunFacts& facts, const DocumentItems& items,
                                             GTable<GString>& rows) {
    GrGCMark(rows, HeadingMark(), GrGCText(45260));
    if (facts.certified) GrGCRow(rows, 45267, facts.workflowStatus);
    if (facts.profile) {
        GString name;
        GString author;
        GString company;
        facts.profile->GetName(name);
        facts.profile->GetAuthor(author);
        facts.profile->GetCompany(company);
        GrGCRow(rows, 45261, GrGCOrDash(name));
        // With an author, the company goes on a second row with an empty label, beneath the
        // author. Without one, the company takes the labelled row itself, so the label does not
        // stand beside a dash while a company is known.
        if (!author.IsEmpty()) {
            GrGCRow(rows, 45262, author);
            GrGCRow(rows, GString(), GrGCOrDash(company));
        } else {
            GrGCRow(rows, 45262, GrGCOrDash(company));
        }
    }
    if (items.pageRange) {
        if (const GrValue* range = GrGCPresent(*items.pageRange, 0, "PageRange"))
            GrGCRow(rows, 45263, GrGCValueText(*range, 0));
    }
    // The combined text is used only when both names are known, as it has a place for each. With
    // one name that name stands alone, and with neither the row shows a dash.
    GString preflight;
    if (!facts.host.IsEmpty() && !facts.flavor.IsEmpty()) {
        preflight = GrGCText(45265);
        preflight.Substitute(facts.host, facts.flavor);
    } else {
        preflight = facts.host.IsEmpty() ? facts.flavor : facts.host;
    }
    GrGCRow(rows, 45264, GrGCOrDash(preflight));
    GrGCRow(rows, 45266, GrGCOrDash(facts.application));
    GrGCRow(rows, 45268, GrGCDate(facts.time));
    GrGCMark(rows, BlankMark());
}

void GrReportGeneralChapters::DocumentRows(const GrValueFileInfo& info, GTable<GString>& rows) {
    GrGCMark(rows, HeadingMark(), GrGCText(45221));
    GrGCRow(rows, 45222, GPathName(info.GetPath()).GetLeafName());
    // A page tree or a header that could not be read gives no count and no
    // version: the value is unknown, never -1.
    GString number = GrGCText(kGrGCUnknown);
    if (info.GetPageCount() >= 0) {
        number = GString();
        GrValueSupport::FormatNumber(info.GetPageCount(), -1, number);
    }
    GrGCRow(rows, 45255, number);
    GString version = GrGCText(kGrGCUnknown);
    // Both parts must be known: 1 and 7 give "1.7", while 1 and -1 leave the text for unknown.
    if (info.GetMajorVersion() >= 0 && info.GetMinorVersion() >= 0) {
        version = GString();
        GrValueSupport::FormatNumber(info.GetMajorVersion(), -1, version);
        version += GString(".");
        GrValueSupport::AppendNumber(info.GetMinorVersion(), -1, version);
    }
    GrGCRow(rows, 45223, version);
    GrGCRow(rows, 45224, GrGCDate(info.GetCreationDate()));
    GrGCRow(rows, 45225, GrGCDate(info.GetModDate()));
    // Producer, Creator, Author, Title, Subject, Keywords.
    for (int32_t i = 0; i < GrValueFileInfo::kTextCount; ++i) GrGCRow(rows, 45226 + i, GrGCOrDash(info.GetText(i)));
    GrGCMark(rows, BlankMark());
    const int32_t trapped = info.GetTrapped();
    GrGCRow(rows, 45232, trapped == GrValueFileInfo::kTrappedTrue    ? GrGCText(kGrGCYes)
                         : trapped == GrValueFileInfo::kTrappedFalse ? GrGCText(kGrGCNo)
                                                                     : GrGCText(kGrGCUnknown));
    const int32_t marks = info.GetTrappingMarks();
    // The last text covers every state other than the two named ones. The thumbnails row below
    // works in the same way.
    GrGCRow(rows, 45233, marks == GrValueFileInfo::kOnEveryPage      ? GrGCText(45241)
                         : marks == GrValueFileInfo::kMarksOnNoPage ? GrGCText(kGrGCNo)
                                                                     : GrGCText(45242));
    GrGCRow(rows, 45234, GrGCYesNo(info.GetRepairedOnOpen()));
    GrGCRow(rows, 45235, GrGCYesNo(info.GetLinearized()));
    const int32_t thumbnails = info.GetThumbnails();
    GrGCRow(rows, 45236, thumbnails == GrValueFileInfo::kOnEveryPage ? GrGCText(kGrGCYes)
                         : thumbnails == GrValueFileInfo::kOnNoPage  ? GrGCText(kGrGCNo)
                                                                     : GrGCText(45245));
    GrGCRow(rows, 45237, GrGCText(info.GetLeftToRight() ? 45243 : 45244));
    GrGCRow(rows, 45238, GrGCYesNo(info.GetJobTicket()));
    GrGCMark(rows, BlankMark());

    GrGCMark(rows, HeadingMark(), GrGCText(45246));
    // The text for unknown, kept when no entry of the table matches. The match is by equality, not
    // by bits: 8 finds 45251, but 3 finds nothing although 1 and 2 are both listed.
    int32_t encryption = 45250;
    for (const auto& kind : kGrGCEncryption)
        if (kind.kind == info.GetEncryption()) encryption = kind.text;
    GrGCRow(rows, 45247, GrGCText(encryption));
    const int32_t permissions = info.GetPermissions();
    const auto has = [permissions](int32_t bit) { return (permissions & (1 << bit)) != 0; };
    // For a summary of 136, bits 7 and 3 are set: rows 45285, 45286 and 45287 get text 45280 and
    // the other four get 45281. Rows 45286 and 45287 read the same bit and so always agree.
    for (const auto& row : kGrGCPermissions) GrGCRow(rows, row.text, GrGCText(has(row.bit) ? 45280 : 45281));
    // Bit 1 outranks bit 0: a summary of 3 gives 45283, 1 gives 45282 and 0 gives 45281.
    GrGCRow(rows, 45291, GrGCText(has(1) ? 45283 : has(0) ? 45282 : 45281));
    GrGCMark(rows, BlankMark());
}

void GrReportGeneralChapters::CompressionRows(const GrReportItem& item, GTable<GString>& rows) {
    GrGCMark(rows, HeadingMark(), GrGCText(45275));
    GString format;
    if (GrGCPresent(item, 0, "DataFormat")) GrValueSupport::GetStringIDText(item, 0, GName("DataFormat"), format);
    GrGCRow(rows, 45276, GrGCOrDash(format));
    bool compressed = false;
    // When the item yields no such flag the row is left out, since a "no" would claim something
    // that is not known. The format row above shows a dash instead.
    if (GrValueSupport::GetBool(item, 0, GName("IsCompressed"), compressed)) GrGCRow(rows, 45277, GrGCYesNo(compressed));
    if (const GrValue* filters = GrGCPresent(item, 0, "FilterTypes"))
        GrGCRow(rows, 45278, GrGCOrDash(GrGCValueText(*filters, 2)));
}

// Accepts null. WriteWorkflow takes a reference, so a caller holding a pointer can ask here first.
// One certified half is enough for a chapter, and the other half then gets a single line of text.
bool GrReportGeneralChapters::HasWorkflowChapter(const ReportCertifyStatus* status) {
    return status && (status->incomingCertified || status->outgoingCertified);
}

void GrReportGeneralChapters::WorkflowRows(const ReportCertifyStatus& status, GTable<GString>& rows) {
    GrGCMark(rows, HeadingMark(), GrGCText(45351));
    if (status.incomingCertified)
        GrGCProfileHalf(rows, status.incomingProfileName, status.incomingProfileAuthor, status.incomingProfileCompany,
                        status.incomingDocumentStatus, status.incomingProfileComparison);
    else
        GrGCMark(rows, LineMark(), GrGCText(45300));
    GrGCMark(rows, BlankMark());
    if (status.sessionActions.Count() > 0) {
        GrGCMark(rows, HeadingMark(), GrGCText(45358));
        for (int32_t i = 0; i < status.sessionActions.Count(); ++i) GrGCMark(rows, LineMark(), status.sessionActions[i]);
        GrGCMark(rows, BlankMark());
    }
    GrGCMark(rows, HeadingMark(), GrGCText(45352));
    // There are three outcomes: generated and certified gives the full rows, generated without
    // certification gives the same line as an uncertified incoming half, and any other state gives
    // a line of its own.
    if (status.outgoingState == ReportCertifyStatus::kOutgoingGenerated && status.outgoingCertified)
        GrGCProfileHalf(rows, status.outgoingProfileName, status.outgoingProfileAuthor, status.outgoingProfileCompany,
                        status.outgoingDocumentStatus, status.outgoingProfileComparison);
    else if (status.outgoingState == ReportCertifyStatus::kOutgoingGenerated)
        GrGCMark(rows, LineMark(), GrGCText(45300));
    else
        GrGCMark(rows, LineMark(), GrGCText(45359));
}

void GrReportGeneralChapters::OutputIntentRows(const GrReportItem& item, int32_t entry, GTable<GString>& rows) {
    if (const GrValue* subtype = GrGCPresent(item, entry, "SubType"))
        GrGCMark(rows, HeadingMark(), GrGCValueText(*subtype, 0));
    const GrValueTable* keys = GrGCList(item, entry, "Keys");
    const GrValueTable* values = GrGCList(item, entry, "Values");
    if (keys && values) {
        // Keys and values are matched by index up to the end of the shorter list, so five keys and
        // four values give four rows and GetAt is not asked for an entry past either end.
        const int32_t count = keys->GetCount() < values->GetCount() ? keys->GetCount() : values->GetCount();
        for (int32_t i = 0; i < count; ++i)
            GrGCRow(rows, GrGCValueText(*keys->GetAt(i), 0), GrGCValueText(*values->GetAt(i), 0));
    }
    // Written as paragraphs rather than label rows, so the text can use the full width of the page
    // body.
    if (const GrValue* missing = GrGCPresent(item, entry, "RequiredEmptyKeys")) {
        GrGCMark(rows, ParagraphMark(), GrGCText(45312));
        GrGCMark(rows, ParagraphMark(), GrGCValueText(*missing, 0));
    }
    GrGCMark(rows, BlankMark());
}

void GrReportGeneralChapters::WriteRows(const GTable<GString>& rows, int32_t layoutChapter) {
    const GTable<double>& columns = fLayout.GetChapter(layoutChapter).columns;
    const GrReportLayout::TextStyle& body = fLayout.GetBodyStyle();
    const GrReportLayout::Area& area = fPages.GetBody();
    // The test on i + 1 keeps the value lookup inside the table; an empty table writes nothing.
    for (int32_t i = 0; i + 1 < rows.Count(); i += 2) {
        const GString& label = rows[i];
        const GString& value = rows[i + 1];
        if (label == HeadingMark()) {
            fPages.WriteFullWidthLine(value, GrReportPageLayout::kTableHeaderStyle, 0);
        } else if (label == BlankMark()) {
            // Y falls as the text moves down the page. With a font size of 10 and a leading of 2,
            // a gap at 700 continues at 688.
            fPages.SetCurrentY(fPages.GetCurrentY() - body.fontSize - body.fontLeading);
        } else if (label == LineMark() || label == ParagraphMark()) {
            // A line starts at the first column, in step with the labels, while a paragraph starts
            // at the left edge of the body. Without columns both use the edge.
            const double left = label == LineMark() && columns.Count() > 0 ? columns[0] : area.left;
            const double reached =
                fPages.WriteParagraph(value, GrReportPageLayout::kBodyStyle, left, area.right, area.bottom);
            // WriteParagraph returns the height it reached; taking off the line gap leaves room
            // before the next row.
            fPages.SetCurrentY(reached - fPages.GetStyle(GrReportPageLayout::kBodyStyle)->LineGap());
        } else {
            GString head, tail;
            if (!GrGCSplitAtTab(value, head, tail)) {
                fPages.WriteLabelValueRow(label, value, columns, 0);
                continue;
            }
            // A value that breaks in one place only: on one line when it
            // fits the value column, else its tail on a row of its own.
            GString joined = head;
            joined += GString(" ");
            joined += tail;
            // Entries 2 and 3 of the columns bound the value column; the edges of the body stand
            // in for those that are missing.
            const double start = columns.Count() > 2 ? columns[2] : area.left;
            const double end = columns.Count() > 3 ? columns[3] : area.right;
            // The text must be narrower than the column: between 200 and 500, a width of 299 stays
            // on one row and 300 is split.
            if (fPages.TextWidth(joined, GrReportPageLayout::kBodyStyle) < end - start) {
                fPages.WriteLabelValueRow(label, joined, columns, 0);
            } else {
                fPages.WriteLabelValueRow(label, head, columns, 0);
                // The empty label puts the tail under the head in the value column.
                fPages.WriteLabelValueRow(GString(), tail, columns, 0);
            }
        }
    }
}

void GrReportGeneralChapters::WriteFileInformation(const RunFacts& facts, const DocumentItems& items) {
    GTable<GString> rows;
    ProcessingRows(facts, items, rows);
    if (items.fileInfo) {
        const GrValue* value = items.fileInfo->GetValue(0, GName("FileInfo"));
        // The kind is checked before the cast. When the value is missing or of another kind the
        // document rows are left out, but the processing rows are still written.
        if (value && value->GetKind() == GrValue::kFileInfo)
            DocumentRows(*static_cast<const GrValueFileInfo*>(value), rows);
    }
    if (items.compressed) CompressionRows(*items.compressed, rows);
    WriteRows(rows, GrReportLayout::kDocumentChapter);
}

void GrReportGeneralChapters::WriteWorkflow(const ReportCertifyStatus& status) {
    GTable<GString> rows;
    WorkflowRows(status, rows);
    WriteRows(rows, GrReportLayout::kWorkflowChapter);
}

void GrReportGeneralChapters::WriteOutputIntents(const GrReportItem& item) {
    GTable<GString> rows;
    // Each entry of the item is one output intent and adds its own block, closed by a gap. The
    // blocks are collected first and then written in one pass.
    for (int32_t i = 0; i < item.GetEntryCount(); ++i) OutputIntentRows(item, i, rows);
    WriteRows(rows, GrReportLayout::kOutputIntentsChapter);
}
