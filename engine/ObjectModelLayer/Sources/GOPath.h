#pragma once
// A painted path.
#include "GOElement.h"
#include "GOPathBase.h"

class GOPath : public GOElement, public GOPathBase {
public:
    using GOElement::GOElement;

    static constexpr int32_t kKind = 21;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
