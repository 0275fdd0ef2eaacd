#pragma once
// What a PDF colour space of the engine means for a picture: its kind,
// colour channels and their names, the palette of an Indexed space and the
// profile of an ICCBased one.
#include <cstdint>
#include <memory>
#include <vector>

#include "ColorTable.h"
#include "PictureSource.h"

class GAObject;
class GOColorSpaceResource;
class GOContainer;

namespace KvelImg {

// An Indexed space's palette of `entries` × `components` bytes at 8 bits
// from its lookup string or decoded stream. Bytes the lookup lacks are 0;
// nothing past its data is read.
std::shared_ptr<ColorTable> ColorTableFromIndexedLookup(const GAObject& lookup, int32_t entries, int32_t components);

class PdfColorDescription {
public:
    // `resources` may be null; an absent space gives an empty description.
    PdfColorDescription(GOColorSpaceResource* space, const GOContainer* resources);

    PictureColorSpace GetColorSpace() const { return fKind; }
    int32_t GetColorChannelCount() const { return fChannels; }
    const std::shared_ptr<ColorTable>& GetColorTable() const { return fColorTable; }
    const std::shared_ptr<KvelColor::ICCProfile>& GetIccProfile() const { return fProfile; }
    const std::vector<uni16string>& GetChannelNames() const { return fNames; }

private:
    PictureColorSpace fKind = kPictureNone;
    int32_t fChannels = 0;
    std::shared_ptr<ColorTable> fColorTable;
    std::shared_ptr<KvelColor::ICCProfile> fProfile;
    std::vector<uni16string> fNames;
};

}  // namespace KvelImg
