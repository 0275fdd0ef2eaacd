#include "GrAnnotationID.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOPage.h"
#include "GrValue.h"

GrAnnotationID::GrAnnotationID(GOAnnotation* annotation) : fAnnotation(annotation) {
    if (!annotation) return;
    annotation->GetRect(fRect);
    fAnnotType = annotation->GetSubtypeCode();
    if (GOPage* page = annotation->GetPage()) fIndex = page->GetAnnotations().Find(annotation);
}

void GrAnnotationID::Read(const GAObject& object) {
    const GADict dict(object);
    fAnnotation = nullptr;
    GAArray rect;
    dict.GetArray(rect, GName("Rect"));
    GrReadRect(rect, fRect);
    fIndex = GrReadInt(dict, "Index");
    fAnnotType = GrReadInt(dict, "AnnotType");
}

GAObject GrAnnotationID::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "AnnotID", kGADirect);
    dict.Put(GName("Rect"), GrWriteRect(doc, fRect));
    dict.Put(GName("Index"), GANumber(doc, fIndex, kGADirect));
    dict.Put(GName("AnnotType"), GANumber(doc, fAnnotType, kGADirect));
    return dict;
}

bool GrAnnotationID::IsEqual(const GrObjectID& other) const {
    if (other.GetKind() != kAnnotation) return false;
    const GrAnnotationID& theirs = static_cast<const GrAnnotationID&>(other);
    if (fAnnotation) return theirs.fAnnotation == fAnnotation;
    return GrRectsNearlyEqual(fRect, theirs.fRect);
}

GAutoPtr<GrObjectID> GrAnnotationID::Clone() const {
    GrAnnotationID* copy = new GrAnnotationID();
    copy->fAnnotation = fAnnotation;
    copy->fRect = fRect;
    copy->fIndex = fIndex;
    copy->fAnnotType = fAnnotType;
    return GAutoPtr<GrObjectID>(copy);
}
