#pragma once
// The model's class of "3D" annotations.
#include "GOAnnotation.h"

class GOAnnot3D : public GOAnnotation {
public:
    explicit GOAnnot3D(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnot3D() override;
};
