/*
 * Answers box and iteration requests for a mask of outline kinds by asking the deriving object for
 * one kind at a time. Boxes go through a cache with one slot per kind, while iterators are handed
 * out only after the requested kinds have been prepared. The rotated box builds on both paths.
 */
#include "Object.h"

#include <memory>

#include "PathBuilder.h"

namespace KvelObj {

namespace {

// The index in this table is also the kind's slot in the box cache.
constexpr int32_t kKindOrder[5] = {OutlineKind::kKind1, OutlineKind::kKind2, OutlineKind::kKind4,
                                   OutlineKind::kKind8, OutlineKind::kKind16};

}  // namespace

uint32_t OutlineKindFlags(int32_t kinds) {
    switch (kinds) {
        case 1: return 0x10000000;
        case 2: return 0x40000;
        case 4: return 0x4400000;
        case 8: return 0x600000;
        // 4 and 8 together map to the one bit that their separate values share.
        case 12: return 0x400000;
        default: return 0;
    }
}

Object::~Object() = default;

Rectangle Object::GetBoundingBox(int32_t kinds, double precision) {
    Rectangle result(0, 0, 0, 0);
    for (int32_t i = 0; i < 5; ++i) {
        if (!(kinds & kKindOrder[i])) continue;
        CacheEntry& entry = fCache[i];
        // With a box cached at 1.0, a request at 0.96 reuses it and one at 0.9 recomputes it;
        // coarser requests keep the finer box.
        if (!entry.valid || entry.precision * 0.95 > precision) {
            entry.box = ComputeBoundingBox(kKindOrder[i], precision);
            entry.precision = precision;
            entry.valid = true;
        }
        if (result.IsEmpty())
            result = entry.box;
        else if (!entry.box.IsEmpty())
            result.Unite(entry.box);
    }
    return result;
}

bool Object::HasOutlines(int32_t kinds, double precision) {
    bool all = true;
    for (const int32_t kind : kKindOrder)
        if ((kinds & kind) && !PrepareOutlines(kind, precision)) all = false;
    // An empty mask prepares nothing and yields true.
    return all;
}

CompoundIterator Object::CompoundsBegin(int32_t kinds, double precision) {
    // Begin and end make the same test, so after a failed preparation both are empty, compare
    // equal and a loop ends at once.
    if (!HasOutlines(kinds, precision)) return CompoundIterator();
    return CompoundIterator(MakeCompoundsBegin(kinds, precision));
}

CompoundIterator Object::CompoundsEnd(int32_t kinds, double precision) {
    if (!HasOutlines(kinds, precision)) return CompoundIterator();
    return CompoundIterator(MakeCompoundsEnd(kinds, precision));
}

void Object::InvalidateBoundingBoxes() {
    // A valid entry is reused without a look at the compounds, so this must run after they change.
    for (CacheEntry& entry : fCache) entry.valid = false;
}

RotatedRectangle Object::GetRotatedBoundingBox(int32_t kinds, double angle) {
    const Rectangle box = GetBoundingBox(kinds, 1.0);
    if (angle == 0) return RotatedRectangle(box, 0);
    const Point centre = GetCenter(box);
    Transformation m = Rotation(-angle);
    // The translation applies first, so each compound is turned about the box's centre, which
    // lands on the origin.
    m *= Transformation(1, 0, 0, 1, -static_cast<double>(centre.x), -static_cast<double>(centre.y));
    Rectangle united(0, 0, 0, 0);
    const CompoundIterator end = CompoundsEnd(kinds, 1.0);
    for (CompoundIterator it = CompoundsBegin(kinds, 1.0); it != end; ++it) {
        const std::unique_ptr<Compound> image(TransformCompound(m, *it));
        united.Unite(GetBoundingRectangle(image.get()));
    }
    // Adding the turned centre undoes that shift: R(p - c) + R(c) = R(p), apart from rounding.
    return RotatedRectangle(united.Offset(Rotation(-angle).Apply(centre)), angle);
}

KvelSys::DebugSwitch& ObjectSwitch() {
    // Taking the parent's address builds the parent first.
    static KvelSys::DebugSwitch trace("Object", "ObjectLayer switch", &KvelSys::GetRootSwitch());
    return trace;
}

KvelSys::DebugSwitch& PointSwitch() {
    static KvelSys::DebugSwitch trace("Point", "KvelObj::Point", &ObjectSwitch());
    return trace;
}

KvelSys::DebugSwitch& RectangleBaseSwitch() {
    static KvelSys::DebugSwitch trace("RectangleBase", "KvelObj::RectangleBase", &ObjectSwitch());
    return trace;
}

KvelSys::DebugSwitch& OutlineSwitch() {
    static KvelSys::DebugSwitch trace("Outline", "KvelObj::Outline", &ObjectSwitch());
    return trace;
}

KvelSys::DebugSwitch& CompoundSwitch() {
    static KvelSys::DebugSwitch trace("Compound", "KvelObj::Compound", &ObjectSwitch());
    return trace;
}

}  // namespace KvelObj
