/*
 * Pairs a shared colour space with a value the spec owns, and keeps the two in step. Constructors
 * and setters that take a value pass it through the space's conversion, while plain copies clone
 * one already converted. The stepping and resolving methods leave the spec unchanged and hand out
 * new specs that the caller must delete. The free functions at the end put a space into words or
 * run its tint transform with every colorant at full tint.
 */
#include "GOColorSpec.h"

#include "GOCloneStrategy.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorStrings.h"
#include "GODeviceNSpace.h"
#include "GOFunction.h"
#include "GOSeparationSpace.h"
#include "GString.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOUniformColorSpace.h"

namespace {

// Patterns over patterns: deeper chains are damaged files and give no colour.
constexpr int32_t kColorSpecMaxPatternDepth = 32;

// Consumes `value` on every path: the space takes it over, or it is deleted here when there is no
// space. A null value returns before the space is asked, so ConvertValue is not called with null
// from here.
GOColorValue* ColorSpecConvert(GOColorSpaceResource* space, GOColorValue* value) {
    if (!value) return nullptr;
    if (!space) {
        delete value;
        return nullptr;
    }
    return space->ConvertValue(value);
}

GOColorValue* ColorSpecCloneValue(const GOColorValue* value) { return value ? value->Clone() : nullptr; }

// Peels off one uncoloured pattern per call. The temporary spec gets a clone, because its
// destructor deletes what it holds, and its constructor converts that clone for the base space. If
// the conversion gives null, the next call ends with null. Depth starts at 0 and 33 is refused, so
// patterns that lead back to themselves still come to an end.
GOColorSpec* ColorSpecResolve(const GOColorSpec& spec, int32_t depth) {
    GOColorSpaceResource* space = spec.GetColorSpace();
    if (!space || !spec.GetValue() || depth > kColorSpecMaxPatternDepth) return nullptr;
    if (space->GetColorSpaceType() == GOColorSpaceResource::kUncoloredTilingPattern) {
        GOColorSpec base(space->GetBaseSpace(), spec.GetValue()->Clone());
        return ColorSpecResolve(base, depth + 1);
    }
    // The cast relies on a rule for the families: only classes derived from GOUniformColorSpace
    // may answer true to IsUniform.
    if (space->IsUniform()) return static_cast<GOUniformColorSpace*>(space)->ToFinalColor(*spec.GetValue());
    return nullptr;
}

// Descends like ColorSpecResolve but asks the space it reaches for its alternate colour. A uniform
// space that doesn't override GetAlternateColor gives null.
GOColorSpec* ColorSpecAlternate(const GOColorSpec& spec, int32_t depth) {
    GOColorSpaceResource* space = spec.GetColorSpace();
    if (!space || !spec.GetValue() || depth > kColorSpecMaxPatternDepth) return nullptr;
    if (space->GetColorSpaceType() != GOColorSpaceResource::kUncoloredTilingPattern) {
        if (!space->IsUniform()) return nullptr;
        return space->GetAlternateColor(*spec.GetValue());
    }
    GOColorSpec base(space->GetBaseSpace(), spec.GetValue()->Clone());
    return ColorSpecAlternate(base, depth + 1);
}

}  // namespace

GOColorSpec::GOColorSpec(GOColorSpaceResource* space) : fValue(nullptr), fSpace(space) {}

GOColorSpec::GOColorSpec(GOColorSpaceResource* space, GOColorValue* value) : fValue(nullptr), fSpace(space) {
    fValue = ColorSpecConvert(space, value);
}

GOColorSpec::GOColorSpec(const GOColorSpec& other) : fValue(nullptr), fSpace(other.fSpace) {
    fValue = ColorSpecCloneValue(other.fValue);
}

// The strategy may answer with a different space, so the cloned value is converted again instead
// of being taken as it is. When there is no resulting space, the clone is deleted and the new spec
// has no value.
GOColorSpec::GOColorSpec(const GOColorSpec& other, GOCloneStrategy& strategy) : fValue(nullptr) {
    fSpace = other.fSpace ? static_cast<GOColorSpaceResource*>(strategy.CloneResource(other.fSpace.Get())) : nullptr;
    fValue = ColorSpecConvert(fSpace.Get(), ColorSpecCloneValue(other.fValue));
}

