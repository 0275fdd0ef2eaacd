#include "GOVTextPointSize.h"

#include <cmath>
#include <limits>

#include "GMatrixBase.h"
#include "GOContext.h"
#include "GOTextBase.h"
#include "GOType3GlyphContent.h"
#include "GTable.h"

namespace GOVTextPointSize {

double OnPage(const GOTextBase& text) {
    // A glyph procedure is walked on its own, in glyph space: the text it
    // shows takes a size only from each use of the glyph.
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    for (int32_t i = 0; i < contents.Count(); ++i)
        if (dynamic_cast<const GOType3GlyphContent*>(contents[i])) return std::numeric_limits<double>::quiet_NaN();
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
