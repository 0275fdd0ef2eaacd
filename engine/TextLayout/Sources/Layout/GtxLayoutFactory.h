#pragma once
// Makes the layouts of editable texts by kind (0 line, 1 paragraph) and
// alignment (0 left, 1 centred, 2 right, 3 justified). The caller owns
// every layout it gets; codes without a layout give none.
#include <cstdint>

class GtxEditText;
class GtxEditTextLayout;

class GtxLayoutFactory {
public:
    // Made on first use; deleted by the text layout's last shut-down.
    static GtxLayoutFactory* Instance();
    static bool Exists();
    static void DeleteInstance();

    // A copy of the template, made for the text.
    GtxEditTextLayout* MakeFromTemplate(GtxEditText& text, const GtxEditTextLayout& layoutTemplate) const;
    // A fresh layout that takes its settings from where the text's glyphs stand.
    GtxEditTextLayout* Make(GtxEditText& text, int32_t kind, int32_t alignment, double angle) const;
    // A template of a text set in a box: a line's anchor is the box's left,
    // middle or right at `offset` below its top, rotated by the angle
    // (degrees) about the origin. A paragraph's frame is the box, its first
    // baseline `offset` below the top and the next ones `lineAdvance` apart.
    GtxEditTextLayout* MakeTemplate(int32_t kind, int32_t alignment, double left, double bottom, double right,
                                    double top, double offset, double characterSpacing, double spaceSpacing,
                                    double lineAdvance, double angle) const;

private:
    GtxLayoutFactory() = default;
    GtxEditTextLayout* MakeParagraphFromTemplate(GtxEditText& text, const GtxEditTextLayout& layoutTemplate,
                                                 int32_t alignment) const;
};