GOColorSpec::~GOColorSpec() { delete fValue; }

GOColorSpec& GOColorSpec::operator=(const GOColorSpec& other) {
    if (this == &other) return *this;
    // Cloning comes before the delete, so if Clone throws, this spec still holds its old value.
    GOColorValue* copy = ColorSpecCloneValue(other.fValue);
    delete fValue;
    fValue = copy;
    fSpace = other.fSpace;
    return *this;
}

void GOColorSpec::SetValue(GOColorValue* value) {
    // The value held already: converting it would hand it over (or delete
    // it) before the old one is deleted.
    if (value == fValue) return;
    // Keep the returned pointer, not the argument: the space may have deleted the argument and
    // answered with another object or null.
    GOColorValue* converted = ColorSpecConvert(fSpace.Get(), value);
    delete fValue;
    fValue = converted;
}

void GOColorSpec::SetColorSpace(GOColorSpaceResource* space) {
    fSpace = space;
    GOColorValue* held = fValue;
    // The conversion now owns the held value. Clearing the field first means that a throw cannot
    // leave a pointer here that the destructor would delete a second time.
    fValue = nullptr;
    fValue = ColorSpecConvert(fSpace.Get(), held);
}

void GOColorSpec::Set(GOColorSpaceResource* space, GOColorValue* value) {
    // The held value may be passed in again and then survives. Until SetColorSpace has run, the
    // field holds a value not yet converted for the new space.
    if (value != fValue) delete fValue;
    fValue = value;
    SetColorSpace(space);
}

bool GOColorSpec::operator==(const GOColorSpec& other) const {
    GOColorSpaceResource* a = fSpace.Get();
    GOColorSpaceResource* b = other.fSpace.Get();
    // Identity is tried first. IsEqual is reached only when both spaces exist, and it is the
    // left-hand space that decides.
    if (a != b && (!a || !b || !a->IsEqual(b))) return false;
    if (!fValue || !other.fValue) return !fValue && !other.fValue;
    return fValue->Equals(*other.fValue);
}

// The order of the tests matters: a coloured tiling pattern ends the walk with or without a value,
// and the missing value is handled before the branches that dereference it. An uncoloured pattern
// passes its value down, while a shading pattern drops it.
GOColorSpec* GOColorSpec::Next() const {
    GOColorSpaceResource* space = fSpace.Get();
    if (!space) return nullptr;
    const int32_t type = space->GetColorSpaceType();
    if (type == GOColorSpaceResource::kTilingPattern) return nullptr;
    if (!fValue) return new GOColorSpec(space->GetBaseSpace());
    if (space->IsUniform()) return static_cast<GOUniformColorSpace*>(space)->ToBaseColor(*fValue);
    if (type == GOColorSpaceResource::kUncoloredTilingPattern)
        return new GOColorSpec(space->GetBaseSpace(), fValue->Clone());
    if (type == GOColorSpaceResource::kShadingPattern) return new GOColorSpec(space->GetBaseSpace());
    return nullptr;
}

GOColorSpec* GOColorSpec::Resolve() const { return ColorSpecResolve(*this, 0); }

// Works in two stages: first one step down from a pattern, then one more if that lands on Indexed.
// For example, an uncoloured pattern over an Indexed space gives the index as a colour of that
// space, then the colour GetBaseColor makes of it. A coloured tiling pattern returns at once, as
// its space without a value. The second stage can turn the result into null.
GOColorSpec* GOColorSpec::ResolveBaseColor() const {
    GOColorSpaceResource* space = fSpace.Get();
    GOColorSpec* result = nullptr;
    const int32_t type = space ? space->GetColorSpaceType() : 0;
    if (type == GOColorSpaceResource::kShadingPattern) {
        result = new GOColorSpec(space->GetBaseSpace());
    } else if (type == GOColorSpaceResource::kTilingPattern) {
        return new GOColorSpec(space);
    } else if (type == GOColorSpaceResource::kUncoloredTilingPattern) {
        result = new GOColorSpec(space->GetBaseSpace(), ColorSpecCloneValue(fValue));
    } else {
        result = new GOColorSpec(*this);
    }
    // The base of a pattern may be null, so the space is checked before its type is read.
    if (result->HasColorSpace() && result->GetColorSpace()->GetColorSpaceType() == GOColorSpaceResource::kIndexed) {
        GOColorSpec* base = nullptr;
        try {
            base = result->GetBaseColor();
        } catch (...) {
            delete result;
            throw;
        }
        delete result;
        result = base;
    }
    return result;
}

