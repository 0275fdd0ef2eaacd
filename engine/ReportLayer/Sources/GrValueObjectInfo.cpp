/*
 * Keeps one box and persists it in a typed dictionary, where the box entry is optional.
 */
#include "GrValueObjectInfo.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueObjectInfo::Clone() const { return GAutoPtr<GrValue>(new GrValueObjectInfo(fBox)); }

void GrValueObjectInfo::Read(const GAObject& object) {
    GAObject box;
    GADict(object).Get(box, GName("BBox"));
    // Reset before the type check, so a missing or unsuitable entry cannot leave the box of an
    // earlier Read.
    fBox = GRectBase<double>();
    if (box.GetType() == kGAArray) GrReadRect(GAArray(box), fBox);
}

GAObject GrValueObjectInfo::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "ObjInfo", kGADirect);
    // A box that counts as empty gets no entry, and Read turns that absence into the zero box.
    if (!fBox.IsEmpty()) dict.Put(GName("BBox"), GrWriteRect(doc, fBox));
    return dict;
}

bool GrValueObjectInfo::IsEqual(const GrValue& other) const {
    if (other.GetKind() != kObjectInfo) return false;
    const GRectBase<double>& r = static_cast<const GrValueObjectInfo&>(other).fBox;
    return r.left == fBox.left && r.bottom == fBox.bottom && r.right == fBox.right && r.top == fBox.top;
}

void GrValueObjectInfo::Accept(GrValueVisitor& visitor) const { visitor.VisitObjectInfo(*this); }
