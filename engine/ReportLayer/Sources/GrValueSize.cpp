/*
 * Copies, stores, compares and prints a pair of numbers. Write puts the width and then the height
 * into the "Coordinates" array, and Read takes them back by the same indices, so the order is part
 * of the stored form. Format gets both numbers through the visitor, which decides their unit and
 * precision.
 */
#include "GrValueSize.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueSize::Clone() const { return GAutoPtr<GrValue>(new GrValueSize(fWidth, fHeight)); }

void GrValueSize::Read(const GAObject& object) {
    GAArray coordinates;
    GADict(object).GetArray(coordinates, GName("Coordinates"));
    fWidth = GetArrayNumber(coordinates, 0);
    fHeight = GetArrayNumber(coordinates, 1);
}

GAObject GrValueSize::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "Size", kGADirect);
    GAArray coordinates(doc, kGADirect);
    PutArrayNumber(fWidth, 0, coordinates);
    PutArrayNumber(fHeight, 1, coordinates);
    dict.Put(GName("Coordinates"), coordinates);
    return dict;
}

bool GrValueSize::IsEqual(const GrValue& other) const {
    if (other.GetKind() != kSize) return false;
    const GrValueSize& size = static_cast<const GrValueSize&>(other);
    return size.fWidth == fWidth && size.fHeight == fHeight;
}

void GrValueSize::Format(GString& out, GrValueSupport::GrValueToTextVisitor& visitor) const {
    const double numbers[2] = {visitor.ConvertLength(fWidth), visitor.ConvertLength(fHeight)};
    // Lengths of 612 and 792 outside a with-unit value, at precision 2, give "(612, 792)".
    GrValueSupport::FormatNumberList(numbers, 2, "(", ", ", ")", visitor.GetPrecision(), out);
}

void GrValueSize::Accept(GrValueVisitor& visitor) const { visitor.VisitSize(*this); }
