#include "ContentClasses.h"
#include "OutlineOperations.h"

namespace KvelDoc {

KvelObj::Compound* Clippable::ClipGeometry(const KvelObj::Compound& geometry) {
    auto* parent = dynamic_cast<Group*>(GetParent());
    const std::shared_ptr<KvelObj::Compound> clip = parent != nullptr ? parent->GetClipOutline() : nullptr;
    // An empty geometry stays as it is, flags and all.
    if (!clip || KvelObj::GetBoundingRectangle(&geometry).IsEmpty()) return geometry.Clone();
    return IntersectOutlines(geometry, clip.get());
}

}  // namespace KvelDoc
