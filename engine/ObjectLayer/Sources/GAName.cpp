/*
 * Gives typed access to a name object by forwarding to the GANameImp interface of the object held.
 * Conversion from a general handle checks the type once, and the other methods then rely on it, so
 * they need a handle that is not empty.
 */
#include "GAName.h"

#include "GADoc.h"
#include "GAException.h"
#include "GANameImp.h"
#include "GAObjectFactory.h"
#include "GAProcessingStrategy.h"
#include "GAVisitor.h"
#include "GBuffer.h"

GAName::GAName(const GAObject& object) : GAObject(EmptyTag()) {
    // The check comes before the assignment, and an empty handle is refused just like a wrong
    // type.
    if (!object.IsValid() || !object.GetObjectImp()->AsName()) throw GAExWrongObjectType();
    GAObject::operator=(object);
}

GAName::GAName(GANameImp* imp) : GAObject(imp->GetObjectImp()) {}

GAName::GAName(const GADoc& doc, const GBuffer& bytes, int32_t mode)
    : GAObject(doc.GetObjectFactory()->CreateName(bytes, mode)) {}

void GAName::GetString(GBuffer& out) const { fImp->AsName()->GetString(out); }

bool GAName::Equals(const GBuffer& bytes) const { return fImp->AsName()->Equals(bytes); }

bool GAName::Equals(const char* text) const {
    GBuffer bytes;
    bytes.AttachCString(text);
    return Equals(bytes);
}

void GAName::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    // Marked before the visitor runs, so the strategy already knows the name during the callback.
    strategy.MarkVisited(*this);
    visitor.VisitName(*this);
}

int32_t GAName::Hash(GAHashingStrategy& strategy) const { return fImp->Hash(strategy); }
