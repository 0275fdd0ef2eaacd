/*
 * Gives typed access to a boolean object, with the value read from its GABoolImp.
 */
#include "GABool.h"

#include "GABoolImp.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAObjectFactory.h"
#include "GAProcessingStrategy.h"
#include "GAVisitor.h"

GABool::GABool(const GAObject& object) : GAObject(EmptyTag()) {
    // The validity test must precede the call through the implementation.
    if (!object.IsValid() || !object.GetObjectImp()->AsBool()) throw GAExWrongObjectType();
    GAObject::operator=(object);
}

GABool::GABool(GABoolImp* imp) : GAObject(imp->GetObjectImp()) {}

GABool::GABool(const GADoc& doc, bool value, int32_t mode)
    : GAObject(doc.GetObjectFactory()->CreateBool(value, mode)) {}

bool GABool::GetValue() const { return fImp->AsBool()->GetValue(); }

void GABool::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    strategy.MarkVisited(*this);
    visitor.VisitBool(*this);
}

// Depends on the value alone, so equal booleans hash alike in whatever document or storage they
// are.
int32_t GABool::Hash(GAHashingStrategy&) const { return GetValue() ? 1685418991 : 78634973; }
