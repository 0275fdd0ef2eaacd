#pragma once
// A function given by a table of samples on a regular grid, with multilinear
// (order 1) or cubic (order 3) interpolation between them: the evaluation
// engine of sampled PDF functions, and a way to tabulate any other function.
//
// Samples are stored grid point by grid point, the first input varying
// fastest, n values per point. A stored value v of output j becomes
// decode0 + (decode1 - decode0) * (v - sampleRange0) / (sampleRange1 - sampleRange0),
// clipped to the range of output j.
//
// Evaluation keeps working arrays in the object: one thread at a time.
// A table that does not fit its sizes, domain, range, encode or decode is
// refused at evaluation with GSimpleException 2452.
#include <cstdint>

#include "GFunction.h"

class GSampledFunction : public GFunction {
public:
    // Evaluation recurses once per input; more inputs are refused (2452).
    static constexpr int32_t kMaxInputs = 32;

    // An empty table of order 1, to be filled with the setters.
    GSampledFunction();
    // Tabulate f with samplesPerInput samples along every input, or with
    // sizes[i] samples along input i, from the minimum to exactly the maximum
    // of its domain. Sizes below 1, or a table larger than an engine table
    // can hold, are refused with GSimpleException 2452.
    GSampledFunction(const GFunction& f, int32_t samplesPerInput);
    GSampledFunction(const GFunction& f, const GTable<int32_t>& sizes);

    // Inputs outside the domain (and NaN, which counts as the domain's
    // minimum) are clipped; in must hold at least m values (2452 otherwise).
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
    int32_t GetInputCount() const override;
    int32_t GetOutputCount() const override;
    int32_t GetDomainLength() const override;
    int32_t GetRangeLength() const override;
    const GTable<double>& GetDomain() const override;
    const GTable<double>& GetRange() const override;

    virtual const GTable<int32_t>& GetSizes() const;
    virtual void SetRange(const GTable<double>& range);
    virtual void SetDomain(const GTable<double>& domain);
    virtual void SetEncode(const GTable<double>& encode);
    virtual void SetDecode(const GTable<double>& decode);
    // 1 interpolates multilinearly; any other order cubically.
    virtual void SetOrder(int32_t order);
    virtual int32_t GetOrder() const;
    virtual void SetSamples(const GTable<double>& samples, const GTable<int32_t>& sizes,
                            const GTable<double>& sampleRange);
    virtual void SetSizes(const GTable<int32_t>& sizes);

    // The samples as stored, grid point by grid point.
    const GTable<double>& GetSamples() const { return fSamples; }

    // The encode pairs; until some are set, (0, sizes[i] - 1) per input.
    const GTable<double>& GetEncode() const;
    // The decode pairs; until some are set, the range.
    const GTable<double>& GetDecode() const;

    // The decoded and clipped sample vector at the grid point whose indices
    // are the given values truncated toward zero (held inside the table).
    void EvaluateAtIndices(const GTable<double>& indices, GTable<double>& out) const;

    // One cubic step inside the cell of c, through y0 (at floor(c)) and y1
    // (at floor(c) + 1), shaped by the neighbours ym1, y2, ym2 and y3.
    static double CubicSegment(double c, double y0, double y1, double ym1, double y2, double ym2,
                               double y3);

protected:
    // Sizes the working arrays for the current inputs, outputs and order.
    void Prepare();

private:
    void Tabulate(const GFunction& f, const GTable<int32_t>& sizes);
    void SizeWorkingArrays() const;
    void CheckTable() const;
    void RefreshDefaults() const;
    void Interpolate(int32_t input, double* result) const;
    void FetchSample(double* result) const;
    void Decode(double* values) const;
    int32_t ArraysPerInput() const { return fOrder == 1 ? 2 : 6; }

    int32_t fOrder;
    GTable<double> fDomain;
    bool fEncodeSet;
    mutable GTable<double> fEncode;
    GTable<double> fRange;
    bool fDecodeSet;
    mutable GTable<double> fDecode;
    GTable<double> fSamples;
    GTable<int32_t> fSizes;
    GTable<double> fSampleRange;

    // Working arrays of the evaluation.
    mutable bool fTableChecked;
    mutable GTable<double> fCoordinate;
    mutable GTable<int32_t> fIndex;
    mutable GTable<double> fScratch;  // per input, 2 or 6 vectors of n values
};
