#pragma once
// The model's class of "Widget" annotations.
#include "GOAnnotation.h"

class GOAnnotWidget : public GOAnnotation {
public:
    explicit GOAnnotWidget(const GADict& dict) : GOAnnotation(dict) {}
    // A new "Widget" annotation of the document, with an empty "MK".
    GOAnnotWidget(const GADoc& document, const GRectBase<double>& rect);
    ~GOAnnotWidget() override;
};
