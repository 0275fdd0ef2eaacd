/*
 * Paints rows of a triangle mesh by sweeping a line down the triangles sorted by lowest y. Restart
 * and Advance keep the list of triangles the current row crosses, SetUp works out each one's two
 * edge crossings and weight slopes, and resolve blends vertex colours between the crossings, then
 * fills the uncovered samples from their neighbours. The sweep position and the per-row values
 * inside the triangles carry over between calls, so rows are cheapest in ascending order and
 * concurrent calls would disturb each other. For patch meshes, colour conversion works on the
 * patch corners and rebuilds the vertex colours from them.
 */
#include "TriangleMeshShadingResolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "VOZOrivuException.h"

namespace VOZOrivu {
namespace Private {

namespace {

const char* const kInvalidMesh = "Invalid type mesh shading specification";

// The parameter where the row crosses the edge from p to q, as an x; an
// edge along the row gives p's x.
double EdgeCrossing(const Point2D& p, const Point2D& q, double position) {
    if (q.y == p.y) return p.x;
    // The clamp keeps the crossing on the edge itself: from (0, 0) to (10, 4), a row at 1 gives t
    // = 0.25 and x = 2.5, a row at 6 gives x = 10.
    const double t = std::min(std::max((position - p.y) / (q.y - p.y), 0.0), 1.0);
    return p.x + t * (q.x - p.x);
}

// A sample position limited to 0..n; no number gives 0.
size_t SampleIndex(double k, size_t n) {
    // Written as a negation so that NaN lands here too; both bounds are tested before the cast
    // because casting a double that size_t cannot hold is undefined.
    if (!(k > 0)) return 0;
    if (k >= static_cast<double>(n)) return n;
    return static_cast<size_t>(k);
}

}  // namespace

GourardShadedTriangle::GourardShadedTriangle(uint32_t a, uint32_t b, uint32_t c, int32_t orderNumber)
    : fVertex{a, b, c}, fOrderNumber(orderNumber) {}

TriangleMeshShadingResolver::TriangleMeshShadingResolver(
    const double deviceMatrix[6], std::vector<Point2D>& vertices, std::vector<float>& colours,
    const std::vector<std::shared_ptr<GourardShadedTriangle>>& triangles)
    : ShadingResolver(deviceMatrix), fPosition(-1) {
    // The caller's vertices and colours are taken over, not copied, and both lists are left empty,
    // even if a bad index throws further down.
    fVertices.swap(vertices);
    fColours.swap(colours);
    vertices.clear();
    colours.clear();
    // Colours lie vertex by vertex: 12 floats for 4 vertices make 3 components each.
    fComponents = fVertices.empty() ? 0 : static_cast<int32_t>(fColours.size() / fVertices.size());

    std::vector<std::shared_ptr<GourardShadedTriangle>> given;
    given.reserve(triangles.size());
    for (const std::shared_ptr<GourardShadedTriangle>& t : triangles) {
        if (!t) continue;
        bool finite = true;
        for (int32_t k = 0; k < 3; ++k) {
            // Tested before the vertex is read; later code indexes fVertices without checking
            // again.
            if (t->fVertex[k] >= fVertices.size()) throw Exception(kInvalidMesh);
            const Point2D& p = fVertices[t->fVertex[k]];
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        }
        // A vertex beyond every number has no place in the sweep's order.
        if (finite) given.push_back(t);
    }
    // The sweep order; a triangle whose key another already holds is left
    // out, the first given staying.
    std::vector<std::pair<double, size_t>> keyed;
    keyed.reserve(given.size());
    for (size_t k = 0; k < given.size(); ++k) keyed.emplace_back(LowestY(*given[k]), k);
    // Stable, so triangles with equal keys stay in the order given, which the duplicate test below
    // relies on to keep the first one.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const std::pair<double, size_t>& l, const std::pair<double, size_t>& r) {
        if (l.first != r.first) return l.first < r.first;
        return given[l.second]->fOrderNumber < given[r.second]->fOrderNumber;
    });
    for (const std::pair<double, size_t>& k : keyed) {
        // Sorting has put equal keys side by side, so comparing with the last triangle kept is
        // enough.
        if (!fTriangles.empty() && fLowest.back() == k.first &&
            fTriangles.back()->fOrderNumber == given[k.second]->fOrderNumber)
            continue;
        fTriangles.push_back(given[k.second]);
        fLowest.push_back(k.first);
    }
    Restart(-1);
}

TriangleMeshShadingResolver::~TriangleMeshShadingResolver() = default;

double TriangleMeshShadingResolver::LowestY(const GourardShadedTriangle& t) const {
    return std::min({fVertices[t.fVertex[0]].y, fVertices[t.fVertex[1]].y, fVertices[t.fVertex[2]].y});
}

double TriangleMeshShadingResolver::HighestY(const GourardShadedTriangle& t) const {
    return std::max({fVertices[t.fVertex[0]].y, fVertices[t.fVertex[1]].y, fVertices[t.fVertex[2]].y});
}

