/*
 * Builds, compares, combines and mixes colours held as one value per ink. Arithmetic runs on sum
 * lists, which may leave 0 to 1: tints are widened, added or scaled, then clamped back to tints.
 * Channel lists tie inks to positions in a colour function's component array, and the conversions
 * in both directions go through them. For display, tints are first resolved to (separation, tint)
 * pairs, which are then laid over white one by one. Lists hold plain pointers to separations and
 * match inks by address, so a separation must outlive the lists that name it; the process inks
 * come from the shared SeparationManager.
 */
#include "ColorList.h"

#include <cmath>

#include "Separation.h"

namespace KvelColor {

namespace {

constexpr float kTolerance = 0.00001f;

// Strictly less than, so a NaN is near nothing, not even itself.
bool Near(float a, float b) { return std::fabs(a - b) < kTolerance; }

// Null when the manager files nothing under the index, so callers must test the result. The
// manager keeps ownership.
const Separation* ProcessSeparation(int32_t index) {
    SeparationManager& manager = SeparationManager::Instance();
    auto found = manager.FindByIndex(index);
    return found == manager.end() ? nullptr : found->second.get();
}

// The map is applied to the all value too, even when the "All" flag is clear. SetAll has to come
// before the entries are appended, since raising the flag empties the list.
template <class To, class From>
ColorList<To> Converted(const ColorList<From>& list, const std::function<float(float)>& map) {
    ColorList<To> out;
    out.SetSparse(list.IsSparse());
    out.SetAll(list.IsAll());
    out.SetAllValue(map(list.GetAllValue()));
    for (const auto& entry : list) out.GetEntries().emplace_back(map(entry.value), &entry.GetSeparation());
    return out;
}

// A null `which` means the first entry. An ink that the space lacks, or an empty space, leaves the
// tints at zero.
TintList WithFull(const SeparationSet& space, const Separation* which) {
    TintList out(space);
    if (out.IsAll()) {
        out.SetAllValue(1.0f);
    } else if (which) {
        auto found = out.Find(*which);
        if (found != out.end()) found->value = 1.0f;
    } else if (!out.empty()) {
        out.begin()->value = 1.0f;
    }
    return out;
}

// Does nothing if the manager lacks the ink. FindOrAdd throws on a set with the "All" flag. The
// sort is not stable, so inks other than the four process ones, which share one key, may change
// places among themselves.
void Ensure(SeparationSet& space, int32_t index) {
    if (const Separation* separation = ProcessSeparation(index)) {
        space.FindOrAdd(*separation);
        Sort(space);
    }
}

// The list's tints of the colour space's separations, in its order; a
// separation without a tint counts as zero unless the list is sparse.
std::vector<std::pair<const Separation*, float>> TintsOver(const TintList& tints, const SeparationSet& space) {
    std::vector<std::pair<const Separation*, float>> out;
    for (const auto& entry : space) {
        const Separation& separation = entry.GetSeparation();
        if (tints.IsAll()) {
            out.emplace_back(&separation, tints.GetAllValue());
            continue;
        }
        auto found = tints.Find(separation);
        if (found != tints.end())
            out.emplace_back(&separation, found->value);
        else if (!tints.IsSparse())
            out.emplace_back(&separation, 0.0f);
    }
    return out;
}

// An "All" colour has no entries to walk, so it is spread over the separations filed in the
// manager, in the manager's order. That order counts in the mix, because an opaque ink covers what
// was laid before it.
std::vector<std::pair<const Separation*, float>> TintsOf(const TintList& tints) {
    std::vector<std::pair<const Separation*, float>> out;
    if (tints.IsAll()) {
        for (const auto& filed : SeparationManager::Instance()) out.emplace_back(filed.second.get(), tints.GetAllValue());
    } else {
        for (const auto& entry : tints) out.emplace_back(&entry.GetSeparation(), entry.value);
    }
    return out;
}

// Transparent inks multiply what lies below, opaque ones blend towards their own colour. With t =
// 0.5 and d = 0.2 either kind takes white to 0.6; a second such ink gives 0.6 * 0.6 = 0.36 if
// transparent, but 0.1 + 0.3 = 0.4 if opaque. An empty test falls back to the separation's own
// IsOpaque.
std::vector<float> Composite(const std::vector<std::pair<const Separation*, float>>& tints, const OpacityTest& opaque) {
    std::vector<float> c = {1.0f, 1.0f, 1.0f};
    for (const auto& tint : tints) {
        const float t = tint.second;
        const std::vector<float>& d = tint.first->GetRepresentation().GetRgb();
        const bool isOpaque = opaque ? opaque(*tint.first) : tint.first->IsOpaque();
        for (size_t i = 0; i < 3; ++i) c[i] = isOpaque ? t * d[i] + (1.0f - t) * c[i] : c[i] * ((1.0f - t) + t * d[i]);
    }
    return c;
}

}  // namespace

namespace Private {
void ThrowNullSeparation() {
    throw std::runtime_error("<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.");
}
void ThrowAllFlag() { throw std::logic_error("Can't add a separation when the \"All\" flag is enabled."); }
}  // namespace Private

// Negative indices and those above 3 share key 4, which puts these inks after black.
int32_t ProcessKey(const Separation& separation) {
    const int32_t index = separation.GetIndex();
    return index >= 0 && index <= 3 ? index : 4;
}

TintList WithFirstFull(const SeparationSet& space) { return WithFull(space, nullptr); }

// Does not go through WithFull: there a null black would fill the first entry, while here it
// leaves the tints at zero.
TintList WithBlackFull(const SeparationSet& space) {
    const Separation* black = ProcessSeparation(3);
    TintList out(space);
    if (out.IsAll())
        out.SetAllValue(1.0f);
    else if (black && out.Find(*black) != out.end())
        out.Find(*black)->value = 1.0f;
    return out;
}

bool operator==(const TintList& a, const TintList& b) {
    if (!Near(a.GetAllValue(), b.GetAllValue())) return false;
    if (a.IsSparse() != b.IsSparse()) return false;
    if (a.IsSparse() && a.size() != b.size()) return false;
    if (a.IsAll() != b.IsAll()) return false;
    auto counted = [](const TintList& list) {
        std::vector<TintList::Entry> out;
        for (const auto& entry : list) {
            // Called only for its throw on an entry without a separation.
            entry.GetSeparation();
            if (list.IsSparse() || std::fabs(entry.value) >= kTolerance) out.push_back(entry);
        }
        // Sorting by address puts equal sets of inks in the same order, so the lists can be
        // compared pair by pair.
        std::sort(out.begin(), out.end(),
                  [](const TintList::Entry& x, const TintList::Entry& y) { return x.separation < y.separation; });
        return out;
    };
    const std::vector<TintList::Entry> left = counted(a);
    const std::vector<TintList::Entry> right = counted(b);
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i)
        if (left[i].separation != right[i].separation || !Near(left[i].value, right[i].value)) return false;
    return true;
}

