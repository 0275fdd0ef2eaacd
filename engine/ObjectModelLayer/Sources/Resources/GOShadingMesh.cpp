/*
 * Turns the packed stream of a mesh shading into numbers and, for triangle meshes, finds the
 * colour values at a point. The static readers fetch layout entries and data, CheckLayout refuses
 * layouts the decoding could not use, and BitReader then unpacks values from the bytes. AddVertex
 * and AddTriangle fill flat arrays; vertices go in first, because AddTriangle works out its box
 * from their coordinates at once. Evaluate walks the triangles in insertion order, uses the boxes
 * to skip most of the geometry tests, and leaves the mixing of values to InterpolateInTriangle.
 */
#include "GOShadingMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAValueUtilities.h"
#include "GInStream.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOShadingImp.h"

int32_t GOShadingMesh::ReadInteger(const GADict& dict, const GName& key) {
    GANumber number;
    dict.GetNumber(number, key);
    const double value = number.GetValue();
    // Values outside 32 bits are refused by the layout check as they are.
    if (!(value > -2147483648.0 && value < 2147483648.0)) return -1;
    // The cast drops the fraction, so 8.7 reads as 8. NaN does not get here, since the negated
    // range test catches it too.
    return static_cast<int32_t>(value);
}

// Emptied first, so that no pairs of an earlier call remain; the length is judged later by
// CheckLayout.
void GOShadingMesh::ReadDecode(const GADict& dict, GTable<double>& out) {
    static const GName kKeyDecode("Decode");
    out.RemoveAll();
    GAArray array;
    dict.GetArray(array, kKeyDecode);
    for (int32_t i = 0; i < array.GetCount(); ++i) out.Append(GetArrayNumber(array, i));
}

void GOShadingMesh::ReadData(const GAObject& stream, GBuffer& out) {
    out.Clear();
    std::unique_ptr<GInStream> input(GAStream(stream).GetInStream(true));
    GBuffer chunk;
    for (;;) {
        const int32_t n = input->Read(chunk, 4096);
        if (n < 0) break;
        // Tested before the append and in 64 bits, so the sum cannot wrap and the buffer does not
        // grow past the limit; exactly kMaxDataBytes still passes.
        if (static_cast<int64_t>(out.Length()) + n > kMaxDataBytes) throw GAExWrongObjectType();
        out.Append(chunk);
    }
}

void GOShadingMesh::CheckLayout(const Layout& layout, bool withFlag) {
    // 32 is the most that BitReader::Read can return in its result, and a width of 0 would make
    // ReadDecoded divide by zero.
    const auto width = [](int32_t bits) { return bits >= 1 && bits <= 32; };
    if (!width(layout.bitsPerCoordinate) || !width(layout.bitsPerComponent)) throw GAExWrongObjectType();
    if (withFlag && layout.bitsPerFlag != 2 && layout.bitsPerFlag != 4 && layout.bitsPerFlag != 8) {
        throw GAExWrongObjectType();
    }
    // Two pairs for x and y plus one per value: three components need at least 10 numbers. Extra
    // numbers are accepted.
    if (layout.valueCount < 1 || layout.decode.Count() < 4 + 2 * layout.valueCount) throw GAExWrongObjectType();
}

void GOShadingMesh::GetDecodeExtent(const GTable<double>& decode, GRectBase<double>& out) {
    GRectBase<double> box;
    // Decode lists x low, x high, y low, y high, so indices 0 and 2 form one corner and 1 and 3
    // the other. At least four entries must be present.
    box.IncludePoint(decode[0], decode[2]);
    box.IncludePoint(decode[1], decode[3]);
    out = box;
}

uint32_t GOShadingMesh::BitReader::Read(int32_t bits) {
    uint64_t value = 0;
    const int64_t size = fData.Length();
    const uint8_t* data = fData.Data();
    int32_t left = bits;
    // Each round takes what the current byte can still give. Reading 4 bits from bit 6 of the
    // bytes 0x03 0x80 takes 3 from the first byte and 2 from the second: (3 << 2) | 2 = 14. The
    // position also advances past the end of the data.
    while (left > 0) {
        const int64_t byte = fBit >> 3;
        const int32_t offset = static_cast<int32_t>(fBit & 7);
        const int32_t take = std::min(left, 8 - offset);
        const uint32_t source = byte < size ? data[byte] : 0;
        const uint32_t part = (source >> (8 - offset - take)) & ((1u << take) - 1);
        value = (value << take) | part;
        left -= take;
        fBit += take;
    }
    return static_cast<uint32_t>(value);
}

