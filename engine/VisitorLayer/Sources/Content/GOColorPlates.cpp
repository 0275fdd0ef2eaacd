/*
 * Finds the plates, named by colorant, that a colour, space, shading or image inks, and passes
 * conversions to process colour on to other code. GOPlatesOfSpace lists all plates of a space; the
 * answer is narrowed where a colour's value, a shading's functions or an image's samples tell
 * more. The search can recurse, since a shading pattern leads to its shading's space and a tiling
 * pattern to the content of its cell. A per-thread list of the patterns being walked stops a cell
 * that leads back to itself. The gathering methods for colours, spaces, shadings and images only
 * add to the caller's table, so results of several calls can be collected in one.
 */
#include "GOColorPlates.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "GAObject.h"
#include "GCColorManipulation.h"
#include "GInStream.h"
#include "GNumerics.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOImageInterface.h"
#include "GOObjectConversion.h"
#include "GOObjectFactory.h"
#include "GOShading.h"
#include "GOShadingColorSpace.h"
#include "GOShadingImp.h"
#include "GOShadingResource.h"
#include "GOSpecialColorSpace.h"
#include "GOTilingColorSpace.h"
#include "GOVGetColorPlates.h"
#include "GOZeroColorants.h"

namespace {

// The plates in plate order are the process colorants.
const char* const (&kGOProcessPlates)[4] = kGOProcessColorantNames;

// The colour-management level of a plate conversion: a fresh level, so the
// settings in force stay, with conversion option 2 on while it lives.
class GOPlateConversionLevel {
public:
    GOPlateConversionLevel() {
        GCColorManipulation& context = GCColorManipulation::Instance();
        // The level is opened before the option is set, so the option lands on the new level.
        context.OpenLevel();
        context.SetOption(kOption, true);
    }
    ~GOPlateConversionLevel() {
        GCColorManipulation& context = GCColorManipulation::Instance();
        // Undone in reverse order: the option is cleared while its level is still open.
        context.SetOption(kOption, false);
        context.CloseLevel();
    }
    // A copy would close the same level a second time, so copying is ruled out.
    GOPlateConversionLevel(const GOPlateConversionLevel&) = delete;
    GOPlateConversionLevel& operator=(const GOPlateConversionLevel&) = delete;

private:
    static constexpr int32_t kOption = 2;
};

// The coloured tiling patterns whose cells are being walked: a cell that
// paints with its own pattern, directly or through others, is walked once.
thread_local std::vector<GOColorSpaceResource*> gGOPatternsWalked;

// Compared within the engine's tolerance, so a tint that differs from zero by rounding alone does
// not ink a plate.
bool GOPlateIsZero(double value) {
    const GEngineTolerance tolerance = GGetEngineTolerance();
    return GIsEqualDouble(value, 0.0, tolerance.tolerance, tolerance.relative);
}

bool GOPlateIsWhite(double value) {
    const GEngineTolerance tolerance = GGetEngineTolerance();
    return GIsEqualDouble(value, 1.0, tolerance.tolerance, tolerance.relative);
}

// With `append` a name may occur more than once in the table; without it a name already there is
// not added again.
void GOPlateAdd(GTable<GBuffer>& plates, const GBuffer& name, bool append) {
    if (append)
        plates.Append(name);
    else
        plates.AddUnique(name);
}

void GOPlatesAddAll(GTable<GBuffer>& plates, const GTable<GBuffer>& names, bool append) {
    for (int32_t i = 0; i < names.Count(); ++i) GOPlateAdd(plates, names[i], append);
}

void GOProcessPlateNames(GTable<GBuffer>& out) {
    for (const char* name : kGOProcessPlates) out.Append(GBuffer(name));
}

// The plates a space has (every colorant), into `out` in order.
void GOPlatesOfSpace(GOColorSpaceResource* space, GTable<GBuffer>& out) {
    if (!space) return;
    // Handled before the underlying space is looked up, because the plates come from the shading's
    // own space. Asking for all of them keeps this a list of what the space has, not of what the
    // shading uses.
    if (space->GetColorSpaceType() == GOColorSpaceResource::kShadingPattern) {
        auto* pattern = dynamic_cast<GOShadingColorSpace*>(space);
        GOColorPlates::OfShading(pattern ? pattern->GetShading() : nullptr, out, true, true);
        return;
    }
    GOColorSpaceResource* base = GOGetUnderlyingSpace(space);
    // A chain of bases that comes back on itself paints nothing.
    if (!base) return;
    switch (base->GetColorSpaceType()) {
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN:
            if (auto* special = dynamic_cast<GOSpecialColorSpace*>(base)) special->GetColorantNames(out);
            return;
        case GOColorSpaceResource::kDeviceCMYK: GOProcessPlateNames(out); return;
        case GOColorSpaceResource::kDeviceGray: out.Append(GBuffer("Black")); return;
        case GOColorSpaceResource::kTilingPattern: {
            auto* pattern = dynamic_cast<GOTilingColorSpace*>(base);
            if (!pattern) return;
            // If pattern A paints with B and B paints with A, the list holds A and B when A comes
            // up again, and that inner A adds nothing.
            if (std::find(gGOPatternsWalked.begin(), gGOPatternsWalked.end(), base) != gGOPatternsWalked.end())
                return;
            GOContent* content = pattern->GetContent();
            if (!content) return;
            gGOPatternsWalked.push_back(base);
            try {
                // The visitor gathers into the same table, so the plates of the cell follow those
                // already found.
                GOVGetColorPlates gather(out);
                content->Accept(gather);
            } catch (...) {
                // Without this an exception would leave the pattern listed, and later searches on
                // this thread would take it for one still being walked.
                gGOPatternsWalked.pop_back();
                throw;
            }
            gGOPatternsWalked.pop_back();
            return;
        }
        // A space of any other type is taken to ink all four process plates.
        default: GOProcessPlateNames(out); return;
    }
}

// In these spaces component i belongs to plate i of the list GOPlatesOfSpace gives, so values,
// functions or samples can be matched to plates by index.
bool GOIsSampledPlateSpace(int32_t type) {
    return type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN ||
           type == GOColorSpaceResource::kDeviceCMYK || type == GOColorSpaceResource::kDeviceGray;
}

// Reads `bits`-wide samples of rows `perRow` samples long, rows padded to
// whole bytes, a block of bytes at a time.
class GOPlateSampleReader {
public:
    GOPlateSampleReader(GInStream& stream, int32_t bits, int64_t perRow)
        : fStream(stream), fBits(bits), fPerRow(perRow) {}

