#pragma once
// The channel values of a source DeviceN or Separation space moved onto the
// channels of a target DeviceN space (ChannelMap) as a function, so that
// shadings of the source space can be sampled into the target.
#include <cstdint>

#include "ChannelMap.h"
#include "GFunction.h"
#include "GTable.h"

class ChannelValuesConvertorFunction : public GFunction {
public:
    ChannelValuesConvertorFunction(GOColorSpaceResource* source, const ColorantRemapTable& remap,
                                   GOColorSpaceResource* target);

    // One output per target channel; channels the map does not reach are 0.
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
    int32_t GetInputCount() const override { return fDomain.Count() / 2; }
    int32_t GetOutputCount() const override { return fRange.Count() / 2; }
    int32_t GetDomainLength() const override { return fDomain.Count(); }
    int32_t GetRangeLength() const override { return fRange.Count(); }
    const GTable<double>& GetDomain() const override { return fDomain; }
    const GTable<double>& GetRange() const override { return fRange; }

private:
    ChannelMap fMap;
    GTable<double> fDomain;
    GTable<double> fRange;
};
