/*
 * Tests an annotation's flag word against a mask, looking for bits that are on or, with the value
 * false, for bits that are off. Mask and value are plain fields without published parameters, so
 * loading has nothing to refresh.
 */
#include "GOVSelectAnnotationByFlags.h"

#include "GOAnnotation.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVSelAnnotFlagsName = 494541;
constexpr uint32_t kGOVSelAnnotFlagsCategory = 3072u;
}  // namespace

GOVSelectAnnotationByFlags::GOVSelectAnnotationByFlags(int32_t mask, bool value) : fMask(mask), fValue(value) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSelAnnotFlagsCategory);
    SetGroupingClass(kGroupAnywhere);
}

void GOVSelectAnnotationByFlags::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectAnnotationByFlags(kHiddenFlag, true));
}

void GOVSelectAnnotationByFlags::GetName(GString& out) const { GStringTable::GetString(kGOVSelAnnotFlagsName, out); }
void GOVSelectAnnotationByFlags::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVSelAnnotFlagsName, out);
}

void GOVSelectAnnotationByFlags::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fMask);
    stored.PutBool(2, fValue);
}

void GOVSelectAnnotationByFlags::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fMask);
    GOVDocumentSupport::TakeBool(stored, 2, fValue);
}

bool GOVSelectAnnotationByFlags::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    const int32_t flags = object->GetAnnotFlags();
    // One matching bit is enough, so the two settings are not opposites. With mask 6 and flags 4,
    // true finds bit 4 on and false finds bit 2 off, and both select. A mask of 0 never selects.
    return ((fValue ? flags : ~flags) & fMask) != 0;
}
