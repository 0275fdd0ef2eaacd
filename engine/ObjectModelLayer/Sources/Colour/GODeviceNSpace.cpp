/*
 * Reads and edits a DeviceN array in place: the colorant names at index 1 and the optional
 * attributes dictionary at index 4, whose entries refer to those names. Attribute queries go
 * through GetAttributes, which answers an empty handle when there is no usable dictionary, so
 * callers test IsValid first. RenameColorants keeps the name list, the Colorants entries and the
 * mixing hints in step; ReplaceColorants and NormalizeProcessColorants build on it. Only the
 * number of names is cached, and the methods that replace or rename the list refresh it.
 */
#include "GODeviceNSpace.h"

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADictIterator.h"
#include "GAException.h"
#include "GAName.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GOICCSpace.h"
#include "GOMessageIDs.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOSeparationSpace.h"
#include "GOSimpleException.h"
#include "GOVisitor.h"

namespace {

// A handle that is not valid and a null object both count as a missing entry.
bool DeviceNIsNull(const GAObject& object) { return !object.IsValid() || object.GetType() == kGANull; }

bool DeviceNIsName(const GAObject& object, const char* text) {
    return object.IsValid() && object.GetType() == kGAName && GAName(object).Equals(text);
}

// New names and lists are made inline when the container that takes them is inline, and direct
// otherwise.
int32_t DeviceNMode(const GAObject& object) { return object.IsInline() ? kGAInline : kGADirect; }

// The order matters: the index is also the position in the Components of a process dictionary, so
// position 3 stands for Black.
const char* const kDeviceNProcessNames[] = {"Cyan", "Magenta", "Yellow", "Black"};

// Replaces every name of `array` that is a key of `names` by its new name.
bool DeviceNRenameInArray(const GAArray& array, const GDict<GBuffer, GBuffer>& names) {
    bool changed = false;
    const int32_t count = array.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        GAObject element;
        array.Get(element, i);
        if (element.GetType() != kGAName) continue;
        GBuffer text;
        GAName(element).GetString(text);
        // The lookup uses the element's present text and each element is written at most once, so
        // A to B together with B to A turns [A B] into [B A].
        const GBuffer* renamed = names.Lookup(text);
        if (!renamed) continue;
        array.Put(i, GAName(array.GetDoc(), *renamed, DeviceNMode(array)));
        changed = true;
    }
    return changed;
}

}  // namespace

// The first pass takes the values out under their old keys, the second stores them under the new
// ones. With A to B and B to A, entries A=1 and B=2 end as B=1 and A=2. Missing and null entries
// are passed over. A name mapped to itself is removed and put back, and still counts as moved.
bool GOMoveDictionaryEntries(const GADict& dict, const GDict<GBuffer, GBuffer>& names) {
    GTable<GBuffer> keys;
    GTable<GAObject> values;
    for (int32_t i = names.FirstEntry(); i >= 0; i = names.NextEntry(i)) {
        const GName key(names.KeyAt(i));
        GAObject value;
        dict.Get(value, key);
        if (DeviceNIsNull(value)) continue;
        dict.Remove(key);
        keys.Append(names.ValueAt(i));
        values.Append(value);
    }
    for (int32_t i = 0; i < keys.Count(); ++i) dict.Put(GName(keys[i]), values[i]);
    return keys.Count() > 0;
}

const GOTypeSet& GODeviceNSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSpecialColorSpace::ClassTypeSet()});
    return set;
}

// A count of 0 means not read yet; GetComponentCount fills it in on first use.
GODeviceNSpace::GODeviceNSpace(const GAObject& object) : GOSpecialColorSpace(object), fComponentCount(0) {}

GODeviceNSpace::GODeviceNSpace(const GODeviceNSpace& other, GOCloneStrategy& strategy)
    : GOSpecialColorSpace(other, strategy), fComponentCount(other.fComponentCount) {}

const GOTypeSet& GODeviceNSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GODeviceNSpace::Clone(GOCloneStrategy& strategy) const {
    return Registered(new GODeviceNSpace(*this, strategy));
}

void GODeviceNSpace::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    // Without a processing strategy the walk ends at the space itself and the colorants are not
    // looked up.
    if (!strategy) return;
    GTable<GBuffer> names;
    // GetColorantNames empties its output before it throws, so the loop below never works on half
    // a list.
    GuardedVisit(visitor, [&] { GetColorantNames(names); });
    for (int32_t i = 0; i < names.Count(); ++i) {
        GuardedVisit(visitor, [&] {
            GOColorSpaceResource* separation = FindColorant(names[i]);
            // A colorant without a Separation array in "Colorants" gives null here and is passed
            // over.
            if (separation && separation != this) strategy->ProcessChild(separation, visitor);
        });
    }
}

