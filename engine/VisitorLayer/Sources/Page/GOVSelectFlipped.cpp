/*
 * Passes the object's own matrix to one shared mirror test, in the same way for elements, clipping
 * texts and clipping paths, and returns the answer at once without keeping state between calls.
 */
#include "GOVSelectFlipped.h"

#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOElement.h"
#include "GOVInformImages.h"
#include "GOVObjectGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

GOVSelectFlipped::GOVSelectFlipped() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x4000);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectFlipped::GOVSelectFlipped(const GOVSelectFlipped& other) : GOVDefaultSelect(other) { PublishParameters(); }

void GOVSelectFlipped::Register() { GOVRegistry::RegisterPrototype(new GOVSelectFlipped()); }

bool GOVSelectFlipped::SelectElement(GOElement* object) {
    // The null check has to come first because the matrix helper is given a reference to the
    // object.
    return object && GOVInformImages::IsFlipped(GOVObjectGeometryVisitors::ObjectMatrix(*object));
}

bool GOVSelectFlipped::SelectClipText(GOClipText* object) {
    return object && GOVInformImages::IsFlipped(GOVObjectGeometryVisitors::ObjectMatrix(*object));
}

bool GOVSelectFlipped::SelectClipPath(GOClipPath* object) {
    return object && GOVInformImages::IsFlipped(GOVObjectGeometryVisitors::ObjectMatrix(*object));
}

void GOVSelectFlipped::GetName(GString& out) const { GStringTable::GetString(472758, out); }
