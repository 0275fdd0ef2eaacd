#pragma once
// The model's class of "PolyLine" annotations.
#include "GOAnnotation.h"

class GOAnnotPolyLine : public GOAnnotation {
public:
    explicit GOAnnotPolyLine(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotPolyLine() override;
};
