#pragma once
// A text object.
#include "GOElement.h"
#include "GOTextBase.h"

class GOText : public GOElement, public GOTextBase {
public:
    using GOElement::GOElement;

    static constexpr int32_t kKind = 25;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
