/*
 * Gives the interface's virtual destructor its single out-of-line definition.
 */
#include "GOOCConfigDictImp.h"

GOOCConfigDictImp::~GOOCConfigDictImp() = default;
