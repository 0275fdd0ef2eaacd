#pragma once
// What a conversion starts from and where it goes, the converters that carry
// it out and the factories that make them.
//
// A device converter applies the device formulas of PDF (with black
// generation, undercolour removal and transfer functions); a managed
// converter goes through ICC profiles with the colour engine, Little CMS.
// Component values are in the ranges of their space: 0 to 1 for gray, RGB
// and CMYK, L* 0 to 100 and a*, b* in their ranges for Lab.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "GTable.h"

class GCColorSpace;
class GFunction;
class GICCProfileReader;

// Messages of the colour engine.
constexpr int32_t kGCErrNoColorManagement = 1200001;
constexpr int32_t kGCErrUnknownEngine = 1200002;
constexpr int32_t kGCErrEngineFailure = 1200003;
constexpr int32_t kGCErrInvalidProfile = 1200010;
// The missing-profile messages of the engine's families.
constexpr int32_t kGCErrNoGrayProfile = 1121011;
constexpr int32_t kGCErrNoRGBProfile = 1121012;
constexpr int32_t kGCErrNoCMYKProfile = 1121013;
constexpr int32_t kGCErrNoLabProfile = 1121014;
constexpr int32_t kGCErrWrongColorSpace = 1112023;

// The message that a missing profile of `model` raises.
int32_t GCMissingProfileMessage(int32_t model);

// The pixels of an image for a converter that reads them itself (a
// callback converter that converts whole images): the stage in front of the
// conversion and the image's size.
class GCPixelInput {
public:
    virtual ~GCPixelInput();
    // Up to `pixels` pixels, the source space's components each, replacing
    // `values`; false when no pixel is left.
    virtual bool ReadPixels(GTable<double>& values, int32_t pixels) = 0;

    int32_t width = 0;
    int32_t height = 0;
};

// The colour an object is painted in, with what its conversion needs. The
// space, the profile, the functions and the pixel input are borrowed.
struct GCSourceObjectInfo {
    int32_t category = 0;
    GTable<double> values;
    const GCColorSpace* space = nullptr;
    bool sourceFlag = false;
    GICCProfileReader* profile = nullptr;
    int32_t renderingIntent = 3;
    GTable<const GFunction*> transferFunctions;
    const GFunction* undercolourRemoval = nullptr;
    const GFunction* blackGeneration = nullptr;
    // Set for an image whose converter may read the pixels itself.
    GCPixelInput* input = nullptr;

    // The profile the conversion reads for the source: the space's own, else
    // the one given.
    GICCProfileReader* GetEffectiveProfile() const;
    bool HasOwnProfile() const;
};

// A conversion from a source to a target space. Everything is borrowed.
struct GCConversionDescription {
    GCSourceObjectInfo source;
    const GCColorSpace* target = nullptr;
    GICCProfileReader* targetProfile = nullptr;
    int32_t renderingIntent = 3;
    GICCProfileReader* deviceLink = nullptr;
    bool blackPointCompensation = false;

    GICCProfileReader* GetEffectiveTargetProfile() const;
};

class GCConverter {
public:
    virtual ~GCConverter();
    // Converts `in` (the source's components) into `out` (emptied first):
    // the target's components with the transfer functions applied; the
    // undercolour-removal and black-generation functions serve conversions
    // to CMYK. False when the values cannot be converted.
    virtual bool Convert(const GTable<double>& in, const GTable<const GFunction*>& transfer,
                         const GFunction* undercolourRemoval, const GFunction* blackGeneration,
                         GTable<double>& out) const = 0;
    // Whether converting may give other values than it was given.
    virtual bool ChangesValues(const GTable<const GFunction*>& transfer) const = 0;
    // Converts `pixels` pixels of `stride` values each (the source's
    // components first) and appends the target's components of each to
    // `out`. False, with `out` as it may then be, when a pixel cannot be
    // converted. Converters that can do better than one pixel at a time
    // override it.
    virtual bool ConvertPixels(const double* in, int32_t pixels, int32_t stride,
                               const GTable<const GFunction*>& transfer, const GFunction* undercolourRemoval,
                               const GFunction* blackGeneration, GTable<double>& out) const;

    // Converts with the functions of the description's source.
    bool Convert(const GCSourceObjectInfo& source, GTable<double>& out) const {
        return Convert(source.values, source.transferFunctions, source.undercolourRemoval, source.blackGeneration,
                       out);
    }

protected:
    // Applies the transfer functions to the components: one function for
    // all, or one per component (gray takes the fourth of four, CMYK goes
    // through the complement); none leaves them.
    static void ApplyTransfer(const GTable<const GFunction*>& transfer, GTable<double>& values);
};

// Device-link profiles by (source colour type, target colour type).
class GCDeviceLinkMapping {
public:
    using Key = std::pair<int32_t, int32_t>;
    GCDeviceLinkMapping();
    ~GCDeviceLinkMapping();
    GCDeviceLinkMapping(const GCDeviceLinkMapping& other);
    GCDeviceLinkMapping& operator=(const GCDeviceLinkMapping& other);

    // Takes the profile over (null removes the entry).
    void Add(int32_t sourceType, int32_t targetType, GICCProfileReader* profile);
    GICCProfileReader* Find(int32_t sourceType, int32_t targetType) const;
    bool IsEmpty() const { return fEntries.empty(); }
    void ForEach(const std::function<void(int32_t, int32_t, GICCProfileReader*)>& visit) const;

private:
    std::map<Key, std::unique_ptr<GICCProfileReader>> fEntries;
};

// The installed converter factory. Engines: 0 the default (device formulas
// only), 1 and 3 Little CMS, 2 a module this build has not (unavailable), 4
// the callback converter when one is installed.
class GCConverterFactory {
public:
    static constexpr int32_t kDefaultKind = 0;
    static constexpr int32_t kCallbackKind = 4;
    static constexpr int32_t kUnavailableKind = 5;

    virtual ~GCConverterFactory();
    // 0 default, 1 or 3 Little CMS, 4 callback, 5 unavailable.
    virtual int32_t GetKind() const = 0;
    virtual std::shared_ptr<GCConverter> MakeDeviceConverter(const GCConversionDescription& description) const;
    // Raises kGCErrNoColorManagement where the factory has no managed
    // conversion; missing profiles raise their missing-profile message.
    virtual std::shared_ptr<GCConverter> MakeManagedConverter(const GCConversionDescription& description) const;

    // Shared, so that a factory in use outlives the install of another.
    static std::shared_ptr<const GCConverterFactory> Installed();
    // Installs the factory of `engine`; an engine this build lacks (2, 4
    // without a callback, -1) gets the unavailable factory; numbers beyond
    // the engines raise kGCErrUnknownEngine.
    static void Install(int32_t engine);
    static int32_t GetInstalledEngine();
    static bool IsAvailable(int32_t engine);
    // Lets go of the colour engine's cached transforms.
    static void Release();
    // How many transforms the colour engine has built in this process.
    static int64_t GetTransformBuildCount();
};

// The process-wide callback converter: a function the embedding program
// installs to convert colours itself.
class GCCallbackConverter {
public:
    using Function = std::function<bool(const GCConversionDescription&, const GTable<double>& in, GTable<double>& out)>;
    static const GCCallbackConverter* Installed();
    // An empty function removes it.
    static void Install(Function function);
    bool Call(const GCConversionDescription& description, const GTable<double>& in, GTable<double>& out) const;

private:
    Function fFunction;
};
