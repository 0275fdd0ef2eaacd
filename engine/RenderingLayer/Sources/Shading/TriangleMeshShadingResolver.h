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
    std::vector<std::shared_ptr<GourardShadedTriangle>> fTriangles;
    std::vector<double> fLowest;  // per entry of fTriangles
    std::vector<GourardShadedTriangle*> fActive;
    double fPosition;
    size_t fNext = 0;
    std::vector<uint8_t> fCovered;  // per sample of the span being resolved
};

}  // namespace Private
}  // namespace VOZOrivu
