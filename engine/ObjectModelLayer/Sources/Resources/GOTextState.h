#pragma once
// The text parameters of the graphics state: character and word spacing,
// horizontal scaling (a fraction: "Tz" 100 is 1.0), leading, font, font
// size and rise. Shared by the graphics state and the text objects made
// under it; a holder copies it before it changes it.
#include "GAllocator.h"
#include "GRefCount.h"
#include "GSharedObject.h"

class GOCloneStrategy;
class GOFontResource;
class GOVisitor;

class GOTextState : public GRefCount, public GFastAllocatable {
public:
    GOTextState();
    // The copy for `strategy`: the same numbers, the font as the strategy maps it.
    GOTextState(const GOTextState& other, GOCloneStrategy& strategy);
    GOTextState(const GOTextState&) = delete;
    GOTextState& operator=(const GOTextState&) = delete;
    ~GOTextState() override;

    virtual GOTextState* Clone(GOCloneStrategy& strategy) const;

    double GetCharSpacing() const { return fCharSpacing; }
    void SetCharSpacing(double value) { fCharSpacing = value; }
    double GetWordSpacing() const { return fWordSpacing; }
    void SetWordSpacing(double value) { fWordSpacing = value; }
    double GetHorizontalScaling() const { return fHorizontalScaling; }
    void SetHorizontalScaling(double value) { fHorizontalScaling = value; }
    double GetLeading() const { return fLeading; }
    void SetLeading(double value) { fLeading = value; }
    double GetFontSize() const { return fFontSize; }
    void SetFontSize(double value) { fFontSize = value; }
    double GetRise() const { return fRise; }
    void SetRise(double value) { fRise = value; }
    GOFontResource* GetFont() const { return fFont.Get(); }
    // Takes the new font before it lets go of the old one.
    void SetFont(GOFontResource* font);

    // Hands the font to the visitor's strategy, which visits it once per walk.
    void AcceptFont(GOVisitor& visitor);

private:
    double fCharSpacing = 0;
    double fWordSpacing = 0;
    double fHorizontalScaling = 1.0;
    double fLeading = 0;
    GSharedObject<GOFontResource> fFont;
    double fFontSize = 0;
    double fRise = 0;
};
