/*
 * Stores the description of a tiled cell and copies it through a factory: a paint hands its fields
 * to a PatternPaintFactory, the caller changes them there, and CreatePaint constructs another
 * paint. The colours of a coloured pattern come from one process-wide function, which
 * SetCellColorSpace has to install before GetColorSpace meets a cell.
 */
#include "PatternPaint.h"

#include <stdexcept>

namespace KvelPaint {

namespace {

// A local static is constructed on first use, so the function can be installed from static
// initialisers in other files whatever their order.
CellColorSpace& Gatherer() {
    static CellColorSpace gather;
    return gather;
}

}  // namespace

void SetCellColorSpace(const CellColorSpace& gather) { Gatherer() = gather; }

PatternPaint::Tiling::~Tiling() = default;

PatternPaint::PatternPaint(const Transformation& transformation, const CellPointer& content,
                           const KvelObj::Rectangle& box, const KvelObj::Point& step,
                           const KvelColor::TintList& color, bool uncolored)
    : Paint(Pattern, transformation), fImpl(std::make_unique<Impl>(content, box, step, color, uncolored)) {}

PatternPaint::~PatternPaint() = default;

std::shared_ptr<PaintFactory> PatternPaint::CreateFactory() const {
    return std::make_shared<PatternPaintFactory>(*this);
}

KvelColor::SeparationSet PatternPaint::GetColorSpace() const {
    // An uncoloured pattern is answered from its own colour and needs neither the content nor the
    // installed function.
    if (fImpl->uncolored) return fImpl->color.GetColorSpace();
    if (!fImpl->content) return KvelColor::SeparationSet();
    if (!Gatherer()) throw std::logic_error("PatternPaint: no document model for the cell's colours");
    return Gatherer()(*fImpl->content);
}

bool PatternPaint::IsEqual(const Paint& other) const {
    // The cast is unchecked, so the caller must know that other is a pattern. Cells compare by
    // pointer: equal content in two objects counts as different.
    const Impl& o = *static_cast<const PatternPaint&>(other).fImpl;
    return fImpl->content == o.content && fImpl->color == o.color && fImpl->box == o.box &&
           fImpl->step == o.step;
}

bool PatternPaint::HasCell() const { return fImpl->box.width > 0 && fImpl->box.height > 0; }

PatternPaintFactory::PatternPaintFactory() : PaintFactory(Paint::Pattern), fBox(0, 0, 0, 0), fStep(0, 0) {}

PatternPaintFactory::PatternPaintFactory(const PatternPaint& paint)
    : PaintFactory(paint),
      fContent(paint.GetCell()),
      fBox(paint.GetBoundingBox()),
      fStep(paint.GetStep()),
      fColor(paint.GetColor()),
      fUncolored(paint.IsUncolored()) {}

std::shared_ptr<const Paint> PatternPaintFactory::CreatePaint() const {
    return std::make_shared<PatternPaint>(GetTransformation(), fContent, fBox, fStep, fColor, fUncolored);
}

}  // namespace KvelPaint