    // False at the end of the data.
    bool Next(uint32_t& sample) {
        // At the start of a new row the bits left in the last byte are padding and are dropped. A
        // row of three 1-bit samples uses three bits of its byte and skips five.
        if (fInRow == fPerRow) {
            fInRow = 0;
            fBitsLeft = 0;
        }
        sample = 0;
        // Gathers the sample from its high bits down, across byte borders if need be. For 12-bit
        // samples the bytes AB CD EF give ABC, from all of AB and the top half of CD, then DEF.
        for (int32_t need = fBits; need > 0;) {
            if (fBitsLeft == 0) {
                if (!NextByte(fByte)) return false;
                fBitsLeft = 8;
            }
            const int32_t take = std::min(need, fBitsLeft);
            const uint32_t part = (fByte >> (fBitsLeft - take)) & ((1u << take) - 1u);
            sample = (sample << take) | part;
            fBitsLeft -= take;
            need -= take;
        }
        ++fInRow;
        return true;
    }

private:
    bool NextByte(uint32_t& out) {
        // Refills the block only when it is used up. A read that gives nothing ends the data, and
        // a sample begun but not completed is then reported as missing.
        if (fAt >= fBlock.Length()) {
            fAt = 0;
            if (fStream.Read(fBlock, 4096) <= 0 || fBlock.Length() == 0) return false;
        }
        // The cast keeps bytes of 0x80 and above from turning negative and filling the upper bits
        // of the result.
        out = static_cast<unsigned char>(fBlock.CString()[fAt++]);
        return true;
    }

