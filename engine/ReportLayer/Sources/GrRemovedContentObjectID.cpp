/*
 * Identifies a removed object by box and serial number, and carries both through reading, writing
 * and cloning so that equality survives.
 */
#include "GrRemovedContentObjectID.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GInstanceNumber.h"
#include "GName.h"
#include "GrValue.h"

GrRemovedContentObjectID::GrRemovedContentObjectID(const GRectBase<double>& box)
    : fBox(box), fSerial(GNextSerialNumber()) {}

void GrRemovedContentObjectID::Read(const GAObject& object) {
    const GADict dict(object);
    GAArray box;
    dict.GetArray(box, GName("BBox"));
    GrReadRect(box, fBox);
    fSerial = GrReadInt(dict, "RemovedID");
}

GAObject GrRemovedContentObjectID::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "RemContObjID", kGADirect);
    dict.Put(GName("BBox"), GrWriteRect(doc, fBox));
    dict.Put(GName("RemovedID"), GANumber(doc, fSerial, kGADirect));
    return dict;
}

bool GrRemovedContentObjectID::IsEqual(const GrObjectID& other) const {
    // The kind must be checked before the cast below. The serial then keeps apart two objects
    // removed from the same place.
    if (other.GetKind() != kRemovedContentObject) return false;
    const GrRemovedContentObjectID& theirs = static_cast<const GrRemovedContentObjectID&>(other);
    return theirs.fSerial == fSerial && GrRectsNearlyEqual(fBox, theirs.fBox);
}

GAutoPtr<GrObjectID> GrRemovedContentObjectID::Clone() const {
    // Passes the serial on; the constructor taking only a box would draw a new one and make the
    // clone unequal.
    return GAutoPtr<GrObjectID>(new GrRemovedContentObjectID(fBox, fSerial));
}
