#pragma once
// The model's class of "3D" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnot3D : public GOAnnotation {
public:
    explicit GOAnnot3D(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnot3D() override;

    // Empty and false when "Contents" is absent or no string.
    bool GetContents(GString& out) const { return ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
};
