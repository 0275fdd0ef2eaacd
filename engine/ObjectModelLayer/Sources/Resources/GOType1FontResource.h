#pragma once
// A Type 1 font.
#include "GOSimpleFontResource.h"

class GOType1FontResource : public GOSimpleFontResource {
public:
    using GOSimpleFontResource::GOSimpleFontResource;

    static constexpr int32_t kKind = 38;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
    // A copy over the same PDF object.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    int32_t GetFontType() const override { return kType1; }
};
