#pragma once
// The model's class of "Link" annotations.
#include "GOAnnotation.h"

class GOAnnotLink : public GOAnnotation {
public:
    explicit GOAnnotLink(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotLink() override;
};
