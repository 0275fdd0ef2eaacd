#pragma once
// An XObject placed by Do.
#include "GOElement.h"

class GOXObject : public GOElement {
public:
    using GOElement::GOElement;

    static constexpr int32_t kKind = 27;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