    GInStream& fStream;
    int32_t fBits;
    int64_t fPerRow;
    int64_t fInRow = 0;
    GBuffer fBlock;
    int32_t fAt = 0;
    uint32_t fByte = 0;
    int32_t fBitsLeft = 0;
};

}  // namespace

void GOColorPlates::OfColorSpace(GOColorSpaceResource* space, GTable<GBuffer>& plates, bool append, bool) {
    // Gathered apart first, because GOPlatesOfSpace adds without regard to duplicates, while
    // `append` decides here whether they may enter the caller's table. The unnamed last parameter
    // has no effect.
    GTable<GBuffer> found;
    GOPlatesOfSpace(space, found);
    GOPlatesAddAll(plates, found, append);
}

void GOColorPlates::OfColor(const GOColorSpec& color, GTable<GBuffer>& plates, bool all) {
    if (!color.HasColorSpace()) return;
    // Without a value there is nothing to judge by, so all plates of the space are taken.
    if (!color.GetValue()) {
        OfColorSpace(color.GetColorSpace(), plates, false, all);
        return;
    }
    // Pattern colours become colours of their underlying space, Indexed
    // values their table entries; a pattern that paints itself leaves a
    // colour without value.
    std::unique_ptr<GOColorSpec> resolved(new GOColorSpec(color));
    // At most eight turns, so spaces that keep leading to one another cannot hold the loop. A
    // colour still unresolved after that reaches the switch below and takes its default, the four
    // process plates.
    for (int32_t depth = 0; depth < 8 && resolved && resolved->GetValue(); ++depth) {
        GOColorSpaceResource* space = resolved->GetColorSpace();
        const int32_t type = space ? space->GetColorSpaceType() : 0;
        if (type == GOColorSpaceResource::kUncoloredTilingPattern) {
            GOColorSpaceResource* under = GOGetUnderlyingSpace(space);
            if (!under) return;
            // The new colour is built from a clone of the value before reset deletes the old
            // colour, so nothing is read from a deleted object.
            resolved.reset(new GOColorSpec(under, resolved->GetValue()->Clone()));
        } else if (type == GOColorSpaceResource::kIndexed) {
            // A null result ends the loop, and the check after it then returns without adding a
            // plate.
            resolved.reset(resolved->GetBaseColor());
        } else if (type == GOColorSpaceResource::kShadingPattern) {
            // Made without a value on purpose: that ends the loop and sends the space to
            // OfColorSpace below.
            resolved.reset(new GOColorSpec(space));
        } else {
            break;
        }
    }
    if (!resolved || !resolved->HasColorSpace()) return;
    GOColorSpaceResource* space = resolved->GetColorSpace();
    if (!resolved->GetValue()) {
        OfColorSpace(space, plates, false, all);
        return;
    }
    GTable<double> components;
    resolved->GetValue()->AppendComponents(components);
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN: {
            auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
            if (!special) return;
            GTable<GBuffer> names;
            special->GetColorantNames(names);
            for (int32_t i = 0; i < names.Count(); ++i) {
                // A colorant without a component counts as tint 0. A DeviceN colour of Cyan and
                // Orange with the values 0 and 0.4 adds Orange alone, or both when `all` is set.
                const double tint = i < components.Count() ? components[i] : 0.0;
                if (all || !GOPlateIsZero(tint)) plates.AddUnique(names[i]);
            }
            return;
        }
        case GOColorSpaceResource::kDeviceCMYK:
            for (int32_t i = 0; i < 4; ++i) {
                const double ink = i < components.Count() ? components[i] : 0.0;
                if (all || !GOPlateIsZero(ink)) plates.AddUnique(GBuffer(kGOProcessPlates[i]));
            }
            return;
        case GOColorSpaceResource::kDeviceGray:
            // Gray is additive, so the value without ink is 1 and not 0. A gray colour with no
            // components is counted as inking Black.
            if (all || components.Count() == 0 || !GOPlateIsWhite(components[0])) plates.AddUnique(GBuffer("Black"));
            return;
        default:
            // The components do not map onto plates here, so all four are added whatever the
            // values are.
            for (const char* name : kGOProcessPlates) plates.AddUnique(GBuffer(name));
            return;
    }
}

