#pragma once
// The object model's exceptions: a message id (its text comes from the
// engine's string tables) and the context captured when it is made.
// GOSimpleException is the one the object model normally throws.
#include "GAException.h"

class GOException : public GAException {
public:
    explicit GOException(int32_t id);
    // The id of `other`, the context of the copying thread now.
    GOException(const GOException& other) = default;
    GOException& operator=(const GOException& other) = default;
    ~GOException() override;
};
