/*
 * Runs the recombiner over a page's paths and keeps the tables that the run fills. Paths go in
 * through NextInput; for each crossing, CrossFrom derives an interned stack and at once its mixed
 * index, which FillOf, EdgeClass and TakeOutput look up later. The mixer owns the objects, groups,
 * stacks and pairs in vectors whose positions give their indices, with hashed sets beside them to
 * find duplicates. Objects must be registered before Mix, because crossings look them up by index,
 * and Clear empties the tables for another page.
 */
#include "PaintMixer.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "DBPathCursor.h"
#include "StatusReporting.h"

namespace KvelTrapper {

// Trace switches

KvelSys::DebugSwitch& KvelTrapperSwitch() {
    static KvelSys::DebugSwitch trace("KvelTrapper", "KvelTrapper", &KvelSys::GetRootSwitch());
    return trace;
}

KvelSys::DebugSwitch& CompressSwitch() {
    static KvelSys::DebugSwitch trace("Compress", "Compress", &KvelTrapperSwitch());
    return trace;
}

KvelSys::DebugSwitch& ConnectSwitch() {
    static KvelSys::DebugSwitch trace("Connect", "Connect", &KvelTrapperSwitch());
    return trace;
}

KvelSys::DebugSwitch& DatabaseSwitch() {
    static KvelSys::DebugSwitch trace("Database", "Database", &KvelTrapperSwitch());
    return trace;
}

namespace {

// Calls each switch function during static initialisation, so all four switches exist without
// waiting for a first use; each call builds its parent switch first.
struct BuildTrapperSwitches {
    BuildTrapperSwitches() {
        KvelTrapperSwitch();
        CompressSwitch();
        ConnectSwitch();
        DatabaseSwitch();
    }
} const kBuildTrapperSwitches;

constexpr int32_t kOutsideRows = 20000000;

}  // namespace

// The callback

int32_t PaintMixerRecombineParams::GetKind() { return fMixer->WantsBoundaries() ? 2 : 1; }

// The first call interns a clone of the base stack, which gets index 1 because the table is empty;
// later calls just return 1. The base itself stays out of the table, so purging and Clear cannot
// delete it.
int32_t PaintMixerRecombineParams::OutsideLabel() {
    if (!fMixer->fStacks.empty()) return 1;
    PaintMixerPaintStack* outside = fMixer->BaseStack()->Clone();
    const int32_t index = fMixer->InternStack(outside);
    fMixer->MixedIndexOf(outside);
    return index;
}

// The new stack is mixed as soon as it is interned, because its fill may be asked for after a
// purge has deleted it; the cached mixed index outlives the stack.
int32_t PaintMixerRecombineParams::CrossFrom(int32_t start, int32_t edge) {
    PaintMixerPaintStack* near = fMixer->GetStack(static_cast<uint32_t>(start));
    // Purge keeps every stack a region of the sweep names; one that is
    // gone all the same is an error, never a dangling stack.
    if (near == nullptr) throw std::logic_error("a crossing starts from a stack the mixer no longer holds");
    // The sign of an edge gives the direction of crossing and its magnitude the object's index: 7
    // and -7 both concern object 7.
    const int32_t object = edge < 0 ? -edge : edge;
    const PaintMixObject* o = fMixer->GetObject(static_cast<uint32_t>(object));
    if (o == nullptr) throw std::out_of_range("an edge of an object the mixer does not hold");
    // The stack in hand is kept with those the sweep's regions name.
    fMixer->PurgeKeeping(false, start);
    PaintMixerPaintStack* far = near->Cross(edge, o->GetFillRule());
    const int32_t index = fMixer->InternStack(far);
    fMixer->MixedIndexOf(far);
    return index;
}

// Starts from a region whose label is final: the near one if it is, else the second one, crossed
// back with the sign of its edge reversed, else one searched for among the active segments.
int32_t PaintMixerRecombineParams::CrossLabel(int32_t near, int32_t edge, int32_t secondEdge, int32_t second, int32_t,
                                              int32_t, int32_t) {
    if (!(near & kProvisional)) return CrossFrom(near, edge);
    if (!(second & kProvisional)) return CrossFrom(second & ~kProvisional, -secondEdge);
    // Both provisional: from the nearest region to the left whose attribute
    // is final, across every active edge up to the event, then this edge.
    int32_t label = 1;
    size_t from = 0;
    std::vector<KvelSetop::CSegment*> active;
    if (fEngine != nullptr) {
        active = fEngine->ActiveSegments();
        const KvelSetop::CSegment* event = fEngine->CurrentSegment();
        size_t position = active.size();
        for (size_t i = 0; i < active.size(); ++i)
            if (active[i] == event) position = i;
        if (position > active.size()) position = active.size();
        // Walks left from the event to the closest segment with a final region on its left. With
        // the event at position 4 and such a region left of segment 2, the loop below crosses
        // segments 2 and 3. If none is found, it starts from the outside label 1 at segment 0.
        size_t k = position;
        while (k > 0) {
            --k;
            const KvelSetop::CRegion* region = active[k]->leftRegion;
            if (region != nullptr && !(static_cast<int32_t>(region->label) & kProvisional)) {
                label = static_cast<int32_t>(region->label);
                from = k;
                break;
            }
        }
        for (size_t i = from; i < position && label > 0; ++i)
            if (active[i]->edgeValue != 0) label = CrossFrom(label, active[i]->edgeValue);
    }
    return CrossFrom(label, edge);
}

// The result is provisional in each case: b if it is already, else a, with the bit added when
// neither has it. A final 5 becomes 0x40000005, which still names stack 5 once the bit is masked
// off.
int32_t PaintMixerRecombineParams::TouchLabel(int32_t a, int32_t, int32_t, int32_t b, int32_t, int32_t, int32_t) {
    if (b & kProvisional) return b;
    if (a & kProvisional) return a;
    return a | kProvisional;
}

// A fill is a mixed index; 0 stands for a label that names no stack, such as a negative one or one
// beyond the table.
int32_t PaintMixerRecombineParams::FillOf(int32_t label) {
    if (label < 0) return 0;
    label &= ~kProvisional;
    if (label <= 0 || label > fMixer->StackCount()) return 0;
    return fMixer->MixedIndexOfStackIndex(label);
}

// Equal fills give 1 and make no pair. Otherwise bit 31 makes the result negative, which is how
// TakeOutput tells a pair from a region: pair 2 becomes 0x80000002. InternPair takes the new pair
// over, so it must not be deleted here.
int32_t PaintMixerRecombineParams::EdgeClass(int32_t left, int32_t, int32_t right) {
    const uint32_t b = static_cast<uint32_t>(FillOf(left)), c = static_cast<uint32_t>(FillOf(right));
    if (b == c) return 1;
    auto* pair = new PaintMixerPair;
    pair->first = b;
    pair->second = c;
    const int32_t index = fMixer->InternPair(pair);
    return static_cast<int32_t>(static_cast<uint32_t>(index) | kPairBit);
}

// The outline has one owner at a time: an Emit hook takes it, or it is deleted at the end. That
// end is also reached when the flag is off or an index, such as fill 0, finds no mixed stack.
void PaintMixerRecombineParams::TakeOutput(KvelDB::List* outline, int32_t attribute, bool flag) {
    if (outline == nullptr) return;
    if (flag && attribute < 0) {
        const PaintMixerPair* pair = fMixer->GetPair(static_cast<uint32_t>(attribute) & ~kPairBit);
        PaintMixerPaintStack* first = pair != nullptr ? fMixer->GetMixedStack(pair->first) : nullptr;
        PaintMixerPaintStack* second = pair != nullptr ? fMixer->GetMixedStack(pair->second) : nullptr;
        if (first != nullptr && second != nullptr) {
            fMixer->EmitBoundary(outline, first, second);
            return;
        }
    } else if (flag && attribute >= 0) {
        if (PaintMixerPaintStack* mixed = fMixer->GetMixedStack(static_cast<uint32_t>(attribute))) {
            fMixer->EmitRegion(outline, mixed);
            return;
        }
    }
    KvelDB::objdel(outline);
}

// Hands out one accepted path per call and resumes the walk that Mix started. First and last are
// inclusive, so a count of 5 gives 0 to 4.
bool PaintMixerRecombineParams::NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top,
                                          int32_t* object) {
    if (!fMixer->fWalking) return false;
    for (KvelDB::Object* next = KvelDB::rnext(fMixer->fWalker); next != nullptr; next = KvelDB::rnext(fMixer->fWalker)) {
        auto* candidate = static_cast<KvelDB::Path*>(next);
        if (!fMixer->AcceptPath(candidate)) continue;
        *path = candidate;
        *first = 0;
        *last = static_cast<int32_t>(KvelDB::patcountrc(candidate, 1.0)) - 1;
        *top = candidate->top;
        *object = fMixer->ObjectOfPath(candidate);
        return true;
    }
    return false;
}

