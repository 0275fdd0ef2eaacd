#pragma once
// One object of a record as the readers see it: a copy of its identifier
// and, per variable, a copy of the value logged for it.
#include "GAllocator.h"
#include "GAutoPtr.h"
#include "GDict.h"
#include "GName.h"

class GrObjectID;
class GrValue;

class GrRecordObject : public GFastAllocatable {
public:
    // Takes the identifier.
    explicit GrRecordObject(GAutoPtr<GrObjectID> id);
    // Clones of the identifier and of every value.
    GrRecordObject(const GrRecordObject& other);
    GrRecordObject& operator=(const GrRecordObject&) = delete;
    ~GrRecordObject();

    const GrObjectID& GetID() const { return *fID; }
    // Takes the value, replacing an earlier one of the variable.
    void SetValue(const GName& name, GAutoPtr<GrValue> value);
    // Stores a clone of the value, replacing an earlier one of the variable.
    void PutValue(const GName& name, const GrValue& value);
    // Null when the variable has no value for the object.
    const GrValue* GetValue(const GName& name) const;
    const GDict<GName, GrValue*>& GetValues() const { return fValues; }

private:
    GAutoPtr<GrObjectID> fID;
    GDict<GName, GrValue*> fValues;
};
