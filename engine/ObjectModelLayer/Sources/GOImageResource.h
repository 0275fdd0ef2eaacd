#pragma once
// An image XObject resource.
#include "GOXObjectResource.h"

class GOImageResource : public GOXObjectResource {
public:
    using GOXObjectResource::GOXObjectResource;

    static constexpr int32_t kKind = 45;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
