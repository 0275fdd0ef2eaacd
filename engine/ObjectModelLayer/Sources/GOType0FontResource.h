#pragma once
// A composite (Type 0) font.
#include "GOFontResource.h"

class GOType0FontResource : public GOFontResource {
public:
    using GOFontResource::GOFontResource;

    static constexpr int32_t kKind = 35;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
