/*
 * Destroys the native properties implementation without deleting the properties it serves.
 */
#include "GONativeOCPropertiesImp.h"

GONativeOCPropertiesImp::~GONativeOCPropertiesImp() = default;
