/*
 * Turns one span of a device row into runs of pixels that share a colour. The constructor fixes
 * the rectangle, step and tolerance; a resolver, and functions if wanted, must be set before spans
 * are asked for. For each span the resolver fills a sample buffer on a grid of `step` pixels, the
 * samples are mapped to clamped colours, and neighbours close to a run's first colour are merged
 * into it. Changing the functions or converting vertex colours alters the floats per sample, so
 * both rebuild that buffer.
 */
#include "Shading.h"

#include <algorithm>
#include <cmath>

#include "GMatrixBase.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {

namespace Private {

namespace {

// The floor has to be positive: runs are merged on a strict `<`, so with a tolerance of zero even
// identical colours would never share a run.
constexpr float kMinTolerance = 1.0f / 4096.0f;
constexpr float kMaxTolerance = 0.25f;

// Into [0, 1]; NaN gives 0.
float ClampComponent(double v) {
    // Negated because comparisons with NaN are false; `v < 0.0` would let NaN through both tests.
    if (!(v >= 0.0)) return 0.0f;
    if (v > 1.0) return 1.0f;
    return static_cast<float>(v);
}

}  // namespace

ShadingResolver::ShadingResolver(const double deviceMatrix[6]) {
    GMatrixBase<double> inverse(deviceMatrix[0], deviceMatrix[1], deviceMatrix[2], deviceMatrix[3], deviceMatrix[4],
                                deviceMatrix[5]);
    inverse.Invert();
    fInverse[0] = inverse.a;
    fInverse[1] = inverse.b;
    fInverse[2] = inverse.c;
    fInverse[3] = inverse.d;
    fInverse[4] = inverse.e;
    fInverse[5] = inverse.f;
}

ShadingResolver::~ShadingResolver() = default;

bool ShadingResolver::convertVertexColours(const VertexColourConversion&, int32_t, int32_t) { return false; }

ShadingImpl::ShadingImpl(int32_t components, const double deviceMatrix[6], const int32_t deviceRect[4], int32_t step,
                         float tolerance)
    : fComponentsPerSample(std::max(components, 0)),
      fStep(std::max(step, 1)),
      fTolerance(kMinTolerance),
      fSpaceComponents(fComponentsPerSample) {
    std::copy(deviceRect, deviceRect + 4, fDeviceRect);
    std::copy(deviceMatrix, deviceMatrix + 6, fDeviceMatrix);
    // NaN takes the smallest tolerance too.
    if (tolerance > kMaxTolerance) {
        fTolerance = kMaxTolerance;
    } else if (tolerance >= kMinTolerance) {
        fTolerance = tolerance;
    }
    // Comes last because the size depends on the rectangle, step and component count set above.
    fSamples.resize(SampleBufferFloats());
}

ShadingImpl::~ShadingImpl() = default;

// Column of x in the sample buffer, counted from the grid column holding the rectangle's left
// edge. With step 4 and left edge 10 the origin is 8, so x = 17 gives (16 - 8) / 4 = 2.
int64_t ShadingImpl::GridIndex(int64_t x) const {
    const int64_t origin = static_cast<int64_t>(fDeviceRect[0]) - fDeviceRect[0] % fStep;
    return (x - x % fStep - origin) / fStep;
}

// Room for the samples of every grid column up to the rectangle's right
// edge, and one more.
size_t ShadingImpl::SampleBufferFloats() const {
    return static_cast<size_t>(std::max<int64_t>(GridIndex(fDeviceRect[2]) + 1, 0)) *
           static_cast<size_t>(fComponentsPerSample);
}

void ShadingImpl::setResolver(std::unique_ptr<ShadingResolver> resolver) { fResolver = std::move(resolver); }

void ShadingImpl::setFunctions(const std::vector<std::shared_ptr<Function>>& functions) {
    // Every run gets as many components as the colour space has: one
    // function gives them all, several one each.
    int32_t outputs = 0;
    // All functions share one output buffer, so it is sized for the largest output count. Members
    // change only after every check, so a refusal leaves the shading as it was.
    for (const std::shared_ptr<Function>& f : functions) {
        if (!f || f->n < 1) throw Exception("Shading functions do not match the colour space");
        outputs = std::max(outputs, f->n);
    }
    const bool fits = functions.empty() || (functions.size() == 1 ? functions[0]->n == fSpaceComponents
                                                                  : functions.size() ==
                                                                        static_cast<size_t>(fSpaceComponents));
    if (!fits) throw Exception("Shading functions do not match the colour space");
    fFunctions = functions;
    fFunctionOutputs.assign(static_cast<size_t>(outputs), 0.0);
    // With functions a sample is a single parameter; an empty list goes back to samples that are
    // colours themselves.
    fComponentsPerSample = functions.empty() ? fSpaceComponents : 1;
    fSamples.assign(SampleBufferFloats(), 0.0f);
}

bool ShadingImpl::convertVertexColours(const ShadingResolver::VertexColourConversion& conversion,
                                       int32_t components) {
    if (!fResolver || !fFunctions.empty() || components < 1) return false;
    // The resolver converts first, and the counts follow only on success, so they keep matching
    // the colours it holds.
    if (!fResolver->convertVertexColours(conversion, fSpaceComponents, components)) return false;
    fSpaceComponents = components;
    fComponentsPerSample = components;
    fSamples.assign(SampleBufferFloats(), 0.0f);
    return true;
}

int32_t ShadingImpl::OutputComponents() const {
    if (fFunctions.empty()) return fComponentsPerSample;
    if (fFunctions.size() == 1) return fFunctions[0]->n;
    return static_cast<int32_t>(fFunctions.size());
}

void ShadingImpl::SampleColour(const float* sample, int32_t components, float* colour) {
    if (fFunctions.empty()) {
        for (int32_t c = 0; c < components; ++c) colour[c] = ClampComponent(sample[c]);
        return;
    }
    double* outputs = fFunctionOutputs.data();
    if (fFunctions.size() == 1) {
        fFunctions[0]->EvaluateOne(sample[0], outputs);
        for (int32_t c = 0; c < components; ++c) colour[c] = ClampComponent(outputs[c]);
        return;
    }
    // Every function gets the same parameter and overwrites the shared outputs, so its first
    // output is taken before the next call.
    for (int32_t c = 0; c < components; ++c) {
        fFunctions[static_cast<size_t>(c)]->EvaluateOne(sample[0], outputs);
        colour[c] = ClampComponent(outputs[0]);
    }
}

void ShadingImpl::getColours(ColourValue& value, int32_t y, int32_t x0, int32_t x1) {
    const int32_t components = OutputComponents();
    value.values.clear();
    value.runLengths.clear();
    value.size = static_cast<uint32_t>(components);
    // Nothing to resolve, or a span the sample buffer does not cover.
    if (!fResolver || components < 1 || x1 <= x0 || x0 < fDeviceRect[0] || x1 > fDeviceRect[2] ||
        y < fDeviceRect[1] || y >= fDeviceRect[3])
        return;

    const int32_t step = fStep;
    // Rounds the right edge up to a whole grid column. With step 4, left edge 10 and span 10 to
    // 18, `last` is 21, columns 0 to 2 are filled, and the samples lie at x = 10, 14 and 18, the
    // middle of each cell.
    const int64_t last = static_cast<int64_t>(x1) + step - 1;
    const size_t first = static_cast<size_t>(GridIndex(x0));
    const size_t end = static_cast<size_t>(GridIndex(last));
    const size_t per = static_cast<size_t>(fComponentsPerSample);
    if (end * per > fSamples.size()) return;
    const int32_t firstX = x0 - x0 % step + step / 2;
    const int32_t endX = static_cast<int32_t>(last - last % step + step / 2);
    fResolver->resolve(y, firstX, endX, step, fSamples.data() + first * per, fSamples.data() + end * per,
                       fComponentsPerSample);

    const size_t count = static_cast<size_t>(GridIndex(x1 - 1)) - first + 1;
    const size_t width = static_cast<size_t>(components);
    fRunColours.resize(count * width);
    fRunLengths.resize(count);
    size_t runs = 0;
    for (size_t s = 0; s < count; ++s) {
        // The colour is written into the slot after the last run; when it merges, `runs` stays put
        // and the next sample overwrites it.
        float* colour = fRunColours.data() + runs * width;
        SampleColour(fSamples.data() + (first + s) * per, components, colour);
        if (runs > 0) {
            const float* open = colour - width;
            bool same = true;
            // Compared with the run's first colour, not the previous sample, so a slow gradient
            // cannot drift: at tolerance 0.25, values 0, 0.2, 0.4 start a new run at 0.4.
            for (size_t c = 0; same && c < width; ++c) same = std::fabs(colour[c] - open[c]) < fTolerance;
            if (same) {
                fRunLengths[runs - 1] += step;
                continue;
            }
        }
        fRunLengths[runs++] = step;
    }
    fRunColours.resize(runs * width);
    fRunLengths.resize(runs);
    // Runs were counted in whole steps, so the parts of the outer cells beyond the span come off.
    // For 10 to 18 with step 4, lengths 4, 4, 4 become 2, 4, 2, which add up to 8. A single run
    // takes both cuts. There is at least one run, since the first sample always opens one.
    if (x0 % step != 0) fRunLengths.front() -= x0 % step;
    if (x1 % step != 0) fRunLengths.back() += x1 % step - step;

    value.values = fRunColours;
    value.runLengths = fRunLengths;
    value.size = static_cast<uint32_t>(fRunColours.size() / runs);
}

}  // namespace Private

// Copies of a Shading share this one implementation, and with it the resolver, functions and
// buffers.
Shading::Shading(int32_t components, const double deviceMatrix[6], const int32_t deviceRect[4], int32_t step,
                 float tolerance)
    : fImpl(std::make_shared<Private::ShadingImpl>(components, deviceMatrix, deviceRect, step, tolerance)) {}

Shading::~Shading() = default;

bool Shading::convertVertexColours(const Private::ShadingResolver::VertexColourConversion& conversion,
                                   int32_t components) {
    return fImpl->convertVertexColours(conversion, components);
}

void Shading::setFunctions(const std::vector<std::shared_ptr<Function>>& functions) {
    fImpl->setFunctions(functions);
}

void Shading::getColours(ColourValue& value, int32_t y, int32_t x0, int32_t x1) {
    fImpl->getColours(value, y, x0, x1);
}

}  // namespace VOZOrivu
