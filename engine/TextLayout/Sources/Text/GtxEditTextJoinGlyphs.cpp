/*
 * Joins the separately placed characters of a text into longer strings, line by line, during a
 * walk over the page content. The constructor collects each line's text parts in glyph order and
 * files them under the line's first part. When the walk visits that part, JoinLine handles the
 * whole line: TryJoin appends a part to the last one kept if both share their state and baseline,
 * and the joined object is then deleted. Parts that stay get the text's spacing, scaled to their
 * font size, and are added to fPlaced.
 */
#include "GtxEditTextJoinGlyphs.h"

#include <cmath>
#include <limits>

#include "GBuffer.h"
#include "GNumerics.h"
#include "GOClipText.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GOGraphicsState.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTextState.h"
#include "GOTypeSet.h"
#include "GOVChangeLogger.h"
#include "GString.h"
#include "GStringTable.h"
#include "GtxEditText.h"
#include "GtxEditTextCursor.h"
#include "GtxEditTextGlyph.h"
#include "GtxEditTextLayout.h"

namespace {

// String table ids for GetName, which chooses between the first two by the number of lines.
constexpr int32_t kGtxJoinOneLine = 11020;
constexpr int32_t kGtxJoinLines = 11021;
constexpr int32_t kGtxJoinStop = 4068;
constexpr uint32_t kGtxJoinCertifyFlags = 0x4000;
// Content containers, marked-container contents and clipping objects.
constexpr int32_t kGtxJoinContentContainers = 7;
constexpr int32_t kGtxJoinMarkedContents = 55;
constexpr int32_t kGtxJoinClippingObjects = 47;
// The flag that a joined character hands on to the object it joins.
constexpr uint32_t kGtxJoinUserFlag = 1;
// How far two baselines may lie apart and still be one.
constexpr double kGtxJoinBaselineTolerance = 0.01;

// A spacing per unit of size; none when the text has no size to divide by.
double GtxJoinRatio(double spacing, double size) {
    // A size of 0 gives an infinity or NaN here, which becomes 0. Otherwise spacing 0.6 at size 12
    // gives 0.05, which JoinLine turns into 1.2 for a part of size 24.
    const double ratio = spacing / size;
    return std::isfinite(ratio) ? ratio : 0.0;
}

GtxPoint GtxJoinBaselineEnd(const GOTextBase& part) {
    GOTextBase::Point start, end;
    part.GetStartAndEndPoints(start, end);
    return GtxPoint(end.x, end.y);
}

bool GtxJoinIsSingleSpace(const GOTextBase& part) {
    GBuffer bytes;
    part.GetBytes(bytes);
    // Compares the raw bytes, since PDF applies word spacing to the single-byte code 32 and not to
    // a space in a multi-byte code.
    return bytes.Length() == 1 && bytes.Data()[0] == ' ';
}

// Same text state: the same object, or the same scaling, leading, font,
// size and rise (the spacings are the join's own).
bool GtxJoinSameTextState(const GOTextState* a, const GOTextState* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->GetHorizontalScaling() == b->GetHorizontalScaling() && a->GetLeading() == b->GetLeading() &&
           a->GetFont() == b->GetFont() && a->GetFontSize() == b->GetFontSize() && a->GetRise() == b->GetRise();
}

}  // namespace

GtxEditTextJoinGlyphs::GtxEditTextJoinGlyphs(const GtxEditText& text, TextParts& placed)
    : fPlaced(placed), fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(kGtxJoinContentContainers));
    fStrategy.AddTypes(GOTypeSet(kGtxJoinMarkedContents));
    fStrategy.AddTypes(GOTypeSet(kGtxJoinClippingObjects));
    SetCertifyCategory(kGtxJoinCertifyFlags);
    std::vector<std::pair<int32_t, int32_t>> lines;
    // Gives no lines for a text of fewer than three glyphs, so fLines stays empty and the walk
    // changes nothing.
    text.Cursor().LinesOfRange(0, text.Cursor().LastIndex(), lines);
    for (const auto& line : lines) {
        TextParts parts;
        for (int32_t i = line.first; i <= line.second && i < text.GlyphCount(); ++i) {
            const GtxEditTextGlyphBase* glyph = text.GlyphAt(i);
            // Gaps and the end glyph are left out: they stand for no page text and have no part of
            // their own to join.
            if (glyph->IsOf(kGtxPlaceableMask) && glyph->TextPart()) parts.push_back(glyph->TextPart());
        }
        // std::move is only a cast, so front() is still read from a full vector; the contents move
        // in the assignment itself.
        if (!parts.empty()) fLines[parts.front()] = std::move(parts);
    }
    fToLocal = GtxMatrix::ToLocal(text.Layout().GetAngle());
    const double size = text.CachedDominantSize();
    fCharacterSpacingRatio = GtxJoinRatio(text.SignedCharacterSpacing(), size);
    fWordSpacingRatio = GtxJoinRatio(text.SignedWordSpacing(), size);
}

