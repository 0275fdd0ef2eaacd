#pragma once
// A colour retouch layer.
#include "GOMarkedContainer.h"

class GOColorRetouchLayer : public GOMarkedContainer {
public:
    using GOMarkedContainer::GOMarkedContainer;

    static constexpr int32_t kKind = 56;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
