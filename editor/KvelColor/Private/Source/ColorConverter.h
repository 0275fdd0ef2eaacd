#pragma once
// Converters between the editor's colour-space kinds. Device kinds and Lab
// convert through the colour engine with the default profiles at both ends;
// HSB is cylindrical Lab (hue angle in radians, chroma, lightness).
//
// Lab values reach the Lab-to-device converters normalised (L / 100,
// (a + 128) / 255, (b + 128) / 255); every other converter takes and gives
// native Lab.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ColorSpace.h"
#include "GTable.h"

class GCConverter;
class GICCProfileReader;

namespace KvelColor {

class ICCProfile;

// The engine's intent of a converter's intent: 0 to 3 give 1 to 4, any
// other value -1 (the engine's choice).
int32_t GetEngineIntent(int32_t intent);

class ColorConverter {
public:
    using Range = std::pair<float, float>;

    virtual ~ColorConverter();
    ColorConverter(const ColorConverter&) = delete;
    ColorConverter& operator=(const ColorConverter&) = delete;

    // `count` pixels of `stride` floats, the source's components first;
    // each output pixel is the destination's components followed by the
    // input pixel's values past the source's components.
    virtual void Convert(const float* input, float* output, int32_t stride, int32_t count) = 0;

    int32_t GetSourceComponentCount() const { return static_cast<int32_t>(fSourceRanges.size()); }
    int32_t GetDestinationComponentCount() const { return static_cast<int32_t>(fDestinationRanges.size()); }
    const std::vector<Range>& GetSourceRanges() const { return fSourceRanges; }
    const std::vector<Range>& GetDestinationRanges() const { return fDestinationRanges; }

protected:
    ColorConverter(ColorSpace from, ColorSpace to);

private:
    std::vector<Range> fSourceRanges;
    std::vector<Range> fDestinationRanges;
};

// The colour engine's transform between two profiles, with its buffers.
struct IccTransform {
    IccTransform(GICCProfileReader& source, ColorSpace from, GICCProfileReader& destination, ColorSpace to,
                 int32_t intent);
    ~IccTransform();

