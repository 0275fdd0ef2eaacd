/*
 * Provides the checked handle of the null object, its visit and its hash.
 */
#include "GANull.h"

#include "GAException.h"
#include "GANullImp.h"
#include "GAProcessingStrategy.h"
#include "GAVisitor.h"

GANull::GANull(const GAObject& object) : GAObject(EmptyTag()) {
    if (!object.IsValid() || !object.GetObjectImp()->AsNull()) throw GAExWrongObjectType();
    GAObject::operator=(object);
}

GANull::GANull(GANullImp* imp) : GAObject(imp->GetObjectImp()) {}

void GANull::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    strategy.MarkVisited(*this);
    visitor.VisitNull(*this);
}

// Null has no content to tell one from another, so all share one fixed value.
int32_t GANull::Hash(GAHashingStrategy&) const { return 1000001537; }
