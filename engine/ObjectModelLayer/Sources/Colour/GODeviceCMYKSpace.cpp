/*
 * Supplies the DeviceCMYK answers to the colour space interface: values are handled as
 * GOCMYKValue, with four components that each range from 0 to 1.
 */
#include "GODeviceCMYKSpace.h"

#include "GOCMYKValue.h"
#include "GOVisitor.h"

const GOTypeSet& GODeviceCMYKSpace::ClassTypeSet() {
    // Built on the first call and shared afterwards; it joins this kind to those of the base
    // class.
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GODeviceColorSpace::ClassTypeSet()});
    return set;
}

const GBuffer& GODeviceCMYKSpace::FamilyName() {
    static const GBuffer name("DeviceCMYK");
    return name;
}

const GOTypeSet& GODeviceCMYKSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GODeviceCMYKSpace::Clone(GOCloneStrategy& strategy) const { return Registered(new GODeviceCMYKSpace(*this, strategy)); }

void GODeviceCMYKSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

// The cast is unchecked, so the caller must pass a GOCMYKValue. Components are limited one by one:
// 1.2, 0.5, -0.1, 1 becomes 1, 0.5, 0, 1.
void GODeviceCMYKSpace::ClampValue(GOColorValue& value) {
    GOCMYKValue& cmyk = static_cast<GOCMYKValue&>(value);
    double c, m, y, k;
    cmyk.Get(c, m, y, k);
    cmyk.Set(GOClampUnit(c), GOClampUnit(m), GOClampUnit(y), GOClampUnit(k));
}

GOColorValue* GODeviceCMYKSpace::ConvertValue(GOColorValue* value) {
    return ConvertComponents(value, GOColorValue::kCMYK, 4,
                             [](const GTable<double>& c) { return new GOCMYKValue(c[0], c[1], c[2], c[3]); });
}

GOColorValue* GODeviceCMYKSpace::CreateDefaultValue() { return new GOCMYKValue(); }

int32_t GODeviceCMYKSpace::GetRanges(GTable<GORange>& out) {
    out.RemoveAll();
    for (int32_t i = 0; i < 4; ++i) out.Append(GORange{0.0, 1.0});
    return 4;
}
