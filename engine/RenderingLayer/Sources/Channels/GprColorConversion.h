#pragma once
// Colours into the channels of a raster: process values in the raster's
// blending colour space and one tint per spot channel, converted under the
// colour settings of the object being painted. The conversions themselves
// are the engine's colour conversions, which the layer that owns them
// installs here at start-up (GprInstallColorServices); the rendering tools
// only decide what is converted into what.
#include <cstdint>
#include <memory>
#include <vector>

#include "GOConversionSettings.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GprChannelSet.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOColorValue;
class GOFunction;
class GOObject;

// The colour-conversion context of the object being painted.
class GprSourceObjectContext {
public:
    // Categories: 1 path, 2 text, 3 anything else, 4 an image with colour
    // components; 0 only for the default context.
    static constexpr int32_t kPath = 1;
    static constexpr int32_t kText = 2;
    static constexpr int32_t kOther = 3;
    static constexpr int32_t kImage = 4;

    // The context of an object: its category, the colour-management state
    // and imposed intent of that category, else the object's own intent,
    // and the functions of its graphics state.
    GprSourceObjectContext(GOObject* object, uint8_t flag);
    GprSourceObjectContext(const GprSourceObjectContext& other) = default;
    GprSourceObjectContext& operator=(const GprSourceObjectContext& other) = default;

    // Category 0, flag 1, not colour-managed, no intent, no entries: plain
    // raster composites. Made once for the process.
    static const GprSourceObjectContext& Default();
    // Category 3, flag 1, that category's colour management and imposed
    // intent, no entries: a rendering put onto its background.
    static GprSourceObjectContext ForOtherObjects();

    int32_t GetCategory() const { return fCategory; }
    uint8_t GetFlag() const { return fFlag; }
    bool IsColorManaged() const { return fColorManaged != 0; }
    // 1 to 4; 0 when none is set.
    int32_t GetRenderingIntent() const { return fRenderingIntent; }
    // Whether the object brings conversion entries of its own (transfer,
    // undercolour-removal or black-generation functions).
    bool HasOwnEntries() const;

    // The colour-management category the engine's settings are read under:
    // images their own, everything else the objects'.
    static int32_t EngineCategory(int32_t category);
    // The settings of the engine's conversion; `managed` chooses the
    // managed conversion.
    GOConversionSettings MakeSettings(bool managed) const;

    // Whether both convert alike: the same category, state, intent and
    // functions.
    bool operator==(const GprSourceObjectContext& other) const;

private:
    GprSourceObjectContext(int32_t category, uint8_t flag);

    int32_t fCategory = 0;
    uint8_t fFlag = 1;
    uint8_t fColorManaged = 0;
    int32_t fRenderingIntent = 0;
    GTable<GSharedObject<GOFunction>> fTransfer;
    GSharedObject<GOFunction> fUndercolourRemoval;
    GSharedObject<GOFunction> fBlackGeneration;
};

// A conversion of pixels from one colour space into another, counted.
class GprColorConverter {
public:
    virtual ~GprColorConverter();
    virtual int32_t GetInputCount() const = 0;
    virtual int32_t GetOutputCount() const = 0;
    // Converts `pixels` pixels of GetInputCount values each and appends
    // GetOutputCount values per pixel to `out`; false when a pixel cannot be
    // converted.
    virtual bool ConvertPixels(const double* in, int32_t pixels, GTable<double>& out) const = 0;
};

// The engine's colour conversions as the rendering tools reach them.
class GprColorServices {
public:
    static constexpr int32_t kDeviceConverter = 1;
    static constexpr int32_t kManagedConverter = 2;

    virtual ~GprColorServices();
    // The colour's components in `target`; false when it cannot be
    // converted. Missing profiles of a managed conversion raise their
    // engine exceptions.
    virtual bool ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target,
                              const GOConversionSettings& settings, GTable<double>& out) = 0;
    // A converter of the kind from `source` (a space of component values)
    // into `target`; null when none can be made. Missing profiles of a
    // managed converter raise their engine exceptions.
    virtual std::shared_ptr<GprColorConverter> MakeConverter(GOColorSpaceResource* source,
                                                             GOColorSpaceResource* target,
                                                             const GOConversionSettings& settings, int32_t kind) = 0;
};

// Takes the services over (null removes them); the previous ones are
// deleted.
void GprInstallColorServices(std::unique_ptr<GprColorServices> services);
GprColorServices* GprInstalledColorServices();

// The colour `value` of `space` in a raster of blending space
// `destination` with the channel set `channels`: process values in the
// destination space, spot values per channel. A conversion that is needed
// without installed services, or that cannot be made, raises
// GOSimpleException 1112023.
GprChannelValues GprConvertColor(const GOColorValue& value, GOColorSpaceResource* space,
                                 const GprSourceObjectContext& context, GOColorSpaceResource* destination,
                                 GprChannelSet& channels);
// Flat colours converted as GprConvertColor converts them, kept while one
// element paints: the glyphs of a text paint the same colours one by one.
// The spaces and channel sets asked about must outlive it.
class GprConvertedColors {
public:
    GprConvertedColors();
    ~GprConvertedColors();
    GprConvertedColors(const GprConvertedColors&) = delete;
    GprConvertedColors& operator=(const GprConvertedColors&) = delete;

    const GprChannelValues& Convert(const GOColorValue& value, GOColorSpaceResource* space,
                                    const GprSourceObjectContext& context, GOColorSpaceResource* destination,
                                    GprChannelSet& channels);

private:
    // Made where the functions a context holds are complete.
    struct Entry;
    std::vector<Entry> fEntries;
};

// An Indexed space's base; the effective space of a shading pattern's or an
// uncoloured tiling pattern's underlying space; any other space itself.
GOColorSpaceResource* GprEffectiveColorSpace(GOColorSpaceResource* space);
// The converter that brings a raster of `source` into `destination` (for a
// Separation or DeviceN raster, from the space of its process part); null
// when none is needed.
std::shared_ptr<GprColorConverter> GprMakeRasterConverter(GOColorSpaceResource* source,
                                                          const GprSourceObjectContext& context,
                                                          GOColorSpaceResource* destination, GprChannelSet& channels);
// Whether two spaces denote the same colour space.
bool GprSameColorSpace(GOColorSpaceResource* a, GOColorSpaceResource* b);

// Raises the missing-profile exception of a colour family: 1121011 gray
// (2), 1121012 RGB (3), 1121013 CMYK (4), 1121014 Lab (8); other families
// raise nothing.
void GOThrowProfileMissing(int32_t family);
