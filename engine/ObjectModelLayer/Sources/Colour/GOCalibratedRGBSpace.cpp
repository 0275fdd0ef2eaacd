/*
 * Implements a three-component calibrated RGB space whose colours are RGB values with each
 * component in [0, 1]. Gamma and matrix go through the base class's array helpers, which supply
 * the defaults and the error ids. Both are read afresh on each call.
 */
#include "GOCalibratedRGBSpace.h"

#include "GOColorValue.h"
#include "GODeviceColorSpace.h"
#include "GOMessageIDs.h"
#include "GOSimpleException.h"
#include "GOVisitor.h"

const GOTypeSet& GOCalibratedRGBSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOCalibratedColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOCalibratedRGBSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOCalibratedRGBSpace::Clone(GOCloneStrategy& strategy) const {
    return Registered(new GOCalibratedRGBSpace(*this, strategy));
}

void GOCalibratedRGBSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

void GOCalibratedRGBSpace::ClampValue(GOColorValue& value) {
    // The cast is unchecked, so the value must already be an RGB value. For example, 1.2, 0.5,
    // -0.1 becomes 1, 0.5, 0.
    GORGBValue& rgb = static_cast<GORGBValue&>(value);
    double r, g, b;
    rgb.Get(r, g, b);
    rgb.Set(GOClampUnit(r), GOClampUnit(g), GOClampUnit(b));
}

GOColorValue* GOCalibratedRGBSpace::ConvertValue(GOColorValue* value) {
    // The lambda indexes c[0] to c[2] without a test and relies on the component count of 3 passed
    // beside it.
    return ConvertComponents(value, GOColorValue::kRGB, 3,
                             [](const GTable<double>& c) { return new GORGBValue(c[0], c[1], c[2]); });
}

GOColorValue* GOCalibratedRGBSpace::CreateDefaultValue() { return new GORGBValue(); }

int32_t GOCalibratedRGBSpace::GetRanges(GTable<GORange>& out) {
    out.RemoveAll();
    for (int32_t i = 0; i < 3; ++i) out.Append(GORange{0.0, 1.0});
    return 3;
}

void GOCalibratedRGBSpace::GetGamma(double& red, double& green, double& blue) {
    static const double kOne[3] = {1, 1, 1};
    double v[3];
    // The arguments are assigned only after the read, so they keep their values when it raises.
    ReadNumbers("Gamma", v, 3, kOne, kGOCouldNotGetGamma);
    red = v[0];
    green = v[1];
    blue = v[2];
}

void GOCalibratedRGBSpace::SetGamma(double red, double green, double blue) {
    const double v[3] = {red, green, blue};
    WriteNumbers("Gamma", v, 3, kGOCouldNotSetGamma);
}

void GOCalibratedRGBSpace::GetMatrix(GTable<double>& out) {
    static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double v[9];
    // Emptied before the read: if that raises, the caller is left with an empty table, not with
    // old numbers.
    out.RemoveAll();
    ReadNumbers("Matrix", v, 9, kIdentity, kGOCouldNotGetMatrix);
    for (double x : v) out.Append(x);
}

void GOCalibratedRGBSpace::SetMatrix(const GTable<double>& values) {
    // Places that the table does not fill stay 0, so a table of six values stores zeros as the
    // last three.
    double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < 9 && i < values.Count(); ++i) v[i] = values[i];
    WriteNumbers("Matrix", v, 9, kGOCouldNotSetMatrix);
}
