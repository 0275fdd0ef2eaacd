#pragma once
// A multiple-master Type 1 font.
#include "GOSimpleFontResource.h"

class GOMMFontResource : public GOSimpleFontResource {
public:
    using GOSimpleFontResource::GOSimpleFontResource;

    static constexpr int32_t kKind = 37;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
    // A copy over the same PDF object.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    int32_t GetFontType() const override { return kMMType1; }
};
