#pragma once
// The model's class of "Line" annotations.
#include "GOAnnotation.h"

class GOAnnotLine : public GOAnnotation {
public:
    explicit GOAnnotLine(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotLine() override;
};
