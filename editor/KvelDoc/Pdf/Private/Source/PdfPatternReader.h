#pragma once
// Tiling patterns read as pattern paints: the pattern's cell becomes a form
// content of the document, read from the pattern's content on first use and
// shared by every paint of the same pattern.
#include "ContentClasses.h"
#include "ColorList.h"

class GOColorSpec;

namespace KvelDoc {

class Document;

// Whether the colour's space is a coloured or uncoloured tiling pattern.
bool IsTilingPatternColor(const GOColorSpec& color);
// The pattern paint of a tiling-pattern colour for an object whose own
// transformation is `own` (pattern space is the space the object is placed
// in); an uncoloured pattern takes `tint` as its colour. Null for a colour of
// another space. The engine's errors pass through.
Fillable::PaintPointer ReadPatternPaint(const GOColorSpec& color, const KvelObj::Transformation& own,
                                        Document& document, const KvelColor::TintList& tint);

}  // namespace KvelDoc
