#pragma once
// A shading fill (sh).
#include "GOElement.h"

class GOShading : public GOElement {
public:
    using GOElement::GOElement;

    static constexpr int32_t kKind = 23;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
