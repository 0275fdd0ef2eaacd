#pragma once
// The model's class of "Caret" annotations.
#include "GOAnnotation.h"

class GOAnnotCaret : public GOAnnotation {
public:
    explicit GOAnnotCaret(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotCaret() override;
};
