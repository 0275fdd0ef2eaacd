/*
 * Builds a GOVObjectSelectionCheck around a new GOVSelectFlipped and registers one instance as the
 * prototype.
 */
#include "GOVCheckFlipped.h"

#include "GOVRegistry.h"
#include "GOVSelectFlipped.h"

GOVCheckFlipped::GOVCheckFlipped()
    : GOVObjectSelectionCheck(kIdentity, 410534, 4301114, 301120, new GOVSelectFlipped()) {}

void GOVCheckFlipped::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFlipped()); }