// Takes the same steps in the same order as Next; ResolveBaseColor uses it to leave an Indexed
// space.
GOColorSpec* GOColorSpec::GetBaseColor() const {
    GOColorSpaceResource* space = fSpace.Get();
    if (!space) return nullptr;
    const int32_t type = space->GetColorSpaceType();
    if (type == GOColorSpaceResource::kTilingPattern) return nullptr;
    if (!fValue) return new GOColorSpec(space->GetBaseSpace());
    if (space->IsUniform()) return static_cast<GOUniformColorSpace*>(space)->ToBaseColor(*fValue);
    if (type == GOColorSpaceResource::kUncoloredTilingPattern)
        return new GOColorSpec(space->GetBaseSpace(), fValue->Clone());
    if (type == GOColorSpaceResource::kShadingPattern) return new GOColorSpec(space->GetBaseSpace());
    return nullptr;
}

GOColorSpec* GOColorSpec::GetAlternateColor() const { return ColorSpecAlternate(*this, 0); }

// Clearing first means a null space gives an empty text. `withName` matters only for separations.
void DescribeColorSpace(GOColorSpaceResource* space, GString& out, bool withName) {
    out.Clear();
    if (!space) return;
    const int32_t type = space->GetColorSpaceType();
    if (type == GOColorSpaceResource::kSeparation) {
        GOGetSeparationDescription(static_cast<GOSeparationSpace*>(space), out, withName);
    } else if (type == GOColorSpaceResource::kDeviceN) {
        DescribeDeviceN(space, out);
    } else {
        out = GOGetColorSpaceTypeName(type);
    }
}

void DescribeDeviceN(GOColorSpaceResource* space, GString& out) {
    out.Clear();
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kDeviceN) return;
    GODeviceNSpace* deviceN = static_cast<GODeviceNSpace*>(space);
    GTable<GBuffer> names;
    deviceN->GetColorantNames(names);
    bool all = false;
    bool process = false;
    bool spot = false;
    for (int32_t i = 0; i < names.Count(); ++i) {
        switch (GOGetColorantKind(names[i])) {
            case kGOColorantAll: all = true; break;
            case kGOColorantProcess: process = true; break;
            default: spot = true; break;
        }
    }
    // "All" outranks every other colorant. "Cyan" beside a spot colour sets both flags and gives
    // 1130523; a space without names keeps 1130524.
    int32_t id = 1130524;
    if (all)
        id = 1130520;
    else if (process && spot)
        id = 1130523;
    else if (process)
        id = 1130521;
    else if (spot)
        id = 1130522;
    // Each NChannel text is numbered ten above its DeviceN counterpart, so 1130523 becomes
    // 1130533. New ids must keep that distance.
    if (deviceN->IsNChannel()) id += 10;
    out = GOGetColorString(id);
}

// The outputs are written only after the last check, so they stay untouched whenever the answer is
// false. With two colorants the transform is evaluated at (1.0, 1.0).
bool GetCMYKAtFullTint(GOColorSpaceResource* space, double& cyan, double& magenta, double& yellow, double& black) {
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return false;
    GOSpecialColorSpace* special = static_cast<GOSpecialColorSpace*>(space);
    GOColorSpaceResource* alternate = special->GetAlternateSpace();
    if (!alternate || alternate->GetColorSpaceType() != GOColorSpaceResource::kDeviceCMYK) return false;
    GOFunction* transform = special->GetTintTransform();
    if (!transform) return false;
    GTable<double> in;
    const int32_t n = special->GetComponentCount();
    for (int32_t i = 0; i < n; ++i) in.Append(1.0);
    GTable<double> out;
    transform->Evaluate(in, out);
    // The number of results is up to the function, so it is checked before four entries are read.
    if (out.Count() < 4) return false;
    cyan = out[0];
    magenta = out[1];
    yellow = out[2];
    black = out[3];
    return true;
}
