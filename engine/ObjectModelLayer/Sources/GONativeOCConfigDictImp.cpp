/*
 * Gives the native configuration implementation its defaulted destructor, out of line.
 */
#include "GONativeOCConfigDictImp.h"

GONativeOCConfigDictImp::~GONativeOCConfigDictImp() = default;
