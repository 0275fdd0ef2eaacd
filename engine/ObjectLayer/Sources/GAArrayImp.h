#pragma once
// Type interface of arrays. Elements are counted references; Put and Insert
// pad with null objects up to the index, Get past the end and RemoveAt
// outside the array give the null object and do nothing.
#include <cstdint>

class GAObject;
class GAObjectImp;

class GAArrayImp {
public:
    virtual ~GAArrayImp() {}
    virtual void Put(int32_t index, const GAObject& value) = 0;
    virtual void Insert(int32_t index, const GAObject& value) = 0;
    virtual void Append(const GAObject& value) = 0;
    // Removes one element that is this very object.
    virtual void Remove(const GAObject& object) = 0;
    virtual void RemoveAt(int32_t index) = 0;
    virtual void Clear() = 0;
    virtual int32_t GetCount() const = 0;
    virtual void Get(GAObject& out, int32_t index) const = 0;
    virtual GAObjectImp* GetObjectImp() = 0;
};
