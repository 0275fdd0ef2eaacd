/*
 * Converts colour values in two ways: by fixed formulas between gray, RGB, CMYK and Lab, or by
 * Little CMS transforms made from ICC profiles. The installed factory, chosen by engine number,
 * turns a conversion description into a converter, which maps component values and then, except
 * for the callback engine, runs the transfer functions over the result. Managed converters share
 * their transforms through a cache keyed by profiles, intent and flags. One lock guards that cache
 * and its build counter, another the installed factory and its number. The callback engine hands
 * each conversion to a function that has to be installed before the engine is.
 */
#include "GCConverter.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GCColorSpace.h"
#include "GException.h"
#include "GFunction.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

double GCClamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// The fallback covers a missing function, one that does not take exactly one input, and one that
// yields nothing. Callers pass the value that means "no change" for them, so a bad function acts
// like an absent one.
double GCEvaluate1(const GFunction* function, double x, double otherwise) {
    if (!function || function->GetInputCount() != 1 || function->GetOutputCount() < 1) return otherwise;
    GTable<double> in;
    GTable<double> out;
    in.Append(x);
    function->Evaluate(in, out);
    return out.Count() > 0 ? out[0] : otherwise;
}

// --- Device formulas ------------------------------------------------------

// D50 XYZ and gamma-encoded RGB (sRGB primaries adapted to D50): the
// formulas' way into and out of the CIE family.
const double kGCXYZToRGB[9] = {3.1338561, -1.6168667, -0.4906146, -0.9787684, 1.9161415,
                               0.0334540, 0.0719453,  -0.2289914, 1.4052427};
// Rows give X, Y and Z. RGB white 1, 1, 1 adds up each row to about 0.9642, 1 and 0.8252, which is
// kGCD50, so white lands on L* 100 with a* and b* near 0.
const double kGCRGBToXYZ[9] = {0.4360747, 0.3850649, 0.1430804, 0.2225045, 0.7168786,
                               0.0606169, 0.0139322, 0.0971045, 0.7141733};
const double kGCD50[3] = {0.9642, 1.0, 0.8249};

