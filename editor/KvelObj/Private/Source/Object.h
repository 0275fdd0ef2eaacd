#pragma once
// The geometric face of an editable content object: its compounds by
// outline kind, and their bounding boxes, cached one per kind with the
// precision (a flattening tolerance in the editor's unit, smaller is finer)
// at which each was computed. Which shape each kind stands for is the
// deriving object's business; kinds are visited in the order 1, 2, 4, 8, 16.
#include <cstdint>

#include "ApplicationFolders.h"
#include "Compound.h"
#include "ForwardIterator.h"
#include "Geometry.h"
#include "RotatedRectangle.h"

namespace KvelObj {

struct OutlineKind {
    enum Type : int32_t {
        kKind1 = 1,
        kKind2 = 2,
        kKind4 = 4,
        kKind8 = 8,
        kKind16 = 16,
    };
};

// The database flags that tag a content object's compounds of a kind mask
// (stored with the objects: the values are fixed); 0 for other masks.
uint32_t OutlineKindFlags(int32_t kinds);

using CompoundIterator = ForwardIterator<Compound*>;
using CompoundIteratorImpl = ForwardIteratorImpl<Compound*>;

class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object();

    // The box of the compounds of one kind at the precision.
    virtual Rectangle ComputeBoundingBox(int32_t kind, double precision) = 0;
    // The caller owns the iterators.
    virtual CompoundIteratorImpl* MakeCompoundsBegin(int32_t kinds, double precision) = 0;
    virtual CompoundIteratorImpl* MakeCompoundsEnd(int32_t kinds, double precision) = 0;
    // Brings one kind's compounds up to date; whether the object has it.
    virtual bool PrepareOutlines(int32_t kind, double precision) = 0;

    // The union of the requested kinds' boxes; a cached box is recomputed
    // when the request is more than 5 % finer than its precision.
    Rectangle GetBoundingBox(int32_t kinds, double precision);
    // Empty unless every requested kind was prepared.
    CompoundIterator CompoundsBegin(int32_t kinds, double precision);
    CompoundIterator CompoundsEnd(int32_t kinds, double precision);
    // Prepares every requested kind, also after a failure.
    bool HasOutlines(int32_t kinds, double precision);
    void InvalidateBoundingBoxes();
    // The box in the frame rotated by the angle about the origin.
    RotatedRectangle GetRotatedBoundingBox(int32_t kinds, double angle);

private:
    struct CacheEntry {
        Rectangle box;
        double precision = 0;
        bool valid = false;
    };
    CacheEntry fCache[5];
};

// The module's trace switches, each built on first use.
KvelSys::DebugSwitch& ObjectSwitch();
KvelSys::DebugSwitch& PointSwitch();
KvelSys::DebugSwitch& RectangleBaseSwitch();
KvelSys::DebugSwitch& OutlineSwitch();
KvelSys::DebugSwitch& CompoundSwitch();

}  // namespace KvelObj
