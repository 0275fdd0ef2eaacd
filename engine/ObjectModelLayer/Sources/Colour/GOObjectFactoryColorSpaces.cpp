// The colour-space creators of the object factory.
#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GName.h"
#include "GOFunction.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GOCalibratedGraySpace.h"
#include "GOCalibratedRGBSpace.h"
#include "GODeviceCMYKSpace.h"
#include "GODeviceGraySpace.h"
#include "GODeviceRGBSpace.h"
#include "GOICCSpace.h"
#include "GOIndexedSpace.h"
#include "GOLabSpace.h"
#include "GOObjectFactory.h"
#include "GODeviceNSpace.h"
#include "GOSeparationSpace.h"
#include "GOShadingColorSpace.h"
#include "GOTilingBaseSpace.h"
#include "GOTilingColorSpace.h"
#include "GOUncoloredTilingColorSpace.h"

namespace {

// Accepts the full device names and the short ones used in inline images. With `shared` set the
// factory's own space is returned and `object` goes unused; otherwise a new space is built on
// `object`. Other names, "Pattern" among them, give null.
GOColorSpaceResource* FactoryCSDevice(GOObjectFactory& factory, const GAObject& object, const GAName& name,
                                      bool shared) {
    // The cast gives both arms of the conditional a common pointer type; the two device classes
    // would not convert to each other.
    if (name.Equals("DeviceCMYK") || name.Equals("CMYK"))
        return shared ? static_cast<GOColorSpaceResource*>(factory.GetDeviceCMYKSpace()) : new GODeviceCMYKSpace(object);
    if (name.Equals("DeviceRGB") || name.Equals("RGB"))
        return shared ? static_cast<GOColorSpaceResource*>(factory.GetDeviceRGBSpace()) : new GODeviceRGBSpace(object);
    if (name.Equals("DeviceGray") || name.Equals("G"))
        return shared ? static_cast<GOColorSpaceResource*>(factory.GetDeviceGraySpace()) : new GODeviceGraySpace(object);
    return nullptr;
}

// The name in element 0 selects the class. A device family written as an array gives the factory's
// shared space whatever the caller of CreateColorSpace asked for, as the flag is not passed down
// here. An unknown family gives null.
GOColorSpaceResource* FactoryCSArray(GOObjectFactory& factory, const GAObject& object) {
    GAArray array(object);
    GAName family;
    array.GetName(family, 0);
    if (family.Equals("DeviceRGB")) return factory.GetDeviceRGBSpace();
    if (family.Equals("DeviceGray")) return factory.GetDeviceGraySpace();
    if (family.Equals("DeviceCMYK")) return factory.GetDeviceCMYKSpace();
    if (family.Equals("CalRGB")) return new GOCalibratedRGBSpace(array);
    if (family.Equals("CalGray")) return new GOCalibratedGraySpace(array);
    if (family.Equals("Lab")) return new GOLabSpace(array);
    if (family.Equals("ICCBased")) return new GOICCSpace(array);
    if (family.Equals("Indexed") || family.Equals("I")) {
        // An array of an inline image lives in memory only; the space needs
        // one it can write its changes into.
        if (array.IsInline()) {
            // The scratch document stands in when the array has no valid document of its own. The
            // mode is changed before the space is constructed, so the space is built on the
            // converted array.
            GADoc doc = array.GetDoc();
            if (!doc.IsValid()) doc = GADoc::GetScratchDoc();
            array.ChangeMode(kGADirect, doc);
        }
        return new GOIndexedSpace(array);
    }
    if (family.Equals("Separation")) return new GOSeparationSpace(array);
    if (family.Equals("DeviceN")) return new GODeviceNSpace(array);
    // Only the form with an underlying space, [/Pattern base], makes a space here; an array of
    // another length gives null.
    if (family.Equals("Pattern")) return array.GetCount() == 2 ? new GOTilingBaseSpace(array) : nullptr;
    if (family.Equals("UncoloredPattern")) return new GOUncoloredTilingColorSpace(array);
    return nullptr;
}

// A pattern dictionary or stream: a tiling or a shading pattern.
GOColorSpaceResource* FactoryCSPattern(const GAObject& object) {
    // A tiling pattern is a stream and its entries sit in the stream's dictionary, while a shading
    // pattern is a plain dictionary. Both are brought down to one dictionary so that "PatternType"
    // is read in the same way.
    GADict dict;
    if (object.GetType() == kGAStream)
        GAStream(object).GetDict(dict);
    else
        dict = GADict(object);
    int32_t patternType = 0;
    try {
        GANumber number;
        dict.GetNumber(number, GName("PatternType"));
        patternType = number.GetLong();
    } catch (const GAException&) {
        // A read that throws a GAException means the object is not taken as a pattern: the caller
        // gets null instead of the exception.
        return nullptr;
    }
    // In PDF a PatternType of 1 is a tiling pattern and 2 a shading pattern. Each space is built
    // on the object itself, not on the dictionary fetched above.
    if (patternType == 1) return new GOTilingColorSpace(GAStream(object));
    if (patternType == 2) return new GOShadingColorSpace(GADict(object));
    return nullptr;
}


// The array and its numbers are direct objects, so they are written in place inside the dictionary
// that receives them: {0, 0, 0} becomes [0 0 0].
GAArray FactoryCSNumbers(const GADoc& doc, std::initializer_list<double> values) {
    GAArray array(doc, kGADirect);
    for (double v : values) array.Append(GANumber(doc, v, kGADirect));
    return array;
}

// The single-precision constants of the default spaces, written as numbers.
double FactoryCSFloat(double v) { return static_cast<double>(static_cast<float>(v)); }

// The outer array is indirect, so the space is an object of its own in the document that others
// can refer to. The family name comes first because FactoryCSArray reads it from element 0; the
// dictionary of parameters follows.
GAArray FactoryCSFamilyArray(const GADoc& doc, const char* family, const GADict& dict) {
    GAArray array(doc, kGAIndirect);
    array.Append(GAName(doc, GBuffer(family), kGADirect));
    array.Append(dict);
    return array;
}

// [/Separation /name /alternate f], the name's bytes in UTF-8.
GAArray FactoryCSSeparationArray(const GADoc& doc, const GString& name, const char* alternate,
                                 const GOFunction* function) {
    const std::string bytes = name.ToStdString(GUTF8Encoding::Instance());
    GAArray array(doc, kGAIndirect);
    array.Append(GAName(doc, GBuffer("Separation"), kGADirect));
    array.Append(GAName(doc, GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), kGADirect));
    array.Append(GAName(doc, GBuffer(alternate), kGADirect));
    // The fourth element is the tint transform, which maps a tint to components of the alternate
    // space. It must therefore yield as many values as `alternate` has components: four for
    // DeviceCMYK, one for DeviceGray.
    array.Append(function->GetObject());
    return array;
}

}  // namespace

