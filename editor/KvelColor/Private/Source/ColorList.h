#pragma once
// Colours as lists of values keyed by separation: one value per ink, or one
// value for every ink at once (the "All" colour). The policy fixes the value:
// tints (0 to 1), sums of tints, output channels of a colour function, or
// nothing (a set of separations, the colour space of a paint).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace KvelColor {

class Separation;

struct ColorPolicy {
    using Value = float;
};
// Tints while they are added, scaled or divided: they may leave 0 to 1.
struct SumPolicy {
    using Value = float;
};
// A colour function's output index per separation, -1 for none.
struct ChannelPolicy {
    using Value = int32_t;
};
// Separations alone; the all value is kept as a float.
struct SeparationSetPolicy {
    struct Value {};
};

namespace Private {
template <class V>
struct AllValueOf {
    using Type = V;
};
template <>
struct AllValueOf<SeparationSetPolicy::Value> {
    using Type = float;
};
[[noreturn]] void ThrowNullSeparation();
[[noreturn]] void ThrowAllFlag();
}  // namespace Private

template <class Policy>
class ColorList {
public:
    using Value = typename Policy::Value;
    using AllValue = typename Private::AllValueOf<Value>::Type;

    struct Entry {
        Value value{};
        const Separation* separation = nullptr;

        Entry() = default;
        Entry(Value v, const Separation* s) : value(v), separation(s) {}
        const Separation& GetSeparation() const {
            if (!separation) Private::ThrowNullSeparation();
            return *separation;
        }
    };
    using Entries = std::vector<Entry>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    // An empty list: no entries, all value 0, both flags clear.
    ColorList() = default;
    // An "All" list of that value.
    explicit ColorList(AllValue all) : fAllValue(all), fAll(true) {}
    // The colour space's separations, value zero, with its flags.
    template <class Other, class = std::enable_if_t<std::is_same<Other, SeparationSetPolicy>::value &&
                                                    !std::is_same<Policy, SeparationSetPolicy>::value>>
    explicit ColorList(const ColorList<Other>& space) : fSparse(space.IsSparse()), fAll(space.IsAll()) {
        for (const auto& entry : space) fEntries.emplace_back(Value{}, &entry.GetSeparation());
    }

    Entries& GetEntries() { return fEntries; }
    const Entries& GetEntries() const { return fEntries; }
    iterator begin() { return fEntries.begin(); }
    iterator end() { return fEntries.end(); }
    const_iterator begin() const { return fEntries.begin(); }
    const_iterator end() const { return fEntries.end(); }
    size_t size() const { return fEntries.size(); }
    bool empty() const { return fEntries.empty(); }

    AllValue GetAllValue() const { return fAllValue; }
    void SetAllValue(AllValue value) { fAllValue = value; }
    bool IsSparse() const { return fSparse; }
    void SetSparse(bool sparse) { fSparse = sparse; }
    bool IsAll() const { return fAll; }
    // Giving a list its "All" flag takes its entries away.
    void SetAll(bool all) {
        fAll = all;
        if (all) fEntries.clear();
    }

    // The same separations in the same order without values, both flags.
    ColorList<SeparationSetPolicy> GetColorSpace() const {
        ColorList<SeparationSetPolicy> out;
        out.SetSparse(fSparse);
        out.SetAll(fAll);
        out.SetAllValue(static_cast<float>(fAllValue));
        for (const auto& entry : fEntries) out.GetEntries().emplace_back(SeparationSetPolicy::Value{}, &entry.GetSeparation());
        return out;
    }

    iterator Find(const Separation& separation) {
        return std::find_if(fEntries.begin(), fEntries.end(),
                            [&](const Entry& entry) { return &entry.GetSeparation() == &separation; });
    }
    const_iterator Find(const Separation& separation) const {
        return std::find_if(fEntries.begin(), fEntries.end(),
                            [&](const Entry& entry) { return &entry.GetSeparation() == &separation; });
    }
    iterator FindOrAdd(const Separation& separation) {
        if (fAll) Private::ThrowAllFlag();
        iterator found = Find(separation);
        if (found != fEntries.end()) return found;
        fEntries.emplace_back(Value{}, &separation);
        return fEntries.end() - 1;
    }
    // Zero for a separation without entry; the "All" flag is not consulted.
    Value GetValue(const Separation& separation) const {
        const_iterator found = Find(separation);
        return found == fEntries.end() ? Value{} : found->value;
    }
    void AddMissing(const ColorList& other) {
        if (fAll || other.fAll) return;
        for (const auto& entry : other.fEntries)
            if (Find(entry.GetSeparation()) == fEntries.end()) fEntries.push_back(entry);
    }
    // The entries go; the all value and the flags stay.
    void Clear() { fEntries.clear(); }

private:
    Entries fEntries;
    AllValue fAllValue{};
    bool fSparse = false;
    bool fAll = false;
};

