#pragma once
// A group of clipping objects that clip together.
#include "GOClippingObject.h"

class GOClippingGroup : public GOClippingObject {
public:
    using GOClippingObject::GOClippingObject;

    static constexpr int32_t kKind = 48;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
