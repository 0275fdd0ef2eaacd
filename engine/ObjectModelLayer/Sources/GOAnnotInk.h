#pragma once
// The model's class of "Ink" annotations.
#include "GOAnnotation.h"

class GOAnnotInk : public GOAnnotation {
public:
    explicit GOAnnotInk(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotInk() override;
};
