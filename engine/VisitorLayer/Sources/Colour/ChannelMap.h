#pragma once
// Where each channel of a source Separation or DeviceN space goes among the
// channels of a target DeviceN space, by a remap table: to a target
// colorant of the same or another name, or, for a channel the table sends
// to a whole colour space, through a conversion to CMYK onto the target's
// process channels. Contributions that meet in one channel are screened.
#include <cstdint>
#include <memory>

#include "GSharedObject.h"
#include "GTable.h"
#include "GOTintSpaces.h"

class GOColorNValue;
class GOColorSpaceResource;
class GOColorValue;

class ChannelMap {
public:
    // `flag` is the source flag handed to the conversion to CMYK.
    ChannelMap(GOColorSpaceResource* source, const ColorantRemapTable& remap, GOColorSpaceResource* target,
               int32_t flag);

    // The value on the target's channels: as many values as the highest
    // target channel reached, plus one.
    std::unique_ptr<GOColorNValue> Apply(const GOColorValue& value) const;

    int32_t GetSourceChannelCount() const { return fTargetIndex.Count(); }
    // The target position of a source channel, -1 for none or a whole colour.
    int32_t GetTargetIndex(int32_t channel) const { return fTargetIndex[channel]; }
    bool IsWholeColour(int32_t channel) const { return fWholeColour[channel] != 0; }

private:
    GSharedObject<GOColorSpaceResource> fSource;
    GTable<uint8_t> fWholeColour;
    GTable<int32_t> fProcessTargets;
    GTable<int32_t> fTargetIndex;
    int32_t fFlag;
};
