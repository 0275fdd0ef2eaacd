/*
 * Handles colour spaces with a single named colorant and one tint component. The name is read from
 * and written to element 1 of the space's array on each call, so no cached copy can go stale. The
 * plural colorant methods wrap GetColorantName and SetColorantName, which turn low-level array
 * errors into object-model exceptions.
 */
#include "GOSeparationSpace.h"

#include "GAArray.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GOMessageIDs.h"
#include "GOSimpleException.h"
#include "GOTintValue.h"
#include "GOVisitor.h"

const GOTypeSet& GOSeparationSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSpecialColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOSeparationSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOSeparationSpace::Clone(GOCloneStrategy& strategy) const {
    return Registered(new GOSeparationSpace(*this, strategy));
}

void GOSeparationSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

void GOSeparationSpace::ClampValue(GOColorValue& value) {
    // The kind test must come before the cast; other values pass through unchanged. Tints of 1.7,
    // -0.2 and NaN become 1, 0 and 0.
    if (value.GetKind() != GOColorValue::kTint) return;
    GOTintValue& tint = static_cast<GOTintValue&>(value);
    tint.SetTint(GOClampTint(tint.GetTint()));
}

GOColorValue* GOSeparationSpace::ConvertValue(GOColorValue* value) { return GOConvertToTintValue(value); }

GOColorValue* GOSeparationSpace::CreateDefaultValue() { return new GOTintValue(1.0); }

int32_t GOSeparationSpace::GetRanges(GTable<GORange>& out) {
    out.RemoveAll();
    out.Append(GORange{0.0, 1.0});
    return 1;
}

void GOSeparationSpace::GetColorantNames(GTable<GBuffer>& out) {
    out.RemoveAll();
    GBuffer name;
    GetColorantName(name);
    out.Append(name);
}

void GOSeparationSpace::SetColorantNames(const GTable<GBuffer>& names) {
    // Checked before the array is touched, so a wrong count leaves the old name in place.
    if (names.Count() != 1) throw GOSimpleException(kGOCouldNotSetColorantNames);
    SetColorantName(names[0]);
}

bool GOSeparationSpace::RenameColorants(const GDict<GBuffer, GBuffer>& names) {
    GBuffer name;
    try {
        GetColorantName(name);
    } catch (const GOSimpleException&) {
        // A failed read is reported as a failure to set, because the caller asked for a change.
        throw GOSimpleException(kGOCouldNotSetColorantNames);
    }
    const GBuffer* renamed = names.Lookup(name);
    // A name that is not in the dictionary leaves the array unwritten.
    if (!renamed) return false;
    SetColorantName(*renamed);
    return true;
}

GOColorSpaceResource* GOSeparationSpace::FindColorant(const GBuffer& name) {
    GBuffer own;
    GetColorantName(own);
    return own == name ? this : nullptr;
}

void GOSeparationSpace::GetColorantName(GBuffer& out) {
    try {
        GAName name;
        GetArray().GetName(name, 1);
        name.GetString(out);
    } catch (const GAException&) {
        // Clears the output so that a caller that catches the exception holds no partly read name.
        out = GBuffer();
        throw GOSimpleException(kGOCouldNotGetColorantNames);
    }
}

void GOSeparationSpace::SetColorantName(const GBuffer& name) {
    try {
        const GAArray array = GetArray();
        // The new name belongs to the array's own document and is inline exactly when the array
        // is, so the two stay consistent.
        array.Put(1, GAName(array.GetDoc(), name, array.IsInline() ? kGAInline : kGADirect));
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetColorantNames);
    }
}
