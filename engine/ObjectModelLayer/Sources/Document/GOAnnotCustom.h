#pragma once
// The model's class of annotations of a subtype the model does not know.
#include "GOAnnotation.h"

class GOAnnotCustom : public GOAnnotation {
public:
    explicit GOAnnotCustom(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotCustom() override;
};