// The type of the object selects the creator: names are device spaces, arrays are spaces with a
// family, dictionaries and streams are patterns. An invalid object gives null before the cache is
// consulted. The flag for shared device spaces affects bare names only.
GOColorSpaceResource* GOObjectFactory::CreateColorSpace(const GAObject& object, bool useSharedDeviceSpaces) {
    if (!object.IsValid()) return nullptr;
    return static_cast<GOColorSpaceResource*>(CreateCachedResource(object, [&](const GAObject& o) -> GOResource* {
        switch (o.GetType()) {
            case kGAName: return FactoryCSDevice(*this, o, GAName(o), useSharedDeviceSpaces);
            case kGAArray: return FactoryCSArray(*this, o);
            case kGADict:
            case kGAStream: return FactoryCSPattern(o);
            default: return nullptr;
        }
    }));
}

// Builds [/ICCBased stream], where the stream holds the profile and its dictionary the component
// count and ranges. The standard wants two numbers per component in "Range", so `ranges` should
// have `n` entries.
GOColorSpaceResource* GOObjectFactory::CreateICCBasedSpace(const GADoc& document, GInStream& profile, int32_t n,
                                                           const GTable<GORange>& ranges) {
    const GADict dict(document, kGADirect);
    dict.Put(GName("N"), GANumber(document, n, kGADirect));
    GAArray range(document, kGADirect);
    // The pairs are laid out flat: (0, 100) and (-128, 127) become [0 100 -128 127].
    for (int32_t i = 0; i < ranges.Count(); ++i) {
        range.Append(GANumber(document, ranges[i].min, kGADirect));
        range.Append(GANumber(document, ranges[i].max, kGADirect));
    }
    dict.Put(GName("Range"), range);
    const GTable<GAFilter> none;
    const GAStream stream(document, dict, profile, none, 0);
    GAArray array(document, kGAIndirect);
    array.Append(GAName(document, GBuffer("ICCBased"), kGADirect));
    array.Append(stream);
    return CreateColorSpace(array, false);
}

