/*
 * Supplies the rows of colour, alpha and shape that lie under an object, either as constant lines
 * or as a window onto another backdrop. Constant lines borrow their rows from one shared pool,
 * which keeps its buffers while at least one holder is registered and frees them all with the
 * last. A clipped backdrop owns no pixels: it mirrors the chain beneath it and takes over the
 * pointers of that chain on each refresh, so the inner backdrops must be refreshed first.
 */
#include "Backdrop.h"

#include <algorithm>

#include "Thresholds.h"

namespace KvelSc {

namespace {

// The test is written as a negation so that a NaN counts as a colour. An empty list is flagged as
// zero colour.
int32_t ColourFlags(const std::vector<float>& colour) {
    for (float v : colour)
        if (!(v < kZero)) return Backdrop::kConstant;
    return Backdrop::kConstant | Backdrop::kZeroColour;
}

// The pattern a pixel repeats: the given values, padded or cut to the
// components.
std::vector<float> PixelPattern(int32_t components, const std::vector<float>& colour) {
    std::vector<float> pattern(colour);
    pattern.resize(static_cast<size_t>(std::max(components, 0)), 0.0f);
    return pattern;
}

}  // namespace

// Length decides first, so {0} and {0, 0} stay separate keys.
bool ConstBufferPool::PatternLess::operator()(const std::vector<float>& a, const std::vector<float>& b) const {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

ConstBufferPool& ConstBufferPool::Instance() {
    static ConstBufferPool pool;
    return pool;
}

void ConstBufferPool::Release() {
    // Clearing invalidates every pointer that Get has handed out.
    if (--fUsers == 0) fBuffers.clear();
}

float* ConstBufferPool::Get(int32_t count, const std::vector<float>& pattern) {
    const int64_t wanted = static_cast<int64_t>(pattern.size()) * std::max(count, 0);
    const int32_t length = static_cast<int32_t>(RoundUp4(wanted));
    // A longer buffer of the same pattern serves as well, since its beginning is identical. Only
    // the nearest sufficient length is searched.
    auto fit = fBuffers.lower_bound(length);
    if (fit != fBuffers.end()) {
        auto found = fit->second.find(pattern);
        if (found != fit->second.end()) return found->second->empty() ? nullptr : found->second->data();
    }
    // The first value fills one-value patterns completely, and also any tail too short for a whole
    // repetition.
    auto buffer = boost::shared_ptr<std::vector<float>>(
        new std::vector<float>(static_cast<size_t>(length), pattern.empty() ? 0.0f : pattern.front()));
    if (pattern.size() >= 2) {
        const size_t repeats = static_cast<size_t>(length) / pattern.size();
        for (size_t r = 0; r < repeats; ++r) std::copy(pattern.begin(), pattern.end(), buffer->begin() + r * pattern.size());
    }
    fBuffers[length][pattern] = buffer;
    return buffer->empty() ? nullptr : buffer->data();
}

ConstBackdrop::ConstBackdrop(int32_t width, int32_t components)
    : Backdrop(width, components, kConstant | kZeroColour) {
    Build(PixelPattern(components, {}));
}

ConstBackdrop::ConstBackdrop(int32_t width, int32_t components, const std::vector<float>& colour)
    : Backdrop(width, components, ColourFlags(colour)) {
    Build(PixelPattern(components, colour));
}

void ConstBackdrop::Build(const std::vector<float>& pattern) {
    ConstBufferPool& pool = ConstBufferPool::Instance();
    // Registering comes before the first Get, so the buffers count as held from the start. Shape
    // and alpha ask for the same pattern and get the same memory, so no holder may write to it.
    pool.Acquire();
    float* s = pool.Get(width, {0.0f});
    float* a = pool.Get(width, {0.0f});
    float* c = pool.Get(width, pattern);
    SetArrays(c, a, s);
}

ConstBackdrop::~ConstBackdrop() { ConstBufferPool::Instance().Release(); }

// Builds one clipper per backdrop of the chain, all with the same window. The inner pointers do
// not own, so that chain must outlive this one.
BackdropClipper::BackdropClipper(Backdrop* inner, Window window)
    : Backdrop(window.width, inner->components, inner->flags), inner(inner), offset(window.offset) {
    boost::shared_ptr<Backdrop> under = inner->UnderlyingBackdrop();
    if (under) next.reset(new BackdropClipper(under.get(), window));
}

namespace {

// An array of the window's part of a backdrop's array; none where the
// backdrop has none (a chain not yet refreshed, a backdrop without alpha).
float* BackdropWindowOf(float* array, ptrdiff_t offset) { return array ? array + offset : nullptr; }

}  // namespace

void BackdropClipper::Refresh() {
    // Colour moves by whole pixels: offset 10 with 4 components skips 40 floats, while alpha and
    // shape skip 10.
    SetArrays(BackdropWindowOf(inner->colour, static_cast<ptrdiff_t>(offset) * components),
              BackdropWindowOf(inner->alpha, offset), BackdropWindowOf(inner->shape, offset));
    if (next) next->Refresh();
}

}  // namespace KvelSc
