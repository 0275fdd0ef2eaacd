#pragma once
// Mesh shadings of every kind reach the rasteriser as one list of
// Gouraud-shaded triangles in device space. The resolver answers a row at
// a time with a sweep over the triangles ordered by their lowest point: the
// triangles the row crosses paint the row's samples by barycentric
// interpolation of their vertex colours, later triangles over earlier ones,
// and samples that no triangle covers are filled from their covered
// neighbours.
//
// Triangles name their vertices by index into the resolver's vertex list;
// the colour of vertex i is the components-per-vertex floats from
// i * components-per-vertex in the colour list. Indices stay valid however
// the lists are copied or replaced.
#include <cstdint>
#include <memory>
#include <vector>

#include "RenderGeometry.h"
#include "Shading.h"

namespace VOZOrivu {
namespace Private {

class TriangleMeshShadingResolver;

// Where a vertex of a patch mesh lies: its patch and its (u, v) there.
struct PatchVertexPlace {
    int32_t patch = 0;
    double u = 0;
    double v = 0;
};

// The corner colours c0 .. c3 of every patch of a mesh (4 × components
// values a patch) and the place of every vertex. Colours are converted at
// the corners and interpolated over the patch, so that an Indexed patch is
// shaded between the colours its corners look up.
struct PatchCorners {
    std::vector<float> colours;
    std::vector<PatchVertexPlace> places;
};

// Component k of the colour at (u, v) of a patch whose corner colours
// (`components` values each) start at `corners`.
inline float PatchColour(const float* corners, size_t components, double u, double v, size_t k) {
    const double c0 = corners[k], c1 = corners[components + k], c2 = corners[2 * components + k],
                 c3 = corners[3 * components + k];
    return static_cast<float>((1 - v) * ((1 - u) * c0 + u * c1) + v * (u * c2 + (1 - u) * c3));
}

class GourardShadedTriangle {
public:
    // a, b, c: vertex indices in the order built (numbers 0, 1, 2). A higher
    // order number paints over a lower one.
    GourardShadedTriangle(uint32_t a, uint32_t b, uint32_t c, int32_t orderNumber);

    // The vertex index of the vertex numbered `number` as built.
    uint32_t Vertex(int32_t number) const { return fVertex[number]; }
    int32_t OrderNumber() const { return fOrderNumber; }
    // The weight of vertex `number` at the last position asked for.
    float Weight(int32_t number) const { return fWeight[number]; }

private:
    friend class TriangleMeshShadingResolver;

    uint32_t fVertex[3];
    float fWeight[3] = {0, 0, 0};
    // The number as built of the vertex in slot 0, 1, 2.
    int32_t fSlotNumber[3] = {0, 1, 2};
    int32_t fOrderNumber;
    // The row set up last: the slopes of the weights and the x where the
    // row crosses the edges from slot 0 to slot 1 and to slot 2.
    double fFirstSlope = 0;
    double fSecondSlope = 0;
    double fFirstCrossing = 0;
    double fSecondCrossing = 0;
};

class TriangleMeshShadingResolver : public ShadingResolver {
public:
    // Takes over the vertex and colour lists (the caller's are left empty).
    // A triangle naming a vertex beyond the list is refused with
    // VOZOrivu::Exception.
    TriangleMeshShadingResolver(const double deviceMatrix[6], std::vector<Point2D>& vertices,
                                std::vector<float>& colours,
                                const std::vector<std::shared_ptr<GourardShadedTriangle>>& triangles);
    ~TriangleMeshShadingResolver() override;

    void resolve(int32_t y, int32_t firstX, int32_t endX, int32_t step, float* first, float* end,
                 int32_t componentsPerSample) override;
    bool convertVertexColours(const VertexColourConversion& conversion, int32_t a, int32_t b) override;
    // Takes over `corners`; kept only when it places every vertex.
    void SetPatchCorners(PatchCorners& corners);

    const std::vector<Point2D>& Vertices() const { return fVertices; }
    const std::vector<float>& Colours() const { return fColours; }
    int32_t ComponentsPerVertex() const { return fComponents; }
    // The triangles in sweep order: by lowest y, then order number; of
    // triangles sharing both only the first given is kept.
    const std::vector<std::shared_ptr<GourardShadedTriangle>>& Triangles() const { return fTriangles; }

private:
    double LowestY(const GourardShadedTriangle& t) const;
    double HighestY(const GourardShadedTriangle& t) const;
    void Restart(double position);
    void Advance(double position);
    void SetUp(GourardShadedTriangle& t, double position) const;
    void Weights(GourardShadedTriangle& t, double x) const;

    std::vector<Point2D> fVertices;
    std::vector<float> fColours;
    int32_t fComponents = 0;
    PatchCorners fCorners;
    std::vector<std::shared_ptr<GourardShadedTriangle>> fTriangles;
    std::vector<double> fLowest;  // per entry of fTriangles
    std::vector<GourardShadedTriangle*> fActive;
    double fPosition;
    size_t fNext = 0;
    std::vector<uint8_t> fCovered;  // per sample of the span being resolved
};

}  // namespace Private
}  // namespace VOZOrivu
