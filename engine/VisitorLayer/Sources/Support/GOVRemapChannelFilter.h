#pragma once
// Rearranges an image's samples when a fix moves the image from one colour
// space with named channels into another: each source channel either goes
// to the destination channel the fix assigns to it (by name; a channel the
// fix does not name keeps its name) or is converted to process colour and
// spread over the destination's process channels. Contributions that meet
// in one destination channel add up as overprinted inks darken:
// 1 - (1 - a)(1 - b).
//
// A value that has no place in the destination (a channel whose name the
// destination lacks, a converted component without target) is dropped,
// and every destination pixel is complete: channels that nothing reaches
// are 0.
#include <cstdint>

#include "GBuffer.h"
#include "GDict.h"
#include "GOImageFilter.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOImageInterface;

// What the fix does with one source channel: move it to the destination
// channel `destination`, or (mode kConvert) convert it to process colour,
// whose components go to the channels named by `space`.
struct GOVRemapChannelEntry {
    static constexpr int32_t kConvert = -1;

    GSharedObject<GOColorSpaceResource> space;
    int32_t mode = 0;
    GBuffer destination;
};

// Source channel name to what becomes of the channel.
using GOVRemapChannelMap = GDict<GBuffer, GOVRemapChannelEntry>;

class GOVRemapChannelFilter : public GOImageChainingFilter {
public:
    // Starts without source; the image attaches one over its samples.
    GOVRemapChannelFilter(GOColorSpaceResource* source, const GOVRemapChannelMap& map,
                          GOColorSpaceResource* destination);
    ~GOVRemapChannelFilter() override;

    // The destination space and its component count.
    int32_t GetNumberOfComponents() override;
    GOColorSpaceResource* GetColorSpace() override;
    // Up to `pixels` pixels of the source, remapped; false, with `values`
    // empty, when the source delivers none.
    bool ReadPixels(GTable<double>& values, int32_t pixels) override;
    bool PassesValuesUnchanged() override { return false; }

    // The names of the space's channels: the colorants of Separation and
    // DeviceN spaces, the four inks of DeviceCMYK; none for other spaces.
    static void GetChannelNames(GOColorSpaceResource* space, GTable<GBuffer>& out);

    // The mapping, one entry per source channel: the destination channel
    // (-1 for none or converted), whether the channel is converted; and the
    // destination channel of each converted component.
    const GTable<int32_t>& GetDestinationIndexes() const { return fDestinationIndexes; }
    const GTable<bool>& GetConverted() const { return fConverted; }
    const GTable<int32_t>& GetConversionTargets() const { return fConversionTargets; }

private:
    // Adds the source channel `channel` of `pixel`, converted to process
    // colour, to `out`.
    void AddConverted(const double* pixel, int32_t channel, GTable<double>& out);

    GSharedObject<GOColorSpaceResource> fSourceSpace;
    int32_t fSourceCount;
    GTable<bool> fConverted;
    GTable<int32_t> fConversionTargets;
    GTable<int32_t> fDestinationIndexes;
    GSharedObject<GOColorSpaceResource> fDestinationSpace;
    int32_t fDestinationCount;
};

// Rewrites the image through a GOVRemapChannelFilter from `source` (the
// process form of the image's space) by `map` into `destination`; whether
// the image changed.
bool RemapImageChannels(GOColorSpaceResource* source, const GOVRemapChannelMap& map, GOImageInterface& image,
                        GOColorSpaceResource* destination);

// Sets every value but the one at `keep` to 0.
void KeepOneChannel(GTable<double>& values, int32_t keep);