double GCEncode(double linear) {
    // Clamping first cuts colours outside the RGB gamut channel by channel and keeps negative
    // values away from pow.
    linear = GCClamp01(linear);
    // The straight part near black meets the power curve at 0.0031308, which encodes to about
    // 0.04045, the threshold GCDecode uses. A linear 0.5 encodes to about 0.735.
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

double GCDecode(double encoded) {
    encoded = GCClamp01(encoded);
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// Goes from Lab to D50 XYZ, to linear RGB, to encoded RGB. L* 50 with a* and b* 0 gives fy =
// 66/116 = 0.569, its cube 0.184 as Y, and about 0.466 in each RGB channel.
void GCLabToRGB(const double lab[3], double rgb[3]) {
    const double fy = (lab[0] + 16.0) / 116.0;
    const double f[3] = {fy + lab[1] / 500.0, fy, fy - lab[2] / 200.0};
    double xyz[3];
    for (int i = 0; i < 3; ++i) {
        const double t = f[i];
        // Above 6/29, which is L* 8 for the middle term, the cube applies; below it a straight
        // line does. GCRGBToLab switches at the cube of the same number, so the two functions stay
        // inverse to each other.
        xyz[i] = kGCD50[i] * (t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0));
    }
    for (int i = 0; i < 3; ++i)
        rgb[i] = GCEncode(kGCXYZToRGB[3 * i] * xyz[0] + kGCXYZToRGB[3 * i + 1] * xyz[1] + kGCXYZToRGB[3 * i + 2] * xyz[2]);
}

void GCRGBToLab(const double rgb[3], double lab[3]) {
    double linear[3];
    for (int i = 0; i < 3; ++i) linear[i] = GCDecode(rgb[i]);
    double f[3];
    for (int i = 0; i < 3; ++i) {
        const double t = (kGCRGBToXYZ[3 * i] * linear[0] + kGCRGBToXYZ[3 * i + 1] * linear[1] +
                          kGCRGBToXYZ[3 * i + 2] * linear[2]) / kGCD50[i];
        const double e = 6.0 / 29.0;
        f[i] = t > e * e * e ? std::cbrt(t) : t / (3.0 * e * e) + 4.0 / 29.0;
    }
    lab[0] = 116.0 * f[1] - 16.0;
    lab[1] = 500.0 * (f[0] - f[1]);
    lab[2] = 200.0 * (f[1] - f[2]);
}

// Holds families, not models: a calibrated or ICC-based RGB space is computed as plain RGB, and
// its gamma, matrix or profile plays no part.
class GCDeviceConverter : public GCConverter {
public:
    GCDeviceConverter(int32_t from, int32_t to) : fFrom(from), fTo(to) {}

    bool Convert(const GTable<double>& in, const GTable<const GFunction*>& transfer, const GFunction* ucr,
                 const GFunction* bg, GTable<double>& out) const override {
        out.RemoveAll();
        const int32_t need = fFrom == GCColorSpace::kGray ? 1 : (fFrom == GCColorSpace::kCMYK ? 4 : 3);
        // Too few components fail with an empty result; surplus ones are ignored.
        if (in.Count() < need) return false;
        if (fFrom == fTo) {
            // Values within one family are copied without clamping, so out-of-range input comes
            // through as it is.
            for (int32_t i = 0; i < need; ++i) out.Append(in[i]);
            ApplyTransfer(transfer, out);
            return true;
        }
        // Every way goes through RGB except those from and to gray and CMYK,
        // which have formulas of their own.
        double rgb[3] = {0, 0, 0};
        if (fFrom == GCColorSpace::kGray && fTo == GCColorSpace::kCMYK) {
            // Gray becomes black ink alone: 0.25 gives 0, 0, 0, 0.75. Going through RGB would
            // bring in the undercolour and black generation functions and could put colour inks
            // into a neutral.
            const double v[4] = {0, 0, 0, 1.0 - GCClamp01(in[0])};
            out.AppendRange(v, 4);
            ApplyTransfer(transfer, out);
            return true;
        }
        if (fFrom == GCColorSpace::kCMYK && fTo == GCColorSpace::kGray) {
            // The inks are weighted and added to black before the cap at 1. Inks 0.2, 0.4, 0.6,
            // 0.1 sum to 0.462 and give gray 0.538.
            out.Append(1.0 - std::min(1.0, 0.3 * in[0] + 0.59 * in[1] + 0.11 * in[2] + in[3]));
            ApplyTransfer(transfer, out);
            return true;
        }
        switch (fFrom) {
            case GCColorSpace::kGray: rgb[0] = rgb[1] = rgb[2] = GCClamp01(in[0]); break;
            case GCColorSpace::kRGB:
                for (int i = 0; i < 3; ++i) rgb[i] = GCClamp01(in[i]);
                break;
            case GCColorSpace::kCMYK:
                // Black is added to each ink, and the cap keeps RGB from going below 0: cyan 0.7
                // with black 0.5 is held at 1 and gives red 0.
                for (int i = 0; i < 3; ++i) rgb[i] = 1.0 - std::min(1.0, in[i] + in[3]);
                break;
            case GCColorSpace::kLab: {
                const double lab[3] = {in[0], in[1], in[2]};
                GCLabToRGB(lab, rgb);
                break;
            }
            default: return false;
        }
        switch (fTo) {
            case GCColorSpace::kGray: out.Append(0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]); break;
            case GCColorSpace::kRGB: out.AppendRange(rgb, 3); break;
            case GCColorSpace::kCMYK: {
                double c = 1.0 - rgb[0], m = 1.0 - rgb[1], y = 1.0 - rgb[2];
                // The gray part shared by the three inks. RGB 0.2, 0.5, 0.6 gives inks 0.8, 0.5,
                // 0.4 and k 0.4; without functions the result is 0.4, 0.1, 0, 0.4.
                const double k = std::min(c, std::min(m, y));
                // Without functions black is generated in full and removed
                // from the other inks in full.
                const double removed = GCEvaluate1(ucr, k, k);
                // Clamped because a removal function may return more than an ink holds, or a
                // negative amount that adds ink.
                c = GCClamp01(c - removed);
                m = GCClamp01(m - removed);
                y = GCClamp01(y - removed);
                const double v[4] = {c, m, y, GCClamp01(GCEvaluate1(bg, k, k))};
                out.AppendRange(v, 4);
                break;
            }
            case GCColorSpace::kLab: {
                double lab[3];
                GCRGBToLab(rgb, lab);
                out.AppendRange(lab, 3);
                break;
            }
            default: return false;
        }
        ApplyTransfer(transfer, out);
        return true;
    }

    bool ChangesValues(const GTable<const GFunction*>& transfer) const override {
        // Errs towards true: a table that holds only null functions still counts as a change.
        return fFrom != fTo || !transfer.IsEmpty();
    }

private:
    int32_t fFrom;
    int32_t fTo;
};

