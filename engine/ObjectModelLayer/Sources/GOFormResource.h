#pragma once
// A form XObject resource.
#include "GOXObjectResource.h"

class GOFormResource : public GOXObjectResource {
public:
    using GOXObjectResource::GOXObjectResource;

    static constexpr int32_t kKind = 44;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

protected:
    GOFormResource(const GOFormResource& other, const GAObject& stream) : GOXObjectResource(other, stream) {}
};
