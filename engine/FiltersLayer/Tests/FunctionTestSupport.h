/*
 * Gives the function tests short ways to fill and compare tables, and a GFunction whose result is
 * computed by a callable. A test passes domain and range tables with the formula, lets the code
 * under test call Evaluate, then asks how many evaluations took place.
 */
#pragma once
// Small helpers for the function tests: tables from lists, and a function
// given by a formula.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "GFunction.h"

namespace ovtest {

inline GTable<double> Doubles(std::initializer_list<double> values) {
    GTable<double> t;
    for (double v : values) t.Append(v);
    return t;
}

inline GTable<int32_t> Ints(std::initializer_list<int32_t> values) {
    GTable<int32_t> t;
    for (int32_t v : values) t.Append(v);
    return t;
}

inline std::vector<double> Values(const GTable<double>& t) {
    return std::vector<double>(t.Data(), t.Data() + t.Count());
}

// m inputs, n outputs computed by `formula` from the m inputs.
class FormulaFunction : public GFunction {
public:
    using Formula = std::function<void(const double* in, double* out)>;

    FormulaFunction(GTable<double> domain, GTable<double> range, Formula formula)
        : fDomain(domain), fRange(range), fFormula(std::move(formula)) {}

    // The input is copied before out is resized, because a caller may pass one table as both. The
    // formula gets no counts, so it must itself know how many values to read and write.
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override {
        const GTable<double> input(in);
        out.SetCount(GetOutputCount());
        fFormula(input.Data(), out.Data());
        ++fCalls;
    }
    // The domain holds two numbers per input, so {0, 1, 0, 1} means 2 inputs.
    int32_t GetInputCount() const override { return fDomain.Count() / 2; }
    int32_t GetOutputCount() const override { return fRange.Count() / 2; }
    int32_t GetDomainLength() const override { return fDomain.Count(); }
    int32_t GetRangeLength() const override { return fRange.Count(); }
    const GTable<double>& GetDomain() const override { return fDomain; }
    const GTable<double>& GetRange() const override { return fRange; }

    int32_t Calls() const { return fCalls; }

private:
    GTable<double> fDomain;
    GTable<double> fRange;
    Formula fFormula;
    // Mutable because Evaluate is const; a formula that throws is not counted.
    mutable int32_t fCalls = 0;
};

}  // namespace ovtest
