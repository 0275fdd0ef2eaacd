/*
 * Supplies the defaulted destructor; the constructor is inline in the header.
 */
#include "GOAnnotCustom.h"

GOAnnotCustom::~GOAnnotCustom() = default;
