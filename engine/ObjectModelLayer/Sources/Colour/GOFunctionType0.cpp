/*
 * Evaluates a table of samples held in a PDF stream, or writes such a stream for a table that
 * already exists. For a stream, Evaluate and the getters go through GetSampledFunction, whose
 * first call checks the dictionary, unpacks the data and keeps the result in fSampled. For an
 * existing table the constructor fills fSampled itself, so building returns at once. The limits on
 * the table are checked before its samples are unpacked.
 */
#include "GOFunctionType0.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFlateFilter.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GSampledFunction.h"

namespace {

const GName& GOType0Key(int32_t which) {
    static const GName keys[] = {GName("Order"),         GName("Size"),   GName("Decode"),
                                 GName("Encode"),        GName("Range"),  GName("Domain"),
                                 GName("BitsPerSample"), GName("FunctionType")};
    return keys[which];
}
// Each value is the index of its name in the key table above, so both lists must change together.
enum { kGOType0Order, kGOType0Size, kGOType0Decode, kGOType0Encode, kGOType0Range, kGOType0Domain,
       kGOType0Bits, kGOType0FunctionType };

// The numbers of a table as a new direct array of the document.
GAArray GOType0Array(const GADoc& doc, const double* values, int32_t count, int32_t mode) {
    GAArray array(doc, mode);
    for (int32_t i = 0; i < count; ++i) array.Append(GANumber(doc, values[i], kGADirect));
    return array;
}

}  // namespace

GOFunctionType0::GOFunctionType0(const GAObject& object) : GOFunction(object), fSampled(nullptr) {}

// fSampled is set before WriteStream, which reads the table from it; the base holds a
// default-constructed handle until SetObject.
GOFunctionType0::GOFunctionType0(const GADoc& doc, const GSampledFunction& function)
    : GOFunction(GAObject()), fSampled(new GSampledFunction(function)) {
    WriteStream(doc);
}

GOFunctionType0::~GOFunctionType0() { delete fSampled; }

