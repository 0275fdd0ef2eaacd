#pragma once
// Selects the paths, texts, images and shadings that use a colour outside
// the required colour set: tints of its process (CMYK) entries, its spot
// colours (a Separation of the entry's name whose full tint gives the
// entry's inks) and, when black is allowed, black-only CMYK and any
// DeviceGray. Images and shadings must be of the one allowed space: -1
// DeviceGray, -2 DeviceCMYK, or an entry's index for that entry's spot
// colour. Colours painted inside an uncoloured tiling pattern take their
// colour from the pattern's use and are not judged; a coloured tiling
// pattern is judged object by object through its own content.
#include <cstdint>

#include "GConcreteValueImp.h"
#include "GOColorSet.h"
#include "GOColorSpaceResource.h"
#include "GOVDefaultSelect.h"

class GOColorSpec;

// The set travels as an action parameter under its own value type.
template <>
struct GValueTypeOf<GOColorSetEntries> {
    static constexpr uint32_t kType = GValueImp::kTypeSnapColorTable;
};

class GOVSelectColorSet : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4206;
    // The image space values that are no entry.
    static constexpr int32_t kImagesGray = -1;
    static constexpr int32_t kImagesCMYK = -2;

    // Black allowed, no entry, images DeviceGray.
    GOVSelectColorSet();
    GOVSelectColorSet(const GOVSelectColorSet& other);
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;

    // The stored form of GOColorSet::Save; the set read replaces the one
    // held.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    // The settings as named values into `visitor`'s parameters (replacing
    // present ones with `replace`), and back from them; a set that is
    // absent or of another type is left (`emptyWhenMissing` off) or emptied.
    void PublishInto(GOVisitorBase& visitor, bool replace) const;
    void ApplyFrom(GOVisitorBase& visitor, bool emptyWhenMissing);

    bool SelectBeginTilingPatternContent(GOTilingPatternContent* object) override;
    bool SelectEndTilingPatternContent(GOTilingPatternContent* object) override;
    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    bool IsInColorSet(const GOColorSpec& color) const;
    bool IsAllowedImageSpace(GOColorSpaceResource* space) const;

    void SetAllowBlack(bool on) { fAllowBlack = on; }
    bool GetAllowBlack() const { return fAllowBlack; }
    void AddColor(const GOColorSetEntry& entry) { fColors.Append(entry); }
    const GOColorSetEntries& GetColors() const { return fColors; }
    void SetImages(int32_t images) { fImages = images; }
    int32_t GetImages() const { return fImages; }
    int32_t GetPatternDepth() const { return fPatternDepth; }

private:
    bool fAllowBlack = true;
    GOColorSetEntries fColors;
    int32_t fImages = kImagesGray;
    int32_t fPatternDepth = 0;
};
