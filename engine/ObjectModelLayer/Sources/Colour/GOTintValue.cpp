/*
 * Stores a colour value of a single number and turns other values into it, either by copying into
 * an existing tint or by taking over and replacing the value passed in.
 */
#include "GOTintValue.h"

GOColorValue* GOTintValue::Clone() const { return new GOTintValue(*this); }

bool GOTintValue::Equals(const GOColorValue& other) const {
    return other.GetKind() == kTint && GOIsEqualComponent(fTint, static_cast<const GOTintValue&>(other).fTint);
}

void GOTintValue::Assign(const GOColorValue& other) {
    if (other.GetKind() == kTint) {
        SetTint(static_cast<const GOTintValue&>(other).fTint);
        return;
    }
    GTable<double> components;
    other.AppendComponents(components);
    // A value of (0.2, 0.7) sets 0.2; one without components leaves the tint as it was.
    if (components.Count() >= 1) SetTint(components[0]);
}

void GOTintValue::AppendComponents(GTable<double>& out) const { out.Append(fTint); }

GOColorValue* GOConvertToTintValue(GOColorValue* value) {
    if (!value) return nullptr;
    if (value->GetKind() == GOColorValue::kTint) return value;
    GOColorValue* result = nullptr;
    // Stricter than Assign: a three-component value is deleted and gives null.
    if (value->GetKind() == GOColorValue::kColorN && value->GetComponentCount() == 1) {
        GTable<double> components;
        value->AppendComponents(components);
        result = new GOTintValue(components[0]);
    }
    delete value;
    return result;
}