// Starts over from the first triangle. Moving up needs this, because Advance has already dropped
// the triangles that ended above the current row.
void TriangleMeshShadingResolver::Restart(double position) {
    fActive.clear();
    fNext = 0;
    fPosition = -std::numeric_limits<double>::max();
    Advance(position);
}

// Afterwards fActive holds just the triangles with lowest y <= position < highest y: one spanning
// 2 to 5 is active at 2.5, 3.5 and 4.5. The position must not decrease between calls without a
// Restart. The raw pointers stay valid because fTriangles owns the triangles.
void TriangleMeshShadingResolver::Advance(double position) {
    fPosition = position;
    while (fNext < fTriangles.size() && fLowest[fNext] <= position) fActive.push_back(fTriangles[fNext++].get());
    // Runs after the admission, so flat triangles and those lying wholly between two rows are
    // admitted and dropped in the same call.
    fActive.erase(std::remove_if(fActive.begin(), fActive.end(),
                                 [&](const GourardShadedTriangle* t) { return HighestY(*t) <= position; }),
                  fActive.end());
    // Triangles that stay active are set up again as well, since their crossings and slopes hold
    // for one row only.
    for (GourardShadedTriangle* t : fActive) SetUp(*t, position);
}

// Expects a triangle the row really crosses, as Advance ensures; then one vertex is alone on its
// side and both edges leaving it meet the row. The results go into the triangle itself, although
// the method is const.
void TriangleMeshShadingResolver::SetUp(GourardShadedTriangle& t, double position) const {
    const auto below = [&](int32_t slot) { return position < fVertices[t.fVertex[t.fSlotNumber[slot]]].y; };
    // Slot 0 takes the vertex alone on its side of the row.
    if (below(0) == below(1)) {
        std::swap(t.fSlotNumber[0], t.fSlotNumber[2]);
    } else if (below(0) == below(2)) {
        std::swap(t.fSlotNumber[0], t.fSlotNumber[1]);
    }
    const Point2D& p0 = fVertices[t.fVertex[t.fSlotNumber[0]]];
    const Point2D& p1 = fVertices[t.fVertex[t.fSlotNumber[1]]];
    const Point2D& p2 = fVertices[t.fVertex[t.fSlotNumber[2]]];
    t.fFirstCrossing = EdgeCrossing(p0, p1, position);
    t.fSecondCrossing = EdgeCrossing(p0, p2, position);
    const double width = t.fFirstCrossing - t.fSecondCrossing;
    // Crossings at the same x would divide by zero; c = 0 makes both slopes 0, so the whole weight
    // falls to the slot 0 vertex.
    const double c = width == 0 ? 0.0 : (position - p0.y) / width;
    // An edge along the row has no slope to give; its weight stays 0.
    t.fFirstSlope = p1.y == p0.y ? 0.0 : c / (p1.y - p0.y);
    t.fSecondSlope = p2.y == p0.y ? 0.0 : c / (p2.y - p0.y);
}

void TriangleMeshShadingResolver::Weights(GourardShadedTriangle& t, double x) const {
    const double lo = std::min(t.fFirstCrossing, t.fSecondCrossing);
    const double hi = std::max(t.fFirstCrossing, t.fSecondCrossing);
    // Outside the crossings the weights would turn negative and push colours beyond those of the
    // vertices.
    x = std::min(std::max(x, lo), hi);
    const float w1 = static_cast<float>((x - t.fSecondCrossing) * t.fFirstSlope);
    const float w2 = static_cast<float>((t.fFirstCrossing - x) * t.fSecondSlope);
    t.fWeight[t.fSlotNumber[1]] = w1;
    t.fWeight[t.fSlotNumber[2]] = w2;
    t.fWeight[t.fSlotNumber[0]] = 1.0f - w1 - w2;
}

