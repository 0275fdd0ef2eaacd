/*
 * Turns each text object into one record of page measurements. The visit methods filter by
 * selection and hand the text to one routine, which reads the matrix of the enclosing content from
 * the current context and derives the rest from it: baseline ends, spacings, direction, size,
 * extent across the baseline and the place of the first space. Helpers above the class do the
 * matrix work. Measuring depends on the context of the running walk, so a text part must be
 * visited while its content is current.
 */
#include "GtxGatherTextItemsVisitor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOClipText.h"
#include "GOClippingObject.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTextIterator.h"
#include "GOTypeSet.h"
#include "GString.h"
#include "GtxTextInfoReport.h"

namespace {

using GtxGatherMatrix = GMatrixBase<double>;
using GtxGatherPoint = GPointBase<double>;

constexpr double kGtxHalfPi = 1.5707963267948966;

GtxGatherPoint GtxMapped(GtxGatherPoint p, const GtxGatherMatrix& m) {
    p.Transform(m);
    return p;
}

// The average scale of a matrix: lengths of the content become page
// lengths through it.
double GtxAverageScale(const GtxGatherMatrix& m) {
    GtxGatherMatrix inverse = m;
    inverse.Invert();
    // The image of the vector (1, 1) under the inverse. If the matrix scales by 2, the inverse
    // halves it to (0.5, 0.5), of length 0.707, and 1.414 / 0.707 gives back 2. A length of zero
    // falls back to a scale of 1.
    const double x = inverse.a + inverse.c, y = inverse.b + inverse.d;
    const double length = std::sqrt(x * x + y * y);
    return length > 0 ? std::sqrt(2.0) / length : 1.0;
}

// The matrix of the text's page object (the element's own, or a clip's).
GtxGatherMatrix GtxObjectMatrix(GOTextBase& text) {
    GtxGatherMatrix m;
    text.GetMatrix(m);
    return m;
}

struct GtxSpacing {
    double characterSpacing = 0;
    double wordSpacing = 0;
    double angle = 0;
    double mHeight = 0;
    bool vertical = false;
};

// `c` is the object's matrix followed by the enclosing content's.
GtxSpacing GtxMeasureSpacing(GOTextBase& text, const GtxGatherMatrix& c, double pageScale) {
    GtxSpacing out;
    out.vertical = text.IsVertical();
    const GtxGatherMatrix& tm = text.GetTextMatrix();
    // Spacing runs along the writing direction, so vertical text takes the text matrix's d and
    // leaves horizontal scaling out.
    const double f = out.vertical ? tm.d : text.GetHorizontalScaling() * tm.a;
    // The length that a unit step along x gets from the object and content matrices. With f = 12,
    // a character spacing of 0.1 and a scale of 2, the result is 12 * 0.1 * 2 = 2.4. The sign is
    // dropped, so negative spacing is reported as positive.
    const double scale = std::sqrt(c.a * c.a + c.b * c.b);
    out.characterSpacing = std::fabs(f * text.GetCharSpacing()) * scale;
    out.wordSpacing = std::fabs(f * text.GetWordSpacing()) * scale;
    GtxGatherMatrix direction = tm;
    direction.Concat(c);
    out.angle = std::atan2(direction.b, direction.a);
    if (out.vertical) out.angle -= kGtxHalfPi;
    out.mHeight = text.GetScaledMHeight() * pageScale;
    return out;
}

// The origin of the text's first space character in the content's space,
// or false when it has none.
bool GtxSpaceOrigin(GOTextBase& text, const GtxGatherMatrix& element, GtxGatherPoint& out) {
    GOTextIterator glyphs(text);
    while (glyphs.Next()) {
        GBuffer code;
        glyphs.GetCodeBytes(code);
        // Just the single-byte code 32 counts as a space; a two-byte code whose last byte is 32
        // does not.
        if (code.Length() != 1 || code.Data()[0] != 32) continue;
        const GtxGatherMatrix& font = glyphs.GetFontMatrix();
        // The glyph matrix comes first and the object's matrix second; the caller still has to
        // apply the content's matrix to reach the page.
        GtxGatherMatrix place = glyphs.GetGlyphMatrix();
        place.Concat(element);
        out = GtxMapped(GtxGatherPoint(font.e, font.f), place);
        return true;
    }
    return false;
}

}  // namespace

