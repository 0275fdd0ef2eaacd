/*
 * Declares the abstract converter of pixel values between two colour spaces, and the factory that
 * hands one out under shared ownership.
 */
#pragma once
// Stand-in until the colour conversion lands: the members the rasters use.
#include <cstdint>
#include <memory>

#include "GTable.h"
#include "GprChannelSet.h"

class GprSourceObjectContext {
public:
    // A single instance built on first use, so the reference stays good between calls.
    static const GprSourceObjectContext& Default();
};

class GprColorConverter {
public:
    // Virtual, because converters are owned through this base.
    virtual ~GprColorConverter();
    virtual int32_t GetInputCount() const = 0;
    virtual int32_t GetOutputCount() const = 0;
    virtual bool ConvertPixels(const double* in, int32_t pixels, GTable<double>& out) const = 0;
};

std::shared_ptr<GprColorConverter> GprMakeRasterConverter(GOColorSpaceResource* source,
                                                          const GprSourceObjectContext& context,
                                                          GOColorSpaceResource* destination, GprChannelSet& channels);
