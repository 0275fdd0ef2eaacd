#pragma once
// This engine's side of the render comparisons: a page rendered as the
// peers of GORenderTestSupport render it (its crop box clipped to the
// media box, GprPageRenderBox, everything shown painted, turned by its
// /Rotate), in CMYK on white
// paper or in DeviceRGB on white. The engine's colour services must be
// installed.
#include <cstdint>
#include <string>

#include "GORenderTestSupport.h"
#include "GprRenderedImage.h"

class GOPage;

namespace renderedtest {

// Selects every element of the page, inside forms, patterns and glyphs
// too, but for what optional content that the document's default
// configuration hides holds: a rendering paints what the page shows.
void SelectAll(GOPage& page);

// False, with the engine exception's id in `error` (0 for another
// failure), when the page cannot be rendered.
// Without its annotations, as RenderPeer renders a page, unless
// `annotations` asks for those that print.
bool RenderOurs(GOPage& page, int32_t dpi, bool cmyk, gorendertest::Pnm& out, int32_t* error = nullptr,
                GprAnnotations annotations = GprAnnotations::kNone);

// The image turned clockwise by `degrees` (a multiple of 90; others leave
// it as it is).
gorendertest::Pnm Turned(const gorendertest::Pnm& image, int32_t degrees);

}  // namespace renderedtest
