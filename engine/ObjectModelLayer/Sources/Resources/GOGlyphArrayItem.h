#pragma once
// One glyph's entry in a CIDFont's metrics arrays: a horizontal width for
// "W", or the three numbers of a "W2" entry. The array creator compares
// neighbouring items to find runs it can write as ranges.
#include "GTable.h"

class GOGlyphArrayItem {
public:
    virtual ~GOGlyphArrayItem();
    // Appends the item's numbers to `out`, in the order they are written.
    virtual void AppendTo(GTable<double>& out) const = 0;
};

class GOGlyphWItem : public GOGlyphArrayItem {
public:
    GOGlyphWItem() : fWidth(0) {}
    explicit GOGlyphWItem(double width) : fWidth(width) {}

    void AppendTo(GTable<double>& out) const override;
    // Exact comparison: metrics are compared as the program gives them.
    bool IsEqual(const GOGlyphWItem& other) const { return fWidth == other.fWidth; }
    double GetWidth() const { return fWidth; }

private:
    double fWidth;
};

class GOGlyphW2Item : public GOGlyphArrayItem {
public:
    GOGlyphW2Item() : fValues{0, 0, 0} {}
    // The vertical displacement and the position vector (vx, vy).
    GOGlyphW2Item(double w1y, double vx, double vy) : fValues{w1y, vx, vy} {}

    void AppendTo(GTable<double>& out) const override;
    bool IsEqual(const GOGlyphW2Item& other) const {
        return fValues[0] == other.fValues[0] && fValues[1] == other.fValues[1] && fValues[2] == other.fValues[2];
    }
    double GetW1y() const { return fValues[0]; }
    double GetVx() const { return fValues[1]; }
    double GetVy() const { return fValues[2]; }

private:
    double fValues[3];
};