// Builds [/Indexed base hival lookup]. `hival` is the highest index, not the number of entries:
// 255 over an RGB base calls for 256 * 3 = 768 bytes of lookup. `base` must not be null.
GOColorSpaceResource* GOObjectFactory::CreateIndexedSpace(const GADoc& document, GOColorSpaceResource* base,
                                                          int32_t hival, const GBuffer& lookup) {
    GAObject baseObject = base->GetObject();
    // The base may come from another document, so its object is adopted into this one before the
    // array takes it.
    GAAdoptObject(baseObject, document, false);
    GAArray array(document, kGAIndirect);
    array.Append(GAName(document, GBuffer("Indexed"), kGADirect));
    array.Append(baseObject);
    array.Append(GANumber(document, hival, kGADirect));
    array.Append(GAString(document, lookup, kGADirect));
    return CreateColorSpace(array, false);
}

GOColorSpaceResource* GOObjectFactory::CreateDefaultLabSpace(const GADoc& document) {
    const GADict dict(document, kGADirect);
    // The constants pass through single precision, so 0.95 is written as roughly 0.949999988. The
    // middle number, Y, must be 1.0 in a PDF white point.
    dict.Put(GName("WhitePoint"), FactoryCSNumbers(document, {FactoryCSFloat(0.95), 1.0, FactoryCSFloat(1.089)}));
    dict.Put(GName("BlackPoint"), FactoryCSNumbers(document, {0, 0, 0}));
    // Without this entry GOLabSpace::GetRanges would fall back to -100 to 100 and clamp a* and b*
    // more tightly.
    dict.Put(GName("Range"), FactoryCSNumbers(document, {-128, 127, -128, 127}));
    return CreateColorSpace(FactoryCSFamilyArray(document, "Lab", dict), false);
}

GOColorSpaceResource* GOObjectFactory::CreateDefaultCalGraySpace(const GADoc& document) {
    const GADict dict(document, kGADirect);
    dict.Put(GName("WhitePoint"), FactoryCSNumbers(document, {FactoryCSFloat(0.9595), 1.0, FactoryCSFloat(1.089)}));
    dict.Put(GName("BlackPoint"), FactoryCSNumbers(document, {0, 0, 0}));
    // A gray space has one component, so "Gamma" is a single number here, where the RGB space
    // below has an array of three.
    dict.Put(GName("Gamma"), GANumber(document, FactoryCSFloat(2.2222), kGADirect));
    return CreateColorSpace(FactoryCSFamilyArray(document, "CalGray", dict), false);
}

GOColorSpaceResource* GOObjectFactory::CreateDefaultCalRGBSpace(const GADoc& document) {
    const GADict dict(document, kGADirect);
    dict.Put(GName("WhitePoint"), FactoryCSNumbers(document, {FactoryCSFloat(0.9505), 1.0, FactoryCSFloat(1.089)}));
    dict.Put(GName("BlackPoint"), FactoryCSNumbers(document, {0, 0, 0}));
    // Each row of three is the X, Y and Z of one component, in the order red, green, blue. The
    // columns add up to the white point: 0.4124 + 0.3576 + 0.1805 = 0.9505 for X, and likewise 1.0
    // for Y and 1.089 for Z. A change to one side needs the other to follow.
    dict.Put(GName("Matrix"),
             FactoryCSNumbers(document, {FactoryCSFloat(0.4124), FactoryCSFloat(0.2126), FactoryCSFloat(0.0193),
                                         FactoryCSFloat(0.3576), FactoryCSFloat(0.7152), FactoryCSFloat(0.1192),
                                         FactoryCSFloat(0.1805), FactoryCSFloat(0.0722), FactoryCSFloat(0.9505)}));
    const double gamma = FactoryCSFloat(2.2222);
    dict.Put(GName("Gamma"), FactoryCSNumbers(document, {gamma, gamma, gamma}));
    return CreateColorSpace(FactoryCSFamilyArray(document, "CalRGB", dict), false);
}

