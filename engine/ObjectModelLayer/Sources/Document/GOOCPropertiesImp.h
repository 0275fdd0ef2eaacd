#pragma once
// The optional-content properties of a document ("OCProperties" of the
// catalog) and the objects made from them: the configurations, the groups
// and the membership dictionaries, each made on first request and kept
// until the properties go. Made by the implementation factory and owned by
// the GOOCProperties it serves.
#include <cstdint>

#include "GADict.h"
#include "GDict.h"
#include "GNonCopyable.h"
#include "GOObjectIdentity.h"
#include "GTable.h"

class GODocument;
class GOOCConfigDict;
class GOOCGroup;
class GOOCMemberDict;
class GOOCProperties;
class GString;

class GOOCPropertiesImp : public GNonCopyable {
public:
    explicit GOOCPropertiesImp(GOOCProperties* owner);
    virtual ~GOOCPropertiesImp();

    // A new group named `name`, at the end of "OCGs" and of the default order.
    virtual GOOCGroup* CreateGroup(const GString& name) = 0;
    // Appends an existing group dictionary to "OCGs" (and with `addToOrder`
    // to the default order); null unless an implementation does it.
    virtual GOOCGroup* AddGroup(const GADict& group, bool addToOrder);
    // Takes the group out of "OCGs" and out of every configuration.
    virtual void RemoveGroup(GOOCGroup* group) = 0;

    // Opens an existing dictionary; 1122300 when the object layer fails
    // while "OCGs" or "D" are read or repaired.
    void Open(GODocument* document, const GADict& dict);
    // Makes "OCProperties" in the catalog.
    void Create(GODocument* document);

    GOOCMemberDict* GetMemberDict(const GADict& dict);
    GOOCGroup* GetGroup(const GADict& dict);
    GOOCConfigDict* GetDefaultConfig();
    void GetConfigs(GTable<GOOCConfigDict*>& out);
    GOOCGroup* FindCachedGroup(const GAObject& object) const;
    GOOCMemberDict* FindCachedMemberDict(const GAObject& object) const;

    GODocument* GetDocument() const { return fDocument; }
    const GADict& GetDict() const { return fDict; }
    int32_t GetGroupsAtOpen() const { return fGroupsAtOpen; }
    GOOCProperties* GetOwner() const { return fOwner; }

protected:
    static void CreateDefaultConfigDict(const GADict& properties);

    int32_t fGroupsAtOpen = 0;
    GODocument* fDocument = nullptr;  // not owned
    GADict fDict;
    bool fOwnsDefault = false;
    GOOCConfigDict* fDefault = nullptr;
    GTable<GOOCConfigDict*> fConfigs;  // owned
    bool fConfigsMade = false;
    GDict<GAObject, GOOCGroup*, GOObjectIdentity> fGroups;            // owned values
    GDict<GAObject, GOOCMemberDict*, GOObjectIdentity> fMemberDicts;  // owned values
    GOOCProperties* fOwner;  // not owned
};
