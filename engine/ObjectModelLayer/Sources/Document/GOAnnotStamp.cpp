/*
 * Defines the stamp annotation's destructor; the accessors are inline in the header.
 */
#include "GOAnnotStamp.h"

GOAnnotStamp::~GOAnnotStamp() = default;

