#pragma once
// New Separation and DeviceN spaces whose tint transforms the document never
// had: combinations of colorants taken from several spot spaces rendered in
// one alternate space, and DeviceN spaces whose colorants moved by a remap
// table. The transforms are stored as sampled copies, so the document keeps
// a plain type 0 function whatever was combined.
#include <cstdint>
#include <map>
#include <vector>

#include "GBuffer.h"
#include "GDict.h"
#include "GSharedObject.h"
#include "GTable.h"

class GADoc;
class GOColorSpaceResource;
class GOColorValue;
class GOFunction;
struct GOConversionResult;

// One colorant of a Separation or DeviceN space.
struct ColorantRef {
    GSharedObject<GOColorSpaceResource> space;
    // Index into the space's colorant names; -1 stands for every colorant
    // of the space (remap tables only).
    int32_t component = -1;
    GBuffer name;
};

// In order: the colorants (inputs) of the space built from it. No two
// entries carry the same name.
typedef GTable<ColorantRef> ColorantCombination;
// Source colorant name -> where it goes (a colorant, or with component -1
// a whole colour space).
typedef GDict<GBuffer, ColorantRef> ColorantRemapTable;

// Accumulates a tint into out[index]: the first tint of a position is kept,
// a later one darkens it as inks printed over each other do,
// 1 - (1 - value)(1 - old). Positions before `index` that hold nothing yet
// become 0; a negative index changes nothing.
void ScreenTint(GTable<double>& out, double value, int32_t index);
// The rule itself: `value` printed over `existing`.
inline double ScreenedTint(double existing, double value) { return 1.0 - (1.0 - value) * (1.0 - existing); }

// Adds the colorants of `space` (every one for component -1, else that one)
// whose names the combination does not hold yet. A name held already stays
// where it is, or moves to the end with `moveExistingToEnd`.
void AddColorants(ColorantCombination& combination, GOColorSpaceResource* space, int32_t component,
                  bool moveExistingToEnd);

// Samples per input of a combined tint transform of m inputs: 256, 64, 16,
// 8, 5, 4 for one to six, 2 from seven on.
int32_t CombinedTintSamplesPerInput(int32_t inputs);
// The most sample values (grid points times outputs) a combined transform
// may be sampled into.
constexpr int64_t kMaxCombinedTintValues = int64_t{1} << 20;
// 1121016 when a transform of so many inputs and outputs would need more
// than kMaxCombinedTintValues samples.
void CheckCombinedTintGrid(int32_t inputs, int32_t outputs);
// The same bound for a transform sampled with `samplesPerInput` along
// every input.
void CheckSampledTintGrid(int32_t inputs, int32_t outputs, int32_t samplesPerInput);

// A new type 0 function in `document` sampled from the combined transform
// of the combination into `alternate`. 1121016 for a grid too large; the
// conversion errors of the colour engine pass through.
GSharedObject<GOFunction> MakeSampledCombinedTint(const GADoc& document, const ColorantCombination& combination,
                                                  GOColorSpaceResource* alternate);
// A new Separation space (one colorant) or DeviceN space (more, or
// `forceDeviceN`) of the combination's colorants over `alternate`, with a
// sampled combined tint transform, written into `document`.
GSharedObject<GOColorSpaceResource> MakeCombinedTintSpace(const GADoc& document,
                                                          const ColorantCombination& combination,
                                                          GOColorSpaceResource* alternate, bool forceDeviceN);
// The DeviceN (or Separation) space whose colorants are those of `source`
// with every colorant the table names replaced by the table's colorants,
// over the source's alternate space.
GSharedObject<GOColorSpaceResource> MakeRemappedDeviceNSpace(const GADoc& document, GOColorSpaceResource* source,
                                                             const ColorantRemapTable& remap, bool forceDeviceN);

// The remapped spaces of one run, each made once for its colorants and
// alternate: spaces whose colorants all land on one plate over the same
// alternate share one space, so that the file holds one space per plate.
class RemappedSpaceCache {
public:
    // MakeRemappedDeviceNSpace, or the space it made before for the same
    // document, colorants (spaces and components) and alternate.
    GSharedObject<GOColorSpaceResource> Make(const GADoc& document, GOColorSpaceResource* source,
                                             const ColorantRemapTable& remap, bool forceDeviceN);
    void Clear();

private:
    std::map<std::vector<uintptr_t>, GSharedObject<GOColorSpaceResource>> fMade;
    // The spaces the keys name, held so that no address is reused while
    // it is a key.
    std::vector<GSharedObject<GOColorSpaceResource>> fHeld;
};

// A colour value of `source` moved onto the channels of `target` by the
// remap table (see ChannelMap); the result is owned, in `target`.
GOConversionResult ConvertChannelValues(GOColorSpaceResource* source, const ColorantRemapTable& remap,
                                        const GOColorValue& value, GOColorSpaceResource* target, int32_t flag);

// The default (minimum, maximum) pairs of the space's components, one after
// the other; empty for a space without components.
void GetComponentRangePairs(GOColorSpaceResource* space, GTable<double>& out);

// The colorant names of a Separation or DeviceN space; empty for others.
void GetColorantNamesOf(GOColorSpaceResource* space, GTable<GBuffer>& out);
