/*
 * Turns the flag into a direct boolean object and back, reading other object types as false.
 */
#include "GrAllowSignOff.h"

#include "GABool.h"
#include "GADoc.h"

GrAllowSignOff::GrAllowSignOff(const GAObject& object)
    : fAllow(object.GetType() == kGABool && GABool(object).GetValue()) {}

GrAllowSignOff::~GrAllowSignOff() = default;

GAObject GrAllowSignOff::Write(const GADoc& doc) const { return GABool(doc, fAllow, kGADirect); }
