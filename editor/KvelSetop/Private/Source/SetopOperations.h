#pragma once
// The path set operations as the rest of the editor reaches them: union,
// subtraction, intersection, the overlap test, clipping by a path and
// normalising by a fill rule, with the clean-up steps callers run on
// results. Results are new sequences that belong to the caller.
#include <cstdint>

#include "KvelDB.h"

namespace KvelSetop {

class Operations {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void Notify(int32_t code) = 0;
    };

    // Created on first use, never destroyed.
    static Operations& Instance();
    void SetListener(Listener* listener) { fListener = listener; }
    void Notify(int32_t code);

    KvelDB::Sequence* UniteObjects(const KvelDB::Object* first, const KvelDB::Object* second, int32_t ignored = 0);
    // The part of second outside first.
    KvelDB::Sequence* Subtract(const KvelDB::Object* first, const KvelDB::Object* second, int32_t ignored = 0);
    KvelDB::Sequence* IntersectObjects(const KvelDB::Object* first, const KvelDB::Object* second, int32_t ignored = 0,
                                       int32_t ignored2 = 0);
    KvelDB::Sequence* IntersectAll(const KvelDB::Object* first, const KvelDB::Object* second);
    KvelDB::Sequence* IntersectEach(const KvelDB::Object* first, const KvelDB::Object* second);
    bool Overlaps(const KvelDB::Object* first, const KvelDB::Object* second);
    // The paths of a path or sequence cut to a box (edges included); none
    // for a none input. Simple as the box clip model sets it.
    KvelDB::Sequence* BoxClip(const KvelDB::Object* input, int32_t top, int32_t left, int32_t bottom, int32_t right,
                              int32_t* simple);
    // Every object of the container with the required flags is replaced by
    // its part inside the clip: the part inserted beside it, the object
    // excluded.
    void ClipObjectsByPath(KvelDB::List* container, const KvelDB::Path* clip, uint32_t requiredFlags);
    void DeleteIfEmpty(KvelDB::Object*& object);
    void RemoveSmallPaths(KvelDB::Object*& object, int32_t threshold);
    void ExcludeObject(KvelDB::Object* object);

private:
    Operations() = default;
    KvelDB::Sequence* IntersectAllTo(const KvelDB::Object* first, const KvelDB::Object* second, int32_t depth);
    KvelDB::Sequence* IntersectEachTo(const KvelDB::Object* first, const KvelDB::Object* second, int32_t depth);
    Listener* fListener = nullptr;
};

// Collections nested deeper than this are not intersected (reported).
constexpr int32_t kIntersectDepthLimit = 1000;

// A copy of an object as a new sequence.
KvelDB::Sequence* CopyAsSequence(const KvelDB::Object* object);
KvelDB::Sequence* NormaliseByFillRule(KvelDB::Object* object, int32_t rule);
KvelDB::Sequence* NormaliseEvenOdd(KvelDB::Object* object);
KvelDB::Sequence* NormaliseNonZero(KvelDB::Object* object);
void InsertBeside(KvelDB::Object* reference, KvelDB::Object* object);
// Creates the process-wide box clip model when there is none; destroyed at
// exit, after which asking for it throws std::logic_error ("Dead Reference
// Detected").
void GetBoxClipModel();

}  // namespace KvelSetop
