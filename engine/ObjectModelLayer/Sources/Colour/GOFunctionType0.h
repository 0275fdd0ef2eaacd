#pragma once
// A sampled function (FunctionType 0): a stream whose data hold a table of
// samples on a regular grid. The stream is read once, at the first operation
// that needs it, into a GSampledFunction, which does the interpolation;
// later changes of the stream are not seen.
//
// The other direction writes a new type-0 stream into a document for a
// sampled function computed elsewhere (new tint transforms): the function
// then evaluates its own copy of that table and never reads the stream back.
//
// A stream that does not describe a usable table throws GAExWrongObjectType
// at that first operation, and so does every later one: no "Range" (the
// number of outputs comes from it), a "Size" without a count of at least 1
// for every input, BitsPerSample outside 1 to 32, Encode or Decode shorter
// than the inputs and outputs need, more than GSampledFunction::kMaxInputs
// inputs, or a table of more than kMaxSampleValues values. The data are read
// no further than the table needs. Data ending early give zeros for the
// missing samples, as long as what is missing is no more than what is there
// or than kMaxMissingBytes; a table still larger than its data is refused.
#include <cstdint>

#include "GOFunction.h"

class GADoc;
class GBuffer;
class GSampledFunction;

class GOFunctionType0 : public GOFunction {
public:
    static constexpr int64_t kMaxSampleValues = int64_t{1} << 22;
    static constexpr int64_t kMaxMissingBytes = 4096;

    explicit GOFunctionType0(const GAObject& object);
    // Copies the function and writes a new stream for it into `doc`, which
    // becomes this function's object.
    GOFunctionType0(const GADoc& doc, const GSampledFunction& function);
    ~GOFunctionType0() override;

    int32_t GetFunctionType() const override { return kSampledFunction; }
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;

    const GTable<int32_t>& GetSize() const;
    int32_t GetOrder() const;
    // Explicit, or the defaults: 0 and Size-1 per input; the Range.
    const GTable<double>& GetEncode() const;
    const GTable<double>& GetDecode() const;
    // The samples as stored, grid point by grid point, first input fastest.
    const GTable<double>& GetSamples() const;
    // The decoded, Range-clipped outputs of one grid point.
    void GetSampleValues(const GTable<double>& indices, GTable<double>& out) const;
    const GSampledFunction& GetSampledFunction() const;

    // The sample data of a function stream: at most `maxBytes` bytes of its
    // decoded data (true when the data ended there).
    using GOFunction::ReadDecodedData;
    // `count` unsigned values of `bits` bits each (1 to 32), most significant
    // bit first and without padding, also across rows; past the end of the
    // data they are 0.
    static void UnpackSamples(const GBuffer& data, int32_t bits, int64_t count, GTable<double>& out);

private:
    void BuildSampledFunction() const;
    void WriteStream(const GADoc& doc);

    mutable GSampledFunction* fSampled;  // owned; null until built
};
