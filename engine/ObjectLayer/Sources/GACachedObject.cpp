#include "GACachedObject.h"

GACachedObject::GACachedObject(const GADoc& doc) : GAObjectCache(doc), fObject(static_cast<GAObjectImp*>(nullptr)) {}

GACachedObject::~GACachedObject() {}

void GACachedObject::OnValidityChanged() {
    if (!IsValid()) fObject.Reset();
}

GAObject GACachedObject::Get() {
    if (!IsValid()) return Compute();
    if (!fObject.IsValid()) fObject = Compute();
    return fObject;
}
