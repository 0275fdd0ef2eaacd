/*
 * Supplies the DeviceGray answers to the colour space interface: a gray value is handled as a
 * GOTintValue, a single component ranging from 0 to 1.
 */
#include "GODeviceGraySpace.h"

#include "GOTintValue.h"
#include "GOVisitor.h"

const GOTypeSet& GODeviceGraySpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GODeviceColorSpace::ClassTypeSet()});
    return set;
}

const GBuffer& GODeviceGraySpace::FamilyName() {
    static const GBuffer name("DeviceGray");
    return name;
}

const GOTypeSet& GODeviceGraySpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GODeviceGraySpace::Clone(GOCloneStrategy& strategy) const { return Registered(new GODeviceGraySpace(*this, strategy)); }

void GODeviceGraySpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

void GODeviceGraySpace::ClampValue(GOColorValue& value) {
    GOTintValue& tint = static_cast<GOTintValue&>(value);
    tint.SetTint(GOClampUnit(tint.GetTint()));
}

GOColorValue* GODeviceGraySpace::ConvertValue(GOColorValue* value) {
    return GOConvertToTintValue(value);
}

GOColorValue* GODeviceGraySpace::CreateDefaultValue() { return new GOTintValue(); }

// Whatever the table held before is dropped, and the return value equals the number of ranges
// stored.
int32_t GODeviceGraySpace::GetRanges(GTable<GORange>& out) {
    out.RemoveAll();
    for (int32_t i = 0; i < 1; ++i) out.Append(GORange{0.0, 1.0});
    return 1;
}
