/*
 * Gives the abstract substitution interface its virtual destructor, which releases nothing.
 */
#include "GVariableSubstitution.h"

GVariableSubstitution::~GVariableSubstitution() {}
