#pragma once
// The handle of an array. Edits of file-backed arrays are recorded for undo
// in the document's history; edits of in-memory arrays never are.
#include <cstdint>

#include "GAObject.h"

class GAArrayImp;
class GABool;
class GADict;
class GADoc;
class GAHashingStrategy;
class GAName;
class GANumber;
class GAProcessingStrategy;
class GAStream;
class GAString;
class GAVisitor;

class GAArray : public GAObject {
public:
    // An empty handle.
    GAArray() : GAObject(EmptyTag()) {}
    // Throws GAExWrongObjectType for another type.
    explicit GAArray(const GAObject& object);
    explicit GAArray(GAArrayImp* imp);
    // A new empty array made by the document's object factory.
    GAArray(const GADoc& doc, int32_t mode);

    int32_t GetCount() const;
    // The null object past the end.
    void Get(GAObject& out, int32_t index) const;
    // Get, then the type-tested conversion (GAExWrongObjectType for another
    // type, also for a missing element).
    void GetBool(GABool& out, int32_t index) const;
    void GetNumber(GANumber& out, int32_t index) const;
    void GetName(GAName& out, int32_t index) const;
    void GetString(GAString& out, int32_t index) const;
    void GetArray(GAArray& out, int32_t index) const;
    void GetDict(GADict& out, int32_t index) const;
    void GetStream(GAStream& out, int32_t index) const;

    // At or past the end the array is first padded with null objects.
    void Put(int32_t index, const GAObject& value) const;
    // At or past the end: as Put.
    void Insert(int32_t index, const GAObject& value) const;
    void Append(const GAObject& value) const;
    // Nothing outside the array.
    void RemoveAt(int32_t index) const;
    // Removes the element that is this very object.
    void Remove(const GAObject& object) const;
    void Clear() const;

    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const;
    int32_t Hash(GAHashingStrategy& strategy) const;

private:
    GAArrayImp* Imp() const;
};
