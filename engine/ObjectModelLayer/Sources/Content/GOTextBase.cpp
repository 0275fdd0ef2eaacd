/*
 * Stores the strings, position adjustments and text state of a text and works out from them where
 * its glyphs lie, what a region hits and how one font can replace another. The strings sit behind
 * fImp, which each object owns alone, while fTextState is reference counted and may be shared
 * until a setter needs to change it. Setters change the store first, then drop whichever cached
 * value depends on it, and call Changed last. Geometry walks a GOTextIterator and carries points
 * from glyph space through the font matrix, the glyph matrix and finally the owner's matrix, which
 * comes from the virtual GetMatrix.
 */
#include "GOTextBase.h"

#include <cmath>
#include <limits>
#include <vector>

#include "GEncoding.h"
#include "GNumerics.h"
#include "GOClipText.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GOCloneStrategyShallow.h"
#include "GOFontResource.h"
#include "GOGraphicsState.h"
#include "GOLineState.h"
#include "GOPathGeometry.h"
#include "GOProcessingStrategy.h"
#include "GOTextImp.h"
#include "GOTextIterator.h"
#include "GOTextState.h"
#include "GOType0FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOVisitor.h"
#include "GPathBuffer.h"
#include "GQuad.h"
#include "GStringTable.h"
#include "GUnicodeEncoding.h"

namespace {

GOTextImp* gGOTextBasePrototype = nullptr;

// Glyph outlines are flattened to a thousandth of the em: fine enough for
// hit tests at any size the glyph space is scaled to.
constexpr double kGOTextBaseOutlineTolerance = 1.0;

// Points are row vectors, so the translation e, f is added last. With a = 2, d = 2, e = 10 and f =
// 0 the point (3, 1) maps to (16, 2).
GPointBase<double> GOTextBaseMap(const GPointBase<double>& p, const GMatrixBase<double>& m) {
    return GPointBase<double>(m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f);
}

// The contours of a glyph outline, one buffer each, as the path geometry
// takes them.
void GOTextBaseSplitContours(const GPathBuffer& outline, std::vector<GBuffer>& out) {
    // Clearing first lets a caller reuse one vector for glyph after glyph.
    out.clear();
    GPathBuffer::Iterator it(outline);
    int32_t start = 0;
    while (it.Next()) {
        // The test against start keeps the opening move from producing an empty contour. With
        // moves at offsets 0 and 40 in 90 bytes, the first move is passed over, the second closes
        // bytes 0 to 40, and the line after the loop adds 40 to 90.
        if (it.Kind() == GPathBuffer::kMoveTo && it.ElementOffset() > start) {
            out.emplace_back(outline.Data() + start, it.ElementOffset() - start);
            start = it.ElementOffset();
        }
    }
    if (outline.Length() > start) out.emplace_back(outline.Data() + start, outline.Length() - start);
}

bool GOTextBaseFinite(const GMatrixBase<double>& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.e) && std::isfinite(m.f);
}

double GOTextBaseWidth(const GRectBase<double>& box) {
    // Subtracting two infinite edges could give NaN, which compares unequal to everything.
    // Returning infinity keeps unbounded boxes comparable with each other.
    if (std::isinf(box.left) || std::isinf(box.right)) return std::numeric_limits<double>::infinity();
    return box.right - box.left;
}

// The kinds that a font visit can lead to. AcceptFont tests them against the visitor's strategy,
// so a kind missing here would let fonts be skipped for a strategy that wants only that kind.
const GOTypeSet& GOTextBaseFontKinds() {
    static const GOTypeSet kinds = [] {
        GOTypeSet set(GOType3GlyphContent::kKind);
        for (int32_t kind = 34; kind <= 40; ++kind) set |= GOTypeSet(kind);
        return set;
    }();
    return kinds;
}

}  // namespace

const GOTypeSet& GOTextBase::ClassTypeSet() {
    static const GOTypeSet set(kKind);
    return set;
}

// --- prototype store ---

void GOTextBase::SetTextImpPrototype(GOTextImp* prototype) {
    // Ownership of the prototype passes to this store, which deletes the one it replaces. The
    // argument must therefore be a heap object that nobody else deletes, and not the one already
    // installed. Null brings back the simple implementation in CreateTextImp.
    GOTextImp* old = gGOTextBasePrototype;
    gGOTextBasePrototype = prototype;
    delete old;
}

