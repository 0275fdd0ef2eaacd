#pragma once
// A document-model failure that carries nothing but its message id.
#include <cstdint>

#include "GOException.h"

class GOSimpleException : public GOException {
public:
    explicit GOSimpleException(int32_t id) : GOException(id) {}
};
