/*
 * Turns a selection visitor into a check: the constructor takes the selection together with the
 * text numbers for name, message and report line, and each element, clip text or clip path handed
 * to a Log method becomes one hit. One class can so serve many checks that differ only in these
 * values.
 */
#include "GOVObjectSelectionCheck.h"

#include "GOClippingObject.h"
#include "GOFormContent.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVPageGeometryVisitors.h"
#include "GString.h"
#include "GStringTable.h"

GOVObjectSelectionCheck::GOVObjectSelectionCheck(int32_t identity, int32_t nameText, int32_t message,
                                                 int32_t reportLine, GOVisitorBase* selection)
    : fNameText(nameText), fMessage(message), fReportLine(reportLine) {
    GetStrategy().AddTypes(GOTypeSet(GOPageContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOFormContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOClippingObject::kKind));
    SetSelection(selection);
    SetIdentityNumber(identity);
    SetCertifyCategory(0x4000);
}

// Copies just the three text numbers itself; what the constructor set through base methods is left
// to the base copy.
GOVObjectSelectionCheck::GOVObjectSelectionCheck(const GOVObjectSelectionCheck& other)
    : GOVDefaultCheck(other), fNameText(other.fNameText), fMessage(other.fMessage), fReportLine(other.fReportLine) {}

void GOVObjectSelectionCheck::GetName(GString& out) const { GStringTable::GetString(fNameText, out); }

void GOVObjectSelectionCheck::SetUpMessages() { SetMessage(fMessage); }

bool GOVObjectSelectionCheck::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVPageGeometryVisitors::WriteCheckLine(record, fReportLine);
}

// The object is only tested for null, as LogHit takes no argument; the two methods below work
// alike.
void GOVObjectSelectionCheck::LogElement(GOElement* object) {
    if (object) LogHit();
}

void GOVObjectSelectionCheck::LogClipText(GOClipText* object) {
    if (object) LogHit();
}

void GOVObjectSelectionCheck::LogClipPath(GOClipPath* object) {
    if (object) LogHit();
}
