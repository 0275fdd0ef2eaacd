/*
 * Defines the sound annotation's destructor; the accessors are inline in the header.
 */
#include "GOAnnotSound.h"

GOAnnotSound::~GOAnnotSound() = default;