// The mixer

PaintMixer::PaintMixer(PaintMixerPaintStack* baseStack, BlendGroup* rootGroup)
    : fBase(baseStack), fCallback(new PaintMixerRecombineParams(this)) {
    // A placeholder fills pair index 1 and is not entered in the hash sets, so interned pairs
    // start at index 2.
    fPairs.push_back(new PaintMixerPair);
    if (rootGroup != nullptr) fGroups.push_back(rootGroup);
}

// Clear leaves the placeholder pair, the base stack and the root group alive, so they are deleted
// here. Called from a destructor, it runs this class's version, not an override.
PaintMixer::~PaintMixer() {
    Clear();
    for (PaintMixerPair* pair : fPairs) delete pair;
    delete fBase;
    for (BlendGroup* group : fGroups) delete group;
}

void PaintMixer::Clear() {
    if (fWalking) {
        KvelDB::rend(fWalker);
        fWalking = false;
    }
    for (PaintMixObject* object : fObjects) delete object;
    fObjects.clear();
    for (PaintMixerPaintStack* stack : fStacks) delete stack;
    fStacks.clear();
    for (PaintMixerPaintStack* stack : fMixed) delete stack;
    fMixed.clear();
    for (size_t i = 1; i < fPairs.size(); ++i) delete fPairs[i];
    fPairs.resize(std::min<size_t>(fPairs.size(), 1));
    for (size_t i = 1; i < fGroups.size(); ++i) delete fGroups[i];
    fGroups.resize(std::min<size_t>(fGroups.size(), 1));
    // The sets still hold pointers to deleted stacks and pairs; clear drops them without calling
    // the comparators, which would read freed memory.
    for (int32_t b = 0; b < kBuckets; ++b) {
        fStackHash[b].clear();
        fMixedHash[b].clear();
        fPairHash[b].clear();
    }
    fStackToMixed.clear();
    fCurrentGroup = 0;
    fMergeByPaint = true;
    fLive = 0;
    fPurgeThreshold = kPurgeStart;
    fTree = nullptr;
}

