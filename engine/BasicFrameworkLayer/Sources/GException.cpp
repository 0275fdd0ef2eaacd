#include "GException.h"

GException::GException() : fID(2450) {}

GException::GException(int32_t id) : fID(id) {}

GException::GException(const GException& other) : fID(other.fID) {}

GException& GException::operator=(const GException& other) {
    fID = other.fID;
    return *this;
}

GException::~GException() = default;
