/*
 * A text object that joins the text content and font of GOTextBase to the matrix and general
 * graphics state of GOElement, and adds counted references to a line state and a colour state.
 * Those two states may be shared between texts, so setters reach them through ChangeLine or
 * ChangeColor, which first replace a shared state with a private copy. After the write a setter
 * reports the change, and setters that can alter the painted extent also invalidate the quad.
 * Whether the text is filled or stroked is kept in the line state, and painting, bounds, hit tests
 * and visiting of colour spaces depend on it.
 */
#include "GOText.h"


#include <cmath>

#include "GOCloneStrategyShallow.h"
#include "GOColorSpaceResource.h"
#include "GOPaintColorSpace.h"
#include "GOColorSpec.h"
#include "GOColorState.h"
#include "GOContextScope.h"
#include "GOGraphicsState.h"
#include "GOLineState.h"
#include "GOProcessingStrategy.h"
#include "GOTextState.h"
#include "GOTransparencyState.h"
#include "GOVisitor.h"
#include "GQuad.h"

namespace {

// Adds a reference and hands the same pointer back, so that a member can take its share inside an
// initializer list. The pointer must not be null.
template <class T>
T* GOTextTake(T* value) {
    value->AddRef();
    return value;
}

template <class T>
void GOTextHold(T*& slot, T* value) {
    // The new reference is taken before the old one is dropped: if both are the same object with a
    // count of 1, releasing first would destroy it.
    value->AddRef();
    T* old = slot;
    slot = value;
    old->Release();
}

// Copy on write. A count above 1 means that another holder would see the edit, so the slot is
// moved to a shallow clone first; with a count of 1 the state is edited in place.
template <class T>
T& GOTextPrivate(T*& slot) {
    if (slot->GetRefCount() > 1) {
        GOCloneStrategyShallow shallow;
        GOTextHold(slot, slot->Clone(shallow));
    }
    return *slot;
}

// Every kind of clipping object: paths, texts, groups and sequences.
const GOTypeSet& GOTextClipKinds() {
    static const GOTypeSet kinds = [] {
        GOTypeSet set;
        for (int32_t kind : {22, 26, 47, 48, 49, 50}) set |= GOTypeSet(kind);
        return set;
    }();
    return kinds;
}

}  // namespace

const GOTypeSet& GOText::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOElement::ClassTypeSet(), &GOTextBase::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOText::GetTypeSet() const { return ClassTypeSet(); }

// A new text shares the line and colour states of the default graphics state; the first setter
// that writes to one of them gives the text its own copy.
GOText::GOText()
    : GOElement(GOGraphicsState::GetDefault()),
      GOTextBase(),
      fLineState(GOTextTake(GOGraphicsState::GetDefault().GetLineState())),
      fColorState(GOTextTake(GOGraphicsState::GetDefault().GetColorState())) {}

GOText::GOText(const GString& text, GOFontResource* font)
    : GOElement(GOGraphicsState::GetDefault()),
      GOTextBase(text, font),
      fLineState(GOTextTake(GOGraphicsState::GetDefault().GetLineState())),
      fColorState(GOTextTake(GOGraphicsState::GetDefault().GetColorState())) {}

GOText::GOText(const GBuffer& bytes, GOFontResource* font)
    : GOElement(GOGraphicsState::GetDefault()),
      GOTextBase(bytes, font),
      fLineState(GOTextTake(GOGraphicsState::GetDefault().GetLineState())),
      fColorState(GOTextTake(GOGraphicsState::GetDefault().GetColorState())) {}

GOText::GOText(const GString& text, const GOGraphicsState& state)
    : GOElement(state),
      GOTextBase(text, state.GetFont()),
      fLineState(GOTextTake(state.GetLineState())),
      fColorState(GOTextTake(state.GetColorState())) {
    // The initializers took only the font from the state, so the remaining text settings are
    // applied here. The qualified call runs the GOTextBase part alone, as the element, line and
    // colour parts are already set.
    GOTextBase::SetGraphicsState(state);
}

// The text settings come from `text`; `state` supplies only the element, line and colour parts.
GOText::GOText(const GOTextBase& text, const GOGraphicsState& state)
    : GOElement(state),
      GOTextBase(text),
      fLineState(GOTextTake(state.GetLineState())),
      fColorState(GOTextTake(state.GetColorState())) {}

