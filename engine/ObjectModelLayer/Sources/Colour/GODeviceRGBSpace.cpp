/*
 * Fixes the answers of a three-component RGB space: its kinds and its name are built once, at the
 * first request, and shared by reference from then on, while clamping, conversion and the default
 * value work on GORGBValue objects.
 */
#include "GODeviceRGBSpace.h"

#include "GOColorValue.h"
#include "GOVisitor.h"

const GOTypeSet& GODeviceRGBSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GODeviceColorSpace::ClassTypeSet()});
    return set;
}

const GBuffer& GODeviceRGBSpace::FamilyName() {
    static const GBuffer name("DeviceRGB");
    return name;
}

const GOTypeSet& GODeviceRGBSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GODeviceRGBSpace::Clone(GOCloneStrategy& strategy) const { return Registered(new GODeviceRGBSpace(*this, strategy)); }

void GODeviceRGBSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

// The cast is unchecked, so the caller must pass a GORGBValue.
void GODeviceRGBSpace::ClampValue(GOColorValue& value) {
    GORGBValue& rgb = static_cast<GORGBValue&>(value);
    double r, g, b;
    rgb.Get(r, g, b);
    rgb.Set(GOClampUnit(r), GOClampUnit(g), GOClampUnit(b));
}

GOColorValue* GODeviceRGBSpace::ConvertValue(GOColorValue* value) {
    return ConvertComponents(value, GOColorValue::kRGB, 3,
                             [](const GTable<double>& c) { return new GORGBValue(c[0], c[1], c[2]); });
}

GOColorValue* GODeviceRGBSpace::CreateDefaultValue() { return new GORGBValue(); }

int32_t GODeviceRGBSpace::GetRanges(GTable<GORange>& out) {
    // Earlier contents of the caller's table are dropped, so it ends with exactly three entries,
    // matching the returned count.
    out.RemoveAll();
    for (int32_t i = 0; i < 3; ++i) out.Append(GORange{0.0, 1.0});
    return 3;
}
