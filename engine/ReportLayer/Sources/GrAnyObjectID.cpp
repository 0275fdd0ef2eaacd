/*
 * Saves, loads and compares an identifier that is nothing but a number. The hash is that whole
 * number, so comparing hashes after the kind check is exact and cannot collide.
 */
#include "GrAnyObjectID.h"

#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GName.h"
#include "GrValue.h"

void GrAnyObjectID::Read(const GAObject& object) { fIndex = GrReadInt(GADict(object), "Index"); }

GAObject GrAnyObjectID::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "AnyObjectID", kGADirect);
    dict.Put(GName("Index"), GANumber(doc, fIndex, kGADirect));
    return dict;
}

bool GrAnyObjectID::IsEqual(const GrObjectID& other) const {
    return other.GetKind() == kAnyObject && other.Hash() == Hash();
}

GAutoPtr<GrObjectID> GrAnyObjectID::Clone() const { return GAutoPtr<GrObjectID>(new GrAnyObjectID(fIndex)); }