void TriangleMeshShadingResolver::resolve(int32_t y, int32_t firstX, int32_t endX, int32_t step, float* first,
                                          float* end, int32_t componentsPerSample) {
    const double position = y + 0.5;
    // Asking for the same row again, perhaps for another stretch of x, reuses the crossings
    // already set up.
    if (position != fPosition) {
        if (position < fPosition) {
            Restart(position);
        } else {
            Advance(position);
        }
    }
    // Equal order numbers keep the sweep's order.
    std::stable_sort(fActive.begin(), fActive.end(), [](const GourardShadedTriangle* l, const GourardShadedTriangle* r) {
        return l->fOrderNumber < r->fOrderNumber;
    });

    const size_t per = static_cast<size_t>(std::max(componentsPerSample, 1));
    const size_t n = static_cast<size_t>(end - first) / per;
    // A row that no triangle covers stays at 0, as do components beyond those the mesh has.
    std::fill(first, end, 0.0f);
    // Coverage is kept apart from the colours: every float is a colour,
    // -1 included (a Lab a or b may well be -1).
    fCovered.assign(n, 0);
    const size_t written = std::min(per, static_cast<size_t>(std::max(fComponents, 0)));
    const double x0 = firstX + 0.5;
    step = std::max(step, 1);
    // Later triangles overwrite earlier ones, so where two overlap the higher order number shows.
    for (GourardShadedTriangle* t : fActive) {
        const double lo = std::min(t->fFirstCrossing, t->fSecondCrossing);
        const double hi = std::max(t->fFirstCrossing, t->fSecondCrossing);
        // Half open, so triangles sharing an edge do not both claim a sample on it: crossings 12.2
        // and 14.5 with firstX 10 and step 1 give samples 2 and 3, at 12.5 and 13.5, and leave
        // 14.5 to the neighbour.
        const size_t k0 = SampleIndex(std::ceil((lo - x0) / step), n);
        const size_t k1 = SampleIndex(std::ceil((hi - x0) / step), n);
        const float* c[3];
        // Source colours are fComponents apart, output samples per apart; the two may differ.
        for (int32_t v = 0; v < 3; ++v) c[v] = fColours.data() + static_cast<size_t>(t->fVertex[v]) * fComponents;
        for (size_t k = k0; k < k1; ++k) {
            Weights(*t, x0 + static_cast<double>(k) * step);
            float* sample = first + k * per;
            for (size_t i = 0; i < written; ++i)
                sample[i] = c[0][i] * t->fWeight[0] + c[1][i] * t->fWeight[1] + c[2][i] * t->fWeight[2];
            fCovered[k] = 1;
        }
    }

    // The gaps: ends copy the nearest covered sample, inner gaps are
    // interpolated between their covered neighbours.
    size_t left = n;
    // left is the last covered sample, n while there is none. Between 0.2 at sample 2 and 0.8 at
    // sample 5, samples 3 and 4 become 0.4 and 0.6.
    for (size_t k = 0; k < n; ++k) {
        if (!fCovered[k]) continue;
        if (left == n) {
            for (size_t j = 0; j < k; ++j) std::copy(first + k * per, first + (k + 1) * per, first + j * per);
        } else if (k > left + 1) {
            const float m1 = static_cast<float>(k - left);
            for (size_t i = 0; i < per; ++i) {
                const float l = first[left * per + i];
                const float stepValue = (first[k * per + i] - l) / m1;
                for (size_t j = left + 1; j < k; ++j) first[j * per + i] = l + static_cast<float>(j - left) * stepValue;
            }
        }
        left = k;
    }
    if (left != n)
        for (size_t j = left + 1; j < n; ++j) std::copy(first + left * per, first + (left + 1) * per, first + j * per);
}

// The corners are taken only when they hold one place per vertex. Otherwise any earlier ones are
// still dropped, and conversion falls back to the vertex colours.
void TriangleMeshShadingResolver::SetPatchCorners(PatchCorners& corners) {
    fCorners = PatchCorners();
    if (corners.places.size() == fVertices.size()) std::swap(fCorners, corners);
}

// With patch corners, the corners are converted and every vertex colour is computed anew from
// them; without, the vertex colours are converted directly. Both ways convert a copy, so a
// conversion that throws leaves the old colours in place.
bool TriangleMeshShadingResolver::convertVertexColours(const VertexColourConversion& conversion, int32_t a,
                                                       int32_t b) {
    const size_t patches = fCorners.colours.empty() ? 0 : fCorners.colours.size() / (4 * static_cast<size_t>(fComponents));
    if (patches > 0 && fComponents > 0) {
        std::vector<float> corners = fCorners.colours;
        conversion(corners, a, b);
        // The conversion may change the number of components, so it is read back from the size: 2
        // patches returning 32 floats have 4 components per corner.
        const size_t n = corners.size() / (4 * patches);
        std::vector<float> colours;
        colours.reserve(fVertices.size() * n);
        for (const PatchVertexPlace& place : fCorners.places) {
            const float* first = corners.data() + static_cast<size_t>(place.patch) * 4 * n;
            for (size_t k = 0; k < n; ++k) colours.push_back(PatchColour(first, n, place.u, place.v, k));
        }
        fComponents = static_cast<int32_t>(n);
        fColours.swap(colours);
        // The converted corners replace the old ones, so a later conversion starts from colours
        // that match fComponents.
        fCorners.colours.swap(corners);
        return true;
    }
    std::vector<float> copy = fColours;
    conversion(copy, a, b);
    // Triangles name vertices, not colours: nothing of theirs moves.
    fComponents = fVertices.empty() ? 0 : static_cast<int32_t>(copy.size() / fVertices.size());
    fColours.swap(copy);
    return true;
}

}  // namespace Private

// vertices and colours come back empty, and so do corners when accepted; corners may be null. They
// are handed over last because SetPatchCorners compares them with the vertices the constructor has
// taken.
void Shading::setMesh(std::vector<Private::Point2D>& vertices, std::vector<float>& colours,
                      const std::vector<std::shared_ptr<Private::GourardShadedTriangle>>& triangles,
                      Private::PatchCorners* corners) {
    auto* mesh = new Private::TriangleMeshShadingResolver(fImpl->deviceMatrix(), vertices, colours, triangles);
    fImpl->setResolver(std::unique_ptr<Private::ShadingResolver>(mesh));
    if (corners) mesh->SetPatchCorners(*corners);
}

}  // namespace VOZOrivu
