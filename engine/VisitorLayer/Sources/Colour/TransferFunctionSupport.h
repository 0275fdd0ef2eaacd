#pragma once
// Transfer functions of a graphics state baked into colours: whether a set
// does anything, whether a colour space can take one without a colour
// conversion, and the application of a set to a colour's components.
//
// A set is one function for every component, or four: red or cyan, green
// or magenta, blue or yellow, gray or black. Transfer functions work on
// additive values, so subtractive components (CMYK and the process
// colorants of Separation and DeviceN spaces) go through their complement,
// as devices apply them. A missing or identity function leaves its
// component as it is.
#include "GTable.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOFunction;

namespace TransferFunctionSupport {

// Whether a function of the set is not the identity (a set of names such
// as /Identity alone does nothing).
bool IsCustom(const GTable<GOFunction*>& functions);
// DeviceGray, DeviceRGB, DeviceCMYK, an ICC-based space whose alternate is
// one of these, a Separation of Cyan, Magenta, Yellow or Black, a DeviceN
// of those colorants only; an Indexed space by its base.
bool CanApply(GOColorSpaceResource* space);
// The function's first output for the value, held in 0 to 1; the value
// itself without a function or for the identity.
double ApplyTransferFunction(const GOFunction* function, double value);
// The components of a gray (1), RGB (3) or CMYK (4) colour through the
// set; `out` is left empty for any other count.
void ApplyTransferFunctions(const GTable<double>& components, GTable<double>& out,
                            const GTable<GOFunction*>& functions);
// Applies the set to the colour's components in place; false (the colour
// untouched) when its space cannot take it or it has no value. An Indexed
// colour is an index and is refused: its palette, not the colour, would
// take the functions. An empty set changes nothing.
bool Apply(const GTable<GOFunction*>& functions, GOColorSpec& color);

}  // namespace TransferFunctionSupport
