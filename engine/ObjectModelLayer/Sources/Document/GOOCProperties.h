#pragma once
// The optional content (layers) of a document: the catalog's "OCProperties"
// with its groups, membership dictionaries and configurations. The
// implementation holds the objects; this is the face the model uses.
//
// Visibility of something that names optional content under a
// configuration: the configuration's group states, the named dictionary
// resolved with GetGroupOrMemberDict, and that object's IsVisible.
#include <cstdint>

#include "GADict.h"
#include "GTable.h"

class GName;
class GODocument;
class GOOCConfigDict;
class GOOCGroup;
class GOOCGroupBase;
class GOOCMemberDict;
class GOOCPropertiesImp;
class GString;

class GOOCProperties {
public:
    // Opens the existing dictionary (1122300 when the object layer fails
    // reading or repairing "OCGs" and "D").
    GOOCProperties(GODocument* document, const GADict& dict);
    // Makes "OCProperties" in the catalog, with an empty "OCGs" and a
    // default configuration named "Default".
    explicit GOOCProperties(GODocument* document);
    ~GOOCProperties();
    GOOCProperties(const GOOCProperties&) = delete;
    GOOCProperties& operator=(const GOOCProperties&) = delete;

    GOOCPropertiesImp* GetImp() const { return fImp; }
    const GADict& GetDict() const;

    GOOCConfigDict* GetDefaultConfig();
    // The default configuration, then those of "Configs".
    void GetConfigs(GTable<GOOCConfigDict*>& out);
    // Elements of "OCGs"; 0 when it is no array.
    int32_t GetGroupCount() const;
    void GetGroups(GTable<GOOCGroup*>& out);
    // The groups of the array's elements (nothing for a non-array).
    void GetGroupsOfArray(GTable<GOOCGroup*>& out, const GAObject& object);
    GOOCGroup* GetGroup(const GADict& dict);
    // Null for a non-dictionary.
    GOOCGroup* GetGroupOfObject(const GAObject& object);
    // A known object first; else by "Type" ("OCG" or "OCMD"); else null.
    GOOCGroupBase* GetGroupOrMemberDict(const GAObject& object);
    // The first group of that name; with `create` a new one when none has it.
    GOOCGroup* FindGroupByName(const GString& name, bool create);
    void FindGroupsByName(GTable<GOOCGroup*>& out, const GString& text, bool ignoreCase, bool contains, bool invert);
    // Whether the document had groups when opened and "OCGs" has none now.
    bool IsEmptied() const;

private:
    bool fOwnsImp = false;
    GOOCPropertiesImp* fImp = nullptr;
};

// Takes `object` out of the array under `key` (and with `dropEmpty` the key
// when the array ends empty); a key whose value is the object itself goes.
void RemoveFromArrayEntry(const GADict& dict, const GName& key, const GAObject& object, bool dropEmpty);
