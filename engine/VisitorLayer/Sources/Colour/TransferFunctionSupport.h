#pragma once
// Transfer functions of a graphics state baked into colours: whether a set
// does anything, whether a colour space can take one without a colour
// conversion, and the application of a set to a colour's components.
//
// A set is one function for every component, or four: red or cyan, green
// or magenta, blue or yellow, gray or black. Transfer functions work on
// additive values, so subtractive components (CMYK and the process
// colorants of Separation and DeviceN spaces) go through their complement.
#include "GTable.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOFunction;

namespace TransferFunctionSupport {

// Whether a function of the set is not the identity.
bool IsCustom(const GTable<GOFunction*>& functions);
// DeviceGray, DeviceRGB, DeviceCMYK, an ICC-based space of one of these,
// a Separation of Cyan, Magenta, Yellow or Black, a DeviceN of those
// colorants only; an Indexed space by its base.
bool CanApply(GOColorSpaceResource* space);
// Applies the set to the colour's components in place; false (the colour
// untouched) when its space cannot take it or it has no value.
bool Apply(const GTable<GOFunction*>& functions, GOColorSpec& color);

}  // namespace TransferFunctionSupport
