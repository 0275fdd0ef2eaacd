#include "GprChannelSet.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "GException.h"
#include "GOColorInfoReport.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOICCSpace.h"
#include "GOObjectFactory.h"
#include "GOSeparationSpace.h"
#include "GOSpecialColorSpace.h"
#include "GOUniformColorSpace.h"

namespace {

bool GprNameLess(const GprSpotChannel& entry, const GBuffer& name) { return entry.name.Compare(name) < 0; }

GOSpecialColorSpace* GprSpecial(GOColorSpaceResource* space, int32_t type) {
    if (!space || space->GetColorSpaceType() != type) return nullptr;
    return dynamic_cast<GOSpecialColorSpace*>(space);
}

void GprComponents(const GOColorValue& value, GTable<double>& out) {
    out.RemoveAll();
    value.AppendComponents(out);
}

}  // namespace

int32_t GprProcessColorantIndex(const GBuffer& name) { return GOProcessColorantIndex(name); }

int32_t GprComponentCount(GOColorSpaceResource* space) {
    auto* uniform = dynamic_cast<GOUniformColorSpace*>(space);
    return uniform ? uniform->GetComponentCount() : 0;
}

bool GprIsCMYKSpace(GOColorSpaceResource* space) {
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    return type == GOColorSpaceResource::kDeviceCMYK ||
           (type == GOColorSpaceResource::kICCBased && GprComponentCount(space) == 4);
}

bool GprIsSubtractive(GOColorSpaceResource* space) {
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    return GprIsCMYKSpace(space) || type == GOColorSpaceResource::kSeparation ||
           type == GOColorSpaceResource::kDeviceN;
}

bool GprIsSpotAllSeparation(GOColorSpaceResource* space) {
    auto* separation = dynamic_cast<GOSeparationSpace*>(GprSpecial(space, GOColorSpaceResource::kSeparation));
    if (!separation) return false;
    GBuffer name;
    separation->GetColorantName(name);
    return GOGetColorantKind(name) == kGOColorantAll;
}

int32_t GprColorModelKind(GOColorSpaceResource* space) {
    const int32_t n = GprComponentCount(space);
    return n == 3 ? 1 : n == 4 ? 2 : 0;
}

void GprNoInkValues(GOColorSpaceResource* space, GprComponentVector& out) {
    out.Fill(GprComponentCount(space), GprIsCMYKSpace(space) ? 0.0 : 1.0);
}

GprChannelSet::GprChannelSet() {
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) fProcessSpace = factory->GetDeviceCMYKSpace();
}

GprChannelSet::GprChannelSet(const GOColorInfoReport& report) : GprChannelSet() {
    CollectSpotColorants(report);
    GOColorInfoReport::SpaceIterator it = report.BeginSpaces();
    while (GOColorSpaceResource* space = report.NextSpace(it)) Enter(space);
}

GprChannelSet::~GprChannelSet() = default;

GprChannelValues GprChannelSet::GetDefaultValues() const {
    GprChannelValues values;
    values.process.Fill(kGprProcessChannels, 0.0);
    values.spots.Fill(GetSpotCount(), 0.0);
    return values;
}

void GprChannelSet::AddSpotColorant(const GBuffer& name, GOColorSpaceResource* space, int32_t component) {
    if (GOGetColorantKind(name) != kGOColorantSpot) return;
    const auto sortedEnd = fSpots.begin() + fSortedCount;
    const auto at = std::lower_bound(fSpots.begin(), sortedEnd, name, GprNameLess);
    if (at != sortedEnd && at->name == name) return;
    if (fAppended.Lookup(name)) return;
    GprSpotChannel entry;
    entry.name = name;
    entry.space = space;
    entry.component = component;
    fSpots.insert(at, std::move(entry));
    ++fSortedCount;
}

int32_t GprChannelSet::FindSpot(const GBuffer& name) const {
    const auto sortedEnd = fSpots.begin() + fSortedCount;
    const auto at = std::lower_bound(fSpots.begin(), sortedEnd, name, GprNameLess);
    if (at != sortedEnd && at->name == name) return static_cast<int32_t>(at - fSpots.begin());
    if (const int32_t* offset = fAppended.Lookup(name)) return fSortedCount + *offset;
    return -1;
}

