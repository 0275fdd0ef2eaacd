/*
 * Destroys a native group implementation without deleting the group it serves.
 */
#include "GONativeOCGroupImp.h"

GONativeOCGroupImp::~GONativeOCGroupImp() = default;
