#pragma once
// Selects the paths, texts, images, forms, shadings, clipping paths and
// clipping texts whose own matrix mirrors (a negative determinant). The
// matrices of enclosing forms are not taken into account, so an object
// flipped inside a form that flips it back is still selected; objects
// inside patterns, glyphs and soft masks count like any other.
#include <cstdint>

#include "GMatrixBase.h"
#include "GOVDefaultSelect.h"

class GOVSelectFlipped : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4208;

    GOVSelectFlipped();
    GOVSelectFlipped(const GOVSelectFlipped& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectFlipped(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectElement(GOElement* object) override;
    bool SelectClipText(GOClipText* object) override;
    bool SelectClipPath(GOClipPath* object) override;
};
