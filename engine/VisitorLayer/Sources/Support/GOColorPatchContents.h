#pragma once
// A colour swatch: a form whose content is one filled rectangle that always
// covers the form, in the colour last set. Editors and library colours show
// colours with it.
#include <cstdint>

#include "GOAcrobatRenderingContents.h"
#include "GOColorSpec.h"

class GOPath;

class GOColorPatchContents : public GOAcrobatRenderingContents {
public:
    GOColorPatchContents();
    ~GOColorPatchContents() override;

    // Scales the unit rectangle to the drawing area; the same rectangle
    // again writes nothing.
    void SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // A deep copy of the colour into the scratch document (its space and
    // resources with it) fills the patch.
    virtual void SetColor(const GOColorSpec& color);
    // The patch's fill colour (the copy in the scratch document).
    const GOColorSpec& GetColor() const;

private:
    GOPath* fPatch = nullptr;  // owned by the form's content
    int32_t fBounds[4] = {0, 0, 1, 1};
    GOColorSpec fNoColor;
};
