#pragma once
// A stored action: typed values under 32-bit keys, as an action list or a
// profile keeps the settings of one visitor. A getter answers false, and
// leaves its output alone, when the key is absent or holds another type; a
// table of integers is found only where a table was stored, never from a
// single integer.
#include <cstdint>

#include "GDict.h"
#include "GMatrixBase.h"
#include "GString.h"
#include "GTable.h"
#include "GValue.h"

class GOValueDict {
public:
    GOValueDict() : fValues(7) {}

    bool Has(int32_t key) const { return fValues.Contains(key); }
    int32_t Count() const { return fValues.Count(); }

    bool GetLong(int32_t key, int32_t& out) const { return Read(key, out); }
    bool GetBool(int32_t key, bool& out) const { return Read(key, out); }
    bool GetMatrix(int32_t key, GMatrixBase<double>& out) const { return Read(key, out); }
    bool GetLongTable(int32_t key, GTable<int32_t>& out) const { return Read(key, out); }
    bool GetString(int32_t key, GString& out) const { return Read(key, out); }

    void PutLong(int32_t key, int32_t value) { fValues.Set(key, GValue(value)); }
    void PutBool(int32_t key, bool value) { fValues.Set(key, GValue(value)); }
    void PutMatrix(int32_t key, const GMatrixBase<double>& value) { fValues.Set(key, GValue(value)); }
    void PutLongTable(int32_t key, const GTable<int32_t>& value) { fValues.Set(key, GValue(value)); }
    void PutString(int32_t key, const GString& value) { fValues.Set(key, GValue(value)); }

private:
    template <class T>
    bool Read(int32_t key, T& out) const {
        const GValue* value = fValues.Lookup(key);
        if (!value || value->GetType() != GValueTypeOf<T>::kType) return false;
        value->GetValue(out);
        return true;
    }

    GDict<int32_t, GValue> fValues;
};
