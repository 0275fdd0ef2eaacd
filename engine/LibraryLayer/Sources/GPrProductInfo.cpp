/*
 * Holds product texts as plain strings, with no checks or derivation.
 */
#include "GPrProductInfo.h"

GPrProductInfo::GPrProductInfo() = default;

GPrProductInfo::~GPrProductInfo() = default;
