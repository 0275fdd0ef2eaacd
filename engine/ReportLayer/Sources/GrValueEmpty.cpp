/*
 * There is no state to copy, so Clone makes a fresh object and Read ignores its input.
 */
#include "GrValueEmpty.h"

#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueEmpty::Clone() const { return GAutoPtr<GrValue>(new GrValueEmpty()); }
void GrValueEmpty::Read(const GAObject&) {}
GAObject GrValueEmpty::Write(const GADoc&) const { return GAObject(); }
void GrValueEmpty::Accept(GrValueVisitor& visitor) const { visitor.VisitEmpty(*this); }