// The family the device formulas treat a space as.
int32_t GCFormulaFamily(const GCColorSpace* space) {
    if (!space) return 0;
    const int32_t family = space->GetFamily();
    // XYZ has a family but no formula here, so it is reported as 0, like a missing space, and
    // MakeDeviceConverter throws for it.
    return family == GCColorSpace::kXYZ ? 0 : family;
}

// --- Little CMS ------------------------------------------------------------

thread_local std::string gGCEngineError;
std::once_flag gGCEngineHandlerOnce;

// The engine calls this on the thread that failed. Keeping the text per thread stops one thread's
// message from turning up in another's exception; a later message replaces an earlier one.
void GCEngineErrorHandler(cmsContext, cmsUInt32Number, const char* text) { gGCEngineError = text ? text : ""; }

void GCEnsureEngineHandler() {
    std::call_once(gGCEngineHandlerOnce, [] { cmsSetLogErrorHandler(GCEngineErrorHandler); });
}

[[noreturn]] void GCRaiseEngineError(const char* what) {
    std::string text = what;
    if (!gGCEngineError.empty()) text += ": " + gGCEngineError;
    // Cleared before the throw, so the next failure on this thread does not repeat this message.
    gGCEngineError.clear();
    throw GCustomException(kGCErrEngineFailure, GString(text, GUTF8Encoding::Instance()));
}

int GCEngineIntent(int32_t intent) {
    switch (intent) {
        case 1: return INTENT_PERCEPTUAL;
        case 2: return INTENT_SATURATION;
        case 4: return INTENT_ABSOLUTE_COLORIMETRIC;
        // Every other number, 0 and 3 included, means relative colorimetric.
        default: return INTENT_RELATIVE_COLORIMETRIC;
    }
}

// The engine's pixel format of a profile colour space, 0 for one it does
// not convert here; `scale` is the factor from component values to the
// format's.
cmsUInt32Number GCEngineFormat(cmsColorSpaceSignature space, int32_t& channels, double& scale) {
    scale = 1.0;
    switch (space) {
        case cmsSigGrayData: channels = 1; return TYPE_GRAY_DBL;
        case cmsSigRgbData: channels = 3; return TYPE_RGB_DBL;
        // Little CMS takes floating-point inks as percentages, so an ink of 0.25 goes in as 25 and
        // a result of 25 is divided back to 0.25. The other formats use the values as they are.
        case cmsSigCmykData: channels = 4; scale = 100.0; return TYPE_CMYK_DBL;
        case cmsSigLabData: channels = 3; return TYPE_Lab_DBL;
        case cmsSigXYZData: channels = 3; return TYPE_XYZ_DBL;
        default: channels = 0; return 0;
    }
}

