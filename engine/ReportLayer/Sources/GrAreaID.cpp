/*
 * Keeps an area as a list of rectangles with a serial number, and treats both as its identity.
 * Areas with different serials differ even when their rectangles match, while Clone and a save
 * followed by Read carry the serial over.
 */
#include "GrAreaID.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GInstanceNumber.h"
#include "GName.h"
#include "GrValue.h"

GrAreaID::GrAreaID() : fSerial(GNextSerialNumber()) {}

GrAreaID::GrAreaID(const GRectBase<double>& rect) : fSerial(GNextSerialNumber()) { fRects.Append(rect); }

void GrAreaID::Read(const GAObject& object) {
    const GADict dict(object);
    GAArray area;
    dict.GetArray(area, GName("Area"));
    // Read replaces what the identifier held, including the serial number drawn by its
    // constructor.
    fRects.RemoveAll();
    const int32_t count = area.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        GAArray element;
        area.GetArray(element, i);
        GRectBase<double> rect;
        GrReadRect(element, rect);
        fRects.Append(rect);
    }
    fSerial = GrReadInt(dict, "AreaID");
}

GAObject GrAreaID::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "Area", kGADirect);
    GAArray area(doc, kGADirect);
    for (int32_t i = 0; i < fRects.Count(); ++i) area.Append(GrWriteRect(doc, fRects[i]));
    dict.Put(GName("Area"), area);
    dict.Put(GName("AreaID"), GANumber(doc, fSerial, kGADirect));
    return dict;
}

int32_t GrAreaID::Hash() const {
    int32_t hash = fSerial;
    // XOR ignores the order of the rectangles although IsEqual compares them in order; this costs
    // at most a collision.
    for (int32_t i = 0; i < fRects.Count(); ++i) hash ^= GrHashRect(fRects[i]);
    return hash;
}

bool GrAreaID::IsEqual(const GrObjectID& other) const {
    if (other.GetKind() != kArea) return false;
    const GrAreaID& theirs = static_cast<const GrAreaID&>(other);
    // The counts must agree first, because the loop below indexes both lists.
    if (theirs.fSerial != fSerial || theirs.fRects.Count() != fRects.Count()) return false;
    for (int32_t i = 0; i < fRects.Count(); ++i)
        if (!GrRectsNearlyEqual(fRects[i], theirs.fRects[i])) return false;
    return true;
}

GAutoPtr<GrObjectID> GrAreaID::Clone() const { return GAutoPtr<GrObjectID>(new GrAreaID(fRects, fSerial)); }
