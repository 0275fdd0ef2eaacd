#pragma once
// A field of an interactive form.
#include "GOObject.h"

class GOInteractiveFormField : public GOObject {
public:
    using GOObject::GOObject;

    static constexpr int32_t kKind = 78;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
