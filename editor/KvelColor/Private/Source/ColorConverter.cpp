/*
 * Converts batches of float pixels between colour spaces, either through an engine transform
 * between two ICC profiles or, between Lab and HSB, by formula. HSB here is the polar form of Lab
 * (hue angle in radians, chroma, lightness), so the engine is given Lab in its place. The Create
 * functions pick a converter class; building a profile converter looks up its profiles and makes
 * the transform, and Convert then feeds pixels through it. Values beyond a pixel's colour
 * components are carried over unchanged.
 */
#include "ColorConverter.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "GCColorSpace.h"
#include "GCConverter.h"
#include "GException.h"
#include "ICCProfile.h"

namespace KvelColor {

namespace {

using Private::Step;

std::vector<ColorConverter::Range> RangesOf(ColorSpace kind) {
    if (kind == Lab) return {{0.0f, 100.0f}, {-100.0f, 100.0f}, {-100.0f, 100.0f}};
    return std::vector<ColorConverter::Range>(static_cast<size_t>(GetComponentCount(kind)), {0.0f, 1.0f});
}

// The kind the engine converts for an editor kind: HSB goes through Lab.
ColorSpace EngineKind(ColorSpace kind) { return kind == Hsb ? Lab : kind; }

// ProfileConverter maps HSB to Lab before asking for a profile, so one missing for an HSB
// conversion is reported as Lab.
const char* ProfileName(ColorSpace kind) {
    switch (kind) {
        case Gray: return "Gray";
        case Rgb: return "RGB";
        case Cmyk: return "CMYK";
        default: return "Lab";
    }
}

// Throws while the converter is being built if the profile or the reader behind it is missing, so
// callers can dereference GetProfile() without a check.
std::shared_ptr<ICCProfile> RequireDefault(ColorSpace kind, int32_t side) {
    std::shared_ptr<ICCProfile> profile = DefaultProfiles::Instance().GetDefaultProfile(kind, side);
    if (!profile || !profile->GetProfile())
        throw std::logic_error(std::string("<KvelColor::ColorConverter> no default ") + ProfileName(kind) +
                               (side == kSourceSide ? " source" : " destination") + " profile");
    return profile;
}

std::shared_ptr<ICCProfile> RequireGenericCmyk() {
    std::shared_ptr<ICCProfile> profile = DefaultProfiles::Instance().GetGenericCmykProfile();
    if (!profile || !profile->GetProfile())
        throw std::logic_error("<KvelColor::ColorConverter> no generic CMYK profile");
    return profile;
}

// Runs `count` pixels through the transform: n source components in, m
// destination components out, the values past n copied behind them.
void RunTransform(IccTransform& transform, int32_t n, int32_t m, Step before, Step after, const float* input,
                  float* output, int32_t stride, int32_t count) {
    // Returns before the cast to size_t, which would turn -1 into a huge pixel count.
    if (count <= 0) return;
    const size_t pixels = static_cast<size_t>(count);
    // The engine takes packed doubles, so the colour values are gathered without the extras: for
    // RGB at stride 5, pixel 2 is read from index 10 and stored at 6. The buffers belong to the
    // transform and are reused, so one converter must not run on two threads at once.
    transform.in.resize(pixels * static_cast<size_t>(n));
    double* in = transform.in.data();
    for (size_t p = 0; p < pixels; ++p) {
        const float* pixel = input + p * static_cast<size_t>(stride);
        double* to = in + p * static_cast<size_t>(n);
        for (int32_t i = 0; i < n; ++i) to[i] = pixel[i];
        if (before == Step::FromNormalisedLab) {
            // Stretches 0 to 1 into L 0 to 100 and a, b -128 to 127: (0.5, 0.5, 1) becomes (50,
            // -0.5, 127).
            to[0] = 100.0 * to[0];
            to[1] = 255.0 * to[1] - 128.0;
            to[2] = 255.0 * to[2] - 128.0;
        } else if (before == Step::FromHsb) {
            // Hue and chroma are saved first because the next lines overwrite their slots. Hue 0,
            // chroma 20, lightness 60 becomes Lab (60, 20, 0).
            const double h = to[0];
            const double c = to[1];
            to[0] = to[2];
            to[1] = c * std::cos(h);
            to[2] = c * std::sin(h);
        }
    }
    // Emptied first, since the count check below takes the whole table to be this call's result.
    transform.out.RemoveAll();
    if (!transform.converter->ConvertPixels(in, count, n, GTable<const GFunction*>(), nullptr, nullptr,
                                            transform.out) ||
        transform.out.Count() != count * m)
        throw std::runtime_error("<KvelColor::ColorConverter> the colour engine converts no values");
    // Output pixels can be wider or narrower than input pixels: RGB to CMYK at stride 4 has one
    // extra value and writes 5 floats per pixel. The output buffer must hold count times this
    // width.
    const int32_t extra = stride - n;
    const int32_t width = m + extra;
    for (size_t p = 0; p < pixels; ++p) {
        const double* from = transform.out.Data() + p * static_cast<size_t>(m);
        float* to = output + p * static_cast<size_t>(width);
        if (after == Step::ToHsb) {
            const float lab[3] = {static_cast<float>(from[0]), static_cast<float>(from[1]),
                                  static_cast<float>(from[2])};
            LabToHsb(lab, to);
        } else {
            for (int32_t i = 0; i < m; ++i) to[i] = static_cast<float>(from[i]);
        }
        // The extras are read from the input after earlier pixels have been written, so the two
        // buffers must not overlap.
        if (extra > 0)
            std::memcpy(to + m, input + p * static_cast<size_t>(stride) + n, static_cast<size_t>(extra) * sizeof(float));
    }
}

// The converter between two explicit profiles.
class GenericConverter : public ColorConverter {
public:
    // Both profiles must have a reader and must outlive the converter: it keeps plain pointers and
    // asks them for their colour spaces on each Convert. No Lab scaling or HSB step is applied to
    // the values.
    GenericConverter(const ICCProfile& source, const ICCProfile& destination, int32_t intent)
        : ColorConverter(source.GetColorSpace(), destination.GetColorSpace()),
          fTransform(*source.GetProfile(), source.GetColorSpace(), *destination.GetProfile(),
                     destination.GetColorSpace(), intent),
          fSource(&source),
          fDestination(&destination) {}

