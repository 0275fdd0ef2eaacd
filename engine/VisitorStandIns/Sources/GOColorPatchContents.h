#pragma once
// A colour swatch: what a colour pane of the editors draws for a colour. The
// drawing itself belongs to the rendering panes; this holds the colour.
#include "GOColorSpec.h"

class GOColorPatchContents {
public:
    GOColorPatchContents() = default;
    virtual ~GOColorPatchContents();

    // A copy of the colour (the space shared, the value cloned).
    virtual void SetColor(const GOColorSpec& color) { fColor = color; }
    const GOColorSpec& GetColor() const { return fColor; }

private:
    GOColorSpec fColor;
};
