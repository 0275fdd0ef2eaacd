#pragma once
// The model's class of "Popup" annotations.
#include "GOAnnotation.h"

class GOAnnotPopup : public GOAnnotation {
public:
    explicit GOAnnotPopup(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotPopup() override;
};
