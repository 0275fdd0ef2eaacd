/*
 * Builds evaluators from PDF function objects in two steps: a builder chosen by function type
 * copies the entries into the data members, then SetUp checks them. GetFunction drives both steps
 * and caches the result only after SetUp has returned. A stitching function calls back into
 * GetFunction for its parts, so these go through the same cache and the same check for cycles as a
 * top-level function. The free readers in the second half fetch dictionary entries and tell an
 * absent key from a present one.
 */
#include "FunctionFactory.h"

#include <map>
#include <set>
#include <utility>

#include "ErrorLog.h"
#include "FunctionTypes.h"
#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOFunction.h"
#include "GOFunctionType0.h"
#include "GOFunctionType4.h"
#include "GOObjectFactory.h"
#include "GTable.h"
#include "NumericUtilities.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {

namespace {

// Sample tables beyond this many values are refused before anything is
// read or allocated (a table of doubles of 128 MB).
constexpr int64_t kMaxSampleValues = int64_t{1} << 24;

// BuildSampled calls this before it computes with the width, which keeps its shift and its byte
// count within bounds.
bool ValidBitsPerSample(int32_t bits) {
    switch (bits) {
        case 1: case 2: case 4: case 8: case 12: case 16: case 24: case 32:
            return true;
        default:
            return false;
    }
}

}  // namespace

class FunctionFactory::FunctionFactoryImpl {
public:
    FunctionFactoryImpl() = default;
    FunctionFactoryImpl(const FunctionFactoryImpl&) = delete;
    FunctionFactoryImpl& operator=(const FunctionFactoryImpl&) = delete;
    ~FunctionFactoryImpl();

    std::shared_ptr<Function> GetFunction(const GOFunction& function);

private:
    using Key = std::pair<int32_t, int32_t>;

    // The builders only fill data members and may return incomplete data; GetFunction must run
    // SetUp on the result before anyone evaluates it.
    std::shared_ptr<Function> Build(const GOFunction& function);
    std::shared_ptr<Function> BuildSampled(const GAObject& object);
    std::shared_ptr<Function> BuildExponential(const GAObject& object);
    std::shared_ptr<Function> BuildStitching(const GAObject& object);
    std::shared_ptr<Function> BuildCalculator(const GOFunction& function);

    // Holds only functions of indirect objects, since a direct object has no number of its own to
    // serve as a key.
    std::map<Key, std::shared_ptr<Function>> fCache;
    int32_t fReuseCount = 0;
    // The objects whose functions are being made: the cache holds a function
    // only once it is set up, so a stitching function that lists itself
    // would otherwise be made again inside itself, for ever.
    std::set<const GAObjectImp*> fBuilding;
};

FunctionFactory::FunctionFactoryImpl::~FunctionFactoryImpl() {
    try {
        // The handle passes its text on when it is destroyed at the end of this try block, so the
        // line is logged before the cache itself goes.
        ErrorLog::OInfoStreamHandle info;
        info.stream() << "Function object cache size was " << fCache.size() << "; Function object re-use count was "
                      << fReuseCount << "\n";
    } catch (...) {
        // The line is lost; ending the factory never throws.
    }
}

// Re-entered through BuildStitching for each part, so the cache and fBuilding can change while
// Build runs. No iterator into either is kept across that call.
std::shared_ptr<Function> FunctionFactory::FunctionFactoryImpl::GetFunction(const GOFunction& function) {
    const GAObject& object = function.GetObject();
    if (!object.IsValid()) return nullptr;
    const bool keyed = !object.IsDirect();
    const Key key = keyed ? Key(static_cast<int32_t>(object.GetObjectNumber()), object.GetGeneration()) : Key();
    if (keyed) {
        const auto found = fCache.find(key);
        if (found != fCache.end()) {
            ++fReuseCount;
            return found->second;
        }
    }
    // Inserted before Build, so that a nested request for the same object, at whatever depth,
    // finds the entry and stops here. This also covers direct objects, which the cache never sees.
    if (!fBuilding.insert(object.GetObjectImp()).second) throw Exception("Type 3 function refers to itself");
    std::shared_ptr<Function> made;
    try {
        made = Build(function);
        // Null means a function type that has no builder; it is passed on without being cached.
        if (made) made->SetUp();
    } catch (...) {
        // Without this, a later request for an object that failed once would be reported as
        // referring to itself.
        fBuilding.erase(object.GetObjectImp());
        throw;
    }
    fBuilding.erase(object.GetObjectImp());
    if (made && keyed) fCache.emplace(key, made);
    return made;
}

std::shared_ptr<Function> FunctionFactory::FunctionFactoryImpl::Build(const GOFunction& function) {
    switch (function.GetFunctionType()) {
        case GOFunction::kSampledFunction:
            return BuildSampled(function.GetObject());
        case GOFunction::kExponentialFunction:
            return BuildExponential(function.GetObject());
        case GOFunction::kStitchingFunction:
            return BuildStitching(function.GetObject());
        case GOFunction::kCalculatorFunction:
            return BuildCalculator(function);
        default:
            return nullptr;
    }
}

