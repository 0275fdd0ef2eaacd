#pragma once
// The model's class of "TrapNet" annotations.
#include "GOAnnotation.h"

class GOAnnotTrapNet : public GOAnnotation {
public:
    explicit GOAnnotTrapNet(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotTrapNet() override;
};