// A list without entries is blank, and negative tints count as blank too.
bool IsBlank(const TintList& list) {
    if (list.IsAll()) return list.GetAllValue() < kTolerance;
    return std::all_of(list.begin(), list.end(), [](const TintList::Entry& e) { return e.value < kTolerance; });
}

// Each ink must be either absent or full, and black must be full. Cyan 1 with black 1 passes, cyan
// 0.5 with black 1 does not.
bool IsSolidBlack(const TintList& list) {
    if (list.IsAll()) return list.GetAllValue() > 1.0f - kTolerance;
    for (const auto& entry : list)
        if (!(entry.value < kTolerance || entry.value > 1.0f - kTolerance)) return false;
    const Separation* black = ProcessSeparation(3);
    if (!black) return false;
    auto found = list.Find(*black);
    return found != list.end() && found->value > 1.0f - kTolerance;
}

SumList Widen(const TintList& list) { return Converted<SumPolicy>(list, [](float v) { return v; }); }

// Takes 1.3 to 1 and -0.2 to 0. A NaN fails both comparisons and passes through unchanged.
TintList Clamp(const SumList& list) {
    return Converted<ColorPolicy>(list, [](float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; });
}

SumList Multiply(const SumList& list, float factor) {
    return Converted<SumPolicy>(list, [factor](float v) { return v * factor; });
}

