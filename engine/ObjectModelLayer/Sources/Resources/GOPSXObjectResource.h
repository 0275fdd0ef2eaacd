#pragma once
// A PostScript XObject resource (Subtype PS, or a form with Subtype2 PS):
// PostScript code for PostScript output, which the engine never runs.
#include "GOXObjectResource.h"

class GOPSXObjectResource : public GOXObjectResource {
public:
    using GOXObjectResource::GOXObjectResource;

    static constexpr int32_t kKind = 46;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

protected:
    GOPSXObjectResource(const GOPSXObjectResource& other, const GAObject& stream) : GOXObjectResource(other, stream) {}
};
