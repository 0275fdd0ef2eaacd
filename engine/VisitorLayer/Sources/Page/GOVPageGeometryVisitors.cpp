/*
 * Registers the page geometry visitors and gives them helpers for report lines, box words and
 * orientation counts. The helpers hold no state: WriteCheckLine works from the record and the
 * current interpreter, CountOrientations from the document's pages.
 */
#include "GOVPageGeometryVisitors.h"

#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVChangePageOrientation.h"
#include "GOVChangePageRotation.h"
#include "GOVCheckPageFormat.h"
#include "GOVCheckPageOrientation.h"
#include "GOVCheckPageRotation.h"
#include "GOVCheckPagesSameSize.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectByPageFormat.h"
#include "GOVSelectByPageOrientation.h"
#include "GOVSelectByPageSize.h"
#include "GOVSelectPageRotation.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

// "media box" .. "bleed box" are 4308605 .. 4308609.
constexpr int32_t kGOVPageGeometryBoxWordBase = 4308604;

}  // namespace

void GOVPageGeometryVisitors::Register() {
    GOVSelectByPageSize::Register();
    GOVSelectByPageFormat::Register();
    GOVSelectByPageOrientation::Register();
    GOVSelectPageRotation::Register();
    GOVCheckPageFormat::Register();
    GOVCheckPageOrientation::Register();
    GOVCheckPageRotation::Register();
    GOVCheckPagesSameSize::Register();
    GOVChangePageRotation::Register();
    GOVChangePageOrientation::Register();
}

GOVRegistrationBlock* GOVPageGeometryVisitors::MakeRegistration() {
    return new GOVRegistrationBlock(GOVPageGeometryVisitors::Register, nullptr);
}

bool GOVPageGeometryVisitors::WriteCheckLine(XAReportRecordCursor& record, int32_t textId) {
    // Worked out before the interpreter is looked up, because the answer depends on it even when
    // there is no interpreter to write to.
    const int32_t severity = GOVDocumentSupport::CheckWord(record);
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (interpreter) {
        int32_t count = 1;
        // A record without a count stands for a single hit.
        if (!record.GetLong(GOVDocumentSupport::kFieldCount, count)) count = 1;
        GString text;
        GStringTable::GetString(textId, text);
        // Only a count above 1 is written with the line; 1, 0 or a negative count gives the plain
        // message.
        if (count > 1)
            interpreter->WriteLine(severity, text, count, 0);
        else
            interpreter->WriteMessage(severity, text, 0);
    }
    return severity == GOVDocumentSupport::kWordWarning;
}

int32_t GOVPageGeometryVisitors::LowerCaseBoxWord(int32_t boxType) {
    // Box 1 gives 4308605 and box 5 gives 4308609; 0 or 6 falls back to 1 and so to 4308605.
    return kGOVPageGeometryBoxWordBase + (boxType >= 1 && boxType <= 5 ? boxType : 1);
}

void GOVPageGeometryVisitors::CountOrientations(GODocument& document, int32_t boxType, int32_t& portrait,
                                                int32_t& landscape) {
    // Both counts start from 0 here, so callers need not set them, and earlier values are lost.
    portrait = landscape = 0;
    const int32_t count = document.GetPageCount();
    for (int32_t i = 0; i < count; ++i) {
        GSharedObject<GOPage> page = document.GetPage(i);
        // A page that cannot be had is passed over, so the two counts may add up to less than the
        // page count.
        if (!page) continue;
        const int32_t orientation = page->GetOrientation(boxType);
        if (orientation == GOPage::kPortrait) ++portrait;
        if (orientation == GOPage::kLandscape) ++landscape;
    }
}
