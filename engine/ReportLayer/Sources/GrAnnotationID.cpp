/*
 * Captures which annotation a finding belongs to while the live object is at hand, then saves,
 * loads, hashes and compares that identity by value. The constructor fills the fields from the
 * annotation and its page; Read fills them from a saved dictionary and leaves no live pointer.
 * Hash and IsEqual choose between the same two keys, object number with generation or page with
 * index, so equal identifiers hash alike.
 */
#include "GrAnnotationID.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GANumber.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOPage.h"
#include "GrValue.h"

void GrAnnotationRect(const GOAnnotation& annotation, GRectBase<double>& out) {
    try {
        annotation.GetRect(out);
    } catch (const GAExWrongObjectType&) {
        out = GRectBase<double>();
    }
}

GrAnnotationID::GrAnnotationID(GOAnnotation* annotation) : fAnnotation(annotation) {
    if (!annotation) return;
    GrAnnotationRect(*annotation, fRect);
    fAnnotType = annotation->GetSubtypeCode();
    const GADict& dict = annotation->GetDict();
    // A direct annotation keeps object number 0, which is what sends Hash and IsEqual to the page
    // and index.
    if (dict.IsIndirect()) {
        fObjectNumber = dict.GetObjectNumber();
        fGeneration = dict.GetGeneration();
    }
    if (GOPage* page = annotation->GetPage()) {
        fIndex = page->GetAnnotations().Find(annotation);
        fPageIndex = page->GetIndex();
    }
}

void GrAnnotationID::Read(const GAObject& object) {
    const GADict dict(object);
    fAnnotation = nullptr;
    GAArray rect;
    dict.GetArray(rect, GName("Rect"));
    GrReadRect(rect, fRect);
    fIndex = GrReadInt(dict, "Index");
    fAnnotType = GrReadInt(dict, "AnnotType");
    // Absent from identifiers saved before annotations kept their identity.
    fObjectNumber = dict.Has(GName("ObjNum")) ? static_cast<uint32_t>(GrReadInt(dict, "ObjNum")) : 0;
    fGeneration = dict.Has(GName("Gen")) ? GrReadInt(dict, "Gen") : 0;
    // Write leaves the page index out when there is an object number, so an indirect annotation
    // comes back with -1 here; its identity does not use the field.
    fPageIndex = dict.Has(GName("PageIndex")) ? GrReadInt(dict, "PageIndex") : -1;
}

GAObject GrAnnotationID::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "AnnotID", kGADirect);
    dict.Put(GName("Rect"), GrWriteRect(doc, fRect));
    dict.Put(GName("Index"), GANumber(doc, fIndex, kGADirect));
    dict.Put(GName("AnnotType"), GANumber(doc, fAnnotType, kGADirect));
    // Only what the identity needs: a report database holds one of these
    // for every annotation of every finding.
    if (fObjectNumber != 0) {
        dict.Put(GName("ObjNum"), GANumber(doc, static_cast<int32_t>(fObjectNumber), kGADirect));
        if (fGeneration != 0) dict.Put(GName("Gen"), GANumber(doc, fGeneration, kGADirect));
    } else if (fPageIndex >= 0) {
        dict.Put(GName("PageIndex"), GANumber(doc, fPageIndex, kGADirect));
    }
    return dict;
}

int32_t GrAnnotationID::Hash() const {
    // Object 12 of generation 1 gives 12 ^ 0x100000 = 1048588; a direct annotation at index 3 of
    // page 2 gives 3 ^ 0x20000 = 131075.
    if (fObjectNumber != 0) return static_cast<int32_t>(fObjectNumber ^ (static_cast<uint32_t>(fGeneration) << 20));
    return static_cast<int32_t>(static_cast<uint32_t>(fIndex) ^ (static_cast<uint32_t>(fPageIndex) << 16));
}

bool GrAnnotationID::IsEqual(const GrObjectID& other) const {
    if (other.GetKind() != kAnnotation) return false;
    const GrAnnotationID& theirs = static_cast<const GrAnnotationID&>(other);
    // When just one side has an object number the two differ, since 0 cannot equal the other's
    // number.
    if (fObjectNumber != 0 || theirs.fObjectNumber != 0)
        return fObjectNumber == theirs.fObjectNumber && fGeneration == theirs.fGeneration;
    return fPageIndex == theirs.fPageIndex && fIndex == theirs.fIndex;
}

GAutoPtr<GrObjectID> GrAnnotationID::Clone() const {
    GrAnnotationID* copy = new GrAnnotationID();
    copy->fAnnotation = fAnnotation;
    copy->fRect = fRect;
    copy->fIndex = fIndex;
    copy->fAnnotType = fAnnotType;
    copy->fObjectNumber = fObjectNumber;
    copy->fGeneration = fGeneration;
    copy->fPageIndex = fPageIndex;
    return GAutoPtr<GrObjectID>(copy);
}
