#pragma once
// The model's class of "Text" annotations.
#include "GOAnnotation.h"

class GOAnnotText : public GOAnnotation {
public:
    explicit GOAnnotText(const GADict& dict) : GOAnnotation(dict) {}
    // A new "Text" annotation of the document.
    GOAnnotText(const GADoc& document, const GRectBase<double>& rect);
    ~GOAnnotText() override;
};