void GOColorPlates::OfShading(GOShadingResource* shading, GTable<GBuffer>& plates, bool append, bool all,
                              int32_t option) {
    if (!shading) return;
    GOColorSpaceResource* space = shading->GetColorSpace();
    GTable<GBuffer> found;
    GOPlatesOfSpace(space, found);
    GOShadingImp* imp = shading->GetImp();
    const int32_t type = space ? space->GetColorSpaceType() : 0;
    // The test uses the shading's own space, not the one beneath it, so a shading in an Indexed
    // space gets the full list.
    if (!all && imp && GOIsSampledPlateSpace(type)) {
        // The functions are loaded before they are counted; a shading that has none falls through
        // to the full list.
        imp->LoadFunctions();
        if (imp->GetFunctionCount() > 0) {
            GTable<char> used;
            imp->GetUsedComponents(used, option != 0);
            // Bounded by the shorter table and run from the last component to the first. If Cyan
            // and Black are used, Black is added before Cyan, the reverse of the order in which
            // the full list is added.
            for (int32_t i = std::min(used.Count(), found.Count()) - 1; i >= 0; --i)
                if (used[i]) GOPlateAdd(plates, found[i], append);
            // Returns even when no component is used, so such a shading adds no plates.
            return;
        }
    }
    GOPlatesAddAll(plates, found, append);
}

void GOColorPlates::OfShadingObject(GOShading* shading, GTable<GBuffer>& plates, bool all) {
    if (shading) OfShading(shading->GetShadingResource(), plates, false, all, 0);
}

void GOColorPlates::OfImage(GOImageInterface* image, GTable<GBuffer>& plates, bool all) {
    if (!image) return;
    // A mask has no colours of its own; it paints with the current mask colour, so that colour is
    // judged in place of samples.
    if (image->IsImageMask()) {
        GOColorSpec mask(image->GetMaskColor());
        // The value may be held apart from the colour; it is cloned, so the mask colour gets a
        // value of its own.
        if (!mask.GetValue() && image->GetMaskColorValue())
            mask.SetValue(image->GetMaskColorValue()->Clone());
        OfColor(mask, plates, all);
        return;
    }
    GOColorSpaceResource* space = image->GetColorSpace();
    GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
    GTable<GBuffer> found;
    GOPlatesOfSpace(space, found);
    const int32_t type = base ? base->GetColorSpaceType() : 0;
    // Only the image's own samples tell which plates an image of these
    // spaces inks; an Indexed image is judged by its whole palette's space.
    if (!GOIsSampledPlateSpace(type) || space != base) {
        GOPlatesAddAll(plates, found, false);
        return;
    }
    const int32_t components = found.Count();
    // A plate is open while it is not known to be inked. Plates already in the caller's table
    // start closed, since finding them again would add nothing.
    std::vector<bool> open(static_cast<size_t>(components), true);
    int32_t openCount = 0;
    for (int32_t i = 0; i < components; ++i) {
        if (plates.Find(found[i]) >= 0)
            open[static_cast<size_t>(i)] = false;
        else
            ++openCount;
    }
    const int32_t bits = image->GetBitsPerComponent();
    int32_t width = 0, height = 0;
    image->GetSize(width, height);
    // With no plate open the samples need not be read at all. The limits on `bits` also keep the
    // shift that gives the largest sample within 32 bits.
    if (openCount == 0 || components == 0 || width <= 0 || height <= 0 || bits < 1 || bits > 16) return;
    std::unique_ptr<GInStream> samples(image->GetSampleStream(false));
    if (!samples) return;
    GTable<double> decode;
    image->GetDecode(decode);
    const double maxSample = static_cast<double>((1u << bits) - 1u);
    // The decoded value that leaves paper bare: 1 for additive gray, 0 for inks.
    const double noInk = type == GOColorSpaceResource::kDeviceGray ? 1.0 : 0.0;
    // Widened before multiplying, so a wide image with many components does not overflow 32 bits.
    GOPlateSampleReader reader(*samples, bits, static_cast<int64_t>(width) * components);
    const int64_t pixels = static_cast<int64_t>(width) * height;
    // Stops as soon as every plate has been found, so an image that inks all of them in its first
    // pixel is read no further.
    for (int64_t pixel = 0; pixel < pixels && openCount > 0; ++pixel) {
        for (int32_t c = 0; c < components; ++c) {
            uint32_t sample = 0;
            // Data shorter than the image's size ends the search, and the plates found so far
            // stay.
            if (!reader.Next(sample)) return;
            // Skipped only after the sample has been read, because the reader must step over it to
            // stay in line with the components.
            if (!open[static_cast<size_t>(c)]) continue;
            // Each component takes its own pair of decode values, or 0 to 1 where the pair is
            // missing. With the pair 1 and 0, an 8-bit sample of 255 gives 1 + 255 * (0 - 1) / 255
            // = 0, which is no ink on a CMYK plate.
            const double low = 2 * c + 1 < decode.Count() ? decode[2 * c] : 0.0;
            const double high = 2 * c + 1 < decode.Count() ? decode[2 * c + 1] : 1.0;
            const double value = low + sample * (high - low) / maxSample;
            // An exact comparison, unlike the tolerance used for single colours: a gray sample of
            // 254 out of 255 already inks Black.
            if (value != noInk) {
                open[static_cast<size_t>(c)] = false;
                --openCount;
                plates.AddUnique(found[c]);
            }
        }
    }
}

