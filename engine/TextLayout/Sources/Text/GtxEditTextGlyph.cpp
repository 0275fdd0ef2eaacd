/*
 * Implements the glyph kinds, which differ in where their position and metrics come from.
 * Character glyphs store their own, and the start glyph has a point and the default metrics. End
 * and empty space glyphs look up a neighbour in the text through Source() on each call, so they
 * follow changes to the list without being updated. That lookup relies on the start glyph being at
 * index 0 and the end glyph being last.
 */
#include "GtxEditTextGlyph.h"

#include "GOTextBase.h"
#include "GtxEditText.h"

const GtxDefaultTextMetrics& GtxDefaultTextMetrics::Instance() {
    static const GtxDefaultTextMetrics metrics;
    return metrics;
}

GtxEditTextGlyphBase::~GtxEditTextGlyphBase() = default;

GtxPoint GtxEditTextGlyphBase::Start() const {
    GtxPoint s, e;
    GetPosition(s, e);
    return s;
}

GtxPoint GtxEditTextGlyphBase::End() const {
    GtxPoint s, e;
    GetPosition(s, e);
    return e;
}

GtxVector GtxEditTextGlyphBase::Extent() const {
    GtxPoint s, e;
    GetPosition(s, e);
    return e - s;
}

GtxVector GtxEditTextGlyphBase::Spacing() const {
    GtxVector v;
    GetSpacing(v);
    return v;
}

// The spacing is not a parameter and keeps its initial value until SetSpacing is called.
GtxEditTextCharacterGlyph::GtxEditTextCharacterGlyph(GOTextBase* part, const GtxPoint& start, const GtxPoint& end,
                                                     double size, double mHeight, double ascent, double descent)
    : fStart(start), fEnd(end), fSize(size), fMHeight(mHeight), fAscent(ascent), fDescent(descent) {
    SetTextObject(part);
}

// Sets the part and its owner object together so that the two cannot disagree; a null part clears
// both.
void GtxEditTextCharacterGlyph::SetTextObject(GOTextBase* part) {
    fPart = part;
    fObject = part ? part->GetOwnerObject() : nullptr;
}

void GtxEditTextCharacterGlyph::SetPosition(const GtxPoint& start, const GtxPoint& end) {
    fStart = start;
    fEnd = end;
}

// Both points move by the same amount, so the extent is unchanged and the spacing needs no update.
void GtxEditTextCharacterGlyph::Translate(double dx, double dy) {
    fStart += GtxVector(dx, dy);
    fEnd += GtxVector(dx, dy);
}

void GtxEditTextCharacterGlyph::GetPosition(GtxPoint& start, GtxPoint& end) const {
    start = fStart;
    end = fEnd;
}

void GtxEditTextStartGlyph::Translate(double dx, double dy) { fPoint += GtxVector(dx, dy); }

void GtxEditTextStartGlyph::GetPosition(GtxPoint& start, GtxPoint& end) const {
    start = fPoint;
    end = fPoint;
}

double GtxEditTextStartGlyph::Size() const { return GtxDefaultTextMetrics::Instance().size; }
double GtxEditTextStartGlyph::MHeight() const { return GtxDefaultTextMetrics::Instance().mHeight; }
// With no font to ask, the whole default size serves as the ascent, and the descent is 0.
double GtxEditTextStartGlyph::Ascent() const { return GtxDefaultTextMetrics::Instance().size; }

const GtxEditTextGlyphBase& GtxEditTextEndGlyph::Source() const {
    // Starts at count - 2 to pass over the end glyph itself. Empty spaces must be passed over too:
    // one at the end of the text takes its metrics from the end glyph, so choosing it here would
    // recurse without end.
    for (int32_t i = fText.GlyphCount() - 2; i > 0; --i) {
        const GtxEditTextGlyphBase* glyph = fText.GlyphAt(i);
        if (glyph->IsOf(kGtxPlaceableMask)) return *glyph;
    }
    return *fText.GlyphAt(0);
}

GOTextBase* GtxEditTextEndGlyph::TextPart() const { return Source().TextPart(); }

void GtxEditTextEndGlyph::GetPosition(GtxPoint& start, GtxPoint& end) const {
    for (int32_t i = fText.GlyphCount() - 2; i > 0; --i) {
        const GtxEditTextGlyphBase* glyph = fText.GlyphAt(i);
        // Unlike Source(), this accepts an empty space, which stores its own points. A last glyph
        // ending at x 50 with spacing 2 puts the end glyph at 52.
        if (glyph->IsOf(kGtxContentMask)) {
            start = end = glyph->End() + glyph->Spacing();
            return;
        }
    }
    start = end = fText.GlyphAt(0)->Start();
}

double GtxEditTextEndGlyph::Size() const { return Source().Size(); }
double GtxEditTextEndGlyph::MHeight() const { return Source().MHeight(); }
double GtxEditTextEndGlyph::Ascent() const { return Source().Ascent(); }
double GtxEditTextEndGlyph::Descent() const { return Source().Descent(); }

const GtxEditTextGlyphBase& GtxEditTextEmptySpaceGlyph::Source() const {
    const int32_t count = fText.GlyphCount();
    // An IndexOf of -1 makes i 0, which skips the loop and falls back to the last glyph. A
    // following empty space is accepted and asks its own successor in turn; each step moves
    // forward, so the chain ends.
    for (int32_t i = fText.IndexOf(this) + 1; i > 0 && i < count; ++i) {
        const GtxEditTextGlyphBase* glyph = fText.GlyphAt(i);
        if (glyph->IsOf(kGtxNavigableMask)) return *glyph;
    }
    return *fText.GlyphAt(count - 1);
}

GOTextBase* GtxEditTextEmptySpaceGlyph::TextPart() const { return Source().TextPart(); }

void GtxEditTextEmptySpaceGlyph::SetPosition(const GtxPoint& start, const GtxPoint& end) {
    fStart = start;
    fEnd = end;
}

void GtxEditTextEmptySpaceGlyph::Translate(double dx, double dy) {
    fStart += GtxVector(dx, dy);
    fEnd += GtxVector(dx, dy);
}

void GtxEditTextEmptySpaceGlyph::GetPosition(GtxPoint& start, GtxPoint& end) const {
    start = fStart;
    end = fEnd;
}

double GtxEditTextEmptySpaceGlyph::Size() const { return Source().Size(); }
double GtxEditTextEmptySpaceGlyph::MHeight() const { return Source().MHeight(); }
double GtxEditTextEmptySpaceGlyph::Ascent() const { return Source().Ascent(); }
double GtxEditTextEmptySpaceGlyph::Descent() const { return Source().Descent(); }
