#pragma once
// The model's class of "FreeText" annotations.
#include "GOAnnotation.h"

class GOAnnotFreeText : public GOAnnotation {
public:
    explicit GOAnnotFreeText(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotFreeText() override;
};