void GODeviceNSpace::ClampValue(GOColorValue& value) {
    // The cast at the end needs a GOColorNValue, so values of other kinds are left untouched.
    if (value.GetKind() != GOColorValue::kColorN) return;
    GTable<double> components;
    value.AppendComponents(components);
    const int32_t n = GetComponentCount();
    // Surplus components are written back as they were: with two colorants, 1.5, -0.2, 7 becomes
    // 1, 0, 7.
    const int32_t count = components.Count() < n ? components.Count() : n;
    for (int32_t i = 0; i < count; ++i) components[i] = GOClampTint(components[i]);
    static_cast<GOColorNValue&>(value).SetComponents(components);
}

// Takes over the value, so the caller may go on only with the result. A kColorN value with the
// right count is returned itself; a value of another kind with that count is repacked with the
// same numbers and the old one deleted; any other count deletes it and gives null. For three
// colorants, a three-component value of another kind keeps its three numbers, while a
// four-component one yields null.
GOColorValue* GODeviceNSpace::ConvertValue(GOColorValue* value) {
    if (!value) return nullptr;
    int32_t n = 0;
    // Reading the count can throw on a damaged array. The value already belongs to this method by
    // then, so it is deleted before the exception travels on.
    try {
        n = GetComponentCount();
    } catch (...) {
        delete value;
        throw;
    }
    if (value->GetKind() == GOColorValue::kColorN) {
        if (value->GetComponentCount() == n) return value;
        delete value;
        return nullptr;
    }
    GOColorValue* result = nullptr;
    if (value->GetComponentCount() == n) {
        GTable<double> components;
        value->AppendComponents(components);
        result = new GOColorNValue(components);
    }
    delete value;
    return result;
}

GOColorValue* GODeviceNSpace::CreateDefaultValue() {
    const int32_t n = GetComponentCount();
    GTable<double> ones;
    for (int32_t i = 0; i < n; ++i) ones.Append(1.0);
    return new GOColorNValue(ones);
}

int32_t GODeviceNSpace::GetComponentCount() {
    // Since 0 doubles as the mark for not read, an empty name list is read again at each call. A
    // failed read leaves the 0 in place, so the next call tries again.
    if (fComponentCount == 0) {
        try {
            GAArray names;
            GetArray().GetArray(names, 1);
            fComponentCount = names.GetCount();
        } catch (const GAException&) {
            throw GOSimpleException(kGOCouldNotGetComponentCount);
        }
    }
    return fComponentCount;
}

int32_t GODeviceNSpace::GetRanges(GTable<GORange>& out) {
    // Emptied before the count is read, so the caller finds no old ranges if GetComponentCount
    // throws.
    out.RemoveAll();
    const int32_t n = GetComponentCount();
    for (int32_t i = 0; i < n; ++i) out.Append(GORange{0.0, 1.0});
    return n;
}

// Kind and count must both fit: a kColorN value with four components is no tint of a space with
// three colorants.
bool GODeviceNSpace::IsTintValue(const GOColorValue& value) {
    return value.GetKind() == GOColorValue::kColorN && value.GetComponentCount() == GetComponentCount();
}

void GODeviceNSpace::GetColorantNames(GTable<GBuffer>& out) {
    out.RemoveAll();
    try {
        GAArray names;
        GetArray().GetArray(names, 1);
        const int32_t count = names.GetCount();
        for (int32_t i = 0; i < count; ++i) {
            GAName name;
            names.GetName(name, i);
            GBuffer text;
            name.GetString(text);
            out.Append(text);
        }
    } catch (const GAException&) {
        // Names read before the failure are dropped, so the caller sees either the whole list or
        // none.
        out.RemoveAll();
        throw GOSimpleException(kGOCouldNotGetColorantNames);
    }
}

// The new list is completed first and then stored with one Put at index 1. The alternate space,
// tint transform and attributes stay as they are, so a caller that changes the number or order of
// names has to keep those in step itself.
void GODeviceNSpace::SetColorantNames(const GTable<GBuffer>& names) {
    try {
        const GAArray array = GetArray();
        const GADoc doc = array.GetDoc();
        GAArray list(doc, DeviceNMode(array));
        for (int32_t i = 0; i < names.Count(); ++i) list.Append(GAName(doc, names[i], DeviceNMode(array)));
        array.Put(1, list);
        // Set only after the Put has succeeded, so that the cached count follows the array.
        fComponentCount = names.Count();
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetColorantNames);
    }
}

