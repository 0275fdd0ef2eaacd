/*
 * Answers the recombine engine for the set operations: which contour comes next, what label a
 * region gets when an edge is crossed or touched, whether that label is filled, and where finished
 * contours go. A run needs its inputs first, through BeginWalk for a spatial tree or SetInputs for
 * two operands, and a result sequence, since TakeOutput drops contours when there is none. The
 * engine then pulls contours through NextInput and pushes groups through TakeOutput into fResult,
 * which the callback owns until TakeResult. The drivers repeat a failed run on transposed copies
 * and turn the result back.
 */
#include "SetopCallBacks.h"

#include <algorithm>

#include "DBDuplicate.h"
#include "DBMeasures.h"
#include "DBPathCursor.h"

namespace KvelSetop {

namespace {

constexpr uint32_t kTouchMark = 0x80000000u;
constexpr int32_t kWindingMark = 0x40000000;
// A winding label counts as marked from 2^29 away from zero, half the mark itself, so a marked
// label is still recognised while its true sum stays below 2^29 in size.
constexpr int32_t kMarkedFrom = 0x20000000;

// The engine reads points first to last, both counted from 0: the last is
// one below the path's count.
void DescribeInput(const KvelDB::Path* path, int32_t* first, int32_t* last, int32_t* top) {
    *first = 0;
    *last = static_cast<int32_t>(KvelDB::patcountrc(path, 1.0)) - 1;
    *top = path->top;
}

}  // namespace

// BCallBack

BCallBack::~BCallBack() {
    EndWalk();
    if (fResult != nullptr) KvelDB::objdel(fResult);
}

// Takes over the group: its children are unlinked from the head one at a time and moved to the
// result, then the group is deleted, also when there is no result.
void BCallBack::TakeOutput(KvelDB::List* group, int32_t, bool) {
    if (fResult != nullptr) {
        while (KvelDB::Object* child = group->head) {
            KvelDB::objunl(child);
            KvelDB::objadd(fResult, child);
        }
    }
    KvelDB::objdel(group);
}

void BCallBack::ReplaceResult(KvelDB::Sequence* result) {
    if (fResult != nullptr) KvelDB::objdel(fResult);
    fResult = result;
}

void BCallBack::ResetResult() { ReplaceResult(KvelDB::seqmake()); }

void BCallBack::TransposeResult() {
    if (fResult == nullptr) return;
    // The copy is made while the argument is evaluated, before ReplaceResult deletes the original.
    ReplaceResult(static_cast<KvelDB::Sequence*>(KvelDB::objdup(fResult)));
}

void BCallBack::AttributeResult(int32_t value) {
    if (fResult != nullptr) KvelDB::setattr(fResult, value, true);
}

KvelDB::Sequence* BCallBack::TakeResult() {
    KvelDB::Sequence* result = fResult;
    fResult = nullptr;
    return result;
}

void BCallBack::BeginWalk(const KvelDB::SpatialTree* tree) {
    EndWalk();
    KvelDB::rstartall(fWalk, tree, KvelDB::kPath, 0, 0);
    fWalking = true;
}

void BCallBack::EndWalk() {
    if (!fWalking) return;
    KvelDB::rend(fWalk);
    fWalking = false;
}

const KvelDB::Path* BCallBack::NextWalked() {
    if (!fWalking) return nullptr;
    return static_cast<const KvelDB::Path*>(KvelDB::rnext(fWalk));
}

int32_t BCallBack::RunEngine(CRecombine& engine, CRecombine::ICallBack* callBack) { return engine.Run(callBack, kSetopRunLimit); }

// Parity

bool CEveCallBack::NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) {
    const KvelDB::Path* next = NextWalked();
    if (next == nullptr) return false;
    *path = next;
    DescribeInput(next, first, last, top);
    *operand = next->parent != nullptr ? KvelDB::attr(next->parent) : 0;
    return true;
}

// Winding

int32_t BWindingCallBack::CrossLabel(int32_t label, int32_t edgeValue, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // The sum is taken in 64 bits, since a marked label plus an edge value need not fit in 32
    // until the mark is removed. Label 2^30 + 2 crossed by −1 gives 2^30 + 1, less the mark 1.
    const int64_t sum = int64_t(label) + edgeValue;
    if (label <= -kMarkedFrom) return static_cast<int32_t>(sum + kWindingMark);
    if (label >= kMarkedFrom) return static_cast<int32_t>(sum - kWindingMark);
    return static_cast<int32_t>(sum);
}

int32_t BWindingCallBack::InputValue(const KvelDB::Path* path) const {
    return path->parent != nullptr ? KvelDB::attr(path->parent) : 0;
}

bool BWindingCallBack::NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) {
    const KvelDB::Path* next = NextWalked();
    if (next == nullptr) return false;
    *path = next;
    DescribeInput(next, first, last, top);
    *operand = InputValue(next);
    return true;
}

