#pragma once
// Pictures made from other pictures for the picture buttons' states. Every
// function works on four bytes per pixel (alpha, red, green, blue, not
// premultiplied) and returns a new format-1 picture that the caller owns,
// or null when an input is missing or has no such pixels.
#include <cstdint>

#include "KvelUIDrawingImage.h"

namespace KvelUI {

// Source-over of one pixel on another, both alpha, red, green, blue.
void CompositePixelOver(const uint8_t* top, uint8_t* bottom);

// A copy of bottom with top laid over it, top's corner at (row, column),
// clipped to bottom.
KvelUIDrawingImage* CompositeImageAt(const KvelUIDrawingImage* top, int32_t row, int32_t column,
                                     const KvelUIDrawingImage* bottom);
// The picture over the background stretched to the picture's size by
// repeating the background's middle column and row. A picture smaller than
// the background keeps the background's edges and loses its middle.
KvelUIDrawingImage* CompositeOnBackground(const KvelUIDrawingImage* background, const KvelUIDrawingImage* picture);
// The same picture at half its alpha.
KvelUIDrawingImage* MakeDisabledImage(const KvelUIDrawingImage* picture);
// Off above the diagonal from the bottom-left to the top-right corner, on
// below it, their average along it. Only the area both pictures cover
// takes on's pixels; off shows elsewhere.
KvelUIDrawingImage* MakeMixedImage(const KvelUIDrawingImage* off, const KvelUIDrawingImage* on);
// The picture with the stock menu indicator ("ForegroundMenuButton" of
// "KvelUI") to its right, bottom-aligned; null without the indicator.
KvelUIDrawingImage* AddMenuIndicator(const KvelUIDrawingImage* picture);
// The same, with the indicator given.
KvelUIDrawingImage* AddMenuIndicator(const KvelUIDrawingImage* picture, const KvelUIDrawingImage* indicator);

}  // namespace KvelUI