// Renames in a fixed order: each name in the list together with the name inside its Separation
// array, then the printing order, then the keys of "Colorants", "Solidities" and "DotGain". Names
// that are not keys of the map stay as they are.
bool GODeviceNSpace::RenameColorants(const GDict<GBuffer, GBuffer>& names) {
    bool changed = false;
    try {
        const GAArray array = GetArray();
        GAArray list;
        array.GetArray(list, 1);
        // The list is at hand, so the cached count is refreshed from it; the loop below relies on
        // it.
        fComponentCount = list.GetCount();
        const GADict colorants = GetAttributeDict("Colorants");
        for (int32_t i = 0; i < fComponentCount; ++i) {
            GAObject element;
            list.Get(element, i);
            if (element.GetType() != kGAName) continue;
            GBuffer old;
            GAName(element).GetString(old);
            const GBuffer* renamed = names.Lookup(old);
            if (!renamed) continue;
            list.Put(i, GAName(list.GetDoc(), *renamed, DeviceNMode(list)));
            changed = true;
            if (!colorants.IsValid()) continue;
            GAObject separation;
            // The dictionary still has its old keys at this point, which is why its entries are
            // moved only after this loop.
            colorants.Get(separation, GName(old));
            if (separation.GetType() == kGAArray) {
                const GAArray sepArray(separation);
                // Element 1 of a Separation array is its colorant name. It has to match the key
                // the array will be moved to; an array too short to have one is left alone.
                if (sepArray.GetCount() > 1)
                    sepArray.Put(1, GAName(sepArray.GetDoc(), *renamed, DeviceNMode(sepArray)));
            }
        }
        const GADict hints = GetAttributeDict("MixingHints");
        if (hints.IsValid()) {
            GAObject order;
            hints.Get(order, GName("PrintingOrder"));
            if (order.GetType() == kGAArray && DeviceNRenameInArray(GAArray(order), names)) changed = true;
        }
        // With Spot1 to Spot2, the array found under Spot1 already names Spot2 and now also moves
        // to the key Spot2.
        if (colorants.IsValid() && GOMoveDictionaryEntries(colorants, names)) changed = true;
        if (hints.IsValid()) {
            // Both hints are dictionaries keyed by colorant name, so their keys follow the new
            // names while the values stay the same.
            for (const char* key : {"Solidities", "DotGain"}) {
                GAObject entry;
                hints.Get(entry, GName(key));
                if (entry.GetType() == kGADict) GOMoveDictionaryEntries(GADict(entry), names);
            }
        }
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetColorantNames);
    }
    return changed;
}

// Every failure gives null rather than an exception: no "Colorants", no array under the name, no
// factory, or a GAException while reading.
GOColorSpaceResource* GODeviceNSpace::FindColorant(const GBuffer& name) {
    try {
        const GADict colorants = GetAttributeDict("Colorants");
        if (!colorants.IsValid()) return nullptr;
        GAObject separation;
        colorants.Get(separation, GName(name));
        if (separation.GetType() != kGAArray) return nullptr;
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        GOColorSpaceResource* space = factory ? factory->CreateColorSpace(separation, false) : nullptr;
        // The array may describe some other family, and callers count on a Separation space, so
        // anything else is answered as null.
        return space && space->GetColorSpaceType() == kSeparation ? space : nullptr;
    } catch (const GAException&) {
        return nullptr;
    }
}

// Drops only the "Colorants" entry. The name stays in the list at index 1, so the component count
// does not change.
void GODeviceNSpace::RemoveColorant(const GBuffer& name) {
    const GADict colorants = GetAttributeDict("Colorants");
    if (colorants.IsValid()) colorants.Remove(GName(name));
}

void GODeviceNSpace::SetColorant(GOSeparationSpace* separation) {
    GBuffer name;
    separation->GetColorantName(name);
    try {
        const GAArray array = GetArray();
        const GADoc doc = array.GetDoc();
        // Attributes follow the tint transform: an array that lacks one is
        // damaged and gets none added in the wrong place.
        if (array.GetCount() < 4) throw GOSimpleException(kGOCouldNotSetColorantInfo);
        // With exactly four elements the appended dictionary lands at index 4, where GetAttributes
        // looks for it.
        if (array.GetCount() == 4) array.Append(GADict(doc, kGAIndirect));
        GADict attributes;
        array.GetDict(attributes, 4);
        GAObject existing;
        attributes.Get(existing, GName("Colorants"));
        GADict colorants;
        if (DeviceNIsNull(existing)) {
            colorants = GADict(doc, kGAIndirect);
            attributes.Put(GName("Colorants"), colorants);
        } else {
            colorants = GADict(existing);
        }
        GAObject object = separation->GetObject();
        // Adopted into this array's document before it is stored, as the Separation space may come
        // from another one.
        GAAdoptObject(object, doc, false);
        colorants.Put(GName(name), object);
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetColorantInfo);
    }
}

