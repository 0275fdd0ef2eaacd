#pragma once
// The channels of a rendering: the four process channels of DeviceCMYK and
// one channel per spot colorant the rendered object uses, so that ink
// coverage and plates can be measured per ink. The channel set is built
// once per rendered object from the colour spaces its colours use, and
// turns Separation and DeviceN colours into channel values.
//
// Channel index of a colorant: "None" -1, "All" -2, "Cyan" 0, "Magenta" 1,
// "Yellow" 2, "Black" 3, any other name 4 + its place in the spot list. The
// spot list is sorted by the engine's byte order of names and holds each
// name once.
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GACachingHashingStrategy.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GprComponentVector.h"

class GOColorInfoReport;
class GOColorSpaceResource;
class GOColorValue;

constexpr int32_t kGprChannelNone = -1;
constexpr int32_t kGprChannelAll = -2;
constexpr int32_t kGprProcessChannels = 4;

struct GprSpotChannel {
    GBuffer name;
    // The Separation or DeviceN space the colorant was first met in.
    GSharedObject<GOColorSpaceResource> space;
    // The colorant's component in that space (0 for a Separation).
    int32_t component = 0;
};

struct GprChannelValues {
    GprComponentVector process;
    // One per spot channel, in the order of the spot list.
    GprComponentVector spots;
};

// What a channel set gives for a colour: its channel values and the space
// of their process part (DeviceCMYK or the destination space).
struct GprChannelColor {
    GprChannelValues values;
    GOColorSpaceResource* processSpace = nullptr;
};

// Which channels a Separation or DeviceN colour paints when overprinting:
// one flag per component of the process part's space, one per spot channel.
struct GprOverprintFlags {
    GTable<uint8_t> process;
    GTable<uint8_t> spots;
    GOColorSpaceResource* processSpace = nullptr;
};

// The samples of a Separation or DeviceN image in the channels: process
// values and spot values, sample after sample.
struct GprImageChannelValues {
    GprComponentVector process;
    GprComponentVector spots;
    GOColorSpaceResource* processSpace = nullptr;
};

class GprChannelSet : public GRefCount {
public:
    struct SeparationEntry {
        int32_t channel = kGprChannelNone;
        bool isProcess = false;
    };
    struct DeviceNEntry {
        // One per component of the space.
        std::vector<int32_t> channels;
        bool someProcess = false;
    };

    // An empty set over DeviceCMYK: no spot channel, nothing mapped.
    GprChannelSet();
    // The set of the spaces of the report (see CollectSpotColorants), every
    // Separation and DeviceN space of it mapped.
    explicit GprChannelSet(const GOColorInfoReport& report);
    ~GprChannelSet() override;
    GprChannelSet(const GprChannelSet&) = delete;
    GprChannelSet& operator=(const GprChannelSet&) = delete;

    // The factory's shared DeviceCMYK space, in which process colorants are
    // expressed.
    GOColorSpaceResource* GetProcessColorSpace() const { return fProcessSpace.Get(); }
    int32_t GetSpotCount() const { return static_cast<int32_t>(fSpots.size()); }
    const GprSpotChannel& GetSpot(int32_t index) const { return fSpots[static_cast<size_t>(index)]; }
    // Process (0, 0, 0, 0) and 0 in every spot channel.
    GprChannelValues GetDefaultValues() const;

    // Enters a spot colorant in sorted place; "None", "All", the process
    // names and a name already there add nothing.
    void AddSpotColorant(const GBuffer& name, GOColorSpaceResource* space, int32_t component);
    // The channel of a colorant; an unknown spot colorant is appended at the
    // end of the list (the list is then no longer sorted past the names the
    // set was built with).
    int32_t ChannelOfColorant(const GBuffer& name, GOColorSpaceResource* space, int32_t component);
    // Adds the spot colorants of every Separation and DeviceN space of the
    // report, in the report's order.
    void CollectSpotColorants(const GOColorInfoReport& report);