SumList Multiply(const TintList& list, float factor) { return Multiply(Widen(list), factor); }

// The divisor must not be zero: 0 / 0 gives a NaN, which Clamp lets through.
SumList Divide(const SumList& list, float divisor) {
    return Converted<SumPolicy>(list, [divisor](float v) { return v / divisor; });
}

// Keeps the left list's order and appends inks found only on the right. Nothing is limited here:
// 0.7 + 0.6 stays 1.3 until Clamp. The result is sparse only if both sides are.
SumList Sum(const SumList& left, const SumList& right) {
    if (left.IsAll() != right.IsAll())
        throw std::invalid_argument("Both left and right color should be 'all', or neither");
    SumList out;
    out.GetEntries() = left.GetEntries();
    for (const auto& entry : right) {
        auto slot = out.FindOrAdd(entry.GetSeparation());
        slot->value += entry.value;
    }
    out.SetAllValue(left.GetAllValue() + right.GetAllValue());
    out.SetSparse(left.IsSparse() && right.IsSparse());
    if (left.IsAll()) {
        // An "All" list has no entries, and neither has the result.
        out.SetAll(true);
    }
    return out;
}

SumList Sum(const SumList& left, const TintList& right) { return Sum(left, Widen(right)); }

// The flags and the all value are the left list's. An ink found only on the right starts from
// zero; if the left list has the "All" flag, adding one throws.
TintList Max(const TintList& left, const TintList& right) {
    TintList out(left);
    for (const auto& entry : right) {
        auto slot = out.FindOrAdd(entry.GetSeparation());
        slot->value = std::max(slot->value, entry.value);
    }
    return out;
}

// An ink missing on one side reads as zero there, so cyan 0.4 against no cyan gives an entry of 0,
// not a missing one. The values AddMissing copies are overwritten by the loop.
TintList Min(const TintList& left, const TintList& right) {
    TintList out(left);
    out.AddMissing(right);
    for (auto& entry : out)
        entry.value = std::min(left.GetValue(entry.GetSeparation()), right.GetValue(entry.GetSeparation()));
    return out;
}

int32_t ChannelCount(const ChannelList& channels) {
    if (channels.IsAll()) return channels.GetAllValue() != -1 ? 1 : 0;
    return static_cast<int32_t>(
        std::count_if(channels.begin(), channels.end(), [](const ChannelList::Entry& e) { return e.value >= 0; }));
}

int32_t MaxChannel(const ChannelList& channels) {
    int32_t most = -1;
    for (const auto& entry : channels) most = std::max(most, entry.value);
    return most;
}

// Channel indices are not consulted, so an ink with index -1 gets its tint as well. `sparse`
// decides whether an ink without a tint is left out or entered as zero.
TintList Project(const ChannelList& channels, const TintList& tints, bool sparse) {
    TintList out;
    out.SetAllValue(tints.GetAllValue());
    out.SetSparse(sparse);
    out.SetAll(channels.IsAll());
    if (!channels.IsAll()) {
        for (const auto& entry : channels) {
            const Separation& separation = entry.GetSeparation();
            if (tints.IsAll()) {
                out.GetEntries().emplace_back(tints.GetAllValue(), &separation);
                continue;
            }
            auto found = tints.Find(separation);
            if (found != tints.end())
                out.GetEntries().emplace_back(found->value, &separation);
            else if (!sparse)
                out.GetEntries().emplace_back(0.0f, &separation);
        }
    } else if (!tints.IsAll() && !tints.empty()) {
        // A single channel can carry only one value, so the first entry's tint stands for the
        // whole colour.
        out.SetAllValue(tints.begin()->value);
    }
    return out;
}

