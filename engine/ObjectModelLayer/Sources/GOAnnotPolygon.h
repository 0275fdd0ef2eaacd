#pragma once
// The model's class of "Polygon" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotPolygon : public GOAnnotation {
public:
    explicit GOAnnotPolygon(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotPolygon() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
};
