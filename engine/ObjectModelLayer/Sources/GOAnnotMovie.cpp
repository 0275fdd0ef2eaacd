/*
 * Defines the destructor that the header declares, with default behaviour.
 */
#include "GOAnnotMovie.h"

GOAnnotMovie::~GOAnnotMovie() = default;