std::shared_ptr<Function> FunctionFactory::FunctionFactoryImpl::BuildSampled(const GAObject& object) {
    const GAStream stream(object);
    GADict dict;
    stream.GetDict(dict);
    auto f = std::make_shared<Private::FunctionType0>();
    ReadNumberArrayKey(dict, "Domain", f->domain);
    ReadNumberArrayKey(dict, "Range", f->range);
    ReadNumberArrayKey(dict, "Encode", f->encode);
    ReadNumberArrayKey(dict, "Decode", f->decode);
    ReadIntegerKey(dict, "Order", f->order);
    ReadIntegerArrayKey(dict, "Size", f->size);
    int32_t bits = 0;
    // The empty sample table is what makes SetUp throw.
    if (!ReadIntegerKey(dict, "BitsPerSample", bits)) return f;  // no samples: SetUp says so
    if (!ValidBitsPerSample(bits)) throw Exception("Invalid BitsPerSample in type 0 function");
    // The table holds one value per output at every grid point: Size [16 16] with three outputs
    // gives 16 * 16 * 3 = 768.
    int64_t total = static_cast<int64_t>(f->range.size() / 2);
    for (int32_t s : f->size) {
        // Once total is 0 it stays 0, and the function leaves without samples for SetUp to refuse.
        if (s < 1) total = 0;
        total *= s;
        // Tested after every factor, so that the 64-bit product cannot overflow however many
        // inputs there are.
        if (total > kMaxSampleValues) throw Exception("Type 0 function sample table too large");
    }
    if (total == 0) return f;
    GBuffer data;
    // Samples are packed without padding and only the total is rounded up to whole bytes: five
    // samples of 12 bits are 60 bits, and (60 + 7) / 8 gives 8 bytes.
    GOFunctionType0::ReadDecodedData(object, static_cast<int32_t>((total * bits + 7) / 8), data);
    // A stream that ends early gives 0 for the samples it lacks.
    GTable<double> raw;
    GOFunctionType0::UnpackSamples(data, bits, total, raw);
    // The largest raw value, 255 for 8 bits, becomes 1. Stored samples thus lie in [0, 1], and
    // evaluation can apply Decode without knowing the sample width.
    const double largest = bits == 32 ? 4294967295.0 : static_cast<double>((uint64_t{1} << bits) - 1);
    f->samples.resize(static_cast<size_t>(total));
    for (int64_t i = 0; i < total; ++i) {
        const double v = raw[static_cast<int32_t>(i)] / largest;
        f->samples[static_cast<size_t>(i)] = v > 1.0 ? 1.0 : v;
    }
    return f;
}

std::shared_ptr<Function> FunctionFactory::FunctionFactoryImpl::BuildExponential(const GAObject& object) {
    const GADict dict(object);
    auto f = std::make_shared<Private::FunctionType2>();
    ReadNumberArrayKey(dict, "Domain", f->domain);
    ReadNumberArrayKey(dict, "Range", f->range);
    if (ReadNumberArrayKey(dict, "C0", f->c0)) f->n = static_cast<int32_t>(f->c0.size());
    // Read after C0, so the length of C1 decides n when both are present; with neither, n keeps
    // its initial 1.
    if (ReadNumberArrayKey(dict, "C1", f->c1)) f->n = static_cast<int32_t>(f->c1.size());
    ReadNumberKey(dict, "N", f->exponent);
    return f;
}

std::shared_ptr<Function> FunctionFactory::FunctionFactoryImpl::BuildStitching(const GAObject& object) {
    const GADict dict(object);
    auto f = std::make_shared<Private::FunctionType3>();
    ReadNumberArrayKey(dict, "Domain", f->domain);
    ReadNumberArrayKey(dict, "Range", f->range);
    std::vector<double> encode;
    std::vector<double> bounds;
    ReadNumberArrayKey(dict, "Encode", encode);
    ReadNumberArrayKey(dict, "Bounds", bounds);
    GAArray list;
    const int32_t count = ReadArrayKey(dict, "Functions", list) ? list.GetCount() : 0;
    // The functions of intervals of no width at the Domain's ends are not
    // even made.
    int32_t first = 0;
    int32_t end = count;
    if (!bounds.empty() && f->domain.size() >= 2) {
        // With Domain [0 1], Bounds [0 0.5] and three functions, the first interval has no width.
        // Its bound and its Encode pair go and first becomes 1, which leaves functions 1 and 2
        // meeting at 0.5. Bounds, Encode and the function range must shrink together, or the
        // remaining parts would be paired with the wrong intervals.
        if (Private::NearlyEqual(bounds.front(), f->domain[0])) {
            bounds.erase(bounds.begin());
            if (encode.size() >= 2) encode.erase(encode.begin(), encode.begin() + 2);
            ++first;
        }
        // Tested for emptiness again because the step above may have removed the only bound.
        if (!bounds.empty() && Private::NearlyEqual(bounds.back(), f->domain[1])) {
            bounds.pop_back();
            if (encode.size() >= 2) encode.resize(encode.size() - 2);
            --end;
        }
    }
    f->encode = std::move(encode);
    f->bounds = std::move(bounds);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    for (int32_t i = first; i < end; ++i) {
        GAObject entry;
        list.Get(entry, i);
        // Asked before the object layer creates a function for the entry; GetFunction repeats the
        // test for the object it is given.
        if (entry.IsValid() && fBuilding.count(entry.GetObjectImp()))
            throw Exception("Type 3 function refers to itself");
        GSharedObject<GOFunction> sub(factory ? factory->CreateFunction(entry) : nullptr);
        // A part shared with another shading or stitching function comes from the cache here, and
        // counts as a re-use.
        std::shared_ptr<Function> made = sub ? GetFunction(*sub) : nullptr;
        // Kept when missing too: SetUp refuses the list then.
        f->functions.push_back(std::move(made));
    }
    return f;
}

