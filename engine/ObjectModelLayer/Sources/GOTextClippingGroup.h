#pragma once
// The clipping group of one text object.
#include "GOClippingGroup.h"

class GOTextClippingGroup : public GOClippingGroup {
public:
    using GOClippingGroup::GOClippingGroup;

    static constexpr int32_t kKind = 49;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
