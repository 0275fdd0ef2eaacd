#pragma once
// Base of the simple fonts.
#include "GOFontResource.h"

class GOSimpleFontResource : public GOFontResource {
public:
    using GOFontResource::GOFontResource;

    static constexpr int32_t kKind = 36;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
