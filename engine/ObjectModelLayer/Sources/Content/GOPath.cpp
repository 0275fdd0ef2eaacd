/*
 * Implements a painted path: sub-paths from the base class plus counted references to a line state
 * and a colour state, which may be shared with graphics states and other paths. Setters go through
 * ChangeLine or ChangeColor, which clone a shared state before it is written. They then clear the
 * cached boxes if the extent can change, and announce the change. Path data is turned into
 * sub-paths by ReadPathData, and Accept offers clip, soft mask, colour spaces and sub-paths to a
 * visitor before the path itself.
 */
#include "GOPath.h"

#include <cmath>

#include "GOCloneStrategyShallow.h"
#include "GOCloneStrategyReplaceRes.h"
#include "GOColorSpaceResource.h"
#include "GOPaintColorSpace.h"
#include "GOColorState.h"
#include "GOContentConstants.h"
#include "GOGraphicsState.h"
#include "GOLineState.h"
#include "GOObjectFactory.h"
#include "GOPathGeometry.h"
#include "GOProcessingStrategy.h"
#include "GOSubPath.h"
#include "GOVisitor.h"
#include "GPathBuffer.h"
#include "GQuad.h"

namespace {

// Adds a reference and hands the pointer back, so that a member can be set in an initialiser list;
// null passes through.
template <class T>
T* GOPathTake(T* value) {
    if (value) value->AddRef();
    return value;
}

// Replaces a held reference. The new value is counted before the old one is released, so assigning
// the object already held cannot destroy it on the way.
template <class T>
void GOPathHold(T*& slot, T* value) {
    if (value) value->AddRef();
    T* old = slot;
    slot = value;
    if (old) old->Release();
}

// The length of (1, 1) itself. Dividing a diagonal scale by it gives 1 for the identity matrix and
// 2 for a uniform scale by 2.
const double kGOPathSqrt2 = 1.4142135623730951;

// The length of the matrix's image of (1, 1).
double GOPathDiagonalScale(const GMatrixBase<double>& m) {
    const double x = m.a + m.c;
    const double y = m.b + m.d;
    return std::sqrt(x * x + y * y);
}

}  // namespace

const GOTypeSet& GOPath::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOElement::ClassTypeSet(), &GOPathBase::ClassTypeSet()});
    return set;
}

GOPath::GOPath()
    : GOElement(GOGraphicsState::GetDefault()),
      fLineState(GOPathTake(GOGraphicsState::GetDefault().GetLineState())),
      fColorState(GOPathTake(GOGraphicsState::GetDefault().GetColorState())) {}

GOPath::GOPath(const GOPathBase& base, const GOGraphicsState& state)
    : GOElement(state), fLineState(GOPathTake(state.GetLineState())), fColorState(GOPathTake(state.GetColorState())) {
    try {
        CopySubPaths(base);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the references taken in the
        // initialiser list are given back by hand.
        ReleaseStates();
        throw;
    }
}

GOPath::GOPath(const GOGraphicsState& state, const GBuffer& path, const GMatrixBase<double>& matrix)
    : GOElement(state), fLineState(GOPathTake(state.GetLineState())), fColorState(GOPathTake(state.GetColorState())) {
    try {
        GPathBuffer mapped(path);
        // The points are mapped before they are read, so the sub-paths hold coordinates that
        // already include `matrix`.
        mapped.Transform(matrix);
        ReadPathData(mapped);
    } catch (...) {
        ReleaseStates();
        throw;
    }
}

// The line state is shared with the source until one of them changes it, while the colour state is
// cloned because the strategy may treat its resources differently. fColorState starts as null so
// that ReleaseStates can run if that clone throws.
GOPath::GOPath(const GOPath& other, GOCloneStrategy& strategy)
    : GOElement(other, strategy), fLineState(GOPathTake(other.fLineState)), fColorState(nullptr) {
    try {
        fColorState = GOPathTake(other.fColorState->Clone(strategy));
        CloneSubPaths(other, strategy);
    } catch (...) {
        ReleaseStates();
        throw;
    }
}

GOPath::~GOPath() { ReleaseStates(); }

// Clears both pointers after releasing them, so a second call does nothing.
void GOPath::ReleaseStates() {
    if (fColorState) fColorState->Release();
    fColorState = nullptr;
    if (fLineState) fLineState->Release();
    fLineState = nullptr;
}

