#pragma once
// A property-list resource.
#include "GOResource.h"

class GOPropertiesResource : public GOResource {
public:
    using GOResource::GOResource;

    static constexpr int32_t kKind = 41;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
