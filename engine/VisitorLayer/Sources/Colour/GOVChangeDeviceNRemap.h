#pragma once
// Auxiliary fix of the colour remapping (identity 2051, "Remap DeviceN
// color space", not registered): rewrites the colours, images and shadings
// of the objects it visits channel by channel. Colours are first brought
// into a process form (DeviceCMYK as a four-colorant DeviceN space,
// DeviceGray as tints of a "Black" Separation); then a DeviceN or
// Separation space whose colorant count matches the channel table is
// rebuilt with the table's replacements, and components, image samples or
// shading functions are moved onto the new channels. The owner reads
// HasChanged after each object.
#include <cstdint>
#include <map>

#include "GADoc.h"
#include "GBuffer.h"
#include "GOColorSpec.h"
#include "GOTintSpaces.h"
#include "GOVChange.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "ImageKey.h"

class GOColorSpaceResource;
class GOImageResource;

class GOVChangeDeviceNRemap : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2051;

    // What becomes of one colorant, in colorant order.
    struct Channel {
        // 0 keep; 2 replace by `space` (a Separation); 4 replace by the four
        // process colorants.
        int32_t kind = 0;
        GSharedObject<GOColorSpaceResource> space;
        GBuffer name;
        double cmyk[4] = {-1, -1, -1, -1};
    };
    enum : int32_t { kKeep = 0, kSeparation = 2, kProcess = 4 };

    GOVChangeDeviceNRemap(const GTable<Channel>& table, int32_t sides);
    // The tables, the sides and the changed flag; caches and process
    // spaces start empty.
    GOVChangeDeviceNRemap(const GOVChangeDeviceNRemap& other);
    ~GOVChangeDeviceNRemap() override;

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // Clears the changed flag; prepares the process spaces and the
    // resolved table in the document of the run whenever that document is
    // another than the one they were made for (and empties the caches then).
    void PrepareRun() override;
    // Empties the resolved table.
    void FinishRun() override;
    void SetUpMessages() override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    int32_t ChangeShadingResource(GOShadingResource* object) override;
    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeImage(GOImage* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    bool HasChanged() const { return fChanged; }
    // Remapped spaces shared with the owner's other channel remaps of the
    // run (not owned; none makes every space anew).
    void ShareSpaces(RemappedSpaceCache* spaces) { fSharedSpaces = spaces; }
    const GTable<Channel>& GetResolvedTable() const { return fResolved; }
    GOColorSpaceResource* GetProcessSpace() const { return fProcess.Get(); }
    GOColorSpaceResource* GetBlackSpace() const { return fBlack.Get(); }

    // The space a colour space's colours take in process form: Indexed and
    // uncoloured patterns by their base, Separation and DeviceN themselves,
    // DeviceCMYK the process DeviceN, DeviceGray the "Black" Separation.
    // Null past a chain of bases longer than a space can validly have (a
    // space that is its own base).
    GOColorSpaceResource* ProcessTarget(GOColorSpaceResource* space, int32_t depth = 0);
    // The colour in process form; no space when it has none.
    GOColorSpec ProcessColor(const GOColorSpec& color, int32_t depth = 0);
    // The space remapped by the resolved table (the space itself when the
    // table does not apply); `structural` tells whether channels were
    // added or their count changed.
    GSharedObject<GOColorSpaceResource> RemapSpace(GOColorSpaceResource* space, bool& structural,
                                                   ColorantRemapTable& remap);

private:
    void Prepare(const GADoc& document);
    // The replacement of a colour; no space when there is none or nothing
    // is to be set.
    GOColorSpec ReplacementColor(const GOColorSpec& color, bool fill);
    template <class Element>
    int32_t ChangeColors(Element* element);
    void LogSpaces(GOColorSpaceResource* actual, GOColorSpaceResource* required);

    GTable<Channel> fTable;
    int32_t fSides;
    GTable<Channel> fResolved;
    std::map<ImageKey, GSharedObject<GOImageResource>> fImageCache;
    GSharedObject<GOColorSpaceResource> fProcess;
    GSharedObject<GOColorSpaceResource> fBlack;
    std::map<GOColorSpaceResource*, std::pair<GSharedObject<GOColorSpaceResource>, GSharedObject<GOColorSpaceResource>>>
        fSpaceCache;
    GADoc fPrepared;
    RemappedSpaceCache* fSharedSpaces = nullptr;
    bool fChanged = false;
};
