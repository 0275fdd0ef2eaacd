/*
 * Implements a one-component calibrated gray space whose colours are tint values in [0, 1]. Gamma
 * is a single number here, not an array, so it is read and written directly in the parameter
 * dictionary instead of through the base class's array helpers.
 */
#include "GOCalibratedGraySpace.h"

#include "GADoc.h"
#include "GAException.h"
#include "GANumber.h"
#include "GName.h"
#include "GODeviceColorSpace.h"
#include "GOMessageIDs.h"
#include "GOSimpleException.h"
#include "GOTintValue.h"
#include "GOVisitor.h"

const GOTypeSet& GOCalibratedGraySpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOCalibratedColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOCalibratedGraySpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOCalibratedGraySpace::Clone(GOCloneStrategy& strategy) const {
    return Registered(new GOCalibratedGraySpace(*this, strategy));
}

void GOCalibratedGraySpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

void GOCalibratedGraySpace::ClampValue(GOColorValue& value) {
    // The cast is unchecked: the value must already be a tint value, such as ConvertValue or
    // CreateDefaultValue returns.
    GOTintValue& tint = static_cast<GOTintValue&>(value);
    tint.SetTint(GOClampUnit(tint.GetTint()));
}

GOColorValue* GOCalibratedGraySpace::ConvertValue(GOColorValue* value) { return GOConvertToTintValue(value); }

GOColorValue* GOCalibratedGraySpace::CreateDefaultValue() { return new GOTintValue(); }

int32_t GOCalibratedGraySpace::GetRanges(GTable<GORange>& out) {
    // The table is replaced, not extended, and the return value is the number of ranges in it.
    out.RemoveAll();
    out.Append(GORange{0.0, 1.0});
    return 1;
}

double GOCalibratedGraySpace::GetGamma() {
    try {
        GAObject entry;
        GetParameters().Get(entry, GName("Gamma"));
        // An entry of another type is treated like a default, not an error; only an object-layer
        // exception raises the message.
        if (entry.GetType() != kGANumber) return 1.0;
        return GANumber(entry).GetValue();
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotGetGamma);
    }
}

void GOCalibratedGraySpace::SetGamma(double gamma) {
    try {
        const GADict dict = GetParameters();
        dict.Put(GName("Gamma"), GANumber(dict.GetDoc(), gamma, kGADirect));
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetGamma);
    }
}
