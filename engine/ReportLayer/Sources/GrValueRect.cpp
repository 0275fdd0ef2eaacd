/*
 * Stores a rectangle as a coordinate array in a typed dictionary and formats it for reports. The
 * stored numbers stay in points; Format converts them only for display, through the visitor it is
 * given.
 */
#include "GrValueRect.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueRect::Clone() const { return GAutoPtr<GrValue>(new GrValueRect(fRect)); }

void GrValueRect::Read(const GAObject& object) {
    GAArray coordinates;
    GADict(object).GetArray(coordinates, GName("Coordinates"));
    GrReadRect(coordinates, fRect);
}

GAObject GrValueRect::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "Rect", kGADirect);
    dict.Put(GName("Coordinates"), GrWriteRect(doc, fRect));
    return dict;
}

bool GrValueRect::IsEqual(const GrValue& other) const {
    if (other.GetKind() != kRect) return false;
    const GRectBase<double>& r = static_cast<const GrValueRect&>(other).fRect;
    // Compares exactly, without tolerance, so the slightest difference in one edge makes two
    // rectangles unequal.
    return r.left == fRect.left && r.bottom == fRect.bottom && r.right == fRect.right && r.top == fRect.top;
}

void GrValueRect::Format(GString& out, GrValueSupport::GrValueToTextVisitor& visitor) const {
    // Each edge is converted by itself, before rounding to the precision: with inches as the unit,
    // 72 and 144 points become 1 and 2.
    const double numbers[4] = {visitor.ConvertLength(fRect.left), visitor.ConvertLength(fRect.bottom),
                               visitor.ConvertLength(fRect.right), visitor.ConvertLength(fRect.top)};
    GrValueSupport::FormatNumberList(numbers, 4, "(", ", ", ")", visitor.GetPrecision(), out);
}

void GrValueRect::Accept(GrValueVisitor& visitor) const { visitor.VisitRect(*this); }
