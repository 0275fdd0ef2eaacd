/*
 * Passes its identity, text numbers and a new GOVSelectSkewed to the base class.
 */
#include "GOVCheckSkewed.h"

#include "GOVRegistry.h"
#include "GOVSelectSkewed.h"

GOVCheckSkewed::GOVCheckSkewed() : GOVObjectSelectionCheck(kIdentity, 410533, 4301113, 301119, new GOVSelectSkewed()) {}

void GOVCheckSkewed::Register() { GOVRegistry::RegisterPrototype(new GOVCheckSkewed()); }
