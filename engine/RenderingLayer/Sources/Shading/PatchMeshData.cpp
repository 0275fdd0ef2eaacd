/*
 * Decodes Coons and tensor patch meshes into grids of triangles in device space. DecodePatchMesh
 * empties the result and runs a PatchReader, which assembles the control points and corner colours
 * of one patch at a time and hands them to Keep. Keep picks the grid lines from the flatness of
 * the patch's curves, then appends vertices, colours, corner data and triangles together. A patch
 * may take an edge from the one before, so the last patch read stays in the reader even when
 * nothing of it was added.
 */
#include "PatchMeshData.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "MeshUnitReader.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {
namespace Private {

namespace {

// The largest distance, in device units, that a curve may lie from its chord at the tested points
// without being split.
constexpr double kFlatness = 0.5;

// Where the points of a patch unit go, as indices 4 r + c of P(r, c).
constexpr int kStreamOrder[16] = {0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4, 5, 6, 10, 9};

// The edge a patch of flag 1, 2 or 3 shares with the one before: the
// previous patch's points that become its row 0, and its two colours that
// become c0 and c1.
struct SharedEdge {
    int points[4];
    int colours[2];
};
// Indexed by flag - 1. Flag 1 continues at column 3 of the previous patch, the points 3, 7, 11 and
// 15, whose ends carry the colours c1 and c2.
constexpr SharedEdge kSharedEdges[3] = {
    {{3, 7, 11, 15}, {1, 2}},
    {{15, 14, 13, 12}, {2, 3}},
    {{12, 8, 4, 0}, {3, 0}},
};

double Distance(const Point2D& a, const Point2D& b) { return VectorLength(a.x - b.x, a.y - b.y); }

// Returns the depth at which halving makes the curve flat, counted from the whole curve: depth d
// stands for 2^d equal parameter steps. The curve is compared with its chord at one and two
// thirds, and only the half on the side that strays is followed further.
int32_t DepthFrom(const CubicBezier& curve, int32_t depth) {
    if (depth >= kMaxCurveDepth) return kMaxCurveDepth;
    const Segment2D chord(curve.p[0], curve.p[3]);
    const bool first = Distance(curve.PointAt(1.0 / 3.0), chord.PointAt(1.0 / 3.0)) > kFlatness;
    const bool second = Distance(curve.PointAt(2.0 / 3.0), chord.PointAt(2.0 / 3.0)) > kFlatness;
    if (first || second) {
        CubicBezier a, b;
        curve.SplitHalves(a, b);
        int32_t result = depth;
        if (first) result = std::max(result, DepthFrom(a, depth + 1));
        if (second) result = std::max(result, DepthFrom(b, depth + 1));
        return result;
    }
    // Both thirds are close here, but the middle may still bulge; one more halving puts a grid
    // line there.
    return Distance(curve.MidPoint(), chord.PointAt(0.5)) > kFlatness ? depth + 1 : depth;
}

bool IsFinite(const BezierPatch& patch) {
    for (const Point2D& p : patch.p)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

CubicBezier Row(const BezierPatch& patch, int r) {
    // Row r holds four consecutive points and runs along u; a column takes every fourth point and
    // runs along v.
    return CubicBezier(patch.p[4 * r], patch.p[4 * r + 1], patch.p[4 * r + 2], patch.p[4 * r + 3]);
}

CubicBezier Column(const BezierPatch& patch, int c) {
    return CubicBezier(patch.p[c], patch.p[4 + c], patch.p[8 + c], patch.p[12 + c]);
}

// The depths of the rows (along u) and of the columns (along v), held so
// that the grid keeps within kMaxPatchCells cells.
void PatchDepths(const BezierPatch& patch, std::vector<int32_t>& rows, std::vector<int32_t>& columns) {
    rows.clear();
    columns.clear();
    int32_t uDepth = 0;
    int32_t vDepth = 0;
    for (int k = 0; k < 4; ++k) {
        rows.push_back(FlatnessDepth(Row(patch, k)));
        columns.push_back(FlatnessDepth(Column(patch, k)));
        uDepth = std::max(uDepth, rows.back());
        vDepth = std::max(vDepth, columns.back());
    }
    // Parameters of depth d or less are multiples of 1 / 2^d, so the deepest curve of each
    // direction bounds the cells by 2^(uDepth + vDepth). The larger depth is lowered first and a
    // tie lowers u: 5 and 5 become 4 and 5, then 4 and 4.
    while ((int64_t{1} << (uDepth + vDepth)) > kMaxPatchCells) {
        if (uDepth >= vDepth) {
            --uDepth;
        } else {
            --vDepth;
        }
    }
    for (int32_t& d : rows) d = std::min(d, uDepth);
    for (int32_t& d : columns) d = std::min(d, vDepth);
}

class PatchReader {
public:
    PatchReader(int32_t type, const MeshPacking& packing, const double deviceMatrix[6], const int32_t deviceRect[4],
                DecodedMesh& out, int32_t colourDepth)
        : fValues(packing, deviceMatrix),
          fBitsPerFlag(packing.bitsPerFlag),
          fPoints(type == 6 ? 12 : 16),
          fCoons(type == 6),
          fOut(out) {
        for (int i = 0; i < 4; ++i) fRect[i] = static_cast<double>(deviceRect[i]);
        fColourDepth = colourDepth;
    }

    void Run(MeshUnitReader& units) {
        // A continuing patch omits the four points and two colours it shares. With an 8-bit flag,
        // 16-bit coordinates and three 8-bit colour values, a Coons patch takes 8 + 256 + 48 = 312
        // bits, 39 bytes, when it continues and 488 bits, 61 bytes, on its own.
        const int64_t shortBytes = MeshUnitReader::UnitBytes(fValues.UnitBits(1, fPoints - 4, 2));
        const int64_t fullBytes = MeshUnitReader::UnitBytes(fValues.UnitBits(1, fPoints, 4));
        const size_t m = static_cast<size_t>(fValues.ColourValues());
        bool havePrevious = false;
        // The length depends on a flag inside the unit, so it begins with the short size and is
        // extended once the flag turns out to be 0.
        while (units.Begin(shortBytes)) {
            const uint32_t flag = units.Read(fBitsPerFlag);
            // An 8-bit flag can hold more than 3, and the edge table has entries for 1 to 3 only.
            if (flag > 3) throw Exception("Invalid flag in patch shading data");
            int firstPoint = 0;
            if (flag == 0) {
                // A patch of its own whose data is cut short ends the mesh.
                if (!units.Extend(fullBytes)) break;
                fColours.clear();
            } else {
                // Nothing to continue before the first patch of its own.
                if (!havePrevious) continue;
                const SharedEdge& edge = kSharedEdges[flag - 1];
                // The copy is needed because source and target overlap: flag 3 fills point 0 from
                // point 12, and would later fetch the old point 0 for point 3.
                const BezierPatch previous = fPatch;
                for (int k = 0; k < 4; ++k) fPatch.p[static_cast<size_t>(k)] = previous.p[static_cast<size_t>(edge.points[k])];
                // Colours are runs of m floats. With m = 3, flag 1 keeps floats 3 to 5 as c0 and 6
                // to 8 as c1; the loop below then reads c2 and c3 from the data.
                std::vector<float> kept(fColours.begin() + static_cast<std::ptrdiff_t>(edge.colours[0] * m),
                                        fColours.begin() + static_cast<std::ptrdiff_t>((edge.colours[0] + 1) * m));
                kept.insert(kept.end(), fColours.begin() + static_cast<std::ptrdiff_t>(edge.colours[1] * m),
                            fColours.begin() + static_cast<std::ptrdiff_t>((edge.colours[1] + 1) * m));
                fColours.swap(kept);
                firstPoint = 4;
            }
            // Stream places 0 to 3 are row 0, which a continuing patch has just taken over, so its
            // data starts at place 4.
            for (int k = firstPoint; k < fPoints; ++k) fPatch.p[static_cast<size_t>(kStreamOrder[k])] = fValues.ReadPoint(units);
            while (fColours.size() < 4 * m) fValues.ReadColour(units, fColours);
            havePrevious = true;
            // Twelve points are only the boundary; the inner points 5, 6, 9 and 10 must be derived
            // before the patch is measured.
            if (fCoons) fPatch.CoonsInteriorPoints();
            Keep();
        }
    }

private:
    // Adds the grid of the current patch when its corners reach the device
    // rectangle.
    void Keep() {
        const BezierPatch& patch = fPatch;
        // Returning here or below adds nothing to the mesh, but fPatch and fColours remain for the
        // next patch to continue.
        if (!IsFinite(patch)) return;
        const Point2D corners[4] = {patch.p[0], patch.p[3], patch.p[12], patch.p[15]};
        double xmin = corners[0].x, xmax = corners[0].x, ymin = corners[0].y, ymax = corners[0].y;
        for (const Point2D& c : corners) {
            xmin = std::min(xmin, c.x);
            xmax = std::max(xmax, c.x);
            ymin = std::min(ymin, c.y);
            ymax = std::max(ymax, c.y);
        }
        if (!(xmax >= fRect[0] && xmin <= fRect[2] && ymax >= fRect[1] && ymin <= fRect[3])) return;

        PatchDepths(patch, fRowDepths, fColumnDepths);
        const size_t m = static_cast<size_t>(fValues.ColourValues());
        // First c0 is compared with c1, then that pair with c2 and c3, so two comparisons settle
        // all four corners.
        const bool uniform = std::equal(fColours.begin(), fColours.begin() + m, fColours.begin() + m) &&
                             std::equal(fColours.begin(), fColours.begin() + 2 * m, fColours.begin() + 2 * m);
        // Flatness looks at the shape only. A flat patch with differing corners would otherwise
        // get a single cell; a depth of 3 adds the eighths in both directions.
        if (!uniform && fColourDepth > 0) {
            fRowDepths.push_back(fColourDepth);
            fColumnDepths.push_back(fColourDepth);
        }
        // Rows run along u, so their depths give the u lines, and those of the columns the v
        // lines.
        GridParameters(fRowDepths, fU);
        GridParameters(fColumnDepths, fV);
        const int32_t columns = static_cast<int32_t>(fU.size()) - 1;
        const int32_t rows = static_cast<int32_t>(fV.size()) - 1;
        const int64_t cells = int64_t{rows} * columns;
        // The full growth is checked before anything is appended, which is why Add needs no check
        // of its own.
        CheckMeshSize(static_cast<int64_t>(fOut.triangles.size()) + 2 * cells);
        CheckMeshSize(static_cast<int64_t>(fOut.vertices.size()) + int64_t{rows + 1} * (columns + 1));

        // Points that overflowed leave the patch nowhere to paint.
        fGrid.clear();
        // The points are collected in fGrid first, so an overflow halfway through leaves the mesh
        // unchanged.
        for (double v : fV) {
            for (double u : fU) {
                fGrid.push_back(GridPoint(patch, u, v));
                if (!std::isfinite(fGrid.back().x) || !std::isfinite(fGrid.back().y)) return;
            }
        }
        const int32_t base = static_cast<int32_t>(fOut.vertices.size());
        fOut.vertices.insert(fOut.vertices.end(), fGrid.begin(), fGrid.end());
        const int32_t patchIndex = static_cast<int32_t>(fOut.patches.size());
        fOut.corners.colours.insert(fOut.corners.colours.end(), fColours.begin(), fColours.begin() + 4 * m);
        // Same nesting as the grid, v outside and u inside, so vertices, colours and places stay
        // parallel lists.
        for (double v : fV) {
            for (double u : fU) {
                for (size_t k = 0; k < m; ++k) fOut.colours.push_back(PatchColour(fColours.data(), m, u, v, k));
                fOut.corners.places.push_back(PatchVertexPlace{patchIndex, u, v});
            }
        }
        // Two triangles a cell, which the coverage of the patch relies on.
        const int32_t stride = columns + 1;
        for (int32_t i = 0; i < rows; ++i) {
            for (int32_t j = 0; j < columns; ++j) {
                // With 8 columns the stride is 9: the cell in row 1, column 2 has its corners at
                // base + 11, 12, 20 and 21.
                const int32_t p = base + i * stride + j;
                Add(p, p + stride, p + 1);
                Add(p + stride + 1, p + stride, p + 1);
            }
        }
        PatchInformation info;
        info.rows = rows;
        info.columns = columns;
        info.mayFold = patch.IsIrregularNet();
        fOut.patches.push_back(info);
    }

    // A triangle of the grid, turned counter-clockwise.
    void Add(int32_t a, int32_t b, int32_t c) {
        const Point2D& p0 = fOut.vertices[static_cast<size_t>(a)];
        const Point2D& p1 = fOut.vertices[static_cast<size_t>(b)];
        const Point2D& p2 = fOut.vertices[static_cast<size_t>(c)];
        // A negative cross product means clockwise: (0,0), (0,1), (1,0) gives -1 and is swapped.
        // Triangles of zero area are kept, so the count stays at two a cell.
        if ((p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x) < 0) std::swap(b, c);
        fOut.triangles.push_back(MeshTriangle{{a, b, c}, static_cast<int32_t>(fOut.triangles.size()) + 1});
    }

    MeshValueReader fValues;
    int32_t fBitsPerFlag;
    int fPoints;
    bool fCoons;
    DecodedMesh& fOut;
    double fRect[4];
    // The patch last read, which flags 1 to 3 continue, kept or not.
    BezierPatch fPatch;
    std::vector<float> fColours;  // c0 .. c3
    int32_t fColourDepth = 0;
    std::vector<int32_t> fRowDepths, fColumnDepths;
    std::vector<double> fU, fV;
    std::vector<Point2D> fGrid;
};

}  // namespace

int32_t FlatnessDepth(const CubicBezier& curve) { return DepthFrom(curve, 0); }

// Merges the halvings of several curves into one rising list from 0 to 1. Depths 1 and 2 give 0,
// 0.25, 0.5, 0.75, 1; depths of 0 alone give 0 and 1, a single cell. The fractions have powers of
// two below, so doubles hold them exactly and equal ones are found by plain comparison.
void GridParameters(const std::vector<int32_t>& depths, std::vector<double>& out) {
    out.assign(1, 0.0);
    for (int32_t d : depths) {
        if (d <= 0 || d > kMaxCurveDepth) continue;
        const int32_t n = 1 << d;
        for (int32_t k = 1; k < n; ++k) out.push_back(static_cast<double>(k) / n);
    }
    out.push_back(1.0);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

Point2D GridPoint(const BezierPatch& patch, double u, double v) {
    const Point2D p = patch.PointAt(u, v);
    // Moves the point to the centre of its pixel: 3.2 and 3.9 both become 3.5, and -0.3 becomes
    // -0.5.
    return Point2D(std::floor(p.x) + 0.5, std::floor(p.y) + 0.5);
}

void DecodePatchMesh(int32_t type, MeshUnitReader& units, const MeshPacking& packing, const double deviceMatrix[6],
                     const int32_t deviceRect[4], DecodedMesh& out, int32_t colourDepth) {
    out = DecodedMesh();
    out.colourValues = packing.ColourValues();
    // The clamp keeps the depth within what GridParameters accepts; 0 turns the extra colour lines
    // off.
    PatchReader reader(type, packing, deviceMatrix, deviceRect, out, std::clamp(colourDepth, 0, kMaxCurveDepth));
    reader.Run(units);
}

}  // namespace Private
}  // namespace VOZOrivu
