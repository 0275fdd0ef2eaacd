/*
 * Defines the popup annotation's destructor; the accessors are inline in the header.
 */
#include "GOAnnotPopup.h"

GOAnnotPopup::~GOAnnotPopup() = default;

