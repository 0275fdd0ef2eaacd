#pragma once
// An image XObject placed by Do.
#include "GOImageInterface.h"
#include "GOXObject.h"

class GOImage : public GOXObject, public GOImageInterface {
public:
    using GOXObject::GOXObject;

    static constexpr int32_t kKind = 29;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