// The handler is bound to the copy and not copied, or the copy's walk would call back into the
// other visitor. As the list is written out by hand, a new member must be added here too.
GtxEditTextJoinGlyphs::GtxEditTextJoinGlyphs(const GtxEditTextJoinGlyphs& other)
    : GOVisitorBase(other),
      fLines(other.fLines),
      fToLocal(other.fToLocal),
      fPlaced(other.fPlaced),
      fPreviousEndsWithSpace(other.fPreviousEndsWithSpace),
      fPreviousEnd(other.fPreviousEnd),
      fCharacterSpacingRatio(other.fCharacterSpacingRatio),
      fWordSpacingRatio(other.fWordSpacingRatio),
      fReportChangedAreas(other.fReportChangedAreas),
      fStrategy(other.fStrategy),
      fHandler(this) {}

GtxEditTextJoinGlyphs::~GtxEditTextJoinGlyphs() = default;

void GtxEditTextJoinGlyphs::GetName(GString& out) const {
    GStringTable::GetString(fLines.size() <= 1 ? kGtxJoinOneLine : kGtxJoinLines, out);
    GString stop;
    GStringTable::GetString(kGtxJoinStop, stop);
    out += GString(" : ");
    out += stop;
}

void GtxEditTextJoinGlyphs::VisitText(GOText* object) {
    if (object) VisitTextPart(object);
}

void GtxEditTextJoinGlyphs::VisitClipText(GOClipText* object) {
    if (object) VisitTextPart(object);
}

void GtxEditTextJoinGlyphs::VisitTextPart(GOTextBase* part) {
    // Only a line's first part is a key. For a line A, B, C the visit to A does all the work, and
    // B or C, if visited later as a kept part, finds no entry.
    auto it = fLines.find(part);
    if (it != fLines.end()) JoinLine(it->second);
}

// The first part has no previous one, so it is always kept; the object being visited is therefore
// never deleted.
void GtxEditTextJoinGlyphs::JoinLine(const TextParts& line) {
    fPreviousEndsWithSpace = false;
    GOTextBase* previous = nullptr;
    for (GOTextBase* part : line) {
        if (TryJoin(previous, part)) {
            // Joined objects other than the one being visited: the walk's
            // live iterator skips what leaves the content.
            GOContentObject* owner = part->GetOwner();
            // Comes after TryJoin because Append still reads the part's bytes and its owner's
            // flags. previous stays as it is, so after B joins A, C is tried against A too.
            owner->GetParent()->Delete(owner);
            continue;
        }
        // Only kept parts need this; a joined string takes the spacing of the part it was appended
        // to.
        part->SetCharSpacing(fCharacterSpacingRatio * part->GetFontSize());
        part->SetWordSpacing(fWordSpacingRatio * part->GetFontSize());
        fPlaced.push_back(part);
        fPreviousEndsWithSpace = GtxJoinIsSingleSpace(*part);
        fPreviousEnd = GtxJoinBaselineEnd(*part);
        previous = part;
    }
}

// Callers use only a, b, c and d of the result: they work on vectors or compare orientation and
// scale, where the translation plays no part.
GtxEditTextJoinGlyphs::Matrix GtxEditTextJoinGlyphs::CombinedMatrix(const GOTextBase& part) {
    Matrix combined = part.GetTextMatrix();
    Matrix object;
    part.GetMatrix(object);
    combined.Concat(object);
    return combined;
}

// Finds where the next character would land with no adjustment: the end point moved on by the
// character spacing, and by the word spacing after a space. Horizontal scaling applies to
// horizontal writing only. With spacings 0.5 and 1, scaling 1 and a matrix that doubles x, the pen
// after a space lies 3 beyond the end.
GtxPoint GtxEditTextJoinGlyphs::PenEnd(const GOTextBase& part, const GtxPoint& end, bool afterSpace) {
    double b = part.GetCharSpacing();
    if (afterSpace) b += part.GetWordSpacing();
    const bool vertical = part.IsVertical();
    if (!vertical) b *= part.GetHorizontalScaling();
    const GtxVector v = vertical ? GtxVector(0, b) : GtxVector(b, 0);
    const Matrix m = CombinedMatrix(part);
    return GtxPoint(end.x + m.a * v.x + m.c * v.y, end.y + m.b * v.x + m.d * v.y);
}