int32_t GprChannelSet::ChannelOfColorant(const GBuffer& name, GOColorSpaceResource* space, int32_t component) {
    switch (GOGetColorantKind(name)) {
        case kGOColorantNone: return kGprChannelNone;
        case kGOColorantAll: return kGprChannelAll;
        case kGOColorantProcess: return GOProcessColorantIndex(name);
        default: break;
    }
    const int32_t found = FindSpot(name);
    if (found >= 0) return kGprProcessChannels + found;
    GprSpotChannel entry;
    entry.name = name;
    entry.space = space;
    entry.component = component;
    fAppended.Set(name, static_cast<int32_t>(fSpots.size()) - fSortedCount);
    fSpots.push_back(std::move(entry));
    return kGprProcessChannels + static_cast<int32_t>(fSpots.size()) - 1;
}

void GprChannelSet::CollectSpotColorants(const GOColorInfoReport& report) {
    // All names first, then one sort: a page with very many spot names costs
    // n log n, not an insertion each. The sort is stable, so a name keeps
    // the space it was first met in.
    std::vector<GprSpotChannel> found;
    GOColorInfoReport::SpaceIterator it = report.BeginSpaces();
    while (GOColorSpaceResource* space = report.NextSpace(it)) {
        const int32_t type = space->GetColorSpaceType();
        if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) continue;
        GTable<GBuffer> names;
        static_cast<GOSpecialColorSpace*>(space)->GetColorantNames(names);
        const int32_t count = type == GOColorSpaceResource::kSeparation ? std::min<int32_t>(names.Count(), 1)
                                                                       : names.Count();
        for (int32_t k = 0; k < count; ++k) {
            if (GOGetColorantKind(names[k]) != kGOColorantSpot) continue;
            GprSpotChannel entry;
            entry.name = names[k];
            entry.space = space;
            entry.component = k;
            found.push_back(std::move(entry));
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const GprSpotChannel& a, const GprSpotChannel& b) { return a.name.Compare(b.name) < 0; });
    for (size_t i = 0; i < found.size(); ++i) {
        if (i > 0 && found[i].name == found[i - 1].name) continue;
        AddSpotColorant(found[i].name, found[i].space.Get(), found[i].component);
    }
}

bool GprChannelSet::Channels(GOColorSpaceResource* space, std::vector<int32_t>& channels, bool& some, bool& all) {
    channels.clear();
    some = all = false;
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return false;
    GTable<GBuffer> names;
    static_cast<GOSpecialColorSpace*>(space)->GetColorantNames(names);
    const int32_t count =
        type == GOColorSpaceResource::kSeparation ? std::min<int32_t>(names.Count(), 1) : names.Count();
    for (int32_t k = 0; k < count; ++k) {
        const int32_t channel = ChannelOfColorant(names[k], space, k);
        channels.push_back(channel);
        if (channel >= 0 && channel < kGprProcessChannels) some = true;
        if (channel == kGprChannelAll) all = true;
    }
    // A Separation without a colorant name paints nothing.
    if (type == GOColorSpaceResource::kSeparation && channels.empty()) channels.push_back(kGprChannelNone);
    return true;
}

int32_t GprChannelSet::FindMapped(GOColorSpaceResource* space, int32_t type) {
    if (const int32_t* index = fMappedIndex.Lookup(space)) return *index;
    const int32_t hash = fHashing.Hash(space->GetObject());
    auto range = fMappedByHash.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
        Mapped& mapped = fMapped[static_cast<size_t>(it->second)];
        if (mapped.type != type || !mapped.space->IsEqual(space)) continue;
        // Found again under another object: entered under this one too.
        fKeptSpaces.emplace_back(space);
        fMappedIndex.Set(space, it->second);
        return it->second;
    }
    return -1;
}

