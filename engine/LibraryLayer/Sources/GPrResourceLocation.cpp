/*
 * Defines the defaulted constructor and destructor; every path starts out default-constructed.
 */
#include "GPrResourceLocation.h"

GPrResourceLocation::GPrResourceLocation() = default;

GPrResourceLocation::~GPrResourceLocation() = default;