GOColorSpaceResource* GOObjectFactory::CreateCMYKSeparationSpace(const GADoc& document, const GString& name,
                                                                 double cyan, double magenta, double yellow,
                                                                 double black) {
    GTable<GPair<double, double>> pairs;
    // One pair per component, in DeviceCMYK order, running from no ink at 0.0 to the amount given.
    // The order matters because the function's outputs are matched to the alternate's components
    // by position.
    for (double ink : {cyan, magenta, yellow, black}) pairs.Append(GPair<double, double>(0.0, ink));
    GSharedObject<GOFunction> ramp(CreateTintRampFunction(document, 0, 1, pairs));
    // Without a function there is no valid Separation array, so null is returned before an array
    // is made.
    if (!ramp) return nullptr;
    return CreateColorSpace(FactoryCSSeparationArray(document, name, "DeviceCMYK", ramp.Get()), false);
}

GOColorSpaceResource* GOObjectFactory::CreateGraySeparationSpace(const GADoc& document, const GString& name,
                                                                 double gray) {
    GTable<GPair<double, double>> pairs;
    // In DeviceGray 1.0 is white, so the unprinted end of this ramp is 1.0, where the CMYK ramp
    // has 0.0. A `gray` of 0 gives a ramp from white to black.
    pairs.Append(GPair<double, double>(1.0, gray));
    GSharedObject<GOFunction> ramp(CreateTintRampFunction(document, 0, 1, pairs));
    if (!ramp) return nullptr;
    return CreateColorSpace(FactoryCSSeparationArray(document, name, "DeviceGray", ramp.Get()), false);
}

// The array has exactly two elements, which is what FactoryCSArray requires to make a
// GOTilingBaseSpace from it. `base` must not be null.
GOColorSpaceResource* GOObjectFactory::CreatePatternSpace(const GADoc& document, GOColorSpaceResource* base) {
    GAObject baseObject = base->GetObject();
    GAAdoptObject(baseObject, document, false);
    // The base is adopted before this point, so the array refers to an object prepared for the
    // same document.
    GAArray array(document, kGAIndirect);
    array.Append(GAName(document, GBuffer("Pattern"), kGADirect));
    array.Append(baseObject);
    return CreateColorSpace(array, false);
}

// Builds [/DeviceN names /DeviceCMYK function] for the four process inks. The function is an
// identity over four inputs from 0 to 1, so a tint passes unchanged to the component at the same
// position. Null when the function can't be made.
GOColorSpaceResource* GOObjectFactory::CreateProcessDeviceNSpace(const GADoc& document) {
    GTable<GPair<double, double>> ranges;
    for (int32_t i = 0; i < 4; ++i) ranges.Append(GPair<double, double>(0.0, 1.0));
    GSharedObject<GOFunction> identity(CreateIdentityFunction(document, ranges));
    if (!identity) return nullptr;
    GAArray names(document, kGADirect);
    // The names must stay in DeviceCMYK order: the identity matches them by position, so
    // exchanging two would print one ink with the other's tint.
    for (const char* ink : {"Cyan", "Magenta", "Yellow", "Black"}) names.Append(GAName(document, GBuffer(ink), kGADirect));
    GAArray array(document, kGAIndirect);
    array.Append(GAName(document, GBuffer("DeviceN"), kGADirect));
    array.Append(names);
    array.Append(GAName(document, GBuffer("DeviceCMYK"), kGADirect));
    array.Append(identity->GetObject());
    return CreateColorSpace(array, false);
}
