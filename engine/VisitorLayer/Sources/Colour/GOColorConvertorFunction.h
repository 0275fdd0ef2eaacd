#pragma once
// A colour conversion as a function: its inputs are a colour of one colour
// space, its outputs the same colour in another, converted by the colour
// engine under the colour-management context. As a function it composes
// with the functions of shadings and spaces and can be sampled.
#include <cstdint>
#include <memory>

#include "GFunction.h"
#include "GSharedObject.h"
#include "GTable.h"

class GCColorSpace;
class GCConverter;
class GICCProfileReader;
class GODocument;
class GOColorSpaceResource;
struct ColorTypePair;
struct GCConversionDescription;

class GOColorConvertorFunction : public GFunction {
public:
    struct Arguments {
        GOColorSpaceResource* source = nullptr;
        GOColorSpaceResource* target = nullptr;
        bool sourceFlag = false;
        // The category is colour-managed: the managed converter is used and
        // missing profiles are errors.
        bool strict = false;
        int32_t renderingIntent = 3;
        // Taken over.
        GTable<GFunction*> transferFunctions;
        // Borrowed.
        const GFunction* undercolourRemoval = nullptr;
        const GFunction* blackGeneration = nullptr;
        int32_t category = 0;
    };

    // Raises 1112023 when the target or the source's final space has no
    // engine space, the missing-profile error of a side under `strict`
    // without a device link, and the converter factory's errors.
    explicit GOColorConvertorFunction(Arguments& arguments);
    ~GOColorConvertorFunction() override;
    GOColorConvertorFunction(const GOColorConvertorFunction&) = delete;
    GOColorConvertorFunction& operator=(const GOColorConvertorFunction&) = delete;

    // An input colour whose final colour cannot be made gives the target's
    // minimum values.
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
    int32_t GetInputCount() const override { return fInputCount; }
    int32_t GetOutputCount() const override { return fOutputCount; }
    int32_t GetDomainLength() const override { return 2 * fInputCount; }
    int32_t GetRangeLength() const override { return 2 * fOutputCount; }
    const GTable<double>& GetDomain() const override { return fDomain; }
    const GTable<double>& GetRange() const override { return fRange; }

    // Whether a converter is kept (none when the conversion changes nothing).
    bool HasConverter() const { return fConverter != nullptr; }
    GICCProfileReader* GetSourceProfile() const { return fSourceProfile; }
    GICCProfileReader* GetTargetProfile() const { return fTargetProfile; }
    GICCProfileReader* GetDeviceLink() const { return fDeviceLink; }

private:
    std::shared_ptr<GCConverter> fConverter;
    std::unique_ptr<GCColorSpace> fTargetEngineSpace;
    std::unique_ptr<GCColorSpace> fSourceEngineSpace;
    GSharedObject<GOColorSpaceResource> fSourceSpace;
    GICCProfileReader* fSourceProfile = nullptr;
    GICCProfileReader* fTargetProfile = nullptr;
    int32_t fInputCount = 0;
    int32_t fOutputCount = 0;
    bool fSourceFlag = false;
    bool fStrict = false;
    int32_t fRenderingIntent = 3;
    GTable<GFunction*> fTransferFunctions;
    GTable<const GFunction*> fTransfer;
    const GFunction* fUndercolourRemoval = nullptr;
    const GFunction* fBlackGeneration = nullptr;
    GTable<double> fRange;
    GTable<double> fDomain;
    int32_t fCategory = 0;
    GICCProfileReader* fDeviceLink = nullptr;
    bool fBlackPointCompensation = false;
};

// The installed factory's converter for the description, managed or by
// the device formulas; the colour engine's errors are raised as the object
// model's (GOSimpleException with the engine's message).
std::shared_ptr<GCConverter> MakeEngineConverter(const GCConversionDescription& description, bool managed);

// The profile that stands for one side of a conversion: the engine space's
// own, else the colour-management context's for its model, replaced by the
// output intent's under colour management when the side's override setting
// is 1. With `pair`, the model is recorded as the pair's source or target
// type (gray, RGB and CMYK only). Borrowed; null for none.
GICCProfileReader* SelectProfile(const GCColorSpace* engineSpace, int32_t category, bool isSource,
                                 ColorTypePair* pair);
// The current document's output-intent profile when its colour space is the
// model's (2, 3, 4, 8); null otherwise.
GICCProfileReader* OutputIntentProfileFor(int32_t model);

// The engine model of a space, following Indexed and pattern spaces to
// their base and ICCBased spaces to their alternate: 3 RGB, 4 CMYK, 2 gray,
// 8 Lab; 0 for others and none.
int32_t EngineColorModel(GOColorSpaceResource* space);
// Whether the space is one an ICC kind (10 gray, 11 RGB, 12 CMYK, 13 Lab)
// stands for.
bool MatchesICCKind(GOColorSpaceResource* space, int32_t iccKind);
