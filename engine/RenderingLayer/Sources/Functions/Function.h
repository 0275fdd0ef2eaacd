#pragma once
// The rasteriser's own evaluators of PDF functions: compact, read once from
// the document's function objects by the function factory and shared by
// every shading that names the same function object.
//
// A builder fills the data members and then calls SetUp, which checks the
// data and derives m and n from it; only a function whose SetUp returned
// may be evaluated. Evaluate reads m inputs and writes n outputs, and never
// throws except for the calculator kind, whose own errors pass through.
#include <cstdint>
#include <vector>

namespace VOZOrivu {

class Function {
public:
    Function() = default;
    Function(const Function&) = delete;
    Function& operator=(const Function&) = delete;
    virtual ~Function();

    // Throws VOZOrivu::Exception with a text that says what is wrong.
    virtual void SetUp() = 0;
    virtual void Evaluate(const double* inputs, double* outputs) const = 0;
    virtual void EvaluateOne(double x, double* outputs) const = 0;
    // Whether every output is a linear function of the input.
    virtual bool IsLinear() const = 0;

    int32_t InputCount() const { return m; }
    int32_t OutputCount() const { return n; }

    int32_t m = 1;  // inputs
    int32_t n = 1;  // outputs
    std::vector<double> domain;  // a (min, max) pair per input
    std::vector<double> range;   // a (min, max) pair per output, or empty

protected:
    // x limited to the Domain pair of input i; NaN gives the minimum, so
    // that every position computed from it stays finite.
    double ClipToDomain(double x, int32_t i) const {
        return ClipToPair(x, domain[2 * static_cast<size_t>(i)], domain[2 * static_cast<size_t>(i) + 1]);
    }
    // Each output limited to its Range pair, or to [0, 1] without a Range:
    // no output is ever NaN.
    void ClipOutputs(double* outputs) const;
    static double ClipToPair(double x, double low, double high) {
        if (!(x >= low)) x = low;
        if (x > high) x = high;
        return x;
    }
};

}  // namespace VOZOrivu
