#pragma once
// The model's class of "Square" and "Circle" annotations.
#include "GOAnnotation.h"

class GOAnnotSquareCircle : public GOAnnotation {
public:
    explicit GOAnnotSquareCircle(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotSquareCircle() override;
};