// Each text gets a clone and never the prototype itself, so editing one text's strings cannot
// alter the texts created later.
GOTextImp* GOTextBase::CreateTextImp() {
    if (gGOTextBasePrototype) return gGOTextBasePrototype->Clone();
    return new GOSimpleTextImp();
}

// --- construction ---

GOTextBase::GOTextBase() : fImp(CreateTextImp()), fTextState(GOGraphicsState::GetDefault().GetTextState()) {
    fTextState->AddRef();
}

// The bytes stored are codes of the font, so the text is converted to the font's encoding. Without
// a font, or with a font that has no text encoding, the string's own bytes are stored as they are.
GOTextBase::GOTextBase(const GString& text, GOFontResource* font) : GOTextBase() {
    GBuffer bytes;
    const GEncoding* encoding = FontEncoding(font);
    if (encoding)
        text.ConvertTo(bytes, encoding);
    else
        bytes = text.Bytes();
    Init(bytes, font);
}

GOTextBase::GOTextBase(const GBuffer& bytes, GOFontResource* font) : GOTextBase() { Init(bytes, font); }

void GOTextBase::Init(const GBuffer& bytes, GOFontResource* font) {
    // At this point the text state is still the default one shared with others. Setting the font
    // without a private copy would change the font of the default state itself.
    MakeTextStatePrivate();
    fTextState->SetFont(font);
    InvalidateAll();
    // The string goes straight to fImp and not through AddString, so no change is announced while
    // the object is still being built.
    fImp->AddString(bytes, Matrix());
}

// The strings are cloned at once, but the text state stays shared until either side changes it.
// The copied quadrilateral already includes the source's element matrix, so a derived constructor
// that gives the copy a different matrix must invalidate it.
GOTextBase::GOTextBase(const GOTextBase& other)
    : fQuadValid(other.fQuadValid),
      fGlyphCount(other.fGlyphCount),
      fImp(other.fImp->Clone()),
      fTextState(other.fTextState) {
    for (int i = 0; i < 4; ++i) fQuad[i] = other.fQuad[i];
    fTextState->AddRef();
}

// Here the strategy decides what becomes of the text state. The cached quadrilateral and glyph
// count are not taken over from the source, unlike in the plain copy.
GOTextBase::GOTextBase(const GOTextBase& other, GOCloneStrategy& strategy)
    : fImp(other.fImp->Clone()), fTextState(other.fTextState->Clone(strategy)) {
    fTextState->AddRef();
}

GOTextBase::~GOTextBase() {
    delete fImp;
    fTextState->Release();
}

void GOTextBase::MakeTextStatePrivate() {
    // A count of one means that this object is the only holder and may write in place. With three
    // holders the copy is made, the old state drops to two, and the other two see no change.
    if (fTextState->GetRefCount() <= 1) return;
    GOCloneStrategyShallow shallow;
    GOTextState* copy = fTextState->Clone(shallow);
    copy->AddRef();
    fTextState->Release();
    fTextState = copy;
}

// Null stands both for no font and for a font without a text encoding; callers treat the two
// alike.
const GEncoding* GOTextBase::FontEncoding(GOFontResource* font) { return font ? font->GetTextEncoding() : nullptr; }

// --- geometry ---

void GOTextBase::ComputeBoundingQuad(Point out[4]) const {
    // The cached corners already have the element matrix applied. An owner whose matrix changes
    // must invalidate the quadrilateral, or the old position is returned.
    if (!fQuadValid) {
        GOTextBase* self = const_cast<GOTextBase*>(this);
        GOContextScope scope(self->GetOwner());
        const Matrix& t = GetTextMatrix();
        Matrix u = t;
        const double det = t.a * t.d - t.b * t.c;
        if (std::fabs(det) > Matrix::kSingularLimit) u.Invert();
        Rect r;
        GOTextIterator it(*this);
        const Matrix fm = it.GetFontMatrix();
        while (it.Next()) {
            const double* g = it.GetGlyphBox();
            Rect b(g[0], g[1], g[2], g[3]);
            b.Transform(fm);
            Matrix m = it.GetGlyphMatrix();
            // Taking the text matrix out again lets the glyph boxes be united along the text's own
            // axes. The corners get the matrix back below, so text rotated by 30 degrees yields a
            // tight rotated quadrilateral and not a larger upright box.
            m.Concat(u);
            b.Transform(m);
            r.Unite(b);
        }
        Matrix e;
        GetMatrix(e);
        // The corners run left bottom, right bottom, right top, left top in the text's axes. After
        // a rotation or mirroring they keep this order, so the first one need not be the lowest or
        // leftmost on the page.
        const Point corners[4] = {Point(r.left, r.bottom), Point(r.right, r.bottom), Point(r.right, r.top),
                                  Point(r.left, r.top)};
        for (int i = 0; i < 4; ++i) fQuad[i] = GOTextBaseMap(GOTextBaseMap(corners[i], t), e);
        fQuadValid = true;
    }
    for (int i = 0; i < 4; ++i) out[i] = fQuad[i];
}

