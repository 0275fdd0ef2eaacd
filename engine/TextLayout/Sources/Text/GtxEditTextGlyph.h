#pragma once
// The glyphs of an editable text: one per character of page text, plus the
// start and end of the text, gaps that no page text fills and the line
// breaks a paragraph layout puts in. Each answers one kind bit; the masks
// below are the groups the text and its layouts work with.
//
// A getter that a kind does not support leaves its output as the caller
// gave it, so callers start from the value they want as the default.
#include <cstdint>

#include "GAllocator.h"
#include "GtxGeometry.h"

class GOObject;
class GOTextBase;
class GtxEditText;

enum GtxGlyphKind : int32_t {
    kGtxCharacterGlyph = 1,
    kGtxWordBreakGlyph = 2,
    kGtxSpaceGlyph = 4,
    kGtxEmptySpaceGlyph = 8,
    kGtxStartGlyph = 16,
    kGtxEndGlyph = 32,
    kGtxLineBreakGlyph = 64
};

enum GtxGlyphMask : int32_t {
    kGtxVisibleMask = 3,
    kGtxPlaceableMask = 7,     // stands for page text; its moves are recorded
    kGtxSpaceLikeMask = 12,
    kGtxBreakLikeMask = 14,
    kGtxContentMask = 15,
    kGtxNavigableMask = 47,    // content or end
    kGtxLineBreakMask = 64
};

// The values of a text that has no characters to measure.
struct GtxDefaultTextMetrics {
    bool valid = true;
    double size = 12.0;
    // No font to measure a capital M in: the size stands in for it, so
    // nothing that asks an empty text gets an undefined number.
    double mHeight = 12.0;
    double characterAdvance = 0.0;
    double spaceAdvance = 0.0;
    double leading = 13.2;

    static const GtxDefaultTextMetrics& Instance();
};

class GtxEditTextGlyphBase : public GFastAllocatable {
public:
    virtual ~GtxEditTextGlyphBase();
    virtual int32_t Kind() const = 0;
    virtual void SetTextObject(GOTextBase* part) = 0;
    virtual GOTextBase* TextPart() const = 0;
    virtual void SetPosition(const GtxPoint& start, const GtxPoint& end) = 0;
    virtual void Translate(double dx, double dy) = 0;
    virtual void GetPosition(GtxPoint& start, GtxPoint& end) const = 0;
    virtual void SetSpacing(const GtxVector& spacing) = 0;
    virtual void GetSpacing(GtxVector& spacing) const = 0;
    virtual void SetSize(double size) = 0;
    virtual double Size() const = 0;
    virtual double MHeight() const = 0;
    virtual double Ascent() const = 0;
    virtual double Descent() const = 0;

    bool IsOf(int32_t mask) const { return (Kind() & mask) != 0; }
    // Conveniences over GetPosition and GetSpacing, from zero.
    GtxPoint Start() const;
    GtxPoint End() const;
    GtxVector Extent() const;
    GtxVector Spacing() const;
    GtxVector Advance() const { return Extent() + Spacing(); }
};

// Every operation does nothing; the kinds override what they support.
class GtxEditTextDefaultGlyph : public GtxEditTextGlyphBase {
public:
    void SetTextObject(GOTextBase*) override {}
    GOTextBase* TextPart() const override { return nullptr; }
    void SetPosition(const GtxPoint&, const GtxPoint&) override {}
    void Translate(double, double) override {}
    void GetPosition(GtxPoint&, GtxPoint&) const override {}
    void SetSpacing(const GtxVector&) override {}
    void GetSpacing(GtxVector&) const override {}
    void SetSize(double) override {}
    double Size() const override { return 0.0; }
    double MHeight() const override { return 0.0; }
    double Ascent() const override { return 0.0; }
    double Descent() const override { return 0.0; }
};

class GtxEditTextCharacterGlyph : public GtxEditTextDefaultGlyph {
public:
    GtxEditTextCharacterGlyph(GOTextBase* part, const GtxPoint& start, const GtxPoint& end, double size,
                              double mHeight, double ascent, double descent);
    // The same object, points and metrics (the spacing too).
    explicit GtxEditTextCharacterGlyph(const GtxEditTextCharacterGlyph& other) = default;