const GOTypeSet& GOPath::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOPath::Clone(GOCloneStrategy& strategy) const { return new GOPath(*this, strategy); }

// Splits the data into one sub-path per contour. For move (0,0), line (10,0), close, line (5,5),
// the close appends the first contour, and the last line opens a second one that starts again at
// (0,0).
void GOPath::ReadPathData(const GPathBuffer& path) {
    // The contour being drawn is appended when the next one starts, so that
    // a failure part way leaves nothing outside the table.
    GOSubPath* current = nullptr;
    GPointBase<double> start;
    bool haveStart = false;
    auto appendCurrent = [&] {
        // `current` is cleared before the append, so that the catch block below cannot delete a
        // sub-path already handed over.
        GOSubPath* done = current;
        current = nullptr;
        if (done) AppendSubPath(done);
    };
    try {
        GPathBuffer::Iterator it(path);
        while (it.Next()) {
            const int32_t kind = it.Kind();
            if (kind == GPathBuffer::kMoveTo) {
                appendCurrent();
                current = new GOSubPath();
                current->MoveTo(it.Point(0));
                start = it.Point(0);
                haveStart = true;
                continue;
            }
            if (kind == GPathBuffer::kRect) {
                appendCurrent();
                GOSubPath* rect = new GOSubPath();
                // Appended before it is filled in, so the table already holds it if SetRectangle
                // throws.
                AppendSubPath(rect);
                rect->SetRectangle(it.Point(0), it.Point(1));
                // Drawing that follows a rectangle without a move goes on from its first point.
                start = it.Point(0);
                haveStart = true;
                continue;
            }
            if (kind == GPathBuffer::kClose) {
                // A close with no open contour, such as one after a rectangle or a second close,
                // is ignored.
                if (current) {
                    current->Close();
                    appendCurrent();
                }
                continue;
            }
            if (kind < GPathBuffer::kLineTo || kind > GPathBuffer::kCurveY) continue;
            if (!current) {
                // Drawing goes on from the start of the contour just closed.
                if (!haveStart) continue;
                current = new GOSubPath();
                current->MoveTo(start);
            }
            switch (kind) {
                case GPathBuffer::kLineTo: current->LineTo(it.Point(0)); break;
                case GPathBuffer::kCurveTo: current->CurveTo(it.Point(0), it.Point(1), it.Point(2)); break;
                case GPathBuffer::kCurveV: current->CurveToV(it.Point(0), it.Point(1)); break;
                default: current->CurveToY(it.Point(0), it.Point(1)); break;
            }
        }
        appendCurrent();
    } catch (...) {
        delete current;
        throw;
    }
}

void GOPath::Accept(GOVisitor& visitor) {
    // Built once, on the first call. Of the kinds listed, 50 is that of GOMarkedClipSequence; the
    // clip is processed if the strategy wants one or more of them.
    static const GOTypeSet clipKinds = [] {
        GOTypeSet set(22);
        for (int32_t kind : {26, 47, 48, 49, 50}) set |= GOTypeSet(kind);
        return set;
    }();
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (strategy && strategy->WantsObject(clipKinds)) ProcessClip(visitor);
    ProcessSoftMask(visitor);
    if (strategy && strategy->WantsObject(GOColorSpaceResource::GetColorSpaceTypeSet())) AcceptColorSpaces(visitor);
    // A visitor may delete this object while it visits a sub-path: nothing more is done then.
    if (strategy && strategy->WantsObject(GOTypeSet(GOSubPath::kKind)) && AcceptSubPaths(visitor)) return;
    GuardedVisit(visitor, [&] { visitor.VisitPath(this); });
}

void GOPath::AcceptColorSpace(GOVisitor& visitor, GOProcessingStrategy& strategy, bool fill) {
    GOAcceptPaintColorSpace(*this, visitor, strategy, fill);
}

// Fill and stroke are asked about through different strategy flags and visited in separate guarded
// calls, fill first. An unpainted path offers no colour space.
void GOPath::AcceptColorSpaces(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy) return;
    if (IsFilled() && strategy->VisitsResources())
        GuardedVisit(visitor, [&] { AcceptColorSpace(visitor, *strategy, true); });
    if (IsStroked() && strategy->GetSecondFlag())
        GuardedVisit(visitor, [&] { AcceptColorSpace(visitor, *strategy, false); });
}

