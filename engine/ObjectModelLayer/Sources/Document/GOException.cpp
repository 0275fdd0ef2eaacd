/*
 * Hands the message id to the base exception and defines the virtual destructor.
 */
#include "GOException.h"

GOException::GOException(int32_t id) : GAException(id) {}

GOException::~GOException() = default;
