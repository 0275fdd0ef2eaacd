#pragma once
// The one reader of persisted values and object identifiers of the report
// database. A report is hostile input: every read, however it nests (tables,
// with-unit values, unique identifiers, and whatever else reads through
// here), runs under one guard that bounds the nesting depth and how often
// one indirect object may be read again within one outermost read, so that
// cyclic or exponentially shared objects end in GAExWrongObjectType.
#include <cstdint>

#include "GAObject.h"
#include "GAutoPtr.h"

class GADict;
class GrObjectID;
class GrValueGroup;
class GrValue;

class GrFactory {
public:
    static constexpr int32_t kMaxDepth = 256;
    static constexpr int32_t kMaxRereads = 64;

    // The process-wide reader, made on first use.
    static GrFactory& GetInstance();

    // Never null: what cannot be read as a value is an Empty value.
    GAutoPtr<GrValue> ReadValue(const GAObject& object);
    // Null when the dictionary holds no value persisted as a dictionary.
    GAutoPtr<GrValue> ReadValueFromDict(const GADict& dict);
    // Never null: a number is a content identifier, anything unreadable a
    // GrAnyObjectID with index 0.
    GAutoPtr<GrObjectID> ReadObjectID(const GAObject& object);
    // Null for a dictionary that names no identifier read from a dictionary.
    GAutoPtr<GrObjectID> ReadObjectIDFromDict(const GADict& dict);

    // Never null: anything that names no group is a GrGroupEmpty.
    GAutoPtr<GrValueGroup> ReadGroup(const GAObject& object);

    // Entered around every nested read of a persisted object.
    class ReadScope {
    public:
        explicit ReadScope(const GAObject& object);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;
    };

private:
    GrFactory() = default;
};

// Reads each element of the array under `key` (GAExWrongObjectType when it
// is no array) as a value and hands it to `take`, in order.
template <class Take>
void GrReadValueArray(const GADict& dict, const char* key, Take take);

// The value under `key`: none for the null object (also for an absent key),
// else what ReadValue makes of it, owned.
GAutoPtr<GrValue> GrReadOptionalValue(const GADict& dict, const char* key);

#include "GAArray.h"
#include "GADict.h"
#include "GName.h"

template <class Take>
void GrReadValueArray(const GADict& dict, const char* key, Take take) {
    GAArray values;
    dict.GetArray(values, GName(key));
    const int32_t count = values.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        GAObject element;
        values.Get(element, i);
        take(GrFactory::GetInstance().ReadValue(element));
    }
}
