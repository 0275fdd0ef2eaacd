#include "GAObjectKey.h"

namespace {

uint32_t AddressBits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

GAObjectKey::GAObjectKey(const GAObject& object) : fDirect(nullptr), fNumber(kNoNumber), fGeneration(0) {
    if (object.IsIndirect()) {
        fDoc = object.GetDoc();
        fNumber = object.GetObjectNumber() & 0x1FFFFFFFu;
        fGeneration = object.GetGeneration();
    } else {
        fDirect = object;
    }
}

bool GAObjectKey::operator==(const GAObjectKey& other) const {
    return fDoc.GetObjectImp() == other.fDoc.GetObjectImp() && fDirect.IsSameObject(other.fDirect) &&
           fGeneration == other.fGeneration && ((fNumber ^ other.fNumber) & 0x1FFFFFFFu) == 0;
}

uint32_t GAObjectKey::Hash() const {
    return static_cast<uint32_t>(fGeneration) ^ (fNumber * 8u) ^ AddressBits(fDoc.GetObjectImp()) ^
           AddressBits(fDirect.GetObjectImp());
}
