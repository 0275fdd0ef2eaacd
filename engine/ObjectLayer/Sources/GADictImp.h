#pragma once
// Type interface of dictionaries: interned names to counted values. Get of
// an absent key gives the null object.
#include <cstdint>

class GAObject;
class GAObjectImp;
class GName;

class GADictImp {
public:
    virtual ~GADictImp() {}
    virtual void Put(const GName& key, const GAObject& value) = 0;
    virtual void Remove(const GName& key) = 0;
    virtual void Clear() = 0;
    virtual void Get(GAObject& out, const GName& key) const = 0;
    virtual bool Has(const GName& key) const = 0;
    virtual int32_t GetCount() const = 0;
    virtual GAObjectImp* GetObjectImp() = 0;
};