void GOColorPlates::IdleOfColor(const GOColorSpec& color, GTable<GBuffer>& plates) { GetZeroColorants(color, plates); }

void GOColorPlates::IdleOfImage(GOImageInterface* image, GTable<GBuffer>& plates) { GetZeroColorants(image, plates); }

void GOColorPlates::IdleOfShading(GOShadingResource* shading, GTable<GBuffer>& plates, int32_t option) {
    // Any option other than 0 turns the flag on, as in OfShading.
    GetZeroColorants(shading, option != 0, plates);
}

GSharedObject<GOColorSpaceResource> GOColorPlates::SwitchOff(GOColorSpaceResource* space,
                                                            const GTable<GBuffer>& plates) {
    return MakeZeroColorantsNone(space, plates);
}

bool GOColorPlates::HasEqualComponents(const GOColorSpec& color) { return IsNeutral(color); }

bool GOColorPlates::ConvertObject(GOColorSpaceResource* target, GOObject* object) {
    GOPlateConversionLevel level;
    // The leading :: picks the free function, which takes the object first. Without it the name
    // would resolve to this class's own method. The level above stays open until the conversion
    // has returned.
    return ::ConvertObject(object, target);
}

GSharedObject<GOColorSpaceResource> GOColorPlates::ConvertColorSpace(GOColorSpaceResource* target,
                                                                     GOColorSpaceResource* source) {
    // Lives to the end of the method, so the new space is also created under the plate conversion
    // settings.
    GOPlateConversionLevel level;
    const GAObject converted = ::ConvertColorSpace(target, source);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // A conversion that gives no object or a null one, or a missing factory, yields a null space,
    // which the caller must check for.
    if (!converted.IsValid() || converted.GetType() == kGANull || !factory) return nullptr;
    return GSharedObject<GOColorSpaceResource>(factory->CreateColorSpace(converted, true));
}

GOColorSpaceResource* GOColorPlates::ProcessDeviceNSpace(const GADoc& document) {
    return fProcess.GetProcessSpace(document);
}

GOColorSpaceResource* GOColorPlates::DeviceCMYKSpace() { return ProcessDeviceNConversions::GetDeviceCMYKSpace(); }

GSharedObject<GOShadingResource> GOColorPlates::ShadingToProcess(GOShadingResource* shading, bool switchOff) {
    // The caller chooses only whether to switch off; the last argument is fixed to true.
    return fProcess.ShadingToProcess(shading, switchOff, true);
}

bool GOColorPlates::ImageToProcess(GOImageInterface* image, bool switchOff) {
    return fProcess.ImageToProcess(image, switchOff);
}