    // The mapping of a Separation (DeviceN) space: found by identity, else by
    // equality with a mapped space (then also entered under this one), else
    // made from its colorants, unknown ones becoming spot channels. Null for
    // a space of another family.
    const SeparationEntry* SeparationMapping(GOColorSpaceResource* space);
    const DeviceNEntry* DeviceNMapping(GOColorSpaceResource* space);

    // The channel values of a Separation (DeviceN) colour painted into a
    // raster of `destination`; an empty result space for other families.
    GprChannelColor SeparationChannelValues(const GOColorValue& value, GOColorSpaceResource* space,
                                            GOColorSpaceResource* destination);
    GprChannelColor DeviceNChannelValues(const GOColorValue& value, GOColorSpaceResource* space,
                                         GOColorSpaceResource* destination);
    // Either of the two by the space's family; false for other families.
    bool SpecialChannelValues(const GTable<double>& components, GOColorSpaceResource* space,
                              GOColorSpaceResource* destination, GprChannelColor& out);
    GprOverprintFlags OverprintFlags(GOColorSpaceResource* space, GOColorSpaceResource* destination);
    // `samples` holds whole samples of the space's component count; a
    // trailing partial sample is left out.
    GprImageChannelValues ImageChannelValues(const GprComponentVector& samples, GOColorSpaceResource* space,
                                             GOColorSpaceResource* destination);

private:
    struct Mapped {
        GSharedObject<GOColorSpaceResource> space;
        int32_t type = 0;
        SeparationEntry separation;
        DeviceNEntry deviceN;
    };

    // The spot channel of a name (its place in the list), or -1.
    int32_t FindSpot(const GBuffer& name) const;
    // The channel of each colorant of a Separation or DeviceN space; false
    // for other families.
    bool Channels(GOColorSpaceResource* space, std::vector<int32_t>& channels, bool& some, bool& all);
    // The mapping of an equal space met before, or -1.
    int32_t FindMapped(GOColorSpaceResource* space, int32_t type);
    // The mapping of the space, made when it has none; -1 for spaces of
    // other families.
    int32_t Enter(GOColorSpaceResource* space);
    // For each process component of the process part's space and each spot
    // channel, the component of `space` that feeds it, or -1.
    bool SourceMaps(GOColorSpaceResource* space, GOColorSpaceResource* destination, std::vector<int32_t>& process,
                    std::vector<int32_t>& spots, GOColorSpaceResource*& processSpace);

    GSharedObject<GOColorSpaceResource> fProcessSpace;
    // The first fSortedCount entries are in name order; names met after the
    // set was built follow in the order met, found through fAppended (the
    // offset after the sorted entries).
    std::vector<GprSpotChannel> fSpots;
    int32_t fSortedCount = 0;
    GDict<GBuffer, int32_t> fAppended;
    // Mappings keep their addresses as more are made.
    std::deque<Mapped> fMapped;
    GDict<GOColorSpaceResource*, int32_t> fMappedIndex;
    // Equal spaces by the hash of their PDF objects.
    std::unordered_multimap<int32_t, int32_t> fMappedByHash;
    GACachingHashingStrategy fHashing{3};
    // Further objects a mapping is entered under, kept alive so that no
    // other space takes their address while they are keys.
    std::vector<GSharedObject<GOColorSpaceResource>> fKeptSpaces;
};

// The process channel of a colorant name (0 to 3), or -1.
int32_t GprProcessColorantIndex(const GBuffer& name);
// DeviceCMYK and ICCBased spaces of four components.
bool GprIsCMYKSpace(GOColorSpaceResource* space);
// DeviceCMYK, ICCBased of four components, Separation and DeviceN.
bool GprIsSubtractive(GOColorSpaceResource* space);
// A Separation whose colorant is "All".
bool GprIsSpotAllSeparation(GOColorSpaceResource* space);
// 3 components 1, 4 components 2, any other 0.
int32_t GprColorModelKind(GOColorSpaceResource* space);
// The components of a space (0 for none and for pattern spaces).
int32_t GprComponentCount(GOColorSpaceResource* space);
// The values that put no ink: 0 per component for CMYK-like spaces, 1
// otherwise.
void GprNoInkValues(GOColorSpaceResource* space, GprComponentVector& out);
