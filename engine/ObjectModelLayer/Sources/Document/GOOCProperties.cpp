/*
 * Gives the model access to a document's layers, on top of one implementation object that holds
 * the dictionary and the cached objects. The constructors open or create the dictionary through
 * it. Group queries read "OCGs" afresh on each call, then turn its dictionaries into group objects
 * through the implementation's cache, so equal dictionaries give the same pointer.
 */
#include "GOOCProperties.h"

#include "GAArray.h"
#include "GAName.h"
#include "GAutoPtr.h"
#include "GName.h"
#include "GOOCConfigDict.h"
#include "GOOCGroup.h"
#include "GOOCMemberDict.h"
#include "GOOCPropertiesImp.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GString.h"

void RemoveFromArrayEntry(const GADict& dict, const GName& key, const GAObject& object, bool dropEmpty) {
    GAObject value;
    dict.Get(value, key);
    if (value.GetType() == kGAArray) {
        const GAArray array(value);
        array.Remove(object);
        if (dropEmpty && array.GetCount() == 0) dict.Remove(key);
    } else if (value.IsSameObject(object)) {
        // A value that is no array counts as a list of one, so the key goes even without
        // `dropEmpty`.
        dict.Remove(key);
    }
}

GOOCProperties::GOOCProperties(GODocument* document, const GADict& dict) {
    GAutoPtr<GOOCPropertiesImp> imp = GOObjectFactory::GetObjectImpFactory()->MakeOCPropertiesImp(this);
    // Asked before Release, which gives ownership up. An implementation owned elsewhere must not
    // be deleted here.
    fOwnsImp = imp.Owns();
    // Set before Open, which makes configuration objects that receive this object as their owner.
    fImp = imp.Release();
    try {
        fImp->Open(document, dict);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so an owned implementation
        // must be deleted here.
        if (fOwnsImp) delete fImp;
        throw;
    }
}

GOOCProperties::GOOCProperties(GODocument* document) {
    GAutoPtr<GOOCPropertiesImp> imp = GOObjectFactory::GetObjectImpFactory()->MakeOCPropertiesImp(this);
    fOwnsImp = imp.Owns();
    fImp = imp.Release();
    try {
        fImp->Create(document);
    } catch (...) {
        if (fOwnsImp) delete fImp;
        throw;
    }
}

GOOCProperties::~GOOCProperties() {
    if (fOwnsImp) delete fImp;
}

const GADict& GOOCProperties::GetDict() const { return fImp->GetDict(); }

GOOCConfigDict* GOOCProperties::GetDefaultConfig() { return fImp->GetDefaultConfig(); }

void GOOCProperties::GetConfigs(GTable<GOOCConfigDict*>& out) { fImp->GetConfigs(out); }

int32_t GOOCProperties::GetGroupCount() const {
    GAObject ocgs;
    fImp->GetDict().Get(ocgs, GName("OCGs"));
    return ocgs.GetType() == kGAArray ? GAArray(ocgs).GetCount() : 0;
}

void GOOCProperties::GetGroups(GTable<GOOCGroup*>& out) {
    GAObject ocgs;
    fImp->GetDict().Get(ocgs, GName("OCGs"));
    GetGroupsOfArray(out, ocgs);
}

void GOOCProperties::GetGroupsOfArray(GTable<GOOCGroup*>& out, const GAObject& object) {
    out.RemoveAll();
    if (object.GetType() != kGAArray) return;
    const GAArray array(object);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GADict dict;
        array.GetDict(dict, i);
        // One entry per element read, in array order; repeats stay.
        out.Append(GetGroup(dict));
    }
}

GOOCGroup* GOOCProperties::GetGroup(const GADict& dict) { return fImp->GetGroup(dict); }

GOOCGroup* GOOCProperties::GetGroupOfObject(const GAObject& object) {
    // Tested first because GetGroup makes a group object for the dictionary it gets without
    // looking at "Type".
    if (object.GetType() != kGADict) return nullptr;
    return GetGroup(GADict(object));
}

GOOCGroupBase* GOOCProperties::GetGroupOrMemberDict(const GAObject& object) {
    // Asking the caches first also finds a group whose dictionary has no "Type", once GetGroup has
    // made its object.
    if (GOOCGroup* group = fImp->FindCachedGroup(object)) return group;
    if (GOOCMemberDict* member = fImp->FindCachedMemberDict(object)) return member;
    if (object.GetType() != kGADict) return nullptr;
    const GADict dict(object);
    GAObject type;
    dict.Get(type, GName("Type"));
    if (type.GetType() != kGAName) return nullptr;
    const GAName name(type);
    if (name.Equals("OCG")) return GetGroup(dict);
    if (name.Equals("OCMD")) return fImp->GetMemberDict(dict);
    return nullptr;
}

GOOCGroup* GOOCProperties::FindGroupByName(const GString& name, bool create) {
    GTable<GOOCGroup*> groups;
    GetGroups(groups);
    for (int32_t i = 0; i < groups.Count(); ++i) {
        if (groups[i]->GetName() == name) return groups[i];
    }
    return create ? fImp->CreateGroup(name) : nullptr;
}

void GOOCProperties::FindGroupsByName(GTable<GOOCGroup*>& out, const GString& text, bool ignoreCase, bool contains,
                                      bool invert) {
    out.RemoveAll();
    GString wanted(text);
    // Both sides are brought to Unicode, and to lower case if asked, so that the comparison sees
    // like forms.
    wanted.ConvertToUnicode();
    if (ignoreCase) wanted.ToLower();
    GTable<GOOCGroup*> groups;
    GetGroups(groups);
    for (int32_t i = 0; i < groups.Count(); ++i) {
        GString name = groups[i]->GetName();
        name.ConvertToUnicode();
        if (ignoreCase) name.ToLower();
        const bool match = contains ? name.Find(wanted) >= 0 : name == wanted;
        // `invert` turns the selection round: for groups Plan and Notes, the text "plan" with
        // ignoreCase and invert gives Notes alone.
        if (match != invert) out.Append(groups[i]);
    }
}

// Three groups at opening and none now gives true; a document opened without groups gives false.
bool GOOCProperties::IsEmptied() const { return fImp->GetGroupsAtOpen() > 0 && GetGroupCount() == 0; }
