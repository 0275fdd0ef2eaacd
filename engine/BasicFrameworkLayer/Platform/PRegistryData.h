#pragma once
// A value read from the registry, as one object per value type. The type
// code is the registry's own (0 none, 1 string, 3 binary, 4 32-bit number,
// 7 list of strings).
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"
#include "GTable.h"

class PRegistryData {
public:
    explicit PRegistryData(int32_t type) : fType(type) {}
    virtual ~PRegistryData();
    PRegistryData(const PRegistryData&) = delete;
    PRegistryData& operator=(const PRegistryData&) = delete;

    virtual int32_t GetType() const;

private:
    int32_t fType;
};

// Type 0: bytes without meaning.
class PRegistryDataNone : public PRegistryData {
public:
    explicit PRegistryDataNone(const GBuffer& data);
    const GBuffer& GetData() const { return fData; }

private:
    GBuffer fData;
};

// Type 1: a text.
class PRegistryDataString : public PRegistryData {
public:
    explicit PRegistryDataString(const GString& text);
    const GString& GetString() const { return fString; }

private:
    GString fString;
};

// Type 3: bytes.
class PRegistryDataBinary : public PRegistryData {
public:
    explicit PRegistryDataBinary(const GBuffer& data);
    const GBuffer& GetData() const { return fData; }

private:
    GBuffer fData;
};

// Type 4: a 32-bit number, stored little-endian.
class PRegistryDataInt32 : public PRegistryData {
public:
    explicit PRegistryDataInt32(uint32_t value);
    // The number in the first four bytes of the data; bytes the data lacks
    // count as 0.
    static uint32_t FromData(const GBuffer& data);
    uint32_t GetValue() const { return fValue; }

private:
    uint32_t fValue;
};

// Type 7: texts in order.
class PRegistryDataStringTable : public PRegistryData {
public:
    explicit PRegistryDataStringTable(const GTable<GString>& strings);
    const GTable<GString>& GetStrings() const { return fStrings; }

private:
    GTable<GString> fStrings;
};
