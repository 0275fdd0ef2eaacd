#pragma once
// An outline item, shared by a count.
#include "GOObject.h"
#include "GRefCount.h"

class GOBookmark : public GRefCount, public GOObject {
public:
    using GOObject::GOObject;

    static constexpr int32_t kKind = 52;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
