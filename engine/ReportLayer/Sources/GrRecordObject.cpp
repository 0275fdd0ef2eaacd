/*
 * Holds an identifier and owned values by variable name, copying both deeply so that each object
 * can delete its own.
 */
#include "GrRecordObject.h"

#include "GrObjectID.h"
#include "GrValue.h"

GrRecordObject::GrRecordObject(GAutoPtr<GrObjectID> id) : fID(id), fValues(7) {}

GrRecordObject::GrRecordObject(const GrRecordObject& other)
    : GFastAllocatable(), fID(other.fID->Clone()), fValues(7) {
    try {
        for (int32_t i = other.fValues.FirstEntry(); i >= 0; i = other.fValues.NextEntry(i))
            fValues.Set(other.fValues.KeyAt(i), other.fValues.ValueAt(i)->Clone().Release());
    } catch (...) {
        for (int32_t i = fValues.FirstEntry(); i >= 0; i = fValues.NextEntry(i)) delete fValues.ValueAt(i);
        throw;
    }
}

GrRecordObject::~GrRecordObject() {
    for (int32_t i = fValues.FirstEntry(); i >= 0; i = fValues.NextEntry(i)) delete fValues.ValueAt(i);
}

void GrRecordObject::SetValue(const GName& name, GAutoPtr<GrValue> value) {
    // Cloned before the old value is deleted, as a borrowed pointer may refer to it.
    if (!value.Owns() && value.Get()) value = value->Clone();
    GrValue* previous = nullptr;
    if (fValues.Get(name, previous)) delete previous;
    fValues.Set(name, value.Release());
}

void GrRecordObject::PutValue(const GName& name, const GrValue& value) { SetValue(name, value.Clone()); }

const GrValue* GrRecordObject::GetValue(const GName& name) const {
    GrValue* value = nullptr;
    fValues.Get(name, value);
    return value;
}
