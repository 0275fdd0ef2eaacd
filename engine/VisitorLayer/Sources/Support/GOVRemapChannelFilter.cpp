#include "GOVRemapChannelFilter.h"

#include <memory>

#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOSpecialColorSpace.h"
#include "GOTintSpaces.h"
#include "GOUniformColorSpace.h"

namespace {

int32_t GOVRemapComponentCount(GOColorSpaceResource* space) {
    if (!space || !space->IsUniform()) return 0;
    const int32_t count = static_cast<GOUniformColorSpace*>(space)->GetComponentCount();
    return count > 0 ? count : 0;
}

// The position of `name` among `names`, -1 when it is not there.
int32_t GOVRemapIndexOf(const GTable<GBuffer>& names, const GBuffer& name) {
    for (int32_t i = 0; i < names.Count(); ++i)
        if (names[i] == name) return i;
    return -1;
}

// One destination pixel at the end of the output, filled as contributions
// arrive. Channels are reached in any order; the first contribution to a
// channel is its value, later ones darken it. A channel outside the pixel
// receives nothing.
class GOVRemapPixel {
public:
    GOVRemapPixel(GTable<double>& out, int32_t count) : fOut(out), fStart(out.Count()), fCount(count) {
        for (int32_t k = 0; k < count; ++k) fOut.Append(0.0);
    }
    void Add(int32_t channel, double value) {
        if (channel < 0 || channel >= fCount) return;
        double& slot = fOut[fStart + channel];
        if (channel >= fReached) {
            slot = value;
            fReached = channel + 1;
        } else {
            slot = ScreenedTint(slot, value);
        }
    }

private:
    GTable<double>& fOut;
    const int32_t fStart;
    const int32_t fCount;
    int32_t fReached = 0;
};

}  // namespace

GOVRemapChannelFilter::GOVRemapChannelFilter(GOColorSpaceResource* source, const GOVRemapChannelMap& map,
                                             GOColorSpaceResource* destination)
    : fSourceSpace(source),
      fSourceCount(GOVRemapComponentCount(source)),
      fDestinationSpace(destination),
      fDestinationCount(GOVRemapComponentCount(destination)) {
    GTable<GBuffer> sourceNames, destinationNames;
    GetChannelNames(source, sourceNames);
    GetChannelNames(destination, destinationNames);
    for (int32_t i = 0; i < fSourceCount; ++i) {
        // A channel the space does not name goes nowhere.
        if (i >= sourceNames.Count()) {
            fDestinationIndexes.Append(-1);
            fConverted.Append(false);
            continue;
        }
        const GOVRemapChannelEntry* entry = map.Lookup(sourceNames[i]);
        if (entry && entry->mode == GOVRemapChannelEntry::kConvert) {
            // The first converting entry decides where process components go.
            if (fConversionTargets.Count() == 0) {
                GTable<GBuffer> processNames;
                GetChannelNames(entry->space.Get(), processNames);
                for (int32_t j = 0; j < processNames.Count(); ++j)
                    fConversionTargets.Append(GOVRemapIndexOf(destinationNames, processNames[j]));
            }
            fDestinationIndexes.Append(-1);
            fConverted.Append(true);
        } else {
            fDestinationIndexes.Append(
                GOVRemapIndexOf(destinationNames, entry ? entry->destination : sourceNames[i]));
            fConverted.Append(false);
        }
    }
}

GOVRemapChannelFilter::~GOVRemapChannelFilter() = default;

int32_t GOVRemapChannelFilter::GetNumberOfComponents() { return fDestinationCount; }

GOColorSpaceResource* GOVRemapChannelFilter::GetColorSpace() { return fDestinationSpace.Get(); }

void GOVRemapChannelFilter::GetChannelNames(GOColorSpaceResource* space, GTable<GBuffer>& out) {
    out.RemoveAll();
    if (!space) return;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN:
            static_cast<GOSpecialColorSpace*>(space)->GetColorantNames(out);
            return;
        case GOColorSpaceResource::kDeviceCMYK:
            for (const char* ink : {"Cyan", "Magenta", "Yellow", "Black"}) out.Append(GBuffer(ink));
            return;
        default:
            return;
    }
}

bool GOVRemapChannelFilter::ReadPixels(GTable<double>& values, int32_t pixels) {
    values.RemoveAll();
    // A source without components has no pixels to count.
    if (fSourceCount == 0) return false;
    GTable<double> read;
    if (!Source().ReadPixels(read, pixels) || read.Count() == 0) return false;
    const int64_t whole = read.Count() / fSourceCount;
    for (int64_t p = 0; p < whole; ++p) {
        const double* pixel = &read[static_cast<int32_t>(p * fSourceCount)];
        GOVRemapPixel target(values, fDestinationCount);
        for (int32_t i = 0; i < fSourceCount; ++i) {
            if (!fConverted[i]) {
                target.Add(fDestinationIndexes[i], pixel[i]);
                continue;
            }
            GTable<double> process;
            AddConverted(pixel, i, process);
            for (int32_t j = 0; j < process.Count(); ++j)
                target.Add(j < fConversionTargets.Count() ? fConversionTargets[j] : -1, process[j]);
        }
    }
    return values.Count() > 0;
}

void GOVRemapChannelFilter::AddConverted(const double* pixel, int32_t channel, GTable<double>& out) {
    GTable<double> alone;
    alone.AppendRange(pixel, fSourceCount);
    KeepOneChannel(alone, channel);
    const GOColorSpec color(fSourceSpace.Get(), new GOColorNValue(alone));
    if (!color.GetValue()) return;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return;
    // A channel that does not convert adds no ink.
    const GOConversionResult converted =
        ConvertColor(color, factory->GetDeviceCMYKSpace(), ImageConversionSettings(nullptr));
    if (!converted.IsEmpty() && converted.color->GetValue()) converted.color->GetValue()->AppendComponents(out);
}

bool RemapImageChannels(GOColorSpaceResource* source, const GOVRemapChannelMap& map, GOImageInterface& image,
                        GOColorSpaceResource* destination) {
    return image.ApplyFilter(new GOVRemapChannelFilter(source, map, destination));
}

void KeepOneChannel(GTable<double>& values, int32_t keep) {
    for (int32_t i = 0; i < values.Count(); ++i)
        if (i != keep) values[i] = 0.0;
}
