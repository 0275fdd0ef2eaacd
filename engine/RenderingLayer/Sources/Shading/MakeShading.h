#pragma once
// The one way to a shading the rasteriser can paint: a shading resource
// (a PDF shading dictionary or stream) read by its type into a shading
// with the resolver of its family and the functions of its Function entry,
// with the region of the device rectangle that it covers. The caller asks
// the shading for the colour runs of every span of the region, row by row.
//
// Everything that depends only on the shading and the device matrix is
// done here once. A failure of the reading throws, and nothing is
// returned: the object layer's exceptions, VOZOrivu::Exception for data
// the rasteriser cannot paint (a mesh packing that does not fit its colour
// space, an axial or radial shading without Coords, or one without
// functions in a space of several components) and for functions that do
// not give the colour space's components. A shading type outside 1 to 7 is
// no error: its shading covers nothing.
//
// Runs on the thread that rasterises (the scan converter is shared).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Function.h"
#include "FunctionFactory.h"
#include "RessImpl.h"
#include "Shading.h"

class GADict;
class GOShadingResource;

namespace VOZOrivu {

// The shading and its coverage (none for an empty one).
using ShadingWithRegion = std::pair<std::shared_ptr<Shading>, Private::RessHandle>;

// deviceMatrix: user space to device space, a b c d e f; deviceRect: x0 y0
// x1 y1, half open; step and tolerance as the shading takes them.
ShadingWithRegion makeShading(GOShadingResource& shading, const FunctionFactory& factory,
                              const double deviceMatrix[6], const int32_t deviceRect[4], int32_t step,
                              float tolerance);

// Appends the functions of the entry `key` (one function or an array of
// them) in order; identities, and objects that are no function, give none.
// False when the entry is missing.
bool readFunctions(const GADict& dict, std::vector<std::shared_ptr<Function>>& out, const char* key,
                   const FunctionFactory& factory);

}  // namespace VOZOrivu
