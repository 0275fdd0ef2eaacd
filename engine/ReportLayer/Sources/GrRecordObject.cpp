#include "GrRecordObject.h"

#include "GrObjectID.h"
#include "GrValue.h"

GrRecordObject::GrRecordObject(GAutoPtr<GrObjectID> id) : fID(id), fValues(7) {}

GrRecordObject::~GrRecordObject() {
    for (int32_t i = fValues.FirstEntry(); i >= 0; i = fValues.NextEntry(i)) delete fValues.ValueAt(i);
}

void GrRecordObject::SetValue(const GName& name, GAutoPtr<GrValue> value) {
    if (!value.Owns() && value.Get()) value = value->Clone();
    GrValue* previous = nullptr;
    if (fValues.Get(name, previous)) delete previous;
    fValues.Set(name, value.Release());
}

const GrValue* GrRecordObject::GetValue(const GName& name) const {
    GrValue* value = nullptr;
    fValues.Get(name, value);
    return value;
}
