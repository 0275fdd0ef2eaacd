#pragma once
// Base of every object inside a content.
#include "GOObject.h"

class GOContentObject : public GOObject {
public:
    using GOObject::GOObject;

    static constexpr int32_t kKind = 12;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
};
