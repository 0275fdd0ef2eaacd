#include "PEnumerate.h"

#include <algorithm>

#include "platform/PlatformRegistry.h"

PEnumerate::PEnumerate() : fIndex(0), fStatus(0) {}

PEnumerate::~PEnumerate() {}

int32_t PEnumerate::GetIndex() const { return fIndex; }

void PEnumerate::Next() { ++fIndex; }

int32_t PEnumerate::GetStatus() const { return fStatus; }

void PEnumerate::SetStatus(int32_t status) {
    fStatus = status == static_cast<int32_t>(ovplatform::kRegistryMoreData) ? 0 : status;
}

const GBuffer& PEnumerate::Name() const { return fName; }

GBuffer* PEnumerate::NameData() { return &fName; }

void PEnumerate::SetNameLength(int32_t units) {
    const int32_t room = fName.Capacity() / 2;
    fName.SetLength(2 * std::min(std::max(units, 0), room));
}

const GBuffer& PEnumerate::Data() const { return fData; }

GBuffer* PEnumerate::DataPointer() { return &fData; }

void PEnumerate::SetDataLength(int32_t bytes) {
    fData.SetLength(std::min(std::max(bytes, 0), fData.Capacity()));
}
