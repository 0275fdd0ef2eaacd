/*
 * Wraps a byte run as a value, saving it as a PDF name and comparing by content.
 */
#include "GrValueBuffer.h"

#include "GADoc.h"
#include "GAName.h"
#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueBuffer::Clone() const { return GAutoPtr<GrValue>(new GrValueBuffer(fBytes)); }

void GrValueBuffer::Read(const GAObject& object) { GAName(object).GetString(fBytes); }

GAObject GrValueBuffer::Write(const GADoc& doc) const { return GAName(doc, fBytes, kGADirect); }

bool GrValueBuffer::IsEqual(const GrValue& other) const {
    // The kind test comes first, so the cast is not reached for another kind.
    return other.GetKind() == kBuffer && static_cast<const GrValueBuffer&>(other).fBytes == fBytes;
}

bool GrValueBuffer::IsLess(const GrValue& other) const {
    bool less = false;
    // Across kinds the bytes do not count: a string (2) orders before any buffer (5).
    if (OrderByKind(other, less)) return less;
    return fBytes < static_cast<const GrValueBuffer&>(other).fBytes;
}

void GrValueBuffer::Accept(GrValueVisitor& visitor) const { visitor.VisitBuffer(*this); }