    int32_t Kind() const override { return kGtxCharacterGlyph; }
    void SetTextObject(GOTextBase* part) override;
    GOTextBase* TextPart() const override { return fPart; }
    void SetPosition(const GtxPoint& start, const GtxPoint& end) override;
    void Translate(double dx, double dy) override;
    void GetPosition(GtxPoint& start, GtxPoint& end) const override;
    void SetSpacing(const GtxVector& spacing) override { fSpacing = spacing; }
    void GetSpacing(GtxVector& spacing) const override { spacing = fSpacing; }
    void SetSize(double size) override { fSize = size; }
    double Size() const override { return fSize; }
    double MHeight() const override { return fMHeight; }
    double Ascent() const override { return fAscent; }
    double Descent() const override { return fDescent; }
    // The page object of the text part.
    GOObject* TextObject() const { return fObject; }

private:
    GOObject* fObject = nullptr;
    // The text part the object was given by, kept so that it need not be
    // found in the object again.
    GOTextBase* fPart = nullptr;
    GtxPoint fStart;
    GtxPoint fEnd;
    GtxVector fSpacing;
    double fSize;
    double fMHeight;
    double fAscent;
    double fDescent;
};

class GtxEditTextWordBreakGlyph : public GtxEditTextCharacterGlyph {
public:
    explicit GtxEditTextWordBreakGlyph(const GtxEditTextCharacterGlyph& data) : GtxEditTextCharacterGlyph(data) {}
    int32_t Kind() const override { return kGtxWordBreakGlyph; }
};

class GtxEditTextSpaceGlyph : public GtxEditTextCharacterGlyph {
public:
    explicit GtxEditTextSpaceGlyph(const GtxEditTextCharacterGlyph& data) : GtxEditTextCharacterGlyph(data) {}
    int32_t Kind() const override { return kGtxSpaceGlyph; }
};

class GtxEditTextStartGlyph : public GtxEditTextDefaultGlyph {
public:
    int32_t Kind() const override { return kGtxStartGlyph; }
    void SetPosition(const GtxPoint& start, const GtxPoint&) override { fPoint = start; }
    void Translate(double dx, double dy) override;
    void GetPosition(GtxPoint& start, GtxPoint& end) const override;
    double Size() const override;
    double MHeight() const override;
    double Ascent() const override;
    double Descent() const override { return 0.0; }

private:
    GtxPoint fPoint;
};

// Stands where the last content glyph's advance ends; its metrics are those
// of the last glyph of page text.
class GtxEditTextEndGlyph : public GtxEditTextDefaultGlyph {
public:
    explicit GtxEditTextEndGlyph(const GtxEditText& text) : fText(text) {}
    int32_t Kind() const override { return kGtxEndGlyph; }
    GOTextBase* TextPart() const override;
    void GetPosition(GtxPoint& start, GtxPoint& end) const override;
    double Size() const override;
    double MHeight() const override;
    double Ascent() const override;
    double Descent() const override;

private:
    const GtxEditTextGlyphBase& Source() const;
    const GtxEditText& fText;
};

// A gap between two characters; its metrics are those of what follows it.
class GtxEditTextEmptySpaceGlyph : public GtxEditTextDefaultGlyph {
public:
    GtxEditTextEmptySpaceGlyph(const GtxEditText& text, const GtxPoint& start, const GtxPoint& end,
                               const GtxVector& spacing)
        : fText(text), fStart(start), fEnd(end), fSpacing(spacing) {}
    int32_t Kind() const override { return kGtxEmptySpaceGlyph; }
    GOTextBase* TextPart() const override;
    void SetPosition(const GtxPoint& start, const GtxPoint& end) override;
    void Translate(double dx, double dy) override;
    void GetPosition(GtxPoint& start, GtxPoint& end) const override;
    void SetSpacing(const GtxVector& spacing) override { fSpacing = spacing; }
    void GetSpacing(GtxVector& spacing) const override { spacing = fSpacing; }
    double Size() const override;
    double MHeight() const override;
    double Ascent() const override;
    double Descent() const override;

private:
    const GtxEditTextGlyphBase& Source() const;
    const GtxEditText& fText;
    GtxPoint fStart;
    GtxPoint fEnd;
    GtxVector fSpacing;
};

class GtxEditTextLineBreakGlyph : public GtxEditTextDefaultGlyph {
public:
    int32_t Kind() const override { return kGtxLineBreakGlyph; }
};