using TintList = ColorList<ColorPolicy>;
using SumList = ColorList<SumPolicy>;
using ChannelList = ColorList<ChannelPolicy>;
using SeparationSet = ColorList<SeparationSetPolicy>;

// A tint list of the colour space with its first entry (or all value) full.
TintList WithFirstFull(const SeparationSet& space);
// ... with the black process separation's entry (or all value) full.
TintList WithBlackFull(const SeparationSet& space);

// Tint lists equal within 0.00001 (entries below that do not count in a
// list without the sparse flag).
bool operator==(const TintList& a, const TintList& b);
inline bool operator!=(const TintList& a, const TintList& b) { return !(a == b); }
bool IsBlank(const TintList& list);
bool IsSolidBlack(const TintList& list);

SumList Widen(const TintList& list);
TintList Clamp(const SumList& list);
SumList Multiply(const SumList& list, float factor);
SumList Multiply(const TintList& list, float factor);
SumList Divide(const SumList& list, float divisor);
// Throws std::invalid_argument unless both or neither have the "All" flag.
SumList Sum(const SumList& left, const SumList& right);
SumList Sum(const SumList& left, const TintList& right);
TintList Max(const TintList& left, const TintList& right);
TintList Min(const TintList& left, const TintList& right);

// The channels that have an index (for an "All" list 1 unless its all value
// is -1).
int32_t ChannelCount(const ChannelList& channels);
// The largest index of the entries, -1 for none.
int32_t MaxChannel(const ChannelList& channels);
// The tints of the channel list's separations.
TintList Project(const ChannelList& channels, const TintList& tints, bool sparse);
// Throws std::logic_error for an index at or past the values' count.
TintList FromComponents(const std::vector<float>& values, const ChannelList& channels);
// One slot per channel with an index; throws std::logic_error for an index
// at or past that count.
std::vector<float> ToComponents(const TintList& tints, const ChannelList& channels);

// Process order: cyan, magenta, yellow, black, then every other ink.
template <class Policy>
void Sort(ColorList<Policy>& list);
void EnsureCyan(SeparationSet& space);
void EnsureMagenta(SeparationSet& space);
void EnsureYellow(SeparationSet& space);
void EnsureBlack(SeparationSet& space);
void EnsureProcessSeparations(SeparationSet& space);

// Whether a separation mixes as an opaque ink.
using OpacityTest = std::function<bool(const Separation&)>;
// The colour shown for the tints: white with each ink mixed in.
std::vector<float> GetCompositeRgb(const TintList& tints);
std::vector<float> GetCompositeRgb(const TintList& tints, const SeparationSet& space);
std::vector<float> GetCompositeRgb(const TintList& tints, const SeparationSet& space, const OpacityTest& opaque);
// Per channel the share of paper the inks leave uncovered.
std::vector<float> GetCompositeCmyk(const TintList& tints);
float GetLuminance(const TintList& tints, const SeparationSet& space, const OpacityTest& opaque);

// Separations merged or replaced: each record names a target and the
// separations it takes over.
class SeparationMapping {
public:
    struct Mapping {
        const Separation* target = nullptr;
        std::vector<const Separation*> sources;
        bool flagged = false;

        explicit Mapping(const Separation* t) : target(t) {}
        Mapping(const Separation* t, const Separation* source) : target(t), sources{source} {}
        bool HasNoSources() const { return sources.empty(); }
    };

    SeparationMapping() = default;
    // One record per entry, each its own target and source.
    explicit SeparationMapping(const TintList& tints);
    void Clear();
    // The position of the new record.
    size_t Append(const Mapping& record);
    const std::vector<Mapping>& GetRecords() const { return fRecords; }
    bool IsFlagged() const { return fFlagged; }

private:
    std::vector<Mapping> fRecords;
    bool fFlagged = false;
};

int32_t ProcessKey(const Separation& separation);

template <class Policy>
void Sort(ColorList<Policy>& list) {
    std::sort(list.begin(), list.end(), [](const typename ColorList<Policy>::Entry& a, const typename ColorList<Policy>::Entry& b) {
        return ProcessKey(a.GetSeparation()) < ProcessKey(b.GetSeparation());
    });
}

}  // namespace KvelColor