void GOFunctionType0::BuildSampledFunction() const {
    if (fSampled) return;
    const GAStream stream(GetObject());
    GADict dict;
    stream.GetDict(dict);
    std::unique_ptr<GSampledFunction> sampled(new GSampledFunction());

    GAObject entry;
    dict.Get(entry, GOType0Key(kGOType0Order));
    // Anything but a number counts as order 1, linear interpolation.
    int32_t order = entry.GetType() == kGANumber ? GANumber(entry).GetLong() : 1;

    GTable<int32_t> size;
    dict.Get(entry, GOType0Key(kGOType0Size));
    if (entry.GetType() == kGAArray) {
        const GAArray array(entry);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GANumber n;
            array.GetNumber(n, i);
            size.Append(n.GetLong());
        }
    } else if (entry.GetType() == kGANumber) {
        size.Append(GANumber(entry).GetLong());
    }
    for (int32_t i = 0; i < size.Count(); ++i) {
        // Cubic interpolation needs four grid points along an input, so a single input with fewer
        // sets order 1 for the whole function.
        if (size[i] < 4) order = 1;
    }

    // Range and Domain are read first: every check below needs their sizes.
    const GTable<double>& domain = GetDomain();
    const GTable<double>& range = GetRange();
    const int32_t inputs = domain.Count() / 2;
    const int32_t outputs = range.Count() / 2;
    if (outputs < 1 || inputs < 1 || inputs > GSampledFunction::kMaxInputs) throw GAExWrongObjectType();
    if (size.Count() < inputs) throw GAExWrongObjectType();
    // Outputs times all sizes: 3 outputs on a 17 by 17 grid make 867 values. Testing after each
    // factor keeps the product well inside 64 bits, whatever the sizes are.
    int64_t values = outputs;
    for (int32_t i = 0; i < size.Count(); ++i) {
        if (size[i] < 1) throw GAExWrongObjectType();
        values *= size[i];
        if (values > kMaxSampleValues) throw GAExWrongObjectType();
    }

    GTable<double> decode;
    GTable<double> encode;
    const bool hasDecode = dict.Has(GOType0Key(kGOType0Decode));
    const bool hasEncode = dict.Has(GOType0Key(kGOType0Encode));
    GAArray array;
    if (hasDecode) {
        dict.GetArray(array, GOType0Key(kGOType0Decode));
        AppendNumbers(array, decode);
        if (decode.Count() < 2 * outputs) throw GAExWrongObjectType();
    }
    if (hasEncode) {
        dict.GetArray(array, GOType0Key(kGOType0Encode));
        AppendNumbers(array, encode);
        if (encode.Count() < 2 * inputs) throw GAExWrongObjectType();
    }

    GANumber number;
    dict.GetNumber(number, GOType0Key(kGOType0Bits));
    const int32_t bits = number.GetLong();
    if (bits < 1 || bits > 32) throw GAExWrongObjectType();

    // The table is bounded above, so the bytes it needs fit an engine buffer.
    const int64_t bytes = (values * bits + 7) / 8;
    GBuffer data;
    // The result is ignored, since longer data are simply left unread and shorter data show in the
    // length below. The byte count is rounded up: 3 values of 12 bits are 36 bits, so 5 bytes.
    ReadDecodedData(GetObject(), static_cast<int32_t>(bytes), data);
    // Missing samples are zeros, but a table is never much larger than the
    // data behind it: what it costs stays in proportion to the file.
    const int64_t missing = bytes - data.Length();
    // With 3000 bytes present, a table of 7000 lacks 4000 and is accepted, while one of 10000
    // lacks 7000 and is refused.
    if (missing > std::max<int64_t>(data.Length(), kMaxMissingBytes)) throw GAExWrongObjectType();
    GTable<double> samples;
    UnpackSamples(data, bits, values, samples);
    data = GBuffer();

    // The largest value a sample can hold, 255 for 8 bits. The samples stay raw numbers, and 0 to
    // this value is the range that Decode maps to outputs.
    const double largest = bits >= 32 ? 4294967295.0 : static_cast<double>((uint64_t{1} << bits) - 1);
    GTable<double> sampleRange;
    sampleRange.SetCount(2 * outputs);
    for (int32_t j = 0; j < outputs; ++j) {
        sampleRange[2 * j] = 0.0;
        sampleRange[2 * j + 1] = largest;
    }

    sampled->SetOrder(order);
    if (hasDecode) sampled->SetDecode(decode);
    if (hasEncode) sampled->SetEncode(encode);
    sampled->SetSamples(samples, size, sampleRange);
    sampled->SetRange(range);
    sampled->SetDomain(domain);
    // Ownership moves only after every step succeeded. After an exception fSampled is still null,
    // so the next request builds again instead of using half a table.
    fSampled = sampled.release();
}

// Values are assembled bit by bit, so one may start in the middle of a byte. With 12 bits, the
// hexadecimal bytes AB CD EF give ABC and DEF, that is 2748 and 3567.
void GOFunctionType0::UnpackSamples(const GBuffer& data, int32_t bits, int64_t count, GTable<double>& out) {
    out.SetCount(static_cast<int32_t>(count));
    const int64_t available = static_cast<int64_t>(data.Length()) * 8;
    int64_t bit = 0;
    for (int64_t i = 0; i < count; ++i, bit += bits) {
        uint64_t value = 0;
        for (int32_t b = 0; b < bits; ++b) {
            const int64_t at = bit + b;
            uint32_t one = 0;
            // The shift counts from the top bit of the byte: position 12 lies in byte 1 and is
            // shifted right by 3.
            if (at < available) one = (data[static_cast<int32_t>(at >> 3)] >> (7 - (at & 7))) & 1u;
            value = (value << 1) | one;
        }
        out[static_cast<int32_t>(i)] = static_cast<double>(value);
    }
}


const GSampledFunction& GOFunctionType0::GetSampledFunction() const {
    BuildSampledFunction();
    return *fSampled;
}

