#pragma once
// A shading operator paints everywhere the clip leaves open; it has no
// outline of its own. The reader gives it one: a rectangle far larger than
// any page, on a path tagged as such, so that later steps can tell it from
// a drawn rectangle.
#include "Scriptable.h"

namespace KvelDoc {

class Path;

// The rectangle, in thousandths of a point, that stands for everywhere: from
// -10,000 pt to 30,000 pt on both axes; the box outline lies 0.1 pt inside.
constexpr int32_t kInfiniteRectangleOrigin = -10000000;
constexpr int32_t kInfiniteRectangleSize = 40000000;
constexpr int32_t kInfiniteBoxInset = 100;

// A new closed rectangle path on the box outline; the caller owns it. The
// outline builder keeps its corners inside its working area.
Path* MakeInfiniteBoxPath();
// Absent reads as false, and is stored so.
bool IsInfiniteBox(Scriptable& object);
void SetInfiniteBox(Scriptable& object, bool value);

}  // namespace KvelDoc
