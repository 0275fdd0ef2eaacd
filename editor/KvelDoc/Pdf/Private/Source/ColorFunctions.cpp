/*
 * Turns the engine's shading functions into colour functions the editor can evaluate. Convert
 * switches on the function type and recurses through stitching parts; exponential functions are
 * rebuilt from their end values, and other types are wrapped together with an output converter.
 * ConvertShadingFunction reads the dictionary entry: a single function is cloned and sent through
 * Convert, while an array is evaluated point by point, its outputs converted, and the results
 * packed into one new sampled function. The family must be that of the colour space the outputs
 * belong to, because it decides how they are read at each stage.
 */
#include "ColorFunctions.h"

#include <algorithm>
#include <vector>

#include "ColorConversions.h"
#include "ColorConverter.h"
#include "ContentParseException.h"
#include "GAArray.h"
#include "GADict.h"
#include "GName.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOFunction.h"
#include "GOFunctionType0.h"
#include "GOFunctionType2.h"
#include "GOFunctionType3.h"
#include "GOObjectFactory.h"
#include "GSampledFunction.h"
#include "GTable.h"

namespace KvelDoc {

namespace {

// Both the number of evaluation points and the divisor that later recovers the number of outputs
// from the flat sample table, so the two uses must stay equal.
constexpr int32_t kSamples = 1024;

bool IsRgbFamily(int32_t family) {
    return family == GOColorSpaceResource::kDeviceRGB || family == GOColorSpaceResource::kCalRGB;
}
bool IsGrayFamily(int32_t family) {
    return family == GOColorSpaceResource::kDeviceGray || family == GOColorSpaceResource::kCalGray;
}

// Null means the outputs need no colour conversion. Gray is among those families: its inversion is
// done by a separate flag, which callers get from IsGrayFamily.
std::shared_ptr<KvelColor::ColorConverter> OutputConverter(int32_t family) {
    if (IsRgbFamily(family)) return KvelColor::CreateConverter(KvelColor::Rgb, KvelColor::Cmyk, 4);
    if (family == GOColorSpaceResource::kLab) return KvelColor::CreateConverter(KvelColor::Lab, KvelColor::Cmyk, 4);
    return nullptr;
}

std::vector<double> ValuesOf(const GTable<double>& table) {
    return std::vector<double>(table.Data(), table.Data() + table.Count());
}

// A domain with fewer than two values is ignored, and the converted function keeps the one it was
// constructed with.
void SetDomainOf(KvelPaint::ColorFunction& converted, const GOFunction& function) {
    const GTable<double>& domain = function.GetDomain();
    if (domain.Count() >= 2) converted.SetDomain({domain[0], domain[1]});
}

std::shared_ptr<KvelPaint::ColorFunction> Convert(GOFunction& function, int32_t family, int32_t depth) {
    std::shared_ptr<KvelPaint::ColorFunction> converted;
    switch (function.GetFunctionType()) {
    case GOFunction::kExponentialFunction: {
        auto& exponential = static_cast<GOFunctionType2&>(function);
        std::vector<float> c0 = FunctionComponents(ValuesOf(exponential.GetC0()), family);
        std::vector<float> c1 = FunctionComponents(ValuesOf(exponential.GetC1()), family);
        // A damaged function with ends of different lengths keeps the
        // components both have.
        const size_t count = std::min(c0.size(), c1.size());
        // For RGB the end values are already CMYK here, so three outputs have become four; for
        // gray, an end of 0.2 has become 0.8 black.
        converted = std::make_shared<KvelPaint::ExponentialColorFunction>(c0.data(), c1.data(), static_cast<int32_t>(count),
                                                                          exponential.GetN());
        break;
    }
    case GOFunction::kStitchingFunction: {
        // The depth starts at 0 and grows by one per level, so this ends the recursion even for a
        // stitching function that contains itself. The test comes before any part is read.
        if (depth >= kMaxStitchingDepth) throw ContentParseException(ContentParseException::kInvalidColorFunction);
        auto& stitching = static_cast<GOFunctionType3&>(function);
        const int32_t parts = stitching.GetFunctionCount();
        // RGB parts come back with four CMYK outputs instead of three, so the stitched function
        // has to be sized for four.
        const int32_t outputs = IsRgbFamily(family) ? 4 : stitching.GetOutputCount();
        auto made = std::make_shared<KvelPaint::StitchingColorFunction>(outputs, parts);
        for (int32_t i = 0; i < parts; ++i) {
            GOFunction* part = stitching.GetFunction(i);
            if (part == nullptr) throw ContentParseException(ContentParseException::kInvalidColorFunction);
            made->GetFunctions()[static_cast<size_t>(i)] = Convert(*part, family, depth + 1);
        }
        made->GetBounds() = ValuesOf(stitching.GetBounds());
        const GTable<double>& encode = stitching.GetEncode();
        made->GetEncode().clear();
        // Encode values are taken in pairs, one pair per part: 0 1 1 0 becomes (0, 1) and (1, 0).
        // An odd value at the end is dropped.
        for (int32_t i = 0; i + 1 < encode.Count(); i += 2) made->GetEncode().emplace_back(encode[i], encode[i + 1]);
        converted = made;
        break;
    }
    default: {
        // The engine's function is kept and evaluated later, so the converter and the gray flag
        // travel with it instead of being applied here.
        auto made = std::make_shared<KvelPaint::DefaultColorFunction>(GSharedObject<GOFunction>(&function),
                                                                      OutputConverter(family), IsGrayFamily(family));
        if (!made->IsValid()) throw ContentParseException(ContentParseException::kInvalidFunctionResource);
        converted = made;
        break;
    }
    }
    // The ranges stay those the function was made with: the colour
    // function keeps one per output it has.
    SetDomainOf(*converted, function);
    return converted;
}

}  // namespace

std::shared_ptr<KvelPaint::ColorFunction> ConvertFunction(GOFunction& function, int32_t family) {
    return Convert(function, family, 0);
}

std::shared_ptr<KvelPaint::ColorFunction> ConvertShadingFunction(const GADict& shading, int32_t family,
                                                                 GODocument& document) {
    const GName key("Function");
    if (!shading.Has(key)) return nullptr;
    GAObject entry;
    shading.Get(entry, key);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // An invalid entry takes this branch too, and a null result from the factory then makes the
    // shading have no function.
    if (!entry.IsValid() || entry.GetType() != kGAArray) {
        GSharedObject<GOFunction> function(factory->CreateFunction(entry));
        if (!function) return nullptr;
        GOCloneStrategyMergeRes strategy(document.GetGADoc());
        GSharedObject<GOFunction> copy(function->Clone(strategy));
        // When cloning yields nothing, the function created from the source entry is used
        // directly.
        if (!copy) copy = function;
        return ConvertFunction(*copy, family);
    }
    // One function per output: sampled together into one table.
    const GAArray array(entry);
    std::vector<GSharedObject<GOFunction>> functions;
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        GSharedObject<GOFunction> function(factory->CreateFunction(element));
        if (!function) throw ContentParseException(ContentParseException::kInvalidFunctionResource);
        // Converted as a separation's, outputs unchanged: the check that it
        // can be evaluated.
        ConvertFunction(*function, GOColorSpaceResource::kSeparation);
        functions.push_back(function);
    }
    // An empty array counts as no function, and the code below can rely on at least one input.
    if (functions.empty()) return nullptr;
    const std::shared_ptr<KvelColor::ColorConverter> converter = OutputConverter(family);
    const bool black = IsGrayFamily(family);
    const size_t inputs = functions.size();
    const size_t outputs = converter ? static_cast<size_t>(converter->GetDestinationComponentCount()) : inputs;
    GTable<double> samples;
    std::vector<float> point(inputs), convertedPoint(std::max<size_t>(outputs, 1));
    for (int32_t s = 0; s < kSamples; ++s) {
        for (size_t f = 0; f < inputs; ++f) {
            const GTable<double>& domain = functions[f]->GetDomain();
            const double t0 = domain.Count() >= 2 ? domain[0] : 0, t1 = domain.Count() >= 2 ? domain[1] : 1;
            GTable<double> in, out;
            // Dividing by kSamples - 1 makes the samples hit both ends: with a domain of 0 to 2, s
            // = 0 evaluates at 0 and s = 1023 at 2. Each function is stretched over its own
            // domain, so the finished table can run over 0 to 1.
            in.Append(t0 + (t1 - t0) * s / (kSamples - 1));
            functions[f]->Evaluate(in, out);
            point[f] = out.Count() > 0 ? static_cast<float>(out[0]) : 0.0f;
        }
        const float* values = point.data();
        // The converter reads a fixed number of components, so it runs just when the array has
        // that many functions. Otherwise the raw outputs are stored as they are.
        if (converter && converter->GetSourceComponentCount() == static_cast<int32_t>(inputs)) {
            converter->Convert(point.data(), convertedPoint.data(), static_cast<int32_t>(inputs), 1);
            values = convertedPoint.data();
        }
        // The pointer tells which buffer holds the result: three RGB functions give four values
        // per point here, two unconverted ones give two.
        const size_t count = values == point.data() ? inputs : outputs;
        // Gray has no converter, so the inversion applies to raw outputs: a gray of 0.25 is stored
        // as 0.75 black.
        for (size_t o = 0; o < count; ++o) samples.Append(black ? 1.0 - values[o] : values[o]);
    }
    // Each point appended the same number of values, so the division is exact: 4096 samples for
    // RGB give four outputs.
    const size_t count = samples.Count() / kSamples;
    GSampledFunction table;
    GTable<int32_t> sizes;
    sizes.Append(kSamples);
    GTable<double> domain, range;
    domain.Append(0.0);
    domain.Append(1.0);
    for (size_t o = 0; o < count; ++o) {
        range.Append(0.0);
        range.Append(1.0);
    }
    table.SetDomain(domain);
    table.SetRange(range);
    table.SetSamples(samples, sizes, range);
    GSharedObject<GOFunction> sampled(factory->CreateSampledFunction(document.GetGADoc(), table));
    if (!sampled) throw ContentParseException(ContentParseException::kInvalidFunctionResource);
    // The samples are already converted and inverted, so no converter and no gray flag are passed;
    // giving them again would convert the colours twice.
    auto made = std::make_shared<KvelPaint::DefaultColorFunction>(sampled, nullptr, false);
    if (!made->IsValid()) throw ContentParseException(ContentParseException::kInvalidFunctionResource);
    return made;
}

}  // namespace KvelDoc
