/*
 * Connects the names in a content stream with PDF objects in both directions. Reading tries the
 * map of names already met, then the Resources dictionary, then the parent, and lets the object
 * factory turn the entry into a resource. Entries resolved this way are recorded by object too, so
 * that writing can reuse their names. A writing pass copies dictionaries that may be shared, logs
 * the entries it adds, and either undoes them or prunes the names that neither the pass nor a
 * child used. A flag held during a look-up ends chains of parents that loop.
 */
#include "GOResourceManager.h"

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADeepEquivalenceStrategy.h"
#include "GADictIterator.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAUndoSuspender.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOPatternResource.h"
#include "GOPropertiesResource.h"
#include "GOResource.h"
#include "GOShadingResource.h"
#include "GOSimpleException.h"
#include "GOTilingColorSpace.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOPSXObject.h"
#include "GOPSXObjectResource.h"
#include "GOXObject.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOXObjectResource.h"

// One row per category: its key in the Resources dictionary, the prefix of generated names, the
// message thrown when a name is missing, and the object types an entry may have.
struct GOResourceManager::CategoryInfo {
    const char* key;
    const char* prefix;
    int32_t missing;
    int32_t accepted;  // mask of object types
};

namespace {

// Sets a flag for the length of a scope.
class GORMFlagScope {
public:
    explicit GORMFlagScope(bool& flag) : fFlag(flag) { fFlag = true; }
    // The flag goes back to false, not to its former value, so a function must test it before it
    // opens a scope; a nested scope would clear it too early.
    ~GORMFlagScope() { fFlag = false; }
    GORMFlagScope(const GORMFlagScope&) = delete;
    GORMFlagScope& operator=(const GORMFlagScope&) = delete;

private:
    bool& fFlag;
};

// An empty handle and a PDF null both count as an absent entry.
bool GORMIsNull(const GAObject& object) { return !object.IsValid() || object.GetType() == kGANull; }

// The resource the object factory makes for `object` as an entry of the
// category (its cached one when it has made it before).
GOResource* GORMMake(int32_t category, const GAObject& object) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return nullptr;
    switch (category) {
        case GOResourceManager::kExtGState: return factory->CreateExtGStateResource(GADict(object));
        case GOResourceManager::kXObject: return factory->CreateXObjectResource(GAStream(object));
        case GOResourceManager::kFont: return factory->CreateFontResource(GADict(object));
        case GOResourceManager::kProperties: return factory->CreatePropertiesResource(GADict(object));
        case GOResourceManager::kShading: return factory->CreateShadingResource(object);
        // Patterns are made by the same factory call as colour spaces, so a caller has to look at
        // the type set to learn what it received.
        case GOResourceManager::kColorSpace:
        case GOResourceManager::kPattern: return factory->CreateColorSpace(object, false);
        default: return nullptr;
    }
}

// The type set is checked before the cast; null stands for a null resource as well as for one of
// another kind.
GOColorSpaceResource* GORMAsColorSpace(GOResource* resource) {
    if (!resource || !resource->GetTypeSet().Intersects(GOTypeSet(GOColorSpaceResource::kKind))) return nullptr;
    return static_cast<GOColorSpaceResource*>(resource);
}

GBuffer GORMNumbered(const char* prefix, int32_t n) {
    GBuffer name(prefix);
    name.Append(GBuffer(n));
    return name;
}

const char* const kGORMProcSetNames[] = {"PDF", "Text", "ImageB", "ImageC", "ImageI"};

}  // namespace

// The rows are indexed by the Category value, so their order must follow the enum. The mask
// ~kGANull lets a colour space be any type but null, since it may be a name as well as an array.
const GOResourceManager::CategoryInfo& GOResourceManager::InfoOf(int32_t category) {
    static const CategoryInfo kInfo[kCategoryCount] = {
        {"ExtGState", "GS", 1111000, kGADict},
        {"ColorSpace", "CS", 1111001, ~kGANull},
        {"XObject", "X", 1111002, kGAStream},
        {"Font", "F", 1111003, kGADict},
        {"Properties", "Prop", 1111004, kGADict},
        {"Shading", "Sh", 1111005, kGADict | kGAStream},
        {"Pattern", "Pa", 1111006, kGADict | kGAStream},
    };
    return kInfo[category];
}

