/*
 * Gives the optional-content group base its defaulted destructor, out of line.
 */
#include "GOOCGroupBase.h"

GOOCGroupBase::~GOOCGroupBase() = default;