// With values {0.2, 0.9} and channels cyan 1, black 0, spot -1, cyan gets 0.9 and black 0.2; the
// spot ink gets 0, or no entry if the channels are sparse.
TintList FromComponents(const std::vector<float>& values, const ChannelList& channels) {
    auto component = [&values](int32_t index) {
        // The sign is tested before the cast, which would turn -1 into a huge index. Only an "All"
        // list can bring a negative index here, as entries are tested first.
        if (index < 0 || static_cast<size_t>(index) >= values.size())
            throw std::logic_error("<KvelColor::FromComponents> channel index past the components");
        return values[static_cast<size_t>(index)];
    };
    TintList out;
    out.SetSparse(channels.IsSparse());
    out.SetAll(channels.IsAll());
    if (channels.IsAll()) {
        out.SetAllValue(component(channels.GetAllValue()));
        return out;
    }
    for (const auto& entry : channels) {
        if (entry.value >= 0)
            out.FindOrAdd(entry.GetSeparation())->value = component(entry.value);
        else if (!channels.IsSparse())
            out.FindOrAdd(entry.GetSeparation());
    }
    return out;
}

// Indices must run from 0 without gaps: channels 0 and 2 make two slots, so index 2 throws. If two
// inks share an index, the later entry wins.
std::vector<float> ToComponents(const TintList& tints, const ChannelList& channels) {
    const TintList projected = Project(channels, tints, false);
    if (channels.IsAll()) return {projected.GetAllValue()};
    std::vector<float> out(static_cast<size_t>(ChannelCount(channels)), 0.0f);
    for (const auto& entry : channels) {
        if (entry.value < 0) continue;
        if (static_cast<size_t>(entry.value) >= out.size())
            throw std::logic_error("<KvelColor::ToComponents> channel index past the channels");
        out[static_cast<size_t>(entry.value)] = projected.GetValue(entry.GetSeparation());
    }
    return out;
}

void EnsureCyan(SeparationSet& space) { Ensure(space, 0); }
void EnsureMagenta(SeparationSet& space) { Ensure(space, 1); }
void EnsureYellow(SeparationSet& space) { Ensure(space, 2); }
void EnsureBlack(SeparationSet& space) { Ensure(space, 3); }

void EnsureProcessSeparations(SeparationSet& space) {
    for (int32_t index = 0; index < 4; ++index) Ensure(space, index);
}

std::vector<float> GetCompositeRgb(const TintList& tints) { return Composite(TintsOf(tints), OpacityTest()); }

// Tints of inks outside the space are ignored, and the space's order is the order of laying down.
std::vector<float> GetCompositeRgb(const TintList& tints, const SeparationSet& space) {
    return Composite(TintsOver(tints, space), OpacityTest());
}

std::vector<float> GetCompositeRgb(const TintList& tints, const SeparationSet& space, const OpacityTest& opaque) {
    return Composite(TintsOver(tints, space), opaque);
}

// Starts from bare paper, 1 in each channel. A transparent ink with k = 1 and t = 0.4 leaves 0.6.
// A full ink with k = 0 laid over that keeps 0.6 if transparent, but brings the channel back to 1
// if opaque, as it hides what lies below.
std::vector<float> GetCompositeCmyk(const TintList& tints) {
    std::vector<float> q = {1.0f, 1.0f, 1.0f, 1.0f};
    for (const auto& tint : TintsOf(tints)) {
        const float t = tint.second;
        const std::vector<float>& k = tint.first->GetRepresentation().GetCmyk();
        const bool opaque = tint.first->IsOpaque();
        for (size_t i = 0; i < 4; ++i) q[i] = opaque ? q[i] + ((1.0f - k[i]) - q[i]) * t : q[i] * (1.0f - t * k[i]);
    }
    return q;
}

// The weights add up to 1, so bare white gives 1; green, at index 1, counts most.
float GetLuminance(const TintList& tints, const SeparationSet& space, const OpacityTest& opaque) {
    const std::vector<float> rgb = GetCompositeRgb(tints, space, opaque);
    return 0.59f * rgb[1] + 0.30f * rgb[0] + 0.11f * rgb[2];
}

SeparationMapping::SeparationMapping(const TintList& tints) {
    for (const auto& entry : tints) fRecords.emplace_back(&entry.GetSeparation(), &entry.GetSeparation());
}

void SeparationMapping::Clear() {
    fRecords.clear();
    fFlagged = false;
}

// One flagged record marks the whole mapping until Clear. Records are only appended, so a returned
// position stays valid until then.
size_t SeparationMapping::Append(const Mapping& record) {
    fRecords.push_back(record);
    if (record.flagged) fFlagged = true;
    return fRecords.size() - 1;
}

}  // namespace KvelColor
