/*
 * Gives the listener interface's virtual destructor its one definition.
 */
#include "GOOCGroupImp.h"

GOOCGroupImp::~GOOCGroupImp() = default;
