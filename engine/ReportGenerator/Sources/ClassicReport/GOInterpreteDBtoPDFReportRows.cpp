// The rows of the errors and warnings section: the records of the report
// database become message rows, gathered by severity and written errors
// first, then warnings, then fixes.
#include <memory>

#include "GODBWalkerRoutines.h"
#include "GOInterpreteDBtoPDFReport.h"
#include "GOVRegistry.h"
#include "GOVisitorBase.h"
#include "GStringTable.h"
#include "GText2BinStream.h"
#include "XARecordCursor.h"
#include "XAReportDatabase.h"

namespace {

constexpr int32_t kPDFRowsUnknownAction = 308188;
constexpr int32_t kPDFRowsUseLatest = 308189;
constexpr int32_t kPDFRowsNoErrors = 301006;
constexpr int32_t kPDFRowsNoFonts = 303007;
constexpr int32_t kPDFRowsNoColors = 304004;
constexpr int32_t kPDFRowsNoImages = 305014;
constexpr int32_t kPDFRowsNoOpi = 306004;
constexpr int32_t kPDFRowsImageCells = 12;
constexpr int32_t kPDFRowsApplicationName = 2000000;

GString PDFRowsText(int32_t id) { return GStringTable::GetString(id); }

// The application name for the message texts, with a fixed name in its place when the string table
// gives an empty text.
GString PDFRowsApplicationName() {
    GString name = PDFRowsText(kPDFRowsApplicationName);
    if (name.IsEmpty()) name = GString("UnknownApp");
    return name;
}

}  // namespace

// Stamps the row with the record type being interpreted, which is -1 outside the loop of
// InterpretRecords.
std::unique_ptr<ReportRow> GOInterpreteDBtoPDFReport::NewRow() const {
    std::unique_ptr<ReportRow> row(new ReportRow());
    row->recordType = fCurrentType;
    return row;
}

// Takes over the row and moves it to the end of the list for its severity, so rows of one severity
// keep the order in which they were filed. A row without a list is destroyed on return.
void GOInterpreteDBtoPDFReport::FileRow(int32_t severity, std::unique_ptr<ReportRow> row) {
    RowList* list = nullptr;
    if (severity == kSeverityFixed) {
        list = &fFixes;
    } else if (severity == kSeverityWarning) {
        list = &fWarnings;
    } else if (severity == kSeverityError) {
        list = &fErrors;
    }
    // A row of another severity is shown nowhere, so it leaves the section
    // as empty as it was.
    if (!list) return;
    list->push_back(std::move(row));
    // With the mark cleared, WriteEmptySections leaves out the "no errors" row. A warning or a fix
    // clears it just as an error does.
    fEmptyMarks[kSectionErrors] = 0;
}

// The severity value doubles as the id of the text in the severity cell, so the severity constants
// must stay valid string table ids.
void GOInterpreteDBtoPDFReport::MessageCells(GString& row, int32_t severity, const GString& text, int32_t count,
                                             bool counted) const {
    if (counted) {
        AppendCountedMessageCells(row, PDFRowsText(severity), text, count);
    } else {
        AppendMessageCells(row, PDFRowsText(severity), text);
    }
}

// A count of 1 or less gives a plain message and 2 or more a counted one. The action link is built
// from the current type and record index, so both must be set before the call.
void GOInterpreteDBtoPDFReport::WriteLine(int32_t severity, const GString& text, int32_t count, int32_t) {
    std::unique_ptr<ReportRow> row = NewRow();
    MessageCells(row->text, severity, text, count, count > 1);
    AppendActionLinkCells(row->text, 1, fCurrentType, fCurrentRecordIndex);
    AppendHelpCells(row->text);
    FileRow(severity, std::move(row));
}

void GOInterpreteDBtoPDFReport::WriteMessage(int32_t severity, const GString& text, int32_t) {
    std::unique_ptr<ReportRow> row = NewRow();
    MessageCells(row->text, severity, text, 1, false);
    // Type -1 means that no record is being interpreted, as for the single error text at the end
    // of InterpretRecords, so there is nothing for an action link to refer to.
    if (fCurrentType != -1) AppendActionLinkCells(row->text, 1, fCurrentType, fCurrentRecordIndex);
    AppendHelpCells(row->text);
    FileRow(severity, std::move(row));
}

// Has no count, so the message cells are the plain ones. The object link goes in ahead of the
// action link, the same cell order as in WriteCountedObjectLine.
void GOInterpreteDBtoPDFReport::WriteObjectLine(int32_t severity, const GString& text, int32_t kind, int32_t page,
                                                const Box& box, int32_t) {
    std::unique_ptr<ReportRow> row = NewRow();
    MessageCells(row->text, severity, text, 1, false);
    AppendObjectLinkCell(row->text, kind, page, box);
    AppendActionLinkCells(row->text, 1, fCurrentType, fCurrentRecordIndex);
    AppendHelpCells(row->text);
    FileRow(severity, std::move(row));
}

