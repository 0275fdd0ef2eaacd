#pragma once
// Conversion of single colours (a fill colour, a mask colour, a colour-key
// limit, a spot colour's solid) into another colour space through the colour
// engine, with the profiles, device link, rendering intent and graphics-state
// functions of the object being converted: the general conversion, its form
// for spot-colour targets (a tint found by comparing lightness), the front
// end for images, and the conversions to and from CIE XYZ.
//
// Every conversion asks the installed converter factory for its converter;
// the colour engine keeps its transforms between calls, so converting many
// colours between the same spaces builds one transform.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GOConversionSettings.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOElement;
class GBuffer;

// A converted colour; `owned` tells whether the holder deletes it.
struct GOConversionResult {
    bool owned = false;
    GOColorSpec* color = nullptr;

    GOConversionResult() = default;
    GOConversionResult(GOColorSpec* made, bool own) : owned(own), color(made) {}
    GOConversionResult(GOConversionResult&& other) noexcept;
    GOConversionResult& operator=(GOConversionResult&& other) noexcept;
    GOConversionResult(const GOConversionResult&) = delete;
    GOConversionResult& operator=(const GOConversionResult&) = delete;
    ~GOConversionResult();

    bool IsEmpty() const { return color == nullptr; }
    // Hands the colour over (a copy when it is not owned); null when empty.
    GOColorSpec* Release();
};

// The colour in `target`; empty for a coloured pattern colour, a colour or
// target without an engine space, and a conversion that fails. `changed`
// tells whether the values went through a conversion (always for a
// Separation or DeviceN colour). Missing profiles under `strict` raise the
// missing-profile errors.
GOConversionResult ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target,
                                const GOConversionSettings& settings, bool& changed);
GOConversionResult ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target,
                                const GOConversionSettings& settings);
GOConversionResult ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target, int32_t category,
                                int32_t sourceFlag, bool strict, int32_t renderingIntent);
GOConversionResult ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target, int32_t category,
                                int32_t sourceFlag, bool strict, int32_t renderingIntent, bool& changed);

// For a Separation target (or a DeviceN target of one colorant): the tint
// of the spot colour that matches the colour's lightness, measured against
// `lab` (a Lab space) when it is given, else as gray. Empty for other
// targets. The tint is kept in the target's value range.
GOConversionResult ConvertToSeparationTint(const GOColorSpec& color, GOColorSpaceResource* target,
                                           GOColorSpaceResource* lab, const GOConversionSettings& settings,
                                           bool& changed);

// The settings of the image's samples or, for an image mask, of its colour:
// the context's stack and intent, else the intent the image names, and the
// functions of its graphics state. Without an image, those of images in
// general.
GOConversionSettings ImageConversionSettings(GOElement* image);

// The settings of a colour of `element` (of objects in general without
// one): category and source flag as given, colour-managed when the
// context manages the category, the innermost intent the context sets,
// else the element's own, and the element's transfer, undercolour-removal
// and black-generation functions.
GOConversionSettings ElementConversionSettings(GOElement* element, int32_t category, int32_t sourceFlag);

// The conversion of a colour of an image (its mask colour, a colour-key
// limit, its matte) under the settings of the image's graphics state;
// `changed` may be null.
GOConversionResult ConvertImageColor(GOElement* image, const GOColorSpec& color, GOColorSpaceResource* target,
                                     GOColorSpaceResource* lab, bool* changed);

// The colour in CIE XYZ (D50, Y of white 1); false when it cannot be
// converted.
bool ConvertToXYZ(const GOColorSpec& color, double xyz[3]);
// An XYZ value in `target`: the result holds an n-component value; empty
// when the target has no engine space or the conversion fails.
GOConversionResult ConvertFromXYZ(const double xyz[3], GOColorSpaceResource* target);

// The uncoloured tiling pattern space `pattern` with its colours given in
// `space` instead: the same pattern, written into the pattern space's
// document. Null when the factory makes no space of it.
GOColorSpaceResource* UncoloredPatternOver(GOColorSpaceResource* pattern, GOColorSpaceResource* space);
// The space the colours of an uncoloured tiling pattern space are given in,
// past the [/Pattern base] space the content selected; null for other
// spaces.
GOColorSpaceResource* UncoloredPatternBase(GOColorSpaceResource* pattern);

// Installs (or removes) these conversions as the rendering tools' colour
// services: the rendering layer's start does it.
void InstallRenderingColorServices(bool install);

// While one lives, the conversions described on its thread (colours and
// rasters alike) are recorded in it: each pair of colour models once, with
// how it was converted. Records nest; the innermost one records.
class GOCCConversionRecord {
public:
    struct Entry {
        std::string source;  // the model: "Gray", "RGB", "CMYK", "Lab", ...
        std::string target;
        // Through ICC profiles (or the calibration of a calibrated space);
        // otherwise by the device formulas.
        bool managed = false;
        // Each side's profile as it was chosen: its description and where
        // it came from; empty for a side converted by its own calibration.
        std::string sourceProfile;
        std::string targetProfile;
        bool deviceLink = false;
        bool operator==(const Entry& other) const;
    };

    GOCCConversionRecord();
    ~GOCCConversionRecord();
    GOCCConversionRecord(const GOCCConversionRecord&) = delete;
    GOCCConversionRecord& operator=(const GOCCConversionRecord&) = delete;

    const std::vector<Entry>& GetEntries() const { return fEntries; }
    // The entries in words, "; " between them, such as "RGB to CMYK
    // through the ICC profiles sRGB (colour-management settings) and
    // Coated FOGRA39 (output intent)" or "Gray to CMYK by the device
    // formulas"; empty when nothing was converted.
    std::string Describe() const;

    // Records a conversion in the thread's innermost record, if any.
    static void Note(const Entry& entry);

private:
    std::vector<Entry> fEntries;
    GOCCConversionRecord* fOuter;
};
