#pragma once
// The model's class of "Stamp" annotations.
#include "GOAnnotation.h"

class GOAnnotStamp : public GOAnnotation {
public:
    explicit GOAnnotStamp(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotStamp() override;
};
