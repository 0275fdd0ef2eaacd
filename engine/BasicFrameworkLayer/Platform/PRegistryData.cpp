#include "PRegistryData.h"

#include "platform/PlatformRegistry.h"

PRegistryData::~PRegistryData() {}

int32_t PRegistryData::GetType() const { return fType; }

PRegistryDataNone::PRegistryDataNone(const GBuffer& data)
    : PRegistryData(ovplatform::kRegistryTypeNone), fData(data) {}

PRegistryDataString::PRegistryDataString(const GString& text)
    : PRegistryData(ovplatform::kRegistryTypeString), fString(text) {}

PRegistryDataBinary::PRegistryDataBinary(const GBuffer& data)
    : PRegistryData(ovplatform::kRegistryTypeBinary), fData(data) {}

PRegistryDataInt32::PRegistryDataInt32(uint32_t value)
    : PRegistryData(ovplatform::kRegistryTypeDword), fValue(value) {}

uint32_t PRegistryDataInt32::FromData(const GBuffer& data) {
    uint32_t value = 0;
    for (int32_t i = 0; i < 4 && i < data.Length(); ++i) value |= static_cast<uint32_t>(data[i]) << (8 * i);
    return value;
}

PRegistryDataStringTable::PRegistryDataStringTable(const GTable<GString>& strings)
    : PRegistryData(ovplatform::kRegistryTypeMultiString), fStrings(strings) {}
