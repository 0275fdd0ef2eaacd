#pragma once
// A PostScript XObject resource.
#include "GOXObjectResource.h"

class GOPSXObjectResource : public GOXObjectResource {
public:
    using GOXObjectResource::GOXObjectResource;

    static constexpr int32_t kKind = 46;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
