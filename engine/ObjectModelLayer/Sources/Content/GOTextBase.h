#pragma once
// The glyph runs shared by text objects and text clips: the shown strings
// (a string store), the text state, and everything worked out from them
// through the glyph iterator: bounding quadrilateral and box, hit tests,
// start and end points, glyph count, effective font size, and the
// re-encoding of a text for another font.
// A part of the classes that contain it, not an object of its own: its kind
// is added to their sets, and it asks its owner for the element matrix,
// the selection and the change notification.
//
// Two derived values are cached: the bounding quadrilateral and the glyph
// count. What changes the glyphs themselves (strings, font, the text state
// as a whole) drops both; what only moves or spaces them drops the
// quadrilateral; the leading drops neither.
#include <cstdint>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GString.h"
#include "GOTypeSet.h"

class GEncoding;
class GOContentObject;
class GOFontResource;
class GOGraphicsState;
class GOObject;
class GOTextImp;
class GOTextState;
class GOVisitor;
class GQuad;

class GOTextBase {
public:
    using Point = GPointBase<double>;
    using Matrix = GMatrixBase<double>;
    using Rect = GRectBase<double>;

    static constexpr int32_t kKind = 24;
    static const GOTypeSet& ClassTypeSet();

    // Statuses of ReplaceFont.
    enum ReplaceFontStatus : int32_t {
        kReplaceFontOK = 0,
        kReplaceFontMissingGlyphs = 1,
        kReplaceFontNotToUnicode = 2,
        kReplaceFontNotFromUnicode = 3,
        kReplaceFontWidthChanged = 4
    };

    // No string, the text state of the default graphics state.
    GOTextBase();
    // The text converted into the font's encoding as the first string.
    GOTextBase(const GString& text, GOFontResource* font);
    // The bytes as the first string, in `font`.
    GOTextBase(const GBuffer& bytes, GOFontResource* font);
    // A copy with the other's caches; the text state shared.
    GOTextBase(const GOTextBase& other);
    // The copy of a clone: caches empty, the font mapped by the strategy.
    GOTextBase(const GOTextBase& other, class GOCloneStrategy& strategy);
    GOTextBase& operator=(const GOTextBase&) = delete;
    virtual ~GOTextBase();

