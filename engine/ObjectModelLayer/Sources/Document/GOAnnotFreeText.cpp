/*
 * Reads and writes "DA" and "Q" straight in the annotation's dictionary, with no copy kept, so a
 * read sees the last write.
 */
#include "GOAnnotFreeText.h"

#include "GADoc.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"

GOAnnotFreeText::~GOAnnotFreeText() = default;

void GOAnnotFreeText::GetDefaultAppearance(GBuffer& out) const {
    out = GBuffer();
    try {
        GAString appearance;
        fDict.GetString(appearance, GName("DA"));
        appearance.GetBytes(out);
    } catch (GAException&) {
    }
}

void GOAnnotFreeText::SetDefaultAppearance(const GBuffer& bytes) {
    fDict.Put(GName("DA"), GAString(fDict.GetDoc(), bytes, kGADirect));
}

int32_t GOAnnotFreeText::GetQuadding() const {
    // Only absence is covered here: an exception from GetNumber reaches the caller, unlike in
    // GetDefaultAppearance.
    if (!fDict.Has(GName("Q"))) return 0;
    GANumber quadding;
    fDict.GetNumber(quadding, GName("Q"));
    return quadding.GetLong();
}

void GOAnnotFreeText::SetQuadding(int32_t quadding) {
    fDict.Put(GName("Q"), GANumber(fDict.GetDoc(), quadding, kGADirect));
}
