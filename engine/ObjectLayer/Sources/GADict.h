#pragma once
// The handle of a dictionary. Edits of file-backed dictionaries are recorded
// for undo in the document's history; edits of in-memory ones never are.
#include <cstdint>

#include "GAObject.h"

class GAArray;
class GABool;
class GADictImp;
class GADoc;
class GAHashingStrategy;
class GAName;
class GANumber;
class GAProcessingStrategy;
class GAStream;
class GAString;
class GAVisitor;
class GName;

class GADict : public GAObject {
public:
    // An empty handle.
    GADict() : GAObject(EmptyTag()) {}
    // Throws GAExWrongObjectType for another type.
    explicit GADict(const GAObject& object);
    explicit GADict(GADictImp* imp);
    // A new empty dictionary made by the document's object factory.
    GADict(const GADoc& doc, int32_t mode);

    int32_t GetCount() const;
    bool Has(const GName& key) const;
    // The null object for an absent key.
    void Get(GAObject& out, const GName& key) const;
    // Get, then the type-tested conversion (GAExWrongObjectType for another
    // type, also for an absent key).
    void GetBool(GABool& out, const GName& key) const;
    void GetNumber(GANumber& out, const GName& key) const;
    void GetName(GAName& out, const GName& key) const;
    void GetString(GAString& out, const GName& key) const;
    void GetArray(GAArray& out, const GName& key) const;
    void GetDict(GADict& out, const GName& key) const;
    void GetStream(GAStream& out, const GName& key) const;

    void Put(const GName& key, const GAObject& value) const;
    void Remove(const GName& key) const;
    void Clear() const;

    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const;
    int32_t Hash(GAHashingStrategy& strategy) const;

private:
    GADictImp* Imp() const;
};
