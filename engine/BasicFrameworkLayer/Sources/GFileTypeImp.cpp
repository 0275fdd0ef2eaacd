/*
 * Gives the interface's virtual destructor its single out-of-line definition.
 */
#include "GFileTypeImp.h"

GFileTypeImp::~GFileTypeImp() = default;
