/*
 * Keeps a FreeType error code both as report text and as a number.
 */
#include "GFException.h"

GFException::~GFException() = default;

GFFreeTypeException::GFFreeTypeException(int32_t id, int32_t freeTypeError)
    : GFException(id, GFReport("FreeType error " + std::to_string(freeTypeError))), fError(freeTypeError) {}