// Indices start at 1, so that 0 can mean no object and an edge can carry its direction as a sign.
// The object joins the group open at this moment.
int32_t PaintMixer::AddObject(PaintMixObject* object) {
    if (object == nullptr) return 0;
    object->SetGroup(fCurrentGroup);
    object->SetIndex(static_cast<int32_t>(fObjects.size()) + 1);
    fObjects.push_back(object);
    return object->GetIndex();
}

// The parent is recorded before the group is appended, so a nested group's parent has a smaller
// index. IsGroupWithin relies on this to end its walk.
int32_t PaintMixer::BeginGroup(BlendGroup* group) {
    if (group == nullptr) return fCurrentGroup;
    group->parent = fCurrentGroup;
    fGroups.push_back(group);
    fCurrentGroup = static_cast<int32_t>(fGroups.size()) - 1;
    return fCurrentGroup;
}

int32_t PaintMixer::EndGroup() {
    if (const BlendGroup* group = GetCurrentGroup()) fCurrentGroup = group->parent;
    return fCurrentGroup;
}

int32_t PaintMixer::ObjectOfPath(const KvelDB::Path*) { return 0; }

bool PaintMixer::AcceptPath(const KvelDB::Path*) { return true; }

void PaintMixer::EmitRegion(KvelDB::List* outline, PaintMixerPaintStack*) { KvelDB::objdel(outline); }

