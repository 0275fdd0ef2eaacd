#include "GOTextIterator.h"

#include "GEncoding.h"
#include "GException.h"
#include "GFFont.h"
#include "GNumerics.h"
#include "GOCompositeTextIteratorImp.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOTextBase.h"
#include "GOTextState.h"
#include "GOType0FontResource.h"
#include "GUnicodeEncoding.h"

namespace {

bool GOTextIterIsZero(double value) {
    const GEngineTolerance t = GGetEngineTolerance();
    return GIsEqualDouble(value, 0, t.tolerance, t.relative);
}

}  // namespace

void GOAppendGlyphOutline(const std::vector<GFPathOp>& ops, GPathBuffer& out) {
    for (const GFPathOp& op : ops) {
        switch (op.kind) {
        case GFPathOp::kMove:
            out.AppendMoveTo(GPointBase<double>(op.pts[0], op.pts[1]));
            break;
        case GFPathOp::kLine:
            out.AppendLineTo(GPointBase<double>(op.pts[0], op.pts[1]));
            break;
        case GFPathOp::kCubic:
            out.AppendCurveTo(GPointBase<double>(op.pts[0], op.pts[1]), GPointBase<double>(op.pts[2], op.pts[3]),
                              GPointBase<double>(op.pts[4], op.pts[5]));
            break;
        case GFPathOp::kClose:
            out.AppendClose();
            break;
        }
    }
}

// --- GOTextIteratorImp ---

GOTextIteratorImp::GOTextIteratorImp(const GOTextBase& text) : fText(text), fFont(text.GetFont()) {
    fStringCount = text.GetStringCount();
    fTextMatrix = text.GetTextMatrix();
    const GOTextState* state = text.GetTextState();
    fFontSize = state->GetFontSize();
    fCharSpacing = state->GetCharSpacing();
    fWordSpacing = state->GetWordSpacing();
    fHorizontalScaling = state->GetHorizontalScaling();
    fRise = state->GetRise();
    if (fFont) {
        double m[6];
        fFont->GetFontMatrix(m);
        fFontMatrix = Matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    }
    fWidthFactor = fFontMatrix.a + fFontMatrix.c;
    fSizeMatrix = Matrix(fFontSize * fHorizontalScaling, 0, 0, fFontSize, 0, fRise);
}

GOTextIteratorImp::~GOTextIteratorImp() = default;

bool GOTextIteratorImp::Next() { return false; }
const GPathBuffer* GOTextIteratorImp::GetGlyphOutline() { return nullptr; }
void GOTextIteratorImp::GetCodeBytes(GBuffer& out) const { out.Clear(); }
bool GOTextIteratorImp::IsGlyphMissing() { return true; }
bool GOTextIteratorImp::HasSplitError() const { return false; }
int32_t GOTextIteratorImp::GetPositionInString() const { return -1; }
void GOTextIteratorImp::ApplyStringAdjustment() {}
void GOTextIteratorImp::MeasureGlyphBox() {}

int32_t GOTextIteratorImp::GetUnicode() {
    GBuffer bytes;
    GetCodeBytes(bytes);
    if (bytes.IsEmpty() || !fFont) return -1;
    const GEncoding* encoding = fFont->GetTextEncoding();
    if (!encoding) return -1;
    GBuffer unicode;
    if (encoding->ToUnicode(bytes, GUnicodeEncoding::Instance(), unicode) != kEncodingExact) return -1;
    if (unicode.Length() < 2) return -1;
    const uint8_t* u = unicode.Data();
    uint32_t value = static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8);
    // A surrogate pair gives the code point it stands for.
    if (value >= 0xD800 && value < 0xDC00 && unicode.Length() >= 4) {
        uint32_t low = static_cast<uint32_t>(u[2]) | (static_cast<uint32_t>(u[3]) << 8);
        if (low >= 0xDC00 && low < 0xE000) value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
    }
    return static_cast<int32_t>(value);
}

bool GOTextIteratorImp::NextString() {
    do {
        ++fStringIndex;
        if (fStringIndex >= fStringCount) {
            fStringIndex = fStringCount;
            fString.Clear();
            return false;
        }
        fText.GetString(fStringIndex, fString);
        ApplyStringAdjustment();
    } while (fString.IsEmpty());
    return true;
}

// --- GOSimpleTextIteratorImp ---

GOSimpleTextIteratorImp::GOSimpleTextIteratorImp(const GOTextBase& text) : GOTextIteratorImp(text) {}

GOSimpleTextIteratorImp::~GOSimpleTextIteratorImp() = default;

