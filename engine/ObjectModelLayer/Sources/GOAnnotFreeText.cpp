/*
 * Holds only the defaulted destructor, defined outside the class body.
 */
#include "GOAnnotFreeText.h"

GOAnnotFreeText::~GOAnnotFreeText() = default;

