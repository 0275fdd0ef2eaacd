#pragma once
// The model's class of text markup annotations: "Highlight", "Underline", "StrikeOut" and "Squiggly".
#include "GOAnnotation.h"

class GOAnnotMarkup : public GOAnnotation {
public:
    explicit GOAnnotMarkup(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotMarkup() override;
};