double GtxEditTextJoinGlyphs::Adjustment(const GOTextBase& part, const GtxVector& gap) {
    const Matrix m = CombinedMatrix(part);
    const double det = m.a * m.d - m.b * m.c;
    // A singular matrix has no inverse to carry the gap back with.
    if (!std::isfinite(det) || std::fabs(det) < Matrix::kSingularLimit)
        return std::numeric_limits<double>::quiet_NaN();
    // Applies the inverse of the 2x2 part, which takes the page gap back to text space.
    const GtxVector g((m.d * gap.x - m.c * gap.y) / det, (-m.b * gap.x + m.a * gap.y) / det);
    const double d = part.IsVertical() ? g.y : g.x / part.GetHorizontalScaling();
    // Adjustments in a PDF text array are thousandths of the font size and are subtracted, hence
    // the sign: a gap of 3 at size 12, with no scaling, gives -250. A zero size or scaling gives a
    // value that is not finite, which TryJoin rejects.
    return -(d / part.GetFontSize()) * 1000.0;
}

// Every test comes before Append, so a refusal leaves both objects unchanged and resets only the
// space flag, which JoinLine sets again for the part it keeps.
bool GtxEditTextJoinGlyphs::TryJoin(GOTextBase* previous, GOTextBase* part) {
    auto fail = [this] {
        fPreviousEndsWithSpace = false;
        return false;
    };
    if (!previous || !part) return fail();
    GOContentObject* p = previous->GetOwner();
    GOContentObject* t = part->GetOwner();
    // Equal type sets keep plain text and clipping text apart. The parent must exist because
    // JoinLine deletes the joined object through it.
    if (!p || !t || p->GetTypeSet() != t->GetTypeSet() || !t->GetParent() || p->GetParent() != t->GetParent())
        return fail();
    const Matrix mp = CombinedMatrix(*previous);
    const Matrix mt = CombinedMatrix(*part);
    // The appended string is drawn with the previous part's matrix, so scale and direction must
    // match exactly; a difference in position is left to the adjustment.
    if (mp.a != mt.a || mp.b != mt.b || mp.c != mt.c || mp.d != mt.d) return fail();
    GOGraphicsState sp, st;
    previous->GetGraphicsState(sp);
    part->GetGraphicsState(st);
    if (sp.GetColorState() != st.GetColorState() || !GtxJoinSameTextState(sp.GetTextState(), st.GetTextState()) ||
        sp.GetLineState() != st.GetLineState() || sp.GetTransparencyState() != st.GetTransparencyState())
        return fail();
    GOTextBase::Point start, end;
    if (!part->GetStartAndEndPoints(start, end)) return fail();
    const GtxPoint e = PenEnd(*previous, fPreviousEnd, fPreviousEndsWithSpace);
    const GtxPoint s(start.x, start.y);
    // Only the local y matters: it is the distance across the baseline, which an adjustment along
    // the line cannot make up. The translation is left out for both points alike.
    const auto localY = [this](const GtxPoint& q) { return fToLocal.b * q.x + fToLocal.d * q.y; };
    if (!GIsEqualDouble(localY(e), localY(s), kGtxJoinBaselineTolerance, GGetEngineTolerance().relative))
        return fail();
    const double adjustment = Adjustment(*part, s - e);
    // A number that is not finite must never reach a content stream: the
    // character stays an object of its own.
    if (!std::isfinite(adjustment)) return fail();
    Append(*previous, *part, adjustment);
    // The appended string stands where the character stood.
    fPreviousEnd = GtxPoint(end.x, end.y);
    return true;
}

GRectBase<double> GtxEditTextJoinGlyphs::PageBox(GOTextBase& part) {
    GRectBase<double> box;
    part.GetBoundingBox(box);
    GOContext::TransformRect(box, GOPage::kCropBox, false);
    return box;
}

void GtxEditTextJoinGlyphs::Append(GOTextBase& previous, GOTextBase& part, double adjustment) {
    GRectBase<double> before;
    // Must be taken before the string grows, or the old area would be lost.
    if (fReportChangedAreas) before = PageBox(previous);
    // From here on the flag describes the appended character, so the next PenEnd adds word spacing
    // if that was a space.
    fPreviousEndsWithSpace = GtxJoinIsSingleSpace(part);
    GBuffer bytes;
    part.GetBytes(bytes);
    previous.AppendWithAdjustment(bytes, adjustment);
    // The flag is only ever added: a part without it does not clear it on the object it joins.
    if (part.GetOwnerObject()->GetFlags() & kGtxJoinUserFlag) previous.GetOwnerObject()->SetFlags(kGtxJoinUserFlag);
    if (!fReportChangedAreas) return;
    const GRectBase<double> after = PageBox(previous);
    if (GOVBBoxLogger* boxes = GetBBoxLogger()) boxes->LogBoxes(before, after);
    GetChangeLogger()->LogBoxChange(this, before, after);
}
