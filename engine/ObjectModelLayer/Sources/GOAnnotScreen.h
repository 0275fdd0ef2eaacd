#pragma once
// The model's class of "Screen" annotations.
#include "GOAnnotation.h"

class GOAnnotScreen : public GOAnnotation {
public:
    explicit GOAnnotScreen(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotScreen() override;
};
