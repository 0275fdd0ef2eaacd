/*
 * Builds the cache key from an element's blend mode, decoded as UTF-8, and its function objects,
 * each kept at a fixed position.
 */
#include "ElementStateKey.h"

#include "GBuffer.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GUTF8Encoding.h"

namespace {
// A null function and one without a valid object both give the null object, so the key does not
// tell them apart.
GAObject ElementStateObject(const GOFunction* function) {
    return function && function->GetObject().IsValid() ? function->GetObject() : GAObject();
}
}  // namespace

ElementStateKey::ElementStateKey(const GOElement& element, const GAObject& object) : fObject(object) {
    const GBuffer mode = element.GetBlendMode();
    fBlendMode = GString(mode, GUTF8Encoding::Instance());
    GTable<GOFunction*> transfers;
    element.GetTransferFunctions(transfers);
    // Capping at four and padding below keep black generation at index 4 and undercolour removal
    // at 5.
    for (int32_t i = 0; i < transfers.Count() && i < 4; ++i) fStateObjects.Append(ElementStateObject(transfers[i]));
    while (fStateObjects.Count() < 4) fStateObjects.Append(GAObject());
    fStateObjects.Append(ElementStateObject(element.GetBlackGeneration()));
    fStateObjects.Append(ElementStateObject(element.GetUndercolorRemoval()));
}
