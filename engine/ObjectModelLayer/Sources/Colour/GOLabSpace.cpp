/*
 * Reads and writes the "Range" of a Lab colour space and uses it to clamp values. GetRanges reads
 * the parameters afresh on each call, and ClampValue asks it each time, so no copy of the ranges
 * has to be kept in step with them.
 */
#include "GOLabSpace.h"

#include "GAArray.h"
#include "GAException.h"
#include "GANumber.h"
#include "GName.h"
#include "GOLabValue.h"
#include "GOMessageIDs.h"
#include "GOSimpleException.h"
#include "GOVisitor.h"

const GOTypeSet& GOLabSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOCalibratedColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOLabSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOLabSpace::Clone(GOCloneStrategy& strategy) const { return Registered(new GOLabSpace(*this, strategy)); }

void GOLabSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

// The value must already be a GOLabValue, since the cast is unchecked. With the default ranges
// (120, -150, 20) becomes (100, -100, 20).
void GOLabSpace::ClampValue(GOColorValue& value) {
    GOLabValue& lab = static_cast<GOLabValue&>(value);
    GTable<GORange> ranges;
    GetRanges(ranges);
    double c[3];
    lab.GetLab(c[0], c[1], c[2]);
    for (int32_t i = 0; i < 3; ++i) {
        if (c[i] < ranges[i].min) c[i] = ranges[i].min;
        if (c[i] > ranges[i].max) c[i] = ranges[i].max;
    }
    lab.SetLab(c[0], c[1], c[2]);
}

GOColorValue* GOLabSpace::ConvertValue(GOColorValue* value) {
    return ConvertComponents(value, GOColorValue::kLab, 3,
                             [](const GTable<double>& c) { return new GOLabValue(c[0], c[1], c[2]); });
}

GOColorValue* GOLabSpace::CreateDefaultValue() { return new GOLabValue(); }

int32_t GOLabSpace::GetRanges(GTable<GORange>& out) {
    out.RemoveAll();
    out.Append(GORange{0.0, 100.0});
    try {
        GAObject range;
        GetParameters().Get(range, GName("Range"));
        // Anything but an array selects -100 to 100 for both a* and b*.
        if (range.GetType() == kGAArray) {
            const GAArray array(range);
            // The four numbers are two min and max pairs: [-128 127 -100 100] gives a* -128 to 127
            // and b* -100 to 100.
            double v[4];
            for (int32_t i = 0; i < 4; ++i) {
                GANumber number;
                array.GetNumber(number, i);
                v[i] = number.GetValue();
            }
            out.Append(GORange{v[0], v[1]});
            out.Append(GORange{v[2], v[3]});
        } else {
            out.Append(GORange{-100.0, 100.0});
            out.Append(GORange{-100.0, 100.0});
        }
    } catch (const GAException&) {
        // The L* range is already in the table, so it is emptied before the error is passed on; a
        // caller that catches it finds no partial list.
        out.RemoveAll();
        throw GOSimpleException(kGOCouldNotGetRange);
    }
    return 3;
}

void GOLabSpace::SetRange(double aMin, double aMax, double bMin, double bMax) {
    // The order must match the one GetRanges reads: the a* pair, then the b* pair.
    const double v[4] = {aMin, aMax, bMin, bMax};
    WriteNumbers("Range", v, 4, kGOCouldNotSetRange);
}
