#pragma once
// Coons (type 6) and tensor-product (type 7) patch meshes as triangles:
// every patch is read into a tensor-product patch in device space, dropped
// when its corners lie wholly outside the device rectangle, and otherwise
// cut into a grid of cells flat within half a pixel, each cell two
// triangles with bilinearly interpolated corner colours.
//
// The refinement is adaptive per edge curve and bounded: a curve is halved
// at most kMaxCurveDepth times, and a patch that would get more than
// kMaxPatchCells cells is refined less in its finer direction; the whole
// mesh stays within kMaxMeshTriangles.
#include <cstdint>
#include <vector>

#include "MeshShadingData.h"
#include "RenderGeometry.h"

namespace VOZOrivu {
namespace Private {

constexpr int32_t kMaxCurveDepth = 8;
constexpr int32_t kMaxPatchCells = 1 << 14;

// How often the curve must be halved to lie within half a pixel of its
// chords, at most kMaxCurveDepth.
int32_t FlatnessDepth(const CubicBezier& curve);

// 0, k / 2^d (0 < k < 2^d) for the depth d of each curve, and 1: sorted,
// without repeats.
void GridParameters(const std::vector<int32_t>& depths, std::vector<double>& out);

// The patch's point at (u, v), put at the centre of the pixel holding it.
Point2D GridPoint(const BezierPatch& patch, double u, double v);

// Decodes the units of a patch mesh of `type` (6 or 7) into `out`: the grid
// points and colours of the patches kept, two triangles per cell, and the
// grid size of every patch kept. VOZOrivu::Exception "Invalid flag in patch
// shading data" for a flag above 3.
// A patch whose corner colours differ is cut into at least 2^colourDepth
// cells each way.
void DecodePatchMesh(int32_t type, MeshUnitReader& units, const MeshPacking& packing, const double deviceMatrix[6],
                     const int32_t deviceRect[4], DecodedMesh& out, int32_t colourDepth = 0);

}  // namespace Private
}  // namespace VOZOrivu
