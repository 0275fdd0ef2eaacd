/*
 * Decides whether an annotation is selected, by its subtype bit, by its annotation flags or by its
 * print flag; each SelectAnnotation turns down a null object before reading it.
 */
#include "GOVAnnotationSelections.h"

#include <algorithm>
#include <cmath>

#include "GADict.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"

int32_t GOVAnnotationTypeBit(const GOAnnotation& annotation) {
    GAObject subtype;
    annotation.GetDict().Get(subtype, GName("Subtype"));
    if (subtype.GetType() != kGAName) return GOAnnotation::kCustomCode;
    GBuffer name;
    GAName(subtype).GetString(name);
    return GOAnnotation::SubtypeCode(name);
}

bool GOVSelectAnnotation::SelectAnnotation(GOAnnotation* object) {
    return object && (GOVAnnotationTypeBit(*object) & fMask) != 0;
}

GOVSelectAnnotationByFlags::GOVSelectAnnotationByFlags(int32_t mask, bool value) : fMask(mask), fValue(value) {
    SetIdentityNumber(kIdentity);
}

bool GOVSelectAnnotationByFlags::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    const int32_t flags = object->GetAnnotFlags();
    // With fValue false the flags are inverted first, so a single masked bit in the wanted state
    // is enough. For flags 2 and fMask 6 both settings select: 2 & 6 is 2, and ~2 & 6 is 4.
    return ((flags ^ (fValue ? 0 : ~0)) & fMask) != 0;
}

bool GOVSelectAnnotationByPrint::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    return ((object->GetAnnotFlags() & kPrintFlag) != 0) == fPrint;
}
