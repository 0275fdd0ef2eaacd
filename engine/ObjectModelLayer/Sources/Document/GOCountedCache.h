#pragma once
// A cache of counted objects keyed by the identity of a PDF object: one
// reference to each object is held by the cache, one to each key object.
#include "GADoc.h"
#include "GAException.h"
#include "GDict.h"
#include "GOObjectIdentity.h"
#include "GTable.h"

template <class T>
class GOCountedCache {
public:
    GOCountedCache() : fTable(7) {}
    ~GOCountedCache() { RemoveAll(); }
    GOCountedCache(const GOCountedCache&) = delete;
    GOCountedCache& operator=(const GOCountedCache&) = delete;

    // The object cached for `key`, or null.
    T* Lookup(const GAObject& key) const {
        T* const* found = fTable.Lookup(key);
        return found ? *found : nullptr;
    }
    // Keeps `object` (not null) under `key`, replacing what was there.
    void Insert(const GAObject& key, T* object) {
        object->AddRef();
        T* previous = Lookup(key);
        try {
            fTable.Set(key, object);
        } catch (...) {
            object->Release();
            throw;
        }
        if (previous) previous->Release();
    }
    int32_t Count() const { return fTable.Count(); }

    // Removes the entries whose key belongs to `document`; with `unheldOnly`
    // only those whose object nobody but the cache holds. An entry whose key
    // cannot say its document stays.
    void RemoveOfDocument(const GADoc& document, bool unheldOnly) {
        GTable<GAObject> keys;
        for (int32_t i = fTable.FirstEntry(); i >= 0; i = fTable.NextEntry(i)) {
            try {
                if (unheldOnly && fTable.ValueAt(i)->GetRefCount() != 1) continue;
                if (fTable.KeyAt(i).GetDoc().GetObjectImp() == document.GetObjectImp()) keys.Append(fTable.KeyAt(i));
            } catch (GAException&) {
            }
        }
        RemoveKeys(keys);
    }

    void RemoveAll() {
        GTable<GAObject> keys;
        for (int32_t i = fTable.FirstEntry(); i >= 0; i = fTable.NextEntry(i)) keys.Append(fTable.KeyAt(i));
        RemoveKeys(keys);
    }

private:
    // The objects are released once the table no longer names them, so that
    // a release that comes back to the cache finds it consistent.
    void RemoveKeys(const GTable<GAObject>& keys) {
        GTable<T*> released;
        released.Reserve(keys.Count());
        for (int32_t i = 0; i < keys.Count(); ++i) {
            T* object = Lookup(keys[i]);
            if (!object) continue;
            released.Append(object);
            fTable.Remove(keys[i]);
        }
        for (int32_t i = 0; i < released.Count(); ++i) released[i]->Release();
    }

    GDict<GAObject, T*, GOObjectIdentity> fTable;
};