double GOShadingMesh::BitReader::ReadDecoded(int32_t bits, double dmin, double dmax) {
    const double v = Read(bits);
    // The largest code of this width maps exactly to dmax. With 8 bits over 0 to 100, code 51
    // gives 51 * 100 / 255 = 20.
    const double top = bits >= 32 ? 4294967295.0 : static_cast<double>((uint64_t{1} << bits) - 1);
    return dmin + v * (dmax - dmin) / top;
}

int32_t GOShadingMesh::AddVertex(double x, double y, const double* values) {
    // Checked before anything is pushed, so a refused vertex leaves no partial record to upset the
    // stride of 2 + m. `values` must not point into fVertices, which may reallocate while growing.
    if (static_cast<int64_t>(fVertices.size()) + 2 + fValueCount > kMaxValues) throw GAExWrongObjectType();
    const int32_t index = GetVertexCount();
    fVertices.push_back(x);
    fVertices.push_back(y);
    fVertices.insert(fVertices.end(), values, values + fValueCount);
    return index;
}

void GOShadingMesh::AddTriangle(int32_t v0, int32_t v1, int32_t v2) {
    // Seven entries are added per triangle: three indices and four box sides. The indices
    // themselves are not checked and must name vertices already added.
    if (static_cast<int64_t>(fTriangles.size() + fBoxes.size()) + 7 > kMaxValues) throw GAExWrongObjectType();
    fTriangles.push_back(v0);
    fTriangles.push_back(v1);
    fTriangles.push_back(v2);
    const double* a = Vertex(v0);
    const double* b = Vertex(v1);
    const double* c = Vertex(v2);
    fBoxes.push_back(std::min({a[0], b[0], c[0]}));
    fBoxes.push_back(std::min({a[1], b[1], c[1]}));
    fBoxes.push_back(std::max({a[0], b[0], c[0]}));
    fBoxes.push_back(std::max({a[1], b[1], c[1]}));
}

void GOShadingMesh::GetVertex(int32_t index, GPointBase<double>& point) const {
    const double* v = Vertex(index);
    point = GPointBase<double>(v[0], v[1]);
}

// Later triangles overwrite `values`, which is how the last one holding p wins. Nearest-edge
// results are kept apart in nearestValues and copied out only if no triangle held p.
bool GOShadingMesh::Evaluate(const GPointBase<double>& p, bool nearest, GTable<double>& values, bool& inside) const {
    const int32_t m = fValueCount;
    values.SetCount(m);
    std::vector<double> nearestValues(static_cast<size_t>(m), 0.0);
    inside = false;
    double best = 1e37;
    const size_t triangles = fTriangles.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        const double* box = &fBoxes[4 * t];
        const bool inBox = p.x >= box[0] && p.x <= box[2] && p.y >= box[1] && p.y <= box[3];
        // Once a triangle holds p the nearest edge no longer matters.
        if (!inBox && (inside || !nearest)) continue;
        const double* vertex[3] = {Vertex(fTriangles[3 * t]), Vertex(fTriangles[3 * t + 1]),
                                   Vertex(fTriangles[3 * t + 2])};
        const double polygon[6] = {vertex[0][0], vertex[0][1], vertex[1][0], vertex[1][1], vertex[2][0], vertex[2][1]};
        if (inBox && GPointInPolygon(p.x, p.y, polygon, 3)) {
            InterpolateInTriangle(vertex, m, p, values.Data());
            inside = true;
            continue;
        }
        // A point in the box but outside the triangle still gets here and competes for the nearest
        // edge.
        if (!nearest || inside) continue;
        bool improved = false;
        GPointBase<double> bestPoint;
        static const int kEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
        for (const auto& edge : kEdges) {
            GPointBase<double> candidate;
            const double distance = GOShadingImp::NearestPointOnSegment(
                p, GPointBase<double>(vertex[edge[0]][0], vertex[edge[0]][1]),
                GPointBase<double>(vertex[edge[1]][0], vertex[edge[1]][1]), candidate);
            // `best` carries over from triangle to triangle, and the strict comparison keeps the
            // first of equally near edges.
            if (distance < best) {
                best = distance;
                bestPoint = candidate;
                improved = true;
            }
        }
        if (improved) InterpolateInTriangle(vertex, m, bestPoint, nearestValues.data());
    }
    if (inside) return true;
    if (!nearest) return false;
    std::copy(nearestValues.begin(), nearestValues.end(), values.Data());
    return true;
}

