/*
 * Derives one conversion's sample grid from a document rectangle: with anti-aliasing, 100 pixels
 * become 201 samples, and flatness is held at 1 or more.
 */
#include "ConverterSettings.h"

#include <algorithm>

void ConverterGeometry::Set(const KvelObj::Rectangle& rect, double pixelWidth, double pixelHeight, bool antiAlias) {
    documentRect = rect;
    left = rect.x;
    bottom = rect.y;
    dw = rect.width;
    dh = rect.height;
    pw = pixelWidth;
    ph = pixelHeight;
    sw = antiAlias ? 2 * pw + 1 : pw;
    sh = antiAlias ? 2 * ph + 1 : ph;
    xScale = sw / dw;
    yScale = sh / dh;
    flatness = std::max(1.0, std::min(dh * 0.3 / sh, dw * 0.3 / sw));
}