// Both base classes have a SetParent of their own and both must be told, or they would disagree
// about which content holds the path.
void GOPath::SetParent(GOContent* parent) {
    GOElement::SetParent(parent);
    GOPathBase::SetParent(parent);
}

void GOPath::GetBoundingBox(GRectBase<double>& out) const { GOPathBase::GetBoundingBox(out); }

bool GOPath::IntersectsQuad(const GQuad& region) const {
    GRectBase<double> box;
    GetBoundingBox(box);
    if (box.IsEmpty()) return false;
    return GOElement::IntersectsQuad(region);
}

bool GOPath::IntersectsQuadExactly(const GQuad& region) const {
    // A painted path is tested with its own states; only a path neither filled nor stroked goes on
    // to the hairline test.
    if (IsStroked() || IsFilled()) return GOPathGeometry::HitTest(region, *this, 1.0);
    // An unpainted path is hit along its outline, as a hairline one unit
    // wide. The test runs on a state of its own, so that neither the path
    // nor the content around it sees a change, whatever the test does.
    GOCloneStrategyShallow strategy;
    // Cloned rather than edited in place, because fLineState may be shared; the holder releases
    // the clone on return.
    GSharedObject<GOLineState> hairline(fLineState->Clone(strategy));
    hairline->SetLineWidth(1.0);
    hairline->SetStroke(true);
    GTable<const GBuffer*> data;
    GetPathData(data);
    GMatrixBase<double> matrix;
    GetMatrix(matrix);
    return GOPathGeometry::HitTest(region, data, matrix, *hairline, 1.0);
}

// The cached boxes were worked out under the old matrix, so they are dropped before it changes.
void GOPath::SetMatrix(const GMatrixBase<double>& matrix) {
    ClearCachedBoxes();
    GOElement::SetMatrix(matrix);
}

// Takes references to the line and colour states of `state` instead of copying them. The first
// later setter call on this path that finds a state shared clones it.
void GOPath::SetGraphicsState(const GOGraphicsState& state) {
    GOElement::SetGraphicsState(state);
    GOPathHold(fLineState, state.GetLineState());
    ClearCachedBoxes();
    GOPathHold(fColorState, state.GetColorState());
    ClearCachedBoxes();
    NotifyChange();
}

void GOPath::GetGraphicsState(GOGraphicsState& out) const {
    GOElement::GetGraphicsState(out);
    out.SetLineState(fLineState);
    out.SetColorState(fColorState);
}

// Copy on write. Two paths built from one graphics state share a line state, so its count is above
// 1, and SetLineWidth on one path first swaps in a clone, leaving the other as it was. Line
// setters must go through here and not write to fLineState directly.
GOLineState& GOPath::ChangeLine() {
    if (fLineState->GetRefCount() > 1) {
        GOCloneStrategyShallow strategy;
        GOPathHold(fLineState, fLineState->Clone(strategy));
    }
    return *fLineState;
}

// The same rule for the colour state: a count above 1 means another holder would see the change,
// so a clone is written to instead.
GOColorState& GOPath::ChangeColor() {
    if (fColorState->GetRefCount() > 1) {
        GOCloneStrategyShallow strategy;
        GOPathHold(fColorState, fColorState->Clone(strategy));
    }
    return *fColorState;
}

bool GOPath::IsStroked() const { return fLineState->IsStroked(); }
bool GOPath::IsFilled() const { return fLineState->IsFilled(); }
int32_t GOPath::GetFillRule() const { return fLineState->GetFillRule(); }

// Stroking adds the line's width to the outline, so the cached boxes no longer hold.
void GOPath::SetStroked(bool stroked) {
    ChangeLine().SetStroke(stroked);
    ClearCachedBoxes();
    NotifyChange();
}

void GOPath::SetFillRule(int32_t rule) {
    ChangeLine().SetFillRule(rule);
    ClearCachedBoxes();
    NotifyChange();
}

// The colour setters keep the cached boxes, as colour does not alter the extent of a path; they
// only announce the change.
void GOPath::SetStrokeColor(const GOColorSpec& color) {
    ChangeColor().SetStrokeColor(color);
    NotifyChange();
}

void GOPath::SetStrokeColorSpace(GOColorSpaceResource* space) {
    ChangeColor().SetStrokeColorSpace(space);
    NotifyChange();
}

void GOPath::SetStrokeColorValue(GOColorValue* value) {
    ChangeColor().SetStrokeColorValue(value);
    NotifyChange();
}

