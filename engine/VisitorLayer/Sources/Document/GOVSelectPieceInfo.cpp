/*
 * Decides once per page, from the number of names in its piece info, and keeps the answer in
 * fPageSelected. SelectObject only repeats that answer, so the page's begin must be visited before
 * its objects.
 */
#include "GOVSelectPieceInfo.h"

#include "GOPage.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {
constexpr int32_t kGOVPieceInfoName = 473264;
}  // namespace

GOVSelectPieceInfo::GOVSelectPieceInfo() {
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
    SetCertifyCategory(0x200000u);
    PublishParameters();
}

void GOVSelectPieceInfo::Register() { GOVRegistry::RegisterPrototype(new GOVSelectPieceInfo()); }

GOVisitorBase* GOVSelectPieceInfo::Clone() const { return new GOVSelectPieceInfo(*this); }

void GOVSelectPieceInfo::GetName(GString& out) const { GStringTable::GetString(kGOVPieceInfoName, out); }

void GOVSelectPieceInfo::GetDescription(GString& out) const { GetName(out); }

bool GOVSelectPieceInfo::SelectBeginPage(GOPage* object) {
    // Cleared before the null test, so that a null page does not leave the previous page's answer
    // standing for the objects that follow.
    fPageSelected = false;
    if (!object) return false;
    // The page answers an unreadable entry with no names.
    GTable<GString> names;
    object->GetPieceInfoNames(names);
    fPageSelected = names.Count() > 0;
    return fPageSelected;
}

bool GOVSelectPieceInfo::SelectObject(GOObject*) { return fPageSelected; }
