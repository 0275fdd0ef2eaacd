#pragma once
// A Type 3 font.
#include "GOSimpleFontResource.h"

class GOType3FontResource : public GOSimpleFontResource {
public:
    using GOSimpleFontResource::GOSimpleFontResource;

    static constexpr int32_t kKind = 40;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
