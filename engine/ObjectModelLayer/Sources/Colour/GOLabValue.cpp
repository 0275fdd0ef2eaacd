/*
 * Keeps the three components of a Lab colour and takes them over from other colour values. Assign
 * stores through the virtual SetLab in both branches, so an override of it sees each assignment.
 */
#include "GOLabValue.h"

GOColorValue* GOLabValue::Clone() const { return new GOLabValue(*this); }

bool GOLabValue::Equals(const GOColorValue& other) const {
    // The kind is tested first because the cast below is unchecked.
    if (other.GetKind() != kLab) return false;
    const GOLabValue& o = static_cast<const GOLabValue&>(other);
    return GOIsEqualComponent(fL, o.fL) && GOIsEqualComponent(fA, o.fA) && GOIsEqualComponent(fB, o.fB);
}

void GOLabValue::Assign(const GOColorValue& other) {
    if (other.GetKind() == kLab) {
        const GOLabValue& o = static_cast<const GOLabValue&>(other);
        SetLab(o.fL, o.fA, o.fB);
        return;
    }
    GTable<double> components;
    other.AppendComponents(components);
    // A value with fewer than three components, such as an index with its single one, changes
    // nothing here.
    if (components.Count() >= 3) SetLab(components[0], components[1], components[2]);
}

void GOLabValue::AppendComponents(GTable<double>& out) const {
    out.Append(fL);
    out.Append(fA);
    out.Append(fB);
}

void GOLabValue::SetLab(double l, double a, double b) {
    fL = l;
    fA = a;
    fB = b;
}

void GOLabValue::GetLab(double& l, double& a, double& b) const {
    l = fL;
    a = fA;
    b = fB;
}
