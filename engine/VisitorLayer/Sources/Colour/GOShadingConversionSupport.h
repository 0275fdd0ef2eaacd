#pragma once
// Whether a shading must be converted to reach a colour space, and the new
// shading objects for shadings whose colours a function gives: the
// dictionaries of function-based, axial and radial shadings and the streams
// of mesh shadings with a Function. The given shading stays untouched; the
// copies live in its document.
#include "GAObject.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOShadingResource;
class GSampledFunction;

// False when the shading's colours are already those of `target`: the same
// Separation space, or the same engine model (and, under colour management,
// the same profile for shadings) as the base of the shading's space. A
// shading whose space has no engine space is always converted; a target
// without one never.
bool NeedsShadingConversion(GOShadingResource& shading, GOColorSpaceResource* target);

// A deep copy of the shading dictionary with its Background (when it has
// one) replaced by `background`, its ColorSpace by `space` and its Function
// by a new sampled function made from `function`.
GAObject RebuildShadingDictionary(GOShadingResource& shading, GOColorSpaceResource* space,
                                  const GSampledFunction& function, const GTable<double>& background);
// The same for a mesh shading stream; ColorSpace and Function are set
// whether they were there or not. The vertex data is copied unchanged.
GAObject RebuildMeshShadingStream(GOShadingResource& shading, GOColorSpaceResource* space,
                                  const GSampledFunction& function, const GTable<double>& background);
