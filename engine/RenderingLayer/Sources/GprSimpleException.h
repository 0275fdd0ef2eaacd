#pragma once
// The exception of the rendering tools: an engine text id and the context
// captured when it is made, like every engine exception.
#include <cstdint>

#include "GException.h"

// A glyph to paint has no outline, or its font is missing.
constexpr int32_t kGprFontMissingGlyphs = 16000;
// A raster's rectangle is unbounded, reversed or of more pixels than a
// raster holds.
constexpr int32_t kGprRasterTooLarge = 16001;
// The rasters a rendering holds at once would pass its memory bound.
constexpr int32_t kGprRasterMemoryExceeded = 16002;

class GprSimpleException : public GSimpleException {
public:
    explicit GprSimpleException(int32_t id) : GSimpleException(id) {}
};

// Registers the texts of the rendering tools' ids for "enUS"; an id that
// already has a text keeps it.
void GprRegisterMessages();
