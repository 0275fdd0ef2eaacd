/*
 * Moves colour values from one set of colorants to another in two stages. The constructor resolves
 * each source colorant to a target position by name, so that Apply works with indices alone.
 * fTargetIndex and fWholeColour run in parallel, one entry per source channel, and fProcessTargets
 * holds the target positions that receive the components of converted whole colours.
 */
#include "ChannelMap.h"

#include "GCColorManipulation.h"
#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"

namespace {

int32_t ChannelMapIndexOf(const GTable<GBuffer>& names, const GBuffer& name) {
    for (int32_t i = 0; i < names.Count(); ++i)
        if (names[i] == name) return i;
    return -1;
}

}  // namespace

ChannelMap::ChannelMap(GOColorSpaceResource* source, const ColorantRemapTable& remap, GOColorSpaceResource* target,
                       int32_t flag)
    : fSource(source), fFlag(flag) {
    GTable<GBuffer> sourceNames, targetNames;
    GetColorantNamesOf(source, sourceNames);
    GetColorantNamesOf(target, targetNames);
    for (int32_t i = 0; i < sourceNames.Count(); ++i) {
        const ColorantRef* entry = remap.Lookup(sourceNames[i]);
        if (entry && entry->component == -1) {
            // The list is filled from the first whole-colour entry whose space yields names, and
            // later whole-colour channels use the same positions.
            if (fProcessTargets.IsEmpty()) {
                GTable<GBuffer> process;
                GetColorantNamesOf(entry->space.Get(), process);
                for (int32_t j = 0; j < process.Count(); ++j)
                    fProcessTargets.Append(ChannelMapIndexOf(targetNames, process[j]));
            }
            fTargetIndex.Append(-1);
            fWholeColour.Append(1);
        } else {
            fTargetIndex.Append(ChannelMapIndexOf(targetNames, entry ? entry->name : sourceNames[i]));
            fWholeColour.Append(0);
        }
    }
}

std::unique_ptr<GOColorNValue> ChannelMap::Apply(const GOColorValue& value) const {
    GTable<double> out;
    GTable<double> v;
    value.AppendComponents(v);
    // Only channels known to both the value and the map are moved: three components against a map
    // of five channels give three turns of the loop.
    const int32_t channels = v.Count() < fTargetIndex.Count() ? v.Count() : fTargetIndex.Count();
    for (int32_t i = 0; i < channels; ++i) {
        if (!fWholeColour[i]) {
            ScreenTint(out, v[i], fTargetIndex[i]);
            continue;
        }
        // The channel is converted without the tints of the others, because those are placed by
        // their own turns of the loop and would otherwise be counted twice.
        GTable<double> alone;
        alone.SetCount(v.Count());
        alone[i] = v[i];
        const GOColorSpec color(fSource.Get(), new GOColorNValue(alone));
        const bool strict = GCColorManipulation::Instance().IsColorManaged(1);
        GOConversionResult cmyk = ConvertColor(color, GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), 1,
                                               fFlag, strict, 0);
        // A conversion without a result drops this channel's contribution only; the other channels
        // still reach the output.
        if (!cmyk.color || !cmyk.color->GetValue()) continue;
        GTable<double> converted;
        cmyk.color->GetValue()->AppendComponents(converted);
        for (int32_t j = 0; j < converted.Count() && j < fProcessTargets.Count(); ++j)
            ScreenTint(out, converted[j], fProcessTargets[j]);
    }
    return std::unique_ptr<GOColorNValue>(new GOColorNValue(out));
}
