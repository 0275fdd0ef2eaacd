#pragma once
// The point size of text as it appears on the page: the font size through
// the horizontal scaling, the text matrix, the element's matrix and the
// matrices of the forms that place it, taken as the square root of the
// area a unit square of text space covers (so a text squeezed one way and
// stretched the other keeps its size). Not finite for a broken matrix and
// for text inside the procedure of a Type 3 glyph, which the walk meets in
// glyph space and which each use of the glyph scales anew.
class GOTextBase;

namespace GOVTextPointSize {
double OnPage(const GOTextBase& text);
}  // namespace GOVTextPointSize