std::string GCHex(const uint8_t* bytes, int count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// One side of a managed conversion: the engine's profile handle, whether it
// was made here (and is closed after the transform is built) and its key.
struct GCSide {
    cmsHPROFILE handle = nullptr;
    bool made = false;
    std::string key;

    GCSide() = default;
    // Not copyable, because two copies would both close the same handle.
    GCSide(const GCSide&) = delete;
    GCSide& operator=(const GCSide&) = delete;
    ~GCSide() {
        // A handle taken from a profile reader stays with that reader; only one made for this
        // conversion is closed.
        if (made && handle) cmsCloseProfile(handle);
    }
};

// Fills one side from the profile if there is one, otherwise from what the space can build for
// itself. A device space builds nothing, so without a profile it ends in the error for its model.
void GCSideFrom(GICCProfileReader* profile, const GCColorSpace* space, GCSide& side) {
    if (profile) {
        void* handle = profile->GetEngineProfile();
        if (!handle) throw GSimpleException(kGCErrInvalidProfile);
        uint8_t digest[16];
        profile->GetDigest(digest);
        side.handle = static_cast<cmsHPROFILE>(handle);
        // Using the digest instead of the handle lets separate readers with the same digest share
        // one transform. The letter P keeps these keys apart from those the spaces write.
        side.key = "P" + GCHex(digest, 16);
        return;
    }
    if (space) {
        side.handle = static_cast<cmsHPROFILE>(space->MakeEngineProfile());
        if (side.handle) {
            side.made = true;
            side.key = space->GetEngineProfileKey();
            return;
        }
    }
    throw GSimpleException(GCMissingProfileMessage(space ? space->GetModel() : 0));
}

// Shared between the cache and the converters, so the engine's transform is deleted only when the
// last of them lets go.
struct GCTransform {
    cmsHTRANSFORM handle = nullptr;
    int32_t inChannels = 0;
    int32_t outChannels = 0;
    double inScale = 1.0;
    double outScale = 1.0;
    ~GCTransform() {
        if (handle) cmsDeleteTransform(handle);
    }
};

std::mutex gGCTransformLock;
std::map<std::string, std::shared_ptr<GCTransform>> gGCTransforms;
int64_t gGCTransformBuilds = 0;
// A bound on what the cache keeps: a run meets few distinct conversions, and
// a document with many embedded profiles must not hold transforms without end.
constexpr size_t kGCMaxTransforms = 256;

std::shared_ptr<GCTransform> GCFindOrBuild(const std::string& key,
                                           const std::function<std::shared_ptr<GCTransform>()>& build) {
    {
        std::lock_guard<std::mutex> hold(gGCTransformLock);
        auto found = gGCTransforms.find(key);
        // The lock ends with this block, before the build, so a slow build does not hold up other
        // conversions.
        if (found != gGCTransforms.end()) return found->second;
    }
    // If the build throws, neither the cache nor the counter has changed. Two threads that miss
    // the same key both build: the later one replaces the entry, the earlier transform lives on in
    // its converter, and both are counted.
    std::shared_ptr<GCTransform> made = build();
    std::lock_guard<std::mutex> hold(gGCTransformLock);
    ++gGCTransformBuilds;
    // A full cache is emptied as a whole, not entry by entry. Converters in use keep their
    // transforms through their own shared pointers.
    if (gGCTransforms.size() >= kGCMaxTransforms) gGCTransforms.clear();
    gGCTransforms[key] = made;
    return made;
}

class GCManagedConverter : public GCConverter {
public:
    explicit GCManagedConverter(std::shared_ptr<GCTransform> transform) : fTransform(std::move(transform)) {}

    bool Convert(const GTable<double>& in, const GTable<const GFunction*>& transfer, const GFunction*,
                 const GFunction*, GTable<double>& out) const override {
        out.RemoveAll();
        if (in.Count() < fTransform->inChannels) return false;
        // The arrays have room for any channel count of the engine, while GCEngineFormat gives at
        // most four.
        double source[cmsMAXCHANNELS] = {};
        double target[cmsMAXCHANNELS] = {};
        for (int32_t i = 0; i < fTransform->inChannels; ++i) source[i] = in[i] * fTransform->inScale;
        cmsDoTransform(fTransform->handle, source, target, 1);
        for (int32_t i = 0; i < fTransform->outChannels; ++i) out.Append(target[i] / fTransform->outScale);
        ApplyTransfer(transfer, out);
        return true;
    }

    // The effect of a transform is not examined, so a change is assumed.
    bool ChangesValues(const GTable<const GFunction*>&) const override { return true; }

    // One call of the engine per batch: converting pixel by pixel would
    // spend most of the time getting in and out of the engine.
    bool ConvertPixels(const double* in, int32_t pixels, int32_t stride, const GTable<const GFunction*>& transfer,
                       const GFunction*, const GFunction*, GTable<double>& out) const override {
        const int32_t inChannels = fTransform->inChannels;
        const int32_t outChannels = fTransform->outChannels;
        // Results are added after what `out` already holds, unlike in Convert, which empties it
        // first. No pixels is a success that leaves it untouched.
        if (pixels <= 0) return true;
        if (stride < inChannels) return false;
        // Packs the pixels tightly, as the engine's format expects: with stride 4 and three
        // channels, every fourth value is skipped.
        std::vector<double> source(static_cast<size_t>(pixels) * static_cast<size_t>(inChannels));
        for (int32_t p = 0; p < pixels; ++p)
            for (int32_t i = 0; i < inChannels; ++i)
                source[static_cast<size_t>(p) * inChannels + i] =
                    in[static_cast<size_t>(p) * stride + i] * fTransform->inScale;
        const int32_t start = out.Count();
        out.SetCount(start + pixels * outChannels);
        // Taken after SetCount, since growing the table may move its storage. With 6 values
        // present and two CMYK pixels to come, the count becomes 14 and the engine writes from
        // index 6.
        double* target = out.Data() + start;
        cmsDoTransform(fTransform->handle, source.data(), target, static_cast<cmsUInt32Number>(pixels));
        const int32_t total = pixels * outChannels;
        if (fTransform->outScale != 1.0)
            for (int32_t i = 0; i < total; ++i) target[i] /= fTransform->outScale;
        if (!transfer.IsEmpty()) {
            GTable<double> one;
            // Has to go pixel by pixel, because ApplyTransfer tells the kind of colour from the
            // number of values: four gray pixels at once would pass for one CMYK pixel.
            for (int32_t p = 0; p < pixels; ++p) {
                one.RemoveAll();
                one.AppendRange(target + p * outChannels, outChannels);
                ApplyTransfer(transfer, one);
                for (int32_t i = 0; i < outChannels; ++i) target[p * outChannels + i] = one[i];
            }
        }
        return true;
    }

private:
    std::shared_ptr<GCTransform> fTransform;
};

// Stands in when both sides are the same profile. It copies the components and applies the
// transfer functions, with no transform to build and no rounding from a trip through the engine.
class GCIdentityConverter : public GCConverter {
public:
    explicit GCIdentityConverter(int32_t count) : fCount(count) {}
    bool Convert(const GTable<double>& in, const GTable<const GFunction*>& transfer, const GFunction*,
                 const GFunction*, GTable<double>& out) const override {
        out.RemoveAll();
        if (in.Count() < fCount) return false;
        for (int32_t i = 0; i < fCount; ++i) out.Append(in[i]);
        ApplyTransfer(transfer, out);
        return true;
    }
    bool ChangesValues(const GTable<const GFunction*>& transfer) const override { return !transfer.IsEmpty(); }

private:
    int32_t fCount;
};

// A device link takes precedence and describes the whole conversion, so source and target are not
// looked at. Otherwise each side supplies a profile, and equal sides need no transform.
std::shared_ptr<GCConverter> GCMakeManaged(const GCConversionDescription& d) {
    GCEnsureEngineHandler();
    const int32_t intent = GCEngineIntent(d.renderingIntent);
    // Without its one-pixel cache, a transform shared by several converters remembers nothing
    // between calls. The flags are part of the cache key, so transforms with and without black
    // point compensation stay separate.
    const cmsUInt32Number flags = cmsFLAGS_NOCACHE | (d.blackPointCompensation ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
    if (d.deviceLink) {
        cmsHPROFILE link = static_cast<cmsHPROFILE>(d.deviceLink->GetEngineProfile());
        if (!link || cmsGetDeviceClass(link) != cmsSigLinkClass) throw GSimpleException(kGCErrInvalidProfile);
        uint8_t digest[16];
        d.deviceLink->GetDigest(digest);
        const std::string key = "L" + GCHex(digest, 16) + "/" + std::to_string(intent) + "/" + std::to_string(flags);
        return std::make_shared<GCManagedConverter>(GCFindOrBuild(key, [&] {
            auto made = std::make_shared<GCTransform>();
            const cmsUInt32Number inFormat = GCEngineFormat(cmsGetColorSpace(link), made->inChannels, made->inScale);
            // In a device link the field for the connection space names the output colour space,
            // and there is no second profile to hand over.
            const cmsUInt32Number outFormat = GCEngineFormat(cmsGetPCS(link), made->outChannels, made->outScale);
            if (!inFormat || !outFormat) throw GSimpleException(kGCErrInvalidProfile);
            made->handle = cmsCreateTransform(link, inFormat, nullptr, outFormat, intent, flags);
            if (!made->handle) GCRaiseEngineError("The device link gives no transform");
            return made;
        }));
    }
    // Both sides are locals, so profiles made here are closed on every way out, exceptions
    // included. The transform does not need them once it exists.
    GCSide source;
    GCSideFrom(d.source.GetEffectiveProfile(), d.source.space, source);
    GCSide target;
    GCSideFrom(d.GetEffectiveTargetProfile(), d.target, target);
    const cmsColorSpaceSignature inSpace = cmsGetColorSpace(source.handle);
    const cmsColorSpaceSignature outSpace = cmsGetColorSpace(target.handle);
    if (source.key == target.key && inSpace == outSpace) {
        int32_t channels = 0;
        double scale = 1.0;
        GCEngineFormat(inSpace, channels, scale);
        // An unsupported colour space leaves channels at 0 and goes on to the build below, which
        // throws.
        if (channels > 0) return std::make_shared<GCIdentityConverter>(channels);
    }
    const std::string key = source.key + ">" + target.key + "/" + std::to_string(intent) + "/" + std::to_string(flags);
    // Capturing by reference works because GCFindOrBuild runs the function before it returns and
    // does not keep it.
    return std::make_shared<GCManagedConverter>(GCFindOrBuild(key, [&] {
        auto made = std::make_shared<GCTransform>();
        const cmsUInt32Number inFormat = GCEngineFormat(inSpace, made->inChannels, made->inScale);
        const cmsUInt32Number outFormat = GCEngineFormat(outSpace, made->outChannels, made->outScale);
        // A profile whose colour space the engine does not convert, or that
        // does not fit the space it stands for, gives no transform.
        if (!inFormat || !outFormat) throw GSimpleException(kGCErrInvalidProfile);
        // Catches, for example, a CMYK profile given for an RGB space: 4 channels against 3
        // components.
        if (d.source.space && made->inChannels != d.source.space->GetComponentCount())
            throw GSimpleException(kGCErrInvalidProfile);
        if (d.target && made->outChannels != d.target->GetComponentCount()) throw GSimpleException(kGCErrInvalidProfile);
        made->handle = cmsCreateTransform(source.handle, inFormat, target.handle, outFormat, intent, flags);
        if (!made->handle) GCRaiseEngineError("The profiles give no transform");
        return made;
    }));
}

// --- Factories ----------------------------------------------------------------

class GCDefaultFactory : public GCConverterFactory {
public:
    int32_t GetKind() const override { return kDefaultKind; }
};

// Behaves like the default factory, formulas only, with managed conversion refused; just the kind
// tells them apart.
class GCUnavailableFactory : public GCConverterFactory {
public:
    int32_t GetKind() const override { return kUnavailableKind; }
};

// Serves engine numbers 1 and 3 with the same code and reports whichever it was made for.
class GCLittleCMSFactory : public GCConverterFactory {
public:
    explicit GCLittleCMSFactory(int32_t engine) : fEngine(engine) {}
    int32_t GetKind() const override { return fEngine; }
    std::shared_ptr<GCConverter> MakeManagedConverter(const GCConversionDescription& d) const override {
        return GCMakeManaged(d);
    }

private:
    int32_t fEngine;
};

class GCCallbackBridge : public GCConverter {
public:
    explicit GCCallbackBridge(const GCConversionDescription& description) : fDescription(description) {}
    bool Convert(const GTable<double>& in, const GTable<const GFunction*>&, const GFunction*, const GFunction*,
                 GTable<double>& out) const override {
        out.RemoveAll();
        // Looked up at each conversion, not stored, so a bridge made earlier uses the callback
        // installed now and fails with an empty result once there is none. The functions passed to
        // Convert are not handed on.
        const GCCallbackConverter* callback = GCCallbackConverter::Installed();
        return callback && callback->Call(fDescription, in, out);
    }
    bool ChangesValues(const GTable<const GFunction*>&) const override { return true; }

private:
    GCConversionDescription fDescription;
};

class GCCallbackFactory : public GCConverterFactory {
public:
    int32_t GetKind() const override { return kCallbackKind; }
    std::shared_ptr<GCConverter> MakeDeviceConverter(const GCConversionDescription& d) const override {
        return std::make_shared<GCCallbackBridge>(d);
    }
    std::shared_ptr<GCConverter> MakeManagedConverter(const GCConversionDescription& d) const override {
        return std::make_shared<GCCallbackBridge>(d);
    }
};

std::mutex gGCFactoryLock;
std::shared_ptr<const GCConverterFactory> gGCFactory;
int32_t gGCFactoryEngine = 1;
std::unique_ptr<GCCallbackConverter> gGCCallback;

// Runs with gGCFactoryLock held. That mutex is not recursive, so nothing called from here may take
// it again.
std::shared_ptr<const GCConverterFactory> GCFactoryFor(int32_t engine) {
    if (!GCConverterFactory::IsAvailable(engine)) return std::make_shared<GCUnavailableFactory>();
    switch (engine) {
        case 0: return std::make_shared<GCDefaultFactory>();
        case 4: return std::make_shared<GCCallbackFactory>();
        default: return std::make_shared<GCLittleCMSFactory>(engine);
    }
}

}  // namespace

// Picks the error that names the profile lacking for a model. A model of 0, which stands for no
// space, and XYZ both end in the general wrong-space error.
int32_t GCMissingProfileMessage(int32_t model) {
    switch (model) {
        case GCColorSpace::kGray:
        case GCColorSpace::kCalGray:
        case GCColorSpace::kICCBasedGray: return kGCErrNoGrayProfile;
        case GCColorSpace::kRGB:
        case GCColorSpace::kCalRGB:
        case GCColorSpace::kICCBasedRGB: return kGCErrNoRGBProfile;
        case GCColorSpace::kCMYK:
        case GCColorSpace::kICCBasedCMYK: return kGCErrNoCMYKProfile;
        case GCColorSpace::kLab:
        case GCColorSpace::kICCBasedLab: return kGCErrNoLabProfile;
        default: return kGCErrWrongColorSpace;
    }
}

// A profile the space carries wins over the one given beside it; the target side follows the same
// rule.
GICCProfileReader* GCSourceObjectInfo::GetEffectiveProfile() const {
    if (space && space->GetProfile()) return space->GetProfile();
    return profile;
}

bool GCSourceObjectInfo::HasOwnProfile() const { return space && space->GetProfile(); }

GICCProfileReader* GCConversionDescription::GetEffectiveTargetProfile() const {
    if (target && target->GetProfile()) return target->GetProfile();
    return targetProfile;
}

GCPixelInput::~GCPixelInput() = default;

GCConverter::~GCConverter() = default;

// The plain way for converters without a batch call of their own. Each pixel hands over all
// `stride` values. When one fails, the results of the pixels before it remain in `out`.
bool GCConverter::ConvertPixels(const double* in, int32_t pixels, int32_t stride,
                                const GTable<const GFunction*>& transfer, const GFunction* undercolourRemoval,
                                const GFunction* blackGeneration, GTable<double>& out) const {
    GTable<double> pixel;
    GTable<double> converted;
    for (int32_t p = 0; p < pixels; ++p) {
        pixel.RemoveAll();
        pixel.AppendRange(in + static_cast<size_t>(p) * stride, stride);
        if (!Convert(pixel, transfer, undercolourRemoval, blackGeneration, converted)) return false;
        out.AppendRange(converted.Data(), converted.Count());
    }
    return true;
}

void GCConverter::ApplyTransfer(const GTable<const GFunction*>& transfer, GTable<double>& values) {
    if (transfer.IsEmpty()) return;
    // A result of one component is gray, of four CMYK: the engine converts
    // to nothing else of those sizes. Gray takes the fourth function of a
    // set of four; transfer functions work on additive values, so CMYK
    // inks go through their complement, as devices apply them.
    const bool gray = values.Count() == 1;
    const bool subtractive = values.Count() == 4;
    for (int32_t i = 0; i < values.Count(); ++i) {
        // A single function serves every component. In a longer table gray uses index 3, so a
        // table of two or three leaves gray unchanged, as a null entry does.
        const int32_t slot = gray ? 3 : i;
        const GFunction* function =
            transfer.Count() == 1 ? transfer[0] : (slot < transfer.Count() ? transfer[slot] : nullptr);
        // With a function that squares its input, an ink of 0.3 becomes 1 - 0.7 * 0.7 = 0.51,
        // while an RGB value of 0.3 becomes 0.09.
        if (subtractive)
            values[i] = 1.0 - GCEvaluate1(function, 1.0 - values[i], 1.0 - values[i]);
        else
            values[i] = GCEvaluate1(function, values[i], values[i]);
    }
}

GCDeviceLinkMapping::GCDeviceLinkMapping() = default;
GCDeviceLinkMapping::~GCDeviceLinkMapping() = default;

GCDeviceLinkMapping::GCDeviceLinkMapping(const GCDeviceLinkMapping& other) { *this = other; }

GCDeviceLinkMapping& GCDeviceLinkMapping::operator=(const GCDeviceLinkMapping& other) {
    // Without this check, assigning a mapping to itself would clear the entries it is about to
    // copy.
    if (&other == this) return *this;
    fEntries.clear();
    for (const auto& entry : other.fEntries) {
        // Every entry gets a reader over its own bytes, so neither mapping depends on the other's
        // lifetime.
        GBuffer* bytes = new GBuffer(entry.second->GetData());
        fEntries[entry.first].reset(new GICCProfileReader(new GMemoryInStream(bytes), true));
    }
    return *this;
}

// Takes the reader over. A second one for the same pair replaces and destroys the first, which
// ends pointers that Find gave out for it; null removes the pair.
void GCDeviceLinkMapping::Add(int32_t sourceType, int32_t targetType, GICCProfileReader* profile) {
    std::unique_ptr<GICCProfileReader> owned(profile);
    if (owned)
        fEntries[Key(sourceType, targetType)] = std::move(owned);
    else
        fEntries.erase(Key(sourceType, targetType));
}

// The reader still belongs to the mapping; null means there is no link for the pair.
GICCProfileReader* GCDeviceLinkMapping::Find(int32_t sourceType, int32_t targetType) const {
    auto found = fEntries.find(Key(sourceType, targetType));
    return found == fEntries.end() ? nullptr : found->second.get();
}

void GCDeviceLinkMapping::ForEach(const std::function<void(int32_t, int32_t, GICCProfileReader*)>& visit) const {
    for (const auto& entry : fEntries) visit(entry.first.first, entry.first.second, entry.second.get());
}

GCConverterFactory::~GCConverterFactory() = default;

std::shared_ptr<GCConverter> GCConverterFactory::MakeDeviceConverter(const GCConversionDescription& d) const {
    const int32_t from = GCFormulaFamily(d.source.space);
    const int32_t to = GCFormulaFamily(d.target);
    if (!from || !to) throw GSimpleException(kGCErrWrongColorSpace);
    return std::make_shared<GCDeviceConverter>(from, to);
}

// Factories without colour management inherit this refusal; the Little CMS and callback factories
// override it.
std::shared_ptr<GCConverter> GCConverterFactory::MakeManagedConverter(const GCConversionDescription&) const {
    throw GSimpleException(kGCErrNoColorManagement);
}

std::shared_ptr<const GCConverterFactory> GCConverterFactory::Installed() {
    std::lock_guard<std::mutex> hold(gGCFactoryLock);
    // Made on first use. The caller gets a shared pointer, so installing another engine does not
    // destroy a factory still in use.
    if (!gGCFactory) gGCFactory = GCFactoryFor(gGCFactoryEngine);
    return gGCFactory;
}

// Numbers from -1 to 4 are accepted even when the engine is unavailable, which installs the
// refusing factory. Availability is settled here, once: for engine 4 the callback has to be
// installed first, as adding it later does not replace the factory.
void GCConverterFactory::Install(int32_t engine) {
    if (engine < -1 || engine > 4) throw GSimpleException(kGCErrUnknownEngine);
    std::lock_guard<std::mutex> hold(gGCFactoryLock);
    gGCFactory = GCFactoryFor(engine);
    // Set last, so if making the factory throws, the old factory and its number stay together.
    gGCFactoryEngine = engine;
}

int32_t GCConverterFactory::GetInstalledEngine() {
    std::lock_guard<std::mutex> hold(gGCFactoryLock);
    // The number asked for, even if the factory behind it is the unavailable one.
    return gGCFactoryEngine;
}

bool GCConverterFactory::IsAvailable(int32_t engine) {
    switch (engine) {
        case 0:
        case 1:
        case 3: return true;
        case 4: return GCCallbackConverter::Installed() != nullptr;
        default: return false;
    }
}

// Empties the cache only. Transforms held by converters stay alive, and the build count keeps
// running.
void GCConverterFactory::Release() {
    std::lock_guard<std::mutex> hold(gGCTransformLock);
    gGCTransforms.clear();
}

int64_t GCConverterFactory::GetTransformBuildCount() {
    std::lock_guard<std::mutex> hold(gGCTransformLock);
    return gGCTransformBuilds;
}

const GCCallbackConverter* GCCallbackConverter::Installed() { return gGCCallback.get(); }

// An empty function uninstalls the callback. Either way the previous object is destroyed, so a
// pointer from an earlier Installed must not be used after this.
void GCCallbackConverter::Install(Function function) {
    if (!function) {
        gGCCallback.reset();
        return;
    }
    gGCCallback.reset(new GCCallbackConverter());
    gGCCallback->fFunction = std::move(function);
}

bool GCCallbackConverter::Call(const GCConversionDescription& description, const GTable<double>& in,
                               GTable<double>& out) const {
    return fFunction && fFunction(description, in, out);
}
