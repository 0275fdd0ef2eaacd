#pragma once
// The failures of the engine's network services: an engine message code
// (the network and mail tables) and the context captured when it is made.
// Its type alone tells network failures from the engine's others.
#include <cstdint>

#include "GException.h"

class GNException : public GException {
public:
    explicit GNException(int32_t id);
    // Takes the code of another engine exception and captures the context
    // of the point where it is made.
    explicit GNException(const GException& other);
    GNException(const GNException& other) = default;
    GNException& operator=(const GNException& other) = default;
    ~GNException() override;
};