    void Convert(const float* input, float* output, int32_t stride, int32_t count) override {
        RunTransform(fTransform, GetComponentCount(fSource->GetColorSpace()),
                     GetComponentCount(fDestination->GetColorSpace()), Step::None, Step::None, input, output, stride,
                     count);
    }

private:
    IccTransform fTransform;
    const ICCProfile* fSource;
    const ICCProfile* fDestination;
};

bool IsConvertible(ColorSpace kind) { return kind >= Gray && kind <= Lab; }

void RequirePair(ColorSpace from, ColorSpace to) {
    if (!IsConvertible(from) || !IsConvertible(to) || from == to)
        throw std::logic_error("Unimplemented color space.");
}

}  // namespace

int32_t GetComponentCount(ColorSpace kind) {
    static const int32_t kCounts[] = {1, 3, 4, 3, 3, 78};
    // The cast makes a negative kind large, so one comparison rejects both ends before the table
    // is indexed.
    if (static_cast<uint32_t>(kind) > static_cast<uint32_t>(Inks)) throw std::logic_error("Unknown color space");
    return kCounts[kind];
}

// The spaces are made at first use and kept for the process, so a conversion description can hold
// their addresses. HSB has none and throws, which is why ProfileConverter passes kinds through
// EngineKind.
const GCColorSpace& GetEngineColorSpace(ColorSpace kind) {
    switch (kind) {
        case Gray: {
            static const GCDeviceGray gray;
            return gray;
        }
        case Rgb: {
            static const GCDeviceRGB rgb;
            return rgb;
        }
        case Cmyk: {
            static const GCDeviceCMYK cmyk;
            return cmyk;
        }
        case Lab: {
            static const std::unique_ptr<GCLab> lab(GCLab::MakeD50());
            return *lab;
        }
        default: throw std::logic_error("Invalid color space");
    }
}

int32_t GetEngineColorType(ColorSpace kind) {
    switch (kind) {
        case Gray: return GCColorSpace::kGray;
        case Rgb: return GCColorSpace::kRGB;
        case Cmyk: return GCColorSpace::kCMYK;
        case Lab: return GCColorSpace::kLab;
        default: return 0;
    }
}

// Shifts 0 to 3 up to 1 to 4; other numbers, such as 4, become -1.
int32_t GetEngineIntent(int32_t intent) { return intent >= 0 && intent <= 3 ? intent + 1 : -1; }

ColorConverter::ColorConverter(ColorSpace from, ColorSpace to)
    : fSourceRanges(RangesOf(from)), fDestinationRanges(RangesOf(to)) {}

ColorConverter::~ColorConverter() = default;

// The description holds raw pointers, so the profiles are kept as members beside the converter
// made from them. If the managed converter throws a GException, a device converter is made from
// the same description; an exception from that second attempt reaches the caller.
IccTransform::IccTransform(GICCProfileReader& sourceProfile, ColorSpace from, GICCProfileReader& destinationProfile,
                           ColorSpace to, int32_t intent)
    : source(ICCProfile::Copy(sourceProfile)), destination(ICCProfile::Copy(destinationProfile)) {
    GCConversionDescription description;
    description.source.space = &GetEngineColorSpace(from);
    description.source.profile = source.get();
    description.source.renderingIntent = GetEngineIntent(intent);
    description.target = &GetEngineColorSpace(to);
    description.targetProfile = destination.get();
    description.renderingIntent = GetEngineIntent(intent);
    std::shared_ptr<const GCConverterFactory> factory = GCConverterFactory::Installed();
    try {
        converter = factory->MakeManagedConverter(description);
    } catch (const GException&) {
        converter = factory->MakeDeviceConverter(description);
    }
}

IccTransform::~IccTransform() = default;

namespace Private {

template <class Base, ColorSpace From, ColorSpace To>
ProfileConverter<Base, From, To>::ProfileConverter(int32_t intent) : Base(From, To) {
    // The CMYK end of an HSB conversion is the generic CMYK profile.
    const std::shared_ptr<ICCProfile> source =
        From == Cmyk && To == Hsb ? RequireGenericCmyk() : RequireDefault(EngineKind(From), kSourceSide);
    // Lab to CMYK also ends in the generic profile, while CMYK to Lab starts from the default one.
    const std::shared_ptr<ICCProfile> destination = To == Cmyk && (From == Lab || From == Hsb)
                                                        ? RequireGenericCmyk()
                                                        : RequireDefault(EngineKind(To), kDestinationSide);
    fTransform.reset(new IccTransform(*source->GetProfile(), EngineKind(From), *destination->GetProfile(),
                                      EngineKind(To), intent));
}

template <class Base, ColorSpace From, ColorSpace To>
void ProfileConverter<Base, From, To>::Convert(const float* input, float* output, int32_t stride, int32_t count) {
    const Step before = From == Lab ? Step::FromNormalisedLab : From == Hsb ? Step::FromHsb : Step::None;
    RunTransform(*fTransform, GetComponentCount(From), GetComponentCount(To), before,
                 To == Hsb ? Step::ToHsb : Step::None, input, output, stride, count);
}

template <class Base, ColorSpace From, ColorSpace To>
void FormulaConverter<Base, From, To>::Convert(const float* input, float* output, int32_t stride, int32_t count) {
    // Both spaces have three components, so input and output share one stride. Lab is used
    // unscaled here, unlike the Lab input of ProfileConverter.
    const int32_t extra = stride - 3;
    for (int32_t p = 0; p < count; ++p) {
        const float* from = input + static_cast<size_t>(p) * stride;
        float* to = output + static_cast<size_t>(p) * stride;
        if (From == Lab)
            LabToHsb(from, to);
        else
            HsbToLab(from, to);
        if (extra > 0) std::memcpy(to + 3, from + 3, static_cast<size_t>(extra) * sizeof(float));
    }
}

}  // namespace Private

// The template bodies above are visible in this source alone, so each listed converter is
// instantiated here; one left off the list would have no Convert to link against.
#define KVELCOLOR_DEFINE_CONVERTER(Name, Kind, Base, From, To) \
    template class Private::Kind<Base, From, To>;              \
    Name::~Name() = default;
KVELCOLOR_CONVERTERS(KVELCOLOR_DEFINE_CONVERTER)
#undef KVELCOLOR_DEFINE_CONVERTER

std::shared_ptr<ColorConverter> CreateGrayConverter(ColorSpace to, int32_t intent) {
    // Rejects Gray itself and kinds that cannot be converted, so the default branch below can only
    // mean HSB. The sibling functions rely on the same check; in CreateHsbConverter the kind left
    // over is Lab.
    RequirePair(Gray, to);
    switch (to) {
        case Rgb: return std::make_shared<GrayToRgbConverter>(intent);
        case Cmyk: return std::make_shared<GrayToCmykConverter>(intent);
        case Lab: return std::make_shared<GrayToLabConverter>(intent);
        default: return std::make_shared<GrayToHsbConverter>(intent);
    }
}

std::shared_ptr<ColorConverter> CreateRgbConverter(ColorSpace to, int32_t intent) {
    RequirePair(Rgb, to);
    switch (to) {
        case Gray: return std::make_shared<RgbToGrayConverter>(intent);
        case Cmyk: return std::make_shared<RgbToCmykConverter>(intent);
        case Lab: return std::make_shared<RgbToLabConverter>(intent);
        default: return std::make_shared<RgbToHsbConverter>(intent);
    }
}

std::shared_ptr<ColorConverter> CreateCmykConverter(ColorSpace to, int32_t intent) {
    RequirePair(Cmyk, to);
    switch (to) {
        case Gray: return std::make_shared<CmykToGrayConverter>(intent);
        case Rgb: return std::make_shared<CmykToRgbConverter>(intent);
        case Lab: return std::make_shared<CmykToLabConverter>(intent);
        default: return std::make_shared<CmykToHsbConverter>(intent);
    }
}

std::shared_ptr<ColorConverter> CreateHsbConverter(ColorSpace to, int32_t intent) {
    RequirePair(Hsb, to);
    switch (to) {
        case Gray: return std::make_shared<HsbToGrayConverter>(intent);
        case Rgb: return std::make_shared<HsbToRgbConverter>(intent);
        case Cmyk: return std::make_shared<HsbToCmykConverter>(intent);
        default: return std::make_shared<HsbToLabConverter>(intent);
    }
}

std::shared_ptr<ColorConverter> CreateLabConverter(ColorSpace to, int32_t intent) {
    RequirePair(Lab, to);
    switch (to) {
        case Gray: return std::make_shared<LabToGrayConverter>(intent);
        case Rgb: return std::make_shared<LabToRgbConverter>(intent);
        case Cmyk: return std::make_shared<LabToCmykConverter>(intent);
        default: return std::make_shared<LabToHsbConverter>(intent);
    }
}

std::shared_ptr<ColorConverter> CreateConverter(ColorSpace from, ColorSpace to, int32_t intent) {
    switch (from) {
        case Gray: return CreateGrayConverter(to, intent);
        case Rgb: return CreateRgbConverter(to, intent);
        case Cmyk: return CreateCmykConverter(to, intent);
        case Hsb: return CreateHsbConverter(to, intent);
        case Lab: return CreateLabConverter(to, intent);
        default: throw std::logic_error("Unimplemented color space.");
    }
}

// Unlike the overload taking kinds, this accepts equal colour spaces, such as two different RGB
// profiles.
std::shared_ptr<ColorConverter> CreateConverter(const ICCProfile& source, const ICCProfile& destination,
                                                int32_t intent) {
    return std::make_shared<GenericConverter>(source, destination, intent);
}

std::vector<float> RgbToCmyk(float r, float g, float b) {
    const float in[3] = {r, g, b};
    std::vector<float> out(4);
    // Builds a whole converter, profile lookup included, for one pixel, so it is costly inside a
    // loop. Intent 4 reaches the engine as -1.
    RgbToCmykConverter(4).Convert(in, out.data(), 3, 1);
    return out;
}

// The inputs are Lab scaled to 0 to 1, so middle lightness is 0.5 and not 50.
std::vector<float> LabToCmyk(float l, float a, float b) {
    const float in[3] = {l, a, b};
    std::vector<float> out(4);
    LabToCmykConverter(4).Convert(in, out.data(), 3, 1);
    return out;
}

void LabToHsb(const float* lab, float* hsb) {
    const float pi = 3.1415927f;
    const float halfPi = 1.5707964f;
    const float l = lab[0];
    const float a = lab[1];
    const float b = lab[2];
    float h;
    float c;
    // Handling the axes apart avoids a division by zero: Lab (50, 0, -20) gives hue -pi/2 and
    // chroma 20. A neutral colour, with a and b both 0, gets hue pi/2 and chroma 0.
    if (a == 0.0f) {
        h = b < 0.0f ? -halfPi : halfPi;
        c = b < 0.0f ? -b : b;
    } else if (b == 0.0f) {
        h = a > 0.0f ? 0.0f : pi;
        c = a > 0.0f ? a : -a;
    } else {
        // atan covers just the right half-plane, so a negative a needs a half turn added or taken
        // off. For a = -30, b = 40 it gives -0.927, and adding pi makes 2.214; the chroma is 50.
        h = std::atan(b / a);
        if (a < 0.0f && b > 0.0f)
            h += pi;
        else if (a < 0.0f && b < 0.0f)
            h -= pi;
        c = std::hypot(a, b);
    }
    hsb[0] = h;
    hsb[1] = c;
    hsb[2] = l;
}

// Undoes LabToHsb: (2.214, 50, 50) returns to about (50, -30, 40). The inputs are read into locals
// first, so both pointers may name the same array.
void HsbToLab(const float* hsb, float* lab) {
    const float h = hsb[0];
    const float c = hsb[1];
    const float l = hsb[2];
    const float cosine = std::cos(h);
    const float sine = std::sin(h);
    lab[0] = l;
    lab[1] = c * cosine;
    lab[2] = c * sine;
}

}  // namespace KvelColor