void GOSimpleTextIteratorImp::ReadGlyph() {
    fGlyphWidth = static_cast<GOSimpleFontResource*>(fFont)->GetWidth(fCode) * fWidthFactor;
    fGlyphBoxKnown = false;
}

void GOSimpleTextIteratorImp::MeasureGlyphBox() {
    auto* font = static_cast<GOSimpleFontResource*>(fFont);
    double box[4] = {0, 0, 0, 0};
    try {
        if (!font->GetGlyphBox(fCode, box)) {
            for (double& v : box) v = 0;
        }
    } catch (GException&) {
        // A glyph the program cannot measure has an empty box; the walk
        // goes on with its width.
        for (double& v : box) v = 0;
    }
    for (int i = 0; i < 4; ++i) fGlyphBox[i] = box[i];
}

bool GOSimpleTextIteratorImp::Next() {
    if (fStringIndex != -1) {
        if (fStringIndex >= fStringCount) return false;
        const double tx = (fGlyphWidth * fFontSize + fCharSpacing + (fCode == 32 ? fWordSpacing : 0)) *
                          fHorizontalScaling;
        fTextMatrix.PreConcat(Matrix(1, 0, 0, 1, tx, 0));
        ++fPosition;
        if (fPosition < fString.Length()) {
            fCode = fString[fPosition];
            fAdjustment = 0;
            ReadGlyph();
            return true;
        }
    }
    if (!NextString()) return false;
    fPosition = 0;
    fCode = fString[0];
    ReadGlyph();
    return true;
}

void GOSimpleTextIteratorImp::ApplyStringAdjustment() {
    fAdjustment = fText.GetAdjustment(fStringIndex);
    if (GOTextIterIsZero(fAdjustment)) return;
    const double tx = -(fAdjustment * 0.001 * fFontSize * fHorizontalScaling);
    fTextMatrix.PreConcat(Matrix(1, 0, 0, 1, tx, 0));
}

const GPathBuffer* GOSimpleTextIteratorImp::GetGlyphOutline() {
    if (fPosition < 0 || fStringIndex >= fStringCount) return nullptr;
    if (fCode != fOutlineCode) {
        fOutlineCode = fCode;
        fOutline.Clear();
        std::vector<GFPathOp> ops;
        try {
            if (static_cast<GOSimpleFontResource*>(fFont)->GetGlyphOutline(fCode, ops))
                GOAppendGlyphOutline(ops, fOutline);
        } catch (GException&) {
            // A broken program gives glyphs without outlines, not a failed walk.
            fOutline.Clear();
        }
    }
    return fOutline.IsEmpty() ? nullptr : &fOutline;
}

void GOSimpleTextIteratorImp::GetCodeBytes(GBuffer& out) const {
    out.Clear();
    if (fPosition >= 0 && fStringIndex < fStringCount) out.AppendByte(static_cast<uint8_t>(fCode));
}

bool GOSimpleTextIteratorImp::IsGlyphMissing() {
    return static_cast<GOSimpleFontResource*>(fFont)->IsGlyphMissing(fCode);
}

// --- GOTextIterator ---

GOTextIterator::GOTextIterator(const GOTextBase& text) {
    GOFontResource* font = text.GetFont();
    if (font && font->GetTypeSet().Intersects(GOTypeSet(GOType0FontResource::kKind)) &&
        dynamic_cast<GOType0FontResource*>(font))
        fImp = new GOCompositeTextIteratorImp(text);
    else if (font && font->GetTypeSet().Intersects(GOTypeSet(GOSimpleFontResource::kKind)) &&
             dynamic_cast<GOSimpleFontResource*>(font))
        fImp = new GOSimpleTextIteratorImp(text);
    else
        fImp = new GOTextIteratorImp(text);
}

GOTextIterator::~GOTextIterator() { delete fImp; }

const GOTextIterator::Matrix& GOTextIterator::GetGlyphMatrix() {
    Matrix m = fImp->fOffsetMatrix;
    m.Concat(fImp->fSizeMatrix);
    m.Concat(fImp->fTextMatrix);
    fImp->fGlyphMatrix = m;
    return fImp->fGlyphMatrix;
}

bool GOTextIterator::GetText(GString& out) const {
    GBuffer bytes;
    fImp->GetCodeBytes(bytes);
    const GEncoding* encoding = fImp->fFont ? fImp->fFont->GetTextEncoding() : nullptr;
    if (encoding && !bytes.IsEmpty()) {
        GBuffer unicode;
        if (encoding->ToUnicode(bytes, GUnicodeEncoding::Instance(), unicode) == kEncodingExact) {
            out = GString(bytes, encoding);
            return true;
        }
    }
    out.Clear();
    return false;
}
