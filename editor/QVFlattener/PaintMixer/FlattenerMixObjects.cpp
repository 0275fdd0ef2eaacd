/*
 * Supplies the flattener's part of comparing mix objects: both comparison hooks turn down an
 * object of another class through the dynamic cast, then MixingExtras tests the transparency flag,
 * and EqualityExtras the blend mode as well.
 */
#include "FlattenerMixObjects.h"

CQVFlattener::FlattenerPaintMixObject::FlattenerPaintMixObject(int32_t kind, int32_t variation, int32_t fillRule,
                                                               int32_t clip, int32_t maskDepth, int32_t maskFirst,
                                                               int32_t maskLast, bool transparent, int32_t blendMode)
    : PaintMixObject(kind, variation, fillRule, clip, maskDepth, maskFirst, maskLast), fBlendMode(blendMode),
      fTransparent(transparent) {}

CQVFlattener::FlattenerPaintMixObject::~FlattenerPaintMixObject() = default;

bool CQVFlattener::FlattenerPaintMixObject::MixingExtras(const KvelTrapper::PaintMixObject& other) const {
    const auto* flattener = dynamic_cast<const FlattenerPaintMixObject*>(&other);
    return flattener != nullptr && flattener->fTransparent == fTransparent;
}

bool CQVFlattener::FlattenerPaintMixObject::EqualityExtras(const KvelTrapper::PaintMixObject& other) const {
    const auto* flattener = dynamic_cast<const FlattenerPaintMixObject*>(&other);
    return flattener != nullptr && flattener->fTransparent == fTransparent && flattener->fBlendMode == fBlendMode;
}

// Stores a copy, so the caller keeps its own matrix; null drops the one held. The copy is made
// before reset deletes the old matrix, so passing this object's own matrix works.
void CQVFlattener::FlattenerPaintMixObject::SetPositionMatrix(const GMatrixBase<double>* matrix) {
    fPositionMatrix.reset(matrix != nullptr ? new GMatrixBase<double>(*matrix) : nullptr);
}

CQVFlattener::FlattenerBlendGroup::~FlattenerBlendGroup() = default;
