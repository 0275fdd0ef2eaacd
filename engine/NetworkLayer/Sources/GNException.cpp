#include "GNException.h"

GNException::GNException(int32_t id) : GException(id) {}

GNException::GNException(const GException& other) : GException(other.GetID()) {}

GNException::~GNException() = default;
