/*
 * Defines a defaulted destructor and a Reload with an empty body.
 */
#include "GOXMPMetadata.h"

GOXMPMetadata::~GOXMPMetadata() = default;

void GOXMPMetadata::Reload() {}
