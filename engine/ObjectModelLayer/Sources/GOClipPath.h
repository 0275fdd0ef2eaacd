#pragma once
// A clipping path (W, W*).
#include "GOClippingObject.h"
#include "GOPathBase.h"

class GOClipPath : public GOClippingObject, public GOPathBase {
public:
    using GOClippingObject::GOClippingObject;

    static constexpr int32_t kKind = 22;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
