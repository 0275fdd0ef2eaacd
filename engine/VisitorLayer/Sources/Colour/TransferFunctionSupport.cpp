#include "TransferFunctionSupport.h"

#include <cstring>
#include <string>

#include "GBuffer.h"
#include "GException.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOEngineColorSpaces.h"
#include "GOFunction.h"
#include "GOICCSpace.h"
#include "GOSpecialColorSpace.h"

namespace {

// For each component of the space: the function of a four-function set it
// takes (0 to 3) and whether it is subtractive; false for a space that
// cannot take a transfer function.
bool TFSComponents(GOColorSpaceResource* space, GTable<int32_t>& slots, GTable<bool>& subtractive) {
    slots.RemoveAll();
    subtractive.RemoveAll();
    if (!space) return false;
    int32_t kind = space->GetColorSpaceType();
    if (kind == GOColorSpaceResource::kICCBased) kind = GetICCProcessKind(static_cast<GOICCSpace*>(space));
    switch (kind) {
        case GOColorSpaceResource::kDeviceGray:
            slots.Append(3);
            subtractive.Append(false);
            return true;
        case GOColorSpaceResource::kDeviceRGB:
            for (int32_t i = 0; i < 3; ++i) {
                slots.Append(i);
                subtractive.Append(false);
            }
            return true;
        case GOColorSpaceResource::kDeviceCMYK:
            for (int32_t i = 0; i < 4; ++i) {
                slots.Append(i);
                subtractive.Append(true);
            }
            return true;
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN: {
            GTable<GBuffer> names;
            static_cast<GOSpecialColorSpace*>(space)->GetColorantNames(names);
            static const char* const kProcess[] = {"Cyan", "Magenta", "Yellow", "Black"};
            for (int32_t i = 0; i < names.Count(); ++i) {
                const std::string name(reinterpret_cast<const char*>(names[i].Data()), names[i].Length());
                int32_t slot = -1;
                for (int32_t p = 0; p < 4; ++p)
                    if (name == kProcess[p]) slot = p;
                if (slot < 0) return false;
                slots.Append(slot);
                subtractive.Append(true);
            }
            return names.Count() > 0;
        }
        default:
            return false;
    }
}

double TFSEvaluate(const GOFunction* function, double value) {
    if (!function || function->GetFunctionType() == GOFunction::kIdentityFunction) return value;
    GTable<double> in;
    GTable<double> out;
    in.Append(value);
    function->Evaluate(in, out);
    if (out.IsEmpty()) return value;
    double result = out[0];
    if (!(result >= 0)) result = 0;
    if (result > 1) result = 1;
    return result;
}

GOColorSpaceResource* TFSBase(GOColorSpaceResource* space) {
    if (space && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) return space->GetBaseSpace();
    return space;
}

}  // namespace

namespace TransferFunctionSupport {

bool IsCustom(const GTable<GOFunction*>& functions) {
    for (int32_t i = 0; i < functions.Count(); ++i)
        if (functions[i] && functions[i]->GetFunctionType() != GOFunction::kIdentityFunction) return true;
    return false;
}

bool CanApply(GOColorSpaceResource* space) {
    GTable<int32_t> slots;
    GTable<bool> subtractive;
    try {
        return TFSComponents(TFSBase(space), slots, subtractive);
    } catch (const GException&) {
        return false;
    }
}

bool Apply(const GTable<GOFunction*>& functions, GOColorSpec& color) {
    GOColorSpaceResource* space = color.GetColorSpace();
    // An Indexed colour is an index: the palette, not the colour, would
    // take the functions.
    if (!space || space->GetColorSpaceType() == GOColorSpaceResource::kIndexed || !color.GetValue()) return false;
    GTable<int32_t> slots;
    GTable<bool> subtractive;
    if (!TFSComponents(space, slots, subtractive)) return false;
    GTable<double> components;
    color.GetValue()->AppendComponents(components);
    if (components.Count() != slots.Count()) return false;
    for (int32_t i = 0; i < components.Count(); ++i) {
        const GOFunction* function = functions.Count() == 4 ? functions[slots[i]] : functions.Count() == 1 ? functions[0]
                                                                                                           : nullptr;
        if (subtractive[i])
            components[i] = 1 - TFSEvaluate(function, 1 - components[i]);
        else
            components[i] = TFSEvaluate(function, components[i]);
    }
    color.SetValue(new GOColorNValue(components));
    return true;
}

}  // namespace TransferFunctionSupport
