/*
 * Defines the virtual destructor through which byte sources can be deleted.
 */
#include "JBIG2StreamInput.h"

JBIG2StreamInput::~JBIG2StreamInput() = default;
