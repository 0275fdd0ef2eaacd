/*
 * Reads DeviceN colour spaces and their PDF attributes for the visitors that judge or change them.
 * A caller typically goes from a painted object to its spaces, from there to the DeviceN space
 * behind one, and on to its attributes dictionary and entries. Failure at a step yields null or an
 * empty handle, which the next step accepts, so calls can be chained without tests between them.
 * The functions share no state.
 */
#include "GOVDeviceNSupport.h"

#include "GAArray.h"
#include "GADictIterator.h"
#include "GAName.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODeviceNSpace.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOVCheckDeviceNAttr.h"
#include "GOVCheckDeviceNColorants.h"
#include "GOVChangeConvertAltToCMYK.h"
#include "GOVChangeRemapAltCS.h"
#include "GOVChangeRemapSpot.h"
#include "GOVChangeRemoveNChannel.h"
#include "GOVCheckDeviceNProcessCS.h"
#include "GOVCheckICCComponents.h"
#include "GOVCheckICCProfileVersion.h"
#include "GOVCheckTransparentPageBlendCS.h"
#include "GOVCheckICMPresent.h"
#include "GOVCheckNChannel.h"
#include "GOVCheckPrintingOrder.h"
#include "GOVColorCounts.h"
#include "GOVSelectDeviceNColorants.h"
#include "GOVSelectDeviceNProcessCS.h"
#include "GOVSelectDeviceNWithAttr.h"

GODeviceNSpace* GOVDeviceNSupport::DeviceNBehind(GOColorSpaceResource* space, bool throughShading) {
    // A file may make an Indexed base name the Indexed space itself, or a
    // longer loop; every space passed is remembered so the descent ends.
    GTable<GOColorSpaceResource*> passed;
    // Ends at a null base or at a space already passed. An Indexed space whose base is itself is
    // appended once, found again on the second round, and gives null.
    while (space && passed.IndexOf(space) < 0) {
        passed.Append(space);
        switch (space->GetColorSpaceType()) {
            case GOColorSpaceResource::kDeviceN:
                // Null if the object reports the DeviceN kind but is not of that class.
                return dynamic_cast<GODeviceNSpace*>(space);
            case GOColorSpaceResource::kIndexed:
            case GOColorSpaceResource::kUncoloredTilingPattern:
            case GOColorSpaceResource::kPatternWithBase:
                space = space->GetBaseSpace();
                break;
            case GOColorSpaceResource::kShadingPattern:
                // Callers that do not ask for it get null for a shading pattern, even one whose
                // shading uses DeviceN.
                if (!throughShading) return nullptr;
                space = space->GetBaseSpace();
                break;
            default:
                return nullptr;
        }
    }
    return nullptr;
}

GADict GOVDeviceNSupport::Attributes(GODeviceNSpace* space) {
    if (!space) return GADict();
    const GAObject& object = space->GetObject();
    if (!object.IsValid() || object.GetType() != kGAArray) return GADict();
    const GAArray array(object);
    // A DeviceN array holds the family name, colorant names, alternate space and tint transform,
    // then optional attributes. With four elements there is nothing at index 4, so the count is
    // tested before the read.
    if (array.GetCount() < 5) return GADict();
    GAObject attributes;
    array.Get(attributes, 4);
    return attributes.IsValid() && attributes.GetType() == kGADict ? GADict(attributes) : GADict();
}

// A dictionary handle that is not valid is never queried; the default-made object comes back, and
// the callers here test it with IsValid before asking its type.
GAObject GOVDeviceNSupport::Entry(const GADict& dict, const char* key) {
    GAObject value;
    if (dict.IsValid()) dict.Get(value, GName(key));
    return value;
}

bool GOVDeviceNSupport::HasEntry(const GADict& dict, const char* key, int32_t type) {
    const GAObject value = Entry(dict, key);
    return value.IsValid() && value.GetType() == type;
}

GADict GOVDeviceNSupport::DictEntry(const GADict& dict, const char* key) {
    const GAObject value = Entry(dict, key);
    return value.IsValid() && value.GetType() == kGADict ? GADict(value) : GADict();
}

