/*
 * Gives the properties interface the destructor body that derived destructors call.
 */
#include "GOOCPropertiesImp.h"

GOOCPropertiesImp::~GOOCPropertiesImp() = default;
