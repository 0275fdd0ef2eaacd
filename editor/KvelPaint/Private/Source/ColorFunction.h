#pragma once
// Colour functions of shadings: a parameter t to one value per output, each
// output driving a separation (the shading's channel list says which). An
// exponential interpolation between two colours, a stitching of
// sub-functions over consecutive intervals, and a default function over any
// other function of the engine. A function a paint holds is not changed;
// changing one means cloning it and changing the clone.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ColorList.h"
#include "GSharedObject.h"

class GOCloneStrategy;
class GOFunction;

namespace KvelColor {
class ColorConverter;
}

namespace KvelPaint {

class ColorFunction {
public:
    enum Type : int32_t { Default = 1, Stitching = 2, Exponential = 3 };
    using Range = std::pair<double, double>;

    virtual ~ColorFunction();
    virtual std::shared_ptr<ColorFunction> Clone() const = 0;
    // `count` samples from t0 to t1 (step (t1 - t0) / (count - 1), or
    // t1 - t0 for one sample, added up from t0), count x outputs floats.
    virtual void Sample(double t0, double t1, int32_t count, float* out) const = 0;
    virtual void SetOutputCount(int32_t count);
    virtual void SetDomain(const Range& domain);
    virtual bool IsOutputZero(int32_t output) const;
    virtual bool IsValid() const;
    // Only called for a function of the same type.
    virtual bool IsEqual(const ColorFunction& other) const = 0;

    Type GetType() const { return fType; }
    const Range& GetDomain() const { return fDomain; }
    const std::vector<Range>& GetRanges() const { return fRanges; }
    int32_t GetOutputCount() const { return static_cast<int32_t>(fRanges.size()); }

protected:
    ColorFunction(Type type, int32_t outputs);
    ColorFunction(const ColorFunction& other) = default;
    ColorFunction& operator=(const ColorFunction&) = delete;
    std::vector<Range>& Ranges() { return fRanges; }

    // The step between samples as `Sample` takes them.
    static double Step(double t0, double t1, int32_t count) { return count == 1 ? t1 - t0 : (t1 - t0) / (count - 1); }

private:
    Type fType;
    Range fDomain{0.0, 1.0};
    std::vector<Range> fRanges;
};

bool operator==(const ColorFunction& a, const ColorFunction& b);
bool operator!=(const ColorFunction& a, const ColorFunction& b);

// N = ln 0.5 / ln m, m limited to the open interval (0, 1): finite and
// positive.
double ExponentForMidpoint(double midpoint);
double MidpointForExponent(double exponent);

class ExponentialColorFunction : public ColorFunction {
public:
    // C0 all 0, C1 all 1.
    ExponentialColorFunction(int32_t outputs, double exponent);
    ExponentialColorFunction(const float* c0, const float* c1, int32_t outputs, double exponent);

    std::shared_ptr<ColorFunction> Clone() const override;
    void Sample(double t0, double t1, int32_t count, float* out) const override;
    void SetOutputCount(int32_t count) override;
    bool IsOutputZero(int32_t output) const override;
    bool IsEqual(const ColorFunction& other) const override;

    const std::vector<float>& GetC0() const { return fC0; }
    const std::vector<float>& GetC1() const { return fC1; }
    double GetExponent() const { return fExponent; }

private:
    std::vector<float> fC0;
    std::vector<float> fC1;
    double fExponent;
};

class StitchingColorFunction : public ColorFunction {
public:
    using Functions = std::vector<std::shared_ptr<ColorFunction>>;
    using Encode = std::pair<double, double>;

    // `segments` linear segments of equal width; none for 0 or less.
    StitchingColorFunction(int32_t outputs, int32_t segments);
    StitchingColorFunction(const StitchingColorFunction& other) = default;

    std::shared_ptr<ColorFunction> Clone() const override;
    void Sample(double t0, double t1, int32_t count, float* out) const override;
    void SetOutputCount(int32_t count) override;
    void SetDomain(const Range& domain) override;
    bool IsOutputZero(int32_t output) const override;
    bool IsEqual(const ColorFunction& other) const override;

    size_t GetSegmentCount() const { return fFunctions.size(); }
    Functions& GetFunctions() { return fFunctions; }
    const Functions& GetFunctions() const { return fFunctions; }
    std::vector<double>& GetBounds() { return fBounds; }
    const std::vector<double>& GetBounds() const { return fBounds; }
    std::vector<Encode>& GetEncode() { return fEncode; }
    const std::vector<Encode>& GetEncode() const { return fEncode; }

private:
    void SampleOutsideDomain(double t0, double t1, int32_t count, float* out) const;
    // Samples the in-domain range; returns the samples written.
    int32_t SampleSegments(double t0, double t1, int32_t count, float* out) const;
    // The end colour of the last segment into `count` samples (zeros when
    // there is no segment).
    void FillWithEnd(int32_t count, float* out) const;

    Functions fFunctions;
    std::vector<double> fBounds;
    std::vector<Encode> fEncode;
};

class DefaultColorFunction : public ColorFunction {
public:
    DefaultColorFunction(const GSharedObject<GOFunction>& function,
                         const std::shared_ptr<KvelColor::ColorConverter>& converter, bool invert);

    std::shared_ptr<ColorFunction> Clone() const override;
    // An invalid function samples zeros, with or without a converter.
    void Sample(double t0, double t1, int32_t count, float* out) const override;
    void SetOutputCount(int32_t) override {}
    bool IsValid() const override;
    bool IsEqual(const ColorFunction& other) const override;
    std::shared_ptr<DefaultColorFunction> CopyForDocument(GOCloneStrategy& strategy) const;

    const GSharedObject<GOFunction>& GetEngineFunction() const { return fFunction; }

private:
    int32_t EngineOutputs() const;

    GSharedObject<GOFunction> fFunction;
    std::shared_ptr<KvelColor::ColorConverter> fConverter;
    mutable std::vector<float> fScratch;
    // 2 not yet tested, 1 valid, 0 invalid.
    mutable int32_t fValidity = 2;
    bool fInvert;
};

// 1, or the segments of a stitching function counted down its sub-functions.
int32_t CountSegments(const ColorFunction& function);
// A function with at least as many outputs as the channel list has entries.
std::shared_ptr<ColorFunction> FitOutputs(const KvelColor::ChannelList& channels,
                                          const std::shared_ptr<ColorFunction>& function);
// One value per channel-list entry (or one for an "All" list) per sample,
// from samples of `stride` values; 0 for an index below 0.
void ExtractChannels(float* destination, const float* source, int32_t stride, int32_t count,
                     const KvelColor::ChannelList& channels);

}  // namespace KvelPaint
