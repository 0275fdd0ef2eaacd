#pragma once
// Groups whose compositing cannot differ from painting their members one
// after the other: opaque Normal groups of opaque, flat, fully painting
// fills. A filled and stroked path with the default transparency is such a
// knockout group of its fill and its stroke; rendered through a nested
// converter it costs a whole converter on every line it touches.
#include "ConverterSettings.h"

namespace KvelSc {

struct ObjectInfoContainer;

// Replaces each such group among the container's children by its members,
// in place and in painting order. The container must not be a knockout one
// (there every object composites with the group's initial backdrop).
void PaintOpaqueGroupsInOrder(ObjectInfoContainer& container, const ConverterSettings& settings);

}  // namespace KvelSc
