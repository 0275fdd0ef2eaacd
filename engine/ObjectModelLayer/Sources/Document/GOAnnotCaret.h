#pragma once
// The model's class of "Caret" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotCaret : public GOAnnotation {
public:
    explicit GOAnnotCaret(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotCaret() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
};
