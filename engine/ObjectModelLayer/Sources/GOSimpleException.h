#pragma once
// The exception the document model normally throws. Handlers that tell the
// model's failures apart catch it before GOException.
#include <cstdint>

#include "GOException.h"

class GOSimpleException : public GOException {
public:
    explicit GOSimpleException(int32_t id) : GOException(id) {}
};
