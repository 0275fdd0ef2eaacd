#pragma once
// The model's class of "Polygon" annotations.
#include "GOAnnotation.h"

class GOAnnotPolygon : public GOAnnotation {
public:
    explicit GOAnnotPolygon(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotPolygon() override;
};