void GOTextBase::GetBoundingBox(Rect& out) const {
    Point quad[4];
    ComputeBoundingQuad(quad);
    Rect r;
    for (const Point& p : quad) r.IncludePoint(p.x, p.y);
    out = r;
}

const GOTypeSet& GOTextBase::GetTypeSet() const { return ClassTypeSet(); }

bool GOTextBase::HitTestGlyphsWith(const GQuad& region, int32_t fillRule, bool stroked, const GOLineState* pen) const {
    // A local line state is filled from the pen, so the fill rule and stroke flag set below never
    // reach the owner's state. Without a pen the default line settings apply.
    GOLineState paint;
    if (pen) {
        paint.SetLineWidth(pen->GetLineWidth());
        paint.SetLineCap(pen->GetLineCap());
        paint.SetLineJoin(pen->GetLineJoin());
        paint.SetMiterLimit(pen->GetMiterLimit());
        paint.SetDash(pen->GetDashArray(), pen->GetDashPhase());
    }
    paint.SetFillRule(fillRule);
    paint.SetStroke(stroked);
    Matrix e;
    GetMatrix(e);
    GOTextIterator it(*this);
    const Matrix fm = it.GetFontMatrix();
    std::vector<GBuffer> contours;
    while (it.Next()) {
        if (const GPathBuffer* outline = it.GetGlyphOutline()) {
            Matrix m = fm;
            m.Concat(it.GetGlyphMatrix());
            m.Concat(e);
            GOTextBaseSplitContours(*outline, contours);
            GTable<const GBuffer*> subPaths;
            // The table holds pointers into contours, so that vector must not be changed before
            // the hit test below has returned. The next glyph refills both.
            for (const GBuffer& c : contours) subPaths.Append(&c);
            if (GOPathGeometry::HitTest(region, subPaths, m, paint, kGOTextBaseOutlineTolerance)) return true;
        } else {
            // A glyph without an outline is tested by its box, so blank areas inside the box count
            // as hits too.
            const double* g = it.GetGlyphBox();
            Rect b(g[0], g[1], g[2], g[3]);
            b.Transform(fm);
            b.Transform(it.GetGlyphMatrix());
            b.Transform(e);
            if (region.ContainsRect(b) || region.IntersectsRect(b, false)) return true;
        }
    }
    return false;
}

bool GOTextBase::HitTestGlyphs(const GQuad& region, bool asClip) const {
    GOTextBase* self = const_cast<GOTextBase*>(this);
    GOContextScope scope(self->GetOwner());
    // A fresh graphics state carries the owner's states only: its own fill
    // rule unless a clip is tested as the nonzero area it clips to.
    GOGraphicsState state;
    // This is a virtual call: a derived class adds its own line state to the text state and matrix
    // set here, and the fill rule, stroke flag and pen used below come from that.
    GetGraphicsState(state);
    int32_t fillRule = state.GetFillType();
    if (asClip && GetTypeSet().Intersects(GOTypeSet(GOClipText::kKind))) fillRule = 2;
    return HitTestGlyphsWith(region, fillRule, state.IsStroked(), state.GetLineState());
}

bool GOTextBase::HitTest(const GQuad& region) const { return HitTestGlyphs(region, false); }

// --- states ---

void GOTextBase::SetGraphicsState(const GOGraphicsState& state) {
    GOTextState* text = state.GetTextState();
    // The new state is referenced before the old one is released. When both are the same object
    // and this is its last holder, the opposite order would destroy it before it is taken again.
    text->AddRef();
    fTextState->Release();
    fTextState = text;
    InvalidateAll();
}

