/*
 * Turns a tiling-pattern colour into a pattern paint. The colour's space is first narrowed to the
 * engine's tiling pattern, directly or through an uncoloured wrapper; that pattern then yields the
 * cell, the matrix, the box and the steps. Cells are shared through the document's resource
 * registry, keyed by the engine pattern, so paints of one pattern get the same cell while the
 * registry holds it.
 */
#include "PdfPatternReader.h"

#include <cmath>
#include <memory>

#include "DocumentResourceRegistry.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOTilingColorSpace.h"
#include "GOUncoloredTilingColorSpace.h"
#include "Geometry.h"
#include "PatternPaint.h"
#include "PdfBindings.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

// Check the returned pointer before `uncolored`: the flag is set before the cast, so it can be
// true with a null result.
GOTilingColorSpace* TilingPatternOf(GOColorSpaceResource* space, bool& uncolored) {
    uncolored = false;
    if (space == nullptr) return nullptr;
    const int32_t type = space->GetColorSpaceType();
    if (type == GOColorSpaceResource::kTilingPattern) return dynamic_cast<GOTilingColorSpace*>(space);
    if (type == GOColorSpaceResource::kUncoloredTilingPattern) {
        uncolored = true;
        if (auto* pattern = dynamic_cast<GOUncoloredTilingColorSpace*>(space)) return pattern->GetPattern();
    }
    return nullptr;
}

// One cell content per pattern of the document.
std::shared_ptr<FormContent> CellOf(GOTilingColorSpace& pattern, Document& document) {
    DocumentResourceRegistry* registry = document.GetResourceRegistry();
    // The cast is unchecked, so only a FormContent may be registered under a pattern's address.
    // Without a registry each call makes a new cell.
    if (registry != nullptr)
        if (auto found = std::static_pointer_cast<FormContent>(registry->Find(&pattern))) return found;
    auto cell = std::make_shared<FormContent>(&document, true);
    if (auto binding = std::dynamic_pointer_cast<PdfPattern>(cell->GetSource())) binding->Bind(pattern.GetObject());
    if (registry != nullptr) registry->Register(&pattern, cell);
    return cell;
}

// The sign is dropped and a non-finite step becomes 0. The limit is 2147482.647 points, which
// times 1000 still fits an int32_t.
int32_t StepToUnits(double points) {
    if (!std::isfinite(points)) return 0;
    const double limit = 2147483647.0 / 1000.0 - 1.0;
    return KvelObj::PointsToCoordinate(std::fmin(std::fabs(points), limit));
}

}  // namespace

bool IsTilingPatternColor(const GOColorSpec& color) {
    bool uncolored = false;
    return TilingPatternOf(color.GetColorSpace(), uncolored) != nullptr;
}

Fillable::PaintPointer ReadPatternPaint(const GOColorSpec& color, const KvelObj::Transformation& own,
                                        Document& document, const KvelColor::TintList& tint) {
    bool uncolored = false;
    GOTilingColorSpace* pattern = TilingPatternOf(color.GetColorSpace(), uncolored);
    if (pattern == nullptr) return nullptr;
    const std::shared_ptr<FormContent> cell = CellOf(*pattern, document);
    GMatrixBase<double> matrix;
    pattern->GetMatrix(matrix);
    GRectBase<double> box;
    pattern->GetBBox(box);
    // Pattern space is where the object is placed: the paint maps it into
    // the object's own space.
    KvelObj::Transformation placed = own.Inverse();
    placed *= ToEditorTransformation(matrix);
    // `s` is the length of the matrix's x axis and `t` the determinant over it, the height across
    // that axis, so skew does not lengthen the y step. With a=2, b=0, c=1, d=3, s is 2 and t is
    // 6/2 = 3: steps of 10 by 10 become 20 by 30 points. A zero x axis takes t = 1 to avoid
    // dividing by zero.
    const double s = std::sqrt(matrix.a * matrix.a + matrix.b * matrix.b);
    const double t = s == 0 ? 1.0 : (matrix.a * matrix.d - matrix.b * matrix.c) / s;
    const KvelObj::Point step(StepToUnits(s * pattern->GetXStep()), StepToUnits(t * pattern->GetYStep()));
    // The box is passed without the matrix applied, since `placed` carries it, while `step`
    // already has its scale. A coloured pattern gets an empty tint list.
    return std::make_shared<KvelPaint::PatternPaint>(placed, cell, ToEditorRect(box), step,
                                                     uncolored ? tint : KvelColor::TintList(), uncolored);
}

}  // namespace KvelDoc
