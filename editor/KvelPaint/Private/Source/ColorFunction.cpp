/*
 * Evaluates the colour functions of a gradient: runs of evenly spaced t values go in, interleaved
 * floats come out, one per output for each sample. A stitching function hands parts of a run to
 * its sub-functions, which may be stitching functions again; the leaves either blend two colours
 * or ask an engine function. Clones of a stitching function share sub-functions by pointer, so a
 * change has to go through clones of those as well. Growing the output count turns engine
 * functions into fitted segments through GradientStopModel. The free functions at the end match a
 * function or its samples to a channel list.
 */
#include "ColorFunction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ColorConverter.h"
#include "GException.h"
#include "GOFunction.h"
#include "GTable.h"
#include "GradientStopModel.h"
#include "Separation.h"

namespace KvelPaint {

namespace {

// Rounded to float precision, so ExponentForMidpoint(0.5) gives about 1.000000003 instead of 1;
// the tolerance in ExponentialColorFunction::Sample treats that as linear. Both conversions below
// use this constant, so it cancels out when one undoes the other.
const double kLnHalf = static_cast<float>(std::log(0.5));

}  // namespace

// --- ColorFunction ------------------------------------------------------------

ColorFunction::ColorFunction(Type type, int32_t outputs)
    : fType(type), fRanges(static_cast<size_t>(std::max(outputs, 0)), Range(0.0, 1.0)) {}

ColorFunction::~ColorFunction() = default;

void ColorFunction::SetOutputCount(int32_t count) {
    fRanges.resize(static_cast<size_t>(std::max(count, 0)), Range(0.0, 1.0));
}

void ColorFunction::SetDomain(const Range& domain) { fDomain = domain; }

bool ColorFunction::IsOutputZero(int32_t) const { return false; }

bool ColorFunction::IsValid() const { return true; }

bool operator==(const ColorFunction& a, const ColorFunction& b) {
    if (&a == &b) return true;
    // The IsEqual overrides cast the other side to their own type without a check, so the type
    // comparison has to come first.
    return a.GetType() == b.GetType() && a.GetDomain() == b.GetDomain() && a.GetRanges() == b.GetRanges() &&
           a.IsEqual(b);
}

bool operator!=(const ColorFunction& a, const ColorFunction& b) { return !(a == b); }

double ExponentForMidpoint(double midpoint) {
    // ln 1 is 0 and ln of m <= 0 is none: the midpoint stays strictly
    // inside (0, 1), so that the exponent is finite and positive.
    const double lowest = std::numeric_limits<double>::denorm_min();
    const double highest = std::nextafter(1.0, 0.0);
    double m = std::isnan(midpoint) ? 0.5 : midpoint;
    m = std::min(std::max(m, lowest), highest);
    return kLnHalf / std::log(m);
}

// Inverse of ExponentForMidpoint: exponent 2 gives about 0.707, and 0.707 squared is 0.5 again.
double MidpointForExponent(double exponent) { return std::exp(kLnHalf / exponent); }

// --- ExponentialColorFunction ---------------------------------------------------

ExponentialColorFunction::ExponentialColorFunction(int32_t outputs, double exponent)
    : ColorFunction(Exponential, outputs),
      fC0(static_cast<size_t>(std::max(outputs, 0)), 0.0f),
      fC1(static_cast<size_t>(std::max(outputs, 0)), 1.0f),
      fExponent(exponent) {}

ExponentialColorFunction::ExponentialColorFunction(const float* c0, const float* c1, int32_t outputs, double exponent)
    : ColorFunction(Exponential, outputs), fC0(c0, c0 + outputs), fC1(c1, c1 + outputs), fExponent(exponent) {}

std::shared_ptr<ColorFunction> ExponentialColorFunction::Clone() const {
    return std::make_shared<ExponentialColorFunction>(*this);
}

// Clamps t to the domain, raises it to the exponent and uses the result as the blend factor. With
// C0 = 0.2, C1 = 0.8, exponent 2 and t = 0.5 the factor is 0.25 and the value 0.2 + 0.25 * 0.6 =
// 0.35.
void ExponentialColorFunction::Sample(double t0, double t1, int32_t count, float* out) const {
    const double step = Step(t0, t1, count);
    const size_t n = fC0.size();
    const std::vector<Range>& ranges = GetRanges();
    double t = t0;
    for (int32_t i = 0; i < count; ++i, t += step) {
        double x = t;
        if (x < GetDomain().first) x = GetDomain().first;
        if (x > GetDomain().second) x = GetDomain().second;
        const double f = std::fabs(fExponent - 1.0) < 0.00001 ? x : std::pow(x, fExponent);
        for (size_t j = 0; j < n; ++j) {
            double v = fC0[j] + f * (fC1[j] - fC0[j]);
            if (j < ranges.size()) {
                if (v < ranges[j].first) v = ranges[j].first;
                if (v > ranges[j].second) v = ranges[j].second;
            }
            out[static_cast<size_t>(i) * n + j] = static_cast<float>(v);
        }
    }
}

// New outputs repeat the last value of each end colour: C0 {0.1, 0.4} grown to three becomes {0.1,
// 0.4, 0.4}. FitOutputs pads with zeros instead. The base call keeps the ranges in step with the
// colours.
void ExponentialColorFunction::SetOutputCount(int32_t count) {
    const size_t n = static_cast<size_t>(std::max(count, 0));
    const float lastC0 = fC0.empty() ? 0.0f : fC0.back();
    const float lastC1 = fC1.empty() ? 1.0f : fC1.back();
    fC0.resize(n, lastC0);
    fC1.resize(n, lastC1);
    ColorFunction::SetOutputCount(count);
}

bool ExponentialColorFunction::IsOutputZero(int32_t output) const {
    if (output < 0 || static_cast<size_t>(output) >= fC0.size() || static_cast<size_t>(output) >= fC1.size())
        return false;
    return fC0[static_cast<size_t>(output)] < 0.00001f && fC1[static_cast<size_t>(output)] < 0.00001f;
}

bool ExponentialColorFunction::IsEqual(const ColorFunction& other) const {
    const auto& o = static_cast<const ExponentialColorFunction&>(other);
    return fC0 == o.fC0 && fC1 == o.fC1 && fExponent == o.fExponent;
}

// --- StitchingColorFunction ------------------------------------------------------

StitchingColorFunction::StitchingColorFunction(int32_t outputs, int32_t segments)
    : ColorFunction(Stitching, outputs), fBounds{0.0} {
    if (segments <= 0) {
        fBounds.push_back(1.0);
        fEncode.emplace_back(0.0, 1.0);
        return;
    }
    for (int32_t i = 0; i < segments; ++i) {
        fFunctions.push_back(std::make_shared<ExponentialColorFunction>(outputs, ExponentForMidpoint(0.5)));
        fBounds.push_back(0.0 + (1.0 - 0.0) * (i + 1) / segments);
        fEncode.emplace_back(0.0, 1.0);
    }
}

// The copy points to the same sub-functions. Replace a pointer in the clone, as SetOutputCount and
// FitOutputs do; changing a sub-function in place would change the original too.
std::shared_ptr<ColorFunction> StitchingColorFunction::Clone() const {
    return std::make_shared<StitchingColorFunction>(*this);
}

// A run that leaves the domain is split by SampleOutsideDomain, which calls back here with
// in-domain parts. Samples that the segments did not reach get the end colour, so `out` is filled
// up to the count.
void StitchingColorFunction::Sample(double t0, double t1, int32_t count, float* out) const {
    if (count <= 0) return;
    if (t0 < GetDomain().first || t1 > GetDomain().second) {
        SampleOutsideDomain(t0, t1, count, out);
        return;
    }
    const int32_t written = SampleSegments(t0, t1, count, out);
    // Repeated addition and floor may leave samples short of the count.
    if (written < count) FillWithEnd(count - written, out + static_cast<size_t>(written) * GetOutputCount());
}

// Gives each segment the samples up to its upper bound. For bounds 0, 0.5, 1 and five samples from
// 0 to 1 the step is 0.25: the first segment takes floor(0.5 / 0.25) + 1 = 3 samples (0, 0.25,
// 0.5), the second the two at 0.75 and 1. A sample exactly on an inner bound thus belongs to the
// segment below it.
int32_t StitchingColorFunction::SampleSegments(double t0, double t1, int32_t count, float* out) const {
    const size_t n = static_cast<size_t>(GetOutputCount());
    const double step = Step(t0, t1, count);
    double cur = t0;
    int32_t written = 0;
    for (size_t i = 0; i < fFunctions.size() && i + 1 < fBounds.size() && written < count; ++i) {
        const double lo = fBounds[i];
        const double hi = fBounds[i + 1];
        // A segment of no width, as at a hard edge, has to be skipped: map would divide by hi - lo
        // = 0.
        if (lo == hi || cur > hi || t1 < lo) continue;
        const double end = std::min(t1, hi);
        if (end < cur) continue;
        // With a step of 0 the samples share one t, so the first segment that contains it takes
        // the whole count and nothing is divided by 0.
        const double steps = step == 0 ? count : std::floor((end - cur) / step) + 1;
        // The segments' counts come from repeated addition and floor: none
        // may write past the samples left.
        const int32_t m = static_cast<int32_t>(std::min<double>(steps, count - written));
        if (m <= 0) continue;
        const double last = cur + (m - 1) * step;
        const Encode& encode = i < fEncode.size() ? fEncode[i] : Encode(0.0, 1.0);
        auto map = [&](double x) { return encode.first + (x - lo) * (encode.second - encode.first) / (hi - lo); };
        // map is linear, so the mapped first and last parameters are enough to keep the spacing
        // even. The sub-function writes its own output count per sample, which has to equal n for
        // the samples to land in their places.
        fFunctions[i]->Sample(map(cur), map(last), m, out + static_cast<size_t>(written) * n);
        written += m;
        cur = last + step;
    }
    return written;
}

void StitchingColorFunction::FillWithEnd(int32_t count, float* out) const {
    const size_t n = static_cast<size_t>(GetOutputCount());
    std::vector<float> end(n, 0.0f);
    if (!fFunctions.empty()) {
        const Encode& encode = fEncode.size() >= fFunctions.size() ? fEncode[fFunctions.size() - 1] : Encode(0.0, 1.0);
        std::vector<float> value(static_cast<size_t>(std::max(fFunctions.back()->GetOutputCount(), 0)), 0.0f);
        if (!value.empty()) fFunctions.back()->Sample(encode.second, encode.second, 1, value.data());
        for (size_t j = 0; j < n && j < value.size(); ++j) end[j] = value[j];
    }
    for (int32_t i = 0; i < count; ++i) std::copy(end.begin(), end.end(), out + static_cast<size_t>(i) * n);
}

// Samples below the domain take the colour at d0, those above it the colour at d1. For domain 0 to
// 1, t0 = -0.25, t1 = 1.25 and four samples the step is 0.5: before = trunc(0.5 + 1) = 1, t0 moves
// to 0.25, after = 1, t1 moves to 0.75, and two samples remain for the middle.
void StitchingColorFunction::SampleOutsideDomain(double t0, double t1, int32_t count, float* out) const {
    const size_t n = static_cast<size_t>(GetOutputCount());
    const double d0 = GetDomain().first;
    const double d1 = GetDomain().second;
    const double step = Step(t0, t1, count);
    int32_t before = 0;
    int32_t after = 0;
    if (t0 < d0) {
        if (step == 0) {
            Sample(d0, d0, count, out);
            return;
        }
        // Both ends below the domain, say: the counts stay within `count`.
        before = static_cast<int32_t>(std::min<double>(std::trunc((d0 - t0) / step + 1), count));
        Sample(d0, d0, before, out);
        t0 = t0 + step * std::ceil((d0 - t0) / step);
    }
    if (before == count) return;
    if (t1 > d1) {
        if (step == 0) {
            Sample(d1, d1, count, out);
            return;
        }
        after = static_cast<int32_t>(std::min<double>(std::trunc((t1 - d1) / step + 1), count - before));
        Sample(d1, d1, after, out + static_cast<size_t>(count - after) * n);
        t1 = t1 - step * std::ceil((t1 - d1) / step);
    }
    const int32_t rest = count - after - before;
    if (rest <= 0) return;
    // Rounding may leave the ends a hair outside the domain or crossed.
    t0 = std::min(std::max(t0, d0), d1);
    // The clamp also ends the recursion: with both ends inside the domain, Sample does not come
    // back here.
    t1 = std::min(std::max(t1, t0), d1);
    Sample(t0, t1, rest, out + static_cast<size_t>(before) * n);
}

// Works on clones because other stitching functions may share the sub-functions, and collects them
// in `made`, so an exception on the way leaves this function as it was.
void StitchingColorFunction::SetOutputCount(int32_t count) {
    if (count == GetOutputCount()) return;
    Functions made;
    for (const auto& function : fFunctions) {
        std::shared_ptr<ColorFunction> clone = function->Clone();
        if (clone->GetType() == Default) {
            // An engine function cannot take more outputs: it becomes stops
            // over the first separations, then exponential segments.
            KvelColor::ChannelList channels;
            int32_t k = 0;
            for (const auto& filed : KvelColor::SeparationManager::Instance()) {
                if (k == clone->GetOutputCount()) break;
                channels.GetEntries().emplace_back(k++, filed.second.get());
            }
            GradientStopModel model(clone, channels, 0.0, 1.0);
            // Needed before CreateColorFunction: the model's constructor takes no stops from an
            // engine function, and without stops the model would just hand back a clone of its
            // source.
            model.Resample();
            clone = model.CreateColorFunction();
        }
        clone->SetOutputCount(count);
        made.push_back(clone);
    }
    fFunctions = made;
    ColorFunction::SetOutputCount(count);
}

// Moves the outer bounds to the new domain and pulls inner bounds that fall outside to the nearer
// end, without rescaling. Bounds 0, 0.25, 0.5, 1 with domain 0.3 to 0.8 become 0.3, 0.3, 0.5, 0.8,
// and SampleSegments then skips the first segment. The loops stop at the first bound inside, so
// the bounds must ascend.
void StitchingColorFunction::SetDomain(const Range& domain) {
    std::vector<double> bounds = fBounds;
    if (!bounds.empty()) {
        bounds.front() = domain.first;
        for (size_t i = 1; i < bounds.size() && bounds[i] < domain.first; ++i) bounds[i] = domain.first;
        bounds.back() = domain.second;
        for (size_t i = bounds.size() - 1; i-- > 0 && bounds[i] > domain.second;) bounds[i] = domain.second;
    }
    ColorFunction::SetDomain(domain);
    fBounds = bounds;
}

bool StitchingColorFunction::IsOutputZero(int32_t output) const {
    return std::all_of(fFunctions.begin(), fFunctions.end(),
                       [output](const std::shared_ptr<ColorFunction>& f) { return f->IsOutputZero(output); });
}

bool StitchingColorFunction::IsEqual(const ColorFunction& other) const {
    const auto& o = static_cast<const StitchingColorFunction&>(other);
    if (fBounds != o.fBounds || fEncode != o.fEncode || fFunctions.size() != o.fFunctions.size()) return false;
    for (size_t i = 0; i < fFunctions.size(); ++i)
        if (*fFunctions[i] != *o.fFunctions[i]) return false;
    return true;
}

// --- DefaultColorFunction ---------------------------------------------------------

namespace {

int32_t OutputsOf(const GSharedObject<GOFunction>& function, const std::shared_ptr<KvelColor::ColorConverter>& converter) {
    if (converter) return converter->GetDestinationComponentCount();
    return function ? function->GetOutputCount() : 0;
}

}  // namespace

DefaultColorFunction::DefaultColorFunction(const GSharedObject<GOFunction>& function,
                                           const std::shared_ptr<KvelColor::ColorConverter>& converter, bool invert)
    : ColorFunction(Default, OutputsOf(function, converter)), fFunction(function), fConverter(converter),
      fInvert(invert) {
    if (!fFunction) {
        fValidity = 0;
        return;
    }
    try {
        const GTable<double>& domain = fFunction->GetDomain();
        if (domain.Count() >= 2) ColorFunction::SetDomain(Range(domain[0], domain[1]));
        // The function's ranges describe its outputs before conversion, so with a converter the
        // ranges stay at 0 to 1.
        if (!fConverter && fFunction->HasRange()) {
            const GTable<double>& range = fFunction->GetRange();
            for (int32_t j = 0; j < GetOutputCount() && 2 * j + 1 < range.Count(); ++j)
                Ranges()[static_cast<size_t>(j)] = Range(range[2 * j], range[2 * j + 1]);
        }
    } catch (const GException&) {
        fValidity = 0;
    }
}

int32_t DefaultColorFunction::EngineOutputs() const { return fFunction ? fFunction->GetOutputCount() : 0; }

std::shared_ptr<ColorFunction> DefaultColorFunction::Clone() const {
    auto clone = std::make_shared<DefaultColorFunction>(*this);
    clone->fScratch.clear();
    return clone;
}

// Evaluates the function once at 0 and remembers whether it threw. The state becomes 1 before the
// test, and an exception here or in Sample turns it to 0.
bool DefaultColorFunction::IsValid() const {
    if (fValidity == 2) {
        fValidity = 1;
        try {
            GTable<double> in;
            in.Append(0.0);
            GTable<double> out;
            fFunction->Evaluate(in, out);
        } catch (const GException&) {
            fValidity = 0;
        }
    }
    return fValidity == 1;
}

// Evaluates the engine function per sample, inverts if asked, then converts the whole batch from n
// engine outputs to the visible ones. This const method writes fScratch and fValidity, so calls on
// one object must not run at the same time.
void DefaultColorFunction::Sample(double t0, double t1, int32_t count, float* out) const {
    if (count <= 0) return;
    const int32_t n = EngineOutputs();
    const size_t total = static_cast<size_t>(count) * static_cast<size_t>(std::max(n, 0));
    float* target = out;
    if (fConverter) {
        fScratch.assign(total, 0.0f);
        target = fScratch.data();
    }
    bool filled = false;
    if (IsValid()) {
        filled = true;
        const double step = Step(t0, t1, count);
        GTable<double> in;
        GTable<double> values;
        double t = t0;
        try {
            for (int32_t i = 0; i < count; ++i, t += step) {
                in.RemoveAll();
                in.Append(t);
                values.RemoveAll();
                fFunction->Evaluate(in, values);
                for (int32_t j = 0; j < n; ++j) {
                    const double v = j < values.Count() ? values[j] : 0.0;
                    target[static_cast<size_t>(i) * n + j] = static_cast<float>(fInvert ? 1.0 - v : v);
                }
            }
        } catch (const GException&) {
            fValidity = 0;
            filled = false;
        }
    }
    if (!filled) {
        // Nothing unfilled reaches the converter: the samples are zeros.
        std::fill(out, out + static_cast<size_t>(count) * GetOutputCount(), 0.0f);
        return;
    }
    if (fConverter) fConverter->Convert(fScratch.data(), out, n, count);
}

bool DefaultColorFunction::IsEqual(const ColorFunction& other) const {
    return fFunction == static_cast<const DefaultColorFunction&>(other).fFunction;
}

// Goes through the main constructor, so domain, ranges and validity are worked out anew from the
// copied function.
std::shared_ptr<DefaultColorFunction> DefaultColorFunction::CopyForDocument(GOCloneStrategy& strategy) const {
    GSharedObject<GOFunction> copy(fFunction ? fFunction->Clone(strategy) : nullptr);
    return std::make_shared<DefaultColorFunction>(copy, fConverter, fInvert);
}

// --- Free functions -------------------------------------------------------------------

int32_t CountSegments(const ColorFunction& function) {
    if (function.GetType() != ColorFunction::Stitching) return 1;
    int32_t count = 0;
    for (const auto& sub : static_cast<const StitchingColorFunction&>(function).GetFunctions()) count += CountSegments(*sub);
    return count;
}

// May return `function` itself, so the result must be treated as shared. A default function, or an
// exponential one with too many outputs, comes back as it is.
std::shared_ptr<ColorFunction> FitOutputs(const KvelColor::ChannelList& channels,
                                          const std::shared_ptr<ColorFunction>& function) {
    const int32_t entries = static_cast<int32_t>(channels.size());
    if (!function || function->GetOutputCount() == entries || channels.IsAll()) return function;
    if (function->GetType() == ColorFunction::Exponential && function->GetOutputCount() < entries) {
        const auto& old = static_cast<const ExponentialColorFunction&>(*function);
        std::vector<float> c0(static_cast<size_t>(entries), 0.0f);
        std::vector<float> c1(static_cast<size_t>(entries), 0.0f);
        std::copy(old.GetC0().begin(), old.GetC0().end(), c0.begin());
        std::copy(old.GetC1().begin(), old.GetC1().end(), c1.begin());
        return std::make_shared<ExponentialColorFunction>(c0.data(), c1.data(), entries, old.GetExponent());
    }
    if (function->GetType() == ColorFunction::Stitching) {
        auto copy = std::make_shared<StitchingColorFunction>(static_cast<const StitchingColorFunction&>(*function));
        // Sub-functions come first: exponential ones are padded with zeros here, before
        // SetOutputCount could repeat their last value.
        for (auto& sub : copy->GetFunctions()) sub = FitOutputs(channels, sub);
        if (copy->GetOutputCount() < entries) copy->SetOutputCount(entries);
        return copy;
    }
    return function;
}

// Picks and reorders values by channel index: with a stride of 4 and the indices 2 and -1, sample
// 1 yields source[6] and 0. An index past the stride would read from the next sample, hence the
// exception.
void ExtractChannels(float* destination, const float* source, int32_t stride, int32_t count,
                     const KvelColor::ChannelList& channels) {
    auto at = [&](int32_t sample, int32_t index) {
        if (index < 0) return 0.0f;
        if (index >= stride) throw std::logic_error("<KvelPaint::ExtractChannels> channel index past the samples");
        return source[static_cast<size_t>(sample) * stride + index];
    };
    size_t k = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (channels.IsAll()) {
            destination[k++] = at(i, channels.GetAllValue());
            continue;
        }
        for (const auto& entry : channels) destination[k++] = at(i, entry.value);
    }
}

}  // namespace KvelPaint