// The keys are the present colorant names. If Spot1 is given a space named Spot2, Spot1 is renamed
// to Spot2 everywhere first and that space's array then takes the place of the entry at Spot2.
// Storing first would put the array under a name that the list does not have yet.
void GODeviceNSpace::ReplaceColorants(const GDict<GBuffer, GSharedObject<GOSeparationSpace>>& separations) {
    GDict<GBuffer, GBuffer> names;
    for (int32_t i = separations.FirstEntry(); i >= 0; i = separations.NextEntry(i)) {
        GBuffer name;
        separations.ValueAt(i)->GetColorantName(name);
        names.Set(separations.KeyAt(i), name);
    }
    RenameColorants(names);
    for (int32_t i = separations.FirstEntry(); i >= 0; i = separations.NextEntry(i))
        SetColorant(separations.ValueAt(i).Get());
}

bool GODeviceNSpace::IsNChannel() {
    try {
        const GADict attributes = GetAttributes();
        if (!attributes.IsValid()) return false;
        GAObject subtype;
        attributes.Get(subtype, GName("Subtype"));
        return DeviceNIsName(subtype, "NChannel");
    } catch (const GException&) {
        return false;
    }
}

bool GODeviceNSpace::HasNonStandardProcess() { return HasNonTrivialProcess(); }

bool GODeviceNSpace::HasNonTrivialProcess() {
    try {
        const GADict process = GetAttributeDict("Process");
        if (!process.IsValid()) return false;
        GAObject space;
        process.Get(space, GName("ColorSpace"));
        if (space.GetType() == kGAArray) return true;
        if (!DeviceNIsName(space, "DeviceCMYK")) return false;
        GAObject components;
        process.Get(components, GName("Components"));
        if (components.GetType() != kGAArray) return false;
        const GAArray list(components);
        // Compared position by position: [Cyan Magenta Black Yellow] differs at index 2 and
        // answers true, while the shorter [Cyan Magenta] has no mismatch and answers false.
        for (int32_t i = 0; i < 4 && i < list.GetCount(); ++i) {
            GAObject element;
            list.Get(element, i);
            if (element.GetType() != kGAName) continue;
            if (!GAName(element).Equals(kDeviceNProcessNames[i])) return true;
        }
        return false;
    } catch (const GException&) {
        return false;
    }
}

void GODeviceNSpace::MakeDeviceNSubtype() {
    try {
        const GADict attributes = GetAttributes();
        if (!attributes.IsValid()) return;
        GAObject subtype;
        attributes.Get(subtype, GName("Subtype"));
        // A missing subtype or one with another name is left as it is.
        if (!DeviceNIsName(subtype, "NChannel")) return;
        attributes.Put(GName("Subtype"), GAName(attributes.GetDoc(), GBuffer("DeviceN"), DeviceNMode(attributes)));
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetNChannel);
    }
}