int32_t GprChannelSet::Enter(GOColorSpaceResource* space) {
    if (!space) return -1;
    const int32_t type = space->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return -1;
    const int32_t found = FindMapped(space, type);
    if (found >= 0) return found;
    Mapped mapped;
    mapped.space = space;
    mapped.type = type;
    bool some = false;
    bool all = false;
    Channels(space, mapped.deviceN.channels, some, all);
    mapped.deviceN.someProcess = some;
    mapped.separation.channel = mapped.deviceN.channels.empty() ? kGprChannelNone : mapped.deviceN.channels[0];
    mapped.separation.isProcess = some;
    const int32_t index = static_cast<int32_t>(fMapped.size());
    fMapped.push_back(std::move(mapped));
    fMappedIndex.Set(space, index);
    fMappedByHash.emplace(fHashing.Hash(space->GetObject()), index);
    return index;
}

const GprChannelSet::SeparationEntry* GprChannelSet::SeparationMapping(GOColorSpaceResource* space) {
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kSeparation) return nullptr;
    const int32_t index = Enter(space);
    return index < 0 ? nullptr : &fMapped[static_cast<size_t>(index)].separation;
}

const GprChannelSet::DeviceNEntry* GprChannelSet::DeviceNMapping(GOColorSpaceResource* space) {
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kDeviceN) return nullptr;
    const int32_t index = Enter(space);
    return index < 0 ? nullptr : &fMapped[static_cast<size_t>(index)].deviceN;
}

bool GprChannelSet::SpecialChannelValues(const GTable<double>& components, GOColorSpaceResource* space,
                                         GOColorSpaceResource* destination, GprChannelColor& out) {
    out = GprChannelColor();
    out.values = GetDefaultValues();
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    if (type == GOColorSpaceResource::kSeparation) {
        const SeparationEntry* mapping = SeparationMapping(space);
        if (!mapping) return false;
        // The table may have grown while mapping: the defaults again.
        out.values = GetDefaultValues();
        const double t = components.Count() > 0 ? components[0] : 0.0;
        const int32_t i = mapping->channel;
        if (i >= 0 && i < kGprProcessChannels) {
            out.values.process[i] = t;
            out.processSpace = fProcessSpace.Get();
        } else if (i >= kGprProcessChannels) {
            out.values.spots[i - kGprProcessChannels] = t;
            GprNoInkValues(destination, out.values.process);
            out.processSpace = destination;
        } else if (i == kGprChannelAll) {
            out.values.spots.Fill(GetSpotCount(), t);
            out.values.process.Fill(GprComponentCount(destination), GprIsCMYKSpace(destination) ? t : 1.0 - t);
            out.processSpace = destination;
        } else {
            GprNoInkValues(destination, out.values.process);
            out.processSpace = destination;
        }
        return true;
    }
    if (type == GOColorSpaceResource::kDeviceN) {
        const DeviceNEntry* mapping = DeviceNMapping(space);
        if (!mapping) return false;
        out.values = GetDefaultValues();
        // A value of other length than the colorant list: only the
        // components both have.
        const int32_t n = std::min<int32_t>(components.Count(), static_cast<int32_t>(mapping->channels.size()));
        if (!mapping->someProcess) GprNoInkValues(destination, out.values.process);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t i = mapping->channels[static_cast<size_t>(k)];
            if (i >= 0 && i < kGprProcessChannels)
                out.values.process[i] = components[k];
            else if (i >= kGprProcessChannels)
                out.values.spots[i - kGprProcessChannels] = components[k];
        }
        out.processSpace = mapping->someProcess ? fProcessSpace.Get() : destination;
        return true;
    }
    return false;
}

GprChannelColor GprChannelSet::SeparationChannelValues(const GOColorValue& value, GOColorSpaceResource* space,
                                                       GOColorSpaceResource* destination) {
    GprChannelColor out;
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kSeparation) return out;
    GTable<double> components;
    GprComponents(value, components);
    SpecialChannelValues(components, space, destination, out);
    return out;
}

GprChannelColor GprChannelSet::DeviceNChannelValues(const GOColorValue& value, GOColorSpaceResource* space,
                                                    GOColorSpaceResource* destination) {
    GprChannelColor out;
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kDeviceN) return out;
    GTable<double> components;
    GprComponents(value, components);
    SpecialChannelValues(components, space, destination, out);
    return out;
}

