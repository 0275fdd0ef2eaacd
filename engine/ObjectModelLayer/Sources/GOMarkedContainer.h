#pragma once
// A marked-content sequence (BMC/BDC ... EMC).
#include "GOContainer.h"
#include "GOMark.h"

class GOMarkedContainer : public GOMark, public GOContainer {
public:
    using GOMark::GOMark;

    static constexpr int32_t kKind = 54;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
    // A marked container's content goes on from the state in force around it.
    void GetInitialGraphicsState(GOGraphicsState& out) override;
};