void GOFunctionType0::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    GetSampledFunction().Evaluate(in, out);
}

const GTable<int32_t>& GOFunctionType0::GetSize() const { return GetSampledFunction().GetSizes(); }
int32_t GOFunctionType0::GetOrder() const { return GetSampledFunction().GetOrder(); }
const GTable<double>& GOFunctionType0::GetEncode() const { return GetSampledFunction().GetEncode(); }
const GTable<double>& GOFunctionType0::GetDecode() const { return GetSampledFunction().GetDecode(); }
const GTable<double>& GOFunctionType0::GetSamples() const { return GetSampledFunction().GetSamples(); }

void GOFunctionType0::GetSampleValues(const GTable<double>& indices, GTable<double>& out) const {
    GetSampledFunction().EvaluateAtIndices(indices, out);
}

void GOFunctionType0::WriteStream(const GADoc& doc) {
    const GSampledFunction& f = *fSampled;
    const GTable<int32_t>& size = f.GetSizes();
    const GTable<double>& decode = f.GetDecode();
    const GTable<double>& range = f.GetRange();
    const GTable<double>& domain = f.GetDomain();
    const GTable<double>& samples = f.GetSamples();

    GADict dict(doc, kGADirect);
    dict.Put(GOType0Key(kGOType0Order), GANumber(doc, f.GetOrder(), kGADirect));
    GTable<double> sizes;
    GTable<double> encode;
    for (int32_t i = 0; i < size.Count(); ++i) {
        sizes.Append(size[i]);
        encode.Append(0.0);
        // Encode leads to grid indices, which start at 0: a size of 5 gives 0 and 4.
        encode.Append(static_cast<double>(size[i]) - 1.0);
    }
    dict.Put(GOType0Key(kGOType0Size), GOType0Array(doc, sizes.Data(), sizes.Count(), kGADirect));
    dict.Put(GOType0Key(kGOType0Decode), GOType0Array(doc, decode.Data(), decode.Count(), kGADirect));
    dict.Put(GOType0Key(kGOType0Encode), GOType0Array(doc, encode.Data(), encode.Count(), kGADirect));

    // One byte per sample, scaled from its output's range. A value outside
    // the range is written as the range's nearer end, which is what reading
    // it back through the range would give anyway.
    const int32_t n = range.Count() / 2;
    GBuffer data;
    data.SetLength(samples.Count());
    for (int32_t i = 0; i < samples.Count(); ++i) {
        // Samples are interleaved by output: with n = 3, sample 4 belongs to output 1 and is
        // scaled by range[2] and range[3].
        const int32_t j = n > 0 ? i % n : 0;
        const double low = n > 0 ? range[2 * j] : 0.0;
        const double high = n > 0 ? range[2 * j + 1] : 1.0;
        const double scaled = (samples[i] - low) / (high - low) * 255.0;
        uint8_t byte = 0;
        // The ends are handled first because converting a double too large or too small for a byte
        // is undefined. In between, the fraction is dropped: 0 in the range [-1 1] scales to 127.5
        // and is stored as 127.
        if (scaled >= 255.0) {
            byte = 255;
        } else if (scaled > 0.0) {
            byte = static_cast<uint8_t>(scaled);
        }
        data.Data()[i] = byte;
    }
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    const GAStream stream(doc, dict, data, filters, kGAIndirect);
    GADict streamDict;
    stream.GetDict(streamDict);
    streamDict.Put(GOType0Key(kGOType0Range), GOType0Array(doc, range.Data(), range.Count(), kGAIndirect));
    streamDict.Put(GOType0Key(kGOType0Domain), GOType0Array(doc, domain.Data(), domain.Count(), kGAIndirect));
    streamDict.Put(GOType0Key(kGOType0Bits), GANumber(doc, 8, kGADirect));
    streamDict.Put(GOType0Key(kGOType0FunctionType), GANumber(doc, 0, kGADirect));
    // Done last, so that a Domain or Range asked for afterwards is read from the finished stream.
    SetObject(stream);
}
