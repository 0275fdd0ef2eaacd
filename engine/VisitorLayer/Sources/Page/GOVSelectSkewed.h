#pragma once
// Selects the paths, texts, images, forms, shadings, clipping paths and
// clipping texts whose axes, in page space, are more than about one degree
// away from perpendicular (the cosine of their angle above 0.01745). A
// matrix with an axis of no length is not skewed. Nothing inside Type 3
// glyphs, tiling patterns and soft masks is selected.
#include <cstdint>

#include "GMatrixBase.h"
#include "GOVDefaultSelect.h"

class GOVSelectSkewed : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4225;

    GOVSelectSkewed();
    GOVSelectSkewed(const GOVSelectSkewed& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectSkewed(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectElement(GOElement* object) override;
    bool SelectClipText(GOClipText* object) override;
    bool SelectClipPath(GOClipPath* object) override;

    // Whether an object painted under `m` (in its own content) is selected.
    static bool IsSkewed(const GMatrixBase<double>& m);
};
