#pragma once
// Reports fonts shown with an artificial style: 1 bold (identity 1186),
// 2 italic (1187), 3 outline (1188).
// - Bold: text filled and stroked (render modes 2 and 6) in one colour with
//   a pen wider than 0, or an unembedded font whose name asks a viewer for
//   the bold style (",Bold").
// - Italic: glyphs slanted by more than a degree in a font whose
//   ItalicAngle is 0 (or absent), or an unembedded font named ",Italic".
// - Outline: text stroked and not filled (render modes 1 and 5).
// An embedded program draws its own style, so its name says nothing.
#include <cstdint>

#include "GOVFontSettingsCheck.h"

class GOVCheckFontArtificial : public GOVFontSettingsCheck {
public:
    enum Style : int32_t { kBold = 1, kItalic = 2, kOutline = 3 };

    explicit GOVCheckFontArtificial(int32_t artificialType);
    GOVCheckFontArtificial(const GOVCheckFontArtificial& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t GetArtificialType() const { return GetSetting(0); }

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;

    // The slant of glyphs drawn through the matrix: how far, in degrees, the
    // angle between its x and y axes is from a right angle; 0 for a matrix
    // that collapses an axis.
    static double SlantDegrees(double a, double b, double c, double d);

protected:
    int32_t IdentityOfSettings() const override;
    int32_t MessageOfSettings() const override;
};
