#pragma once
// Base of the clipping objects: shared by every element painted under the
// clip, counted, and copied by a holder before it changes one.
#include "GOContentObject.h"
#include "GRefCount.h"

class GOClippingObject : public GOContentObject, public GRefCount {
public:
    GOClippingObject() = default;
    GOClippingObject(const GOClippingObject& other) : GOContentObject(other), GRefCount() {}

    static constexpr int32_t kKind = 47;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
};
