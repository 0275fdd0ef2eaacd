/*
 * Holds the "OCProperties" dictionary and the objects made over it: configurations, groups and
 * membership dictionaries. Open or Create has to run before the other calls, since they set fDict
 * and see to it that "OCGs" and "D" exist. Groups and membership dictionaries are made on first
 * request and cached by their dictionary, so callers share one object and must not delete it; the
 * destructor does.
 */
#include "GOOCPropertiesImp.h"

#include "GAArray.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAString.h"
#include "GName.h"
#include "GODocument.h"
#include "GOOCConfigDict.h"
#include "GOOCGroup.h"
#include "GOOCMemberDict.h"
#include "GOOCProperties.h"
#include "GOSimpleException.h"

GOOCPropertiesImp::GOOCPropertiesImp(GOOCProperties* owner) : fGroups(7), fMemberDicts(7), fOwner(owner) {}

GOOCPropertiesImp::~GOOCPropertiesImp() {
    for (int32_t i = 0; i < fConfigs.Count(); ++i) delete fConfigs[i];
    fConfigs.RemoveAll();
    for (int32_t i = fGroups.FirstEntry(); i >= 0; i = fGroups.NextEntry(i)) delete fGroups.ValueAt(i);
    fGroups.RemoveAll();
    // These still point to the groups deleted above, which works because neither they nor their
    // expression nodes touch a group while being destroyed.
    for (int32_t i = fMemberDicts.FirstEntry(); i >= 0; i = fMemberDicts.NextEntry(i)) delete fMemberDicts.ValueAt(i);
    fMemberDicts.RemoveAll();
    if (fOwnsDefault) delete fDefault;
    fDefault = nullptr;
}

GOOCGroup* GOOCPropertiesImp::AddGroup(const GADict&, bool) { return nullptr; }

void GOOCPropertiesImp::CreateDefaultConfigDict(const GADict& properties) {
    const GADoc doc = properties.GetDoc();
    const GADict config(doc, kGAIndirect);
    config.Put(GName("Name"), GAString(doc, GString("Default"), kGADirect));
    properties.Put(GName("D"), config);
}

void GOOCPropertiesImp::Open(GODocument* document, const GADict& dict) {
    fDocument = document;
    fDict = dict;
    try {
        GAObject ocgs;
        fDict.Get(ocgs, GName("OCGs"));
        if (ocgs.GetType() == kGAArray) {
            // Kept for IsEmptied, which compares it with the count at the time of asking.
            fGroupsAtOpen = GAArray(ocgs).GetCount();
        } else {
            fDict.Put(GName("OCGs"), GAArray(fDict.GetDoc(), kGADirect));
            fGroupsAtOpen = 0;
        }
        GAObject d;
        fDict.Get(d, GName("D"));
        if (d.GetType() != kGADict) {
            // A repair of what the file lacks, not an edit of the user.
            const GADoc doc = fDict.GetDoc();
            doc.BeginUntrackedChanges();
            try {
                CreateDefaultConfigDict(fDict);
            } catch (...) {
                // Ended on failure too, or later edits would stay untracked.
                doc.EndUntrackedChanges();
                throw;
            }
            doc.EndUntrackedChanges();
        }
    } catch (GAException&) {
        // Errors of the object layer leave as this one code; other exceptions pass through
        // unchanged.
        throw GOSimpleException(1122300);
    }
    GTable<GOOCConfigDict*> scratch;
    // Called for its effect of making the configuration objects now; the list itself is dropped.
    // It stands outside the try, so its errors keep their own type.
    GetConfigs(scratch);
}

void GOOCPropertiesImp::Create(GODocument* document) {
    fDocument = document;
    const GADoc& doc = document->GetGADoc();
    GADict catalog;
    doc.GetCatalog(catalog);
    fDict = GADict(doc, kGAIndirect);
    // The dictionary is an indirect object, so the entries put into it below are seen through the
    // catalog as well.
    catalog.Put(GName("OCProperties"), fDict);
    fDict.Put(GName("OCGs"), GAArray(doc, kGADirect));
    CreateDefaultConfigDict(fDict);
    fGroupsAtOpen = 0;
    GTable<GOOCConfigDict*> scratch;
    GetConfigs(scratch);
}

GOOCConfigDict* GOOCPropertiesImp::GetDefaultConfig() {
    if (!fDefault) {
        GADict d;
        // Relies on Open or Create having made "D" a dictionary.
        fDict.GetDict(d, GName("D"));
        fDefault = new GOOCConfigDict(fOwner, d);
        fOwnsDefault = true;
    }
    return fDefault;
}

void GOOCPropertiesImp::GetConfigs(GTable<GOOCConfigDict*>& out) {
    out.RemoveAll();
    out.Append(GetDefaultConfig());
    // The objects for "Configs" are made once; later calls just copy the pointers, so entries
    // added to the array afterwards do not appear.
    if (!fConfigsMade) {
        GAObject configs;
        fDict.Get(configs, GName("Configs"));
        if (configs.GetType() == kGAArray) {
            const GAArray array(configs);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GADict config;
                array.GetDict(config, i);
                fConfigs.Append(new GOOCConfigDict(fOwner, config));
            }
        }
        fConfigsMade = true;
    }
    for (int32_t i = 0; i < fConfigs.Count(); ++i) out.Append(fConfigs[i]);
}

GOOCGroup* GOOCPropertiesImp::FindCachedGroup(const GAObject& object) const {
    // Lookup gives the address of the stored pointer, or null for an unknown object; nothing is
    // made here.
    GOOCGroup* const* found = fGroups.Lookup(object);
    return found ? *found : nullptr;
}

GOOCMemberDict* GOOCPropertiesImp::FindCachedMemberDict(const GAObject& object) const {
    GOOCMemberDict* const* found = fMemberDicts.Lookup(object);
    return found ? *found : nullptr;
}

GOOCGroup* GOOCPropertiesImp::GetGroup(const GADict& dict) {
    if (GOOCGroup* group = FindCachedGroup(dict)) return group;
    GOOCGroup* group = new GOOCGroup(fOwner, dict);
    try {
        fGroups.Set(dict, group);
    } catch (...) {
        // Until Set has stored it, nothing else owns the new group.
        delete group;
        throw;
    }
    return group;
}

GOOCMemberDict* GOOCPropertiesImp::GetMemberDict(const GADict& dict) {
    if (GOOCMemberDict* member = FindCachedMemberDict(dict)) return member;
    // The constructor builds the expression and fetches its groups through fOwner, so fGroups can
    // grow before this object is cached.
    GOOCMemberDict* member = new GOOCMemberDict(fOwner, dict);
    try {
        fMemberDicts.Set(dict, member);
    } catch (...) {
        delete member;
        throw;
    }
    return member;
}
