#pragma once
// Receives one call per object of a walk and per structural event. The
// typed visits fall back to VisitObject, so a visitor interested in every
// object overrides that alone.
#include <cstdint>

class GAArray;
class GABool;
class GADict;
class GAName;
class GANull;
class GANumber;
class GAObject;
class GAStream;
class GAString;
class GName;

class GAVisitor {
public:
    virtual ~GAVisitor();

    // Before an array element is entered.
    virtual void VisitIndex(int32_t index);
    // Before a dictionary entry's value is entered.
    virtual void VisitKey(const GName& key);
    virtual void VisitOther(const GAObject& object);
    virtual void VisitStream(const GAStream& stream);
    virtual void BeginDict(const GADict& dict);
    virtual void BeginArray(const GAArray& array);
    virtual void VisitString(const GAString& string);
    virtual void VisitName(const GAName& name);
    virtual void VisitNumber(const GANumber& number);
    virtual void VisitBool(const GABool& value);
    virtual void VisitNull(const GANull& null);
    virtual void VisitObject(const GAObject& object);
    // After a container's members.
    virtual void EndStream(const GAStream& stream);
    virtual void EndDict(const GADict& dict);
    virtual void EndArray(const GAArray& array);
};
