#include "Unit.h"

#include <cmath>

namespace KvelSys {

namespace {

Unit Make(int base, double factor) {
    Unit unit;
    unit.SetExponent(base, 1);
    unit.SetFactor(factor);
    return unit;
}

Unit Combine(const Unit& a, const Unit& b, int sign) {
    Unit result;
    const auto& left = a.GetExponents();
    for (size_t i = 0; i < left.size(); ++i) result.SetExponent(static_cast<int>(i), left[i] + sign * b.GetExponent(static_cast<int>(i)));
    result.SetFactor(sign > 0 ? a.GetFactor() * b.GetFactor() : a.GetFactor() / b.GetFactor());
    return result;
}

}  // namespace

Unit::Unit() : fExponents(kBaseCount, 0), fFactor(1.0) {}

int32_t Unit::GetExponent(int index) const {
    return index >= 0 && index < kBaseCount ? fExponents[static_cast<size_t>(index)] : 0;
}

void Unit::SetExponent(int index, int32_t value) {
    if (index >= 0 && index < kBaseCount) fExponents[static_cast<size_t>(index)] = value;
}

void Unit::SetFactor(double factor) {
    if (factor != 0.0) fFactor = factor;
}

bool Unit::IsDimensionless() const {
    for (int32_t e : fExponents)
        if (e != 0) return false;
    return true;
}

bool Unit::SameDimension(const Unit& other) const { return fExponents == other.fExponents; }

bool Unit::operator==(const Unit& other) const { return SameDimension(other) && fFactor == other.fFactor; }

Unit operator*(const Unit& a, const Unit& b) { return Combine(a, b, 1); }
Unit operator/(const Unit& a, const Unit& b) { return Combine(a, b, -1); }

Unit Unit::Number() { return Unit(); }
Unit Unit::Millimeter() { return Make(kLength, 0.001); }
Unit Unit::Centimeter() { return Make(kLength, 0.01); }
Unit Unit::Decimeter() { return Make(kLength, 0.1); }
Unit Unit::Meter() { return Make(kLength, 1.0); }
Unit Unit::Inch() { return Make(kLength, 0.0254); }
Unit Unit::Point() { return Make(kLength, 0.0254 / 72); }
Unit Unit::Mil() { return Make(kLength, 0.0254 / 1000); }
Unit Unit::PicaPoint() { return Make(kLength, 0.0042164 / 12); }
Unit Unit::Pica() { return Make(kLength, 0.0254 / 6); }
Unit Unit::DidotPoint() { return Make(kLength, 0.000376); }
Unit Unit::Q() { return Make(kLength, 0.00025); }
Unit Unit::Bai() { return Make(kLength, 0.002238); }
Unit Unit::Millisecond() { return Make(kTime, 0.001); }
Unit Unit::Second() { return Make(kTime, 1.0); }
Unit Unit::Minute() { return Make(kTime, 60); }
Unit Unit::Hour() { return Make(kTime, 3600); }
Unit Unit::Day() { return Make(kTime, 86400); }
Unit Unit::Week() { return Make(kTime, 604800); }
Unit Unit::Radian() { return Make(kAngle, 1.0); }
Unit Unit::Degree() { return Make(kAngle, M_PI / 180); }
Unit Unit::Byte() { return Make(kDataSize, 1.0); }
Unit Unit::Kilobyte() { return Make(kDataSize, 1024); }
Unit Unit::Megabyte() { return Make(kDataSize, 1048576); }
Unit Unit::Gigabyte() { return Make(kDataSize, 1073741824.0); }
Unit Unit::Terabyte() { return Make(kDataSize, 1099511627776.0); }
Unit Unit::Percent() {
    Unit unit;
    unit.SetFactor(0.01);
    return unit;
}
Unit Unit::Pixel() { return Make(kPixels, 1.0); }
Unit Unit::Dot() { return Make(kDots, 1.0); }
Unit Unit::Line() { return Make(kLines, 1.0); }
Unit Unit::PixelsPerInch() { return Pixel() / Inch(); }
Unit Unit::PixelsPerMillimeter() { return Pixel() / Millimeter(); }
Unit Unit::PixelsPerCentimeter() { return Pixel() / Centimeter(); }
Unit Unit::DotsPerInch() { return Dot() / Inch(); }
Unit Unit::DotsPerMillimeter() { return Dot() / Millimeter(); }
Unit Unit::LinesPerInch() { return Line() / Inch(); }
Unit Unit::LinesPerMillimeter() { return Line() / Millimeter(); }

}  // namespace KvelSys
