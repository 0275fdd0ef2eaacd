/*
 * Builds the path that stands for everywhere and keeps its tag as a scriptable boolean;
 * MakeInfiniteBoxPath leaves the tagging to its caller.
 */
#include "InfiniteBox.h"

#include "ContentClasses.h"
#include "PathBuilder.h"

namespace KvelDoc {

namespace {

const KvelSys::Core::uni16string& InfiniteBoxKey() {
    static const KvelSys::Core::uni16string key = u"ThisIsAnInfiniteBoxAllright";
    return key;
}

}  // namespace

Path* MakeInfiniteBoxPath() {
    // The inset comes off the size twice, once for each side: the box starts at -9999900 and is
    // 39999800 long, ending at 29999900.
    const KvelObj::Rectangle box(kInfiniteRectangleOrigin + kInfiniteBoxInset,
                                 kInfiniteRectangleOrigin + kInfiniteBoxInset,
                                 kInfiniteRectangleSize - 2 * kInfiniteBoxInset,
                                 kInfiniteRectangleSize - 2 * kInfiniteBoxInset);
    return new Path(KvelObj::MakeRectanglePath(box));
}

bool IsInfiniteBox(Scriptable& object) { return object.GetBool(InfiniteBoxKey()); }

void SetInfiniteBox(Scriptable& object, bool value) { object.SetBool(InfiniteBoxKey(), value); }

}  // namespace KvelDoc