void GOShadingMesh::InterpolateInTriangle(const double* const vertex[3], int32_t m, const GPointBase<double>& p,
                                          double* out) {
    // A vertex itself.
    for (int32_t s = 0; s < 3; ++s) {
        if (vertex[s][0] == p.x && vertex[s][1] == p.y) {
            std::copy(vertex[s] + 2, vertex[s] + 2 + m, out);
            return;
        }
    }
    // A horizontal edge at p's height: along it by x.
    static const int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // The scanline would run along such an edge instead of crossing it at one point, so this case
    // is settled first.
    for (const auto& pair : kPairs) {
        const double* e = vertex[pair[0]];
        const double* f = vertex[pair[1]];
        if (e[1] == p.y && f[1] == p.y) {
            const double span = f[0] - e[0];
            for (int32_t k = 0; k < m; ++k) {
                // From value 0 at x = 0 to value 1 at x = 10, p.x = 4 gives (0 * 6 - 1 * (0 - 4))
                // / 10 = 0.4. Two vertices at the same spot take the first one's values.
                out[k] = span == 0.0 ? e[2 + k] : (e[2 + k] * (f[0] - p.x) - f[2 + k] * (e[0] - p.x)) / span;
            }
            return;
        }
    }
    // The scanline through p crosses the long edge (lowest to highest) and
    // one of the two short ones; ties keep the slot order.
    const double* sorted[3] = {vertex[0], vertex[1], vertex[2]};
    std::stable_sort(sorted, sorted + 3, [](const double* a, const double* b) { return a[1] < b[1]; });
    const double* low = sorted[0];
    const double* middle = sorted[1];
    const double* high = sorted[2];
    // Heights outside the lower part, even below the triangle, use the upper short edge, which is
    // then extended as a line.
    const bool lowerHalf = p.y >= low[1] && p.y <= middle[1];
    const double* shortStart = lowerHalf ? low : middle;
    const double* shortEnd = lowerHalf ? middle : high;
    // Gives the x of the crossing for k = -1 and colour value k otherwise, with the same weights
    // for both.
    const auto crossing = [&](const double* e, const double* f, int32_t k) {
        const double dy = f[1] - e[1];
        const double ve = k < 0 ? e[0] : e[2 + k];
        const double vf = k < 0 ? f[0] : f[2 + k];
        if (dy == 0.0) return ve;
        return (ve * (f[1] - p.y) - vf * (e[1] - p.y)) / dy;
    };
    const double xa = crossing(low, high, -1);
    const double xb = crossing(shortStart, shortEnd, -1);
    const double span = xb - xa;
    // With vertices (0, 0), (10, 5), (0, 10) of values 0, 1, 0 and p = (2, 4), the crossings are
    // xa = 0 and xb = 8 with ca = 0 and cb = 0.8, so the value is 0.8 * 2 / 8 = 0.2.
    for (int32_t k = 0; k < m; ++k) {
        const double ca = crossing(low, high, k);
        const double cb = crossing(shortStart, shortEnd, k);
        // Collinear vertices leave no width to interpolate across.
        const double value = span == 0.0 ? ca : (ca * (xb - p.x) - cb * (xa - p.x)) / span;
        // A division by a tiny span can overflow; the long edge's value then stands in.
        out[k] = std::isfinite(value) ? value : ca;
    }
}
