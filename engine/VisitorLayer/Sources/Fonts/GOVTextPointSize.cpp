#include "GOVTextPointSize.h"

#include <cmath>

#include "GMatrixBase.h"
#include "GOContext.h"
#include "GOTextBase.h"

namespace GOVTextPointSize {

double OnPage(const GOTextBase& text) {
    const double size = text.GetFontSize();
    GMatrixBase<double> m(size * text.GetHorizontalScaling(), 0, 0, size, 0, 0);
    m.Concat(text.GetTextMatrix());
    GMatrixBase<double> element;
    text.GetMatrix(element);
    m.Concat(element);
    GOContext::TransformMatrix(m, 0, false);
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

}  // namespace GOVTextPointSize
