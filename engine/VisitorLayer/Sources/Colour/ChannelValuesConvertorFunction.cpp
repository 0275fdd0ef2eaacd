/*
 * Wraps a ChannelMap as a function with one 0 to 1 pair per source channel as domain and one per
 * target channel as range. Input and output counts are derived from these tables, and Evaluate
 * trims or fills the map's answer to match.
 */
#include "ChannelValuesConvertorFunction.h"

#include <memory>

#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOUniformColorSpace.h"

namespace {

// A missing or non-uniform space counts as 0 components, which leaves the domain or range empty.
int32_t CVCComponentCount(GOColorSpaceResource* space) {
    if (!space || !space->IsUniform()) return 0;
    const int32_t n = static_cast<GOUniformColorSpace*>(space)->GetComponentCount();
    return n > 0 ? n : 0;
}

}  // namespace

ChannelValuesConvertorFunction::ChannelValuesConvertorFunction(GOColorSpaceResource* source,
                                                               const ColorantRemapTable& remap,
                                                               GOColorSpaceResource* target)
    : fMap(source, remap, target, 1) {
    for (int32_t i = 0; i < CVCComponentCount(source); ++i) {
        fDomain.Append(0.0);
        fDomain.Append(1.0);
    }
    for (int32_t i = 0; i < CVCComponentCount(target); ++i) {
        fRange.Append(0.0);
        fRange.Append(1.0);
    }
}

void ChannelValuesConvertorFunction::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    const GOColorNValue value(in);
    std::unique_ptr<GOColorNValue> moved = fMap.Apply(value);
    // If the highest channel reached is 2 in a target of five, the map answers three values and
    // the resize below makes them five.
    out = moved->GetComponents();
    // A function answers all its outputs: channels nothing reached are 0,
    // and nothing lands past the target's last channel.
    out.SetCount(GetOutputCount());
}
