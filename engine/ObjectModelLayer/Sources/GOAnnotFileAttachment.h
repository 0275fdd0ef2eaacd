#pragma once
// The model's class of "FileAttachment" annotations.
#include "GOAnnotation.h"

class GOAnnotFileAttachment : public GOAnnotation {
public:
    explicit GOAnnotFileAttachment(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotFileAttachment() override;
};
