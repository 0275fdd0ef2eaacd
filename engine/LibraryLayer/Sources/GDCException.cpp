/*
 * Gives the library's exception its destructor, defined here out of line.
 */
#include "GDCException.h"

GDCException::~GDCException() = default;
