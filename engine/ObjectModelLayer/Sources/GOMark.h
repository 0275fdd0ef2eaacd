#pragma once
// A marked-content point.
#include "GOContentObject.h"

class GOMark : public GOContentObject {
public:
    using GOContentObject::GOContentObject;

    static constexpr int32_t kKind = 16;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
