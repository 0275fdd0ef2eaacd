#pragma once
// The model's class of "Square" and "Circle" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotSquareCircle : public GOAnnotation {
public:
    explicit GOAnnotSquareCircle(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotSquareCircle() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    bool GetInteriorColor(GOColorSpec& out) const { return ReadInteriorColor(out); }
    void SetInteriorColor(const GOColorSpec& color) { WriteInteriorColor(color); }
};