void GOPath::SetFillColor(const GOColorSpec& color) {
    ChangeColor().SetFillColor(color);
    NotifyChange();
}

void GOPath::SetFillColorSpace(GOColorSpaceResource* space) {
    ChangeColor().SetFillColorSpace(space);
    NotifyChange();
}

void GOPath::SetFillColorValue(GOColorValue* value) {
    ChangeColor().SetFillColorValue(value);
    NotifyChange();
}

void GOPath::SetLineWidth(double width) {
    ChangeLine().SetLineWidth(width);
    ClearCachedBoxes();
    NotifyChange();
}

// Works back from a width after the matrix to the width stored in the line state. Under a uniform
// scale by 2 the diagonal scale is about 2.828, so a width of 3 is stored as 3 * 1.414 / 2.828 =
// 1.5.
void GOPath::SetLineWidthDevice(double width) {
    GMatrixBase<double> matrix;
    GetMatrix(matrix);
    const double scale = GOPathDiagonalScale(matrix);
    // A matrix that flattens the diagonal leaves no width to work back from.
    if (scale == 0 || !std::isfinite(scale)) return;
    SetLineWidth(width * kGOPathSqrt2 / scale);
}

void GOPath::SetLineCap(int32_t cap) {
    ChangeLine().SetLineCap(cap);
    ClearCachedBoxes();
    NotifyChange();
}

void GOPath::SetLineJoin(int32_t join) {
    ChangeLine().SetLineJoin(join);
    ClearCachedBoxes();
    NotifyChange();
}

void GOPath::SetDash(const GTable<double>& array, double phase) {
    ChangeLine().SetDash(array, phase);
    NotifyChange();
}

// The miter limit decides how far sharp joins reach, so the boxes are cleared as they are for
// width, cap and join.
void GOPath::SetMiterLimit(double limit) {
    ChangeLine().SetMiterLimit(limit);
    ClearCachedBoxes();
    NotifyChange();
}

void GOPath::SetFlatness(double flatness) {
    ChangeLine().SetFlatness(flatness);
    NotifyChange();
}

void GOPath::SetStrokeAdjustment(int32_t adjustment) {
    ChangeLine().SetStrokeAdjustment(adjustment);
    NotifyChange();
}

const GOColorSpec& GOPath::GetStrokeColor() const { return fColorState->GetStrokeColor(); }
const GOColorSpec& GOPath::GetFillColor() const { return fColorState->GetFillColor(); }
double GOPath::GetLineWidth() const { return fLineState->GetLineWidth(); }

// The inverse of SetLineWidthDevice: a stored width of 1.5 under a uniform scale by 2 reads as 3.
// A matrix that flattens the diagonal gives 0.
double GOPath::GetLineWidthDevice() const {
    GMatrixBase<double> matrix;
    GetMatrix(matrix);
    return fLineState->GetLineWidth() * GOPathDiagonalScale(matrix) / kGOPathSqrt2;
}

int32_t GOPath::GetLineCap() const { return fLineState->GetLineCap(); }
int32_t GOPath::GetLineJoin() const { return fLineState->GetLineJoin(); }
const GTable<double>& GOPath::GetDashArray() const { return fLineState->GetDashArray(); }
double GOPath::GetDashPhase() const { return fLineState->GetDashPhase(); }
double GOPath::GetMiterLimit() const { return fLineState->GetMiterLimit(); }
double GOPath::GetFlatness() const { return fLineState->GetFlatness(); }
int32_t GOPath::GetStrokeAdjustment() const { return fLineState->GetStrokeAdjustment(); }

// Picks the operator from the pair of stroke flag and fill rule. Even-odd with a stroke gives
// kFillStrokeEvenOdd. A rule other than the two named counts as no fill, leaving kStroke, or
// kEndPath when nothing is painted.
const GBuffer& GOPath::GetPaintOperator(bool stroked, int32_t fillRule) {
    switch (fillRule) {
        case GOLineState::kEvenOdd: return stroked ? GOOperatorText::kFillStrokeEvenOdd : GOOperatorText::kFillEvenOdd;
        case GOLineState::kNonZero: return stroked ? GOOperatorText::kFillStroke : GOOperatorText::kFill;
        default: return stroked ? GOOperatorText::kStroke : GOOperatorText::kEndPath;
    }
}
