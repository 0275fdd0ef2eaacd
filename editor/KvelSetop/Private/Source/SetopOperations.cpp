/*
 * Builds new objects from the union, difference, intersection or fill-rule normalisation of given
 * ones, and edits containers in place by clipping, excluding and dropping objects. Box tests
 * settle the simple cases; the rest goes to a callback that runs the recombine engine and hands
 * over its result. Intersection descends through nested collections on both sides to pairs of
 * paths or plain sequences. Clipping inserts the part inside the clip beside its object and then
 * excludes the object. What the pairwise operations return is new and belongs to the caller.
 */
#include "SetopOperations.h"

#include <cmath>
#include <memory>
#include <vector>

#include <loki/Singleton.h>

#include "BoxClipModel.h"
#include "DBDuplicate.h"
#include "DBMeasures.h"
#include "Diagnostics.h"
#include "Recombine.h"
#include "SetopCallBacks.h"

namespace KvelSetop {

namespace {

// Borders count as inside: boxes that share only an edge overlap, as when a's right and b's left
// are both 10. Such operands still reach the engine.
bool BoxesOverlap(const KvelDB::Object* a, const KvelDB::Object* b) {
    return a->right >= b->left && b->right >= a->left && a->bottom >= b->top && b->bottom >= a->top;
}

bool BoxInside(const KvelDB::Object* inner, const KvelDB::Object* outer) {
    return inner->top >= outer->top && inner->bottom <= outer->bottom && inner->left >= outer->left && inner->right <= outer->right;
}

bool IsPlainSequence(const KvelDB::Object* o) { return (o->flags & KvelDB::kSequence) && (o->flags & KvelDB::kPlain); }

// A driver's result, taken from its callback.
template <class CallBack>
KvelDB::Sequence* TwoOperandResult(const KvelDB::Object* first, const KvelDB::Object* second) {
    CallBack callBack;
    callBack.RunTwoOperands(first, second, true);
    return callBack.TakeResult();
}

}  // namespace

Operations& Operations::Instance() {
    static Operations* instance = new Operations;
    return *instance;
}

void Operations::Notify(int32_t code) {
    if (fListener != nullptr) fListener->Notify(code);
}

// Gives a new sequence in either case: a plain sequence is duplicated as it is, anything else is
// copied into a fresh one, which stays empty if the copy fails. objdup is not used, since it
// transposes.
KvelDB::Sequence* CopyAsSequence(const KvelDB::Object* object) {
    if (IsPlainSequence(object)) return static_cast<KvelDB::Sequence*>(KvelDB::objdupv(object, false));
    KvelDB::Sequence* sequence = KvelDB::seqmake();
    if (sequence == nullptr) return nullptr;
    KvelDB::Object* copy = KvelDB::objdupe(object);
    if (copy != nullptr) KvelDB::objapp(sequence, copy);
    return sequence;
}

// There is no box shortcut as in the other operations: operands that lie apart both belong to the
// union.
KvelDB::Sequence* Operations::UniteObjects(const KvelDB::Object* first, const KvelDB::Object* second, int32_t) {
    if (first == nullptr || second == nullptr) return nullptr;
    return TwoOperandResult<CRepCallBack>(first, second);
}

KvelDB::Sequence* Operations::Subtract(const KvelDB::Object* first, const KvelDB::Object* second, int32_t) {
    if (first == nullptr || second == nullptr) return nullptr;
    // The first operand is what is taken away, so with the boxes apart all of the second remains.
    if (!BoxesOverlap(first, second)) return CopyAsSequence(second);
    return TwoOperandResult<CSubCallBack>(first, second);
}

KvelDB::Sequence* Operations::IntersectObjects(const KvelDB::Object* first, const KvelDB::Object* second, int32_t, int32_t) {
    if (first == nullptr || second == nullptr || !BoxesOverlap(first, second)) return nullptr;
    // A rectangle fills its whole box, so an operand whose box lies inside it is itself the
    // intersection and is copied without a sweep. isrect is needed because another path's box can
    // cover ground the path does not.
    if ((first->flags & KvelDB::kPath) && KvelDB::isrect(first) && BoxInside(second, first)) return CopyAsSequence(second);
    if ((second->flags & KvelDB::kPath) && KvelDB::isrect(second) && BoxInside(first, second)) return CopyAsSequence(first);
    return TwoOperandResult<CIntCallBack>(first, second);
}

KvelDB::Sequence* Operations::IntersectAll(const KvelDB::Object* first, const KvelDB::Object* second) {
    return IntersectAllTo(first, second, 0);
}

KvelDB::Sequence* Operations::IntersectEach(const KvelDB::Object* first, const KvelDB::Object* second) {
    return IntersectEachTo(first, second, 0);
}

namespace {

// A new collection holding what `each` gives for every child of a
// collection, or none.
template <class Each>
KvelDB::Sequence* OverChildren(const KvelDB::Object* collection, Each each) {
    KvelDB::Sequence* result = KvelDB::seqcoll();
    if (result == nullptr) return nullptr;
    for (const KvelDB::Object* child = static_cast<const KvelDB::List*>(collection)->head; child != nullptr; child = child->next)
        KvelDB::objadd(result, each(child));
    return result;
}

// Nested collections are followed to a bounded depth: content from files
// nested deeper is reported rather than run into the end of the stack.
bool TooDeep(int32_t depth) {
    if (depth <= kIntersectDepthLimit) return false;
    KvelSys::ReportDiagnostic("IntersectAll: collections nested deeper than %d", kIntersectDepthLimit);
    return true;
}

}  // namespace

KvelDB::Sequence* Operations::IntersectAllTo(const KvelDB::Object* first, const KvelDB::Object* second, int32_t depth) {
    if (first == nullptr || second == nullptr || TooDeep(depth)) return nullptr;
    if (first->flags & KvelDB::kCollection)
        return OverChildren(first, [&](const KvelDB::Object* child) { return IntersectAllTo(child, second, depth + 1); });
    // The depth reached in the first operand carries on into the second, so both nestings share
    // one limit: 3 levels used here leave 3 fewer there.
    if (IsPlainSequence(first) || (first->flags & KvelDB::kPath)) return IntersectEachTo(first, second, depth);
    KvelSys::ReportDiagnostic("Pdf doesn't make Tip or Top's");
    return nullptr;
}

KvelDB::Sequence* Operations::IntersectEachTo(const KvelDB::Object* first, const KvelDB::Object* second, int32_t depth) {
    if (first == nullptr || second == nullptr || TooDeep(depth)) return nullptr;
    if (second->flags & KvelDB::kCollection)
        return OverChildren(second, [&](const KvelDB::Object* child) { return IntersectEachTo(first, child, depth + 1); });
    if (IsPlainSequence(second) || (second->flags & KvelDB::kPath)) return IntersectObjects(first, second);
    return nullptr;
}

bool Operations::Overlaps(const KvelDB::Object* first, const KvelDB::Object* second) {
    if (first == nullptr || second == nullptr || !BoxesOverlap(first, second)) return false;
    // Only the answer is wanted: the contours collected are deleted with the callback. Operands
    // that touch without common area give false.
    CFastIntCallBack callBack;
    callBack.RunPrivateEngine(first, second);
    return callBack.Found();
}

namespace {

using BoxClipHolder = Loki::SingletonHolder<BoxClipModel>;

}  // namespace

void GetBoxClipModel() { static_cast<void>(BoxClipHolder::Instance()); }

KvelDB::Sequence* Operations::BoxClip(const KvelDB::Object* input, int32_t top, int32_t left, int32_t bottom, int32_t right,
                                      int32_t* simple) {
    if (input == nullptr) return nullptr;
    GetBoxClipModel();
    return BoxClipHolder::Instance().Clip(input, top, left, bottom, right, simple);
}

void Operations::ClipObjectsByPath(KvelDB::List* container, const KvelDB::Path* clip, uint32_t requiredFlags) {
    if (container == nullptr || clip == nullptr) return;
    CCliCallBack callBack;
    callBack.ClipObjects(container, clip, requiredFlags);
}

// Unlike the other drivers this one has no transposed retry: each object gets one run on a new
// engine.
void CCliCallBack::ClipObjects(KvelDB::List* container, const KvelDB::Path* clip, uint32_t requiredFlags) {
    fOperandCount = 2;
    const bool rectangle = KvelDB::isrect(clip) != 0;
    KvelDB::DeepCursor cursor;
    cursor.start(container, KvelDB::kPlain | KvelDB::kPath, requiredFlags | KvelDB::kExcluded | KvelDB::kOpen | KvelDB::kHidden,
                 requiredFlags, KvelDB::kLocked | KvelDB::kHidden | KvelDB::kExcluded, 0);
    while (KvelDB::Object* object = cursor.advance()) {
        if (object == clip) continue;
        if (object->flags & KvelDB::kSequence) {
            // A sequence without a visible child is skipped, and so is an empty one, for which
            // allHidden stays true.
            bool allHidden = true;
            for (const KvelDB::Object* c = static_cast<KvelDB::List*>(object)->head; c != nullptr; c = c->next)
                if (!(c->flags & KvelDB::kHidden)) allHidden = false;
            if (allHidden) continue;
        }
        if (rectangle && BoxInside(object, clip)) continue;
        SetInputs(clip, object, true);
        CRecombine engine;
        const int32_t failures = engine.Run(this, kSetopRunLimit);
        ClearInputs();
        // A failed run leaves the object as it was.
        if (failures != 0) continue;
        // TakeResult leaves the callback without a result, so the next SetInputs does not delete
        // what has gone into the container.
        KvelDB::Object* result = KvelDB::objsimplify(TakeResult(), 0, 0);
        if (result != nullptr) {
            KvelDB::DeepCursor probe;
            probe.start(static_cast<KvelDB::List*>(result), 0xFFFFFFFFu, 0, 0, 0, 0);
            const bool empty = probe.advanceall() == nullptr;
            probe.stop();
            if (empty) {
                KvelDB::objdel(result);
            } else {
                KvelDB::setattr(result, KvelDB::attr(object), false);
                InsertBeside(object, result);
            }
        }
        // The object is excluded also when no part of it lies inside the clip. This follows the
        // insertion, so that the climb in ExcludeObject meets the new sibling before it decides on
        // the parent.
        Operations::Instance().ExcludeObject(object);
    }
    cursor.stop();
}

void Operations::DeleteIfEmpty(KvelDB::Object*& object) {
    // Looks at direct children only: a sequence that holds an empty sequence is kept. The caller's
    // pointer is cleared along with the object.
    if (object != nullptr && IsPlainSequence(object) && static_cast<KvelDB::List*>(object)->head == nullptr) {
        KvelDB::objdel(object);
        object = nullptr;
    }
}

namespace {

// A path enclosing less than the threshold (twice its area, an open path
// none).
bool SmallPath(const KvelDB::Object* object, int32_t threshold) {
    if (!(object->flags & KvelDB::kPath)) return false;
    // The sign of patarea2 is ignored. A unit square has the value 2, so a threshold of 3 removes
    // it and 2 keeps it; a threshold of 0 or less removes nothing.
    return static_cast<double>(threshold) > std::fabs(KvelDB::patarea2(static_cast<const KvelDB::Path*>(object)));
}

}  // namespace

// The caller's pointer is cleared only when the object itself is a small path. A sequence stays
// even when all its paths go, and so do the plain sequences nested in it.
void Operations::RemoveSmallPaths(KvelDB::Object*& object, int32_t threshold) {
    if (object == nullptr) return;
    if (!IsPlainSequence(object)) {
        if (SmallPath(object, threshold)) {
            KvelDB::objdel(object);
            object = nullptr;
        }
        return;
    }
    // Plain sequences within plain sequences, nested as deep as a file has
    // them: walked on a stack of their own.
    std::vector<KvelDB::List*> pending{static_cast<KvelDB::List*>(object)};
    while (!pending.empty()) {
        KvelDB::List* list = pending.back();
        pending.pop_back();
        for (KvelDB::Object* child = list->head; child != nullptr;) {
            KvelDB::Object* next = child->next;
            if (IsPlainSequence(child))
                pending.push_back(static_cast<KvelDB::List*>(child));
            else if (SmallPath(child, threshold))
                KvelDB::objdel(child);
            child = next;
        }
    }
}

void InsertBeside(KvelDB::Object* reference, KvelDB::Object* object) {
    if (object == nullptr || reference == nullptr || reference->parent == nullptr) return;
    if (!(object->flags & KvelDB::kSequence)) {
        object->flags |= KvelDB::kTouched;
        if ((reference->flags & KvelDB::kPlain) && (reference->flags & 0x1000000u)) {
            reference->flags &= ~0x1000000u;
            if (reference->flags & KvelDB::kList)
                for (KvelDB::Object* c = static_cast<KvelDB::List*>(reference)->head; c != nullptr; c = c->next) c->flags &= ~0x1000000u;
        }
    } else if (object->flags & KvelDB::kPlain) {
        KvelDB::passattr(static_cast<KvelDB::List*>(object));
    }
    KvelDB::List* parent = reference->parent;
    KvelDB::objins(parent, reference, object);
    KvelDB::selobj(object, true);
    // An excluded parent now has a new child in use, so it and its ancestors are brought back, up
    // to but not including the nearest layer or tree. This reverses the climb in ExcludeObject.
    if (parent->flags & KvelDB::kExcluded)
        for (KvelDB::List* a = parent; a != nullptr && !(a->flags & (KvelDB::kLayer | KvelDB::kTree)); a = a->parent)
            a->flags &= ~KvelDB::kExcluded;
}

// kTouched is set on objects newly excluded, while those already excluded only lose their
// selection. For a sequence this is done to its children, one level down; the sequence itself is
// excluded without kTouched.
void Operations::ExcludeObject(KvelDB::Object* object) {
    if (object == nullptr) return;
    if (object->flags & KvelDB::kSequence) {
        object->flags |= KvelDB::kExcluded;
        object->flags &= ~KvelDB::kSelected;
        for (KvelDB::Object* c = static_cast<KvelDB::List*>(object)->head; c != nullptr; c = c->next) {
            if (c->flags & KvelDB::kExcluded) {
                c->flags &= ~KvelDB::kSelected;
            } else {
                c->flags |= KvelDB::kExcluded | KvelDB::kTouched;
                c->flags &= ~KvelDB::kSelected;
            }
        }
    } else if (object->flags & KvelDB::kExcluded) {
        object->flags &= ~KvelDB::kSelected;
    } else {
        object->flags |= KvelDB::kExcluded | KvelDB::kTouched;
        object->flags &= ~KvelDB::kSelected;
    }
    // A parent whose children are all excluded is excluded too, and the check moves up to its own
    // parent. When A is excluded already and B follows, their group goes as well; a third child
    // still in use ends the climb. Layers and trees are left alone.
    for (KvelDB::Object* at = object;;) {
        KvelDB::List* parent = at->parent;
        if ((at->flags & (KvelDB::kLayer | KvelDB::kTree)) || parent == nullptr || (parent->flags & (KvelDB::kLayer | KvelDB::kTree))) return;
        for (const KvelDB::Object* c = parent->head; c != nullptr; c = c->next)
            if (!(c->flags & KvelDB::kExcluded)) return;
        parent->flags |= KvelDB::kExcluded;
        parent->flags &= ~KvelDB::kSelected;
        at = parent;
    }
}

// Rule 1 is non-zero, 2 positive and any other even-odd. An unlinked input is not copied: it is
// placed in the temporary tree itself, then unlinked and given its attribute back after the sweep.
KvelDB::Sequence* NormaliseByFillRule(KvelDB::Object* input, int32_t rule) {
    if (input == nullptr) return nullptr;
    // A linked object stays where it is: its copy is normalised instead.
    KvelDB::Object* owned = input->parent != nullptr ? KvelDB::objdupe(input) : nullptr;
    KvelDB::Object* object = owned != nullptr ? owned : input;
    // Only the low 16 bits are remembered, as a signed number: 65535 comes back as −1.
    const int32_t remembered = static_cast<int16_t>(KvelDB::attr(object));
    // The winding callbacks read the parent's attribute as the edge value, so 1 makes each contour
    // count once, by its direction.
    KvelDB::setattr(object, 1, true);
    KvelDB::Sequence* wrapper = nullptr;
    // A bare path needs a parent that carries this value, so it gets a wrapper with attribute 1.
    if (object->flags & KvelDB::kPath) {
        wrapper = KvelDB::seqmake();
        if (wrapper == nullptr) return nullptr;
        KvelDB::setattr(wrapper, 1, false);
        KvelDB::objadd(wrapper, object);
    } else if (!IsPlainSequence(object)) {
        KvelDB::putattr(object, remembered);
        KvelDB::Sequence* result = KvelDB::seqmake();
        if (result != nullptr) KvelDB::objadd(result, owned != nullptr ? owned : KvelDB::objdupe(input));
        return result;
    }
    KvelDB::Object* top = wrapper != nullptr ? static_cast<KvelDB::Object*>(wrapper) : object;
    KvelDB::SpatialTree* tree = KvelDB::treenew();
    if (tree == nullptr) return nullptr;
    KvelDB::objadd(tree, top);
    std::unique_ptr<BCallBack> callBack;
    if (rule == 1)
        callBack = std::make_unique<CNozCallBack>();
    else if (rule == 2)
        callBack = std::make_unique<CPosCallBack>();
    else
        callBack = std::make_unique<CEveCallBack>();
    callBack->ResetResult();
    callBack->BeginWalk(tree);
    CRecombine engine;
    if (engine.Run(callBack.get(), kSetopRunLimit) != 0) {
        callBack->EndWalk();
        KvelDB::objunl(top);
        // objdup transposes, so the second run sweeps along the other axis, and TransposeResult
        // turns its result back.
        KvelDB::objadd(tree, KvelDB::objdup(top));
        // A wrapped path is still linked to the wrapper and must leave it before the wrapper is
        // deleted.
        if (object->parent != nullptr) KvelDB::objunl(object);
        if (wrapper != nullptr) KvelDB::objdel(wrapper);
        callBack->ResetResult();
        callBack->BeginWalk(tree);
        engine.Run(callBack.get(), kSetopRunLimit);
        callBack->TransposeResult();
    } else if (object->parent != nullptr) {
        // The object is taken out so that deleting the tree does not delete it too; a wrapper
        // stays in and goes with the tree.
        KvelDB::objunl(object);
    }
    // The walk reads the tree, so it is closed before the tree is deleted.
    callBack->EndWalk();
    KvelDB::objdel(tree);
    KvelDB::putattr(object, remembered);
    if (owned != nullptr) KvelDB::objdel(owned);
    KvelDB::Sequence* result = callBack->TakeResult();
    if (result != nullptr) KvelDB::setattr(result, remembered, true);
    return result;
}

namespace {

KvelDB::Sequence* NormaliseOrNone(KvelDB::Object* object, int32_t rule) {
    if (object == nullptr) return nullptr;
    KvelDB::Sequence* result = NormaliseByFillRule(object, rule);
    // An empty outcome becomes null, so callers have a single test for nothing left.
    if (result != nullptr && IsPlainSequence(result) && result->head == nullptr) {
        KvelDB::objdel(result);
        return nullptr;
    }
    return result;
}

}  // namespace

KvelDB::Sequence* NormaliseEvenOdd(KvelDB::Object* object) { return NormaliseOrNone(object, 0); }

KvelDB::Sequence* NormaliseNonZero(KvelDB::Object* object) { return NormaliseOrNone(object, 1); }

}  // namespace KvelSetop