void PaintMixer::EmitBoundary(KvelDB::List* outline, PaintMixerPaintStack*, PaintMixerPaintStack*) {
    KvelDB::objdel(outline);
}

void PaintMixer::MixStack(PaintMixerPaintStack*) {}

void PaintMixer::OnMixedDuplicate(PaintMixerPaintStack*, PaintMixerPaintStack*) {}

bool PaintMixer::WantsBoundaries() { return false; }

void PaintMixer::Mix(KvelDB::SpatialTree* tree, uint32_t flagMask, uint32_t flagValue,
                     KvelSys::StatusReporting* reporter) {
    fTree = tree;
    if (tree == nullptr) return;
    KvelDB::rstartall(fWalker, tree, KvelDB::kPath, flagMask, flagValue);
    fWalking = true;
    // The guards also run when the recombiner throws. They are destroyed in reverse order, so the
    // callback drops its engine pointer first and then the walk is closed.
    struct EndWalk {
        PaintMixer* mixer;
        ~EndWalk() {
            if (mixer->fWalking) KvelDB::rend(mixer->fWalker);
            mixer->fWalking = false;
        }
    } const endWalk{this};
    // The engine lives for the run only: the callback forgets it after.
    struct ForgetEngine {
        PaintMixerRecombineParams* callback;
        ~ForgetEngine() { callback->SetRecombine(nullptr); }
    } const forget{fCallback.get()};
    if (reporter == nullptr) {
        KvelSetop::CRecombine::Recombine(fCallback.get(), -1);
        return;
    }
    int32_t first = 0, last = 0;
    KvelDB::rowextent(tree, &first, &last);
    // A first row above the last means that the tree gave no usable extent, so progress is
    // measured over a very wide range instead.
    if (first > last) {
        first = -kOutsideRows;
        last = kOutsideRows;
    }
    KvelSetop::CRecombine::RecombineWithProgress(fCallback.get(), -1, reporter, first, last);
}

PaintMixerPaintStack* PaintMixer::GetStack(uint32_t i) const {
    return i == 0 || i > fStacks.size() ? nullptr : fStacks[i - 1];
}

PaintMixerPaintStack* PaintMixer::GetMixedStack(uint32_t i) const {
    return i == 0 || i > fMixed.size() ? nullptr : fMixed[i - 1];
}

PaintMixerPair* PaintMixer::GetPair(uint32_t i) const { return i == 0 || i > fPairs.size() ? nullptr : fPairs[i - 1]; }

PaintMixObject* PaintMixer::GetObject(uint32_t i) const {
    return i == 0 || i > fObjects.size() ? nullptr : fObjects[i - 1];
}

BlendGroup* PaintMixer::GetGroup(uint32_t i) const { return i >= fGroups.size() ? nullptr : fGroups[i]; }

// With group 2 inside group 1, asking whether 2 is within 1 steps from 2 to its parent 1 and
// answers true. Outer 0 holds for every group.
bool PaintMixer::IsGroupWithin(uint32_t group, int32_t outer) const {
    if (outer == 0) return true;
    // Parents always come before their groups, so the walk ends.
    for (uint32_t g = group;;) {
        if (static_cast<int32_t>(g) == outer) return true;
        if (g == 0) return false;
        const BlendGroup* record = GetGroup(g);
        if (record == nullptr || static_cast<uint32_t>(record->parent) >= g) return false;
        g = static_cast<uint32_t>(record->parent);
    }
}

