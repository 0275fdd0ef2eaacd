/*
 * Gives the page writer interface its out-of-line virtual destructor.
 */
#include "GOPageImp.h"

GOPageImp::~GOPageImp() = default;
