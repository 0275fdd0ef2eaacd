/*
 * Copies, compares and transfers CMYK colour values. Everything relies on one component order,
 * cyan, magenta, yellow, black: AppendComponents emits it, and Assign reads it by position from
 * values of other kinds.
 */
#include "GOCMYKValue.h"

GOColorValue* GOCMYKValue::Clone() const { return new GOCMYKValue(*this); }

bool GOCMYKValue::Equals(const GOColorValue& other) const {
    // This test has to come before the downcast, which checks nothing itself.
    if (other.GetKind() != kCMYK) return false;
    const GOCMYKValue& o = static_cast<const GOCMYKValue&>(other);
    return GOIsEqualComponent(fCyan, o.fCyan) && GOIsEqualComponent(fMagenta, o.fMagenta) &&
           GOIsEqualComponent(fYellow, o.fYellow) && GOIsEqualComponent(fBlack, o.fBlack);
}

void GOCMYKValue::Assign(const GOColorValue& other) {
    if (other.GetKind() == kCMYK) {
        const GOCMYKValue& o = static_cast<const GOCMYKValue&>(other);
        Set(o.fCyan, o.fMagenta, o.fYellow, o.fBlack);
        return;
    }
    GTable<double> components;
    other.AppendComponents(components);
    // Components are taken as they stand, without conversion. With fewer than four the value keeps
    // its old colour, so assigning 1, 0, 0 changes nothing.
    if (components.Count() >= 4) Set(components[0], components[1], components[2], components[3]);
}

void GOCMYKValue::AppendComponents(GTable<double>& out) const {
    out.Append(fCyan);
    out.Append(fMagenta);
    out.Append(fYellow);
    out.Append(fBlack);
}

void GOCMYKValue::Set(double c, double m, double y, double k) {
    fCyan = c;
    fMagenta = m;
    fYellow = y;
    fBlack = k;
}

void GOCMYKValue::Get(double& c, double& m, double& y, double& k) const {
    c = fCyan;
    m = fMagenta;
    y = fYellow;
    k = fBlack;
}
