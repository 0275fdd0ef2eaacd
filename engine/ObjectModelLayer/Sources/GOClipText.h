#pragma once
// Text used as a clip.
#include "GOClippingObject.h"
#include "GOTextBase.h"

class GOClipText : public GOClippingObject, public GOTextBase {
public:
    using GOClippingObject::GOClippingObject;

    static constexpr int32_t kKind = 26;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
