#pragma once
// The model's class of "Sound" annotations.
#include "GOAnnotation.h"

class GOAnnotSound : public GOAnnotation {
public:
    explicit GOAnnotSound(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotSound() override;
};
