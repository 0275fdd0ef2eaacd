#pragma once
// The failures of the document model. They carry a message id of the model's
// table (see GOErrorStrings.h) and nothing else: the text is looked up when
// the exception is shown, so that a string file can translate it.
#include <cstdint>

#include "GAException.h"

class GOException : public GAException {
public:
    explicit GOException(int32_t id) : GAException(id) {}
};