bool GprChannelSet::SourceMaps(GOColorSpaceResource* space, GOColorSpaceResource* destination,
                               std::vector<int32_t>& process, std::vector<int32_t>& spots,
                               GOColorSpaceResource*& processSpace) {
    process.clear();
    spots.clear();
    processSpace = nullptr;
    if (!space) return false;
    const int32_t index = Enter(space);
    if (index < 0) return false;
    const Mapped& mapped = fMapped[static_cast<size_t>(index)];
    const bool toProcess = mapped.type == GOColorSpaceResource::kSeparation ? mapped.separation.isProcess
                                                                           : mapped.deviceN.someProcess;
    processSpace = toProcess ? fProcessSpace.Get() : destination;
    process.assign(static_cast<size_t>(GprComponentCount(processSpace)), -1);
    spots.assign(static_cast<size_t>(GetSpotCount()), -1);
    const std::vector<int32_t>& channels = mapped.deviceN.channels;
    for (size_t k = 0; k < channels.size(); ++k) {
        const int32_t i = channels[k];
        const int32_t source = static_cast<int32_t>(k);
        if (i == kGprChannelAll && mapped.type == GOColorSpaceResource::kSeparation) {
            std::fill(process.begin(), process.end(), source);
            std::fill(spots.begin(), spots.end(), source);
        } else if (i >= 0 && i < kGprProcessChannels) {
            if (static_cast<size_t>(i) < process.size()) process[static_cast<size_t>(i)] = source;
        } else if (i >= kGprProcessChannels) {
            spots[static_cast<size_t>(i - kGprProcessChannels)] = source;
        }
    }
    return true;
}

GprOverprintFlags GprChannelSet::OverprintFlags(GOColorSpaceResource* space, GOColorSpaceResource* destination) {
    GprOverprintFlags flags;
    std::vector<int32_t> process;
    std::vector<int32_t> spots;
    SourceMaps(space, destination, process, spots, flags.processSpace);
    for (int32_t source : process) flags.process.Append(source >= 0 ? 1 : 0);
    for (int32_t source : spots) flags.spots.Append(source >= 0 ? 1 : 0);
    return flags;
}

GprImageChannelValues GprChannelSet::ImageChannelValues(const GprComponentVector& samples,
                                                        GOColorSpaceResource* space,
                                                        GOColorSpaceResource* destination) {
    GprImageChannelValues out;
    out.process.Resize(0);
    out.spots.Resize(0);
    std::vector<int32_t> process;
    std::vector<int32_t> spots;
    if (!SourceMaps(space, destination, process, spots, out.processSpace)) return out;
    const int32_t n = GprComponentCount(space);
    if (n <= 0) return out;
    const int32_t count = samples.Count() / n;
    const bool invert = GprIsSpotAllSeparation(space) && !GprIsCMYKSpace(out.processSpace);
    const double noInk = GprIsCMYKSpace(out.processSpace) ? 0.0 : 1.0;
    const int32_t p = static_cast<int32_t>(process.size());
    const int32_t m = static_cast<int32_t>(spots.size());
    const int64_t processValues = static_cast<int64_t>(count) * p;
    const int64_t spotValues = static_cast<int64_t>(count) * m;
    if (processValues > INT32_MAX || spotValues > INT32_MAX) throw GMemoryException();
    out.process.Resize(static_cast<int32_t>(processValues));
    out.spots.Resize(static_cast<int32_t>(spotValues));
    double* processOut = out.process.Data();
    double* spotsOut = out.spots.Data();
    for (int32_t s = 0; s < count; ++s) {
        const double* sample = samples.Data() + static_cast<size_t>(s) * static_cast<size_t>(n);
        for (int32_t c = 0; c < p; ++c) {
            const int32_t source = process[static_cast<size_t>(c)];
            // A colorant beyond the components the space has feeds nothing.
            *processOut++ = source < 0 || source >= n ? noInk : invert ? 1.0 - sample[source] : sample[source];
        }
        for (int32_t c = 0; c < m; ++c) {
            const int32_t source = spots[static_cast<size_t>(c)];
            *spotsOut++ = source < 0 || source >= n ? 0.0 : sample[source];
        }
    }
    return out;
}
