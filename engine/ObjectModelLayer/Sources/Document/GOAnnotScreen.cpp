/*
 * Defines the screen annotation's destructor; the accessors are inline in the header.
 */
#include "GOAnnotScreen.h"

GOAnnotScreen::~GOAnnotScreen() = default;

