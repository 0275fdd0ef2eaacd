/*
 * Implements two kinds of colour value, a fixed red-green-blue triple and a component list of
 * variable length. Comparison checks the kind before it casts, then goes component by component
 * through one shared tolerance test. Assignment from another kind goes through AppendComponents
 * into an empty table, so neither class needs to know the other's layout.
 */
#include "GOColorValue.h"

#include "GNumerics.h"

GOColorValue::~GOColorValue() = default;

// The tolerance is fetched on every call, so a changed setting applies from the next comparison.
// Equality within a tolerance doesn't chain: a may match b and b match c while a and c differ.
bool GOIsEqualComponent(double a, double b) {
    const GEngineTolerance t = GGetEngineTolerance();
    return GIsEqualDouble(a, b, t.tolerance, t.relative);
}

GOColorValue* GORGBValue::Clone() const { return new GORGBValue(*this); }

bool GORGBValue::Equals(const GOColorValue& other) const {
    if (other.GetKind() != kRGB) return false;
    const GORGBValue& rgb = static_cast<const GORGBValue&>(other);
    return GOIsEqualComponent(fRed, rgb.fRed) && GOIsEqualComponent(fGreen, rgb.fGreen) &&
           GOIsEqualComponent(fBlue, rgb.fBlue);
}

// Components 0.1, 0.2, 0.3, 0.4 give red 0.1, green 0.2 and blue 0.3; the fourth is ignored. Both
// paths store through the virtual Set, so an override sees them.
void GORGBValue::Assign(const GOColorValue& other) {
    if (other.GetKind() == kRGB) {
        const GORGBValue& rgb = static_cast<const GORGBValue&>(other);
        Set(rgb.fRed, rgb.fGreen, rgb.fBlue);
        return;
    }
    GTable<double> components;
    other.AppendComponents(components);
    // Callers hand over at least three; anything shorter leaves the rest.
    if (components.Count() >= 3) Set(components[0], components[1], components[2]);
}

void GORGBValue::AppendComponents(GTable<double>& out) const {
    out.Append(fRed);
    out.Append(fGreen);
    out.Append(fBlue);
}

void GORGBValue::Set(double red, double green, double blue) {
    fRed = red;
    fGreen = green;
    fBlue = blue;
}

GOColorNValue::GOColorNValue(int32_t n) {
    for (int32_t i = 0; i < n; ++i) fComponents.Append(0.0);
}

GOColorNValue::GOColorNValue(const GTable<double>& components) : fComponents(components) {}

GOColorNValue::GOColorNValue(const GOColorNValue& other) : GOColorValue(other), fComponents(other.fComponents) {}

GOColorValue* GOColorNValue::Clone() const { return new GOColorNValue(*this); }

bool GOColorNValue::Equals(const GOColorValue& other) const {
    if (other.GetKind() != kColorN) return false;
    const GOColorNValue& n = static_cast<const GOColorNValue&>(other);
    // Equal counts keep the index inside both tables in the loop below.
    if (n.fComponents.Count() != fComponents.Count()) return false;
    for (int32_t i = fComponents.Count() - 1; i >= 0; --i) {
        if (!GOIsEqualComponent(fComponents[i], n.fComponents[i])) return false;
    }
    return true;
}

// The count follows the source: after assigning an RGB value this one has three components,
// whatever it had before.
void GOColorNValue::Assign(const GOColorValue& other) {
    if (&other == this) return;
    if (other.GetKind() == kColorN) {
        fComponents = static_cast<const GOColorNValue&>(other).fComponents;
        return;
    }
    GTable<double> components;
    other.AppendComponents(components);
    fComponents = components;
}

// Replaces where the RGB class appends, so collecting several values needs a separate table for
// each.
void GOColorNValue::AppendComponents(GTable<double>& out) const {
    if (&out == &fComponents) return;
    out = fComponents;
}

void GOColorNValue::SetComponents(const GTable<double>& components) {
    if (&components == &fComponents) return;
    fComponents = components;
}
