/*
 * Works out which function of a set each component of a colour takes, then pushes the component
 * values through those functions. The mapping is a TFSLayout, built either from a bare component
 * count or from a colour space, and TFSApply reads it by component index, so layout and components
 * must be equally long. CanApply and Apply build the layout from the space in the same way, but
 * only CanApply looks through an Indexed space to its base. A GException thrown while a space is
 * examined counts as a refusal and does not reach the caller.
 */
#include "TransferFunctionSupport.h"

#include <string>

#include "GBuffer.h"
#include "GException.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOICCSpace.h"
#include "GOSpecialColorSpace.h"

namespace {

// For each component: the function of a four-function set it takes (0 to
// 3) and whether it is subtractive.
struct TFSLayout {
    GTable<int32_t> slots;
    GTable<bool> subtractive;

    // The two tables grow together, so entry i of both describes component i.
    void Add(int32_t slot, bool inverted) {
        slots.Append(slot);
        subtractive.Append(inverted);
    }
};

// The layout of a device colour of `count` components: gray takes the
// fourth function, RGB the first three, CMYK all four through the
// complement. False for any other count.
bool TFSDeviceLayout(int32_t count, TFSLayout& layout) {
    switch (count) {
        case 1:
            layout.Add(3, false);
            return true;
        case 3:
            for (int32_t i = 0; i < 3; ++i) layout.Add(i, false);
            return true;
        case 4:
            for (int32_t i = 0; i < 4; ++i) layout.Add(i, true);
            return true;
        default:
            return false;
    }
}

// The layout of the space's components; false for a space that cannot take
// transfer functions.
bool TFSSpaceLayout(GOColorSpaceResource* space, TFSLayout& layout) {
    if (!space) return false;
    int32_t kind = space->GetColorSpaceType();
    if (kind == GOColorSpaceResource::kICCBased) {
        // An ICC-based space is judged by the type of its alternate, and one without an alternate
        // gets the type 0.
        GOColorSpaceResource* alternate = static_cast<GOICCSpace*>(space)->GetAlternateSpace();
        kind = alternate ? alternate->GetColorSpaceType() : 0;
    }
    switch (kind) {
        case GOColorSpaceResource::kDeviceGray: return TFSDeviceLayout(1, layout);
        case GOColorSpaceResource::kDeviceRGB: return TFSDeviceLayout(3, layout);
        case GOColorSpaceResource::kDeviceCMYK: return TFSDeviceLayout(4, layout);
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN: {
            GTable<GBuffer> names;
            static_cast<GOSpecialColorSpace*>(space)->GetColorantNames(names);
            static const char* const kProcess[] = {"Cyan", "Magenta", "Yellow", "Black"};
            for (int32_t i = 0; i < names.Count(); ++i) {
                // Built from pointer and length, so the name needs no terminating zero. The
                // comparison below is exact: "cyan" does not match "Cyan".
                const std::string name(reinterpret_cast<const char*>(names[i].Data()), names[i].Length());
                int32_t slot = -1;
                for (int32_t p = 0; p < 4; ++p)
                    if (name == kProcess[p]) slot = p;
                // One colorant outside the four refuses the whole space. The layout may already
                // hold slots for earlier names by then, so a caller must not use it after false.
                if (slot < 0) return false;
                layout.Add(slot, true);
            }
            return names.Count() > 0;
        }
        default:
            return false;
    }
}

// A damaged space (an ICC-based one without a usable alternate) takes none.
bool TFSSafeSpaceLayout(GOColorSpaceResource* space, TFSLayout& layout) {
    try {
        return TFSSpaceLayout(space, layout);
    } catch (const GException&) {
        return false;
    }
}

void TFSApply(const GTable<GOFunction*>& functions, const TFSLayout& layout, const GTable<double>& in,
              GTable<double>& out) {
    // Cleared before `in` is read, so `in` and `out` must be different tables.
    out.RemoveAll();
    for (int32_t i = 0; i < in.Count(); ++i) {
        // A set of four is indexed by slot and a single function serves every component. A set of
        // any other size gives null, which leaves the values as they are.
        const GOFunction* function = functions.Count() == 4   ? functions[layout.slots[i]]
                                     : functions.Count() == 1 ? functions[0]
                                                              : nullptr;
        using TransferFunctionSupport::ApplyTransferFunction;
        // With a function that squares its input, a cyan of 0.2 becomes 1 - 0.8 * 0.8 = 0.36,
        // while an additive 0.2 becomes 0.04.
        out.Append(layout.subtractive[i] ? 1 - ApplyTransferFunction(function, 1 - in[i])
                                         : ApplyTransferFunction(function, in[i]));
    }
}

GOColorSpaceResource* TFSBase(GOColorSpaceResource* space) {
    if (space && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) return space->GetBaseSpace();
    return space;
}

}  // namespace

namespace TransferFunctionSupport {

// Null entries count as doing nothing, so an empty set or one of nulls alone is not custom.
bool IsCustom(const GTable<GOFunction*>& functions) {
    for (int32_t i = 0; i < functions.Count(); ++i)
        if (functions[i] && functions[i]->GetFunctionType() != GOFunction::kIdentityFunction) return true;
    return false;
}

bool CanApply(GOColorSpaceResource* space) {
    // The layout serves only to get the answer and is dropped.
    TFSLayout layout;
    try {
        return TFSSpaceLayout(TFSBase(space), layout);
    } catch (const GException&) {
        return false;
    }
}

double ApplyTransferFunction(const GOFunction* function, double value) {
    if (!function || function->GetFunctionType() == GOFunction::kIdentityFunction) return value;
    GTable<double> in;
    GTable<double> out;
    in.Append(value);
    function->Evaluate(in, out);
    // A function that yields no output leaves the value unchanged.
    if (out.IsEmpty()) return value;
    double result = out[0];
    // Written as a negation so that NaN, which fails every comparison, also becomes 0. An output
    // of 1.2 becomes 1 on the next line.
    if (!(result >= 0)) result = 0;
    if (result > 1) result = 1;
    return result;
}

void ApplyTransferFunctions(const GTable<double>& components, GTable<double>& out,
                            const GTable<GOFunction*>& functions) {
    out.RemoveAll();
    TFSLayout layout;
    if (TFSDeviceLayout(components.Count(), layout)) TFSApply(functions, layout, components, out);
}

bool Apply(const GTable<GOFunction*>& functions, GOColorSpec& color) {
    // Tested before the colour is looked at, so an empty set succeeds even for an Indexed colour
    // or one without a value.
    if (functions.IsEmpty()) return true;
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space || space->GetColorSpaceType() == GOColorSpaceResource::kIndexed || !color.GetValue()) return false;
    TFSLayout layout;
    if (!TFSSafeSpaceLayout(space, layout)) return false;
    GTable<double> components;
    color.GetValue()->AppendComponents(components);
    // TFSApply indexes the layout by component, so a colour with more or fewer values than its
    // space has components is refused here.
    if (components.Count() != layout.slots.Count()) return false;
    GTable<double> out;
    TFSApply(functions, layout, components, out);
    // The value is replaced only after every check has passed, which is what keeps a refused
    // colour untouched.
    color.SetValue(new GOColorNValue(out));
    return true;
}

}  // namespace TransferFunctionSupport
