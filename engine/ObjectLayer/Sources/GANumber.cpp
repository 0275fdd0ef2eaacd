#include "GANumber.h"

#include <cstring>

#include "GADoc.h"
#include "GAException.h"
#include "GANumberImp.h"
#include "GAObjectFactory.h"
#include "GAProcessingStrategy.h"
#include "GAVisitor.h"

GANumber::GANumber(const GAObject& object) : GAObject(EmptyTag()) {
    if (!object.IsValid() || !object.GetObjectImp()->AsNumber()) throw GAExWrongObjectType();
    GAObject::operator=(object);
}

GANumber::GANumber(GANumberImp* imp) : GAObject(imp->GetObjectImp()) {}

GANumber::GANumber(const GADoc& doc, double value, int32_t mode)
    : GAObject(doc.GetObjectFactory()->CreateNumber(value, mode)) {}

double GANumber::GetValue() const { return fImp->AsNumber()->GetValue(); }

int32_t GANumber::GetLong() const { return fImp->AsNumber()->GetLong(); }

int64_t GANumber::GetInt64() const { return fImp->AsNumber()->GetInt64(); }

bool GANumber::IsInteger() const { return fImp->AsNumber()->IsInteger(); }

void GANumber::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    strategy.MarkVisited(*this);
    visitor.VisitNumber(*this);
}

int32_t GANumber::Hash(GAHashingStrategy&) const {
    const double value = GetValue();
    if (value == 0) return 0;
    const double scrambled = value * 2654435769.497231;
    uint64_t bits;
    std::memcpy(&bits, &scrambled, sizeof(bits));
    return static_cast<int32_t>(static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits));
}