// Adds to what the caller already has in the table, unlike NamesOf and ProcessColorants, which
// empty it first. Reusing a table therefore collects the keys of several spaces.
void GOVDeviceNSupport::DefinedColorants(GODeviceNSpace* space, GTable<GBuffer>& out) {
    const GADict colorants = DictEntry(Attributes(space), "Colorants");
    if (!colorants.IsValid()) return;
    GADictIterator entries(colorants);
    GName key("Colorants");
    while (entries.NextKey(key)) out.Append(key.GetText());
}

// The table is emptied even when the object is no array, so old names never survive. Skipped
// elements close up: an array of Cyan, a number and Black gives two names, with Black at index 1,
// so positions in the result need not match the array.
void GOVDeviceNSupport::NamesOf(const GAObject& array, GTable<GBuffer>& out) {
    out.RemoveAll();
    if (!array.IsValid() || array.GetType() != kGAArray) return;
    const GAArray list(array);
    const int32_t count = list.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        GAObject element;
        list.Get(element, i);
        if (!element.IsValid() || element.GetType() != kGAName) continue;
        GBuffer text;
        GAName(element).GetString(text);
        out.Append(text);
    }
}

GTable<GOColorSpaceResource*> GOVDeviceNSupport::SpacesOf(GOPath* object) {
    // False asks for the fill space first, the order the DeviceN checks report in.
    return GOVColorCounts::PaintSpaces(object, false);
}

GTable<GOColorSpaceResource*> GOVDeviceNSupport::SpacesOf(GOText* object) {
    return GOVColorCounts::PaintSpaces(object, false);
}

GOColorSpaceResource* GOVDeviceNSupport::SpaceOf(GOImageInterface* object) {
    return object ? object->GetColorSpace() : nullptr;
}

GOColorSpaceResource* GOVDeviceNSupport::SpaceOf(GOShading* object) {
    return object ? object->GetColorSpace() : nullptr;
}

// The kinds for other and no output intent leave the table empty. CMYK gives four names in plate
// order and RGB three, and a caller comparing by position relies on that order.
void GOVDeviceNSupport::ProcessColorants(int32_t kind, GTable<GBuffer>& out) {
    out.RemoveAll();
    switch (kind) {
        case kKindGray:
            out.Append(GBuffer("Gray"));
            break;
        case kKindCMYK:
            for (const char* name : {"Cyan", "Magenta", "Yellow", "Black"}) out.Append(GBuffer(name));
            break;
        case kKindRGB:
            for (const char* name : {"Red", "Green", "Blue"}) out.Append(GBuffer(name));
            break;
        default:
            break;
    }
}

// An empty buffer means that the kind expects no particular space, so callers must test for it
// before comparing.
GBuffer GOVDeviceNSupport::ExpectedProcessSpace(int32_t kind) {
    switch (kind) {
        case kKindGray:
            return GBuffer("DeviceGray");
        case kKindCMYK:
            return GBuffer("DeviceCMYK");
        case kKindRGB:
            return GBuffer("DeviceRGB");
        default:
            return GBuffer();
    }
}

// Run as the last step of the colour-count registration, so a visitor added here needs no block of
// its own.
void GOVDeviceNSupport::RegisterVisitors() {
    GOVSelectDeviceNColorants::Register();
    GOVCheckDeviceNColorants::Register();
    GOVSelectDeviceNProcessCS::Register();
    GOVCheckDeviceNProcessCS::Register();
    GOVCheckNChannel::Register();
    GOVSelectDeviceNWithAttr::Register();
    GOVCheckDeviceNAttr::Register();
    GOVCheckICCProfileVersion::Register();
    GOVCheckICCComponents::Register();
    GOVCheckTransparentPageBlendCS::Register();
    GOVCheckICMPresent::Register();
    GOVCheckPrintingOrder::Register();
    GOVChangeRemoveNChannel::Register();
    GOVChangeRemapAltCS::Register();
    GOVChangeConvertAltToCMYK::Register();
    GOVChangeRemapSpot::Register();
}