// Crosses each segment from left to right and compares: with left label 1 and edge value 1 the
// right label must be 2. Where only one side has a region, that region must carry the outside
// label, whatever the edge value.
bool BWindingCallBack::LabelsAgree(const std::vector<CSegment*>& segments) {
    const int64_t outside = OutsideLabel();
    for (const CSegment* s : segments) {
        if (s->leftRegion != nullptr && s->rightRegion != nullptr) {
            const int64_t crossed = CrossLabel(static_cast<int32_t>(s->leftRegion->label), s->edgeValue, 0, 0, 0, 0, 0);
            if (s->rightRegion->label != crossed) return false;
        } else if (s->leftRegion == nullptr && s->rightRegion != nullptr) {
            if (s->rightRegion->label != outside) return false;
        } else if (s->rightRegion == nullptr && s->leftRegion != nullptr) {
            if (s->leftRegion->label != outside) return false;
        }
    }
    return true;
}

// Moves the label away from zero on the side it came from, so the fill (label > 0) is the same
// before and after a touch. Label 1 touched by −1 sums to 0 and becomes 2^30, still filled; label
// 0 touched by 1 becomes 1 − 2^30, still unfilled. A label already marked takes the sum alone.
int32_t CPosCallBack::TouchLabel(int32_t label, int32_t edgeValue, int32_t, int32_t, int32_t, int32_t, int32_t) {
    const int64_t sum = int64_t(label) + edgeValue;
    if (label > 0) return static_cast<int32_t>(label < kMarkedFrom ? sum + kWindingMark : sum);
    return static_cast<int32_t>(label > -kMarkedFrom ? sum - kWindingMark : sum);
}

int32_t CSprCallBack::InputValue(const KvelDB::Path*) const { return fOrientation == 1 ? 1 : -1; }

KvelDB::Sequence* CSprCallBack::RunSpreadPass(const KvelDB::SpatialTree* contours, bool discardFailed, int32_t orientation,
                                              bool makeResult) {
    if (makeResult) {
        ReplaceResult(KvelDB::seqmake());
        if (fResult == nullptr) return nullptr;
    }
    if (orientation >= 0) fOrientation = orientation;
    BeginWalk(contours);
    if (RunEngine(fSpreadEngine, this) != 0) {
        ResetResult();
        EndWalk();
        KvelDB::Object* transposed = KvelDB::objdup(contours);
        // Transposing reverses every contour.
        const int32_t stored = fOrientation;
        // The copy's contours run the other way, so their input value changes sign with them and
        // the filled side stays filled. The caller's orientation is put back after the run.
        fOrientation = fOrientation == 1 ? 0 : 1;
        // When no copy could be made the walk stays closed, and the engine runs on no input.
        if (transposed != nullptr && (transposed->flags & KvelDB::kTree)) BeginWalk(static_cast<KvelDB::SpatialTree*>(transposed));
        const int32_t failures = RunEngine(fSpreadEngine, this);
        EndWalk();
        fOrientation = stored;
        // Without discardFailed, whatever the second run put out is kept and turned back to the
        // original axes.
        if (failures != 0 && discardFailed)
            ReplaceResult(nullptr);
        else
            TransposeResult();
        if (transposed != nullptr) KvelDB::objdel(transposed);
    }
    EndWalk();
    if (fResult != nullptr) {
        for (KvelDB::Object* path = fResult->head; path != nullptr;) {
            KvelDB::Object* next = path->next;
            if (path->top >= path->bottom || path->left >= path->right) KvelDB::objdel(path);
            path = next;
        }
    }
    return fResult;
}

// Operand sets

CRepCallBack::~CRepCallBack() = default;

// An edge switches its own operand in or out of the set: label 1 crossed by an edge of operand 1
// becomes 3, and crossed again 1. The touch mark is cleared.
int32_t CRepCallBack::CrossLabel(int32_t label, int32_t edgeValue, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return static_cast<int32_t>((static_cast<uint32_t>(label) ^ (1u << (edgeValue & 31))) & ~kTouchMark);
}

int32_t CRepCallBack::LabelFill(int32_t label) const {
    const uint32_t bits = static_cast<uint32_t>(label);
    const int32_t fill = PlainFill(bits & ~kTouchMark);
    return (bits & kTouchMark) ? 1 - fill : fill;
}

int32_t CRepCallBack::FillOf(int32_t label) { return LabelFill(label); }

// The fills weighed here are of labels that may never reach a region: they
// are read without the overlap test's stop.
int32_t CRepCallBack::TouchLabel(int32_t label, int32_t edgeValue, int32_t otherValue, int32_t, int32_t, int32_t, int32_t) {
    const uint32_t crossed = (static_cast<uint32_t>(label) ^ (1u << (edgeValue & 31))) & ~kTouchMark;
    const int32_t newFill = LabelFill(static_cast<int32_t>(crossed));
    // The mark inverts the fill, so it is set where the new set's own fill is not the wanted one.
    // Normally the fill before the touch is wanted; under MarksByNewFill, edges of different
    // operands want filled. In a union, label 1 touched by an edge of operand 0 meeting one of
    // operand 1 gives set 0, so it is marked and reads as filled.
    const bool mark = MarksByNewFill() && edgeValue != otherValue ? newFill == 0 : newFill != LabelFill(label);
    return static_cast<int32_t>(mark ? crossed | kTouchMark : crossed);
}

