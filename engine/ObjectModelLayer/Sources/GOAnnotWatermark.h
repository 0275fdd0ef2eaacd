#pragma once
// The model's class of "Watermark" annotations.
#include "GOAnnotation.h"

class GOAnnotWatermark : public GOAnnotation {
public:
    explicit GOAnnotWatermark(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotWatermark() override;
};
