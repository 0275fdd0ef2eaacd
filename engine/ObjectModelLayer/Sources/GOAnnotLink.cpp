/*
 * Defines the link class's destructor out of line, with default behaviour.
 */
#include "GOAnnotLink.h"

GOAnnotLink::~GOAnnotLink() = default;