PaintMixerPaintStack* PaintMixer::BaseStack() {
    if (fBase == nullptr) fBase = new PaintMixerPaintStack(this);
    return fBase;
}

// Takes the stack over and leaves the surviving one in the reference: if an equal stack is
// present, the argument is deleted, so callers must not keep another pointer to it. Purged slots
// stay in the vector, so an index is not given out twice before Clear: after 12 stacks, 3 of them
// purged, the next is 13.
int32_t PaintMixer::InternStack(PaintMixerPaintStack*& stack) {
    if (stack == nullptr) return 0;
    stack->GetEnd();
    auto& bucket = fStackHash[stack->Hash()];
    const auto found = bucket.find(stack);
    if (found == bucket.end()) {
        bucket.insert(stack);
        fStacks.push_back(stack);
        stack->index = static_cast<int32_t>(fStacks.size());
        ++fLive;
        return stack->index;
    }
    delete stack;
    stack = *found;
    return stack->index;
}

int32_t PaintMixer::InternMixedStack(PaintMixerPaintStack*& stack) {
    if (stack == nullptr) return 0;
    stack->GetEnd();
    // The merge flag picks the hash, so changing it while mixed stacks are held could send an
    // equal stack to another bucket, where its twin is not found.
    auto& bucket = fMixedHash[fMergeByPaint ? stack->PaintHash() : stack->Hash()];
    const auto found = bucket.find(stack);
    if (found == bucket.end()) {
        bucket.insert(stack);
        fMixed.push_back(stack);
        stack->index = static_cast<int32_t>(fMixed.size());
        return stack->index;
    }
    // The hook sees both stacks before the new one is deleted, the last chance to carry anything
    // over from it.
    OnMixedDuplicate(stack, *found);
    delete stack;
    stack = *found;
    return stack->index;
}

// Pairs compare without regard to order: (3, 7) equals (7, 3), and the sum used for the bucket
// agrees, 10 for both. The orientation interned first is the one kept.
bool PaintMixer::PairOrder::operator()(const PaintMixerPair* a, const PaintMixerPair* b) const {
    const uint32_t aLow = std::min(a->first, a->second), aHigh = std::max(a->first, a->second);
    const uint32_t bLow = std::min(b->first, b->second), bHigh = std::max(b->first, b->second);
    return aLow != bLow ? aLow < bLow : aHigh < bHigh;
}

int32_t PaintMixer::InternPair(PaintMixerPair*& pair) {
    if (pair == nullptr) return 0;
    auto& bucket = fPairHash[(pair->first + pair->second) % kBuckets];
    const auto found = bucket.find(pair);
    if (found == bucket.end()) {
        bucket.insert(pair);
        fPairs.push_back(pair);
        pair->index = static_cast<uint32_t>(fPairs.size());
        return static_cast<int32_t>(pair->index);
    }
    delete pair;
    pair = *found;
    return static_cast<int32_t>(pair->index);
}

// The cache is read first because the stack itself may have been purged and its slot be null.
int32_t PaintMixer::MixedIndexOfStackIndex(int32_t index) {
    if (index > 0 && static_cast<size_t>(index) <= fStackToMixed.size()) return fStackToMixed[index - 1];
    return MixedIndexOf(GetStack(static_cast<uint32_t>(index)));
}

