#pragma once
// The key under which colour-changing actions cache what they made for an
// element's graphics-state parameters: an object chosen by the caller, the
// blend mode and the state's function objects. The owning cache compares
// keys; the record defines no order.
#include "GAObject.h"
#include "GString.h"
#include "GTable.h"

class GOElement;

class ElementStateKey {
public:
    // The transfer functions padded with null objects to four, then the
    // black-generation and undercolour-removal functions (null when absent).
    static constexpr int32_t kStateObjectCount = 6;

    explicit ElementStateKey(const GOElement& element, const GAObject& object = GAObject());

    const GAObject& GetObject() const { return fObject; }
    const GString& GetBlendMode() const { return fBlendMode; }
    const GTable<GAObject>& GetStateObjects() const { return fStateObjects; }

private:
    GAObject fObject;
    GString fBlendMode;
    GTable<GAObject> fStateObjects;
};
