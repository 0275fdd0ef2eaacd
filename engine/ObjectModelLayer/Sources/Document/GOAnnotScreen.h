#pragma once
// The model's class of "Screen" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotScreen : public GOAnnotation {
public:
    explicit GOAnnotScreen(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotScreen() override;

    // Empty and false when "Contents" is absent or no string.
    bool GetContents(GString& out) const { return ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
};