// A cached answer comes first. Otherwise a nonzero shown object gives a stack of that object
// alone, a cover showing nothing gives mixed index 1, and the rest are reduced and passed to the
// MixStack hook.
int32_t PaintMixer::MixedIndexOf(PaintMixerPaintStack* stack) {
    if (stack == nullptr) return 0;
    if (stack->index > 0 && static_cast<size_t>(stack->index) <= fStackToMixed.size())
        return fStackToMixed[stack->index - 1];
    int32_t shown = 0;
    int32_t result = 0;
    if (stack->FindCover(shown) && shown == 0) {
        // Index 1 must exist before it is returned, so the reduced base stack is interned when
        // nothing has been mixed yet.
        if (fMixed.empty()) {
            PaintMixerPaintStack* empty = BaseStack()->Reduce();
            InternMixedStack(empty);
        }
        result = 1;
    } else {
        PaintMixerPaintStack* candidate;
        if (shown != 0) {
            candidate = stack->MakeSingle(shown);
        } else {
            candidate = stack->Reduce();
            // A purge the hook starts keeps the stack being mixed.
            const int32_t outer = fMixing;
            fMixing = stack->index;
            try {
                MixStack(candidate);
            } catch (...) {
                fMixing = outer;
                // The candidate is not interned yet, so nothing else would free it. Restoring the
                // outer value lets the hook mix further stacks within its own call.
                delete candidate;
                throw;
            }
            fMixing = outer;
        }
        result = InternMixedStack(candidate);
    }
    // Only interned stacks have a positive index to cache under; the result for others is worked
    // out again at each call.
    if (stack->index > 0) {
        if (static_cast<size_t>(stack->index) > fStackToMixed.size())
            fStackToMixed.resize(static_cast<size_t>(stack->index), 0);
        fStackToMixed[stack->index - 1] = result;
    }
    return result;
}

void PaintMixer::Purge(bool force) { PurgeKeeping(force, 0); }

// Deletes stacks that end above the sweep row, once enough are live or when forced. With row 0 no
// end is smaller, so nothing is deleted.
void PaintMixer::PurgeKeeping(bool force, int32_t keep) {
    if (fLive < fPurgeThreshold && !force) return;
    // Outside a run no row has been passed: nothing can go.
    const KvelSetop::CRecombine* engine = fCallback->Engine();
    // Planar rows are positive; ends are ordered as unsigned values.
    const uint32_t row = engine != nullptr && engine->SweepRow() > 0 ? static_cast<uint32_t>(engine->SweepRow()) : 0;
    // The stacks the regions of the sweep name stay, whatever their end.
    std::unordered_set<int32_t> named{keep, fMixing};
    if (engine != nullptr)
        for (const KvelSetop::CSegment* s : engine->ActiveSegments()) {
            // The provisional bit is masked off because such a label still names a stack:
            // 0x40000005 keeps stack 5.
            for (const KvelSetop::CRegion* region : {s->leftRegion, s->rightRegion})
                if (region != nullptr)
                    named.insert(static_cast<int32_t>(region->label) & ~PaintMixerRecombineParams::kProvisional);
        }
    int32_t deleted = 0;
    int64_t remaining = 0;
    for (int32_t b = 0; b < kBuckets; ++b) {
        auto& bucket = fStackHash[b];
        for (auto at = bucket.begin(); at != bucket.end();) {
            PaintMixerPaintStack* stack = *at;
            // Stopping here relies on each bucket being sorted by end first, as unsigned values;
            // with another order, stacks already passed would be left behind.
            if (static_cast<uint32_t>(stack->end) >= row) break;
            if (named.count(stack->index) != 0) {
                ++at;
                continue;
            }
            // The slot is set to null rather than removed, so the other indices keep their
            // meaning. The erase comes before the delete, while the set's entry still points to a
            // live stack.
            fStacks[static_cast<size_t>(stack->index) - 1] = nullptr;
            at = bucket.erase(at);
            delete stack;
            ++deleted;
        }
        remaining += static_cast<int64_t>(bucket.size());
    }
    fLive -= deleted;
    // A purge that freed at least a tenth of the threshold sets it anew from what remains: 70000
    // left gives 50000 + 100000 = 150000. A poorer one raises it by one step, so a sweep with many
    // long stacks does not scan the buckets at each crossing.
    if (deleted >= fPurgeThreshold / 10 || force)
        fPurgeThreshold = static_cast<int32_t>((remaining / kPurgeStep) * kPurgeStep + kPurgeStart);
    else
        fPurgeThreshold += kPurgeStep;
}

}  // namespace KvelTrapper
