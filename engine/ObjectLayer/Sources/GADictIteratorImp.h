#pragma once
// A walk over the entries of a dictionary; every call moves one entry on.
class GAObject;
class GName;

class GADictIteratorImp {
public:
    virtual ~GADictIteratorImp() {}
    virtual bool NextKey(GName& out) = 0;
    virtual bool NextValue(GAObject& out) = 0;
    virtual bool Next(GName& key, GAObject& value) = 0;
};
