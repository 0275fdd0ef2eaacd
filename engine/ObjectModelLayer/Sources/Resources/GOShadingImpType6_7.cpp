/*
 * Decodes a stream of curved patches and finds the colour of a point by searching for its
 * parameters inside them. Both shading types end up as 16 control points per patch, since the
 * inner points of a type 6 patch are computed from its boundary, so one search serves both.
 * DecodePatches fills parallel arrays of patches, corner colours and boxes, indexed by patch.
 * GetColorAtPoint filters by box, narrows the patch by repeated halving and blends the corner
 * colours at the parameters found. The raw bytes survive a colour space change; the decoded arrays
 * do not.
 */
#include "GOShadingImpType6_7.h"

#include <algorithm>
#include <cmath>

#include "GADict.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorValue.h"

namespace {

// Stream order of the control points (i, j).
const int kPatchStreamOrder[16][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2},
                                      {3, 1}, {3, 0}, {2, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}};

// Cubic Bezier value: t = 0 gives p0 and t = 1 gives p3. At t = 0.5 the weights are 1/8, 3/8, 3/8,
// 1/8, the same as for the midpoint in HalveCurve.
double PatchMeshBezier(double t, double p0, double p1, double p2, double p3) {
    const double s = 1.0 - t;
    return s * s * s * p0 + 3.0 * s * s * t * p1 + 3.0 * s * t * t * p2 + t * t * t * p3;
}

// Adds the blend of the two edges along u to the blend of the two along v. Both contain the
// corners, so the bilinear blend of the corners is subtracted once: at u = v = 0 this is p00 + p00
// - p00. The inner control points are not used.
double PatchMeshCoons(const double (&p)[4][4], double u, double v) {
    const double c1 = PatchMeshBezier(u, p[0][0], p[1][0], p[2][0], p[3][0]);
    const double c2 = PatchMeshBezier(u, p[0][3], p[1][3], p[2][3], p[3][3]);
    const double d1 = PatchMeshBezier(v, p[0][0], p[0][1], p[0][2], p[0][3]);
    const double d2 = PatchMeshBezier(v, p[3][0], p[3][1], p[3][2], p[3][3]);
    return (1 - v) * c1 + v * c2 + (1 - u) * d1 + u * d2 - (1 - v) * ((1 - u) * p[0][0] + u * p[3][0]) -
           v * ((1 - u) * p[0][3] + u * p[3][3]);
}

// The inner control points of the tensor-product patch whose surface is
// the Coons surface of the boundary.
void PatchMeshCoonsInner(double (&p)[4][4]) {
    // The weights add up to 9 before the division, so moving the whole boundary moves the inner
    // points equally. Each line reads boundary points only, so the order of the four does not
    // matter.
    p[1][1] = (-4 * p[0][0] + 6 * (p[0][1] + p[1][0]) - 2 * (p[0][3] + p[3][0]) + 3 * (p[3][1] + p[1][3]) - p[3][3]) / 9;
    p[1][2] = (-4 * p[0][3] + 6 * (p[0][2] + p[1][3]) - 2 * (p[0][0] + p[3][3]) + 3 * (p[3][2] + p[1][0]) - p[3][0]) / 9;
    p[2][2] = (-4 * p[3][3] + 6 * (p[3][2] + p[2][3]) - 2 * (p[3][0] + p[0][3]) + 3 * (p[2][0] + p[0][2]) - p[0][0]) / 9;
    p[2][1] = (-4 * p[3][0] + 6 * (p[3][1] + p[2][0]) - 2 * (p[3][3] + p[0][0]) + 3 * (p[0][1] + p[2][3]) - p[0][3]) / 9;
}

// A Bezier patch lies within the convex hull of its control points, so this box contains the
// surface, though it may be larger. The search depends on that when it discards a part by its box.
void PatchMeshBox(const GOShadingImpType6_7::Patch& patch, double& left, double& bottom, double& right, double& top) {
    left = right = patch.x[0][0];
    bottom = top = patch.y[0][0];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            left = std::fmin(left, patch.x[i][j]);
            right = std::fmax(right, patch.x[i][j]);
            bottom = std::fmin(bottom, patch.y[i][j]);
            top = std::fmax(top, patch.y[i][j]);
        }
    }
}

// NaN anywhere leaves the point outside.
bool PatchMeshBoxHolds(double left, double bottom, double right, double top, const GPointBase<double>& p) {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
}

}  // namespace

GOShadingImpType6_7::GOShadingImpType6_7(const GAObject& object)
    : GOShadingImp(object), fShadingType(7), fPatch(), fLoaded(false), fDecoded(false), fValueCount(0),
      fDecodeCount(0) {
    static const GName kKeyShadingType("ShadingType");
    const GAStream stream(object);
    GADict dict;
    stream.GetDict(dict);
    GANumber type;
    dict.GetNumber(type, kKeyShadingType);
    // A value other than 6 is handled as type 7.
    fShadingType = type.GetValue() == 6.0 ? 6 : 7;
}

