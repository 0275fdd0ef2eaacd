/*
 * Gives the class its defaulted destructor, the only definition needed here.
 */
#include "GOAnnotInk.h"

GOAnnotInk::~GOAnnotInk() = default;