bool GOResourceManager::IsMissingNameMessage(int32_t id) {
    for (int32_t category = 0; category < kCategoryCount; ++category)
        if (InfoOf(category).missing == id) return true;
    return false;
}

GOResourceManager::GOResourceManager(const GADoc& document) : fDocument(document) {}

GOResourceManager::GOResourceManager(const GADict& resources)
    : fResourceDict(resources), fDocument(resources.GetDoc()) {}

// Children outlive this manager as managers without a parent. Clearing their ownership flag
// matters when a child's own destructor is what deletes this one: the child must not be left with
// a parent to delete again.
GOResourceManager::~GOResourceManager() {
    for (NameMap& map : fCategories) map.clear();
    fNamesByObject.clear();
    for (GOResourceManager* child : fChildren) {
        child->fParent = nullptr;
        child->fOwnsParent = false;
    }
    fChildren.clear();
    GOResourceManager* parent = fParent;
    const bool owned = fOwnsParent;
    if (parent) {
        // The parent's set of names is keyed by this address, so it goes together with the child
        // entry; otherwise the parent would go on keeping names for a manager that is gone.
        parent->fNamesUsedByChildren.erase(this);
        auto& siblings = parent->fChildren;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == this) {
                siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    fParent = nullptr;
    // Comes last, after this manager has left the parent's list, so that the parent's destructor
    // does not write to it.
    if (owned) delete parent;
}

// Leaving comes before joining, so passing the current parent again only renews the link and the
// ownership flag.
void GOResourceManager::SetParent(GOResourceManager* parent, bool owns) {
    GOResourceManager* old = fParent;
    const bool ownedOld = fOwnsParent;
    if (old) {
        old->fNamesUsedByChildren.erase(this);
        auto& siblings = old->fChildren;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == this) {
                siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    fParent = parent;
    // A null parent is never owned, whatever the caller passes.
    fOwnsParent = parent && owns;
    if (parent) parent->fChildren.push_back(this);
    // The old parent is deleted only once the links are settled, and not when it is also the new
    // one.
    if (old && ownedOld && old != parent) delete old;
}

// The maps hold entries of the former dictionary; left in place, they would answer look-ups before
// the new dictionary is read.
void GOResourceManager::SetResourceDict(const GADict& resources) {
    fResourceDict = resources;
    fModified = false;
    fPatternSpace = nullptr;
    fNamesByObject.clear();
    for (NameMap& map : fCategories) map.clear();
}

GADict GOResourceManager::GetResourceDict() {
    if (!fResourceDict.IsValid()) {
        GAUndoSuspender suspend(fDocument);
        fResourceDict = GADict(fDocument, kGADirect);
        fModified = true;
    }
    return fResourceDict;
}

// A category found in both dictionaries is replaced as a whole, not merged: with F1 and F2 here
// and only F3 in the source, only F3 remains. Categories whose value is no dictionary are skipped.
void GOResourceManager::ImportCategories(const GADict& resources) {
    GADict target = GetResourceDict();
    for (int32_t category = 0; category < kCategoryCount; ++category) {
        const GName key(InfoOf(category).key);
        GAObject value;
        resources.Get(value, key);
        if (GORMIsNull(value) || value.GetType() != kGADict) continue;
        target.Put(key, DirectCopy(GADict(value)));
    }
}

// Nested containers follow the Resources dictionary: inline inside an inline one, direct
// otherwise, also while there is no dictionary yet.
int32_t GOResourceManager::ChildMode() const {
    return fResourceDict.IsValid() && fResourceDict.IsInline() ? kGAInline : kGADirect;
}

// Only the top level is new; the values are adopted into this document and then entered under
// their old keys. Changing the copy's entries therefore leaves the source's entries alone.
GADict GOResourceManager::DirectCopy(const GADict& source) {
    GADict copy(fDocument, ChildMode());
    const bool inlineFlag = ChildMode() == kGAInline;
    GADictIterator it(source);
    GName key("");
    GAObject value;
    while (it.Next(key, value)) {
        GAAdoptObject(value, fDocument, inlineFlag);
        copy.Put(key, value);
    }
    return copy;
}

// ---------------------------------------------------------------------------
// Look-ups

const GBuffer* GOResourceManager::FindName(const GAObject& object) const {
    // The key is the object's identity, not its content, so two equal dictionaries held as
    // separate objects are not found under one name here.
    auto it = fNamesByObject.find(object.GetObjectImp());
    return it == fNamesByObject.end() ? nullptr : &it->second.name;
}

// Fills both directions. An object entered under two names keeps both in the category map, but by
// object only the later one: after F1 and then F2, FindName answers F2.
void GOResourceManager::Record(int32_t category, const GBuffer& name, const GAObject& object) {
    fNamesByObject[object.GetObjectImp()] = NamedObject{object, name};
    fCategories[category][name] = object;
}

// Clears only the direction from object to name; callers deal with the category map themselves.
void GOResourceManager::ForgetObject(const GAObject& object) { fNamesByObject.erase(object.GetObjectImp()); }

void GOResourceManager::NoteUsedByChild(GOResourceManager* child, const GBuffer& name) {
    fNamesUsedByChildren[child].insert(name);
}

// Goes through GetResourceDict, so even a look-up gives a manager without a dictionary an empty
// one and sets its modified flag. InheritedSubDict tests the parent's handle first to avoid that.
GADict GOResourceManager::SubDict(int32_t category) {
    GADict resources = GetResourceDict();
    GAObject value;
    resources.Get(value, GName(InfoOf(category).key));
    if (GORMIsNull(value) || value.GetType() != kGADict) return GADict();
    return GADict(value);
}

GADict GOResourceManager::InheritedSubDict(int32_t category) {
    // A parent without a dictionary is given none.
    if (fParent) ++fAnswers;
    if (!fParent || !fParent->fResourceDict.IsValid()) return GADict();
    return fParent->SubDict(category);
}

// The flag `found` decides, not the pointer: a mapped name counts as found even if the factory
// returns null for it. A dictionary entry of an unaccepted type, or one the factory makes nothing
// of, counts as not found, so the search moves on to the parent.
GOResource* GOResourceManager::LookUpHere(int32_t category, const GBuffer& name, bool& found) {
    found = false;
    const CategoryInfo& info = InfoOf(category);
    auto mapped = fCategories[category].find(name);
    if (mapped != fCategories[category].end()) {
        found = true;
        return GORMMake(category, mapped->second);
    }
    GADict sub = SubDict(category);
    if (!sub.IsValid()) return nullptr;
    GAObject value;
    sub.Get(value, GName(name));
    if (GORMIsNull(value) || (value.GetType() & info.accepted) == 0) return nullptr;
    GOResource* resource = GORMMake(category, value);
    if (!resource) return nullptr;
    found = true;
    // Recorded only after the resource was made, so a failed entry does not shadow the parent's on
    // the next look-up.
    Record(category, name, value);
    return resource;
}

// Searches here first and then up the chain, one manager at a time. The scope object clears the
// flag also when an exception leaves the function, so a missing name does not block later
// look-ups.
GOResource* GOResourceManager::LookUp(int32_t category, const GBuffer& name) {
    const CategoryInfo& info = InfoOf(category);
    if (fAsking) throw GOSimpleException(info.missing);
    GORMFlagScope asking(fAsking);
    bool found = false;
    GOResource* resource = LookUpHere(category, name, found);
    if (found) {
        ++fAnswers;
        return resource;
    }
    if (fParent && !fParent->fAsking) {
        ++fAnswers;
        resource = fParent->LookUp(category, name);
        // Reached only when the parent had an answer. The note makes the parent's Commit keep an
        // entry that its own content may not name. Higher up, each parent notes its own child in
        // the same way.
        fParent->NoteUsedByChild(this, name);
        return resource;
    }
    throw GOSimpleException(info.missing);
}

GOResource* GOResourceManager::GetExtGState(const GBuffer& name) { return LookUp(kExtGState, name); }
GOResource* GOResourceManager::GetXObject(const GBuffer& name) { return LookUp(kXObject, name); }

GOXObject* GOResourceManager::CreateXObjectElement(const GBuffer& name) {
    GOResource* resource = GetXObject(name);
    if (!resource || !resource->GetTypeSet().Intersects(GOTypeSet(GOXObjectResource::kKind)))
        throw GOSimpleException(InfoOf(kXObject).missing);
    GOXObjectResource* xobject = static_cast<GOXObjectResource*>(resource);
    const GOTypeSet& kinds = resource->GetTypeSet();
    // The specific kinds are tried before the plain XObject, which serves as the fallback for a
    // resource that is none of the three.
    if (kinds.Intersects(GOTypeSet(GOImageResource::kKind))) return new GOImage(static_cast<GOImageResource*>(resource));
    if (kinds.Intersects(GOTypeSet(GOFormResource::kKind))) return new GOForm(xobject);
    if (kinds.Intersects(GOTypeSet(GOPSXObjectResource::kKind))) return new GOPSXObject(xobject);
    return new GOXObject(xobject);
}
// Looks at the raw entry without making a resource. An absent or null entry passes the question to
// the parent, and a name found nowhere answers false. A loop of parents ends at the flag, also
// with false.
bool GOResourceManager::NamesNoStreamXObject(const GBuffer& name) {
    if (fAsking) return false;
    GORMFlagScope asking(fAsking);
    GAObject value;
    GADict sub = SubDict(kXObject);
    if (sub.IsValid()) sub.Get(value, GName(name));
    if (!GORMIsNull(value) || fParent) ++fAnswers;
    if (!GORMIsNull(value)) return value.GetType() != kGAStream;
    return fParent && fParent->NamesNoStreamXObject(name);
}

GOResource* GOResourceManager::GetFont(const GBuffer& name) { return LookUp(kFont, name); }
GOResource* GOResourceManager::GetProperties(const GBuffer& name) { return LookUp(kProperties, name); }
GOResource* GOResourceManager::GetShading(const GBuffer& name) { return LookUp(kShading, name); }
GOResource* GOResourceManager::GetPattern(const GBuffer& name) { return LookUp(kPattern, name); }

// Null has two meanings: no such space, or a pattern space, whose underlying space is then found
// in fPatternSpace. Even with throwIfMissing a pattern space returns null instead of throwing.
GOColorSpaceResource* GOResourceManager::GetColorSpace(const GBuffer& name, bool throwIfMissing, bool askParent) {
    if (fAsking) {
        if (throwIfMissing) throw GOSimpleException(InfoOf(kColorSpace).missing);
        return nullptr;
    }
    GORMFlagScope asking(fAsking);
    GAObject entry;
    auto mapped = fCategories[kColorSpace].find(name);
    const bool known = mapped != fCategories[kColorSpace].end();
    if (known) {
        entry = mapped->second;
    } else {
        GADict sub = SubDict(kColorSpace);
        if (sub.IsValid()) sub.Get(entry, GName(name));
    }
    if (GORMIsNull(entry)) {
        if (fParent && askParent && !fParent->fAsking) {
            ++fAnswers;
            GOColorSpaceResource* space = fParent->GetColorSpace(name, throwIfMissing, askParent);
            if (space)
                fParent->NoteUsedByChild(this, name);
            else
                fPatternSpace = fParent->fPatternSpace;
            return space;
        }
        if (throwIfMissing) throw GOSimpleException(InfoOf(kColorSpace).missing);
        return nullptr;
    }
    ++fAnswers;
    if (entry.GetType() == kGAArray) {
        GAArray array(entry);
        if (array.GetCount() > 0) {
            GAName family;
            array.GetName(family, 0);
            if (family.Equals("Pattern")) {
                // With [/Pattern /DeviceRGB] the count is 2 and the made space is kept as the
                // pattern space; with [/Pattern] the count is 1 and the pattern space is cleared.
                fPatternSpace = array.GetCount() == 2 ? GORMAsColorSpace(GORMMake(kColorSpace, entry)) : nullptr;
                return nullptr;
            }
        }
    }
    GOColorSpaceResource* space = GORMAsColorSpace(GORMMake(kColorSpace, entry));
    if (space && !known) Record(kColorSpace, name, entry);
    return space;
}

GOColorSpaceResource* GOResourceManager::GetColorSpaceForOperand(const GBuffer& name) {
    // Cleared first, so that a pattern space left by an earlier operand is not taken for this
    // one's.
    fPatternSpace = nullptr;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // The full device names and Pattern are settled before the resources are consulted, so an
    // entry with one of these names is not looked at here.
    if (name == GBuffer("DeviceCMYK")) return factory->GetDeviceCMYKSpace();
    if (name == GBuffer("DeviceRGB")) return factory->GetDeviceRGBSpace();
    if (name == GBuffer("DeviceGray")) return factory->GetDeviceGraySpace();
    if (name == GBuffer("Pattern")) return nullptr;
    const bool cmyk = name == GBuffer("CMYK");
    const bool rgb = name == GBuffer("RGB");
    const bool gray = name == GBuffer("G");
    if (!cmyk && !rgb && !gray) return GetColorSpace(name, true, true);
    // The abbreviations belong to inline images; here they are resource
    // names, and only a name without resource is taken as the device space.
    try {
        return GetColorSpace(name, true, true);
    } catch (const GOSimpleException& e) {
        // Only the message for a missing colour space leads to the device space; other failures go
        // on to the caller.
        if (e.GetID() != InfoOf(kColorSpace).missing) throw;
    }
    fPatternSpace = nullptr;
    if (cmyk) return factory->GetDeviceCMYKSpace();
    return rgb ? factory->GetDeviceRGBSpace() : factory->GetDeviceGraySpace();
}

// The pattern itself is returned unless it is a tiling, a base space is given and its PaintType is
// not 1. Only then is an array of the family name, the pattern and the base space built and handed
// to the factory.
GOResource* GOResourceManager::GetPatternColorSpace(const GBuffer& name, GOColorSpaceResource* base) {
    GOResource* pattern = GetPattern(name);
    if (!pattern || !base || !pattern->GetTypeSet().Intersects(GOTypeSet(GOTilingColorSpace::kKind))) return pattern;
    const GAObject& object = pattern->GetObject();
    GADict dict;
    if (object.GetType() == kGAStream)
        GAStream(object).GetDict(dict);
    else if (object.GetType() == kGADict)
        dict = GADict(object);
    if (!dict.IsValid()) return pattern;
    GAObject paintType;
    dict.Get(paintType, GName("PaintType"));
    // PaintType 1 is a tiling that brings its own colours and needs no base. A missing or
    // non-numeric value goes on and is combined with the base, as 2 is.
    if (!GORMIsNull(paintType) && paintType.GetType() == kGANumber && GANumber(paintType).GetLong() == 1)
        return pattern;
    GAUndoSuspender suspend(fDocument);
    // The space is made for reading the content and belongs to no object
    // of the file: building it leaves the document as unchanged as it was,
    // or a run that only reads would have a file to save.
    const bool modified = fDocument.IsModified();
    GAArray array(fDocument, kGADirect);
    array.Append(GAName(fDocument, GBuffer("UncoloredPattern"), kGADirect));
    array.Append(object);
    GAObject baseObject = base->GetObject();
    GAAdoptObject(baseObject, fDocument, false);
    array.Append(baseObject);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOResource* space = factory ? factory->CreateColorSpace(array, false) : nullptr;
    // The flag is reset only if it was clear before, so earlier unsaved changes still count.
    if (!modified) fDocument.SetModified(false);
    return space;
}

// Defaults are looked for in this manager alone, and null simply means that none is set.
GOColorSpaceResource* GOResourceManager::GetDefaultGray() { return GetColorSpace(GBuffer("DefaultGray"), false, false); }
GOColorSpaceResource* GOResourceManager::GetDefaultRGB() { return GetColorSpace(GBuffer("DefaultRGB"), false, false); }
GOColorSpaceResource* GOResourceManager::GetDefaultCMYK() { return GetColorSpace(GBuffer("DefaultCMYK"), false, false); }
void GOResourceManager::SetDefaultGray(GOColorSpaceResource* space) { SetDefault("DefaultGray", space); }
void GOResourceManager::SetDefaultRGB(GOColorSpaceResource* space) { SetDefault("DefaultRGB", space); }
void GOResourceManager::SetDefaultCMYK(GOColorSpaceResource* space) { SetDefault("DefaultCMYK", space); }

// The old space loses its mapping first, so its object is no longer answered with the default's
// name. The new one is entered by name but not by object: setting it does not make GetResourceName
// answer DefaultRGB for that space. Null removes the entry.
void GOResourceManager::SetDefault(const char* name, GOColorSpaceResource* space) {
    const GBuffer key(name);
    NameMap& map = fCategories[kColorSpace];
    auto current = map.find(key);
    if (current != map.end()) {
        ForgetObject(current->second);
        map.erase(current);
    }
    if (space) {
        map[key] = space->GetObject();
        WritableSubDict(kColorSpace).Put(GName(key), space->GetObject());
    } else {
        GADict sub = SubDict(kColorSpace);
        if (sub.IsValid()) sub.Remove(GName(key));
    }
}

// ---------------------------------------------------------------------------
// Generation

GOResource* GOResourceManager::NewExtGState() {
    try {
        GADict dict(fDocument, kGAIndirect);
        dict.Put(GName("Type"), GAName(fDocument, GBuffer("ExtGState"), kGADirect));
        GOResource* made = GORMMake(kExtGState, dict);
        if (made && made->GetTypeSet().Intersects(GOTypeSet(GOExtGStateResource::kKind))) return made;
    } catch (GAException&) {
    }
    throw GOSimpleException(1111007);
}

GADict GOResourceManager::WritableSubDict(int32_t category) {
    GADict resources = GetResourceDict();
    const GName key(InfoOf(category).key);
    GAObject value;
    resources.Get(value, key);
    const bool isDict = !GORMIsNull(value) && value.GetType() == kGADict;
    // An existing dictionary is written in place if it is direct, or if resources are kept as they
    // are.
    if (isDict && (fKeepResources || !value.IsIndirect())) return GADict(value);
    // A category dictionary of its own: an indirect one may be shared by
    // other Resources dictionaries, which written content must not change.
    GADict sub = isDict ? DirectCopy(GADict(value)) : GADict(fDocument, ChildMode());
    if (fGenerating) {
        GAObject before;
        // The former value is logged even if it is no dictionary; an empty handle means the key
        // was absent and tells AbortGeneration to remove it.
        if (resources.Has(key)) before = value; else before = GAObject(static_cast<GAObjectImp*>(nullptr));
        fUndo.push_back(UndoEntry{resources, key, before});
    }
    resources.Put(key, sub);
    return sub;
}

GBuffer GOResourceManager::AddUnderNewName(int32_t category, GOResource* resource) {
    const CategoryInfo& info = InfoOf(category);
    GADict sub = WritableSubDict(category);
    // Two candidates are tried per step, the plain number and one moved up by the entry count, to
    // get past a densely numbered dictionary quickly. With the counter at 2 and 5 entries, the
    // numbers tried are 3, 8, 4, 9 and so on.
    int32_t n = fNameCounters[category] + 1;
    const int32_t count = sub.GetCount();
    GBuffer name;
    // An inherited name stays free: streams without resources of their own
    // may resolve it through this content's dictionary.
    const GADict inherited = InheritedSubDict(category);
    const auto taken = [&](const GBuffer& candidate) {
        return sub.Has(GName(candidate)) || (inherited.IsValid() && inherited.Has(GName(candidate)));
    };
    for (;; ++n) {
        name = GORMNumbered(info.prefix, n);
        if (!taken(name)) break;
        name = GORMNumbered(info.prefix, n + count);
        if (!taken(name)) break;
    }
    // The counter keeps the step, not the number used: if 8 was taken at step 3, the next search
    // starts at 4.
    fNameCounters[category] = n;
    GAObject object = resource->GetObject();
    // Adoption can exchange the object; the resource and the factory's cache then have to follow,
    // or the name would be recorded for an object the resource no longer holds.
    if (GAAdoptObject(object, fDocument, ChildMode() == kGAInline)) resource->ReplaceObject(object);
    if (fGenerating) fUndo.push_back(UndoEntry{sub, GName(name), GAObject(static_cast<GAObjectImp*>(nullptr))});
    sub.Put(GName(name), object);
    Record(category, name, object);
    return name;
}

GBuffer GOResourceManager::GetResourceName(GOResource* resource) {
    if (!resource) return GBuffer();
    // A name known from reading or from earlier in the pass is reused; marking it as used is what
    // saves the entry from pruning.
    if (const GBuffer* known = FindName(resource->GetObject())) {
        const GBuffer name = *known;
        fUsedNames.insert(name);
        return name;
    }
    const GOTypeSet& kinds = resource->GetTypeSet();
    int32_t category;
    // The order decides for a resource of several kinds: one that is both a pattern and a colour
    // space goes under Pattern.
    if (kinds.Intersects(GOTypeSet(GOPatternResource::kKind)))
        category = kPattern;
    else if (kinds.Intersects(GOTypeSet(GOColorSpaceResource::kKind)))
        category = kColorSpace;
    else if (kinds.Intersects(GOTypeSet(GOExtGStateResource::kKind)))
        category = kExtGState;
    else if (kinds.Intersects(GOTypeSet(GOFontResource::kKind)))
        category = kFont;
    else if (kinds.Intersects(GOTypeSet(GOXObjectResource::kKind)))
        category = kXObject;
    else if (kinds.Intersects(GOTypeSet(GOShadingResource::kKind)))
        category = kShading;
    else if (kinds.Intersects(GOTypeSet(GOPropertiesResource::kKind)))
        category = kProperties;
    else
        return GBuffer();

    GBuffer name;
    bool shared = false;
    if (category == kExtGState) {
        // Identical graphics-state dictionaries share one name.
        for (const auto& entry : fCategories[kExtGState]) {
            bool same = false;
            // A comparison that throws counts as different, so the state merely gets an entry of
            // its own.
            try {
                GADeepEquivalenceStrategy strategy;
                same = entry.second.GetObjectImp()->IsEquivalent(resource->GetObject(), strategy);
            } catch (GAException&) {
            }
            if (same) {
                name = entry.first;
                shared = true;
                break;
            }
        }
    }
    if (!shared) name = AddUnderNewName(category, resource);
    fUsedNames.insert(name);
    return name;
}

// Forgetting the graphics states by name limits the sharing in GetResourceName to those met since
// the pass began. The other maps stay, so resources read earlier keep their names.
void GOResourceManager::BeginGeneration() {
    fUsedNames.clear();
    fCategories[kExtGState].clear();
    fNameCounters.clear();
    fUndo.clear();
    // Taken before the copy below. If a copy is made, this handle leads back to the untouched
    // original; if not, it is the dictionary being written, and the undo log has to restore its
    // entries.
    fDictBeforeGeneration = fResourceDict;
    fModifiedBeforeGeneration = fModified;
    fGenerating = true;
    if (!fKeepResources && fResourceDict.IsValid() && fResourceDict.IsIndirect()) {
        // Other pages or forms may use this dictionary: work on a copy.
        GAUndoSuspender suspend(fDocument);
        fResourceDict = DirectCopy(fResourceDict);
        fModified = true;
    }
    // The names noted for this manager belong to its former content; the new content has to ask
    // for what it still needs from the parent.
    if (fParent) fParent->fNamesUsedByChildren.erase(this);
}

void GOResourceManager::DropUndo() {
    fUndo.clear();
    fDictBeforeGeneration = GADict();
}

void GOResourceManager::AbortGeneration() {
    if (!fGenerating) return;
    fGenerating = false;
    fNameCounters.clear();
    // Runs backwards, so a value changed twice ends at its oldest state, and a name is taken out
    // of a sub-dictionary before that dictionary is itself replaced. An entry that fails does not
    // stop the others.
    for (auto it = fUndo.rbegin(); it != fUndo.rend(); ++it) {
        try {
            if (it->value.IsValid())
                it->dict.Put(it->key, it->value);
            else
                it->dict.Remove(it->key);
        } catch (GAException&) {
        }
    }
    fResourceDict = fDictBeforeGeneration;
    fModified = fModifiedBeforeGeneration;
    // The maps may name entries the pass added: they are read again.
    fNamesByObject.clear();
    for (NameMap& map : fCategories) map.clear();
    fUsedNames.clear();
    DropUndo();
}

// Works only within a pass, so that the additions can be undone. It does not mark the names as
// used: a Commit that prunes keeps such an entry only if its name was marked elsewhere, for
// example by KeepName.
void GOResourceManager::KeepInheritedEntries() {
    // A content with a dictionary of its own never inherited: renderers
    // resolve its names there alone. One this manager made and nobody
    // stored yet is not the content's own.
    const bool hadOwn = fDictBeforeGeneration.IsValid() && !fModifiedBeforeGeneration;
    if (!fGenerating || hadOwn || !fParent) return;
    const bool inlineFlag = ChildMode() == kGAInline;
    for (int32_t category = 0; category < kCategoryCount; ++category) {
        const GADict inherited = InheritedSubDict(category);
        if (!inherited.IsValid()) continue;
        GADict own;
        GADictIterator it(inherited);
        GName name("");
        GAObject value;
        while (it.Next(name, value)) {
            // Made at the first inherited entry, so an empty inherited category creates nothing
            // here.
            if (!own.IsValid()) own = WritableSubDict(category);
            // The content's own entry wins over an inherited one of the same name.
            if (own.Has(name)) continue;
            GAAdoptObject(value, fDocument, inlineFlag);
            fUndo.push_back(UndoEntry{own, name, GAObject(static_cast<GAObjectImp*>(nullptr))});
            own.Put(name, value);
        }
    }
}

// Names are not told apart by category: a used X1 keeps an entry X1 in every category that has
// one.
bool GOResourceManager::IsNameUsed(const GBuffer& name) const {
    if (fUsedNames.count(name)) return true;
    for (const auto& child : fNamesUsedByChildren)
        if (child.second.count(name)) return true;
    return false;
}

void GOResourceManager::Commit() {
    // Pruning keeps what the pass named; without a completed pass it would
    // empty the dictionary.
    if (!fGenerating) return;
    fNameCounters.clear();
    // From here AbortGeneration does nothing: the log is dropped before the pruning starts, so its
    // changes cannot be rolled back.
    fGenerating = false;
    DropUndo();
    try {
        // With resources kept, pruning is skipped, but the ProcSet is still completed.
        if (!fKeepResources) CommitCategories();
        CommitProcSet();
    } catch (GAException&) {
        // What was done stays.
    }
}

// Prunes the maps first and the dictionary after them, by the same test, so that a dropped name is
// not answered from a map later.
void GOResourceManager::CommitCategories() {
    for (NameMap& map : fCategories) {
        for (auto it = map.begin(); it != map.end();) {
            if (IsNameUsed(it->first)) {
                ++it;
                continue;
            }
            ForgetObject(it->second);
            it = map.erase(it);
        }
    }
    GADict resources = GetResourceDict();
    const GName procSet("ProcSet");
    // The keys are collected beforehand because the loop below puts and removes entries in the
    // dictionary it would be iterating over.
    std::vector<GName> keys;
    {
        GADictIterator it(resources);
        GName key("");
        while (it.NextKey(key))
            if (key != procSet) keys.push_back(key);
    }
    const bool inlineFlag = ChildMode() == kGAInline;
    const GName colorSpace("ColorSpace");
    for (const GName& key : keys) {
        GADict old;
        resources.GetDict(old, key);
        // The survivors go into a new dictionary instead of being thinned out in the old one,
        // which may be indirect and shared if the pass did not write to that category.
        GADict fresh(fDocument, ChildMode());
        GADictIterator it(old);
        GName name("");
        GAObject value;
        while (it.Next(name, value)) {
            const GBuffer& text = name.GetText();
            // The default spaces take effect without being named in the content, so a missing mark
            // does not mean that they are unused.
            const bool keep = IsNameUsed(text) ||
                              (key == colorSpace && (text == GBuffer("DefaultRGB") || text == GBuffer("DefaultGray") ||
                                                     text == GBuffer("DefaultCMYK")));
            if (!keep) {
                ForgetObject(value);
                continue;
            }
            GAAdoptObject(value, fDocument, inlineFlag);
            fresh.Put(name, value);
        }
        // A category left without entries loses its key instead of staying as an empty dictionary.
        if (fresh.GetCount() == 0)
            resources.Remove(key);
        else
            resources.Put(key, fresh);
    }
}

// Adds only what is missing and leaves existing elements in place: an array of PDF and Text gains
// ImageB, ImageC and ImageI at its end.
void GOResourceManager::CommitProcSet() {
    GADict resources = GetResourceDict();
    const GName procSet("ProcSet");
    if (!resources.Has(procSet)) resources.Put(procSet, GAArray(fDocument, ChildMode()));
    GAArray array;
    resources.GetArray(array, procSet);
    for (const char* wanted : kGORMProcSetNames) {
        bool present = false;
        for (int32_t i = 0; i < array.GetCount() && !present; ++i) {
            GAObject element;
            array.Get(element, i);
            present = !GORMIsNull(element) && element.GetType() == kGAName && GAName(element).Equals(wanted);
        }
        if (!present) array.Append(GAName(fDocument, GBuffer(wanted), ChildMode()));
    }
}
