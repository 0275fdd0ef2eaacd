/*
 * Decides, for the one style an instance is set to, whether that style is imitated rather than
 * drawn by the font itself. The ArtificialType setting selects the branch in Judge as well as the
 * identity and the message. Bold and italic accept either the name of an unembedded font or the
 * way the text is drawn; outline goes by the drawing alone.
 */
#include "GOVCheckFontArtificial.h"

#include <cmath>
#include <string>

#include "GADict.h"
#include "GMatrixBase.h"
#include "GOColorSpec.h"
#include "GOFontResource.h"
#include "GOText.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"

namespace {

bool GOVArtificialNameAsks(GOFontResource* font, const char* style) {
    if (GOVFontFacts::IsEmbedded(font)) return false;
    std::string name;
    if (!gofont::GetName(GADict(font->GetObject()), "BaseFont", name)) return false;
    const size_t comma = name.find(',');
    // The search starts at the comma and heeds case: "Foo,BoldItalic" asks for both Bold and
    // Italic, "Foo-Bold" for neither.
    return comma != std::string::npos && name.find(style, comma) != std::string::npos;
}

bool GOVArtificialUpright(GOFontResource* font) {
    GADict descriptor;
    double angle = 0;
    if (GOVFontFacts::GetDescriptor(font, descriptor)) gofont::GetNumberOf(descriptor, "ItalicAngle", angle);
    return angle == 0;
}

}  // namespace

GOVCheckFontArtificial::GOVCheckFontArtificial(int32_t artificialType)
    : GOVFontSettingsCheck({{"ArtificialType", artificialType, false}}, 0) {
    TakeSettings();
}

void GOVCheckFontArtificial::Register() {
    for (int32_t style = kBold; style <= kOutline; ++style)
        GOVRegistry::RegisterPrototype(new GOVCheckFontArtificial(style));
}

GOVisitorBase* GOVCheckFontArtificial::Clone() const { return new GOVCheckFontArtificial(*this); }

int32_t GOVCheckFontArtificial::IdentityOfSettings() const {
    const int32_t style = GetArtificialType();
    return style >= kBold && style <= kOutline ? 1185 + style : -1;
}

int32_t GOVCheckFontArtificial::MessageOfSettings() const {
    const int32_t style = GetArtificialType();
    return style == kItalic ? 4301160 : style == kOutline ? 4301161 : 4301159;
}

double GOVCheckFontArtificial::SlantDegrees(double a, double b, double c, double d) {
    const double lengths = std::hypot(a, b) * std::hypot(c, d);
    // The negated comparison also catches NaN, which would pass a plain test for zero or less.
    if (!(lengths > 0) || !std::isfinite(lengths)) return 0;
    // The dot product over the lengths is the cosine of the angle between the axes; fabs makes
    // left and right slants count alike. For (1, 0, 0.2, 1) it is 0.2 / 1.02 = 0.196, an angle of
    // 78.7 and so a slant of 11.3 degrees.
    const double cosine = std::fabs(a * c + b * d) / lengths;
    // Rounding can lift the cosine just above 1, where acos would return NaN.
    return 90.0 - std::acos(std::fmin(cosine, 1.0)) * 180.0 / M_PI;
}

int32_t GOVCheckFontArtificial::Judge(GOFontResource* font, GOTextBase* text) {
    // Null when the text is no GOText: bold then rests on the name alone, and outline passes.
    auto* painted = dynamic_cast<GOText*>(text);
    switch (GetArtificialType()) {
        case kBold:
            if (painted && painted->IsFilled() && painted->IsStroked() && painted->GetLineWidth() > 0 &&
                painted->GetFillColor() == painted->GetStrokeColor())
                return kHit;
            return GOVArtificialNameAsks(font, "Bold") ? kHit : kPass;
        case kItalic: {
            if (GOVArtificialNameAsks(font, "Italic")) return kHit;
            if (!GOVArtificialUpright(font)) return kPass;
            // A slant may come from the text matrix or from the element's own, so the combined
            // matrix is measured. A pure rotation keeps the axes at right angles and gives 0.
            GMatrixBase<double> m(text->GetHorizontalScaling(), 0, 0, 1, 0, 0);
            m.Concat(text->GetTextMatrix());
            GMatrixBase<double> element;
            text->GetMatrix(element);
            m.Concat(element);
            return SlantDegrees(m.a, m.b, m.c, m.d) > 1.0 ? kHit : kPass;
        }
        case kOutline: return painted && painted->IsStroked() && !painted->IsFilled() ? kHit : kPass;
        default: return kPass;
    }
}
