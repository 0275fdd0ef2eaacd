#include "GANullNativeImp.h"

#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GAException.h"
#include "GANull.h"

namespace {

const int32_t kDirectObjectHasNoID = 1000101;
const int32_t kNoDocument = 1000102;
const int32_t kNoOffsetOfDirectObject = 1000106;

}  // namespace

GANullNativeImp::GANullNativeImp() {}

GAObjectImp* GANullNativeImp::CopyTo(int32_t, const GADoc&, GACopyTable&) const {
    GAObjectImp* self = const_cast<GANullNativeImp*>(this);
    self->AddRef();
    return self;
}

GAObjectImp* GANullNativeImp::Clone(GACloneStrategy&, const GADoc&) const {
    GAObjectImp* self = const_cast<GANullNativeImp*>(this);
    self->AddRef();
    return self;
}

uint32_t GANullNativeImp::GetObjectNumber() const { throw GAExLowLevelNative(kDirectObjectHasNoID); }

uint16_t GANullNativeImp::GetGeneration() const { throw GAExLowLevelNative(kDirectObjectHasNoID); }

GADoc GANullNativeImp::GetDoc() const { throw GAExLowLevelNative(kNoDocument); }

int32_t GANullNativeImp::GetReferenceCount() const { throw GAExLowLevelNative(kNoDocument); }

bool GANullNativeImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareNull(GANull(AsNull()), other);
}

int32_t GANullNativeImp::Hash(GAHashingStrategy& strategy) const { return GANull(AsNull()).Hash(strategy); }

void GANullNativeImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GANull(AsNull()).Accept(visitor, strategy);
}

int64_t GANullNativeImp::GetByteOffset() const { throw GAExLowLevelNative(kNoOffsetOfDirectObject); }