    // Private copies: the engine's converter may refer to its profiles.
    std::unique_ptr<GICCProfileReader> source;
    std::unique_ptr<GICCProfileReader> destination;
    std::shared_ptr<GCConverter> converter;
    std::vector<double> in;
    GTable<double> out;
};

class CmykConverter : public ColorConverter {
protected:
    using ColorConverter::ColorConverter;
};
class GrayConverter : public ColorConverter {
protected:
    using ColorConverter::ColorConverter;
};
class HsbConverter : public ColorConverter {
protected:
    using ColorConverter::ColorConverter;
};
class LabConverter : public ColorConverter {
protected:
    using ColorConverter::ColorConverter;
};
class RgbConverter : public ColorConverter {
protected:
    using ColorConverter::ColorConverter;
};

namespace Private {

// What a profile converter does around the engine's transform.
enum class Step { None, FromNormalisedLab, FromHsb, ToHsb };

// A converter through the engine between the default profiles of its kinds.
template <class Base, ColorSpace From, ColorSpace To>
class ProfileConverter : public Base {
public:
    explicit ProfileConverter(int32_t intent);
    void Convert(const float* input, float* output, int32_t stride, int32_t count) override;

private:
    std::unique_ptr<IccTransform> fTransform;
};

// A converter by the formulas between HSB and Lab.
template <class Base, ColorSpace From, ColorSpace To>
class FormulaConverter : public Base {
public:
    explicit FormulaConverter(int32_t) : Base(From, To) {}
    void Convert(const float* input, float* output, int32_t stride, int32_t count) override;
};

}  // namespace Private

// The twenty converters: name, kind, base, source and destination space.
#define KVELCOLOR_CONVERTERS(X) \
    X(CmykToGrayConverter, ProfileConverter, CmykConverter, Cmyk, Gray) \
    X(CmykToRgbConverter, ProfileConverter, CmykConverter, Cmyk, Rgb) \
    X(CmykToLabConverter, ProfileConverter, CmykConverter, Cmyk, Lab) \
    X(CmykToHsbConverter, ProfileConverter, CmykConverter, Cmyk, Hsb) \
    X(GrayToRgbConverter, ProfileConverter, GrayConverter, Gray, Rgb) \
    X(GrayToCmykConverter, ProfileConverter, GrayConverter, Gray, Cmyk) \
    X(GrayToLabConverter, ProfileConverter, GrayConverter, Gray, Lab) \
    X(GrayToHsbConverter, ProfileConverter, GrayConverter, Gray, Hsb) \
    X(RgbToGrayConverter, ProfileConverter, RgbConverter, Rgb, Gray) \
    X(RgbToCmykConverter, ProfileConverter, RgbConverter, Rgb, Cmyk) \
    X(RgbToLabConverter, ProfileConverter, RgbConverter, Rgb, Lab) \
    X(RgbToHsbConverter, ProfileConverter, RgbConverter, Rgb, Hsb) \
    X(LabToGrayConverter, ProfileConverter, LabConverter, Lab, Gray) \
    X(LabToRgbConverter, ProfileConverter, LabConverter, Lab, Rgb) \
    X(LabToCmykConverter, ProfileConverter, LabConverter, Lab, Cmyk) \
    X(LabToHsbConverter, FormulaConverter, LabConverter, Lab, Hsb) \
    X(HsbToGrayConverter, ProfileConverter, HsbConverter, Hsb, Gray) \
    X(HsbToRgbConverter, ProfileConverter, HsbConverter, Hsb, Rgb) \
    X(HsbToCmykConverter, ProfileConverter, HsbConverter, Hsb, Cmyk) \
    X(HsbToLabConverter, FormulaConverter, HsbConverter, Hsb, Lab)
#define KVELCOLOR_DECLARE_CONVERTER(Name, Kind, Base, From, To)                 \
    class Name : public Private::Kind<Base, From, To> {                         \
    public:                                                                      \
        explicit Name(int32_t intent) : Private::Kind<Base, From, To>(intent) {} \
        ~Name() override;                                                        \
    };
KVELCOLOR_CONVERTERS(KVELCOLOR_DECLARE_CONVERTER)
#undef KVELCOLOR_DECLARE_CONVERTER

// Factories: a source kind outside the five, a destination equal to it or
// outside the five throw std::logic_error "Unimplemented color space.".
// A default profile that cannot be had throws std::logic_error naming it.
std::shared_ptr<ColorConverter> CreateConverter(ColorSpace from, ColorSpace to, int32_t intent);
std::shared_ptr<ColorConverter> CreateGrayConverter(ColorSpace to, int32_t intent);
std::shared_ptr<ColorConverter> CreateRgbConverter(ColorSpace to, int32_t intent);
std::shared_ptr<ColorConverter> CreateCmykConverter(ColorSpace to, int32_t intent);
std::shared_ptr<ColorConverter> CreateHsbConverter(ColorSpace to, int32_t intent);
std::shared_ptr<ColorConverter> CreateLabConverter(ColorSpace to, int32_t intent);
// Between two profiles, which the caller keeps alive as long as the
// converter; their kinds are the profiles' colour spaces.
std::shared_ptr<ColorConverter> CreateConverter(const ICCProfile& source, const ICCProfile& destination,
                                                int32_t intent);

// One colour, through a converter of intent 4 made for the call.
std::vector<float> RgbToCmyk(float r, float g, float b);
// From normalised Lab.
std::vector<float> LabToCmyk(float l, float a, float b);

// The formulas, in single precision: (h, C, L) from (L, a, b) with h in
// (-pi, pi], and back.
void LabToHsb(const float* lab, float* hsb);
void HsbToLab(const float* hsb, float* lab);

}  // namespace KvelColor
