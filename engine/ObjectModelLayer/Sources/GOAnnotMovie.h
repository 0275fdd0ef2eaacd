#pragma once
// The model's class of "Movie" annotations.
#include "GOAnnotation.h"

class GOAnnotMovie : public GOAnnotation {
public:
    explicit GOAnnotMovie(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotMovie() override;
};