    virtual void Accept(GOVisitor& visitor) = 0;
    // The four corners (left, bottom), (right, bottom), (right, top),
    // (left, top) of the text's box in its starting text space, mapped into
    // the owner's parent space.
    virtual void ComputeBoundingQuad(Point out[4]) const;
    virtual void GetBoundingBox(Rect& out) const;
    virtual const GOTypeSet& GetTypeSet() const;
    // Whether a glyph of the text meets the region; `asClip` tests a text
    // clip as a nonzero fill.
    virtual bool HitTestGlyphs(const GQuad& region, bool asClip) const;
    virtual bool HitTest(const GQuad& region) const;
    // Takes the state's text state; no change notification.
    virtual void SetGraphicsState(const GOGraphicsState& state);
    // Stores the text state and the owner's matrix into `out`.
    virtual void GetGraphicsState(GOGraphicsState& out) const;
    virtual void AddString(const GBuffer& bytes, const Matrix& matrix);
    // Splits string `index` at `position` and puts the amount between the
    // halves; at either end it grows the adjustment there.
    virtual void InsertAdjustment(int32_t index, int32_t position, double amount);
    virtual void AddAdjustment(double amount);
    virtual double GetAdjustment(int32_t index) const;
    virtual void SetAdjustment(int32_t index, double amount);
    virtual void GetMatrix(Matrix& out) const = 0;
    virtual void SetMatrix(const Matrix& matrix) = 0;
    virtual void SetTextMatrix(const Matrix& matrix);
    virtual const Matrix& GetTextMatrix() const;
    virtual int32_t GetStringCount() const;
    virtual void GetString(int32_t index, GBuffer& out) const;
    virtual void SetString(int32_t index, const GBuffer& bytes);
    virtual GBuffer& StringAt(int32_t index);
    virtual void SetCharSpacing(double value);
    virtual void SetWordSpacing(double value);
    virtual void SetHorizontalScaling(double value);
    virtual void SetLeading(double value);
    virtual void SetFont(GOFontResource* font);
    virtual void SetFontSize(double value);
    virtual void SetRise(double value);
    virtual double GetCharSpacing() const;
    virtual double GetWordSpacing() const;
    virtual double GetRelativeWordSpacing() const;
    virtual double GetHorizontalScaling() const;
    virtual double GetLeading() const;
    virtual GOFontResource* GetFont() const;
    virtual double GetFontSize() const;
    virtual double GetRise() const;
    // The size at which the text appears on its parent: the font size
    // scaled by the text and element matrices and the horizontal scaling.
    virtual double GetEffectiveFontSize() const;
    virtual double GetScaledMHeight() const;
    // Scales the linear part of the text matrix so that the effective size
    // becomes `size`. Refused (nothing changes) when the current effective
    // size is 0 or the factor is not finite: no scaling can reach the size
    // from there, and the matrix must stay finite.
    virtual bool SetEffectiveFontSize(double size);
    virtual GOContentObject* GetOwner() = 0;
    virtual GOObject* GetOwnerObject() = 0;
    virtual bool IsVertical() const;
    // The start of the first glyph and the end of the last glyph's own
    // advance, in the owner's parent space; false without glyphs.
    virtual bool GetStartAndEndPoints(Point& start, Point& end) const;
    virtual int32_t GetGlyphCount() const;
    // Re-encodes the strings for `font` and makes it the text's font.
    // `status` gets one of ReplaceFontStatus. Statuses 1 to 3, and 4 with
    // `keepWidth`, leave font and strings as they were and answer false.
    virtual bool ReplaceFont(GOFontResource* font, bool ignoreMissingGlyphs, bool keepWidth, int32_t& status);
    virtual bool ReplaceFontIgnoring(GOFontResource* font, bool ignoreMissingGlyphs, int32_t& status);
    virtual bool ReplaceFontStrict(GOFontResource* font, int32_t& status);
    virtual bool IsSelected() const = 0;
    virtual void AcceptFont(GOVisitor& visitor);
    virtual void Changed();

    // All strings joined.
    void GetBytes(GBuffer& out) const;
    // The joined bytes as text of the font's encoding, when they convert
    // exactly to Unicode; otherwise `out` stays as it was. Always true.
    bool GetText(GString& out) const;
    void AppendWithAdjustment(const GBuffer& bytes, double amount);
    void SetRelativeCharSpacing(double value);
    void SetRelativeWordSpacing(double value);
    double GetRelativeCharSpacing() const;
    void MakeTextStatePrivate();
    bool DependsOnToUnicode() const;

    GOTextState* GetTextState() const { return fTextState; }
    GOTextImp& GetTextImp() const { return *fImp; }
    // Whether the caches are filled (for tests and benchmarks of the caches).
    bool IsQuadCached() const { return fQuadValid; }
    bool IsGlyphCountCached() const { return fGlyphCount >= 0; }

    // The prototype store of new texts; the start-up installs one. Takes
    // ownership and deletes the previous one.
    static void SetTextImpPrototype(GOTextImp* prototype);
    static GOTextImp* CreateTextImp();

protected:
    // The step every glyph-changing setter ends with: both caches dropped.
    void InvalidateAll() const {
        fQuadValid = false;
        fGlyphCount = -1;
    }
    void InvalidateQuad() const { fQuadValid = false; }
    // The font's text encoding (none for fonts that have none).
    static const GEncoding* FontEncoding(GOFontResource* font);
    // Hit test of the glyphs with the outlines painted by `fillRule`
    // (0 none, 1 even-odd, 2 nonzero) and, when `stroked`, by `pen`.
    bool HitTestGlyphsWith(const GQuad& region, int32_t fillRule, bool stroked, const class GOLineState* pen) const;

private:
    void Init(const GBuffer& bytes, GOFontResource* font);

    mutable bool fQuadValid = false;
    mutable Point fQuad[4];
    mutable int32_t fGlyphCount = -1;
    GOTextImp* fImp = nullptr;
    GOTextState* fTextState = nullptr;
};

// The message of a ReplaceFont status (empty for 0 and unknown statuses).
void GetReplaceFontStatusText(int32_t status, GString& out);
