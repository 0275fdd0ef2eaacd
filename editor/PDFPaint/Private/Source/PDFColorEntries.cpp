// PDF colours and colour spaces as ink-value entries of the colour manager.
#include <algorithm>
#include <memory>

#include "CodedError.h"
#include "ColorConverter.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODeviceNSpace.h"
#include "GOICCSpace.h"
#include "GOIndexedSpace.h"
#include "GOSeparationSpace.h"
#include "GOTintValue.h"
#include "GStreamUtilities.h"
#include "GTable.h"
#include "ICCProfile.h"
#include "PDFColorManager.h"

namespace {

using Space = GOColorSpaceResource;

// Thrown for spaces that have no ink form here, and also for broken ones, such as an Indexed space
// without a base.
constexpr uint32_t kUnsupportedSpace = 0x10;
// Raised only by EntryForColorSpace, for CalRGB and CalGray. EntryForColor converts colours of
// those spaces to CMYK instead.
constexpr uint32_t kAdditiveCalibrated = 0xC0;
// Indexed and ICC-based spaces lead to their bases in a step or two; a
// longer chain is malformed.
constexpr int kMaxSpaceDepth = 8;

// Depends on the order of the enumeration: every type from kShadingPattern upwards counts as a
// pattern, so a new type placed after it would too.
bool IsPattern(int32_t type) { return type >= Space::kShadingPattern; }

// "Cyan" or "cyan" and so on: the process inks' positions; -1 otherwise.
int32_t ProcessPosition(const GBuffer& name) {
    // The row number is the ink's position in an entry's values, so the order of the rows must not
    // change.
    static const char* const kNames[4][2] = {
        {"Cyan", "cyan"}, {"Magenta", "magenta"}, {"Yellow", "yellow"}, {"Black", "black"}};
    for (int32_t i = 0; i < 4; ++i)
        if (name == GBuffer(kNames[i][0]) || name == GBuffer(kNames[i][1])) return i;
    return -1;
}

// Only these two spellings match; any other, such as "ALL", is treated as an ordinary colorant
// name.
bool IsAll(const GBuffer& name) { return name == GBuffer("All") || name == GBuffer("all"); }
bool IsNone(const GBuffer& name) { return name == GBuffer("None") || name == GBuffer("none"); }

GTable<double> Components(const GOColorValue& value) {
    GTable<double> out;
    value.AppendComponents(out);
    return out;
}

// A colour with too few components reads as if the rest were 0, so callers need not check the
// count. Negative positions are not caught.
double At(const GTable<double>& values, int32_t i) { return i < values.Count() ? values[i] : 0.0; }

// One colour through a converter of the editor's colour library.
void Convert(KvelColor::ColorConverter& converter, const GTable<double>& components, double cmyk[4]) {
    // At most four inputs are filled, whatever the converter reports, to stay inside the array.
    // Both arrays start at zero, so channels that are not filled read as 0.
    float in[4] = {0, 0, 0, 0}, out[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const int32_t n = std::min<int32_t>(converter.GetSourceComponentCount(), 4);
    for (int32_t i = 0; i < n; ++i) in[i] = static_cast<float>(At(components, i));
    converter.Convert(in, out, n, 1);
    for (int i = 0; i < 4; ++i) cmyk[i] = out[i];
}

// The CMYK of a colour of a device, CIE-based or ICC-based space (the
// alternate of a spot colorant).
void ToCMYK(Space* space, const GTable<double>& c, double cmyk[4]) {
    // Reached from EntryForColor only with device, calibrated or Lab colours, because it has
    // already replaced an ICC-based space by its alternate. The ICC case therefore serves the
    // alternates of spot colorants.
    switch (space->GetColorSpaceType()) {
        case Space::kDeviceCMYK:
            for (int i = 0; i < 4; ++i) cmyk[i] = At(c, i);
            return;
        case Space::kDeviceGray:
        case Space::kCalGray:
            cmyk[0] = cmyk[1] = cmyk[2] = 0;
            // Gray counts light and ink is its complement, so gray 0.25 becomes 0.75 black with no
            // other ink. CalGray is handled like DeviceGray, without its calibration.
            cmyk[3] = 1 - At(c, 0);
            return;
        case Space::kDeviceRGB:
        case Space::kCalRGB: {
            const std::vector<float> out = KvelColor::RgbToCmyk(static_cast<float>(At(c, 0)), static_cast<float>(At(c, 1)),
                                                                static_cast<float>(At(c, 2)));
            for (int i = 0; i < 4; ++i) cmyk[i] = i < static_cast<int>(out.size()) ? out[i] : 0;
            return;
        }
        case Space::kLab: {
            // Brings the Lab ranges to 0 to 1 for the library: L from 0 to 100, a and b from −128
            // to 127. A neutral a of 0 becomes 128 / 255, about 0.502.
            const std::vector<float> out =
                KvelColor::LabToCmyk(static_cast<float>(At(c, 0) / 100), static_cast<float>((At(c, 1) + 128) / 255),
                                     static_cast<float>((At(c, 2) + 128) / 255));
            for (int i = 0; i < 4; ++i) cmyk[i] = i < static_cast<int>(out.size()) ? out[i] : 0;
            return;
        }
        case Space::kICCBased: {
            auto* icc = dynamic_cast<GOICCSpace*>(space);
            // The stream is owned here and released on every way out, including the throws. A
            // failed cast and a missing stream end in the same error.
            std::unique_ptr<GInStream> stream(icc ? icc->GetProfileStream() : nullptr);
            if (!stream) throw PDFPaintError(kUnsupportedSpace);
            GBuffer bytes;
            GStreamReadAll(*stream, bytes);
            std::shared_ptr<KvelColor::ICCProfile> profile =
                KvelColor::ICCProfile::LoadFromMemory(bytes.Data(), static_cast<size_t>(bytes.Length()));
            const int32_t n = icc->GetComponentCount();
            KvelColor::DefaultProfiles& defaults = KvelColor::DefaultProfiles::Instance();
            // The component count of the space, not of the profile, selects the route. A profile
            // that did not load, or any count besides 1, 3 and 4, falls through to the error at
            // the end.
            if (profile && (n == 3 || n == 4)) {
                std::shared_ptr<KvelColor::ICCProfile> target = defaults.GetCmykProfile(KvelColor::kDestinationSide);
                if (!target) throw PDFPaintError(kUnsupportedSpace);
                Convert(*KvelColor::CreateConverter(*profile, *target, 4), c, cmyk);
                return;
            }
            if (profile && n == 1) {
                // One-component profiles are converted to gray and put on black alone, so a
                // neutral colour does not spread over the four process inks.
                std::shared_ptr<KvelColor::ICCProfile> target = defaults.GetGrayProfile(KvelColor::kDestinationSide);
                if (!target) throw PDFPaintError(kUnsupportedSpace);
                double gray[4];
                Convert(*KvelColor::CreateConverter(*profile, *target, 4), c, gray);
                cmyk[0] = cmyk[1] = cmyk[2] = 0;
                cmyk[3] = 1 - gray[0];
                return;
            }
            throw PDFPaintError(kUnsupportedSpace);
        }
        default:
            throw PDFPaintError(kUnsupportedSpace);
    }
}

// The CMYK equivalent of colorant `component` of a Separation or DeviceN
// space at full tint.
void SpotEquivalent(Space* space, int32_t component, const GBuffer& name, double cmyk[4]) {
    // Separation and DeviceN both go through this class; a space that does not derive from it is
    // refused.
    auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
    if (!special) throw PDFPaintError(kUnsupportedSpace);
    std::unique_ptr<GOColorSpec> alternate;
    if (space->GetColorSpaceType() == Space::kDeviceN) {
        // The colorant's own Separation, when the attributes give one.
        Space* own = special->FindColorant(name);
        // Demanding a Separation limits the recursion to one step, since a Separation takes the
        // other branch below.
        if (own && own != space && own->GetColorSpaceType() == Space::kSeparation) {
            SpotEquivalent(own, 0, name, cmyk);
            return;
        }
        // Sets the wanted colorant to full tint and leaves the others at the values a new
        // GOColorNValue starts with. Appending them first also gives the table its size.
        GOColorNValue tints(special->GetComponentCount());
        GTable<double> values;
        tints.AppendComponents(values);
        if (component < values.Count()) values[component] = 1;
        tints.SetComponents(values);
        alternate.reset(special->GetAlternateColor(tints));
    } else {
        alternate.reset(special->GetAlternateColor(GOTintValue(1)));
    }
    // All three are checked because ToCMYK dereferences the space at once and Components needs the
    // value.
    if (!alternate || !alternate->GetColorSpace() || !alternate->GetValue()) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    ToCMYK(alternate->GetColorSpace(), Components(*alternate->GetValue()), cmyk);
}

}  // namespace

// Resolves a colorant name to its position in an entry, adding a new separation only as a last
// resort. A process name wins without a look at the space, and a known name keeps its position
// even if this space has a different alternate. A full set therefore refuses new names only.
int32_t PDFColorManager::InkPosition(GOColorSpaceResource* space, int32_t component, const GBuffer& name) {
    const int32_t process = ProcessPosition(name);
    if (process >= 0) return process;
    const int32_t found = FindSeparation(name);
    if (found >= 0) return found;
    // Refused before the conversion when the set is full.
    if (fInkCount >= kMaxInks) throw PDFPaintError(PDFPaintError::kIndexOutOfBounds);
    double cmyk[4];
    SpotEquivalent(space, component, name, cmyk);
    return AddSeparation(name, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
}

// Returns 0 for a missing argument, a pattern or too long a chain of spaces, and throws for a
// space it cannot convert. Otherwise it follows the chain to a base space, writes the colour as
// ink values and interns the entry.
int32_t PDFColorManager::EntryForColor(GOColorSpaceResource* space, const GOColorValue* value, int32_t mode) {
    if (!space || !value) return 0;
    // A copy, because an Indexed space replaces the components with those of its palette entry.
    GTable<double> c = Components(*value);
    for (int depth = 0;; ++depth) {
        if (depth >= kMaxSpaceDepth || IsPattern(space->GetColorSpaceType())) return 0;
        if (space->GetColorSpaceType() == Space::kIndexed) {
            auto* indexed = dynamic_cast<GOIndexedSpace*>(space);
            Space* base = indexed ? indexed->GetBaseSpace() : nullptr;
            // Catches a space that is its own base; longer loops are ended by the depth limit.
            if (!base || base == space) throw PDFPaintError(kUnsupportedSpace);
            // The index is truncated, so 3.9 selects entry 3.
            const GOColorNValue* entry = indexed->GetColorForIndex(static_cast<int32_t>(At(c, 0)));
            if (!entry) throw PDFPaintError(kUnsupportedSpace);
            c = entry->GetComponents();
            space = base;
        } else if (space->GetColorSpaceType() == Space::kICCBased) {
            auto* icc = dynamic_cast<GOICCSpace*>(space);
            Space* alternate = icc ? icc->GetAlternateSpace() : nullptr;
            if (!alternate || alternate == space) throw PDFPaintError(kUnsupportedSpace);
            // The components stay as they are and are read from here on as a colour of the
            // alternate space.
            space = alternate;
        } else {
            break;
        }
    }
    // Sets what happens to the inks this colour does not name: 0 clears them in knockout mode, −1
    // leaves them unpainted in the others.
    std::unique_ptr<PDFInkEntry> entry(new PDFInkEntry(mode == kKnockout ? 0.0 : -1.0));
    double* v = entry->values;
    switch (space->GetColorSpaceType()) {
        case Space::kSeparation: {
            GBuffer name;
            dynamic_cast<GOSeparationSpace&>(*space).GetColorantName(name);
            const double t = At(c, 0);
            // All and None fill every slot and so override the mode's default; None leaves all
            // inks unpainted even in knockout mode.
            if (IsAll(name))
                std::fill(v, v + PDFInkEntry::kValues, t);
            else if (IsNone(name))
                std::fill(v, v + PDFInkEntry::kValues, -1.0);
            else
                v[InkPosition(space, 0, name)] = t;
            break;
        }
        case Space::kDeviceN: {
            GTable<GBuffer> names;
            dynamic_cast<GODeviceNSpace&>(*space).GetColorantNames(names);
            // A None colorant is skipped but still counts in k, which keeps names and components
            // aligned. Cyan, None, Gold with 0.2, 0.5, 0.9 puts 0.2 on cyan and 0.9 on the
            // position of Gold.
            for (int32_t k = 0; k < names.Count(); ++k)
                if (!IsNone(names[k])) v[InkPosition(space, k, names[k])] = At(c, k);
            break;
        }
        case Space::kDeviceCMYK:
            for (int i = 0; i < 4; ++i) {
                v[i] = At(c, i);
                // In this mode a zero CMYK component means the ink is not painted: (0, 0.5, 0,
                // 0.2) is stored as (−1, 0.5, −1, 0.2). The spaces converted below keep their
                // zeros as painted values.
                if (mode == kOverprintMode1 && v[i] == 0) v[i] = -1;
            }
            break;
        case Space::kDeviceGray:
        case Space::kCalGray:
        case Space::kDeviceRGB:
        case Space::kCalRGB:
        case Space::kLab:
            ToCMYK(space, c, v);
            break;
        default:
            throw PDFPaintError(kUnsupportedSpace);
    }
    return InternEntry(std::move(entry));
}

// Builds an entry that describes the space rather than a colour: an ink's value is the number,
// counted from 1, of the component that drives it. Inks the space does not name get the mode's
// default, as in EntryForColor.
int32_t PDFColorManager::EntryForColorSpace(GOColorSpaceResource* space, int32_t mode) {
    for (int depth = 0; space != nullptr; ++depth) {
        const int32_t type = space->GetColorSpaceType();
        if (depth >= kMaxSpaceDepth || IsPattern(type)) return 0;
        Space* next = nullptr;
        if (type == Space::kIndexed)
            next = space->GetBaseSpace();
        else if (type == Space::kICCBased)
            next = dynamic_cast<GOICCSpace&>(*space).GetAlternateSpace();
        else
            break;
        // A null base or alternate passes this test, ends the loop and returns 0 below, whereas
        // EntryForColor throws for it.
        if (next == space) throw PDFPaintError(kUnsupportedSpace);
        space = next;
    }
    if (!space) return 0;
    std::unique_ptr<PDFInkEntry> entry(new PDFInkEntry(mode == kKnockout ? 0.0 : -1.0));
    double* v = entry->values;
    switch (space->GetColorSpaceType()) {
        case Space::kSeparation: {
            GBuffer name;
            dynamic_cast<GOSeparationSpace&>(*space).GetColorantName(name);
            // All has no single ink to number and is refused, and None yields 0 without an entry.
            // EntryForColor accepts both.
            if (IsAll(name)) throw PDFPaintError(kUnsupportedSpace);
            if (IsNone(name)) return 0;
            v[InkPosition(space, 0, name)] = 1;
            break;
        }
        case Space::kDeviceN: {
            GTable<GBuffer> names;
            dynamic_cast<GODeviceNSpace&>(*space).GetColorantNames(names);
            // Numbers follow the position in the space, with None still counted: Cyan, None, Gold
            // gives cyan 1 and Gold 3.
            for (int32_t k = 0; k < names.Count(); ++k)
                if (!IsNone(names[k])) v[InkPosition(space, k, names[k])] = k + 1;
            break;
        }
        case Space::kDeviceRGB:
        case Space::kDeviceCMYK:
        case Space::kLab:
            // The four process inks get 1 to 4 for all three of these spaces, including those with
            // three components.
            for (int i = 0; i < 4; ++i) v[i] = i + 1;
            break;
        case Space::kDeviceGray:
            // The single gray component drives black. The other process inks are set to 0 in every
            // mode, so they do not stay at −1.
            v[0] = v[1] = v[2] = 0;
            v[3] = 1;
            break;
        case Space::kCalRGB:
        case Space::kCalGray:
            throw PDFPaintError(kAdditiveCalibrated);
        default:
            throw PDFPaintError(kUnsupportedSpace);
    }
    return InternEntry(std::move(entry));
}
