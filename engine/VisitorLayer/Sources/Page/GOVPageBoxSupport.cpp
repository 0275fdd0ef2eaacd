#include "GOVPageBoxSupport.h"

#include <cmath>

#include "GName.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrValueNumber.h"
#include "GrValueRect.h"
#include "GrValueSize.h"
#include "GrValueWithUnit.h"

namespace GOVPageBoxSupport {

GAutoPtr<GrValue> LengthValue(double points) {
    return GAutoPtr<GrValue>(new GrValueWithUnit(true, new GrValueNumber(points)));
}

GAutoPtr<GrValue> SizeValue(double width, double height) {
    return GAutoPtr<GrValue>(new GrValueWithUnit(true, new GrValueSize(width, height)));
}

GAutoPtr<GrValue> RectValue(const GRectBase<double>& rect) {
    return GAutoPtr<GrValue>(new GrValueWithUnit(true, new GrValueRect(rect)));
}

void PutRunValue(GrRecordConfiguration* configuration, const char* name, GAutoPtr<GrValue> value) {
    if (!configuration || !configuration->GetContext()->HasVariable(GName(name))) return;
    configuration->SetPendingValue(GName(name), value);
}

bool IsUsableMatrix(const GMatrixBase<double>& m) {
    for (double number : {m.a, m.b, m.c, m.d, m.e, m.f})
        if (!std::isfinite(number)) return false;
    const double determinant = m.a * m.d - m.b * m.c;
    return std::isfinite(determinant) && std::fabs(determinant) > GMatrixBase<double>::kSingularLimit;
}

GMatrixBase<double> Scaling(double sx, double sy) { return GMatrixBase<double>(sx, 0, 0, sy, 0, 0); }

GMatrixBase<double> Translation(double tx, double ty) { return GMatrixBase<double>(1, 0, 0, 1, tx, ty); }

}  // namespace GOVPageBoxSupport