void GOTextBase::GetGraphicsState(GOGraphicsState& out) const {
    out.SetTextState(fTextState);
    // The matrix handed out is the owner's, not the text matrix, which stays with the strings.
    // SetGraphicsState takes only the text state back, so a matrix has to be set by the owner.
    Matrix m;
    GetMatrix(m);
    out.SetMatrix(m);
}

// --- strings ---

void GOTextBase::AddString(const GBuffer& bytes, const Matrix& matrix) {
    fImp->AddString(bytes, matrix);
    // The caches go before Changed runs, so a listener that asks for the box or glyph count gets
    // fresh values.
    InvalidateAll();
    Changed();
}

// Adds space inside or beside string index. In a string of 5 bytes, position 3 leaves 3 bytes at
// index and inserts the other 2 as string index + 1 with the amount in front of them. Position 5
// or more adds the amount to the adjustment of index + 1, and position 0 or less to that of index
// itself. A split moves all later strings up by one, so indices held by the caller must be
// refreshed.
void GOTextBase::InsertAdjustment(int32_t index, int32_t position, double amount) {
    if (position > 0) {
        GBuffer string;
        fImp->GetString(index, string);
        if (position < string.Length()) {
            GBuffer rest(string.Data() + position, string.Length() - position);
            GBuffer head(string.Data(), position);
            fImp->SetString(index, head);
            fImp->InsertString(index + 1, rest, amount);
        } else {
            fImp->SetAdjustment(index + 1, fImp->GetAdjustment(index + 1) + amount);
        }
    } else {
        fImp->SetAdjustment(index, fImp->GetAdjustment(index) + amount);
    }
    // A split string changes what the glyph count depends on only in
    // number of strings, not glyphs; the quadrilateral moves.
    InvalidateQuad();
    Changed();
}

void GOTextBase::AddAdjustment(double amount) {
    fImp->AddAdjustment(amount);
    // An adjustment only moves glyphs, so the glyph count stays valid and just the quadrilateral
    // is dropped.
    InvalidateQuad();
    Changed();
}

double GOTextBase::GetAdjustment(int32_t index) const { return fImp->GetAdjustment(index); }

void GOTextBase::SetAdjustment(int32_t index, double amount) {
    fImp->SetAdjustment(index, amount);
    InvalidateQuad();
    Changed();
}

void GOTextBase::SetTextMatrix(const Matrix& matrix) {
    fImp->SetTextMatrix(matrix);
    InvalidateQuad();
    Changed();
}

const GOTextBase::Matrix& GOTextBase::GetTextMatrix() const { return fImp->GetTextMatrix(); }
int32_t GOTextBase::GetStringCount() const { return fImp->GetStringCount(); }
void GOTextBase::GetString(int32_t index, GBuffer& out) const { fImp->GetString(index, out); }

void GOTextBase::SetString(int32_t index, const GBuffer& bytes) {
    fImp->SetString(index, bytes);
    InvalidateAll();
    Changed();
}

// The caches are dropped when the reference is handed out, not when it is written to, and Changed
// is not called. Finish writing before asking for the box or glyph count again, and announce the
// change separately.
GBuffer& GOTextBase::StringAt(int32_t index) {
    // The caller may change the bytes through the reference.
    InvalidateAll();
    return fImp->StringAt(index);
}

// --- text state ---

void GOTextBase::SetCharSpacing(double value) {
    // The copy must come before the write, or every other text that shares this state would change
    // its spacing too. The setters below follow the same order.
    MakeTextStatePrivate();
    fTextState->SetCharSpacing(value);
    InvalidateQuad();
    Changed();
}

void GOTextBase::SetWordSpacing(double value) {
    MakeTextStatePrivate();
    fTextState->SetWordSpacing(value);
    InvalidateQuad();
    Changed();
}

void GOTextBase::SetHorizontalScaling(double value) {
    MakeTextStatePrivate();
    fTextState->SetHorizontalScaling(value);
    InvalidateQuad();
    Changed();
}

void GOTextBase::SetLeading(double value) {
    MakeTextStatePrivate();
    // Leading affects where a new line starts, not glyphs already placed, so both caches stay
    // valid.
    fTextState->SetLeading(value);
    Changed();
}

void GOTextBase::SetFont(GOFontResource* font) {
    MakeTextStatePrivate();
    fTextState->SetFont(font);
    // The font decides how the bytes split into codes, so a new font can change the glyph count as
    // well as the box.
    InvalidateAll();
    Changed();
}

