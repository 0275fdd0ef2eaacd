#pragma once
// A coloured tiling pattern used as a colour.
#include "GOContainer.h"
#include "GOPatternResource.h"
#include "GMatrixBase.h"

class GOTilingColorSpace : public GOPatternResource, public GOContainer {
public:
    using GOPatternResource::GOPatternResource;

    static constexpr int32_t kKind = 75;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    // Multiplies the pattern matrix into `out`.
    virtual void GetPatternMatrix(GMatrixBase<double>& out) const;
};
