#pragma once
// An ExtGState resource.
#include "GOResource.h"

class GOExtGStateResource : public GOResource {
public:
    using GOResource::GOResource;

    static constexpr int32_t kKind = 33;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
