#pragma once
// The registration of the selections and checks that judge objects by the
// transformation they are painted under (rotated, skewed, flipped), by
// their size and by the safe type zone, of the page content counts and of
// the XY scaling check; and the matrices they share.
#include <cstdint>

#include "GMatrixBase.h"

class GOClipPath;
class GOClipText;
class GOElement;
class GOVRegistrationBlock;

namespace GOVObjectGeometryVisitors {

typedef GMatrixBase<double> Matrix;

// Files one prototype per identity.
void Register();
GOVRegistrationBlock* MakeRegistration();

// The matrix an object is painted under, in its own content: a text's text
// matrix followed by its transformation, any other element's
// transformation.
Matrix ObjectMatrix(const GOElement& element);
Matrix ObjectMatrix(const GOClipText& text);
Matrix ObjectMatrix(const GOClipPath& path);
// The matrix followed by the transformation of the content being walked
// (the enclosing forms' matrices; the page's /Rotate is not applied).
Matrix OnPage(Matrix m);
// Inside a Type 3 glyph procedure, a tiling pattern's or a soft mask's
// content.
bool InPatternLikeContent();

}  // namespace GOVObjectGeometryVisitors
