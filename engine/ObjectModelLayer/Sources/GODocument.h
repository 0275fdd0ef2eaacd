#pragma once
// A PDF document of the object model.
#include "GOObject.h"

class GODocument : public GOObject {
public:
    using GOObject::GOObject;

    static constexpr int32_t kKind = 2;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
