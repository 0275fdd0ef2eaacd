/*
 * Keeps the defaulted destructor out of line; the accessors are inline.
 */
#include "GOAnnotFileAttachment.h"

GOAnnotFileAttachment::~GOAnnotFileAttachment() = default;

