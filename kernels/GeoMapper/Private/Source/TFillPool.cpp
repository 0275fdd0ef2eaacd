/*
 * Turns the winding numbers of the input objects over one area into a shared fill. A
 * TFillComputingState keeps a sorted list of entries, which Add, Merge and the crossing methods
 * update. ComputeFill passes the objects that are inside, highest number first, to a
 * TFillComputer, which keeps their ancestors on a stack, folds a finished item into its parent and
 * collects component paths in the pool's results. GetFill then exchanges the results for a pooled
 * fill. Stack, results and object arrays are scratch space of the pool, so a pool serves one
 * computation at a time.
 */
#include "TFillPool.h"

#include <new>

#include "TException.h"

namespace GeoMapper {

// Pools.

TFillPool::TFillPool(bool root) : rootFlag(root ? 1 : 0) {}

TFillPool::~TFillPool() {
    // objectArrays owns the paths; results only borrows pointers from it and must not delete them.
    for (int32_t i = 0; i < objectArrays.Count(); ++i) delete objectArrays[i];
}

void TFillPool::Clear() {}
TFillPool::TPosition TFillPool::First() const { return nullptr; }
TFillPool::TPosition TFillPool::Next(TPosition) const { return nullptr; }
TFill* TFillPool::FillAt(TPosition) const { return nullptr; }

// Fills the list up to index i, so asking for 3 while only array 0 exists also makes 1 and 2.
// Index 0 is AddCovering's scratch path; a component collected at result position r uses index r +
// 1.
TObjectPath* TFillPool::ObjectArray(int32_t i) {
    while (objectArrays.Count() <= i) {
        TObjectPath* a = new (std::nothrow) TObjectPath(4);
        if (!a) ADT_THROW_MEMORY();
        try {
            objectArrays.Append(a);
        } catch (...) {
            // The list does not hold a yet when Append throws, so nothing else would delete it.
            delete a;
            throw;
        }
    }
    return objectArrays[i];
}

TMultiFillPool::TMultiFillPool(bool root) : TFillPool(root) {}

// The base destructor runs after fills and allocator are gone, so the fills must be given back
// here.
TMultiFillPool::~TMultiFillPool() { Clear(); }

TFill* TMultiFillPool::GetFill(const TCoveringList& list) {
    // The tree compares fills, not lists, so a candidate is built before the search. If an equal
    // fill is already pooled, the candidate is destroyed and the pooled one returned.
    TFill* made = TFill::Construct(&allocator, list);
    ADT::TAVLNode* found = fills.Find(made);
    if (found != fills.Nil()) {
        TFill::Destroy(&allocator, made);
        TFill* pooled = const_cast<TFill*>(static_cast<const TFill*>(found->key));
        ++pooled->useCount;
        return pooled;
    }
    try {
        fills.Insert(made, 0);
    } catch (...) {
        TFill::Destroy(&allocator, made);
        throw;
    }
    made->useCount = 1;
    made->index = fills.Count() - 1;
    return made;
}

void TMultiFillPool::RemoveFill(TFill* fill) {
    if (!fill) return;
    ADT::TAVLNode* found = fills.Find(fill);
    // Find goes by comparison and can return an equal fill that is another object. The pointer
    // test keeps that one from being removed in place of the caller's.
    if (found == fills.Nil() || found->key != fill) return;
    fills.Remove(found);
    if (fill->useCount >= 0) TFill::Destroy(&allocator, fill);
}

void TMultiFillPool::Clear() {
    while (fills.Count() > 0) {
        ADT::TAVLNode* n = fills.First();
        // The fill is also the node's key, so it leaves the tree before its memory goes. Unlike
        // RemoveFill, this ignores use counts, so fill pointers held elsewhere end here.
        TFill* fill = const_cast<TFill*>(static_cast<const TFill*>(n->key));
        fills.Remove(n);
        TFill::Destroy(&allocator, fill);
    }
}

TFillPool::TPosition TMultiFillPool::First() const {
    ADT::TAVLNode* n = fills.First();
    // The tree marks its end with a sentinel node, whereas users of a pool position test for null.
    return n == fills.Nil() ? nullptr : n;
}

TFillPool::TPosition TMultiFillPool::Next(TPosition position) const {
    if (!position) return nullptr;
    ADT::TAVLNode* n = static_cast<const ADT::TAVLNode*>(position)->next;
    return n == fills.Nil() ? nullptr : n;
}

TFill* TMultiFillPool::FillAt(TPosition position) const {
    if (!position) return nullptr;
    return const_cast<TFill*>(static_cast<const TFill*>(static_cast<const ADT::TAVLNode*>(position)->key));
}

// The entry pool.

namespace {

// Both variables are per thread, so a state must be changed and destroyed on the thread that
// constructed it; elsewhere its entries would meet another allocator or none.
thread_local ADT::TFixedSizeAllocator* gFPEntries = nullptr;
thread_local int32_t gFPEntryUses = 0;

void FPAcquireEntries() {
    if (!gFPEntries) {
        gFPEntries = new (std::nothrow) ADT::TFixedSizeAllocator(sizeof(TWindingEntry), 2048);
        if (!gFPEntries) ADT_THROW_MEMORY();
    }
    ++gFPEntryUses;
}

void FPReleaseEntries() {
    if (gFPEntryUses > 0 && --gFPEntryUses == 0) {
        delete gFPEntries;
        gFPEntries = nullptr;
    }
}

TWindingEntry* FPNewEntry(const Input::TObject* object, int32_t winding, int32_t rule, TWindingEntry* next) {
    // gFPEntries is used without a test because the callers are live states, whose constructor has
    // made the allocator.
    void* memory = gFPEntries->Allocate(sizeof(TWindingEntry));
    if (!memory) ADT_THROW_MEMORY();
    return new (memory) TWindingEntry{winding, rule, object, next};
}

void FPFreeEntry(TWindingEntry* e) { gFPEntries->Free(e, sizeof(TWindingEntry)); }

int32_t FPRuleOf(const Input::TObject* object) {
    if (!object) ADT_THROW_ACCESS();
    if (object->kind == Input::TObject::kElement) return static_cast<const Input::TElement*>(object)->path->fillRule;
    if (object->kind == Input::TObject::kHardMask)
        return static_cast<const Input::THardMask*>(object)->path->fillRule;
    ADT_THROW_ACCESS();
}

bool FPRemovesAtZero(int32_t rule) { return rule >= 10 && rule <= 99; }

int32_t FPSum(int32_t a, int32_t b) {
    // The sum is formed in 64 bits because signed 32-bit overflow is undefined: 2147483647 + 1
    // becomes 2147483648 here and throws.
    const int64_t s = int64_t(a) + b;
    if (s > INT32_MAX || s < INT32_MIN) ADT_THROW_ACCESS();
    return int32_t(s);
}

// Whether entry e's object lies before (above) an object of number n.
bool FPAbove(const TWindingEntry* e, const Input::TObject* o) { return e->object->number > o->number; }

}  // namespace

int32_t WindingEntryPoolUseCount() { return gFPEntryUses; }

int64_t WindingEntriesInUse() {
    return gFPEntries ? gFPEntries->GetBytesInUse() / int64_t(sizeof(TWindingEntry)) : 0;
}

// States.

TFillComputingState::TFillComputingState() { FPAcquireEntries(); }

TFillComputingState::~TFillComputingState() {
    // The entries must go back first, since releasing the last use deletes the allocator they live
    // in.
    Clear();
    FPReleaseEntries();
}

void TFillComputingState::Clear() {
    for (TWindingEntry* e = first; e;) {
        TWindingEntry* next = e->next;
        FPFreeEntry(e);
        e = next;
    }
    first = nullptr;
}

int32_t TFillComputingState::Count() const {
    int32_t n = 0;
    for (const TWindingEntry* e = first; e; e = e->next) ++n;
    return n;
}

void TFillComputingState::Add(const Input::TObject* object, int32_t delta) {
    const int32_t rule = FPRuleOf(object);
    // link points at the pointer to change, so the head needs no special case. With numbers 9, 5,
    // 2 in the list, adding 7 stops at the link to 5 and puts the new entry between 9 and 5.
    // Different objects of equal number are passed over.
    TWindingEntry** link = &first;
    while (*link && (FPAbove(*link, object) ||
                     ((*link)->object->number == object->number && (*link)->object != object)))
        link = &(*link)->next;
    TWindingEntry* e = *link;
    if (e && e->object == object) {
        // FPSum throws before the assignment, so an overflow leaves the entry as it was.
        e->winding = FPSum(e->winding, delta);
        if (e->winding == 0 && FPRemovesAtZero(e->fillRule)) {
            *link = e->next;
            FPFreeEntry(e);
        }
        return;
    }
    *link = FPNewEntry(object, delta, rule, e);
}

// Both lists are in falling number order, so link never moves back and one pass is enough. After a
// removal link stays put, because it already points at the follower.
void TFillComputingState::Merge(const TFillComputingState& other) {
    TWindingEntry** link = &first;
    for (const TWindingEntry* o = other.first; o; o = o->next) {
        while (*link && (FPAbove(*link, o->object) ||
                         ((*link)->object->number == o->object->number && (*link)->object != o->object)))
            link = &(*link)->next;
        TWindingEntry* e = *link;
        if (e && e->object == o->object) {
            e->winding = FPSum(e->winding, o->winding);
            if (e->winding == 0 && FPRemovesAtZero(e->fillRule)) {
                *link = e->next;
                FPFreeEntry(e);
            } else {
                link = &e->next;
            }
        } else {
            *link = FPNewEntry(o->object, o->winding, o->fillRule, e);
            link = &(*link)->next;
        }
    }
}

void TFillComputingState::Copy(const TFillComputingState& other) {
    // Without this test Clear would free the very entries that are about to be copied.
    if (&other == this) return;
    Clear();
    TWindingEntry** link = &first;
    for (const TWindingEntry* o = other.first; o; o = o->next) {
        *link = FPNewEntry(o->object, o->winding, o->fillRule, nullptr);
        link = &(*link)->next;
    }
}

void TFillComputingState::Cross(const Input::TInputChain* const* chains, int32_t count, int32_t ascendingSign) {
    for (int32_t i = 0; i < count; ++i) {
        const Input::TInputChain* c = chains[i];
        if (!c || !c->path) continue;
        // From left to right an ascending chain gives -1 and a following descending one of the
        // same owner gives +1. The winding is then back at 0, and under a rule from 10 to 99 the
        // entry is freed.
        const int32_t delta = c->IsAscending() ? ascendingSign : -ascendingSign;
        for (int32_t k = 0; k < c->path->OwnerCount(); ++k) Add(c->path->Owner(k), delta);
    }
}

void TFillComputingState::CrossLeftToRight(const Input::TInputChain* const* chains, int32_t count) {
    Cross(chains, count, -1);
}

void TFillComputingState::CrossRightToLeft(const Input::TInputChain* const* chains, int32_t count) {
    Cross(chains, count, 1);
}

void TFillComputingState::InitUnbounded(const Input::TStackData& stack) {
    for (int32_t i = 0; i < stack.paths.Count(); ++i) {
        const Input::TPath* p = stack.paths[i];
        if (p->fillRule < 100) continue;
        for (int32_t k = 0; k < p->OwnerCount(); ++k) Add(p->Owner(k), 0);
    }
}

// The computation.

namespace {

constexpr uint32_t kFPPassThrough = 1, kFPIsolated = 2;
enum : int32_t { kFPA = 2, kFPB = 4, kFPX = 6, kFPY = 8, kFPZ = 10 };

int32_t FPGet(const TFillComputingStackItem& item, int32_t shift) { return int32_t(item.flags >> shift) & 3; }
// Clears the two bits before setting them, so value must be 0 to 3. With flags 2 (isolated),
// setting A to 2 adds 2 << 2 = 8 and gives 10.
void FPSet(TFillComputingStackItem& item, int32_t shift, int32_t value) {
    item.flags = (item.flags & ~(3u << shift)) | (uint32_t(value) << shift);
}
int32_t FPMin(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t FPMax(int32_t a, int32_t b) { return a > b ? a : b; }
bool FPIsGraphics(const Input::TObject* o) {
    return o->kind == Input::TObject::kElement || o->kind == Input::TObject::kGroup;
}
bool FPIsMask(const Input::TObject* o) {
    return o->kind == Input::TObject::kHardMask || o->kind == Input::TObject::kSoftMask;
}
const Input::TGroup* FPGroup(const Input::TObject* o) {
    return o->kind == Input::TObject::kGroup ? static_cast<const Input::TGroup*>(o) : nullptr;
}
bool FPKnockout(const Input::TObject* o) {
    const Input::TGroup* g = FPGroup(o);
    return g && (g->flags & Input::TGroup::kKnockout);
}

}  // namespace

// One computation over the pool's arrays.
class TFillComputer {
public:
    explicit TFillComputer(TFillPool& p) : pool(p), results(p.results), stack(p.stack) {}

