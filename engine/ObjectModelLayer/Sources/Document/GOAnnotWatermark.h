#pragma once
// The model's class of "Watermark" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotWatermark : public GOAnnotation {
public:
    explicit GOAnnotWatermark(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotWatermark() override;

    // Empty and false when "Contents" is absent or no string.
    bool GetContents(GString& out) const { return ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
};
