#pragma once
// The model's class of "FreeText" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotFreeText : public GOAnnotation {
public:
    explicit GOAnnotFreeText(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotFreeText() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
};
