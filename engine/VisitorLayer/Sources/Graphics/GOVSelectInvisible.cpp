/*
 * Answers for one text or path at a time whether it has neither fill nor stroke; a null object is
 * not selected, and the selection keeps no settings or state between calls.
 */
#include "GOVSelectInvisible.h"

#include "GOPath.h"
#include "GOText.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

GOVSelectInvisible::GOVSelectInvisible() { SetIdentityNumber(kIdentity); }

void GOVSelectInvisible::Register() { GOVRegistry::RegisterPrototype(new GOVSelectInvisible()); }

bool GOVSelectInvisible::SelectText(GOText* object) { return object && !object->IsFilled() && !object->IsStroked(); }

bool GOVSelectInvisible::SelectPath(GOPath* object) { return object && !object->IsFilled() && !object->IsStroked(); }

void GOVSelectInvisible::GetName(GString& out) const { GStringTable::GetString(472761, out); }