void GOInterpreteDBtoPDFReport::WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count,
                                                       int32_t kind, int32_t page, const Box& box, int32_t) {
    std::unique_ptr<ReportRow> row = NewRow();
    MessageCells(row->text, severity, text, count, count > 1);
    AppendObjectLinkCell(row->text, kind, page, box);
    AppendActionLinkCells(row->text, 1, fCurrentType, fCurrentRecordIndex);
    AppendHelpCells(row->text);
    FileRow(severity, std::move(row));
}

// Leaves out the action link even while a record is current; use WriteLine for a counted row that
// needs one.
void GOInterpreteDBtoPDFReport::WriteCountedMessage(int32_t severity, const GString& text, int32_t count,
                                                    int32_t) {
    std::unique_ptr<ReportRow> row = NewRow();
    MessageCells(row->text, severity, text, count, count > 1);
    AppendHelpCells(row->text);
    FileRow(severity, std::move(row));
}

// Differs from WriteCountedObjectLine only in leaving out the action link; the page and the box
// still go into the object link.
void GOInterpreteDBtoPDFReport::WriteCountedObjectLineNoPage(int32_t severity, const GString& text, int32_t count,
                                                             int32_t kind, int32_t page, const Box& box,
                                                             int32_t) {
    std::unique_ptr<ReportRow> row = NewRow();
    MessageCells(row->text, severity, text, count, count > 1);
    AppendObjectLinkCell(row->text, kind, page, box);
    AppendHelpCells(row->text);
    FileRow(severity, std::move(row));
}

// Joins the two texts with one space into a single message cell, so an empty second text leaves a
// trailing space.
void GOInterpreteDBtoPDFReport::WritePairLine(int32_t severity, const GString& first, const GString& second,
                                              int32_t) {
    std::unique_ptr<ReportRow> row = NewRow();
    MessageCells(row->text, severity, first + GString(" ") + second, 1, false);
    AppendActionLinkCells(row->text, 1, fCurrentType, fCurrentRecordIndex);
    AppendHelpCells(row->text);
    FileRow(severity, std::move(row));
}

void GOInterpreteDBtoPDFReport::WriteCountedPairLine(int32_t severity, const GString& first,
                                                     const GString& second, int32_t count, int32_t) {
    std::unique_ptr<ReportRow> row = NewRow();
    // Here a count of 0 also gives a counted message, while the other counted rows start counting
    // at 2.
    MessageCells(row->text, severity, first + GString(" ") + second, count, count != 1);
    AppendActionLinkCells(row->text, 1, fCurrentType, fCurrentRecordIndex);
    AppendHelpCells(row->text);
    FileRow(severity, std::move(row));
}

// Lets the visitor registered for the type write the rows of its records and returns false when
// there was an error. Without a visitor, or with a record format it cannot read, two general rows
// stand in for all records of the type.
bool GOInterpreteDBtoPDFReport::InterpretVisitorType(XAReportDatabase& database, XARecordCursor& cursor,
                                                     int32_t type) {
    const std::unique_ptr<GOVisitorBase> visitor(GOVRegistry::Create(type));
    if (visitor && IsRecordFormatReadable(cursor, type, visitor->GetReportVariant())) {
        bool noError = true;
        const int32_t count = cursor.GetCount(type);
        for (int32_t i = 0; i < count; ++i) {
            // The visitor gets only the cursor, so the record must be selected before it is
            // called.
            cursor.Select(type, i);
            // One failing record does not end the loop: the remaining records still get their
            // rows, and the result stays false.
            if (!visitor->WriteRecordReport(cursor)) noError = false;
        }
        return noError;
    }
    // The records cannot be interpreted, but their stored kind can still be ranked: kind 4 makes
    // the rows errors and the result false, any other kind gives warnings and true.
    const int32_t worst = WorstStoredRecordKind(database, type);
    WriteUnknownActionRows(worst);
    return worst != 4;
}

// Writes a pair of rows: the first says that the action is unknown, the second adds advice with an
// empty severity cell. Both go into the same list one after the other, so they stay together in
// the section.
void GOInterpreteDBtoPDFReport::WriteUnknownActionRows(int32_t worstKind) {
    const bool error = worstKind == 4;
    const GString application = PDFRowsApplicationName();
    GString unknown = PDFRowsText(kPDFRowsUnknownAction);
    unknown.Substitute(application);
    GString latest = PDFRowsText(kPDFRowsUseLatest);
    latest.Substitute(application);
    RowList& list = error ? fErrors : fWarnings;
    std::unique_ptr<ReportRow> first = NewRow();
    AppendMessageCells(first->text, PDFRowsText(error ? kSeverityError : kSeverityWarning), unknown);
    list.push_back(std::move(first));
    std::unique_ptr<ReportRow> second = NewRow();
    AppendMessageCells(second->text, GString(), latest);
    list.push_back(std::move(second));
    // These rows bypass FileRow, so the mark has to be cleared here as well.
    fEmptyMarks[kSectionErrors] = 0;
}

