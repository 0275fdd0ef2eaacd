/*
 * Converts between colour functions and lists of gradient stops. The constructor reads stops
 * straight from exponential segments; where an engine function is in the way, Resample first fits
 * segments to its samples. The editing methods change fStops, and while the model is valid,
 * CreateColorFunction, and through it Sample and ColorAt, builds from the stops and not from
 * fSource. fChannels ties the separations of the stop colours to function outputs, so a new colour
 * rebuilds the channels and rewrites the stops to match. The fitting functions also work on their
 * own, without a model.
 */
#include "GradientStopModel.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "ColorConverter.h"

namespace KvelPaint {

namespace {

constexpr int32_t kFitSamples = 1024;

// Two colours match when no value of the separations of either differs by
// more than 0.004.
bool Matches(const KvelColor::TintList& a, const KvelColor::TintList& b) {
    if (a.IsAll() || b.IsAll())
        return a.IsAll() == b.IsAll() && std::fabs(a.GetAllValue() - b.GetAllValue()) <= 0.004f;
    // A separation that just one of the colours names must count too, so the union of both is
    // compared. Values 0.500 and 0.503 match, 0.500 and 0.505 do not.
    std::set<const KvelColor::Separation*> all;
    for (const auto& e : a) all.insert(&e.GetSeparation());
    for (const auto& e : b) all.insert(&e.GetSeparation());
    for (const KvelColor::Separation* s : all)
        if (std::fabs(a.GetValue(*s) - b.GetValue(*s)) > 0.004f) return false;
    return true;
}

// An exponential segment from sample a to sample b, or none when it does
// not follow the samples within 0.015.
std::shared_ptr<ExponentialColorFunction> FitSegment(const std::vector<float>& samples, int32_t n, int32_t c, int32_t a,
                                                     int32_t b) {
    if (b > n - 1) return nullptr;
    const float* first = samples.data() + static_cast<size_t>(a) * c;
    const float* last = samples.data() + static_cast<size_t>(b) * c;
    bool flat = true;
    for (int32_t j = 0; j < c; ++j) flat = flat && std::fabs(last[j] - first[j]) < 0.005f;
    auto follows = [&](const std::shared_ptr<ExponentialColorFunction>& candidate) {
        std::vector<float> value(static_cast<size_t>(c));
        for (int32_t k = 0; k <= b - a; ++k) {
            const double t = static_cast<double>(k) / (b - a);
            candidate->Sample(t, t, 1, value.data());
            for (int32_t j = 0; j < c; ++j)
                if (std::fabs(value[static_cast<size_t>(j)] - samples[static_cast<size_t>(a + k) * c + j]) > 0.015f)
                    return false;
        }
        return true;
    };
    // Short and flat segments are linear; they are checked as well, since a
    // steep or stepped colour may lie far off the line between two samples
    // even a few samples apart. One step always follows its two samples.
    if (b - a <= 5 || flat) {
        auto linear = std::make_shared<ExponentialColorFunction>(first, last, c, ExponentForMidpoint(0.5));
        return follows(linear) ? linear : nullptr;
    }
    auto distance = [&](int32_t x, const float* to) {
        double sum = 0;
        for (int32_t j = 0; j < c; ++j) sum += std::fabs(samples[static_cast<size_t>(x) * c + j] - to[j]);
        return sum;
    };
    // Bisects for the sample whose colour is as far from the first as from the last, where a blend
    // is half done. For one output rising as (k / 100)^2 over 100 steps, m ends at 70, so the
    // midpoint is 0.70 and the exponent about 1.94, near the true 2. If the colour does not move
    // steadily, m may be poor, and follows then rejects the candidate.
    int32_t m0 = a;
    int32_t m1 = b;
    int32_t m = a;
    while (m1 - m0 >= 2) {
        m = (m0 + m1) / 2;
        if (distance(m, last) > distance(m, first))
            m0 = m;
        else
            m1 = m;
    }
    auto candidate = std::make_shared<ExponentialColorFunction>(
        first, last, c, ExponentForMidpoint(static_cast<double>(m - a) / (b - a)));
    return follows(candidate) ? candidate : nullptr;
}

std::vector<float> SampleOver(const ColorFunction& function, int32_t count) {
    std::vector<float> out(static_cast<size_t>(count) * static_cast<size_t>(std::max(function.GetOutputCount(), 0)));
    function.Sample(function.GetDomain().first, function.GetDomain().second, count, out.data());
    return out;
}

}  // namespace

// Greedy fit: from sample i a segment grows while FitSegment accepts it, and the next one starts
// at the sample where it ended. The samples must lie in 0 to 1, the range to which a new
// exponential function clamps its output.
std::shared_ptr<StitchingColorFunction> FitSamples(const std::pair<double, double>& domain,
                                                    const std::vector<float>& samples, int32_t count) {
    const int32_t c = count > 0 ? static_cast<int32_t>(samples.size() / static_cast<size_t>(count)) : 0;
    auto out = std::make_shared<StitchingColorFunction>(c, 0);
    out->GetFunctions().clear();
    out->GetEncode().clear();
    std::vector<double> bounds{domain.first};
    auto bound = [&](int32_t e) {
        return count > 1 ? domain.first + (domain.second - domain.first) * e / (count - 1) : domain.second;
    };
    if (count < 2) {
        // Nothing to follow: one segment of the one colour there is.
        std::vector<float> colour(static_cast<size_t>(c), 0.0f);
        std::copy(samples.begin(), samples.begin() + c, colour.begin());
        out->GetFunctions().push_back(
            std::make_shared<ExponentialColorFunction>(colour.data(), colour.data(), c, ExponentForMidpoint(0.5)));
        out->GetEncode().emplace_back(0.0, 1.0);
    } else {
        for (int32_t i = 0; i < count - 1;) {
            std::shared_ptr<ExponentialColorFunction> best;
            int32_t e = i;
            // Coarse steps of 10 come first, then single steps from the last success. If segments
            // from sample 0 fit up to 37, then 10, 20 and 30 pass, 40 fails, 31 to 37 pass and 38
            // fails, so e ends at 37.
            for (int32_t b = i + 10;; b += 10) {
                std::shared_ptr<ExponentialColorFunction> fit = FitSegment(samples, count, c, i, b);
                if (!fit) break;
                best = fit;
                e = b;
            }
            for (int32_t b = e + 1;; ++b) {
                std::shared_ptr<ExponentialColorFunction> fit = FitSegment(samples, count, c, i, b);
                if (!fit) break;
                best = fit;
                e = b;
            }
            out->GetFunctions().push_back(best);
            out->GetEncode().emplace_back(0.0, 1.0);
            // The end of the last segment is left to the push after the loop, which stores the
            // domain end without rounding and avoids a doubled bound.
            if (e < count - 1) bounds.push_back(bound(e));
            i = e;
        }
    }
    bounds.push_back(domain.second);
    out->GetBounds() = bounds;
    out->ColorFunction::SetDomain(domain);
    return out;
}

std::shared_ptr<StitchingColorFunction> FitColorFunction(const ColorFunction& function, bool reverse) {
    std::vector<float> samples = SampleOver(function, kFitSamples);
    const size_t c = static_cast<size_t>(std::max(function.GetOutputCount(), 0));
    // Swaps whole samples of c values, so the order of outputs within a sample stays.
    if (reverse)
        for (size_t i = 0, j = kFitSamples - 1; i < j; ++i, --j)
            std::swap_ranges(samples.begin() + i * c, samples.begin() + (i + 1) * c, samples.begin() + j * c);
    return FitSamples(function.GetDomain(), samples, kFitSamples);
}

// Joins several functions into one: the first output of function f becomes value f of each sample,
// so with three functions sample 2 of function 1 lands at 2 * 3 + 1 = 7. Each is sampled over its
// own domain, while the result runs over 0 to 1.
std::shared_ptr<StitchingColorFunction> FitColorFunctions(
    const std::vector<std::shared_ptr<ColorFunction>>& functions,
    const std::shared_ptr<KvelColor::ColorConverter>& converter, bool invert) {
    const size_t n = functions.size();
    std::vector<float> interleaved(n * kFitSamples, 0.0f);
    for (size_t f = 0; f < n; ++f) {
        const std::vector<float> own = SampleOver(*functions[f], kFitSamples);
        const size_t outputs = static_cast<size_t>(std::max(functions[f]->GetOutputCount(), 0));
        if (outputs == 0) continue;
        for (size_t i = 0; i < kFitSamples; ++i) interleaved[i * n + f] = own[i * outputs];
    }
    // Conversion changes the number of values per sample, which FitSamples derives from the
    // vector's size. The inversion then applies to the converted values.
    if (converter) {
        std::vector<float> converted(static_cast<size_t>(converter->GetDestinationComponentCount()) * kFitSamples);
        converter->Convert(interleaved.data(), converted.data(), static_cast<int32_t>(n), kFitSamples);
        interleaved.swap(converted);
    }
    if (invert)
        for (float& v : interleaved) v = 1.0f - v;
    return FitSamples({0.0, 1.0}, interleaved, kFitSamples);
}

// Stitching and exponential sources are read at once; a default one gets no stops here. Midpoints
// from the source are taken as they are: the limits apply in SetMidpoint.
GradientStopModel::GradientStopModel(const std::shared_ptr<ColorFunction>& source,
                                     const KvelColor::ChannelList& channels, double midpointMinimum,
                                     double midpointMaximum)
    : fSource(source), fMidpointMinimum(midpointMinimum), fMidpointMaximum(midpointMaximum), fChannels(channels) {
    if (!source) return;
    if (source->GetType() == ColorFunction::Stitching) {
        const auto& stitching = static_cast<const StitchingColorFunction&>(*source);
        // Set before AddSegments, which clears it on meeting a default function. The first stop
        // goes in without a colour; the first segment supplies it.
        fValid = true;
        GradientStop first;
        first.position = stitching.GetBounds().front();
        fStops.push_back(first);
        AddSegments(stitching, stitching.GetBounds().front(), stitching.GetBounds().back(), false);
    } else if (source->GetType() == ColorFunction::Exponential) {
        const auto& exponential = static_cast<const ExponentialColorFunction&>(*source);
        fValid = true;
        GradientStop start;
        start.position = 0;
        start.color = KvelColor::FromComponents(exponential.GetC0(), fChannels);
        start.midpoint = MidpointForExponent(exponential.GetExponent());
        GradientStop end;
        end.position = 1;
        end.color = KvelColor::FromComponents(exponential.GetC1(), fChannels);
        fStops = {start, end};
    }
}

const GradientStop& GradientStopModel::Stop(size_t index) const {
    if (index >= fStops.size()) throw std::logic_error("<KvelPaint::GradientStopModel> no stop of that index");
    return fStops[index];
}

KvelColor::TintList GradientStopModel::ColorOf(const ColorFunction& function, double t) const {
    std::vector<float> value(static_cast<size_t>(std::max(function.GetOutputCount(), 0)));
    if (!value.empty()) function.Sample(t, t, 1, value.data());
    return KvelColor::FromComponents(value, fChannels);
}

// Appends the stops of the function's segments with its domain mapped onto a to b: a nested
// function placed on 0.5 to 1 puts its inner bound 0.5 (of 0 to 1) at 0.75. fStops must already
// hold the first stop. Without `sample`, a default sub-function empties the list and ends the
// outer calls too.
bool GradientStopModel::AddSegments(const StitchingColorFunction& function, double a, double b, bool sample) {
    const double t0 = function.GetDomain().first;
    const double t1 = function.GetDomain().second;
    auto map = [&](double x) { return t0 == t1 ? (a + b) / 2 : a + (b - a) * (x - t0) / (t1 - t0); };
    const auto& functions = function.GetFunctions();
    for (size_t i = 0; i < functions.size() && i + 1 < function.GetBounds().size(); ++i) {
        const ColorFunction& g = *functions[i];
        const double lo = function.GetBounds()[i];
        const double hi = function.GetBounds()[i + 1];
        const std::pair<double, double> encode =
            i < function.GetEncode().size() ? function.GetEncode()[i] : std::pair<double, double>(0.0, 1.0);
        if (g.GetType() == ColorFunction::Stitching) {
            if (!AddSegments(static_cast<const StitchingColorFunction&>(g), map(lo), map(hi), sample)) return false;
        } else if (g.GetType() == ColorFunction::Exponential) {
            // The colours are taken where the encode starts and ends, not from C0 and C1, so a
            // reversed or partial encode is already in them; hence the stop's own encode becomes 0
            // to 1 below.
            const KvelColor::TintList start = ColorOf(g, encode.first);
            const KvelColor::TintList end = ColorOf(g, encode.second);
            double midpoint = MidpointForExponent(static_cast<const ExponentialColorFunction&>(g).GetExponent());
            // Run backwards, a blend that is half done at 0.3 is half done at 0.7.
            if (encode.second < encode.first) midpoint = 1 - midpoint;
            if (fStops.size() == 1) {
                fStops.front().color = start;
            } else if (!Matches(start, fStops.back().color)) {
                // A hard edge: two stops at one position.
                GradientStop edge;
                edge.position = fStops.back().position;
                edge.color = start;
                fStops.push_back(edge);
            }
            fStops.back().midpoint = midpoint;
            fStops.back().encode = {0.0, 1.0};
            GradientStop next;
            next.position = map(hi);
            next.color = end;
            fStops.push_back(next);
        } else if (!sample) {
            fStops.clear();
            fValid = false;
            fResampled = false;
            return false;
        } else {
            const bool reversed = encode.first == 1.0 && encode.second == 0.0;
            if (!AddSegments(*FitColorFunction(g, reversed), map(lo), map(hi), sample)) return false;
        }
    }
    return true;
}

// Does nothing for a valid model. The exponential segments of a stitching source are still read
// directly, and just its default ones are sampled; another source is fitted as a whole.
void GradientStopModel::Resample() {
    if (fValid || !fSource) return;
    fValid = true;
    fResampled = true;
    std::shared_ptr<StitchingColorFunction> source =
        fSource->GetType() == ColorFunction::Stitching
            ? std::static_pointer_cast<StitchingColorFunction>(fSource->Clone())
            : FitColorFunction(*fSource, false);
    fStops.clear();
    GradientStop first;
    first.position = source->GetBounds().front();
    fStops.push_back(first);
    AddSegments(*source, source->GetBounds().front(), source->GetBounds().back(), true);
}

// Neighbouring stops become one segment with the midpoint and encode of the left one: stops at 0,
// 0.4 and 1 give two segments with those three bounds. Two stops at one position give a segment of
// no width, which sampling skips. An invalid or empty model returns a clone of its source, or null
// without one.
std::shared_ptr<ColorFunction> GradientStopModel::CreateColorFunction() const {
    if (!fValid || fStops.empty()) return fSource ? fSource->Clone() : nullptr;
    const int32_t outputs = KvelColor::ChannelCount(fChannels);
    auto out = std::make_shared<StitchingColorFunction>(outputs, 0);
    out->GetFunctions().clear();
    out->GetEncode().clear();
    out->GetBounds().clear();
    // One stop makes one segment of its colour: a stitching function without
    // segments would sample nothing.
    const size_t segments = std::max<size_t>(fStops.size() - 1, 1);
    for (size_t i = 0; i < segments; ++i) {
        const GradientStop& from = fStops[i];
        const GradientStop& to = fStops[std::min(i + 1, fStops.size() - 1)];
        const std::vector<float> c0 = KvelColor::ToComponents(from.color, fChannels);
        const std::vector<float> c1 = KvelColor::ToComponents(to.color, fChannels);
        out->GetBounds().push_back(from.position);
        out->GetEncode().push_back(from.encode);
        out->GetFunctions().push_back(
            std::make_shared<ExponentialColorFunction>(c0.data(), c1.data(), outputs, ExponentForMidpoint(from.midpoint)));
    }
    out->GetBounds().push_back(fStops.size() > 1 ? fStops.back().position : 1.0);
    return out;
}

// A valid model builds its function anew on each call, so ask for many samples at once. Without a
// function `out` is left untouched.
void GradientStopModel::Sample(double t0, double t1, int32_t count, float* out) const {
    if (count <= 0) return;
    const std::shared_ptr<ColorFunction> function = fValid ? CreateColorFunction() : fSource;
    if (!function) return;
    const int32_t stride = std::max(function->GetOutputCount(), 0);
    std::vector<float> samples(static_cast<size_t>(count) * static_cast<size_t>(stride));
    function->Sample(t0, t1, count, samples.data());
    ExtractChannels(out, samples.data(), stride, count, fChannels);
}

KvelColor::TintList GradientStopModel::ColorAt(double position) const {
    const size_t width = fChannels.IsAll() ? 1 : fChannels.size();
    std::vector<float> values(width, 0.0f);
    Sample(position, position, 1, values.data());
    KvelColor::TintList out;
    out.SetSparse(fChannels.IsSparse());
    if (fChannels.IsAll()) {
        out.SetAll(true);
        out.SetAllValue(values.empty() ? 0.0f : values.front());
        return out;
    }
    size_t k = 0;
    for (const auto& entry : fChannels) out.GetEntries().emplace_back(values[k++], &entry.GetSeparation());
    return out;
}

double GradientStopModel::GetMidpointPosition(size_t index) const {
    if (index + 1 >= fStops.size())
        throw std::logic_error("<KvelPaint::GradientStopModel> the last stop has no midpoint position");
    return fStops[index].position + fStops[index].midpoint * (fStops[index + 1].position - fStops[index].position);
}

// Returns whether the stop changed, judged after limiting: asking for more than the maximum on a
// stop already there returns false.
bool GradientStopModel::SetMidpoint(size_t index, double midpoint) {
    Stop(index);
    double m = std::min(midpoint, fMidpointMaximum);
    m = std::max(m, fMidpointMinimum);
    if (m == fStops[index].midpoint) return false;
    fStops[index].midpoint = m;
    fValid = true;
    return true;
}

// Inverse of GetMidpointPosition: 0.3 between stops at 0.2 and 0.6 gives 0.25. Two stops at one
// position would mean dividing by 0, so they get 0.5.
bool GradientStopModel::SetMidpointPosition(size_t index, double position) {
    if (index + 1 >= fStops.size())
        throw std::logic_error("<KvelPaint::GradientStopModel> the last stop has no midpoint position");
    const double from = fStops[index].position;
    const double to = fStops[index + 1].position;
    return SetMidpoint(index, from == to ? 0.5 : (position - from) / (to - from));
}

// Returns the stop's index after the move, which the caller must use from then on. With stops at
// 0, 0.3, 0.6 and 1, moving index 1 to 0.8 swaps it with the 0.6 stop and returns 2. Whole stops
// are swapped, so colour and midpoint travel along. A stop moved exactly onto its neighbour's
// position keeps its side.
size_t GradientStopModel::SetStopPosition(size_t index, double position) {
    Stop(index);
    if (position == fStops[index].position) return index;
    const double x = std::min(std::max(position, 0.0), 1.0);
    fValid = true;
    const bool afterPrevious = index == 0 || x >= fStops[index - 1].position;
    const bool beforeNext = index + 1 >= fStops.size() || x <= fStops[index + 1].position;
    fStops[index].position = x;
    if (afterPrevious && beforeNext) return index;
    size_t at = index;
    while (at > 1 && x < fStops[at - 1].position) {
        std::swap(fStops[at], fStops[at - 1]);
        --at;
    }
    while (at + 1 < fStops.size() && x > fStops[at + 1].position) {
        std::swap(fStops[at], fStops[at + 1]);
        ++at;
    }
    return at;
}

// The new colour decides the separations of the whole gradient: those it lacks are dropped from
// the other stops. RebuildChannels must run before Retarget, which reads fChannels.
bool GradientStopModel::SetStopColor(size_t index, const KvelColor::TintList& color) {
    Stop(index);
    if (fStops[index].color == color) return false;
    fStops[index].color = color;
    RebuildChannels(color);
    Retarget();
    fValid = true;
    return true;
}

// The insertion may move the stops in memory, so `color` must not refer to a colour inside fStops.
size_t GradientStopModel::InsertStop(double position, const KvelColor::TintList& color) {
    if (fStops.empty()) throw std::logic_error("<KvelPaint::GradientStopModel> no stops to insert between");
    const double x = std::min(std::max(position, 0.0), 1.0);
    // Counts past the inner stops at or below x. With stops at 0, 0.3, 0.6 and 1, x = 0.3 gives
    // index 2, behind the stop already there; the first stop stays first.
    size_t index = 1;
    for (size_t i = 1; i + 1 < fStops.size(); ++i)
        if (!(fStops[i].position > x)) ++index;
    GradientStop stop;
    stop.position = x;
    stop.color = fStops.front().color;
    fStops.insert(fStops.begin() + static_cast<std::ptrdiff_t>(index), stop);
    if (fStops[index].color != color) {
        fStops[index].color = color;
        RebuildChannels(color);
        Retarget();
        fValid = true;
    }
    return index;
}

// The colour is sampled before the list changes, so the new stop takes the colour the gradient had
// there.
size_t GradientStopModel::InsertStopAt(double position) { return InsertStop(position, ColorAt(position)); }

void GradientStopModel::RemoveStop(size_t index) {
    Stop(index);
    if (fStops.size() <= 2) throw std::logic_error("<KvelPaint::GradientStopModel> a gradient keeps two stops");
    // The stops on either side then blend directly with the midpoint of the left one. Removing an
    // end stop does not move its neighbour to the end.
    fStops.erase(fStops.begin() + static_cast<std::ptrdiff_t>(index));
    fValid = true;
}

// A channel's number is the output that ExtractChannels reads for it; separations are numbered 0,
// 1, 2 in the colour's order. An "All" list keeps that number, 0, as its all value.
void GradientStopModel::RebuildChannels(const KvelColor::TintList& color) {
    KvelColor::ChannelList channels;
    channels.SetSparse(color.IsSparse());
    if (color.IsAll()) {
        channels.SetAll(true);
        channels.SetAllValue(0);
    } else {
        int32_t index = 0;
        for (const auto& entry : color) channels.GetEntries().emplace_back(index++, &entry.GetSeparation());
    }
    fChannels = channels;
}

// Rewrites the stop colours in the separations of fChannels, looked up by separation and not by
// place. For an "All" list a colour of separations contributes its first value, and an empty one
// 0.
void GradientStopModel::Retarget() {
    for (GradientStop& stop : fStops) {
        const KvelColor::TintList& old = stop.color;
        KvelColor::TintList color;
        if (fChannels.IsAll()) {
            color = KvelColor::TintList(old.IsAll() ? old.GetAllValue() : old.empty() ? 0.0f : old.begin()->value);
        } else {
            color.SetSparse(fChannels.IsSparse());
            for (const auto& entry : fChannels)
                color.GetEntries().emplace_back(entry.value < 0 ? 0.0f : old.GetValue(entry.GetSeparation()),
                                                &entry.GetSeparation());
        }
        stop.color = color;
    }
}

}  // namespace KvelPaint
