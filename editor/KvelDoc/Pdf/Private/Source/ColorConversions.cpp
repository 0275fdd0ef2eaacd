/*
 * Converts engine colour values into lists of separation tints, and holds the trace switches and
 * small dictionary and name helpers of the PDF converters. A value is first checked for its kind
 * and component count. RGB and Lab then go through a cached profile converter to CMYK and on to
 * ConvertCmykComponents, while CMYK and gray values are listed directly. Along the way each
 * conversion records the inks it really uses in the caller's SeparationSet, which can therefore
 * gather the inks of many colours. A value of the wrong kind gives an empty list and leaves that
 * set alone.
 */
#include "ColorConversions.h"

#include <memory>

#include "ApplicationFolders.h"
#include "ColorConverter.h"
#include "GAArray.h"
#include "GADoc.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOICCSpace.h"
#include "GOObjectFactory.h"
#include "GOSpecialColorSpace.h"
#include "GTable.h"
#include "ICCProfile.h"
#include "TraceSwitches.h"
#include "Uni16Conversions.h"

namespace KvelDoc {

KvelSys::TraceSwitch& GetGlueSwitch() {
    static KvelSys::TraceSwitch theSwitch("Glue", "DocumentGlue layer", &GetDocumentSwitch());
    return theSwitch;
}

// Each switch is a function-local static made on first use. Asking for the parent inside the
// constructor call makes the parent first, so it is also destroyed after its child.
KvelSys::TraceSwitch& GetPdfConvertersSwitch() {
    static KvelSys::TraceSwitch theSwitch("PdfConverters", "KvelDocGlue PdfConverters", &GetGlueSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetColorFunctionSwitch() {
    static KvelSys::TraceSwitch theSwitch("ColorFunction", "KvelDocGlue ColorFunction Converters",
                                          &GetPdfConvertersSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetColorConvertersSwitch() {
    static KvelSys::TraceSwitch theSwitch("ColorConverters", "KvelDocGlue ColorConverters", &GetPdfConvertersSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetInnerPdfConvertersSwitch() {
    static KvelSys::TraceSwitch theSwitch("PdfConverters", "KvelDocGlue PdfConverters", &GetPdfConvertersSwitch());
    return theSwitch;
}

KvelSys::TraceSwitch& GetPicturePaintConverterSwitch() {
    static KvelSys::TraceSwitch theSwitch("PicturePaintConverter", "KvelDocGlue PicturePaintConverter",
                                          &GetPdfConvertersSwitch());
    return theSwitch;
}

namespace {

using Family = GOColorSpaceResource::ColorSpaceType;

// The index must be known to the manager, as the lookup result is dereferenced directly. The
// callers here pass 0 to 3, in the order of CMYK components.
const KvelColor::Separation& ProcessSeparation(int32_t index) {
    return *KvelColor::SeparationManager::InstanceFindByIndex(index)->second;
}

// The registration colour covers every separation already: nothing is
// added to a list in that state.
void NoteUsed(SeparationSet& used, int32_t index) {
    if (used.IsAll()) return;
    used.FindOrAdd(ProcessSeparation(index));
    KvelColor::Sort(used);
}

// Overprint makes the list sparse, so whether a separation is listed with tint 0 or left out
// becomes a real difference; the converters below choose between the two.
TintList NewList(bool overprint) {
    TintList list;
    list.SetSparse(overprint);
    return list;
}

// The entry gets a pointer to the manager's separation, not a separation of its own.
void AddEntry(TintList& list, int32_t index, float tint) {
    list.GetEntries().emplace_back(tint, &ProcessSeparation(index));
}

// The components of a value of the kind, or of an n-component value of
// that many components.
bool ComponentsOfKind(const GOColorValue& value, int32_t kind, int32_t count, std::vector<double>& out) {
    const int32_t found = value.GetKind();
    if (found != kind && !(found == GOColorValue::kColorN && value.GetComponentCount() == count)) return false;
    GTable<double> components;
    value.AppendComponents(components);
    // A value whose kind matched was let through without a look at its count, so the count is
    // checked here for both cases; callers can then index up to count.
    if (components.Count() != count) return false;
    out.assign(components.Data(), components.Data() + components.Count());
    return true;
}

std::vector<float> ThroughConverter(KvelColor::ColorConverter& converter, const float in[3]) {
    std::vector<float> out(4, 0.0f);
    converter.Convert(in, out.data(), 3, 1);
    return out;
}

// Making a converter opens and digests both of its profiles, which costs
// far more than converting one colour: a page of many colours keeps one
// converter per kind while the default profiles it was made for stay the
// same (the main thread's, as every conversion here).
template <class Converter>
Converter& CachedConverter(const std::shared_ptr<KvelColor::ICCProfile>& source,
                           const std::shared_ptr<KvelColor::ICCProfile>& destination) {
    struct Cache {
        std::shared_ptr<KvelColor::ICCProfile> source, destination;
        std::unique_ptr<Converter> converter;
    };
    // Each converter type has its own instance of this cache, so RGB and Lab colours on one page
    // do not push each other out.
    static Cache cache;
    // Profiles are compared by pointer. That is reliable because the cache holds them: a new
    // profile cannot appear at the address of one still held. A change of default destroys the old
    // converter, so callers should not keep the returned reference.
    if (!cache.converter || cache.source != source || cache.destination != destination) {
        cache.converter.reset(new Converter(4));
        // Stored only once the converter exists: if making it throws, the old pair stays and the
        // next call tries again.
        cache.source = source;
        cache.destination = destination;
    }
    return *cache.converter;
}

KvelColor::RgbToCmykConverter& RgbToCmyk() {
    KvelColor::DefaultProfiles& profiles = KvelColor::DefaultProfiles::Instance();
    return CachedConverter<KvelColor::RgbToCmykConverter>(profiles.GetRgbProfile(KvelColor::kSourceSide),
                                                          profiles.GetCmykProfile(KvelColor::kDestinationSide));
}

}  // namespace

// Takes off one layer only, so the base of an indexed space is returned as it is, even if it is
// ICC based. The result can be null when the space names no base or alternate.
GOColorSpaceResource* UnwrappedSpace(GOColorSpaceResource* space) {
    if (space == nullptr) return nullptr;
    switch (space->GetColorSpaceType()) {
    case GOColorSpaceResource::kIndexed: return space->GetBaseSpace();
    case GOColorSpaceResource::kICCBased:
        if (auto* icc = dynamic_cast<GOICCSpace*>(space)) return icc->GetAlternateSpace();
        return space;
    default: return space;
    }
}

int32_t ColorSpaceKindOf(GOColorSpaceResource* space) {
    GOColorSpaceResource* inner = UnwrappedSpace(space);
    switch (inner != nullptr ? inner->GetColorSpaceType() : 0) {
    case GOColorSpaceResource::kSeparation: return kEditorSeparationSpace;
    case GOColorSpaceResource::kDeviceRGB:
    case GOColorSpaceResource::kCalRGB: return kEditorRgbSpace;
    case GOColorSpaceResource::kDeviceCMYK: return kEditorCmykSpace;
    case GOColorSpaceResource::kDeviceGray:
    case GOColorSpaceResource::kCalGray: return kEditorGraySpace;
    default: return kEditorOtherSpace;
    }
}

// Any code other than RGB and gray gives DeviceCMYK, including the separation and other kinds.
GSharedObject<GOColorSpaceResource> DeviceColorSpaceFor(int32_t code, GODocument& document) {
    const char* name = code == kEditorRgbSpace ? "DeviceRGB" : (code == kEditorGraySpace ? "DeviceGray" : "DeviceCMYK");
    const GAName object(document.GetGADoc(), GBuffer(name), kGADirect);
    return GSharedObject<GOColorSpaceResource>(GOObjectFactory::GetInstance()->CreateColorSpace(object, true));
}

TintList ConvertCmykComponents(const float cmyk[4], SeparationSet& used, bool overprint) {
    TintList list = NewList(overprint);
    for (int32_t index = 0; index < 4; ++index) {
        // Written as a negated >= so that a NaN component is dropped along with tints that are too
        // small. A dropped component is neither listed nor noted as used.
        if (!(cmyk[index] >= kSmallestTint)) continue;
        NoteUsed(used, index);
        AddEntry(list, index, cmyk[index]);
    }
    return list;
}

// With overprint on and mode one off, zero components are listed too, so that they knock out what
// lies below. For (0.5, 0, 0, 1) that gives four entries, while the other settings give two, for
// indexes 0 and 3. In both cases only 0 and 3 are noted as used.
TintList ConvertDeviceCmyk(const GOColorValue& value, SeparationSet& used, bool overprint, bool overprintModeOne) {
    std::vector<double> c;
    if (!ComponentsOfKind(value, GOColorValue::kCMYK, 4, c)) return TintList();
    TintList list = NewList(overprint);
    const bool knockOut = overprint && !overprintModeOne;
    for (int32_t index = 0; index < 4; ++index) {
        // Compared with exact zero, unlike ConvertCmykComponents: these are the document's own
        // numbers and not a converter's output, so even a very small tint is kept.
        const bool inked = c[static_cast<size_t>(index)] != 0;
        if (inked) NoteUsed(used, index);
        if (inked || knockOut) AddEntry(list, index, static_cast<float>(c[static_cast<size_t>(index)]));
    }
    return list;
}

TintList ConvertRgb(const GOColorValue& value, SeparationSet& used, bool overprint) {
    std::vector<double> c;
    if (!ComponentsOfKind(value, GOColorValue::kRGB, 3, c)) return TintList();
    const float in[3] = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
    const std::vector<float> cmyk = ThroughConverter(RgbToCmyk(), in);
    return ConvertCmykComponents(cmyk.data(), used, overprint);
}

TintList ConvertLab(const GOColorValue& value, SeparationSet& used, bool overprint) {
    std::vector<double> c;
    // The kind is tested on its own first, because ComponentsOfKind would also accept a
    // three-component n-colour value, whose numbers need not be Lab.
    if (value.GetKind() != GOColorValue::kLab || !ComponentsOfKind(value, GOColorValue::kLab, 3, c)) return TintList();
    // On the converter's own scale, which reads a and b back as 255 v - 128:
    // at (a + 120) / 240 strongly coloured values would come out several
    // units off.
    const float in[3] = {static_cast<float>(c[0] / 100), static_cast<float>((c[1] + 128) / 255),
                         static_cast<float>((c[2] + 128) / 255)};
    KvelColor::DefaultProfiles& profiles = KvelColor::DefaultProfiles::Instance();
    // Lab goes to the generic CMYK profile, whereas RGB goes to the default destination profile.
    const std::vector<float> cmyk = ThroughConverter(
        CachedConverter<KvelColor::LabToCmykConverter>(profiles.GetLabProfile(KvelColor::kSourceSide),
                                                       profiles.GetGenericCmykProfile()),
        in);
    return ConvertCmykComponents(cmyk.data(), used, overprint);
}

// Gray counts light and a tint counts ink, so 0.25 becomes a black tint of 0.75. White still gets
// a black entry, with tint 0, but does not mark black as used.
TintList ConvertGray(const GOColorValue& value, SeparationSet& used, bool overprint) {
    std::vector<double> c;
    if (!ComponentsOfKind(value, GOColorValue::kTint, 1, c)) return TintList();
    TintList list = NewList(overprint);
    AddEntry(list, 3, static_cast<float>(1 - c[0]));
    if (c[0] != 1) NoteUsed(used, 3);
    // The other three inks are listed at 0 under overprint, after black, so the entries run 3, 0,
    // 1, 2 and must not be read by position.
    if (overprint)
        for (int32_t index = 0; index < 3; ++index) AddEntry(list, index, 0.0f);
    return list;
}

std::vector<float> ColorComponents(const GOColorValue& value) {
    GTable<double> components;
    value.AppendComponents(components);
    std::vector<float> out;
    for (int32_t i = 0; i < components.Count(); ++i) out.push_back(static_cast<float>(components[i]));
    return out;
}

// Brings function outputs to ink amounts: RGB gives four CMYK values, and gray 0.2 gives the
// single value 0.8. Outputs of other families, or too few of them, pass through unchanged, so the
// size of the result depends on the family.
std::vector<float> FunctionComponents(const std::vector<double>& outputs, int32_t family) {
    if ((family == GOColorSpaceResource::kDeviceRGB || family == GOColorSpaceResource::kCalRGB) && outputs.size() >= 3) {
        const float in[3] = {static_cast<float>(outputs[0]), static_cast<float>(outputs[1]),
                             static_cast<float>(outputs[2])};
        return ThroughConverter(RgbToCmyk(), in);
    }
    if ((family == GOColorSpaceResource::kDeviceGray || family == GOColorSpaceResource::kCalGray) && !outputs.empty())
        return {static_cast<float>(1 - outputs[0])};
    return std::vector<float>(outputs.begin(), outputs.end());
}

// Asks the special space for its alternate colour at the given inputs and stores that colour in
// the form its space allows. If there is no alternate colour, or its space has no case below, the
// representation is left untouched.
void FullTintRepresentation(GOColorSpaceResource& space, const std::vector<double>& inputs,
                            KvelColor::Representation& representation) {
    auto* special = dynamic_cast<GOSpecialColorSpace*>(&space);
    if (special == nullptr) return;
    GTable<double> values;
    for (double v : inputs) values.Append(v);
    const GOColorNValue value(values);
    std::unique_ptr<GOColorSpec> alternate(special->GetAlternateColor(value));
    if (!alternate || alternate->GetValue() == nullptr) return;
    GOColorSpaceResource* target = alternate->GetColorSpace();
    // Only an ICC based space is unwrapped. Doing the same to an indexed one would make an index
    // into the table pass for a component of the base space.
    if (target != nullptr && target->GetColorSpaceType() == GOColorSpaceResource::kICCBased)
        target = UnwrappedSpace(target);
    const std::vector<float> c = ColorComponents(*alternate->GetValue());
    switch (target != nullptr ? target->GetColorSpaceType() : 0) {
    case GOColorSpaceResource::kDeviceRGB:
    case GOColorSpaceResource::kCalRGB:
        if (c.size() >= 3) representation.SetRgb({c[0], c[1], c[2]});
        break;
    case GOColorSpaceResource::kDeviceCMYK:
        if (c.size() >= 4) representation.SetCmyk({c[0], c[1], c[2], c[3]});
        break;
    case GOColorSpaceResource::kDeviceGray:
    case GOColorSpaceResource::kCalGray:
        // There is no gray form here, so 0.4 is stored as RGB 0.4, 0.4, 0.4. The value stays a
        // light level and is not inverted as it is in ConvertGray.
        if (!c.empty()) representation.SetRgb({c[0], c[0], c[0]});
        break;
    case GOColorSpaceResource::kLab:
        if (c.size() >= 3) representation.SetLab({c[0], c[1], c[2]});
        break;
    default: break;
    }
}

GAName NameFromText(const KvelSys::Core::uni16string& text, const GADoc& document) {
    // Kept in a named variable because the buffer is built from a pointer into it; the length is
    // passed along, so the text does not depend on a terminator.
    const std::string bytes = KvelSys::Core::Uni16ToUtf8String(text);
    return GAName(document, GBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())),
                  kGADirect);
}

// A missing key changes the dictionary: even a caller that only wants to look leaves a new, empty
// entry behind.
GADict GetOrCreateDictionary(const GADict& dictionary, const char* key, const GADoc& document) {
    const GName name(key);
    if (dictionary.Has(name)) {
        GAObject value;
        dictionary.Get(value, name);
        return GADict(value);
    }
    GADict made(document, kGADirect);
    dictionary.Put(name, made);
    return made;
}

// An exception and an invalid catalog both come back as nullopt, so callers have one case to
// handle and cannot tell the two apart.
std::optional<GADict> CatalogOf(GODocument& document) {
    try {
        GADict catalog;
        document.GetGADoc().GetCatalog(catalog);
        if (catalog.IsValid()) return catalog;
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<TintList> GetBackground(const GADict& shading) {
    const GName key("Background");
    if (shading.Has(key)) {
        GAArray background;
        shading.GetArray(background, key);
    }
    return std::nullopt;
}

namespace {

// The position is the ink type code: Standard is 0 and Varnish 5. Adding a name means raising the
// limit of 6 in both functions below.
const char* const kInkTypeNames[] = {"Standard", "Black", "Opaque", "White", "Technical", "Varnish"};

}  // namespace

// The search starts at 1 because Standard and unknown names share the result 0.
int32_t InkTypeFromName(const std::string& name) {
    for (int32_t code = 1; code < 6; ++code)
        if (name == kInkTypeNames[code]) return code;
    return 0;
}

// Codes outside 1 to 5 give Standard, so 3 goes to White and back to 3, while 9 goes to Standard
// and comes back as 0.
const char* InkTypeName(int32_t inkType) { return inkType >= 1 && inkType < 6 ? kInkTypeNames[inkType] : kInkTypeNames[0]; }

}  // namespace KvelDoc
