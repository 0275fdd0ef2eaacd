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
    // A copy over the same PDF object.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    int32_t GetFontType() const override { return kTrueType; }
};
