#pragma once
// A TrueType font.
#include "GOSimpleFontResource.h"

class GOTrueTypeFontResource : public GOSimpleFontResource {
public:
    using GOSimpleFontResource::GOSimpleFontResource;

    static constexpr int32_t kKind = 39;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
