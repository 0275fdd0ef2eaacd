#pragma once
// The point size of text as it appears on the page: the font size through
// the horizontal scaling, the text matrix, the element's matrix and the
// matrices of the forms that place it, taken as the square root of the
// area a unit square of text space covers (so a text squeezed one way and
// stretched the other keeps its size). Not finite for a broken matrix.
class GOTextBase;

namespace GOVTextPointSize {
double OnPage(const GOTextBase& text);
}  // namespace GOVTextPointSize