// The colour state is cloned through the strategy, while the line state is merely shared and is
// separated later by ChangeLine.
GOText::GOText(const GOText& other, GOCloneStrategy& strategy)
    : GOElement(other, strategy),
      GOTextBase(other, strategy),
      fLineState(GOTextTake(other.fLineState)),
      fColorState(GOTextTake(other.fColorState->Clone(strategy))) {}

GOText::GOText(const GOText& other)
    : GOElement(other),
      GOTextBase(other),
      fLineState(GOTextTake(other.fLineState)),
      fColorState(GOTextTake(other.fColorState)) {}

GOText::~GOText() {
    fColorState->Release();
    fLineState->Release();
}

GOObject* GOText::Clone(GOCloneStrategy& strategy) const { return new GOText(*this, strategy); }

// Clip, soft mask, colour spaces and font are visited before the text itself, so a visitor has met
// what the text depends on when VisitText runs.
void GOText::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] {
        // A visitor without a strategy sees the text alone.
        if (GOProcessingStrategy* strategy = visitor.GetProcessingStrategy()) {
            if (strategy->WantsObject(GOTextClipKinds())) ProcessClip(visitor);
            ProcessSoftMask(visitor);
            if (strategy->WantsObject(GOColorSpaceResource::GetColorSpaceTypeSet())) AcceptColorSpaces(visitor);
            AcceptFont(visitor);
        }
        visitor.VisitText(this);
    });
}

// Needs a visitor with a strategy, which Accept has checked. The last argument tells fill (true)
// from stroke (false); a text painted both ways can offer both, fill first.
void GOText::AcceptColorSpaces(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    // As a path's: a selected text takes the replacement a visitor recorded.
    if (IsFilled() && strategy->VisitsResources()) GOAcceptPaintColorSpace(*this, visitor, *strategy, true);
    if (IsStroked() && strategy->GetSecondFlag()) GOAcceptPaintColorSpace(*this, visitor, *strategy, false);
}

void GOText::GetBoundingBox(GRectBase<double>& out) const {
    GOTextBase::GetBoundingBox(out);
    if (IsStroked()) {
        // The pen is centred on the outline, so half its width lies outside: with a width of 4, a
        // box from 10 to 30 becomes 8 to 32.
        const double half = GetLineWidth() / 2;
        out.left -= half;
        out.bottom -= half;
        out.right += half;
        out.top += half;
    }
}

bool GOText::HitTest(const GQuad& region) const {
    // Filled text is tested as an even-odd fill, unfilled text not at all
    // as a fill; stroked text with its pen.
    return HitTestGlyphsWith(region, GetFill(), IsStroked(), fLineState);
}

bool GOText::IntersectsQuadExactly(const GQuad& quad) const { return HitTest(quad); }

void GOText::SetMatrix(const GMatrixBase<double>& matrix) {
    InvalidateQuad();
    GOElement::SetMatrix(matrix);
}

void GOText::GetMatrix(GMatrixBase<double>& out) const { GOElement::GetMatrix(out); }

void GOText::SetGraphicsState(const GOGraphicsState& state) {
    GOTextBase::SetGraphicsState(state);
    GOElement::SetGraphicsState(state);
    // Both states are shared with `state`, not copied. The change is reported once, after every
    // part has been replaced.
    GOTextHold(fLineState, state.GetLineState());
    GOTextHold(fColorState, state.GetColorState());
    NotifyChange();
}

void GOText::GetGraphicsState(GOGraphicsState& out) const {
    GOTextBase::GetGraphicsState(out);
    GOElement::GetGraphicsState(out);
    out.SetLineState(fLineState);
    out.SetColorState(fColorState);
}

// Fetch the reference anew for each edit: once the text is copied the state is shared again, and a
// write through an old reference would change both texts.
GOLineState& GOText::ChangeLine() { return GOTextPrivate(fLineState); }
GOColorState& GOText::ChangeColor() { return GOTextPrivate(fColorState); }

// Colour does not affect the extent of the text, so the colour setters leave the quad alone.
void GOText::SetStrokeColor(const GOColorSpec& color) {
    ChangeColor().SetStrokeColor(color);
    NotifyChange();
}
void GOText::SetStrokeColorSpace(GOColorSpaceResource* space) {
    ChangeColor().SetStrokeColorSpace(space);
    NotifyChange();
}
void GOText::SetStrokeColorValue(GOColorValue* value) {
    ChangeColor().SetStrokeColorValue(value);
    NotifyChange();
}
void GOText::SetFillColor(const GOColorSpec& color) {
    ChangeColor().SetFillColor(color);
    NotifyChange();
}
void GOText::SetFillColorSpace(GOColorSpaceResource* space) {
    ChangeColor().SetFillColorSpace(space);
    NotifyChange();
}
void GOText::SetFillColorValue(GOColorValue* value) {
    ChangeColor().SetFillColorValue(value);
    NotifyChange();
}

