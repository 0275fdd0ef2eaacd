/*
 * Gives the stateless signature support its destructor, defined out of line.
 */
#include "GONativeDigitalSignatureSupportImp.h"

GONativeDigitalSignatureSupportImp::~GONativeDigitalSignatureSupportImp() = default;