void GOTextBase::SetFontSize(double value) {
    MakeTextStatePrivate();
    fTextState->SetFontSize(value);
    InvalidateQuad();
    Changed();
}

void GOTextBase::SetRise(double value) {
    MakeTextStatePrivate();
    fTextState->SetRise(value);
    InvalidateQuad();
    Changed();
}

double GOTextBase::GetCharSpacing() const { return fTextState->GetCharSpacing(); }
double GOTextBase::GetWordSpacing() const { return fTextState->GetWordSpacing(); }
// Word spacing as a fraction of the font size: 3 at size 12 gives 0.25. The size must not be zero.
double GOTextBase::GetRelativeWordSpacing() const { return fTextState->GetWordSpacing() * (1 / fTextState->GetFontSize()); }
double GOTextBase::GetHorizontalScaling() const { return fTextState->GetHorizontalScaling(); }
double GOTextBase::GetLeading() const { return fTextState->GetLeading(); }
GOFontResource* GOTextBase::GetFont() const { return fTextState->GetFont(); }
double GOTextBase::GetFontSize() const { return fTextState->GetFontSize(); }
double GOTextBase::GetRise() const { return fTextState->GetRise(); }

// Measures how far the combined matrix stretches the diagonal (1, 1), divided by its own length,
// which blends horizontal and vertical scale into one number. Size 10 under a plain scale of 2
// gives 20; with horizontal scaling 0.5 and otherwise unit matrices it gives about 7.9.
double GOTextBase::GetEffectiveFontSize() const {
    Matrix m(GetHorizontalScaling(), 0, 0, 1, 0, 0);
    m.Concat(GetTextMatrix());
    Matrix e;
    GetMatrix(e);
    m.Concat(e);
    const double s = std::hypot(m.a + m.c, m.b + m.d) / std::sqrt(2.0);
    return s * GetFontSize();
}

// The height of the font's M after all matrices, or 0 without a font. Only the image of the
// vertical unit vector is measured, so a rotation does not change it. A height of 700 with a font
// matrix of 0.001 and size 12 gives 8.4.
double GOTextBase::GetScaledMHeight() const {
    GOFontResource* font = GetFont();
    if (!font) return 0;
    double fm[6];
    font->GetFontMatrix(fm);
    Matrix m(fm[0], fm[1], fm[2], fm[3], fm[4], fm[5]);
    const double size = GetFontSize();
    m.Concat(Matrix(size, 0, 0, size, 0, 0));
    m.Concat(GetTextMatrix());
    Matrix e;
    GetMatrix(e);
    m.Concat(e);
    return std::fabs(font->GetMHeight()) * std::hypot(m.c, m.d);
}

// Reaches the size by scaling the text matrix; the font size in the text state keeps its value.
// Going from 10 to 15 uses a factor of 1.5. A current size of zero cannot be scaled, and a factor
// or matrix that overflows is refused, in each case before anything has changed.
bool GOTextBase::SetEffectiveFontSize(double size) {
    const double current = GetEffectiveFontSize();
    if (current == 0 || !std::isfinite(current) || !std::isfinite(size)) return false;
    const double k = size / current;
    if (!std::isfinite(k)) return false;
    Matrix t(k, 0, 0, k, 0, 0);
    // The scale is applied ahead of the text matrix, so the translation part stays the same and
    // the text grows from its origin.
    t.Concat(GetTextMatrix());
    if (!GOTextBaseFinite(t)) return false;
    SetTextMatrix(t);
    return true;
}

bool GOTextBase::IsVertical() const {
    GOFontResource* font = GetFont();
    return font && font->GetFontType() == GOFontResource::kType0 && font->GetWritingMode() == 1;
}