bool GOInterpreteDBtoPDFReport::InterpretRecords(XAReportDatabase& database) {
    // The visitors write their rows into the current interpreter.
    const GODBCurrentScope current(this);
    // Turns false with the first type that counts as an error and is never set back; later types
    // are still reported in full.
    bool noError = true;
    GTable<int32_t> types;
    database.GetRecordIDs(types);
    for (int32_t t = 0; t < types.Count(); ++t) {
        const int32_t type = types[t];
        // Set before any row is made, because NewRow and the action links read it. The index
        // starts at -1 so that none is carried over from the previous type.
        fCurrentType = type;
        fCurrentRecordIndex = -1;
        XARecordCursor cursor(database, type);
        // The presence of one of these two types is enough for an error result, whatever kind its
        // records have.
        if (type == kGODBTypeCriticalFailure || type == kGODBTypeNotAllowed) {
            ReportEngineRecords(cursor, type, *this);
            noError = false;
        } else if (type == kGODBTypeFailures) {
            // Failures count as an error only when their worst kind is 4; they are reported either
            // way.
            if (WorstRecordKind(cursor, type) == 4) noError = false;
            ReportEngineRecords(cursor, type, *this);
        } else if (type >= kGODBTypeFirstUnsupported && type <= kGODBTypeLastUnsupported) {
            ReportEngineRecords(cursor, type, *this);
            // In this range the type number itself decides: an even type counts as an error, an
            // odd one does not.
            if (type % 2 == 0) noError = false;
        } else if (!InterpretVisitorType(database, cursor, type)) {
            noError = false;
        }
        // Back to -1 so that a message written after the loop gets no action link to the last
        // record.
        fCurrentType = -1;
        fCurrentRecordIndex = -1;
    }

    int32_t single = 0;
    // Has to come before WriteErrorsSection, which writes out the lists and empties them; a row
    // filed later would miss this section.
    if (GetSingleErrorText(database, single)) WriteMessage(kSeverityError, PDFRowsText(single), 1);

    WriteErrorsSection();
    // Follows the interpretation of all types, because only then do the marks tell which sections
    // stayed empty.
    WriteEmptySections();
    return noError;
}

// Writes one line for each gathered row, list by list.
void GOInterpreteDBtoPDFReport::WriteErrorsSection() {
    // Null when the section has no open file; its rows are then discarded.
    GText2BinStream* writer = fWriters[kSectionErrors].get();
    for (RowList* list : {&fErrors, &fWarnings, &fFixes}) {
        if (writer) {
            for (const auto& row : *list) {
                writer->WriteString(row->text);
                writer->WriteLineEnd();
            }
        }
        // Done without a writer too, so that no rows are left over for the next run of the same
        // object.
        list->clear();
    }
}

void GOInterpreteDBtoPDFReport::WriteEmptySections() {
    // Writes a placeholder row, set off by a line end before it, into a section that still has its
    // mark and has an open file. Both tests are needed, since a marked section need not have a
    // writer.
    auto empty = [this](int32_t section, const GString& row) {
        if (!fEmptyMarks[section] || !fWriters[section]) return;
        fWriters[section]->WriteLineEnd();
        fWriters[section]->WriteString(row);
        fWriters[section]->WriteLineEnd();
    };
    auto cells = [](std::initializer_list<GString> texts) {
        GString row;
        for (const GString& text : texts) AppendCell(row, text);
        return row;
    };
    empty(kSectionErrors, cells({GString(), PDFRowsText(kPDFRowsNoErrors)}));
    // The number of cells differs by section: five here, two for errors, colors and OPI. The text
    // goes into the second cell each time.
    empty(kSectionFonts, cells({GString(), PDFRowsText(kPDFRowsNoFonts), GString(), GString(), GString()}));
    empty(kSectionColors, cells({GString(), PDFRowsText(kPDFRowsNoColors)}));
    GString images;
    // Builds 12 cells with the text at index 1 and the others empty.
    for (int32_t i = 0; i < kPDFRowsImageCells; ++i) AppendCell(images, i == 1 ? PDFRowsText(kPDFRowsNoImages) : GString());
    empty(kSectionImages, images);
    empty(kSectionOpi, cells({GString(), PDFRowsText(kPDFRowsNoOpi)}));
}
