#pragma once
// A PostScript XObject placed by Do. The engine cannot tell the extent of
// PostScript code: its box is all zero.
#include "GOXObject.h"

class GOPSXObjectResource;

class GOPSXObject : public GOXObject {
public:
    GOPSXObject() = default;
    explicit GOPSXObject(GOXObjectResource* resource) : GOXObject(resource) {}
    GOPSXObject(GOXObjectResource* resource, const GOGraphicsState& state) : GOXObject(resource, state) {}
    GOPSXObject(const GOPSXObject& other, GOCloneStrategy& strategy) : GOXObject(other, strategy) {}

    static constexpr int32_t kKind = 30;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;
    // Always the all-zero rectangle.
    void GetBoundingBox(GRectBase<double>& out) const override;
};
