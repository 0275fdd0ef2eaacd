#pragma once
// What content can name as optional content: a group (OCG) or a membership
// dictionary (OCMD), each over its dictionary and reporting to the
// document's optional-content properties.
#include "GADict.h"
#include "GDict.h"
#include "GTable.h"

class GOOCGroup;
class GOOCProperties;
class GString;

// Group states: a group missing from a table counts as on.
typedef GDict<GOOCGroup*, bool> GOOCStateTable;

class GOResource;

class GOOCGroupBase {
public:
    GOOCGroupBase(GOOCProperties* owner, const GADict& dict) : fOwner(owner), fDict(dict) {}
    virtual ~GOOCGroupBase();
    GOOCGroupBase(const GOOCGroupBase&) = delete;
    GOOCGroupBase& operator=(const GOOCGroupBase&) = delete;

    virtual bool IsMemberDict() const = 0;
    // A group's name in apostrophes, or a membership dictionary's expression.
    virtual void GetDisplayName(GString& out) const = 0;
    virtual bool IsVisible(const GOOCStateTable& states) const = 0;
    virtual bool Contains(const GOOCGroup* group) const = 0;
    // Appends the groups that the table does not hold yet.
    virtual void CollectGroups(GTable<GOOCGroup*>& groups) const = 0;

    GOOCProperties* GetOwner() const { return fOwner; }
    const GADict& GetDict() const { return fDict; }
    // The properties resource over the group's own dictionary, as a marked
    // section names it; the factory keeps one per dictionary.
    GOResource* GetPropertiesResource() const;

protected:
    GOOCProperties* fOwner;  // not owned
    GADict fDict;
};
