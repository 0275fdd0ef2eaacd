#pragma once
// The failures of the document model. They are object-layer exceptions, so
// that code which turns a failed read of a PDF object into "no result" also
// covers what the document model finds wrong with the object.
#include <cstdint>

#include "GAException.h"

class GOException : public GAException {
public:
    explicit GOException(int32_t id) : GAException(id) {}
};