// Finds where the baseline begins and ends, with the owner's matrix applied. Returns false when no
// usable glyph was found, and the points then do not describe any text.
bool GOTextBase::GetStartAndEndPoints(Point& start, Point& end) const {
    GOTextIterator it(*this);
    const Matrix fm = it.GetFontMatrix();
    Matrix m1, m2;
    bool found = false;
    start = Point(0, 0);
    end = Point(0, 0);
    // The vertical path needs the composite font's CID lookup and vertical metrics. Any other font
    // goes through the horizontal path.
    auto* type0 = IsVertical() ? dynamic_cast<GOType0FontResource*>(GetFont()) : nullptr;
    if (type0) {
        bool lastKnown = false;
        uint32_t lastCID = 0;
        while (it.Next()) {
            GBuffer bytes;
            it.GetCodeBytes(bytes);
            GFCMapCID::Code code{0, bytes.Length()};
            // The code bytes are joined with the first one highest: 0x01 then 0x2C gives 0x012C,
            // or 300.
            for (int32_t i = 0; i < bytes.Length(); ++i) code.value = (code.value << 8) | bytes[i];
            uint32_t cid = 0;
            lastKnown = type0->GetCID(code, cid);
            lastCID = cid;
            // Only the first glyph with a known CID sets the start; unknown ones before it are
            // passed over.
            if (lastKnown && !found) {
                double vx, vy, w1;
                type0->GetVerticalMetrics(cid, vx, vy, w1);
                start = GOTextBaseMap(Point(vx, vy), fm);
                m1 = it.GetGlyphMatrix();
                found = true;
            }
            m2 = it.GetGlyphMatrix();
        }
        if (found) {
            if (lastKnown) {
                double vx, vy, w1;
                type0->GetVerticalMetrics(lastCID, vx, vy, w1);
                // Adding the vertical advance w1 to the position vector reaches the far end of the
                // last glyph and not just its beginning.
                end = GOTextBaseMap(Point(vx, vy + w1), fm);
            } else {
                // The last code has no CID and so no advance to add, so the end falls back to the
                // start. Its matrix must be replaced as well, or the same point would be mapped to
                // two places.
                end = start;
                m2 = m1;
            }
        }
    } else {
        double w = 0;
        while (it.Next()) {
            if (!found) {
                start = GOTextBaseMap(Point(0, 0), fm);
                m1 = it.GetGlyphMatrix();
                found = true;
            }
            w = it.GetGlyphWidth();
            m2 = it.GetGlyphMatrix();
        }
        // The glyph width is added after the font matrix, not mapped through it, so it is used as
        // already scaled.
        if (found) end = Point(fm.e + w, fm.f);
    }
    Matrix e;
    GetMatrix(e);
    start = GOTextBaseMap(GOTextBaseMap(start, m1), e);
    end = GOTextBaseMap(GOTextBaseMap(end, m2), e);
    return found;
}

int32_t GOTextBase::GetGlyphCount() const {
    // A negative count means not yet counted. Zero is a valid cached result for a text without
    // glyphs.
    if (fGlyphCount < 0) {
        int32_t count = 0;
        GOTextIterator it(*this);
        while (it.Next()) ++count;
        fGlyphCount = count;
    }
    return fGlyphCount;
}

// --- font replacement ---

bool GOTextBase::ReplaceFont(GOFontResource* font, bool ignoreMissingGlyphs, bool keepWidth, int32_t& status) {
    status = kReplaceFontOK;
    const GEncoding* from = FontEncoding(GetFont());
    const GEncoding* to = FontEncoding(font);
    const int32_t count = GetStringCount();
    std::vector<GBuffer> converted(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        GBuffer bytes;
        GetString(i, bytes);
        GBuffer& out = converted[static_cast<size_t>(i)];
        // A null new font has no encoding and stops here, so it is not dereferenced by the glyph
        // check below.
        if (!from || !to || GString(bytes, from).ConvertTo(out, to) != kEncodingExact) {
            // Which half fails: the old codes to Unicode, or Unicode to the
            // new codes.
            GBuffer unicode;
            if (from && from->ToUnicode(bytes, GUnicodeEncoding::Instance(), unicode) == kEncodingExact) {
                GBuffer back;
                if (!to || GString(unicode, GUnicodeEncoding::Instance()).ConvertTo(back, to) != kEncodingExact)
                    status = kReplaceFontNotFromUnicode;
            } else {
                status = kReplaceFontNotToUnicode;
            }
            return false;
        }
        if (!ignoreMissingGlyphs && font->HasMissingGlyphs(out)) {
            status = kReplaceFontMissingGlyphs;
            return false;
        }
    }
    Rect oldBox;
    GetBoundingBox(oldBox);
    // Holds a reference to the old font, because SetFont may drop the last other one before the
    // font is put back.
    GSharedObject<GOFontResource> oldFont(GetFont());
    std::vector<GBuffer> oldStrings;
    if (keepWidth) {
        for (int32_t i = 0; i < count; ++i) {
            oldStrings.emplace_back();
            GetString(i, oldStrings.back());
        }
    }
    SetFont(font);
    // SetFont and each SetString call Changed, so a listener can see the new font together with
    // strings still in the old codes.
    for (int32_t i = 0; i < count; ++i) SetString(i, converted[static_cast<size_t>(i)]);
    Rect newBox;
    GetBoundingBox(newBox);
    const GEngineTolerance t = GGetEngineTolerance();
    if (!GIsEqualDouble(GOTextBaseWidth(oldBox), GOTextBaseWidth(newBox), 5, t.relative)) {
        status = kReplaceFontWidthChanged;
        if (keepWidth) {
            // Restores the font and all strings through the same setters. The status keeps telling
            // that the width was the reason.
            SetFont(oldFont.Get());
            for (int32_t i = 0; i < count; ++i) SetString(i, oldStrings[static_cast<size_t>(i)]);
            return false;
        }
    }
    return true;
}

