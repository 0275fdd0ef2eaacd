#pragma once
// The model's class of "PolyLine" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotPolyLine : public GOAnnotation {
public:
    explicit GOAnnotPolyLine(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotPolyLine() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
};
