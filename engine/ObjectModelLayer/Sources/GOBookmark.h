#pragma once
// An outline item.
#include "GOObject.h"

class GOBookmark : public GOObject {
public:
    using GOObject::GOObject;

    static constexpr int32_t kKind = 52;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
