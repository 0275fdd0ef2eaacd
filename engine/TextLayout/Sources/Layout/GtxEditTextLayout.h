#pragma once
// The contract of every layout of an editable text: the reading order of
// its glyphs, the spacing each glyph should have, where the glyphs move on
// a reflow (recording the moves), caret movement and the frame.
#include <cstdint>

#include "GNumerics.h"
#include "GtxGeometry.h"

class GtxEditText;
class GtxEditTextCursor;
class GtxEditTextGlyphBase;
class GtxReflowCommandMap;

enum GtxLayoutKind : int32_t { kGtxLineLayout = 0, kGtxParagraphLayout = 1 };
enum GtxLayoutAlignment : int32_t {
    kGtxAlignLeft = 0,
    kGtxAlignCentred = 1,
    kGtxAlignRight = 2,
    kGtxAlignJustified = 3
};
enum GtxCaretDirection : int32_t { kGtxCaretBackward = 0, kGtxCaretForward = 1, kGtxCaretUp = 2, kGtxCaretDown = 3 };
enum GtxCaretUnit : int32_t { kGtxCaretGlyph = 0, kGtxCaretWord = 1, kGtxCaretWholeText = 2 };
enum GtxFrameEdge : int32_t { kGtxFrameLeft = 0, kGtxFrameRight = 1 };

class GtxEditTextLayout {
public:
    virtual ~GtxEditTextLayout();
    virtual GtxEditTextLayout* Clone() const = 0;
    virtual void GetKind(int32_t& kind, int32_t& alignment) const = 0;
    virtual void Layout(GtxEditText& text, bool relayout) = 0;
    virtual bool IsBefore(const GtxEditTextGlyphBase& a, const GtxEditTextGlyphBase& b) const = 0;
    virtual GtxVector GetGlyphSpacing(const GtxEditTextGlyphBase& glyph, int32_t index) const = 0;
    virtual GtxVector GetCharacterSpacing() const = 0;
    virtual GtxVector GetSpaceSpacing() const = 0;
    virtual void SetCharacterSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) = 0;
    virtual void SetSpaceSpacing(GtxEditText& text, double amount, GtxReflowCommandMap* commands) = 0;
    virtual void Reflow(GtxEditText& text, GtxReflowCommandMap* commands) = 0;
    virtual int32_t MoveCaret(GtxEditText& text, int32_t index, int32_t direction, int32_t unit) = 0;
    virtual double GetAngle() const = 0;
    virtual GtxLineQuad GetFrameQuad(double margin) const = 0;
    virtual void MoveFrameEdge(GtxEditText& text, int32_t edge, const GtxVector& delta) = 0;
    virtual void Move(GtxEditText& text, const GtxVector& delta, GtxReflowCommandMap* commands) = 0;
};

// The comparison tolerance of every reflow (0.01, absolute), set with a
// GEngineToleranceScope for the whole run.
inline GEngineTolerance GtxReflowTolerance() { return GEngineTolerance{0.01, false}; }

// What every layout does the same way.
namespace GtxLayoutSupport {

// The spacing of the glyphs of the mask's kinds becomes `amount` along a
// baseline of the angle (degrees): each changes by the same difference to
// `current`, never so far that it would start before the glyph in front of
// it; `current` becomes the average of the changed spacings.
void ChangeSpacing(GtxEditText& text, double amount, double angle, const GtxMatrix& toLocal, int32_t mask,
                   GtxVector& current);

// The caret moved backward or forward by glyph, word or whole text; other
// directions and units leave the index as it is.
int32_t MoveCaretAlong(const GtxEditTextCursor& cursor, int32_t index, int32_t direction, int32_t unit);

// The factor that stretches advances summing to `sum` so that, with a
// last extent `last` added, they reach `target`: 1 for a sum of 0 within
// the engine tolerance in force, never below 0.
double StretchFactor(double sum, double target, double last);

}  // namespace GtxLayoutSupport