GtxGatherTextItemsVisitor::GtxGatherTextItemsVisitor(bool selectedOnly, GtxTextInfoReport* report)
    : fReport(report), fSelectedOnly(selectedOnly) {
    GetStrategy().AddTypes(GOTypeSet(GOElement::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyClip));
}

GtxGatherTextItemsVisitor::GtxGatherTextItemsVisitor(const GtxGatherTextItemsVisitor& other)
    : GOVDefaultInform(other), fReport(other.fReport), fSelectedOnly(other.fSelectedOnly) {}

GtxGatherTextItemsVisitor::~GtxGatherTextItemsVisitor() = default;

void GtxGatherTextItemsVisitor::GetName(GString& out) const { out = GString(); }

void GtxGatherTextItemsVisitor::VisitText(GOText* object) {
    if (object && (!fSelectedOnly || object->IsSelected())) VisitTextPart(object);
}

void GtxGatherTextItemsVisitor::VisitClipText(GOClipText* object) {
    if (object && (!fSelectedOnly || object->IsSelected())) VisitTextPart(object);
}

void GtxGatherTextItemsVisitor::VisitTextPart(GOTextBase* text) {
    if (!text || !fReport) return;
    GOTextBase::Point start, end;
    // Leaves before a record is made, so callers must allow for a report that has not grown.
    if (!text->GetStartAndEndPoints(start, end)) return;
    // The enclosing content's matrix carries what the text part reports to the page.
    GtxGatherMatrix content;
    GOContext::GetCurrentMatrix(content, 0, false);
    const double pageScale = GtxAverageScale(content);
    // Object matrix first, then the content's. This product serves the spacings and the angle,
    // which come from raw text state; the start, end and quad points below are carried by the
    // content matrix alone.
    GtxGatherMatrix c = GtxObjectMatrix(*text);
    c.Concat(content);

    std::unique_ptr<GtxTextInfo> info(new GtxTextInfo);
    info->textPart = text;
    info->selected = text->IsSelected() ? 1 : 0;
    const GtxGatherPoint pageStart = GtxMapped(start, content);
    const GtxGatherPoint pageEnd = GtxMapped(end, content);
    info->start = GtxPoint(pageStart.x, pageStart.y);
    info->end = GtxPoint(pageEnd.x, pageEnd.y);

    const GtxSpacing spacing = GtxMeasureSpacing(*text, c, pageScale);
    info->characterSpacing = spacing.characterSpacing;
    info->wordSpacing = spacing.wordSpacing;
    info->angle = spacing.angle;
    info->mHeight = spacing.mHeight;
    info->size = text->GetEffectiveFontSize() * pageScale;

    // The box turned back by the angle, so that its extent across the
    // baseline (or, for vertical text, across its column) can be read.
    GOTextBase::Point quad[4];
    text->ComputeBoundingQuad(quad);
    // A rotation by minus the angle, in radians and without translation, so that the baseline of
    // horizontal text becomes level.
    const GtxGatherMatrix unturn(std::cos(-spacing.angle), std::sin(-spacing.angle), -std::sin(-spacing.angle),
                           std::cos(-spacing.angle), 0, 0);
    // The baseline start gets the same turn as the corners, which makes the differences below
    // distances from the baseline and not page coordinates.
    const GtxGatherPoint origin = GtxMapped(pageStart, unturn);
    double low = 0, high = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const GtxGatherPoint p = GtxMapped(GtxMapped(quad[i], content), unturn);
        const double across = spacing.vertical ? p.x - origin.x : p.y - origin.y;
        // The first corner seeds both limits, so zero is not forced into the range. For horizontal
        // text whose box reaches from 2 below the baseline to 9 above it, ascent becomes 9 and
        // descent -2: descent is signed.
        if (i == 0 || across > high) high = across;
        if (i == 0 || across < low) low = across;
    }
    info->ascent = high;
    info->descent = low;

    GtxGatherPoint space;
    if (GtxSpaceOrigin(*text, GtxObjectMatrix(*text), space)) {
        const GtxGatherPoint pageSpace = GtxMapped(space, content);
        info->spaceOrigin = GtxPoint(pageSpace.x, pageSpace.y);
    } else {
        // Without a space character the end of the baseline stands in, so the field is set in
        // either case.
        info->spaceOrigin = info->end;
    }
    // The report takes ownership of the record, while the record's text part stays a bare pointer
    // that must not be followed once the object is deleted.
    fReport->Add(std::move(info));
}
