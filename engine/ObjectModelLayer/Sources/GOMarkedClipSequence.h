#pragma once
// A marked-content sequence around clipping objects.
#include "GOClippingGroup.h"

class GOMarkedClipSequence : public GOClippingGroup {
public:
    GOMarkedClipSequence() = default;
    GOMarkedClipSequence(const GOMarkedClipSequence& other, GOCloneStrategy& strategy) : GOClippingGroup(other, strategy) {}

    static constexpr int32_t kKind = 50;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
};
