#pragma once
// An operator that is not known, inside a compatibility section.
#include "GOContentObject.h"

class GOUnknownObject : public GOContentObject {
public:
    using GOContentObject::GOContentObject;

    static constexpr int32_t kKind = 57;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
