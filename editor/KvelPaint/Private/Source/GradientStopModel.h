#pragma once
// A colour function as a row of stops for the paint editor: positions from
// 0 to 1 with a colour each and a midpoint between neighbours. Stitching and
// exponential functions become stops exactly, any other function by
// sampling and fitting; the stops build the function back as a stitching
// function of exponential segments.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ColorFunction.h"
#include "ColorList.h"

namespace KvelPaint {

struct GradientStop {
    double position = 0;
    KvelColor::TintList color;
    double midpoint = 0.5;
    std::pair<double, double> encode{0.0, 1.0};
};

class GradientStopModel {
public:
    GradientStopModel(const std::shared_ptr<ColorFunction>& source, const KvelColor::ChannelList& channels,
                      double midpointMinimum, double midpointMaximum);
    GradientStopModel(const GradientStopModel&) = delete;
    GradientStopModel& operator=(const GradientStopModel&) = delete;

    // Stops for a source that construction could not represent.
    void Resample();
    // A clone of the source while the model is not valid.
    std::shared_ptr<ColorFunction> CreateColorFunction() const;
    // One value per channel-list entry per sample.
    void Sample(double t0, double t1, int32_t count, float* out) const;
    KvelColor::TintList ColorAt(double position) const;

    size_t GetStopCount() const { return fStops.size(); }
    // Indexes out of range throw std::logic_error.
    double GetStopPosition(size_t index) const { return Stop(index).position; }
    const KvelColor::TintList& GetStopColor(size_t index) const { return Stop(index).color; }
    double GetMidpoint(size_t index) const { return Stop(index).midpoint; }
    // Between the stop and the next: the last stop has none.
    double GetMidpointPosition(size_t index) const;
    bool SetMidpoint(size_t index, double midpoint);
    bool SetMidpointPosition(size_t index, double position);
    // The stop's new index.
    size_t SetStopPosition(size_t index, double position);
    bool SetStopColor(size_t index, const KvelColor::TintList& color);
    size_t InsertStop(double position, const KvelColor::TintList& color);
    size_t InsertStopAt(double position);
    // A gradient keeps two stops at least.
    void RemoveStop(size_t index);

    bool IsValid() const { return fValid; }
    bool IsResampled() const { return fResampled; }
    const KvelColor::ChannelList& GetChannels() const { return fChannels; }

private:
    const GradientStop& Stop(size_t index) const;
    // False when a segment needed sampling that was not allowed (the stops
    // are gone then).
    bool AddSegments(const StitchingColorFunction& function, double a, double b, bool sample);
    KvelColor::TintList ColorOf(const ColorFunction& function, double t) const;
    void RebuildChannels(const KvelColor::TintList& color);
    void Retarget();

    std::shared_ptr<ColorFunction> fSource;
    std::vector<GradientStop> fStops;
    double fMidpointMinimum;
    double fMidpointMaximum;
    bool fValid = false;
    bool fResampled = false;
    KvelColor::ChannelList fChannels;
};

// 1024 samples over the function's domain (reversed when asked), fitted.
std::shared_ptr<StitchingColorFunction> FitColorFunction(const ColorFunction& function, bool reverse);
// One channel from each function (its first output), interleaved, through
// the converter when there is one, inverted when asked; fitted over (0, 1).
std::shared_ptr<StitchingColorFunction> FitColorFunctions(
    const std::vector<std::shared_ptr<ColorFunction>>& functions,
    const std::shared_ptr<KvelColor::ColorConverter>& converter, bool invert);
// Exponential segments that follow `count` samples (samples.size() / count
// values each) within 0.015, over the domain.
std::shared_ptr<StitchingColorFunction> FitSamples(const std::pair<double, double>& domain,
                                                    const std::vector<float>& samples, int32_t count);

}  // namespace KvelPaint
