/*
 * Defines the virtual destructor; the other members are inline in the header.
 */
#include "GPrVarnetWFParams.h"

GPrVarnetWFParams::~GPrVarnetWFParams() = default;