    bool AddCovering(const Input::TObject* o);
    void PopAll() {
        while (stack.Count() > 0) Pop();
    }
    void Compact();

private:
    TFillComputingStackItem& Top() { return stack[stack.Count() - 1]; }
    bool IsCovered(const TFillComputingStackItem& t) const;
    void Push(int32_t mark, const Input::TObject* s);
    bool AdvanceMasks(TFillComputingStackItem& t, const Input::TObject* target);
    void Pop();
    bool Hide();

    TFillPool& pool;
    TCoveringList& results;
    ADT::TDynArray<TFillComputingStackItem>& stack;
    const Input::TObject* barrier = nullptr;
};

// Decides whether further objects can still matter inside t. A knockout group is finished when X
// is 2, other items when Z is 2. Independently of that, t is finished when its own A is 0, or its
// B is 0 outside an isolated context.
bool TFillComputer::IsCovered(const TFillComputingStackItem& t) const {
    if (FPKnockout(t.object) ? FPGet(t, kFPX) == 2 : FPGet(t, kFPZ) == 2) return true;
    if (FPGet(t, kFPA) == 0) return true;
    return FPGet(t, kFPB) == 0 && !(t.flags & kFPIsolated);
}

void TFillComputer::Push(int32_t mark, const Input::TObject* s) {
    TFillComputingStackItem item;
    item.object = s;
    item.mark = mark;
    const TFillComputingStackItem* t = stack.Count() ? &Top() : nullptr;
    // The bottom item takes its isolated bit from the pool, items inside a graphics object inherit
    // it, and the contents of a mask begin without it.
    const uint32_t c = !t ? (pool.rootFlag ? kFPIsolated : 0u)
                          : (FPIsGraphics(t->object) ? (t->flags & kFPIsolated) : 0u);
    const Input::TGroup* g = FPGroup(s);
    // A pass-through group inside another group starts with the parent's X, Y and Z, so its
    // members are judged against what the parent has already seen. Pop copies the three back
    // instead of combining them.
    if (g && t && FPGroup(t->object) && g->IsPassThrough()) {
        item.flags = kFPPassThrough | (t->flags & kFPIsolated);
        FPSet(item, kFPA, 2);
        FPSet(item, kFPB, 2);
        FPSet(item, kFPX, FPGet(*t, kFPX));
        FPSet(item, kFPY, FPGet(*t, kFPY));
        FPSet(item, kFPZ, FPGet(*t, kFPZ));
    } else if (g) {
        item.flags = c;
        FPSet(item, kFPA, g->Class(0));
        FPSet(item, kFPB, g->Class(2));
    } else if (s->kind == Input::TObject::kElement) {
        item.flags = c;
        FPSet(item, kFPA, 2);
        FPSet(item, kFPB, 2);
    } else {
        item.flags = t ? (t->flags & kFPIsolated) : 0u;
        FPSet(item, kFPA, 2);
        FPSet(item, kFPB, 2);
    }
    stack.Append(item);
}

// Goes through t's masks from the tail, resuming after maskPosition, and lowers A and B for masks
// that were not entered. True means t can no longer show. The walk stops before target, because
// the caller pushes that mask next and Pop accounts for it.
bool TFillComputer::AdvanceMasks(TFillComputingStackItem& t, const Input::TObject* target) {
    if (!FPIsGraphics(t.object)) return false;
    const Input::TObject::TList* masks = static_cast<const Input::TGraphicsObject*>(t.object)->masks;
    Input::TObject::TList::Node* n = t.maskPosition ? t.maskPosition->previous : (masks ? masks->Tail() : nullptr);
    for (; n; n = n->previous) {
        const Input::TObject* m = n->value;
        if (m == target) return false;
        if (m->kind == Input::TObject::kHardMask) {
            FPSet(t, kFPA, 0);
            FPSet(t, kFPB, 0);
        } else {
            const auto* soft = static_cast<const Input::TSoftMask*>(m);
            FPSet(t, kFPA, FPMin(FPGet(t, kFPA), soft->Class(0)));
            FPSet(t, kFPB, FPMin(FPGet(t, kFPB), soft->Class(2)));
        }
        t.maskPosition = n;
        if (FPGet(t, kFPA) == 0 || (FPGet(t, kFPB) == 0 && !(t.flags & kFPIsolated))) return true;
    }
    // Reached once the masks are done and the group's own contents follow. Setting the bit sooner
    // would relax the B test above for the masks themselves.
    if (FPKnockout(t.object)) t.flags |= kFPIsolated;
    return false;
}

void TFillComputer::Pop() {
    const TFillComputingStackItem p = Top();
    stack.Truncate(stack.Count() - 1);
    if (stack.Count() == 0) return;
    TFillComputingStackItem& t = Top();
    if (FPIsMask(p.object)) {
        const Input::TObject::TList* masks = static_cast<const Input::TGraphicsObject*>(t.object)->masks;
        // The popped mask now counts as passed; otherwise AdvanceMasks would apply it again as one
        // not entered.
        t.maskPosition = t.maskPosition ? t.maskPosition->previous : (masks ? masks->Tail() : nullptr);
        if (p.object->kind == Input::TObject::kSoftMask) {
            FPSet(t, kFPA, FPMin(FPGet(t, kFPA), FPGet(p, kFPA)));
            FPSet(t, kFPB, FPMin(FPGet(t, kFPB), FPGet(p, kFPB)));
        }
        return;
    }
    if (p.flags & kFPPassThrough) {
        FPSet(t, kFPX, FPGet(p, kFPX));
        FPSet(t, kFPY, FPGet(p, kFPY));
        FPSet(t, kFPZ, FPGet(p, kFPZ));
        return;
    }
    if (t.object->kind == Input::TObject::kSoftMask) {
        const auto* soft = static_cast<const Input::TSoftMask*>(t.object);
        // Visible content gives the mask class 1 or 2, chosen by kShape for A and kOpacity for B.
        // Invisible content falls back to the classes AdvanceMasks uses for a mask not entered.
        if (FPGet(p, kFPA) != 0 && FPGet(p, kFPB) != 0) {
            FPSet(t, kFPA, (soft->flags & Input::TSoftMask::kShape) ? 1 : 2);
            FPSet(t, kFPB, (soft->flags & Input::TSoftMask::kOpacity) ? 1 : 2);
        } else {
            FPSet(t, kFPA, soft->Class(0));
            FPSet(t, kFPB, soft->Class(2));
        }
        return;
    }
    // An element with A = B = 2, X = 2, Y = 1, Z = 2 gives a = 2, b = 1, c = 2. A parent without
    // knockout lowers c to min(1, 2) = 1, so an empty one ends with Z = 1 and is not yet covered.
    const int32_t a = FPMin(FPGet(p, kFPA), FPGet(p, kFPX));
    int32_t b = FPMin(FPGet(p, kFPB), FPGet(p, kFPY));
    int32_t c = FPGet(p, kFPZ);
    if (const Input::TGroup* g = FPGroup(p.object))
        c = (g->flags & Input::TGroup::kIsolated) ? g->Class(4) : FPMin(g->Class(4), c);
    if (FPKnockout(t.object)) {
        if (FPGet(t, kFPX) == 0) {
            FPSet(t, kFPX, a);
            FPSet(t, kFPY, b);
            FPSet(t, kFPZ, c);
        } else {
            FPSet(t, kFPX, FPMax(FPGet(t, kFPX), a));
            // In a knockout parent, members that disagree leave the middle class 1 in Y or Z,
            // while X keeps the maximum.
            if (FPGet(t, kFPY) != b) FPSet(t, kFPY, 1);
            if (FPGet(t, kFPZ) != c) FPSet(t, kFPZ, 1);
        }
    } else {
        b = FPMin(a, b);
        c = FPMin(b, c);
        if (FPGet(t, kFPX) == 0) {
            FPSet(t, kFPX, a);
            FPSet(t, kFPY, b);
            FPSet(t, kFPZ, c);
        } else {
            FPSet(t, kFPX, FPMax(FPGet(t, kFPX), a));
            FPSet(t, kFPY, FPMax(FPGet(t, kFPY), b));
            FPSet(t, kFPZ, FPMax(FPGet(t, kFPZ), c));
        }
    }
    // Nothing of p can be seen, so the components collected since its push are dropped: with mark
    // 3 and 5 results, the first 3 remain.
    if (a == 0 || (b == 0 && !(t.flags & kFPIsolated))) results.Truncate(p.mark);
}

// Pops the finished top item, then its ancestors while they are covered too. The last object
// popped becomes the barrier: if its number is 12, AddCovering skips later objects numbered 12 or
// higher. False means the stack is empty and the computation can end.
bool TFillComputer::Hide() {
    do {
        barrier = Top().object;
        Pop();
    } while (stack.Count() > 0 && IsCovered(Top()));
    return stack.Count() > 0;
}

// Relies on objects arriving in falling number order, because a popped ancestor is not reopened
// and the barrier is not lifted.
bool TFillComputer::AddCovering(const Input::TObject* o) {
    if (barrier && barrier->number <= o->number) return true;
    TObjectPath& path = *pool.ObjectArray(0);
    path.Truncate(0);
    for (const Input::TObject* p = o; p; p = p->parent) path.Append(p);
    // path runs from the object outwards and the stack from the root inwards, hence the mirrored
    // index. With path E, G, R and stack R, H, R matches path[2] but H differs from path[1], so
    // common is 1 and H is popped.
    const int32_t n = path.Count();
    int32_t common = 0;
    while (common < stack.Count() && common < n && stack[common].object == path[n - 1 - common]) ++common;
    while (stack.Count() > common) Pop();
    // The pops above may have folded in enough to cover the new top, and then o need not be
    // entered.
    if (stack.Count() > 0 && IsCovered(Top())) return Hide();
    for (int32_t k = n - 1 - common; k >= 0; --k) {
        const Input::TObject* s = path[k];
        // Masks ahead of s must take effect before s is pushed: those up to s if it is a mask
        // itself, otherwise the whole list.
        if (stack.Count() > 0 && AdvanceMasks(Top(), FPIsMask(s) ? s : nullptr)) return Hide();
        Push(results.Count(), s);
    }
    if (AdvanceMasks(Top(), nullptr)) return Hide();
    if (o->kind == Input::TObject::kElement) {
        const auto* e = static_cast<const Input::TElement*>(o);
        TFillComputingStackItem& item = Top();
        FPSet(item, kFPX, e->Class(0));
        FPSet(item, kFPY, e->Class(2));
        FPSet(item, kFPZ, e->Class(4));
        TObjectPath* component = pool.ObjectArray(results.Count() + 1);
        Input::CollectRelevantChain(o, *component, 1);
        results.Append(component);
    }
    Pop();
    if (stack.Count() == 0) return true;
    if (IsCovered(Top())) return Hide();
    return true;
}

// Drops a component whose predecessor has the same key and an equal attribute. With equal
// attributes, keys G, G, H, G keep positions 0, 2 and 3, since only neighbours are compared.
// Dropped paths stay owned by objectArrays.
void TFillComputer::Compact() {
    const int32_t n = results.Count();
    if (n < 2) return;
    auto keyOf = [](const TObjectPath* p) -> const Input::TObject* {
        for (int32_t k = 1; k < p->Count(); ++k) {
            const Input::TObject* o = (*p)[k];
            const Input::TGroup* g = FPGroup(o);
            if (!g || !g->IsPassThrough()) return o;
        }
        return nullptr;
    };
    auto attributeOf = [](const TObjectPath* p) {
        return static_cast<const Input::TElement*>((*p)[0])->attribute;
    };
    int32_t kept = 1;
    const Input::TObject* key = keyOf(results[0]);
    const TElementAttribute* attribute = attributeOf(results[0]);
    for (int32_t i = 1; i < n; ++i) {
        TObjectPath* p = results[i];
        const Input::TObject* k = keyOf(p);
        const TElementAttribute* a = attributeOf(p);
        if (k == key && attribute->IsEqual(a)) continue;
        results[kept++] = p;
        key = k;
        attribute = a;
    }
    results.Truncate(kept);
}

// Both arrays are emptied first because an exception in an earlier run can leave items behind.
// PopAll must precede Compact, since the remaining pops may truncate by marks that count
// uncompacted positions.
TFill* TFillComputingState::ComputeFill(TFillPool& pool) const {
    pool.results.Truncate(0);
    pool.stack.Truncate(0);
    TFillComputer computer(pool);
    for (const TWindingEntry* e = first; e; e = e->next)
        if (e->object && Input::IsInside(e->fillRule, e->winding) && !computer.AddCovering(e->object)) break;
    computer.PopAll();
    computer.Compact();
    return pool.GetFill(pool.results);
}

}  // namespace GeoMapper
