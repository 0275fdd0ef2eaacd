#pragma once
// Base of the clipping objects.
#include "GOContentObject.h"

class GOClippingObject : public GOContentObject {
public:
    using GOContentObject::GOContentObject;

    static constexpr int32_t kKind = 47;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
};
