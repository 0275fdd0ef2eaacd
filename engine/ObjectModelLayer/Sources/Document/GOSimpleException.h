#pragma once
// The exception the object model throws: a message id and nothing more.
#include "GOException.h"

class GOSimpleException : public GOException {
public:
    explicit GOSimpleException(int32_t id) : GOException(id) {}
    GOSimpleException(const GOSimpleException& other) = default;
    GOSimpleException& operator=(const GOSimpleException& other) = default;
};