std::shared_ptr<Function> FunctionFactory::FunctionFactoryImpl::BuildCalculator(const GOFunction& function) {
    auto f = std::make_shared<Private::FunctionType4>();
    // The cast gives null when the object is not a calculator function, and that null is stored as
    // it is.
    f->calculator = const_cast<GOFunctionType4*>(dynamic_cast<const GOFunctionType4*>(&function));
    return f;
}

FunctionFactory::FunctionFactory() : fImpl(std::make_shared<FunctionFactoryImpl>()) {}

std::shared_ptr<Function> FunctionFactory::Create(const GOFunction* function) const {
    // The identity is answered with null here, so a caller has to treat null as "no function to
    // apply" and not as an error.
    if (!function || function->GetFunctionType() == GOFunction::kIdentityFunction) return nullptr;
    return fImpl->GetFunction(*function);
}

bool ReadNumberKey(const GADict& dict, const char* key, double& out) {
    const GName name(key);
    // Asking first is what leaves out untouched for an absent key, so callers can preset a
    // default, as BuildSampled does with bits.
    if (!dict.Has(name)) return false;
    GANumber number;
    dict.GetNumber(number, name);
    out = number.GetValue();
    return true;
}

bool ReadIntegerKey(const GADict& dict, const char* key, int32_t& out) {
    const GName name(key);
    if (!dict.Has(name)) return false;
    GANumber number;
    dict.GetNumber(number, name);
    out = number.GetLong();
    return true;
}

bool ReadArrayKey(const GADict& dict, const char* key, GAArray& out) {
    const GName name(key);
    if (!dict.Has(name)) return false;
    dict.GetArray(out, name);
    return true;
}

namespace {

template <class T, class Convert>
bool ReadArrayOf(const GADict& dict, const char* key, std::vector<T>& out, Convert convert) {
    // Emptied before the key is looked up, so an absent key gives an empty vector and never old
    // contents. If an element throws, the elements before it remain in out.
    out.clear();
    GAArray array;
    if (!ReadArrayKey(dict, key, array)) return false;
    const int32_t count = array.GetCount();
    out.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        GANumber number;
        array.GetNumber(number, i);
        out.push_back(convert(number));
    }
    return true;
}

// Elements `count` of the array under key, in the order of `order`.
bool ReadFixedArray(const GADict& dict, const char* key, const int (&order)[6], int count, double* out) {
    GAArray array;
    if (!ReadArrayKey(dict, key, array)) return false;
    for (int i = 0; i < count; ++i) {
        GANumber number;
        array.GetNumber(number, order[i]);
        out[i] = number.GetValue();
    }
    return true;
}

}  // namespace

bool ReadNumberArrayKey(const GADict& dict, const char* key, std::vector<double>& out) {
    return ReadArrayOf(dict, key, out, [](const GANumber& n) { return n.GetValue(); });
}

bool ReadIntegerArrayKey(const GADict& dict, const char* key, std::vector<int32_t>& out) {
    return ReadArrayOf(dict, key, out, [](const GANumber& n) { return n.GetLong(); });
}

bool ReadMatrixKey(const GADict& dict, double out[6]) {
    static const int kInOrder[6] = {0, 1, 2, 3, 4, 5};
    return ReadFixedArray(dict, "Matrix", kInOrder, 6, out);
}

bool ReadBoxKey(const GADict& dict, const char* key, double out[4]) {
    // Swaps the middle two: [0 10 5 20] becomes 0, 5, 10, 20. The last two entries only fill up
    // the array type; with a count of 4 they are not read.
    static const int kBoxOrder[6] = {0, 2, 1, 3, 0, 0};
    return ReadFixedArray(dict, key, kBoxOrder, 4, out);
}

}  // namespace VOZOrivu
