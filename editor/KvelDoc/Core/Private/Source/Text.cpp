#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "ChangeReports.h"
#include "ContentClasses.h"
#include "CopyContext.h"
#include "FontError.h"
#include "FontManager.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOFontResource.h"
#include "GOText.h"
#include "GOTextImp.h"
#include "GOTextIterator.h"
#include "GOType0FontResource.h"
#include "PathBuilder.h"

namespace KvelDoc {

namespace {

using Transformation = KvelObj::Transformation;

// A quotient that is no spacing when the divisor is 0 or the result is not
// finite ("Tf 0", a font matrix with a = 0, a huge size).
double SpacingRatio(double value, double divisor) {
    if (divisor == 0) return 0;
    const double ratio = value / divisor;
    return std::isfinite(ratio) ? ratio : 0;
}

Transformation TextTranslation(double x, double y) { return Transformation(1, 0, 0, 1, x, y); }

// The font's matrix with its translation in the units of its linear part
// (the font reports it in thousandths).
Transformation FontMatrixOf(const Text::FontRef& font) {
    if (!font) return Transformation(0.001, 0, 0, 0.001, 0, 0);
    Transformation m = font->GetFontMatrix();
    m.tx /= 1000;
    m.ty /= 1000;
    return m;
}

// A map of text space (translations in points) applied to editor geometry.
Transformation InEditorUnits(Transformation m) {
    m.tx *= 1000;
    m.ty *= 1000;
    return m;
}

Text::CopyHook& TextCopyHook() {
    static Text::CopyHook hook = [](Text&, const Text&) {};
    return hook;
}

// The variant of the font in a font list: the horizontal copy of a vertical
// font, or back the vertical font a horizontal copy was made from (only a
// registered copy has a vertical source; any other horizontal font gives
// none).
Text::FontRef FontVariantIn(KvelFont::FontManager& fonts, const Text::FontRef& font, int32_t mode) {
    if (mode == KvelFont::Font::kHorizontal) return fonts.GetHorizontalFont(font, false);
    const Text::FontRef source = fonts.GetHorizontalFont(font, true);
    return source && source->GetWritingMode() == mode ? source : Text::FontRef();
}

// The document's font for a font of another list: its own font for the same
// dictionary, or for an equal one, or for a copy made in the document; the
// font itself when it is already the document's or cannot be taken in.
Text::FontRef FontOfDocument(Document& document, const Text::FontRef& font) {
    if (!font) return font;
    KvelFont::FontManager& fonts = document.GetFontManager();
    if (font->GetManager() == &fonts) return font;
    try {
        const Text::FontRef own = fonts.GetEquivalentFont(*font);
        return own ? own : font;
    } catch (const GException&) {
        return font;
    }
}

// A font already of the mode is its own variant. A text of a document finds
// the variant in the document's font list, which takes in a font of another
// list first; a text of no document asks the font's own manager.
Text::FontRef DefaultFontVariant(Document* document, const Text::FontRef& font, int32_t mode) {
    if (!font) return font;
    if (font->GetWritingMode() == mode) return font;
    if (document != nullptr) {
        const Text::FontRef own = FontOfDocument(*document, font);
        if (own->GetWritingMode() == mode) return own;
        return FontVariantIn(document->GetFontManager(), own, mode);
    }
    if (font->GetManager() == nullptr) return Text::FontRef();
    return FontVariantIn(*font->GetManager(), font, mode);
}

Text::FontVariantFinder& TextFontVariantFinder() {
    static Text::FontVariantFinder finder = &DefaultFontVariant;
    return finder;
}

// The union of boxes, those without area included (a box is never empty
// only for lack of width or height).
class TextBoxSpan {
public:
    void Add(const KvelObj::Rectangle& r) {
        const int64_t right = r.Right(), top = r.Top();
        if (!fAny) {
            fLeft = r.x;
            fBottom = r.y;
            fRight = right;
            fTop = top;
            fAny = true;
            return;
        }
        fLeft = std::min<int64_t>(fLeft, r.x);
        fBottom = std::min<int64_t>(fBottom, r.y);
        fRight = std::max(fRight, right);
        fTop = std::max(fTop, top);
    }
    KvelObj::Rectangle Get() const {
        if (!fAny) return KvelObj::Rectangle();
        const auto clamp = [](int64_t v) {
            return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
        };
        return KvelObj::Rectangle::FromCorners(clamp(fLeft), clamp(fTop), clamp(fRight), clamp(fBottom));
    }

private:
    bool fAny = false;
    int64_t fLeft = 0, fBottom = 0, fRight = 0, fTop = 0;
};

// Whole numbers, halves away from zero; what is not finite is 0.
double RoundMeasure(double value) { return std::isfinite(value) ? std::round(value) : 0; }

}  // namespace

Text::Text(const Glyphs& glyphs, const FontRef& font, double fontSize)
    : fGlyphs(glyphs), fFont(font), fFontSize(fontSize) {
    GeometryChanged();
}

Text::Text(const Text& source, CopyContext& context)
    : Strokable(source, context),
      fGlyphs(source.fGlyphs),
      fTextModuleFlag(source.fTextModuleFlag),
      fFontErrorReported(source.fFontErrorReported),
      fFont(source.fFont),
      fFontSize(source.fFontSize),
      fFirstByte(source.fFirstByte),
      fLeading(source.fLeading),
      fRise(source.fRise),
      fCharacterSpacing(source.fCharacterSpacing),
      fWordSpacing(source.fWordSpacing),
      fTextMatrix(source.fTextMatrix),
      fSecondByte(source.fSecondByte),
      fTextModuleMeasure(source.fTextModuleMeasure),
      fChanged(source.fChanged),
      fWritingMode(source.fWritingMode),
      fWritingModeOverride(source.fWritingModeOverride) {
    // A copy into a document takes that document's font.
    if (Document* target = context.GetTargetDocument()) fFont = FontOfDocument(*target, fFont);
    // The copy's glyph outlines are made anew: the source's came along with
    // the children's copy.
    for (KvelDB::Object* at = head; at != nullptr;) {
        KvelDB::Object* next = at->next;
        if ((at->flags & KvelDB::kContent) == 0) KvelDB::objdel(at);
        at = next;
    }
    TextCopyHook()(*this, source);
    GeometryChanged();
}

void Text::SetTextCopyHook(const CopyHook& hook) { TextCopyHook() = hook; }
void Text::SetFontVariantFinder(const FontVariantFinder& finder) { TextFontVariantFinder() = finder; }

Document* Text::GetDocument() const { return GetContent() != nullptr ? GetContent()->GetDocument() : nullptr; }

int32_t Text::GetWritingMode() const {
    if (IsWritingModeOverridden()) return fWritingMode;
    return fFont ? static_cast<int32_t>(fFont->GetWritingMode()) : 0;
}

bool Text::IsWritingModeOverridden() const {
    return fWritingModeOverride && fFont && static_cast<int32_t>(fFont->GetWritingMode()) != fWritingMode;
}

void Text::SetGlyphs(const Glyphs& glyphs) {
    if (glyphs == fGlyphs) {
        // Flags are not part of the equality, yet they are the caller's.
        for (size_t i = 0; i < glyphs.size(); ++i) fGlyphs[i].flags = glyphs[i].flags;
        return;
    }
    fGlyphs = glyphs;
    ResetLayout();
}

void Text::SetFont(const FontRef& font) {
    if (font == fFont) return;
    fFont = font;
    ResetLayout();
}

#define KVELDOC_TEXT_SETTER(Name, field) \
    void Text::Name(double value) {      \
        if (value == field) return;      \
        field = value;                   \
        ResetLayout();                   \
    }
KVELDOC_TEXT_SETTER(SetFontSize, fFontSize)
KVELDOC_TEXT_SETTER(SetLeading, fLeading)
KVELDOC_TEXT_SETTER(SetRise, fRise)
KVELDOC_TEXT_SETTER(SetCharacterSpacing, fCharacterSpacing)
KVELDOC_TEXT_SETTER(SetWordSpacing, fWordSpacing)
#undef KVELDOC_TEXT_SETTER

void Text::SetGlyphFlags(size_t index, uint32_t flags) {
    if (index < fGlyphs.size()) fGlyphs[index].flags = flags;
}

void Text::SetTextModuleMeasure(double value) {
    if (value == fTextModuleMeasure) return;
    fTextModuleMeasure = value;
    fTextModuleFlag = true;
}

void Text::SetTextMatrix(const Transformation& matrix) {
    if (matrix == fTextMatrix) return;
    fTextMatrix = matrix;
    fGlyphTransformations.clear();
    fTextBox = KvelObj::Rectangle();
    fGlyphGeometryOutOfDate = true;
    InvalidateBoundingBoxes();
    GeometryChanged();
    ReportGeometryChanged(this);
}

Transformation Text::GetObjectTransformation() const {
    Transformation m = GetTransformation();
    m *= fTextMatrix;
    if (IsWritingModeOverridden()) m *= GetWritingModeCompensation();
    return m;
}

void Text::SetObjectTransformation(const Transformation& m) {
    Transformation matrix = GetTransformation().Inverse();
    matrix *= m;
    if (IsWritingModeOverridden()) matrix *= GetWritingModeCompensation().Inverse();
    SetTextMatrix(matrix);
}

Transformation Text::GetPageTransformation() const {
    Transformation m = GetAbsoluteTransformation();
    m *= fTextMatrix;
    if (IsWritingModeOverridden()) m *= GetWritingModeCompensation();
    return m;
}

Transformation Text::GetWritingModeCompensation() const {
    if (fGlyphs.empty() || !fFont) return Transformation();
    const Transformation g = FontMatrixOf(fFont);
    // Advances and ascent in em; the font reports thousandths of its glyph
    // units.
    const double emPerUnit = g.a / 1000;
    const double d0 = fGlyphs.front().adjustment;
    double x = 0;
    for (const GlyphRecord& glyph : fGlyphs) {
        const int32_t halved = fFont->GetGlyphWidth(glyph.code) / 2;
        x += halved * emPerUnit + glyph.adjustment / 2;
    }
    x -= d0;
    const double y = fFont->GetMeasuredAscent() * (g.d / 1000) + d0;
    // The font's matrix taken per em (an ordinary font's is the identity).
    const double scale = std::fabs(g.a) > 0 ? 1 / std::fabs(g.a) : 0;
    const double s = fFontSize;
    double px = s * ((g.a * x + g.c * y) * scale + g.tx);
    double py = s * ((g.b * x + g.d * y) * scale + g.ty);
    if (!std::isfinite(px) || !std::isfinite(py)) px = py = 0;
    if (fWritingMode == KvelFont::Font::kVertical) return TextTranslation(1000 * px, 1000 * py);
    return TextTranslation(-1000 * px, -1000 * py);
}

void Text::SetWritingMode(int32_t mode) {
    if (fFont) {
        // A text of no document takes its variant from the scratch
        // document's fonts, when there is one.
        Document* document = GetDocument();
        if (document == nullptr) document = Document::GetScratchDocument();
        FontRef variant;
        try {
            variant = TextFontVariantFinder()(document, fFont, mode);
        } catch (const GException&) {
            // The font could not be taken into the document's fonts: it
            // stays, and its glyphs are compensated.
            ReportFontFailure();
        }
        if (variant) SetFont(variant);
    }
    fWritingModeOverride = fFont && static_cast<int32_t>(fFont->GetWritingMode()) != mode;
    fWritingMode = mode;
    ResetLayout();
}

void Text::SetChanged(uint32_t flags) {
    fChanged |= flags;
    if ((flags & 1) != 0) ReportTextChanged(this);
}

void Text::ResetLayout() {
    fGlyphGeometryOutOfDate = true;
    fTextModuleFlag = true;
    fGlyphTransformations.clear();
    fTextBox = KvelObj::Rectangle();
    fGlyphCheckDone = false;
    InvalidateBoundingBoxes();
    Changed(2);
    GeometryChanged();
    ReportGeometryChanged(this);
}

const std::vector<Transformation>& Text::GetGlyphTransformations() {
    if (fGlyphTransformations.empty()) LayoutGlyphs();
    return fGlyphTransformations;
}

Transformation Text::GetGlyphTransformation(size_t index) {
    const std::vector<Transformation>& laid = GetGlyphTransformations();
    // The engine may have given fewer glyphs than there are records: the
    // last position laid out stands for the rest.
    Transformation t = laid[std::min(index, laid.size() - 1)];
    if (!IsWritingModeOverridden()) return t;
    const Transformation g = FontMatrixOf(fFont);
    if (index == fGlyphs.size() && index > 0) {
        const KvelFont::CharacterCode& first = fGlyphs.front().code;
        t = laid.front();
        if (fWritingMode == KvelFont::Font::kVertical) {
            t *= TextTranslation(0, fFont->GetVerticalAdvance(first) / 1000.0);
            Transformation moved = TextTranslation(0, fCharacterSpacing);
            moved *= t;
            t = moved;
        } else {
            t *= TextTranslation(fFont->GetGlyphWidth(first) / 1000.0, 0);
            Transformation moved = TextTranslation(fCharacterSpacing, 0);
            moved *= t;
            t = moved;
        }
    }
    if (!fGlyphs.empty()) {
        const double d0 = SpacingRatio(fGlyphs.front().adjustment, g.a);
        t *= TextTranslation(d0, -d0);
    }
    return t;
}

void Text::LayoutGlyphs() {
    fGlyphTransformations.clear();
    const Transformation g = FontMatrixOf(fFont);
    const double s = fFontSize;
    // Em space to text space at the start of the text.
    Transformation em(s, 0, 0, s, 0, fRise);
    if (!fFont || fGlyphs.empty()) {
        Transformation start = em;
        start *= g;
        fGlyphTransformations.push_back(start);
        return;
    }
    const bool vertical = fFont->GetWritingMode() == KvelFont::Font::kVertical;
    const KvelFont::CharacterCode space = fFont->GetSpaceCode();
    const bool synthesised = fFont->HasNoSpaceGlyph();
    const double characterSpacing = SpacingRatio(fCharacterSpacing, s);
    const double wordSpacing = SpacingRatio(fWordSpacing, s);
    const double emPerUnit = (vertical ? g.d : g.a) / 1000;

    std::unique_ptr<GOText> engineText(new GOText());
    FillEngineText(*this, *engineText);
    GOTextIterator glyphs(*engineText);
    fGlyphTransformations.reserve(fGlyphs.size() + 1);
    double advance = 0;
    for (const GlyphRecord& record : fGlyphs) {
        const bool isSpace = record.code == space;
        if (synthesised && isSpace) {
            const double step = advance - record.adjustment;
            Transformation moved = em;
            moved *= vertical ? TextTranslation(0, step) : TextTranslation(step, 0);
            em = moved;
        } else {
            if (!glyphs.Next()) break;
            const GMatrixBase<double>& m = glyphs.GetGlyphMatrix();
            em = Transformation(m.a, m.b, m.c, m.d, m.e, m.f);
        }
        Transformation placed = em;
        placed *= g;
        fGlyphTransformations.push_back(placed);
        const int32_t units = vertical ? fFont->GetVerticalAdvance(record.code) : fFont->GetGlyphWidth(record.code);
        advance = units * emPerUnit + characterSpacing + (isSpace ? wordSpacing : 0);
        if (!std::isfinite(advance)) advance = 0;
    }
    Transformation end = em;
    end *= vertical ? TextTranslation(0, advance) : TextTranslation(advance, 0);
    end *= g;
    fGlyphTransformations.push_back(end);
}

Transformation Text::GlyphToObject(size_t index) {
    Transformation m = fTextMatrix;
    m *= InEditorUnits(GetGlyphTransformation(index));
    return m;
}

void Text::ReportErrorToDocument(const KvelSys::Core::Error& error) {
    if (Document* document = GetDocument()) document->GetErrorAggregator().Report(error);
}

void Text::CheckGlyphs() {
    if (fGlyphCheckDone || fFontErrorReported || !fFont) return;
    fGlyphCheckDone = true;
    for (const GlyphRecord& glyph : fGlyphs) {
        if (fFont->HasGlyph(glyph.code)) continue;
        if (GetDocument() != nullptr) {
            ReportErrorToDocument(FontError(*fFont, FontError::kMissingFontData));
            fFontErrorReported = true;
        }
        return;
    }
}

void Text::BuildGlyphOutlines() {
    for (KvelDB::Object* at = head; at != nullptr;) {
        KvelDB::Object* next = at->next;
        if ((at->flags & kGlyphSource) != 0 && (at->flags & KvelDB::kContent) == 0) KvelDB::objdel(at);
        at = next;
    }
    fGlyphGeometryOutOfDate = false;
    fSourceOutlinesBuilt = true;
    if (!fFont) {
        GeometryChanged();
        return;
    }
    try {
        for (size_t i = 0; i < fGlyphs.size(); ++i) {
            const KvelObj::Compound* outline = nullptr;
            try {
                outline = fFont->GetGlyphOutline(fGlyphs[i].code);
            } catch (const KvelSys::Core::uni16string&) {
                // The engine's message of a glyph program it cannot read.
                ReportFontFailure();
                continue;
            }
            if (outline == nullptr || KvelObj::GetBoundingRectangle(outline).IsEmpty()) continue;
            std::unique_ptr<KvelObj::Compound> placed(KvelObj::TransformCompound(GlyphToObject(i), outline));
            if (placed->IsEmpty() || KvelObj::GetBoundingRectangle(placed.get()).IsEmpty()) continue;
            placed->flags |= kGlyphSource | KvelObj::OutlineKindFlags(1);
            KvelDB::objapp(this, placed.release());
        }
    } catch (const std::exception&) {
        // Glyphs placed outside the coordinate range (or a font that cannot
        // give them): what was placed stays, the text's font is reported.
        ReportFontFailure();
    }
    GeometryChanged();
}

void Text::ReportFontFailure() {
    if (fFontErrorReported || !fFont) return;
    if (GetDocument() == nullptr) return;
    ReportErrorToDocument(FontError(*fFont, 2));
    fFontErrorReported = true;
}

bool Text::PrepareOutlines(int32_t kind, double precision) {
    CheckGlyphs();
    if (fGlyphGeometryOutOfDate) BuildGlyphOutlines();
    if (kind == 1) return true;
    return Strokable::PrepareOutlines(kind, precision);
}

KvelObj::Rectangle Text::ComputeTextBox() {
    KvelObj::Rectangle box;
    if (!fFont) return box;
    try {
        // The engine's vertical layout puts each glyph's own origin where
        // its position vector says, while the font gives a vertical glyph's
        // box (and its font box) about that vector: each box goes back by
        // the vector of the glyph whose place it takes.
        const bool vertical = fFont->GetWritingMode() == KvelFont::Font::kVertical;
        const bool synthesised = fFont->HasNoSpaceGlyph();
        const KvelFont::CharacterCode space = fFont->GetSpaceCode();
        KvelObj::Point origin;
        std::vector<KvelObj::Point> origins;
        origins.reserve(fGlyphs.size());
        for (const GlyphRecord& glyph : fGlyphs) {
            if (vertical && !(synthesised && glyph.code == space)) origin = fFont->GetVerticalOrigin(glyph.code);
            origins.push_back(origin);
        }
        const auto placed = [this, &origins](size_t index, const KvelObj::Rectangle& r) {
            if (origins.empty()) return GlyphToObject(index).Apply(r);
            const size_t at = IsWritingModeOverridden() && index == origins.size() ? 0 : std::min(index, origins.size() - 1);
            return GlyphToObject(index).Apply(r.Offset(origins[at]));
        };
        // A font without a box still spans from the first glyph to the
        // place after the last.
        TextBoxSpan span;
        const KvelObj::Rectangle fontBox = fFont->GetFontBBox();
        span.Add(placed(0, fontBox));
        span.Add(placed(fGlyphs.size(), fontBox));
        // Each code's box is asked of the font once: a composite font reads
        // its glyph program for every box it gives.
        std::map<KvelFont::CharacterCode, KvelObj::Rectangle> glyphBoxes;
        for (size_t i = 0; i < fGlyphs.size(); ++i) {
            const auto known = glyphBoxes.find(fGlyphs[i].code);
            KvelObj::Rectangle glyphBox;
            if (known != glyphBoxes.end()) {
                glyphBox = known->second;
            } else {
                try {
                    glyphBox = fFont->GetGlyphBBox(fGlyphs[i].code);
                } catch (const KvelSys::Core::uni16string&) {
                    // The font program cannot give the glyph (the font
                    // passes on the engine's message): the glyph has no
                    // box, and the text's font is reported.
                    ReportFontFailure();
                }
                glyphBoxes.emplace(fGlyphs[i].code, glyphBox);
            }
            if (!glyphBox.IsEmpty()) span.Add(placed(i, glyphBox));
        }
        box = span.Get();
    } catch (const KvelSys::Core::Error& error) {
        ReportErrorToDocument(error);
        box = KvelObj::Rectangle(0, 0, 50, 50);
    } catch (const std::exception&) {
        ReportFontFailure();
        box = KvelObj::Rectangle(0, 0, 50, 50);
    }
    return box;
}

KvelObj::Rectangle Text::GetTextBox() {
    if (fTextBox == KvelObj::Rectangle()) fTextBox = ComputeTextBox();
    return fTextBox;
}

KvelObj::Rectangle Text::ComputeBoundingBox(int32_t kind, double precision) {
    if (kind == 1) return GetTextBox();
    if (kind == 16) {
        try {
            return ExpandBoxByStroke(GetAbsoluteTransformation().Apply(GetTextBox()));
        } catch (const std::exception&) {
            ReportFontFailure();
            return KvelObj::Rectangle();
        }
    }
    return Strokable::ComputeBoundingBox(kind, precision);
}

double Text::GetEffectiveFontSize() const {
    const Transformation page = GetPageTransformation();
    return RoundMeasure(fFontSize * std::hypot(page.c, page.d));
}

double Text::GetEffectiveLeading() const {
    const Transformation page = GetPageTransformation();
    return RoundMeasure(fLeading * std::hypot(page.c, page.d));
}

double Text::GetEffectiveRise() const {
    const Transformation page = GetPageTransformation();
    return RoundMeasure(fRise * std::hypot(page.c, page.d));
}

double Text::GetTextModuleMeasurePerEm() const { return RoundMeasure(SpacingRatio(fTextModuleMeasure, fFontSize)); }

double Text::GetWordSpacingPerEm() const { return RoundMeasure(SpacingRatio(fWordSpacing, fFontSize)); }

void FillEngineText(const Text& text, GOText& engineText) {
    const Text::FontRef& font = text.GetFont();
    const double s = text.GetFontSize();
    // The text's codes replace whatever the engine text showed before.
    GOTextImp& strings = engineText.GetTextImp();
    for (int32_t i = strings.GetStringCount(); i > 0; --i) strings.RemoveString(i - 1);
    strings.SetAdjustment(0, 0);
    engineText.SetFont(font ? font->GetFontResource() : nullptr);
    engineText.SetFontSize(s);
    engineText.SetLeading(text.GetLeading());
    engineText.SetRise(text.GetRise());
    engineText.SetCharSpacing(text.GetCharacterSpacing());
    if (!font) {
        engineText.SetWordSpacing(text.GetWordSpacing());
        engineText.Changed();
        return;
    }
    const KvelFont::CharacterCode space = font->GetSpaceCode();
    const bool engineSpaces = space == KvelFont::CharacterCode::OfByte(32);
    const bool synthesised = font->HasNoSpaceGlyph();
    // A simple font reads one byte a code: a longer code would show as
    // several glyphs, so it shows the font's missing glyph instead.
    const bool simple = dynamic_cast<GOType0FontResource*>(font->GetFontResource()) == nullptr;
    engineText.SetWordSpacing(engineSpaces ? text.GetWordSpacing() : 0);
    const double wordSpacing = SpacingRatio(text.GetWordSpacing(), s);
    const double characterSpacing = SpacingRatio(text.GetCharacterSpacing(), s);
    const Transformation g = FontMatrixOf(font);
    const bool vertical = font->GetWritingMode() == KvelFont::Font::kVertical;
    // The adjustment, in em, that the next glyph takes over.
    double passed = 0;
    for (const GlyphRecord& record : text.GetGlyphs()) {
        const bool isSpace = record.code == space;
        if (synthesised && isSpace) {
            const int32_t units = vertical ? font->GetVerticalAdvance(record.code) : font->GetGlyphWidth(record.code);
            const double advance = units * ((vertical ? g.d : g.a) / 1000);
            passed += record.adjustment - (std::isfinite(advance) ? advance : 0) - characterSpacing - wordSpacing;
            continue;
        }
        const double adjustment = (record.adjustment + passed) * 1000;
        passed = 0;
        const KvelFont::CharacterCode code = simple && record.code.length > 1 ? font->GetNotdefCode() : record.code;
        strings.AppendString(GBuffer(code.bytes, code.length), std::isfinite(adjustment) ? adjustment : 0);
        if (isSpace && !engineSpaces) passed -= wordSpacing;
    }
    // What a last space passes on ends the text, as a trailing adjustment.
    const double trailing = passed * 1000;
    if (trailing != 0 && std::isfinite(trailing)) strings.AddAdjustment(trailing);
    engineText.Changed();
}

}  // namespace KvelDoc
