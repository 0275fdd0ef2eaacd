#pragma once
// A unit of measure: seven exponents over the base quantities (length,
// time, data size, angle, pixel count, dot count, line count) and the size
// of one unit in the base units of that dimension.
#include <cstdint>
#include <vector>

namespace KvelSys {

class Unit {
public:
    enum Base { kLength = 0, kTime, kDataSize, kAngle, kPixels, kDots, kLines, kBaseCount };

    Unit();

    const std::vector<int32_t>& GetExponents() const { return fExponents; }
    int32_t GetExponent(int index) const;
    // An index outside the seven is ignored.
    void SetExponent(int index, int32_t value);
    double GetFactor() const { return fFactor; }
    // A factor of 0 would make every conversion meaningless: it is ignored.
    void SetFactor(double factor);

    bool IsDimensionless() const;
    bool SameDimension(const Unit& other) const;
    bool HasSameDimension(const Unit& other) const { return SameDimension(other); }
    bool operator==(const Unit& other) const;
    bool operator!=(const Unit& other) const { return !(*this == other); }

    static Unit Number();
    static Unit Millimeter();
    static Unit Centimeter();
    static Unit Decimeter();
    static Unit Meter();
    static Unit Inch();
    static Unit Point();
    static Unit Mil();
    static Unit PicaPoint();
    static Unit Pica();
    static Unit DidotPoint();
    static Unit Q();
    static Unit Bai();
    static Unit Millisecond();
    static Unit Second();
    static Unit Minute();
    static Unit Hour();
    static Unit Day();
    static Unit Week();
    static Unit Radian();
    static Unit Degree();
    static Unit Byte();
    static Unit Kilobyte();
    static Unit Megabyte();
    static Unit Gigabyte();
    static Unit Terabyte();
    static Unit Percent();
    static Unit Pixel();
    static Unit Dot();
    static Unit Line();
    static Unit PixelsPerInch();
    static Unit PixelsPerMillimeter();
    static Unit PixelsPerCentimeter();
    static Unit DotsPerInch();
    static Unit DotsPerMillimeter();
    static Unit LinesPerInch();
    static Unit LinesPerMillimeter();

private:
    std::vector<int32_t> fExponents;
    double fFactor;
};

Unit operator*(const Unit& a, const Unit& b);
Unit operator/(const Unit& a, const Unit& b);

}  // namespace KvelSys
