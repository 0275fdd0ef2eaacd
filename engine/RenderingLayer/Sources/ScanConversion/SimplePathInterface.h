#pragma once
// A sink of device-space path pieces. The stroker emits its outline
// polygons into one, and the converter's polygon sink fills what it is
// given; the operations keep this order.
namespace VOZOrivu {
namespace Private {

class SimplePathInterface {
public:
    virtual ~SimplePathInterface() = default;

    virtual void Moveto(double x, double y) = 0;
    // False when the piece could not be taken (memory ran out).
    virtual bool Lineto(double x, double y) = 0;
    virtual void Curveto(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    virtual void Closepath() = 0;
    // Ends the input: whatever the sink makes of the pieces is complete.
    virtual void Flush() = 0;
};

}  // namespace Private
}  // namespace VOZOrivu