void CRepCallBack::ClearInputs() {
    fRecords.clear();
    fCursor = 0;
}

// Records a path itself, or the direct children of a list without entering nested lists. Open and
// excluded objects take no part but lose kHidden, through the const pointer.
void CRepCallBack::RecordInput(const KvelDB::Object* input, int32_t operand) {
    if (input == nullptr) return;
    const auto record = [&](const KvelDB::Object* object) {
        if (object->flags & (KvelDB::kOpen | KvelDB::kExcluded)) {
            const_cast<KvelDB::Object*>(object)->flags &= ~KvelDB::kHidden;
            return;
        }
        if (!(object->flags & KvelDB::kPath)) return;
        fRecords.push_back({object->top, operand, static_cast<const KvelDB::Path*>(object)});
    };
    if (input->flags & KvelDB::kPath) {
        record(input);
    } else if (input->flags & KvelDB::kList) {
        for (const KvelDB::Object* child = static_cast<const KvelDB::List*>(input)->head; child != nullptr; child = child->next)
            record(child);
    }
}

void CRepCallBack::SetInputs(const KvelDB::Object* first, const KvelDB::Object* second, bool makeResult) {
    fOperandCount = 2;
    ReplaceResult(makeResult ? KvelDB::seqmake() : nullptr);
    fFirst = first;
    fSecond = second;
    ClearInputs();
    RecordInput(first, 1);
    RecordInput(second, 0);
    // The engine gets contours in ascending order of top; equal tops keep their order, the first
    // input's before the second's.
    std::stable_sort(fRecords.begin(), fRecords.end(), [](const Record& a, const Record& b) { return a.top < b.top; });
}

bool CRepCallBack::NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) {
    if (fCursor >= fRecords.size()) return false;
    const Record& record = fRecords[fCursor++];
    *path = record.path;
    DescribeInput(record.path, first, last, top);
    *top = record.top;
    *operand = record.operand;
    return true;
}

template <class EngineFor>
KvelDB::Sequence* CRepCallBack::RunTwice(const KvelDB::Object* first, const KvelDB::Object* second, bool clean, EngineFor engineFor) {
    SetInputs(first, second, true);
    if (RunEngine(engineFor(), this) != 0) {
        ClearInputs();
        ReplaceResult(nullptr);
        KvelDB::Object* firstCopy = KvelDB::objdup(first);
        KvelDB::Object* secondCopy = KvelDB::objdup(second);
        SetInputs(firstCopy, secondCopy, true);
        if (RunEngine(engineFor(), this) != 0) ResetResult();
        TransposeResult();
        ClearInputs();
        // SetInputs pointed these at the copies, which are deleted next, so they are set back to
        // the caller's objects.
        fFirst = first;
        fSecond = second;
        if (firstCopy != nullptr) KvelDB::objdel(firstCopy);
        if (secondCopy != nullptr) KvelDB::objdel(secondCopy);
    }
    ClearInputs();
    if (clean && fResult != nullptr) {
        KvelDB::Object* simple = KvelDB::objsimplify(fResult, 0, 0);
        fResult = static_cast<KvelDB::Sequence*>(simple);
    }
    return fResult;
}

KvelDB::Sequence* CRepCallBack::RunTwoOperands(const KvelDB::Object* first, const KvelDB::Object* second, bool clean) {
    return RunTwice(first, second, clean, [this]() -> CRecombine& { return fOwnEngine; });
}

void CFastIntCallBack::TakeOutput(KvelDB::List* group, int32_t fill, bool uniform) {
    // The area test comes first because the base class empties and deletes the group. Contours of
    // zero area, where the operands merely touch, do not count.
    if (fFound == 0)
        for (const KvelDB::Object* o = group->head; o != nullptr; o = o->next)
            if ((o->flags & KvelDB::kPath) && KvelDB::patarea2(static_cast<const KvelDB::Path*>(o)) != 0) {
                fFound = 1;
                if (fEngineToStop != nullptr) fEngineToStop->Stop(false);
                break;
            }
    CIntCallBack::TakeOutput(group, fill, uniform);
}

KvelDB::Sequence* CFastIntCallBack::RunPrivateEngine(const KvelDB::Object* first, const KvelDB::Object* second) {
    // Cleared once for both runs, so an overlap found in the first is not lost if the engine runs
    // again.
    fFound = 0;
    std::unique_ptr<CRecombine> engine;
    KvelDB::Sequence* result = RunTwice(first, second, true, [&]() -> CRecombine& {
        engine = std::make_unique<CRecombine>();
        fEngineToStop = engine.get();
        return *engine;
    });
    fEngineToStop = nullptr;
    return result;
}

}  // namespace KvelSetop
