#pragma once
// Conversion of smooth shadings to another colour space. Colours given by a
// function (function-based, axial and radial shadings, meshes with a
// Function) are converted by composing the function with a colour
// convertor and sampling the result into a new type 0 function; colours in
// the vertex data of a mesh are decoded vertex by vertex, converted and
// re-encoded into a new mesh stream.
#include <cstdint>

#include "GAObject.h"
#include "GSharedObject.h"
#include "GOTintSpaces.h"

class GFunction;
class GOColorSpaceResource;
class GOShadingResource;

// Samples per input of a converted shading function: 256, 16, 6, 4, 3, 3
// for one to six inputs, 2 from seven on.
int32_t SampleCountPerInput(int32_t inputs);
// 2^bits - 1; all bits set for 32.
uint32_t MaxSampleValue(int32_t bits);

// `out` receives the PDF object of the converted shading, or the shading's
// own object when nothing was converted: an unknown type, a function that
// cannot be read, a mesh whose layout does not hold together (bit widths,
// Decode) or that holds no complete vertex. `convertor` takes the colours
// of the shading's space to `targetSpace`; it is deleted at the end when
// `ownsConvertor`, also when the conversion throws.
void ConvertShading(GAObject& out, GOShadingResource& shading, GOColorSpaceResource* targetSpace,
                    bool ownsConvertor, GFunction* convertor);

// The shading converted to `target` under the settings of the element being
// visited (its graphics-state functions and rendering intent) and the
// colour-management context. The null object when no conversion is needed,
// when no element is being visited, or when the shading stays as it is. A
// Separation target receives tints: 1 - gray.
void ConvertShadingResource(GAObject& out, GOShadingResource& shading, GOColorSpaceResource* target);
// The shading converted into tints of the Separation `separation`, found by
// comparing lightness in `lab` with the spot colour's solid. The caller
// keeps its references to both spaces.
void ConvertShadingToSeparation(GAObject& out, GOShadingResource& shading, GOColorSpaceResource* separation,
                                GOColorSpaceResource* lab);
// The shading's channels (of `channelSpace`, the shading's own space when
// null) moved onto the channels of the DeviceN `channelTarget` by the remap
// table. `out` receives the object factory's resource of the new shading,
// and stays empty when the shading does not change.
void ConvertShadingChannels(GSharedObject<GOShadingResource>& out, GOColorSpaceResource* channelTarget,
                            const ColorantRemapTable& remapTable, GOShadingResource& shading,
                            GOColorSpaceResource* channelSpace);
