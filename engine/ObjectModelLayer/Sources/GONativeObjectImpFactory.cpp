/*
 * Gives the native implementation factory its destructor, defined out of line.
 */
#include "GONativeObjectImpFactory.h"

GONativeObjectImpFactory::~GONativeObjectImpFactory() = default;
