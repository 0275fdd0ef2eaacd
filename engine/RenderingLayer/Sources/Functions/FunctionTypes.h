#pragma once
// The four kinds of rasteriser function. Each constructor leaves one input,
// one output and empty data; the factory fills the data and calls SetUp.
#include <cstdint>
#include <memory>
#include <vector>

#include "Function.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOFunctionType4;

namespace VOZOrivu {
namespace Private {

// Sampled (PDF type 0): linear or cubic interpolation in a table of samples
// normalised to [0, 1], n values per grid point, the first input fastest.
class FunctionType0 : public Function {
public:
    // Every corner of the grid cell is visited once per evaluation: 2^m of
    // them. More inputs are refused at SetUp.
    static constexpr int32_t kMaxInputs = 16;

    void SetUp() override;
    void Evaluate(const double* inputs, double* outputs) const override;
    void EvaluateOne(double x, double* outputs) const override;
    bool IsLinear() const override;

    std::vector<double> encode;  // 2m values or empty
    std::vector<double> decode;  // 2n values or empty
    int32_t order = 1;           // 1 linear, 3 cubic
    std::vector<int32_t> size;   // samples along each input
    std::vector<double> samples;

private:
    // The position of input i along its samples, inside [0, Size - 1].
    double Position(double x, int32_t i) const;
    void EvaluateLinear(const double* positions, double* values) const;
    void EvaluateCubic(const double* positions, double* values) const;
    void DecodeAndClip(double* values) const;

    int64_t fPointCount = 0;
    // One input, cubic: the spline's second derivatives, output by output.
    std::vector<double> fSecondDerivatives;
    // Several inputs, cubic: the reduction's two work arrays and room for a
    // spline along the longest input. Written by every evaluation.
    mutable std::vector<double> fScratchA;
    mutable std::vector<double> fScratchB;
    mutable std::vector<double> fScratchSpline;
};

// Exponential interpolation (PDF type 2): C0 + x^N (C1 - C0).
class FunctionType2 : public Function {
public:
    void SetUp() override;
    void Evaluate(const double* inputs, double* outputs) const override;
    void EvaluateOne(double x, double* outputs) const override;
    bool IsLinear() const override;

    std::vector<double> c0;
    std::vector<double> c1;
    double exponent = 1.0;
};

// Stitching (PDF type 3): one sub-function per interval of the Domain.
class FunctionType3 : public Function {
public:
    void SetUp() override;
    void Evaluate(const double* inputs, double* outputs) const override;
    void EvaluateOne(double x, double* outputs) const override;
    bool IsLinear() const override;

    std::vector<std::shared_ptr<Function>> functions;
    std::vector<double> bounds;
    std::vector<double> encode;
};

// PostScript calculator (PDF type 4): the engine's calculator does the work.
class FunctionType4 : public Function {
public:
    FunctionType4();
    ~FunctionType4() override;

    void SetUp() override;
    void Evaluate(const double* inputs, double* outputs) const override;
    void EvaluateOne(double x, double* outputs) const override;
    bool IsLinear() const override;

    GSharedObject<GOFunctionType4> calculator;

private:
    void Calculate(double* outputs) const;

    // The calculator's tables, kept from call to call (the calculator itself
    // keeps its stack): one thread at a time.
    mutable GTable<double> fIn;
    mutable GTable<double> fOut;
};

}  // namespace Private
}  // namespace VOZOrivu