// Gives the process colorants of an NChannel space their standard CMYK names and then drops
// "Process". Answers 1 when that was done, 0 when there is nothing to normalise, and -1 when the
// process space is not CMYK. All checks come before the first edit, so 0 and -1 leave the array
// unchanged.
int32_t GODeviceNSpace::NormalizeProcessColorants() {
    if (!IsNChannel()) return 0;
    const GADict process = GetAttributeDict("Process");
    if (!process.IsValid()) return 0;
    GAObject space;
    process.Get(space, GName("ColorSpace"));
    if (space.GetType() == kGAName) {
        if (!GAName(space).Equals("DeviceCMYK")) return -1;
    } else if (space.GetType() == kGAArray) {
        GAObject family;
        GAArray(space).Get(family, 0);
        if (family.GetType() != kGAName) return 0;
        if (!GAName(family).Equals("ICCBased")) return -1;
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        GOColorSpaceResource* icc = factory ? factory->CreateColorSpace(space, false) : nullptr;
        // The type check also guards the cast below, which is valid only for an ICC-based space.
        if (!icc || icc->GetColorSpaceType() != kICCBased) return -1;
        GOColorSpaceResource* alternate = static_cast<GOICCSpace*>(icc)->GetAlternateSpace();
        // An ICC-based process space counts as CMYK only through its alternate space, which must
        // be DeviceCMYK.
        if (!alternate || alternate->GetColorSpaceType() != kDeviceCMYK) return -1;
    } else {
        return 0;
    }
    GDict<GBuffer, GBuffer> names;
    GAObject components;
    process.Get(components, GName("Components"));
    if (components.GetType() == kGAArray) {
        const GAArray list(components);
        for (int32_t i = 0; i < 4 && i < list.GetCount(); ++i) {
            GAObject element;
            list.Get(element, i);
            if (element.GetType() != kGAName) continue;
            GBuffer old;
            GAName(element).GetString(old);
            // The position decides the new name: [Cyan Magenta Yellow Schwarz] maps Schwarz to
            // Black and the first three to themselves. Entries beyond the fourth get no mapping.
            names.Set(old, GBuffer(kDeviceNProcessNames[i]));
        }
    }
    RenameColorants(names);
    // Comes last because "Process" supplied the names for the map, and RenameColorants does not
    // update its "Components".
    GetAttributes().Remove(GName("Process"));
    return 1;
}

int32_t GODeviceNSpace::RemoveNChannelAttributes() {
    const int32_t result = NormalizeProcessColorants();
    // Left before anything is removed, so a process space that cannot be normalised keeps its
    // attributes.
    if (result == -1) return -1;
    // Removal can raise 0 to 1: a space that is not NChannel but has "MixingHints" gets 0 from the
    // step before and 1 here.
    return RemoveNChannelEntries() ? 1 : result;
}

bool GODeviceNSpace::RemoveNChannelEntries() {
    const GADict attributes = GetAttributes();
    if (!attributes.IsValid()) return false;
    bool removed = false;
    for (const char* key : {"Process", "MixingHints"}) {
        if (attributes.Has(GName(key))) {
            attributes.Remove(GName(key));
            removed = true;
        }
    }
    GAObject subtype;
    attributes.Get(subtype, GName("Subtype"));
    // Another subtype, such as DeviceN, stays in place and does not count as removed.
    if (DeviceNIsName(subtype, "NChannel")) {
        attributes.Remove(GName("Subtype"));
        removed = true;
    }
    return removed;
}

bool GODeviceNSpace::HasCMYKProcess() {
    try {
        const GADict process = GetAttributeDict("Process");
        if (!process.IsValid() || !process.Has(GName("Components"))) return false;
        GAObject space;
        process.Get(space, GName("ColorSpace"));
        // An array is not accepted here, so an ICC-based process space answers false even when its
        // alternate is DeviceCMYK.
        return space.GetType() == kGAName && GAName(space).Equals("DeviceCMYK");
    } catch (const GException&) {
        return false;
    }
}

GAObject GODeviceNSpace::GetColorants() { return GetAttribute("Colorants"); }
GAObject GODeviceNSpace::GetProcess() { return GetAttribute("Process"); }
GAObject GODeviceNSpace::GetMixingHints() { return GetAttribute("MixingHints"); }

// The handle refers to the dictionary within the array, so callers edit the space through it. It
// is empty for any length but five and must be tested before use.
GADict GODeviceNSpace::GetAttributes() const {
    const GAArray array = GetArray();
    if (array.GetCount() != 5) return GADict();
    GAObject attributes;
    array.Get(attributes, 4);
    return attributes.GetType() == kGADict ? GADict(attributes) : GADict();
}

// Unlike GetAttributeDict, this answers the value whatever its type and turns a GException into
// the null object, so the public getters built on it report damage as a missing attribute.
GAObject GODeviceNSpace::GetAttribute(const char* key) {
    try {
        const GADict attributes = GetAttributes();
        if (!attributes.IsValid()) return GAObject();
        GAObject value;
        attributes.Get(value, GName(key));
        return value;
    } catch (const GException&) {
        return GAObject();
    }
}

// Exceptions pass through to the caller, which handles them in its own way: RenameColorants
// rethrows them as its own error, while HasCMYKProcess answers false. A value that is no
// dictionary counts as missing.
GADict GODeviceNSpace::GetAttributeDict(const char* key) const {
    const GADict attributes = GetAttributes();
    if (!attributes.IsValid()) return GADict();
    GAObject value;
    attributes.Get(value, GName(key));
    return value.GetType() == kGADict ? GADict(value) : GADict();
}
