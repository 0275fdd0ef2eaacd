#pragma once
// A smooth shading as the rasteriser paints it, span by span: for a span of
// a row it answers runs of pixels that share a colour, consecutive samples
// whose components all differ from the run's first by less than the
// tolerance sharing one run.
//
// A resolver of the shading's family computes the samples of a span, as
// colour components or, once functions are set, as one parameter per
// sample that the functions turn into colour. The shading is set up once
// and then used by one thread at a time: every answer reuses its buffers.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ColourValue.h"
#include "Function.h"

namespace VOZOrivu {

namespace Private {

struct Point2D;
class GourardShadedTriangle;
struct PatchCorners;

// Computes the samples of spans for one shading family, in device space.
class ShadingResolver {
public:
    // The inverse of the user-to-device matrix a b c d e f is kept; a
    // singular one gives the identity.
    explicit ShadingResolver(const double deviceMatrix[6]);
    ShadingResolver(const ShadingResolver&) = delete;
    ShadingResolver& operator=(const ShadingResolver&) = delete;
    virtual ~ShadingResolver();

    // The samples at firstX, firstX + step, ... below endX on row y: exactly
    // the floats [first, end), componentsPerSample of them per sample.
    virtual void resolve(int32_t y, int32_t firstX, int32_t endX, int32_t step, float* first, float* end,
                         int32_t componentsPerSample) = 0;

    using VertexColourConversion = std::function<void(std::vector<float>& colours, int32_t a, int32_t b)>;
    // Only resolvers with vertex colours convert them (and answer true).
    virtual bool convertVertexColours(const VertexColourConversion& conversion, int32_t a, int32_t b);

protected:
    double fInverse[6];  // device space to user space
};

class ShadingImpl {
public:
    ShadingImpl(int32_t components, const double deviceMatrix[6], const int32_t deviceRect[4], int32_t step,
                float tolerance);
    ShadingImpl(const ShadingImpl&) = delete;
    ShadingImpl& operator=(const ShadingImpl&) = delete;
    ~ShadingImpl();

    // Replaces the resolver; the set operations of the shading families
    // make theirs through it.
    void setResolver(std::unique_ptr<ShadingResolver> resolver);
    void setFunctions(const std::vector<std::shared_ptr<Function>>& functions);
    // The resolver's vertex colours replaced by `components` values each
    // (ShadingResolver::convertVertexColours); false, nothing changed, for
    // a resolver without vertex colours or a shading with functions.
    bool convertVertexColours(const ShadingResolver::VertexColourConversion& conversion, int32_t components);
    void getColours(ColourValue& value, int32_t y, int32_t x0, int32_t x1);

    const double* deviceMatrix() const { return fDeviceMatrix; }
    int32_t componentsPerSample() const { return fComponentsPerSample; }
    float tolerance() const { return fTolerance; }

private:
    int64_t GridIndex(int64_t x) const;
    size_t SampleBufferFloats() const;
    int32_t OutputComponents() const;
    void SampleColour(const float* sample, int32_t components, float* colour);

    std::vector<float> fSamples;
    int32_t fComponentsPerSample;
    int32_t fDeviceRect[4];
    int32_t fStep;
    std::unique_ptr<ShadingResolver> fResolver;
    std::vector<std::shared_ptr<Function>> fFunctions;
    float fTolerance;
    double fDeviceMatrix[6];
    std::vector<float> fRunColours;
    std::vector<int32_t> fRunLengths;
    // The colour space's component count, which the functions must give.
    int32_t fSpaceComponents;
    std::vector<double> fFunctionOutputs;
};

}  // namespace Private

class Shading {
public:
    // components: of the shading's colour space; deviceMatrix: user space to
    // device space, a b c d e f; deviceRect: x0 y0 x1 y1, half open; step:
    // pixels between samples (at least 1); tolerance: held in
    // [1/4096, 0.25].
    Shading(int32_t components, const double deviceMatrix[6], const int32_t deviceRect[4], int32_t step,
            float tolerance);
    virtual ~Shading();

    // The parameter of every sample becomes colour through the functions:
    // one function gives all components, several give one each (their
    // first outputs). Functions that do not give the colour space's
    // components are refused with VOZOrivu::Exception.
    void setFunctions(const std::vector<std::shared_ptr<Function>>& functions);

    // Each of these replaces the resolver. matrix: shading space to user
    // space; domain: xmin, ymin, xmax, ymax. Points and circles are in user
    // space; the mesh is in device space and its two lists are taken over.
    void setFunctionBased(const double matrix[6], const double domain[4],
                          const std::vector<std::shared_ptr<Function>>& functions);
    void setAxial(double x0, double y0, double x1, double y1, double t0, double t1);
    void setRadial(double x0, double y0, double x1, double y1, double r0, double r1, double t0, double t1,
                   bool extendEnd);
    // `corners` (taken over when given): a patch mesh's corner colours, from
    // which the vertex colours are interpolated again when converted.
    void setMesh(std::vector<Private::Point2D>& vertices, std::vector<float>& colours,
                 const std::vector<std::shared_ptr<Private::GourardShadedTriangle>>& triangles,
                 Private::PatchCorners* corners = nullptr);
    // A mesh's vertex colours converted into a space of `components`
    // components (an Indexed mesh's indexes looked up); false when the
    // shading has no vertex colours or has functions.
    bool convertVertexColours(const Private::ShadingResolver::VertexColourConversion& conversion,
                              int32_t components);

    // The runs of the span x0 <= x < x1 of row y, counted from x0. A span
    // that is empty or not inside the device rectangle, and any span before
    // a resolver is set, gets no runs.
    void getColours(ColourValue& value, int32_t y, int32_t x0, int32_t x1);

    Private::ShadingImpl& impl() { return *fImpl; }

private:
    std::shared_ptr<Private::ShadingImpl> fImpl;
};

}  // namespace VOZOrivu