bool GOTextBase::ReplaceFontIgnoring(GOFontResource* font, bool ignoreMissingGlyphs, int32_t& status) {
    return ReplaceFont(font, ignoreMissingGlyphs, false, status);
}

bool GOTextBase::ReplaceFontStrict(GOFontResource* font, int32_t& status) { return ReplaceFont(font, false, false, status); }

// Both conversion failures use the same message with its two inserts exchanged, so a change to
// that text affects both directions. Success and unknown codes give an empty string.
void GetReplaceFontStatusText(int32_t status, GString& out) {
    out.Clear();
    switch (status) {
    case GOTextBase::kReplaceFontMissingGlyphs:
        out = GStringTable::GetString(1114001);
        break;
    case GOTextBase::kReplaceFontNotToUnicode:
        out = GStringTable::GetString(1114007);
        out.Substitute(GStringTable::GetString(1114008), GStringTable::GetString(1114009));
        break;
    case GOTextBase::kReplaceFontNotFromUnicode:
        out = GStringTable::GetString(1114007);
        out.Substitute(GStringTable::GetString(1114009), GStringTable::GetString(1114008));
        break;
    case GOTextBase::kReplaceFontWidthChanged:
        out = GStringTable::GetString(1114019);
        break;
    default:
        break;
    }
}

// --- visiting ---

void GOTextBase::AcceptFont(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    // Asking first spares the walk into the font when the strategy wants none of the kinds found
    // there.
    if (!strategy->WantsObject(GOTextBaseFontKinds())) return;
    fTextState->AcceptFont(visitor);
}

// Does nothing by itself; an owner such as GOText overrides it to pass the notice on.
void GOTextBase::Changed() {}

// --- non-virtual helpers ---

void GOTextBase::GetBytes(GBuffer& out) const {
    // The strings are joined without separators, so the adjustments and string boundaries cannot
    // be recovered from the result.
    out.Clear();
    GBuffer string;
    for (int32_t i = 0; i < GetStringCount(); ++i) {
        GetString(i, string);
        out.Append(string);
    }
}

bool GOTextBase::GetText(GString& out) const {
    GBuffer bytes;
    GetBytes(bytes);
    const GEncoding* encoding = FontEncoding(GetFont());
    if (!encoding) return true;
    GBuffer unicode;
    if (encoding->ToUnicode(bytes, GUnicodeEncoding::Instance(), unicode) == kEncodingExact)
        out = GString(bytes, encoding);
    return true;
}

void GOTextBase::AppendWithAdjustment(const GBuffer& bytes, double amount) {
    // The adjustment has to go in first so that it lies between the existing text and the new
    // bytes. Changed runs twice, once for each step.
    AddAdjustment(amount);
    AddString(bytes, Matrix());
}

// The factor is resolved against the font size at the time of the call: 0.25 at size 12 stores 3.
// Set the font size first, since a later change leaves the stored 3 as it is.
void GOTextBase::SetRelativeCharSpacing(double value) { SetCharSpacing(value * GetFontSize()); }
void GOTextBase::SetRelativeWordSpacing(double value) { SetWordSpacing(value * GetFontSize()); }
double GOTextBase::GetRelativeCharSpacing() const { return GetCharSpacing() * (1 / GetFontSize()); }

bool GOTextBase::DependsOnToUnicode() const {
    // Only composite fonts whose codes are their CIDs can carry text that
    // only a Unicode map explains; the font side does not read such maps
    // yet, so no text depends on one.
    return false;
}