GOShadingImpType6_7::~GOShadingImpType6_7() = default;

void GOShadingImpType6_7::Load() {
    if (fLoaded) return;
    GOShadingMesh::Layout layout;
    GBuffer data;
    LoadFlaggedMesh(layout, data);
    fLayout = layout;
    fData.Swap(data);
    fLoaded = true;
}

bool GOShadingImpType6_7::GetExtent(GRectBase<double>& out) {
    Load();
    GOShadingMesh::GetDecodeExtent(fLayout.decode, out);
    return true;
}

void GOShadingImpType6_7::DropColorSpaceCaches() {
    // The layout and bytes stay, so decoding can be repeated without loading again.
    fDecoded = false;
    fPatches.clear();
    fColors.clear();
    fBoxes.clear();
}

void GOShadingImpType6_7::DecodePatches() {
    Load();
    if (fDecoded) return;
    GOShadingMesh::Layout layout = fLayout;
    layout.valueCount = MeshValueCount();
    GOShadingMesh::CheckLayout(layout, true);
    CheckMeshFunctions();
    const int32_t m = layout.valueCount;
    // Type 6 stores the 12 boundary points, type 7 also the four inner ones.
    const int64_t coordinates = fShadingType == 6 ? 12 : 16;
    // For type 6 with 8 flag bits, 16 per coordinate and three 8-bit values, a full patch has 8 +
    // 384 + 96 = 488 bits, or 61 bytes. One that shares an edge omits four points and two colours:
    // 8 + 256 + 48 = 312 bits, or 39 bytes.
    const int64_t full = layout.bitsPerFlag + 2 * coordinates * layout.bitsPerCoordinate +
                         4 * int64_t{m} * layout.bitsPerComponent;
    const int64_t shared = layout.bitsPerFlag + 2 * (coordinates - 4) * layout.bitsPerCoordinate +
                           2 * int64_t{m} * layout.bitsPerComponent;
    const int64_t fullBytes = GOShadingMesh::BytesFor(full);
    const int64_t sharedBytes = GOShadingMesh::BytesFor(shared);
    const GTable<double>& decode = layout.decode;
    // Counts the stored numbers: 32 coordinates, four colours of m values and four box sides, so
    // 48 when m is 3.
    const int64_t perPatch = 32 + 4 * int64_t{m} + 4;
    // The results collect in locals and are swapped in at the end, so an exception leaves the
    // cached arrays and fDecoded unchanged.
    std::vector<Patch> patches;
    std::vector<double> colors;
    std::vector<double> boxes;
    // Holds the four corner colours of the latest patch one after another; value i of corner c is
    // at c * m + i.
    std::vector<double> current(static_cast<size_t>(4 * m), 0.0);
    const int64_t size = fData.Length();
    int64_t offset = 0;
    while (offset < size) {
        // The flag is peeked from the top of the first byte because the length of the record
        // depends on it. With 4 flag bits, the byte 0x12 is shifted to 1. This needs a flag of at
        // most 8 bits.
        const int32_t flag = (fData[static_cast<int32_t>(offset)] >> (8 - layout.bitsPerFlag)) & 3;
        const int64_t bytes = flag == 0 ? fullBytes : sharedBytes;
        // A record cut off by the end of the data ends the decoding, and the patches before it are
        // kept.
        if (offset + bytes > size) break;
        if (static_cast<int64_t>(patches.size() + 1) * perPatch > GOShadingMesh::kMaxValues) throw GAExWrongObjectType();
        GOShadingMesh::BitReader reader(fData, offset);
        // Read again only to move the reader past the flag.
        reader.Read(layout.bitsPerFlag);
        int first = 0;
        int firstColor = 0;
        if (flag != 0) {
            // The previous patch's edge and its two colours start this one.
            static const int kEdges[4][4][2] = {{{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                                                {{0, 3}, {1, 3}, {2, 3}, {3, 3}},
                                                {{3, 3}, {3, 2}, {3, 1}, {3, 0}},
                                                {{3, 0}, {2, 0}, {1, 0}, {0, 0}}};
            static const int kColors[4][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 0}};
            // The edge is copied out first because source and target overlap. Flag 3 takes (3, 0),
            // (2, 0), (1, 0), (0, 0), and writing the new (0, 0) directly would destroy the last
            // of them.
            double ex[4], ey[4];
            for (int k = 0; k < 4; ++k) {
                ex[k] = fPatch.x[kEdges[flag][k][0]][kEdges[flag][k][1]];
                ey[k] = fPatch.y[kEdges[flag][k][0]][kEdges[flag][k][1]];
            }
            for (int k = 0; k < 4; ++k) {
                fPatch.x[0][k] = ex[k];
                fPatch.y[0][k] = ey[k];
            }
            // The colours overlap in the same way: for flag 3, new colour 0 is old colour 3 while
            // new colour 1 is old colour 0.
            std::vector<double> previous(current);
            for (int32_t i = 0; i < m; ++i) {
                current[static_cast<size_t>(i)] = previous[static_cast<size_t>(kColors[flag][0] * m + i)];
                current[static_cast<size_t>(m + i)] = previous[static_cast<size_t>(kColors[flag][1] * m + i)];
            }
            // The shared edge fills the first four places of the stream order, so reading resumes
            // at (1, 3) with the third colour.
            first = 4;
            firstColor = 2;
        }
        for (int k = first; k < coordinates; ++k) {
            const int i = kPatchStreamOrder[k][0];
            const int j = kPatchStreamOrder[k][1];
            fPatch.x[i][j] = reader.ReadDecoded(layout.bitsPerCoordinate, decode[0], decode[1]);
            fPatch.y[i][j] = reader.ReadDecoded(layout.bitsPerCoordinate, decode[2], decode[3]);
        }
        // Colours 0 to 3 belong to the corners (0, 0), (0, 3), (3, 3) and (3, 0), the order in
        // which the boundary passes them.
        for (int c = firstColor; c < 4; ++c) {
            for (int32_t i = 0; i < m; ++i) {
                current[static_cast<size_t>(c * m + i)] =
                    reader.ReadDecoded(layout.bitsPerComponent, decode[4 + 2 * i], decode[5 + 2 * i]);
            }
        }
        if (fShadingType == 6) {
            PatchMeshCoonsInner(fPatch.x);
            PatchMeshCoonsInner(fPatch.y);
        }
        // fPatch keeps its values after the copy, as the next record may continue from its edges.
        patches.push_back(fPatch);
        colors.insert(colors.end(), current.begin(), current.end());
        double left, bottom, right, top;
        PatchMeshBox(fPatch, left, bottom, right, top);
        boxes.insert(boxes.end(), {left, bottom, right, top});
        offset += bytes;
    }
    fValueCount = m;
    fPatches.swap(patches);
    fColors.swap(colors);
    fBoxes.swap(boxes);
    fDecoded = true;
    ++fDecodeCount;
}

int32_t GOShadingImpType6_7::GetPatchCount() {
    DecodePatches();
    return static_cast<int32_t>(fPatches.size());
}

// The index must lie between 0 and GetPatchCount() - 1, as the vector access does not check it.
// With m = 3, patch 2 has its 12 colour values from position 24 on.
void GOShadingImpType6_7::GetPatch(int32_t index, Patch& out, GTable<double>& colors) {
    DecodePatches();
    out = fPatches[static_cast<size_t>(index)];
    colors.RemoveAll();
    colors.AppendRange(&fColors[static_cast<size_t>(index) * 4 * fValueCount], 4 * fValueCount);
}

double GOShadingImpType6_7::EvaluateCoonsX(const Patch& patch, double u, double v) {
    return PatchMeshCoons(patch.x, u, v);
}

double GOShadingImpType6_7::EvaluateCoonsY(const Patch& patch, double u, double v) {
    return PatchMeshCoons(patch.y, u, v);
}

// Replaces a cubic by its first or second half, using repeated midpoints. The points 0, 2, 4, 8
// become 0, 1, 2, 3.25 for half 0 and 3.25, 4.5, 6, 8 for half 1. New values are computed before
// any point is overwritten, since they depend on the old ones.
void GOShadingImpType6_7::HalveCurve(int32_t half, double& p0, double& p1, double& p2, double& p3) {
    const double mid = (p0 + p3) / 8 + 3 * (p1 + p2) / 8;
    if (half == 0) {
        const double q1 = (p0 + p1) / 2;
        const double q2 = (p0 + 2 * p1 + p2) / 4;
        p1 = q1;
        p2 = q2;
        p3 = mid;
    } else {
        const double q1 = (p1 + 2 * p2 + p3) / 4;
        const double q2 = (p2 + p3) / 2;
        p0 = mid;
        p1 = q1;
        p2 = q2;
    }
}

// The second loop works on the result of the first, so out covers one quarter of the parameter
// square. Half 0 is the lower half of a parameter and half 1 the upper.
void GOShadingImpType6_7::SubdividePatch(int32_t uHalf, int32_t vHalf, const Patch& patch, Patch& out) {
    out = patch;
    for (int j = 0; j < 4; ++j) {
        HalveCurve(uHalf, out.x[0][j], out.x[1][j], out.x[2][j], out.x[3][j]);
        HalveCurve(uHalf, out.y[0][j], out.y[1][j], out.y[2][j], out.y[3][j]);
    }
    for (int i = 0; i < 4; ++i) {
        HalveCurve(vHalf, out.x[i][0], out.x[i][1], out.x[i][2], out.x[i][3]);
        HalveCurve(vHalf, out.y[i][0], out.y[i][1], out.y[i][2], out.y[i][3]);
    }
}

// On entry u and v are the lower corner of the parameter square that the patch covers and size is
// its side. They change only when the point is found. The step count starts at zero for each
// search.
bool GOShadingImpType6_7::FindPatchParameters(const Patch& patch, double& u, double& v, double size,
                                              const GPointBase<double>& p, double dx, double dy) {
    int32_t steps = 0;
    return FindPatchParametersAt(patch, u, v, size, p, dx, dy, 0, steps);
}

bool GOShadingImpType6_7::FindPatchParametersAt(const Patch& patch, double& u, double& v, double size,
                                                const GPointBase<double>& p, double dx, double dy, int32_t depth,
                                                int32_t& steps) {
    // The count is shared by the whole recursion, so it limits the total work and not just one
    // branch; past the limit a part counts as not holding the point.
    if (++steps > kMaxSearchSteps) return false;
    double left, bottom, right, top;
    PatchMeshBox(patch, left, bottom, right, top);
    if (!PatchMeshBoxHolds(left, bottom, right, top, p)) return false;
    // A part that is small enough, or as deep as allowed, is accepted with its lower corner as the
    // answer.
    if ((right - left <= dx && top - bottom <= dy) || depth >= kMaxSearchDepth) return true;
    // From u = v = 0 and size 1, the quarters start at (0.5, 0.5), (0, 0.5), (0.5, 0) and (0, 0),
    // visited in this order.
    const double h = size / 2;
    Patch quarter;
    // Which of two results to keep: the larger v, then the larger u.
    const auto better = [](double u1, double v1, double u0, double v0) { return v1 > v0 || (v1 == v0 && u1 > u0); };
    for (int lowerV = 0; lowerV < 2; ++lowerV) {
        // Upper halves of v first; in each, the upper half of u first.
        const int vHalf = lowerV ? 0 : 1;
        double u1 = u + h, v1 = vHalf ? v + h : v;
        SubdividePatch(1, vHalf, patch, quarter);
        const bool upper = FindPatchParametersAt(quarter, u1, v1, h, p, dx, dy, depth + 1, steps);
        double u0 = u, v0 = vHalf ? v + h : v;
        SubdividePatch(0, vHalf, patch, quarter);
        const bool lower = FindPatchParametersAt(quarter, u0, v0, h, p, dx, dy, depth + 1, steps);
        // Where the patch folds over itself both halves can hold the point, and the preferred
        // parameters are kept.
        if (upper && lower && better(u0, v0, u1, v1)) {
            u1 = u0;
            v1 = v0;
        } else if (!upper && lower) {
            u1 = u0;
            v1 = v0;
        }
        // A hit in the upper half of v ends the search, since the lower half cannot give a larger
        // v.
        if (upper || lower) {
            u = u1;
            v = v1;
            return true;
        }
    }
    return false;
}

// The unnamed last parameter has no effect: a point that no patch holds gets the outside answer.
bool GOShadingImpType6_7::GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool) {
    DecodePatches();
    const int32_t m = fValueCount;
    bool found = false;
    double cu = 0, cv = 0;
    size_t foundIndex = 0;
    for (size_t k = 0; k < fPatches.size(); ++k) {
        const double* box = &fBoxes[4 * k];
        // The stored box spares most distant patches the recursive search.
        if (!PatchMeshBoxHolds(box[0], box[1], box[2], box[3], point)) continue;
        double u = 0, v = 0;
        if (!FindPatchParameters(fPatches[k], u, v, 1.0, point, kSearchTolerance, kSearchTolerance)) continue;
        // A later patch paints over an earlier one.
        found = true;
        cu = u;
        cv = v;
        foundIndex = k;
    }
    if (!found) return ColorOutside(color);
    const double* c = &fColors[foundIndex * 4 * static_cast<size_t>(m)];
    GTable<double> values;
    values.SetCount(m);
    for (int32_t i = 0; i < m; ++i) {
        const double c0 = c[i], c1 = c[m + i], c2 = c[2 * m + i], c3 = c[3 * m + i];
        // Bilinear blend of the corner colours. With cu = 0.5 and cv = 0, c1 and c2 have no
        // weight, and c0 = 0 with c3 = 1 gives 0.5.
        values[i] = ((1 - cu) * c0 + cu * c3) * (1 - cv) + ((1 - cu) * c1 + cu * c2) * cv;
    }
    GTable<double> components;
    if (!MeshValuesToComponents(values.Data(), m, components)) return false;
    color.SetComponents(components);
    return true;
}
