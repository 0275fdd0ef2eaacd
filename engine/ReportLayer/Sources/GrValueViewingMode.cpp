/*
 * Reads, writes, compares and hashes a value that holds one counted XObject or none. Read and
 * Write mirror each other through the "ViewingMode" entry, which is left out when there is no
 * XObject. Clone shares the XObject, while Write makes a deep copy for the target document.
 */
#include "GrValueViewingMode.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAStream.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GOObjectFactory.h"
#include "GrValueVisitor.h"
#include "GrWriteSupport.h"

GAutoPtr<GrValue> GrValueViewingMode::Clone() const {
    return GAutoPtr<GrValue>(new GrValueViewingMode(fXObject.Get()));
}

void GrValueViewingMode::Read(const GAObject& object) {
    const GADict dict(object);
    fXObject = nullptr;
    // The old XObject is already dropped here, so reading a dictionary without the entry empties a
    // value that was in use.
    if (!dict.Has(GName("ViewingMode"))) return;
    GAStream stream;
    dict.GetStream(stream, GName("ViewingMode"));
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // A resource of another class makes the cast null, and the value ends up without XObject.
    if (factory) fXObject = dynamic_cast<GOXObjectResource*>(factory->CreateXObjectResource(stream));
}

GAObject GrValueViewingMode::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "ViewingMode", kGADirect);
    if (fXObject) dict.Put(GName("ViewingMode"), GrCopyIntoReport(fXObject->GetObject(), doc, false));
    return dict;
}

int32_t GrValueViewingMode::Hash() const {
    return fXObject ? GrHashObjectIdentity(fXObject->GetObject(), kViewingMode) : 0;
}

bool GrValueViewingMode::IsEqual(const GrValue& other) const {
    return other.GetKind() == kViewingMode &&
           static_cast<const GrValueViewingMode&>(other).fXObject.Get() == fXObject.Get();
}

// Looser than IsEqual, which wants the same XObject pointer: two separate objects with the same
// content match here.
bool GrValueViewingMode::IsEquivalent(const GrValue& other) const {
    if (other.GetKind() != kViewingMode) return false;
    GOXObjectResource* theirs = static_cast<const GrValueViewingMode&>(other).fXObject.Get();
    if (!fXObject || !theirs) return !fXObject && !theirs;
    return IsDeepEqual(fXObject->GetObject(), theirs->GetObject());
}

void GrValueViewingMode::Accept(GrValueVisitor& visitor) const { visitor.VisitViewingMode(*this); }