void GOText::SetLineWidth(double width) {
    ChangeLine().SetLineWidth(width);
    InvalidateQuad();
    NotifyChange();
}

void GOText::SetLineWidthDevice(double width) {
    GMatrixBase<double> m;
    GetMatrix(m);
    // The length of the diagonal (1, 1) after the matrix; divided by the square root of 2 it gives
    // one scale factor even when the axes scale differently.
    const double s = std::hypot(m.a + m.c, m.b + m.d);
    if (s == 0) return;  // a degenerate matrix has no device width to reach
    // With a matrix that doubles both axes, s is about 2.83, so a device width of 6 is stored as
    // 3.
    SetLineWidth(width * std::sqrt(2.0) / s);
}

void GOText::SetLineCap(int32_t cap) {
    ChangeLine().SetLineCap(cap);
    InvalidateQuad();
    NotifyChange();
}
void GOText::SetLineJoin(int32_t join) {
    ChangeLine().SetLineJoin(join);
    InvalidateQuad();
    NotifyChange();
}
void GOText::SetDash(const GTable<double>& array, double phase) {
    ChangeLine().SetDash(array, phase);
    NotifyChange();
}
void GOText::SetMiterLimit(double limit) {
    ChangeLine().SetMiterLimit(limit);
    InvalidateQuad();
    NotifyChange();
}
void GOText::SetFlatness(double flatness) {
    ChangeLine().SetFlatness(flatness);
    NotifyChange();
}
void GOText::SetStrokeAdjustment(int32_t adjustment) {
    ChangeLine().SetStrokeAdjustment(adjustment);
    NotifyChange();
}

const GOColorSpec& GOText::GetStrokeColor() const { return fColorState->GetStrokeColor(); }
const GOColorSpec& GOText::GetFillColor() const { return fColorState->GetFillColor(); }
double GOText::GetLineWidth() const { return fLineState->GetLineWidth(); }

// The inverse of SetLineWidthDevice: a stored width of 3 under a doubling matrix answers 6. A
// matrix that collapses the diagonal answers 0.
double GOText::GetLineWidthDevice() const {
    GMatrixBase<double> m;
    GetMatrix(m);
    return GetLineWidth() * std::hypot(m.a + m.c, m.b + m.d) / std::sqrt(2.0);
}

int32_t GOText::GetLineCap() const { return fLineState->GetLineCap(); }
int32_t GOText::GetLineJoin() const { return fLineState->GetLineJoin(); }
const GTable<double>& GOText::GetDashArray() const { return fLineState->GetDashArray(); }
double GOText::GetDashPhase() const { return fLineState->GetDashPhase(); }
double GOText::GetMiterLimit() const { return fLineState->GetMiterLimit(); }
double GOText::GetFlatness() const { return fLineState->GetFlatness(); }
int32_t GOText::GetStrokeAdjustment() const { return fLineState->GetStrokeAdjustment(); }

void GOText::SetTextKnockout(bool on) {
    // This must come before GetTransparencyState, since the state to write to may be a different
    // object afterwards.
    MakeTransparencyStateUnique();
    GetTransparencyState()->SetTextKnockout(on);
    NotifyChange();
}

bool GOText::GetTextKnockout() const { return GetTransparencyState()->GetTextKnockout(); }
bool GOText::IsStroked() const { return fLineState->IsTextStroked(); }
bool GOText::IsFilled() const { return fLineState->IsTextFilled(); }
int32_t GOText::GetFill() const { return fLineState->GetTextFill(); }

void GOText::SetStroked(bool stroked) {
    ChangeLine().SetTextStroke(stroked);
    // GetBoundingBox adds the pen margin only to stroked text, so switching the stroke changes the
    // box.
    InvalidateQuad();
    NotifyChange();
}

void GOText::SetFilled(int32_t fill) {
    ChangeLine().SetTextFill(fill);
    InvalidateQuad();
    NotifyChange();
}
