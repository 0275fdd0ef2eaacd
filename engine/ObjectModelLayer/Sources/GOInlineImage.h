#pragma once
// An inline image (BI ... EI).
#include "GOElement.h"
#include "GOImageInterface.h"

class GOInlineImage : public GOElement, public GOImageInterface {
public:
    using GOElement::GOElement;

    static constexpr int32_t kKind = 19;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
